// The vectorised building blocks of the rate evaluation.
#include "kinetics/kernels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kinetics/constants.h"
#include "kinetics/state_lanes.h"
#include "records/floating_point.h"
#include "records/vector_length.h"
#include "records/vector_math.h"

namespace kinetics {

namespace {

/// Below this the vector exp would fall back to one element at a time.
constexpr double smallestExponent = -700;

}  // namespace

void ExponentialTerms::reserve(std::size_t count) {
    for (auto* column : {&A_, &a_, &b_, &ceiling_}) column->reserve(records::paddedSize(count));
}

void ExponentialTerms::add(double A, double a, double b) {
    const std::size_t i = count_++;
    for (auto* column : {&A_, &a_, &b_, &ceiling_}) column->resize(records::paddedSize(count_));
    A_[i] = A;
    a_[i] = a;
    b_[i] = b;
    ceiling_[i] = largestExponent - std::log(std::max(std::abs(A), 1e-100));
    // A constant too large to pass its ceiling is cut down to it, like any other term.
    const bool constant = a == 0 && b == 0 && ceiling_[i] >= 0;
    if (runs_.empty() || runs_.back().constant != constant) runs_.push_back({i, i, constant});
    runs_.back().end = count_;
}

void ExponentialTerms::add(const scheme_file::Arrhenius& rate) {
    add(rate.A, rate.n, rate.E / gasConstant);
}

void ExponentialTerms::evaluate(double u, double T, std::span<double> results) const {
    // Shorter runs of constants are not worth breaking a vector loop for.
    constexpr std::size_t shortestSkipped = 2 * records::vectorLength;
    std::fill(results.begin() + static_cast<std::ptrdiff_t>(std::min(count_, results.size())),
              results.end(), 0.0);
    std::size_t pending = 0;  // The first term not yet evaluated.
    for (const auto& [begin, end, constant] : runs_) {
        if (!constant || end - begin < shortestSkipped) continue;
        evaluateRange(u, T, pending, begin, results.data());
        std::copy(A_.begin() + begin, A_.begin() + end, results.begin() + begin);
        pending = end;
    }
    evaluateRange(u, T, pending, count_, results.data());
}

CLONED_PER_INSTRUCTION_SET
void ExponentialTerms::evaluateRange(double u, double T, std::size_t begin, std::size_t end,
                                     double* results) const {
    const double inverseT = 1 / T;
    const double* A = A_.data();
    const double* a = a_.data();
    const double* b = b_.data();
    const double* ceiling = ceiling_.data();
#pragma omp simd
    for (std::size_t i = begin; i < end; ++i) {
        const double exponent = a[i] * u - b[i] * inverseT;
        const double floored = exponent > smallestExponent ? exponent : smallestExponent;
        const double limit = ceiling[i];
        results[i] = A[i] * exp(floored < limit ? floored : limit);
    }
}

CLONED_PER_INSTRUCTION_SET
void ExponentialTerms::evaluateShifted(double u, double T,
                                       std::span<double> shiftsAndResults) const {
    const double inverseT = 1 / T;
    const std::size_t count = size();
    const double* A = A_.data();
    const double* a = a_.data();
    const double* b = b_.data();
    const double* ceiling = ceiling_.data();
    double* x = shiftsAndResults.data();
#pragma omp simd
    for (std::size_t i = 0; i < count; ++i) {
        const double exponent = x[i] + a[i] * u - b[i] * inverseT;
        const double floored = exponent > smallestExponent ? exponent : smallestExponent;
        const double limit = ceiling[i];
        x[i] = A[i] * exp(floored < limit ? floored : limit);
    }
}

void SparseRows::addRow(std::vector<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.column < b.column; });
    std::size_t stored = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [column, value] = entries[i];
        if (i + 1 < entries.size() && entries[i + 1].column == column) {
            entries[i + 1].value += value;
        } else if (value != 0) {
            if (stored % chunkSize == 0) chunks_.push_back({});
            chunks_.back().values[stored % chunkSize] = value;
            chunks_.back().columns[stored % chunkSize] = column;
            ++stored;
        }
    }
    rowEnds_.push_back(chunks_.size());
}

void SparseRows::multiply(std::span<const double> x, std::span<double> y) const {
    // Spelt out in pairs: left to itself, the compiler makes slow gathers across the chunks.
    using Pair = double __attribute__((vector_size(16)));
    const Chunk* chunk = chunks_.data();
    const auto terms = [&](int i) {
        return Pair{chunk->values[i], chunk->values[i + 1]} *
               Pair{x[chunk->columns[i]], x[chunk->columns[i + 1]]};
    };
    for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
        Pair sum{};
        for (const Chunk* end = chunks_.data() + rowEnds_[row]; chunk != end; ++chunk) {
            sum += terms(0) + terms(2);
        }
        y[row] = sum[0] + sum[1];
    }
}

