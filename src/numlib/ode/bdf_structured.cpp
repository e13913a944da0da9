// The structured Jacobians and iteration matrices of the stiff integrator: the set-ups, the
// numerical Jacobians by groups of columns, and each form's G, solve and product.
#include "numlib/ode/bdf_structured.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "numlib/ode/vector_kernels.h"

namespace numlib {
namespace {

[[noreturn]] void refuseSizes() {
    OrvFatalError("%s%sSetInitialConditions", "OrvOdeDouble class\n", reason::dimensionCheck);
}

/// The consecutive rows first ... last, for a range-for.
struct RowRange {
    struct Iterator {
        int row;
        int operator*() const { return row; }
        Iterator& operator++() {
            ++row;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return row != other.row; }
    };
    int first;
    int last;
    Iterator begin() const { return {first}; }
    Iterator end() const { return {last + 1}; }
};

RowRange rowRange(int first, int last) {
    return {first, last};
}

}  // namespace

// Set-ups

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system,
                                                     OrvMatrixCoefficientsExistence* pattern) {
    setUpPattern(y0, t0, std::move(system), pattern, JacobianMode::numerical);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system,
                                                     OrvMatrixCoefficientsExistence* pattern,
                                                     OdeSparseJacobian jacobian) {
    setUpPattern(y0, t0, std::move(system), pattern, JacobianMode::analytical);
    sparseFunction_ = std::move(jacobian);
}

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
    tridiagonalFunction_ = std::move(jacobian);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(
    const OrvVectorDouble& y0, double t0, OdeSystem system, OdeSystem blockFunction,
    const OrvVectorInt& blockSizes, const OrvMatrixDoubleSparseLockedByRows& coupling) {
    const int n = y0.Size();
    const std::span<const int> sizes = blockSizes.elements();
    const int numBlocks = blockSizes.Size();
    const bool sizesFit = numBlocks > 0 &&
                          std::ranges::all_of(sizes, [](int s) { return s > 0; }) &&
                          std::accumulate(sizes.begin(), sizes.end(), 0) == n;
    const bool perVariable = coupling.numRows() == n && coupling.numColumns() == n;
    const bool perBlock = coupling.numRows() == numBlocks && coupling.numColumns() == numBlocks &&
                          std::ranges::all_of(sizes, [&](int s) { return s == sizes[0]; });
    if (!sizesFit || !(perVariable || perBlock)) refuseSizes();

    initializeBdf(y0, t0, std::move(system), JacobianMode::numerical);
    clearStores();
    factorizationType_ = perVariable ? lockedPerVariable : lockedPerBlock;
    diagonalFunction_ = std::move(blockFunction);
    coupling_ = coupling;
    diagonalJacobian_.Initialize(blockSizes);
    pattern_ = OrvMatrixCoefficientsExistence(n, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = diagonalJacobian_.runs().firstColumn(i);
             j <= diagonalJacobian_.runs().lastColumn(i); ++j) {
            pattern_(i, j);
        }
    }
    pattern_.FindDependence();
    ChangeDimensions(n, &fBlocks_);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int size, int p, int q) {
    if (size != y0.Size()) refuseSizes();
    setUpFourBlocks(y0, t0, std::move(system), fourBlocksTridiagonal, p, q, 0, 0);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int n1, int n2, int p,
                                                     int q) {
    const int n = y0.Size();
    if (n1 + n2 != n || p < 1 || q < 1 || n % (p + q) != 0 || n1 != p * (n / (p + q))) {
        refuseSizes();
    }
    setUpFourBlocks(y0, t0, std::move(system), fourBlocksDiagonal, p, q, 0, 0);
}

void OrvOdeBdfStructuredDouble::SetInitialConditions(const OrvVectorDouble& y0, double t0,
                                                     OdeSystem system, int size, int p, int q,
                                                     int lowerBand, int upperBand) {
    if (size != y0.Size() || lowerBand < q - 1 || upperBand < q - 1) refuseSizes();
    setUpFourBlocks(y0, t0, std::move(system), fourBlocksBand, p, q, lowerBand, upperBand);
}

