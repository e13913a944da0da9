// A linear system D + L of Gauss-factorized diagonal blocks D and a row-locked sparse coupling L,
// solved by block Jacobi iteration.
#pragma once

#include <string>
#include <vector>

#include "numlib/blocks/diagonal_block_gauss.h"
#include "numlib/factored/gauss.h"
#include "numlib/sparse/locked_matrix.h"

namespace numlib {

/// The coupling acts on whole blocks (one row and column per block, every block of one size:
/// L(i, j) couples variable k of block j to variable k of block i, type 2) or on single variables
/// (one row and column per variable, type 4). `GaussJordanSolve` iterates
/// x = D^-1 (b - L x) from the stored iterate, which persists between solves, and returns 0 once
/// the change is within numVariables tolAbs + tolRel |x| (sums of magnitudes), 1 after
/// numVariables + 50 iterations, and 2 when the changes grow: 11 times in a row, or above 10 |x| or
/// 1e10. The blocks live in memory (types 2 and 4) or in a binary file of saved Gauss
/// factorizations (types 1 and 3): an int count, then one factorization per block in block order,
/// as the generic loader reads them; such a file is read again in every iteration, one block at a
/// time, and each iteration writes a progress line to standard output.
class OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked
    : public OrvObject,
      public Numbered<OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked> {
public:
    static constexpr const char* classText =
        "OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked class\n";
    enum Type {
        unset = 0,
        perBlockInFile = 1,
        perBlockInMemory = 2,
        perVariableInFile = 3,
        perVariableInMemory = 4
    };
    enum Outcome { converged = 0, iterationLimit = 1, diverging = 2 };

    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked() = default;
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked(OrvMatrixDoubleDiagonalBlock* D,
                                                       OrvMatrixDoubleSparseLockedByRows* L) {
        Initialize(D, L);
    }
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked(const char* fileName,
                                                       OrvMatrixDoubleSparseLockedByRows* L) {
        Initialize(fileName, L);
    }

    /// Takes D's storage, leaving D empty, and exchanges L with the coupling held. D's blocks must
    /// be square.
    void Initialize(OrvMatrixDoubleDiagonalBlock* D, OrvMatrixDoubleSparseLockedByRows* L);
    /// The blocks are those of the block file, whose name is kept; the coupling is exchanged with
    /// L. The blocks must be square and not empty. Nothing changes on an error.
    void Initialize(const char* fileName, OrvMatrixDoubleSparseLockedByRows* L);
    /// Another block file, read for its block sizes; the type, the coupling, the iterate and
    /// maxIterations stay, so a set-up object takes only a file whose blocks fit its coupling.
    void SetBlockFile(const char* fileName);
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
    const std::string& blockFileName() const { return blockFileName_; }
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
    /// The block sizes of a block file, read through G_.
    std::vector<int> readBlockSizes(const std::string& fileName);
    /// Type 1 or 3 for blocks of these sizes with the coupling L; fatal if they do not fit.
    static Type fileType(const OrvMatrixDoubleSparseLockedByRows& L, const std::vector<int>& sizes);
    void takeSizes(const std::vector<int>& sizes);
    /// y = F^-1 y, block by block from the block file, into q.
    void solveFromFile();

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
    std::string blockFileName_;
    OrvVectorDouble x_;
    OrvVectorDouble q_;
    OrvVectorDouble y_;
    OrvVectorDouble segment_;
    OrvFactoredDoubleGauss G_;
    OrvMatrixDoubleSparseLockedByRows L_;
    OrvFactoredDoubleDiagonalBlockGauss F_;
};

}  // namespace numlib
