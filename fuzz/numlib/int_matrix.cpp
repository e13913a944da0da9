// The files of the integer matrix, OrvMatrixInt, text and binary: its file constructors and Load.
#include <cstdint>

#include "library_file.h"
#include "numlib/containers/int_matrix.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "matrix.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    using numlib::OrvMatrixInt;
    OrvMatrixInt A;
    if (construct) {
        A = binary ? OrvMatrixInt(numlib::binaryFile, name) : OrvMatrixInt(name);
    } else if (binary) {
        Load(&A, numlib::binaryFile, name);
    } else {
        Load(&A, name);
    }
    const std::int64_t rows = A.numRows();
    const std::int64_t columns = A.numColumns();
    fuzz::requireShape(std::ssize(A.elements()) == rows * columns);
    if (rows > 0 && columns > 0) {
        fuzz::keep(A.GetValue(1, 1));
        fuzz::keep(A.GetValue(A.numRows(), A.numColumns()));
    }
}