// Without fused multiply-adds, which would round otherwise than multiply.
CLONED_WITHOUT_FUSED_MULTIPLY_ADD
void SparseRows::multiplyLanes(const double* x, double* y) const {
    const Chunk* chunk = chunks_.data();
    for (std::size_t row = 0; row < rowEnds_.size(); ++row) {
        StateLanes even{};
        StateLanes odd{};
        for (const Chunk* end = chunks_.data() + rowEnds_[row]; chunk != end; ++chunk) {
            const auto& values = chunk->values;
            const auto lane = [&](int i) {
                return StateLanes::load(x + chunk->columns[i] * stateLanes);
            };
            even = even + (values[0] * lane(0) + values[2] * lane(2));
            odd = odd + (values[1] * lane(1) + values[3] * lane(3));
        }
        (even + odd).store(y + row * stateLanes);
    }
}

ThermoFits::ThermoFits(std::span<const scheme_file::Species> species) {
    // A midpoint that is no number leaves both ranges to be summed.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    lowestTMID_ = infinity;
    highestTMID_ = -infinity;
    for (const auto& one : species) {
        TMID_.push_back(one.TMID);
        lowestTMID_ = std::isnan(one.TMID) ? -infinity : std::min(lowestTMID_, one.TMID);
        highestTMID_ = std::isnan(one.TMID) ? infinity : std::max(highestTMID_, one.TMID);
    }
    for (std::size_t row = 0; row < 14; ++row) {
        for (const auto& one : species) coefficients_.push_back(one.A[row]);
    }
}

/// Every property is a weighted sum of the seven coefficients of the range that holds T. When T
/// lies on one side of every midpoint, the other range is not summed at all.
CLONED_PER_INSTRUCTION_SET
void ThermoFits::combine(double T, const Weights& weights, double offset,
                         std::span<double> results) const {
    const std::size_t count = TMID_.size();
    const double* TMID = TMID_.data();
    const double* upperSet = coefficients_.data();
    const double* lowerSet = upperSet + 7 * count;
    const Weights w = weights;
    const auto sumOfSet = [&](const double* set, std::size_t k) {
        double sum = offset;
#pragma GCC unroll 7
        for (std::size_t i = 0; i < 7; ++i) sum += w[i] * set[i * count + k];
        return sum;
    };
    const auto combineRange = [&](std::size_t first, std::size_t end) {
        if (T > highestTMID_) {
#pragma omp simd
            for (std::size_t k = first; k < end; ++k) results[k] = sumOfSet(upperSet, k);
        } else if (T <= lowestTMID_) {
#pragma omp simd
            for (std::size_t k = first; k < end; ++k) results[k] = sumOfSet(lowerSet, k);
        } else {
#pragma omp simd
            for (std::size_t k = first; k < end; ++k) {
                const double upper = sumOfSet(upperSet, k);
                const double lower = sumOfSet(lowerSet, k);
                results[k] = T > TMID[k] ? upper : lower;
            }
        }
    };
    if (count < records::vectorLength) return combineRange(0, count);
    // One more whole vector, overlapping the others, is faster than a remainder.
    combineRange(0, count - count % records::vectorLength);
    combineRange(count - records::vectorLength, count);
}

void ThermoFits::evaluate(double T, double R, std::span<double> CP, std::span<double> H,
                          std::span<double> S) const {
    const double RT = R * T;
    const double RT2 = RT * T;
    const double RT3 = RT2 * T;
    const double RT4 = RT3 * T;
    combine(T, {R, RT, RT2, RT3, RT4, 0, 0}, 0, CP);
    combine(T, {RT, RT2 / 2, RT3 / 3, RT4 / 4, RT4 * T / 5, R, 0}, 0, H);
    combine(T, {R * std::log(T), RT, RT2 / 2, RT3 / 3, RT4 / 4, 0, R}, 0, S);
}

void ThermoFits::reducedGibbsEnergies(double T, double offset, std::span<double> G) const {
    const double T2 = T * T;
    combine(T, {1 - std::log(T), -T / 2, -T2 / 6, -T2 * T / 12, -T2 * T2 / 20, 1 / T, -1}, offset,
            G);
}

}  // namespace kinetics
