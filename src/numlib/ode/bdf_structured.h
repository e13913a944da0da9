// The stiff integrator for large systems whose Jacobian has a known structure: a pattern of
// existing coefficients, a band, three block diagonals, or diagonal blocks with a constant locked
// coupling; numerical Jacobians go by groups of columns that share no row.
#pragma once

#include <functional>
#include <vector>

#include "numlib/band/band_gauss.h"
#include "numlib/band/band_matrix.h"
#include "numlib/blocks/coefficient_pattern.h"
#include "numlib/blocks/diagonal_block_gauss_locked.h"
#include "numlib/blocks/four_blocks_gauss.h"
#include "numlib/blocks/tridiagonal_block_gauss.h"
#include "numlib/blocks/tridiagonal_block_matrix.h"
#include "numlib/factored/sparse_unspecified.h"
#include "numlib/ode/bdf.h"

namespace numlib {

/// Store df/dy at (y, t) in J, whose shape the integrator has set; row i holds the derivatives of
/// f(i). Elements the function leaves alone keep their previous values; a sparse J comes empty
/// and must receive the pattern's elements.
using OdeSparseJacobian =
    std::function<void(OrvVectorDouble& y, double t, OrvMatrixDoubleSparse& J)>;
using OdeBandJacobian = std::function<void(OrvVectorDouble& y, double t, OrvMatrixDoubleBand& J)>;
using OdeTridiagonalBlockJacobian =
    std::function<void(OrvVectorDouble& y, double t, OrvMatrixDoubleTridiagonalBlock& J)>;

/// A numerical Jacobian costs one evaluation of the system per group of columns that share no
/// row: l + u + 1 for a band, 3 x blockSize for three block diagonals, however large n is.
class OrvOdeBdfStructuredDouble final : public OrvOdeBdfDouble {
public:
    /// The linear algebra of each form, by the number of the report.
    enum Form {
        dense = 3,
        sparse = 1,
        patternBand = 2,
        band = 4,
        tridiagonalBlocks = 6,
        fourBlocksTridiagonal = 7,
        fourBlocksDiagonal = 8,
        fourBlocksBand = 9,
        lockedPerVariable = 10,
        lockedPerBlock = 12
    };

    /// J has the elements of the pattern, which the object takes (the argument is left with the
    /// object's previous pattern). The form follows from n, the band widths and the share of the
    /// band that exists: dense up to 10 equations; with both widths non-zero and one above 5,
    /// dense up to 50, then band when l + u <= 50 and more than a fifth of the band exists, else
    /// sparse; otherwise band.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OrvMatrixCoefficientsExistence* pattern);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OrvMatrixCoefficientsExistence* pattern, OdeSparseJacobian jacobian);
    /// J is zero outside the band of `lowerBand` diagonals below the main one and `upperBand`
    /// above it; bands of n or more are cut to n - 1, negative ones are fatal.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                              int upperBand);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                              int upperBand, OdeBandJacobian jacobian);
    /// J is zero outside the three block diagonals of square blocks of `blockSize`, which must
    /// divide n; blocks of 1 are the tridiagonal band.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              int blockSize);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int blockSize,
                              OdeTridiagonalBlockJacobian jacobian);
    /// Four blocks [A B; C D]: the unknowns fall into k groups of p followed by k groups of q;
    /// A, B and C are block-diagonal (k blocks p x p, p x q, q x p), D of the kind of the form. G
    /// is solved through the Schur complement of A. Form 7 (n, p, q): D of three block diagonals
    /// of q, n a multiple of p + q. Form 8 (n1, n2, p, q): D block-diagonal, n1 + n2 = n, n1 = k p.
    /// Form 9 (n, p, q, lower, upper): D a band of at least q - 1 diagonals each side.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int size,
                              int p, int q);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int n1,
                              int n2, int p, int q);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int size,
                              int p, int q, int lowerBand, int upperBand);
    /// f(y) = fD(y) + L y: the block function fD makes each block of f from the same block of y,
    /// the blocks of the given sizes; L is constant, with one row and column per variable or per
    /// block (blocks of one size), and is copied. The linear systems are solved by block Jacobi
    /// iteration; one that does not converge gives the warning "Covergence failed".
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              OdeSystem blockFunction, const OrvVectorInt& blockSizes,
                              const OrvMatrixDoubleSparseLockedByRows& coupling);

    Form form() const { return static_cast<Form>(factorizationType_); }
    /// Evaluations of the system that one numerical Jacobian costs.
    int evaluationsPerJacobian() const;
    /// The method the sparse form chose at its first solve.
    OrvFactoredDoubleSparseUnspecified::Method sparseMethod() const {
        return sparseFactored_.method();
    }

