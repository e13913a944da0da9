// The files of the dense matrices, OrvMatrix and OrvMatrixDouble: text, binary and the (row,
// column, value) form, by their file constructors and Load.
#include <cstdint>

#include "library_file.h"
#include "numlib/containers/dense_matrix.h"

namespace {

template <class T>
void read(const std::string& name, unsigned form, bool construct) {
    using Matrix = numlib::DenseMatrix<T>;
    Matrix A;
    if (construct) {
        if (form == 0) A = Matrix(name);
        if (form == 1) A = Matrix(numlib::binaryFile, name);
        if (form == 2) A = Matrix(name, numlib::sparseFile);
    } else {
        if (form == 0) Load(&A, name);
        if (form == 1) Load(&A, numlib::binaryFile, name);
        if (form == 2) Load(&A, numlib::sparseFile, name);
    }
    const std::int64_t rows = A.numRows();
    const std::int64_t columns = A.numColumns();
    fuzz::requireShape(std::ssize(A.elements()) == rows * columns);
    if (rows > 0 && columns > 0) {
        fuzz::keep(A.GetValue(1, 1));
        fuzz::keep(A.GetValue(A.numRows(), A.numColumns()));
    }
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "matrix.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const unsigned form = fuzz::pick(choice, 3);
    const bool construct = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    if (twinDouble) {
        read<double>(name, form, construct);
    } else {
        read<float>(name, form, construct);
    }
}
