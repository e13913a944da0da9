// The files of the integer matrix, OrvMatrixInt, text and binary: its file constructors and Load.
#include "numlib/containers/int_matrix.h"
#include "library_file.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "matrix.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const fuzz::QuietStandardError quiet;
    const auto A = fuzz::readObject<numlib::OrvMatrixInt>(file->path, binary, construct);
    fuzz::checkRectangle(A);
}
