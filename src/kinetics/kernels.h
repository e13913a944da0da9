// The vectorised building blocks of the rate evaluation. They know nothing of any one scheme.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "scheme_file/compiled_scheme.h"

namespace kinetics {

/// No rate constant exceeds e to this power, about 1e200, which leaves its products finite.
inline constexpr double largestExponent = 460;

/// Terms A exp(a u - b / T). With u = ln T they are rate constants.
class ExponentialTerms {
public:
    void reserve(std::size_t count);
    void add(double A, double a, double b);
    void add(const scheme_file::Arrhenius& rate);

    /// Room that the results need; the entries past the last term come out as 0.
    std::size_t size() const { return A_.size(); }

    /// Takes no exponential for long runs of terms with a = b = 0, which are their A.
    void evaluate(double u, double T, std::span<double> results) const;

    /// Each term times exp(shift), without overflow or underflow in between; in place.
    void evaluateShifted(double u, double T, std::span<double> shiftsAndResults) const;

private:
    /// Terms [begin, end), all constant or none.
    struct Run {
        std::size_t begin, end;
        bool constant;
    };

    void evaluateRange(double u, double T, std::size_t begin, std::size_t end,
                       double* results) const;

    std::size_t count_ = 0;
    std::vector<double> A_, a_, b_;
    std::vector<double> ceiling_;  // Of the exponent.
    std::vector<Run> runs_;
};

/// How many states the kernels for several states take side by side: value i of state c is
/// element i * stateLanes + c of their arrays.
inline constexpr std::size_t stateLanes = 8;

/// A sparse matrix stored by rows, in chunks of four entries that add up independently.
class SparseRows {
public:
    struct Entry {
        int column;
        double value;
    };

    /// Entries of one column are summed, and dropped if they cancel.
    void addRow(std::vector<Entry> entries);

    /// y = A x; `y` has room for every row.
    void multiply(std::span<const double> x, std::span<double> y) const;

    /// The same for stateLanes vectors side by side; each comes out bit for bit as from multiply.
    void multiplyLanes(const double* x, double* y) const;

private:
    static constexpr std::size_t chunkSize = 4;

    struct Chunk {
        std::array<double, chunkSize> values;
        std::array<std::uint32_t, chunkSize> columns;
    };

    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> rowEnds_;
};

/// The thermodynamic fits of all species, one array per coefficient.
class ThermoFits {
public:
    explicit ThermoFits(std::span<const scheme_file::Species> species);

    /// Cp, H and S in the units of `R`.
    void evaluate(double T, double R, std::span<double> CP, std::span<double> H,
                  std::span<double> S) const;

    /// G / RT plus a common `offset`.
    void reducedGibbsEnergies(double T, double offset, std::span<double> G) const;

private:
    using Weights = std::array<double, 7>;

    void combine(double T, const Weights& weights, double offset, std::span<double> results) const;

    std::vector<double> TMID_;
    double lowestTMID_ = 0;
    double highestTMID_ = 0;
    std::vector<double> coefficients_;  // 14 rows of one value per species.
};

}  // namespace kinetics
