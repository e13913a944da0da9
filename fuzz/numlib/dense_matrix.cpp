// The files of the dense matrices, OrvMatrix and OrvMatrixDouble: text, binary and the (row,
// column, value) form, by their file constructors and Load.
#include "numlib/containers/dense_matrix.h"
#include "library_file.h"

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
    fuzz::checkRectangle(A);
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "matrix.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const unsigned form = fuzz::pick(choice, 3);
    const bool construct = fuzz::pickFlag(choice);
    const fuzz::QuietStandardError quiet;
    fuzz::forTwin(twinDouble, [&]<class T>(T) { read<T>(file->path, form, construct); });
}
