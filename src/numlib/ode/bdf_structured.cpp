// The band and block-tridiagonal Jacobians and iteration matrices of the stiff integrator.
#include "numlib/ode/bdf_structured.h"

#include <algorithm>
#include <utility>

#include "numlib/ode/vector_kernels.h"

namespace numlib {
namespace {

[[noreturn]] void refuseSizes() {
    OrvFatalError("%s%sSetInitialConditions", "OrvOdeDouble class\n", reason::dimensionCheck);
}

}  // namespace

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int lowerBand,
                                                     int upperBand) {
    setUpBand(y0, t0, std::move(system), lowerBand, upperBand, JacobianMode::numerical);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int lowerBand, int upperBand,
                                                     OdeBandJacobian jacobian) {
    setUpBand(y0, t0, std::move(system), lowerBand, upperBand, JacobianMode::analytical);
    bandFunction_ = std::move(jacobian);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int blockSize) {
    setUpBlocks(y0, t0, std::move(system), blockSize, JacobianMode::numerical);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int blockSize,
                                                     OdeTridiagonalBlockJacobian jacobian) {
    if (blockSize == 1) {
        OrvFatalError("%s%sSetInitialConditions", "OrvOdeDouble class\n",
                      "\nA tridiagonal Jacobian function takes blocks of more than 1\n");
    }
    setUpBlocks(y0, t0, std::move(system), blockSize, JacobianMode::analytical);
    blockFunction_ = std::move(jacobian);
}

void OrvOdeBdfStructuredDouble::setUpBand(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                          int lowerBand, int upperBand, JacobianMode mode) {
    if (lowerBand < 0 || upperBand < 0) refuseSizes();
    initializeBdf(y0, t0, std::move(system), mode);
    const int n = numVariables();
    factorizationType_ = band;
    bandJacobian_.Initialize(n, n, lowerBand, upperBand);
    bandG_.Initialize(n, n, bandJacobian_.lowerBand(), bandJacobian_.upperBand());
    ChangeDimensions(n, &fPerturbed_);
    blockJacobian_.Initialize(0, 1);
    bandFunction_ = nullptr;
}

void OrvOdeBdfStructuredDouble::setUpBlocks(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                            int blockSize, JacobianMode mode) {
    if (blockSize < 1 || y0.Size() % blockSize != 0) refuseSizes();
    if (blockSize == 1) return setUpBand(y0, t0, std::move(system), 1, 1, mode);
    initializeBdf(y0, t0, std::move(system), mode);
    const int n = numVariables();
    factorizationType_ = tridiagonalBlocks;
    blockJacobian_.Initialize(n, blockSize);
    bandJacobian_.Initialize(0, 0, 0, 0);
    bandG_.Initialize(0, 0, 0, 0);
    for (OrvVectorDouble* v : {&fPerturbed_, &productIn_, &productOut_}) ChangeDimensions(n, v);
    blockFunction_ = nullptr;
}

int OrvOdeBdfStructuredDouble::evaluationsPerJacobian() const {
    const int n = numVariables();
    if (form() == band)
        return std::min(n, bandJacobian_.lowerBand() + bandJacobian_.upperBand() + 1);
    const int size = blockJacobian_.blockSize();
    return std::min(blockJacobian_.numBlocks(), 3) * size;
}

template <class Rows, class Store>
void OrvOdeBdfStructuredDouble::differenceColumns(const std::vector<int>& columns, double floor,
                                                  Rows rowsOf, Store store) {
    const std::span<double> y = yWork_.elements();
    increments_.clear();
    saved_.clear();
    for (const int j : columns) {
        const double d = increment(j - 1, floor, false);
        increments_.push_back(d);
        saved_.push_back(y[j - 1]);
        y[j - 1] += d;
    }
    evaluateSystem(yWork_, step_.t, fPerturbed_);
    for (size_t k = 0; k < columns.size(); ++k) y[columns[k] - 1] = saved_[k];

    const std::span<const double> perturbed = fPerturbed_.elements();
    const std::span<const double> f = f_.elements();
    for (size_t k = 0; k < columns.size(); ++k) {
        const int j = columns[k];
        const double reciprocal = 1 / increments_[k];
        const auto [first, last] = rowsOf(j);
        for (int i = first; i <= last; ++i) store(i, j, (perturbed[i - 1] - f[i - 1]) * reciprocal);
    }
    ++statistics_.numSystemEvaluationsForJacobian;
}

