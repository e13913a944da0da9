// The files of the triangular matrices, OrvMatrixRight, OrvMatrixLeft and their double twins,
// text and binary: their file constructors and Load.
#include "numlib/structured/triangular_matrix.h"
#include "library_file.h"

namespace {

template <class T, numlib::Triangle triangle>
void read(const std::string& name, bool binary, bool construct) {
    using Matrix = numlib::TriangularMatrix<T, triangle>;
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
        fuzz::keep(A.GetValue(A.numRows(), A.numRows()));
    }
}

template <numlib::Triangle triangle>
void read(const std::string& name, bool twinDouble, bool binary, bool construct) {
    if (twinDouble) {
        read<double, triangle>(name, binary, construct);
    } else {
        read<float, triangle>(name, binary, construct);
    }
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "triangle.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const bool upper = fuzz::pickFlag(choice);
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    if (upper) {
        read<numlib::Triangle::upper>(name, twinDouble, binary, construct);
    } else {
        read<numlib::Triangle::lower>(name, twinDouble, binary, construct);
    }
}
