// The block file of DiagonalProduct, the product with a block-diagonal matrix whose blocks stand
// in a binary file of saved dense matrices (OrvMatrixDouble::Save(binaryFile, ...)).
#include "library_file.h"
#include "numlib/blocks/diagonal_block_matrix.h"

/// The leading byte is the size of x, which must match the blocks' columns; y is x or another.
FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "blocks.bin");
    if (!file) return;
    numlib::OrvVectorDouble x(static_cast<int>(file->choice & 127));
    x = 1;
    if ((file->choice & 128) != 0) {
        numlib::DiagonalProduct(file->path, x, &x);
    } else {
        numlib::OrvVectorDouble y;
        numlib::DiagonalProduct(file->path, x, &y);
    }
}
