// A linear system D + L of Gauss-factorized diagonal blocks D and a row-locked sparse coupling L,
// solved by block Jacobi iteration.
#pragma once

#include "numlib/blocks/diagonal_block_gauss.h"
#include "numlib/sparse/locked_matrix.h"

namespace numlib {

/// The coupling acts on whole blocks (one row and column per block, every block of one size:
/// L(i, j) couples variable k of block j to variable k of block i, type 2) or on single variables
/// (one row and column per variable, type 4). `GaussJordanSolve` iterates
/// x = D^-1 (b - L x) from the stored iterate, which persists between solves, and returns 0 once
/// the change is within numVariables tolAbs + tolRel |x| (sums of magnitudes), 1 after
/// numVariables + 50 iterations, and 2 when the changes grow: 11 times in a row, or above 10 |x| or
/// 1e10. Blocks read from a file of saved factorizations (types 1 and 3) are not available.
class OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked
    : public OrvObject,
      public Numbered<OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked> {
public:
    static constexpr const char* classText =
        "OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked class\n";
    enum Type { unset = 0, perBlockInMemory = 2, perVariableInMemory = 4 };
    enum Outcome { converged = 0, iterationLimit = 1, diverging = 2 };

    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked() = default;
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked(OrvMatrixDoubleDiagonalBlock* D,
                                                       OrvMatrixDoubleSparseLockedByRows* L) {
        Initialize(D, L);
    }

    /// Takes D's storage, leaving D empty, and exchanges L with the coupling held. D's blocks must
    /// be square.
    void Initialize(OrvMatrixDoubleDiagonalBlock* D, OrvMatrixDoubleSparseLockedByRows* L);
    /// New values for blocks of the present sizes; D is left empty.
    void ReplaceDiagonalBlocks(OrvMatrixDoubleDiagonalBlock* D);
    void SetStartValue(double c) { x_ = c; }
    /// Exchanges x0, of numVariables elements, with the start of the next solve.
    void SetStartValue(OrvVectorDouble* x0);
    /// bx holds b; it receives the solution, but keeps b when the iteration diverges.
    int GaussJordanSolve(OrvVectorDouble* bx);

    Type type() const { return type_; }
    int numVariables() const { return numVariables_; }
    int numDiagonalMatrices() const { return numDiagonalMatrices_; }
    int blockSize() const { return blockSize_; }
    int iterations() const { return iterations_; }
    int maxIterations() const { return maxIterations_; }
    /// Sums of the magnitudes of the last change and of the last iterate.
    double normDx() const { return normDx_; }
    double normX() const { return normX_; }
    const OrvVectorDouble& iterate() const { return x_; }
    /// The coupling and the blocks, for products with D + L.
    const OrvMatrixDoubleSparseLockedByRows& coupling() const { return L_; }

    void PrintObject() const override;

private:
    int numDiagonalMatrices_ = 0;
    int numVariables_ = 0;
    int blockSize_ = 0;
    int iterations_ = 0;
    int maxIterations_ = 0;
    OrvVectorInt blockSizes_;
    double tolAbs_ = 1e-10;
    double tolRel_ = 1e-8;
    double normDx_ = 0;
    double normX_ = 0;
    Type type_ = unset;
    OrvVectorDouble x_;
    OrvVectorDouble q_;
    OrvVectorDouble y_;
    OrvMatrixDoubleSparseLockedByRows L_;
    OrvFactoredDoubleDiagonalBlockGauss F_;
};

}  // namespace numlib