void OrvOdeBdfStructuredDouble::setUpFourBlocks(const OrvVectorDouble& y0, double t0,
                                                OdeSystem system, Form form, int p, int q,
                                                int lowerBand, int upperBand) {
    const int n = y0.Size();
    if (p < 1 || q < 1 || n % (p + q) != 0) refuseSizes();
    const int k = n / (p + q);
    initializeBdf(y0, t0, std::move(system), JacobianMode::numerical);
    clearStores();
    factorizationType_ = form;
    n1_ = k * p;
    const int n2 = k * q;
    jacobianA_.Initialize(n1_, p);
    jacobianB_.Initialize(n1_, n2, p, q);
    jacobianC_.Initialize(n2, n1_, q, p);
    if (form == fourBlocksDiagonal) jacobianDDiagonal_.Initialize(n2, q);
    if (form == fourBlocksTridiagonal) jacobianDTridiagonal_.Initialize(n2, q);
    if (form == fourBlocksBand) jacobianDBand_.Initialize(n2, n2, lowerBand, upperBand);
    for (OrvVectorDouble* v : {&x1_, &y1_}) ChangeDimensions(n1_, v);
    for (OrvVectorDouble* v : {&x2_, &y2_}) ChangeDimensions(n2, v);

    pattern_ = OrvMatrixCoefficientsExistence(n, n);
    const auto record = [&](const RowRuns<double>& runs, int rowOffset, int columnOffset) {
        for (int i = 1; i <= runs.numRows(); ++i) {
            for (int j = runs.firstColumn(i); j <= runs.lastColumn(i); ++j) {
                pattern_(i + rowOffset, j + columnOffset);
            }
        }
    };
    record(jacobianA_.runs(), 0, 0);
    record(jacobianB_.runs(), 0, n1_);
    record(jacobianC_.runs(), n1_, 0);
    if (form == fourBlocksDiagonal) record(jacobianDDiagonal_.runs(), n1_, n1_);
    if (form == fourBlocksTridiagonal) record(jacobianDTridiagonal_.runs(), n1_, n1_);
    for (int i = 1; i <= n2 && form == fourBlocksBand; ++i) {
        for (int j = jacobianDBand_.firstColumn(i); j <= jacobianDBand_.lastColumn(i); ++j) {
            pattern_(i + n1_, j + n1_);
        }
    }
    pattern_.FindDependence();
}

void OrvOdeBdfStructuredDouble::setUpPattern(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                             OrvMatrixCoefficientsExistence* pattern,
                                             JacobianMode mode) {
    const int n = y0.Size();
    if (pattern->numRows() != n || pattern->numColumns() != n) refuseSizes();
    initializeBdf(y0, t0, std::move(system), mode);
    clearStores();
    Swap(pattern, &pattern_);
    pattern_.FindDependence();
    int lower = 0;
    int upper = 0;
    pattern_.GetBandWidths(&lower, &upper);
    const double bandPositions = static_cast<double>(lower) * (n - lower) + upper * (n - upper);
    const double density = bandPositions > 0 ? pattern_.CountElements() / bandPositions : 1;

    Form chosen = patternBand;
    if (n <= 10) {
        chosen = dense;
    } else if (lower > 0 && upper > 0 && std::max(lower, upper) > 5) {
        chosen = n <= 50 ? dense : lower + upper <= 50 && density > 0.2 ? patternBand : sparse;
    }
    factorizationType_ = chosen;
    if (chosen == dense) ChangeDimensions(n, n, &denseJacobian_);
    if (chosen == patternBand) {
        bandJacobian_.Initialize(n, n, lower, upper);
        bandG_.Initialize(n, n, lower, upper);
    }
    if (chosen == sparse || mode == JacobianMode::analytical) {
        ChangeDimensions(n, n, &sparseJacobian_);
        for (int i = 1; i <= n; ++i) {
            for (const int j : pattern_.GetStartingElementInRow(i)) sparseJacobian_(i, j) = 0;
        }
    }
}

void OrvOdeBdfStructuredDouble::setUpBand(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                          int lowerBand, int upperBand, JacobianMode mode) {
    if (lowerBand < 0 || upperBand < 0) refuseSizes();
    initializeBdf(y0, t0, std::move(system), mode);
    clearStores();
    const int n = numVariables();
    factorizationType_ = band;
    bandJacobian_.Initialize(n, n, lowerBand, upperBand);
    bandG_.Initialize(n, n, bandJacobian_.lowerBand(), bandJacobian_.upperBand());
}

void OrvOdeBdfStructuredDouble::setUpBlocks(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                            int blockSize, JacobianMode mode) {
    if (blockSize < 1 || y0.Size() % blockSize != 0) refuseSizes();
    if (blockSize == 1) return setUpBand(y0, t0, std::move(system), 1, 1, mode);
    initializeBdf(y0, t0, std::move(system), mode);
    clearStores();
    factorizationType_ = tridiagonalBlocks;
    blockJacobian_.Initialize(numVariables(), blockSize);
}

