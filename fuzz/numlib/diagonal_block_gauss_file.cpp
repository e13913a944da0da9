// The block file of OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked: an int count, then one
// saved Gauss factorization per block as the generic loader reads it. It is read for its block
// sizes (SetBlockFile, Initialize), then again in every iteration of the block Jacobi solve.
#include "library_file.h"
#include "numlib/blocks/diagonal_block_gauss_locked.h"

namespace {

using namespace numlib;

/// A coupling of n rows and columns with a small element in every row.
void makeCoupling(int n, OrvMatrixDoubleSparseLockedByRows* L) {
    OrvMatrixDoubleSparse S(n, n);
    for (int i = 1; i <= n; ++i) S(i, n + 1 - i) = 0.01;
    *L = S;
}

}  // namespace

/// Bit 0 of the leading byte: a coupling per block, else per variable; bit 1: the sizes are read
/// by SetBlockFile first, else the coupling is sized from the solver's own read of the file.
FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "blocks.bin");
    if (!file) return;
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked sizes;
    sizes.SetBlockFile(file->path.c_str());
    const bool perBlock = (file->choice & 1) != 0;
    const int n = perBlock ? sizes.numDiagonalMatrices() : sizes.numVariables();
    if (n > 100) return;
    OrvMatrixDoubleSparseLockedByRows L;
    makeCoupling(n, &L);
    OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked F;
    F.Initialize(file->path.c_str(), &L);
    OrvVectorDouble bx(F.numVariables());
    bx = 1;
    F.GaussJordanSolve(&bx);
}
