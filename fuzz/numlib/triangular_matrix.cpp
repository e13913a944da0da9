// The files of the triangular matrices, OrvMatrixRight, OrvMatrixLeft and their double twins,
// text and binary: their file constructors and Load.
#include <cstdint>

#include "library_file.h"
#include "numlib/structured/triangular_matrix.h"

namespace {

template <class Matrix>
void read(const std::string& name, bool binary, bool construct) {
    const auto A = fuzz::readObject<Matrix>(name, binary, construct);
    const std::int64_t n = A.numRows();
    fuzz::requireShape(std::ssize(A.elements()) == n * (n + 1) / 2);
    if (n > 0) {
        fuzz::keep(A.GetValue(1, 1));
        fuzz::keep(A.GetValue(A.numRows(), A.numRows()));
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
    const fuzz::QuietStandardError quiet;
    using numlib::Triangle;
    fuzz::forTwin(twinDouble, [&]<class T>(T) {
        if (upper) {
            read<numlib::TriangularMatrix<T, Triangle::upper>>(file->path, binary, construct);
        } else {
            read<numlib::TriangularMatrix<T, Triangle::lower>>(file->path, binary, construct);
        }
    });
}