void OrvOdeBdfStructuredDouble::clearStores() {
    pattern_ = OrvMatrixCoefficientsExistence();
    ChangeDimensions(0, 0, &denseJacobian_);
    Delete(&sparseJacobian_);
    sparseFactored_.Release();
    sparseElementsAnalysed_ = 0;
    bandJacobian_.Initialize(0, 0, 0, 0);
    bandG_.Initialize(0, 0, 0, 0);
    blockJacobian_.Initialize(0, 1);
    Delete(&diagonalJacobian_);
    for (auto* blocks : {&jacobianA_, &jacobianB_, &jacobianC_, &jacobianDDiagonal_})
        Delete(blocks);
    jacobianDTridiagonal_.Initialize(0, 1);
    jacobianDBand_.Initialize(0, 0, 0, 0);
    sparseFunction_ = nullptr;
    bandFunction_ = nullptr;
    tridiagonalFunction_ = nullptr;
    diagonalFunction_ = nullptr;
    for (OrvVectorDouble* v : {&fPerturbed_, &productIn_, &productOut_}) {
        ChangeDimensions(numVariables(), v);
    }
}

OrvOdeBdfStructuredDouble::Storage OrvOdeBdfStructuredDouble::storage() const {
    switch (form()) {
        case dense: return Storage::dense;
        case sparse: return Storage::sparse;
        case patternBand:
        case band: return Storage::band;
        case tridiagonalBlocks: return Storage::blocks;
        case fourBlocksTridiagonal:
        case fourBlocksDiagonal:
        case fourBlocksBand: return Storage::fourBlocks;
        default: return Storage::locked;
    }
}

int OrvOdeBdfStructuredDouble::evaluationsPerJacobian() const {
    switch (form()) {
        case band:
            return std::min(numVariables(),
                            bandJacobian_.lowerBand() + bandJacobian_.upperBand() + 1);
        case tridiagonalBlocks:
            return std::min(blockJacobian_.numBlocks(), 3) * blockJacobian_.blockSize();
        case lockedPerVariable:
        case lockedPerBlock: return pattern_.numGroups() + 1;
        default: return pattern_.numGroups();
    }
}

// Numerical Jacobians

template <class Evaluate, class Rows, class Store>
void OrvOdeBdfStructuredDouble::differenceColumns(Evaluate evaluate, const OrvVectorDouble& base,
                                                  std::span<const int> columns, double floor,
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
    evaluate(fPerturbed_);
    ++statistics_.numSystemEvaluationsForJacobian;
    for (size_t k = 0; k < columns.size(); ++k) y[columns[k] - 1] = saved_[k];

    const std::span<const double> perturbed = fPerturbed_.elements();
    const std::span<const double> f = base.elements();
    for (size_t k = 0; k < columns.size(); ++k) {
        const int j = columns[k];
        const double reciprocal = 1 / increments_[k];
        for (const int i : rowsOf(j)) store(i, j, (perturbed[i - 1] - f[i - 1]) * reciprocal);
    }
}

template <class Evaluate, class Store>
void OrvOdeBdfStructuredDouble::patternJacobian(Evaluate evaluate, const OrvVectorDouble& base,
                                                Store store) {
    const double floor = perturbationFloor();
    for (int group = 1; group <= pattern_.numGroups(); ++group) {
        differenceColumns(
            evaluate, base, pattern_.variablesOfGroup(group), floor,
            [&](int j) { return pattern_.equationsOfVariable(j); }, store);
    }
}

template <class Store>
void OrvOdeBdfStructuredDouble::patternJacobian(Store store) {
    patternJacobian([this](OrvVectorDouble& f) { evaluateSystem(yWork_, step_.t, f); }, f_, store);
}

void OrvOdeBdfStructuredDouble::Jacobian() {
    switch (form()) {
        case dense:
            return patternJacobian([&](int i, int j, double v) { denseJacobian_(i, j) = v; });
        case sparse:
            return patternJacobian([&](int i, int j, double v) { sparseJacobian_(i, j) = v; });
        case patternBand:
            return patternJacobian([&](int i, int j, double v) { bandJacobian_(i, j) = v; });
        case band: return bandJacobian();
        case tridiagonalBlocks: return blockJacobian();
        case fourBlocksTridiagonal:
        case fourBlocksDiagonal:
        case fourBlocksBand:
            return patternJacobian([&](int i, int j, double v) { fourBlocksElement(i, j) = v; });
        default: return lockedJacobian();
    }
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
            [this](OrvVectorDouble& f) { evaluateSystem(yWork_, step_.t, f); }, f_, columns_, floor,
            [&](int j) { return rowRange(std::max(1, j - upper), std::min(n, j + lower)); },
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
            differenceColumns([this](OrvVectorDouble& f) { evaluateSystem(yWork_, step_.t, f); },
                              f_, columns_, floor,
                              [&](int j) {
                                  const int block = (j - 1) / size + 1;
                                  return rowRange(std::max(1, (block - 2) * size + 1),
                                                  std::min(n, (block + 1) * size));
                              },
                              [&](int i, int j, double value) { J(i, j) = value; });
        }
    }
}

