// Vectors of four doubles for the kernels that sum rows of a matrix in eight lanes each. The
// functions here are inline into kernels compiled once per instruction set.
#pragma once

namespace records {

using Quad = double __attribute__((vector_size(4 * sizeof(double))));
/// The same at any address of a double.
using LooseQuad = double __attribute__((vector_size(4 * sizeof(double)), aligned(sizeof(double))));

[[gnu::always_inline]] inline const LooseQuad& quadAt(const double* values) {
    return *reinterpret_cast<const LooseQuad*>(values);
}

[[gnu::always_inline]] inline LooseQuad& quadAt(double* values) {
    return *reinterpret_cast<LooseQuad*>(values);
}

/// For four rows whose lanes s0 ... s7 are `low` (s0 to s3) and `high` (s4 to s7), the sums
/// ((s0 + s4) + (s2 + s6)) + ((s1 + s5) + (s3 + s7)) of sumOf, one row per element of `sums`.
[[gnu::always_inline]] inline void sumLanesOfFourRows(const Quad (&low)[4], const Quad (&high)[4],
                                                      Quad& sums) {
    Quad t[4];  // (s0 + s4, s1 + s5, s2 + s6, s3 + s7) of each row
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) t[r] = low[r] + high[r];
    // The two halves of rows 0 and 1, then of rows 2 and 3.
    const Quad halves01 = __builtin_shufflevector(t[0], t[1], 0, 1, 4, 5) +
                          __builtin_shufflevector(t[0], t[1], 2, 3, 6, 7);
    const Quad halves23 = __builtin_shufflevector(t[2], t[3], 0, 1, 4, 5) +
                          __builtin_shufflevector(t[2], t[3], 2, 3, 6, 7);
    sums = __builtin_shufflevector(halves01, halves23, 0, 2, 4, 6) +
           __builtin_shufflevector(halves01, halves23, 1, 3, 5, 7);
}

}  // namespace records
