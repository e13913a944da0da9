// The stiff integrator for systems of equal diagonal blocks coupled by constant sparse matrices.
#pragma once

#include <vector>

#include "numlib/blocks/diagonal_block_and_sparse.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/ode/bdf.h"
#include "numlib/sparse/sparse_matrix.h"

namespace numlib {

/// f(y) = fD(y) + C y, where fD, the block function, makes block i of f from block i of y alone,
/// and C is constant: coupling i holds its block row, of n / m rows over all n columns. A
/// numerical Jacobian costs blockSize + 1 evaluations of the block function, whatever m is; the
/// linear systems are solved by block Gauss-Seidel sweeps, each block by Gauss.
class OrvOdeBdfDiagonalBlockDouble final : public OrvOdeBdfDouble {
public:
    OrvOdeBdfDiagonalBlockDouble() = default;
    /// m must divide n, and every coupling be n / m x n; the system is the whole f.
    OrvOdeBdfDiagonalBlockDouble(const OrvVectorDouble& y0, double t0, OdeSystem system,
                                 OdeSystem blockFunction, int m,
                                 std::vector<OrvMatrixDoubleSparse> couplings) {
        SetInitialConditions(y0, t0, std::move(system), std::move(blockFunction), m,
                             std::move(couplings));
    }
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OdeSystem blockFunction, int m,
                              std::vector<OrvMatrixDoubleSparse> couplings);

    int numBlocks() const { return numBlocks_; }
    int blockSize() const { return blockSize_; }
    /// Sweeps of the last linear solve.
    int sweeps() const { return factored_.iterations(); }

private:
    void Jacobian() override;
    void AnalyticalJacobian() override {}
    void BuildOrvMatrixG(double hl0) override;
    void SolveLinearSystem() override { Solve(&factored_, &delta_); }
    void addJacobianProduct(double factor, std::span<const double> x, std::span<double> y) override;
    double deviationNorm(std::span<const double> v) const override;

    int numBlocks_ = 0;
    int blockSize_ = 0;
    std::vector<OrvMatrixDouble> blocks_;  ///< df/dy of each block, from block 0
    std::vector<OrvMatrixDoubleSparse> couplings_;
    OrvFactoredDoubleDiagonalBlockAndSparse factored_;
    OrvMatrixDouble blockG_;
    OrvMatrixDoubleSparse couplingG_;
    OdeSystem blockFunction_;
    OrvVectorDouble fBlocks_;
    OrvVectorDouble fPerturbed_;
    OrvVectorDouble work_;
    OrvVectorDouble product_;
    std::vector<double> increments_;
};

}  // namespace numlib