/// The differences of the block function alone, from its own value at `yWork_`; the
/// corrector's f stays as it is.
void OrvOdeBdfStructuredDouble::lockedJacobian() {
    const auto evaluate = [this](OrvVectorDouble& f) {
        ++statistics_.numSystemEvaluations;
        diagonalFunction_(yWork_, step_.t, f);
        if (f.Size() != numVariables()) {
            fail("OrvOdeDouble class\n", reason::dimensionCheck, kind::function, "system");
        }
    };
    evaluate(fBlocks_);
    ++statistics_.numSystemEvaluationsForJacobian;
    RowRuns<double>& J = diagonalJacobian_.runs();
    patternJacobian(evaluate, fBlocks_, [&](int i, int j, double value) { J(i, j) = value; });
}

void OrvOdeBdfStructuredDouble::AnalyticalJacobian() {
    switch (form()) {
        case sparse: return sparseFunction_(yWork_, step_.t, sparseJacobian_);
        case band: return bandFunction_(yWork_, step_.t, bandJacobian_);
        case tridiagonalBlocks: return tridiagonalFunction_(yWork_, step_.t, blockJacobian_);
        case dense:
        case patternBand: break;
        default: OrvFatalError("TODO AnalyticalJacobian");
    }
    // The pattern forms in dense or band storage take the sparse function's elements.
    sparseFunction_(yWork_, step_.t, sparseJacobian_);
    for (int i = 1; i <= numVariables(); ++i) {
        for (const auto* e = sparseJacobian_.GetRowElements(i); e != nullptr; e = e->next) {
            form() == dense ? denseJacobian_(i, e->column) = e->value
                            : bandJacobian_(i, e->column) = e->value;
        }
    }
}

// The iteration matrix, its solve and the product with J

double& OrvOdeBdfStructuredDouble::fourBlocksElement(int i, int j) {
    if (i <= n1_) return j <= n1_ ? jacobianA_(i, j) : jacobianB_(i, j - n1_);
    if (j <= n1_) return jacobianC_(i - n1_, j);
    switch (form()) {
        case fourBlocksDiagonal: return jacobianDDiagonal_(i - n1_, j - n1_);
        case fourBlocksTridiagonal: return jacobianDTridiagonal_(i - n1_, j - n1_);
        default: return jacobianDBand_(i - n1_, j - n1_);
    }
}

void OrvOdeBdfStructuredDouble::buildFourBlocksG(double hl0) {
    Product(-hl0, jacobianA_, &gA_);
    for (int i = 1; i <= n1_; ++i) gA_(i, i) += 1;
    factoredA_ = gA_;
    Product(-hl0, jacobianB_, &gB_);
    Product(-hl0, jacobianC_, &gC_);
    const int n2 = numVariables() - n1_;
    switch (form()) {
        case fourBlocksDiagonal:
            Product(-hl0, jacobianDDiagonal_, &gDDiagonal_);
            for (int i = 1; i <= n2; ++i) gDDiagonal_(i, i) += 1;
            return fourBlocks_.Initialize(&factoredA_, &gB_, &gC_, &gDDiagonal_);
        case fourBlocksTridiagonal:
            gDTridiagonal_ = jacobianDTridiagonal_;
            for (double& g : gDTridiagonal_.runs().values()) g *= -hl0;
            for (int i = 1; i <= n2; ++i) gDTridiagonal_(i, i) += 1;
            return fourBlocks_.Initialize(&factoredA_, &gB_, &gC_, &gDTridiagonal_);
        default:
            Product(-hl0, jacobianDBand_, &gDBand_);
            for (int i = 1; i <= n2; ++i) gDBand_(i, i) += 1;
            return fourBlocks_.Initialize(&factoredA_, &gB_, &gC_, &gDBand_);
    }
}

