// The binary files of the sparse matrices OrvMatrixDoubleSparse and OrvMatrixSparse: their Load,
// into an empty matrix or over one that holds elements.
#include "library_file.h"
#include "numlib/sparse/sparse_matrix.h"

namespace {

template <class T>
void readMatrix(const std::string& path, unsigned choice) {
    numlib::SparseMatrix<T> A(3, 4);
    if ((choice & 2) != 0) A(2, 3) = 1;
    A.Load('*', path);
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
            if (e->column < 1 || e->column > A.numColumns()) std::abort();
        }
    }
}

}  // namespace

/// Bit 0 of the leading byte: float, else double; bit 1: over a matrix with an element.
FUZZ_HARNESS(input) {
    if (const auto file = fuzz::libraryFile(input, "sparse.bin")) {
        if ((file->choice & 1) != 0) {
            readMatrix<float>(file->path, file->choice);
        } else {
            readMatrix<double>(file->path, file->choice);
        }
    }
}