private:
    enum class Storage { dense, sparse, band, blocks, locked, fourBlocks };

    Storage storage() const;
    void setUpPattern(const OrvVectorDouble& y0, double t0, OdeSystem system,
                      OrvMatrixCoefficientsExistence* pattern, JacobianMode mode);
    void setUpBand(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                   int upperBand, JacobianMode mode);
    void setUpBlocks(const OrvVectorDouble& y0, double t0, OdeSystem system, int blockSize,
                     JacobianMode mode);
    void setUpFourBlocks(const OrvVectorDouble& y0, double t0, OdeSystem system, Form form, int p,
                         int q, int lowerBand, int upperBand);
    /// J's element (i, j), in the block of the four that holds it.
    double& fourBlocksElement(int i, int j);
    void buildFourBlocksG(double hl0);
    void addFourBlocksProduct(std::span<const double> x);
    /// Empties every store, and sizes the work vectors.
    void clearStores();

    void Jacobian() override;
    void AnalyticalJacobian() override;
    void BuildOrvMatrixG(double hl0) override;
    void SolveLinearSystem() override;
    void addJacobianProduct(double factor, std::span<const double> x, std::span<double> y) override;

    /// Perturbs the given columns at once, evaluates `function` once, and hands each column's
    /// differences from `base` over the rows `rowsOf` gives it to `store`(i, j, value).
    template <class Evaluate, class Rows, class Store>
    void differenceColumns(Evaluate evaluate, const OrvVectorDouble& base,
                           std::span<const int> columns, double floor, Rows rowsOf, Store store);
    /// By the groups of the analysed pattern, with the system or, given `evaluate`, another
    /// function whose value at `yWork_` is `base`.
    template <class Store>
    void patternJacobian(Store store);
    template <class Evaluate, class Store>
    void patternJacobian(Evaluate evaluate, const OrvVectorDouble& base, Store store);
    void bandJacobian();
    void blockJacobian();
    void lockedJacobian();

    OrvMatrixCoefficientsExistence pattern_;
    std::vector<int> columns_;  ///< of the group being differenced
    std::vector<double> increments_;
    std::vector<double> saved_;

    OrvMatrixDouble denseJacobian_;
    OrvFactoredDoubleGauss denseFactored_;

    OrvMatrixDoubleSparse sparseJacobian_;
    OrvMatrixDoubleSparse sparseG_;
    OrvFactoredDoubleSparseUnspecified sparseFactored_;
    OdeSparseJacobian sparseFunction_;

    OrvMatrixDoubleBand bandJacobian_;
    OrvMatrixDoubleBand bandG_;
    OrvFactoredDoubleBandGauss bandFactored_;
    OdeBandJacobian bandFunction_;

    OrvMatrixDoubleTridiagonalBlock blockJacobian_;
    OrvFactoredDoubleTridiagonalBlockGauss blockFactored_;
    OdeTridiagonalBlockJacobian tridiagonalFunction_;

    OrvMatrixDoubleDiagonalBlock diagonalJacobian_;
    OrvMatrixDoubleDiagonalBlock diagonalG_;
    OrvMatrixDoubleSparseLockedByRows coupling_;
    OrvMatrixDoubleSparseLockedByRows couplingG_;
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked lockedFactored_;
    OdeSystem diagonalFunction_;
    OrvVectorDouble fBlocks_;

    int n1_ = 0;  ///< the unknowns of A's rows
    DiagonalBlockMatrix<double> jacobianA_, jacobianB_, jacobianC_, jacobianDDiagonal_;
    OrvMatrixDoubleTridiagonalBlock jacobianDTridiagonal_;
    OrvMatrixDoubleBand jacobianDBand_;
    DiagonalBlockMatrix<double> gA_, gB_, gC_, gDDiagonal_;
    OrvMatrixDoubleTridiagonalBlock gDTridiagonal_;
    OrvMatrixDoubleBand gDBand_;
    OrvFactoredDoubleDiagonalBlockGauss factoredA_;
    FourBlocksGauss<double> fourBlocks_;
    OrvVectorDouble x1_, x2_, y1_, y2_, part_;

    int sparseElementsAnalysed_ = 0;  ///< of the G of the sparse form's last analysis
    OrvVectorDouble fPerturbed_;
    OrvVectorDouble productIn_;
    OrvVectorDouble productOut_;
};

}  // namespace numlib