/// `productOut_` = J x, block row by block row.
void OrvOdeBdfStructuredDouble::addFourBlocksProduct(std::span<const double> x) {
    std::ranges::copy(x.first(n1_), x1_.elements().begin());
    std::ranges::copy(x.subspan(n1_), x2_.elements().begin());
    Product(jacobianA_, x1_, &y1_);
    Product(jacobianB_, x2_, &part_);
    y1_ += part_;
    Product(jacobianC_, x1_, &y2_);
    switch (form()) {
        case fourBlocksDiagonal: Product(jacobianDDiagonal_, x2_, &part_); break;
        case fourBlocksTridiagonal: Product(jacobianDTridiagonal_, x2_, &part_); break;
        default: Product(jacobianDBand_, x2_, &part_);
    }
    y2_ += part_;
    productOut_.SetOrvVectorDouble(1, y1_);
    productOut_.SetOrvVectorDouble(n1_ + 1, y2_);
}

void OrvOdeBdfStructuredDouble::BuildOrvMatrixG(double hl0) {
    const int n = numVariables();
    switch (storage()) {
        case Storage::dense:
            denseFactored_ = denseJacobian_;
            ScaleAndAddIdentity(-hl0, &denseFactored_);
            break;
        case Storage::sparse: {
            sparseG_ = sparseJacobian_;
            Product(-hl0, &sparseG_);
            for (int i = 1; i <= n; ++i) sparseG_(i, i) += 1;
            // A pattern that stays is poured into the store chosen at the first solve.
            const auto method = sparseFactored_.method();
            const bool pours = method == OrvFactoredDoubleSparseUnspecified::bandGauss ||
                               method == OrvFactoredDoubleSparseUnspecified::fullGauss ||
                               method == OrvFactoredDoubleSparseUnspecified::sparseGauss ||
                               method == OrvFactoredDoubleSparseUnspecified::sparseRight;
            const int elements = sparseG_.CountElements();
            TransferMatrix(&sparseG_, &sparseFactored_,
                           static_cast<char>(pours && elements == sparseElementsAnalysed_));
            sparseElementsAnalysed_ = elements;
            break;
        }
        case Storage::band:
            bandG_ = bandJacobian_;
            Product(-hl0, &bandG_);
            for (int i = 1; i <= n; ++i) bandG_(i, i) += 1;
            bandFactored_ = bandG_;
            break;
        case Storage::blocks:
            blockFactored_ = blockJacobian_;
            Product(-hl0, &blockFactored_);
            break;
        case Storage::fourBlocks: buildFourBlocksG(hl0); break;
        case Storage::locked:
            Product(-hl0, diagonalJacobian_, &diagonalG_);
            for (int i = 1; i <= n; ++i) diagonalG_(i, i) += 1;
            Product(-hl0, coupling_, &couplingG_);
            lockedFactored_.Initialize(&diagonalG_, &couplingG_);
            break;
    }
}

void OrvOdeBdfStructuredDouble::SolveLinearSystem() {
    switch (storage()) {
        case Storage::dense: return Solve(&denseFactored_, &delta_);
        case Storage::sparse: return Solve(&sparseFactored_, &delta_);
        case Storage::band: return Solve(&bandFactored_, &delta_);
        case Storage::blocks: return Solve(&blockFactored_, &delta_);
        case Storage::fourBlocks: return Solve(&fourBlocks_, &delta_);
        case Storage::locked: break;
    }
    lockedFactored_.SetStartValue(0.0);
    const int outcome = lockedFactored_.GaussJordanSolve(&delta_);
    if (outcome != OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::converged) {
        OrvWarningMessage("Covergence failed");
        // The corrector goes on with the iterate it has; its own test judges it.
        delta_ = lockedFactored_.iterate();
    }
}

void OrvOdeBdfStructuredDouble::addJacobianProduct(double factor, std::span<const double> x,
                                                   std::span<double> y) {
    if (storage() == Storage::dense) return addProduct(factor, denseJacobian_.elements(), x, y);
    if (storage() == Storage::band) {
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
    switch (storage()) {
        case Storage::sparse: Product(sparseJacobian_, productIn_, &productOut_); break;
        case Storage::blocks: Product(blockJacobian_, productIn_, &productOut_); break;
        case Storage::fourBlocks: addFourBlocksProduct(x); break;
        default:
            Product(diagonalJacobian_, productIn_, &productOut_);
            Product(coupling_, productIn_, &fPerturbed_);
            productOut_ += fPerturbed_;
    }
    combine(1, y, factor, productOut_.elements(), y);
}

}  // namespace numlib
