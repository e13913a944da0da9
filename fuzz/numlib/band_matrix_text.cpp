// The text files of the band matrices (OrvMatrixDoubleBand, OrvMatrixBand, OrvMatrixIntBand):
// the file constructor and Load, into an empty matrix or over one that holds a band already.
#include "band_matrix_reading.h"

FUZZ_HARNESS(input) {
    if (const auto file = fuzz::libraryFile(input, "band.txt")) {
        fuzz::readBandMatrix(file->choice, [&](auto* A, bool construct) {
            using Band = std::remove_pointer_t<decltype(A)>;
            if (construct) {
                *A = Band(file->path);
            } else {
                A->Load(file->path);
            }
        });
    }
}
