// One value of each of stateLanes states, in vectors of four. Only for the kernels that take
// states side by side, where it never crosses a call.
#pragma once

#include "kinetics/kernels.h"

/// Compiles a kernel of several states once for the plain instruction set and once for vectors of
/// four, but without the fused multiply-adds that would round otherwise than the scalar code.
#if defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define CLONED_WITHOUT_FUSED_MULTIPLY_ADD __attribute__((flatten, target_clones("default", "avx2")))
#else
#define CLONED_WITHOUT_FUSED_MULTIPLY_ADD
#endif

namespace kinetics {

class StateLanes {
public:
    using Quad = double __attribute__((vector_size(4 * sizeof(double))));
    static constexpr std::size_t parts = stateLanes / 4;
    /// The same at any address of a double; a vector of doubles may alias them.
    using LooseQuad =
        double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double))));

    [[gnu::always_inline]] static StateLanes load(const double* values) {
        StateLanes lanes;
        for (std::size_t i = 0; i < parts; ++i) {
            lanes.part_[i] = reinterpret_cast<const LooseQuad*>(values)[i];
        }
        return lanes;
    }

    [[gnu::always_inline]] void store(double* values) const {
        for (std::size_t i = 0; i < parts; ++i) reinterpret_cast<LooseQuad*>(values)[i] = part_[i];
    }

    [[gnu::always_inline]] double operator[](std::size_t lane) const {
        return part_[lane / 4][lane % 4];
    }
    [[gnu::always_inline]] void set(std::size_t lane, double value) {
        part_[lane / 4][lane % 4] = value;
    }

    /// Lane by lane, as scalars would compute it.
    template <class Operation>
    [[gnu::always_inline]] friend StateLanes combine(const StateLanes& a, const StateLanes& b,
                                                     Operation operation) {
        StateLanes result;
        for (std::size_t i = 0; i < parts; ++i) result.part_[i] = operation(a.part_[i], b.part_[i]);
        return result;
    }

    [[gnu::always_inline]] friend StateLanes operator+(const StateLanes& a, const StateLanes& b) {
        return combine(a, b, [](Quad x, Quad y) { return x + y; });
    }
    [[gnu::always_inline]] friend StateLanes operator-(const StateLanes& a, const StateLanes& b) {
        return combine(a, b, [](Quad x, Quad y) { return x - y; });
    }
    [[gnu::always_inline]] friend StateLanes operator*(const StateLanes& a, const StateLanes& b) {
        return combine(a, b, [](Quad x, Quad y) { return x * y; });
    }
    [[gnu::always_inline]] friend StateLanes operator*(double a, const StateLanes& b) {
        return combine(b, b, [a](Quad x, Quad) { return a * x; });
    }
    [[gnu::always_inline]] friend StateLanes lower(const StateLanes& a, const StateLanes& b) {
        return combine(a, b, [](Quad x, Quad y) { return x < y ? x : y; });
    }

private:
    Quad part_[parts] = {};
};

}  // namespace kinetics
