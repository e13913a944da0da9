// The files of the symmetric matrices, OrvMatrixSymmetric and OrvMatrixDoubleSymmetric, text and
// binary: their file constructors and Load.
#include <cstdint>

#include "library_file.h"
#include "numlib/structured/symmetric_matrix.h"

namespace {

template <class T>
void read(const std::string& name, bool binary, bool construct) {
    using Matrix = numlib::SymmetricMatrix<T>;
    Matrix A;
    if (construct) {
        A = binary ? Matrix(numlib::binaryFile, name) : Matrix(name);
    } else if (binary) {
        Load(&A, numlib::binaryFile, name);
    } else {
        Load(&A, name);
    }
    const std::int64_t n = A.numRows();
    fuzz::requireShape(std::ssize(A.elements()) == n * (n + 1) / 2);
    if (n > 0) {
        fuzz::keep(A.GetValue(1, 1));
        fuzz::keep(A.GetValue(A.numRows(), 1));
    }
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "symmetric.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    if (twinDouble) {
        read<double>(name, binary, construct);
    } else {
        read<float>(name, binary, construct);
    }
}