void OrvOdeBdfStructuredDouble::Jacobian() {
    form() == band ? bandJacobian() : blockJacobian();
}

/// Columns j and k share a row when |j - k| <= l + u, so the columns of one residue modulo
/// l + u + 1 go together.
void OrvOdeBdfStructuredDouble::bandJacobian() {
    const int n = numVariables();
    const int lower = bandJacobian_.lowerBand();
    const int upper = bandJacobian_.upperBand();
    const int stride = lower + upper + 1;
    const double floor = perturbationFloor();
    const std::span<double> J = bandJacobian_.elements();
    for (int group = 1; group <= std::min(n, stride); ++group) {
        columns_.clear();
        for (int j = group; j <= n; j += stride) columns_.push_back(j);
        differenceColumns(
            columns_, floor,
            [&](int j) {
                return std::pair{std::max(1, j - upper), std::min(n, j + lower)};
            },
            [&](int i, int j, double value) { J[bandJacobian_.slotOf(i, j)] = value; });
    }
}

/// Block column k appears in block rows k - 1 to k + 1, so block columns of one residue modulo 3
/// go together, one position of their blocks at a time.
void OrvOdeBdfStructuredDouble::blockJacobian() {
    const int size = blockJacobian_.blockSize();
    const int blocks = blockJacobian_.numBlocks();
    const int n = numVariables();
    const double floor = perturbationFloor();
    RowRuns<double>& J = blockJacobian_.runs();
    for (int group = 1; group <= std::min(blocks, 3); ++group) {
        for (int k = 1; k <= size; ++k) {
            columns_.clear();
            for (int block = group; block <= blocks; block += 3) {
                columns_.push_back((block - 1) * size + k);
            }
            differenceColumns(
                columns_, floor,
                [&](int j) {
                    const int block = (j - 1) / size + 1;
                    return std::pair{std::max(1, (block - 2) * size + 1),
                                     std::min(n, (block + 1) * size)};
                },
                [&](int i, int j, double value) { J(i, j) = value; });
        }
    }
}

void OrvOdeBdfStructuredDouble::AnalyticalJacobian() {
    form() == band ? bandFunction_(yWork_, step_.t, bandJacobian_)
                   : blockFunction_(yWork_, step_.t, blockJacobian_);
}

void OrvOdeBdfStructuredDouble::BuildOrvMatrixG(double hl0) {
    if (form() == band) {
        bandG_ = bandJacobian_;
        Product(-hl0, &bandG_);
        for (int i = 1; i <= numVariables(); ++i) bandG_(i, i) += 1;
        bandFactored_ = bandG_;
    } else {
        blockFactored_ = blockJacobian_;
        Product(-hl0, &blockFactored_);
    }
}

void OrvOdeBdfStructuredDouble::SolveLinearSystem() {
    form() == band ? Solve(&bandFactored_, &delta_) : Solve(&blockFactored_, &delta_);
}

void OrvOdeBdfStructuredDouble::addJacobianProduct(double factor, std::span<const double> x,
                                                   std::span<double> y) {
    if (form() == band) {
        const std::span<const double> J = bandJacobian_.elements();
        for (int i = 1; i <= numVariables(); ++i) {
            double sum = 0;
            for (int j = bandJacobian_.firstColumn(i); j <= bandJacobian_.lastColumn(i); ++j) {
                sum += J[bandJacobian_.slotOf(i, j)] * x[j - 1];
            }
            y[i - 1] += factor * sum;
        }
        return;
    }
    std::ranges::copy(x, productIn_.elements().begin());
    Product(blockJacobian_, productIn_, &productOut_);
    combine(1, y, factor, productOut_.elements(), y);
}

}  // namespace numlib
