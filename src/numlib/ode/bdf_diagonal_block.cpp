// The diagonal-block Jacobian, its iteration matrix and its iterative solve.
#include "numlib/ode/bdf_diagonal_block.h"

#include <algorithm>
#include <utility>

#include "numlib/ode/vector_kernels.h"

namespace numlib {

void OrvOdeBdfDiagonalBlockDouble::SetInitialConditions(
    const OrvVectorDouble& y0, double t0, OdeSystem system, OdeSystem blockFunction, int m,
    std::vector<OrvMatrixDoubleSparse> couplings) {
    const int n = y0.Size();
    const bool fits = m >= 1 && n % m == 0 && static_cast<int>(couplings.size()) == m &&
                      std::ranges::all_of(couplings, [&](const OrvMatrixDoubleSparse& C) {
                          return C.numRows() == n / m && C.numColumns() == n;
                      });
    if (!fits) {
        OrvFatalError("%s%sSetInitialConditions", "OrvOdeDouble class\n", reason::dimensionCheck);
    }
    initializeBdf(y0, t0, std::move(system), JacobianMode::numerical);
    numBlocks_ = m;
    blockSize_ = n / m;
    couplings_ = std::move(couplings);
    blockFunction_ = std::move(blockFunction);
    blocks_.assign(m, OrvMatrixDouble(blockSize_, blockSize_));
    ChangeDimensions(n, m, &factored_);
    factored_.setTolerances(1e-16, 1e-8);
    for (OrvVectorDouble* v : {&fBlocks_, &fPerturbed_, &work_, &product_}) ChangeDimensions(n, v);
}

void OrvOdeBdfDiagonalBlockDouble::Jacobian() {
    const std::span<double> y = yWork_.elements();
    const double floor = perturbationFloor();
    const auto evaluate = [&](OrvVectorDouble& f) {
        ++statistics_.numSystemEvaluations;
        ++statistics_.numSystemEvaluationsForJacobian;
        blockFunction_(yWork_, step_.t, f);
    };
    evaluate(fBlocks_);
    increments_.resize(numBlocks_);
    for (int k = 0; k < blockSize_; ++k) {
        work_ = yWork_;
        for (int i = 0; i < numBlocks_; ++i) {
            const int j = i * blockSize_ + k;
            increments_[i] = increment(j, floor, false);
            y[j] += increments_[i];
        }
        evaluate(fPerturbed_);
        yWork_ = work_;
        for (int i = 0; i < numBlocks_; ++i) {
            const double reciprocal = 1 / increments_[i];
            for (int r = 1; r <= blockSize_; ++r) {
                const int row = i * blockSize_ + r;
                blocks_[i](r, k + 1) = (fPerturbed_[row] - fBlocks_[row]) * reciprocal;
            }
        }
    }
}

void OrvOdeBdfDiagonalBlockDouble::BuildOrvMatrixG(double hl0) {
    for (int i = 0; i < numBlocks_; ++i) {
        blockG_ = blocks_[i];
        for (double& g : blockG_.elements()) g *= -hl0;
        for (int r = 1; r <= blockSize_; ++r) blockG_(r, r) += 1;
        couplingG_ = couplings_[i];
        Product(-hl0, &couplingG_);
        factored_.Insert(i + 1, &blockG_, &couplingG_);
    }
}

void OrvOdeBdfDiagonalBlockDouble::addJacobianProduct(double factor, std::span<const double> x,
                                                      std::span<double> y) {
    std::ranges::copy(x, work_.elements().begin());
    for (int i = 0; i < numBlocks_; ++i) {
        const std::span<double> block = product_.elements().subspan(i * blockSize_, blockSize_);
        std::ranges::fill(block, 0.0);
        addProduct(1, blocks_[i].elements(), x.subspan(i * blockSize_, blockSize_), block);
        for (int r = 1; r <= blockSize_; ++r) {
            for (const auto* e = couplings_[i].GetRowElements(r); e != nullptr; e = e->next) {
                block[r - 1] += e->value * x[e->column - 1];
            }
        }
    }
    combine(1, y, factor, product_.elements(), y);
}

double OrvOdeBdfDiagonalBlockDouble::deviationNorm(std::span<const double> v) const {
    return SqrtSumSqr(static_cast<int>(v.size()), v.data());
}

}  // namespace numlib
