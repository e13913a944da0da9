// The text files of sparse matrices, as every sparse class reads them: the file constructors and
// Load of OrvMatrixDoubleSparse and OrvMatrixSparse, the file constructors of the sparse Gauss
// factorizations (OrvFactoredDoubleSparseGauss, OrvFactoredSparseGauss) and of the row-locked
// matrix OrvMatrixDoubleSparseLockedByRows.
#include "library_file.h"
#include "numlib/containers/real_vector.h"
#include "numlib/sparse/locked_matrix.h"
#include "numlib/sparse/sparse_gauss.h"
#include "numlib/sparse/sparse_matrix.h"

namespace {

/// Walks every row, as the products do.
template <class T>
void walk(const numlib::SparseMatrix<T>& A) {
    for (int i = 1; i <= A.numRows() && A.hasTable(); ++i) {
        for (const auto* e = A.GetRowElements(i); e != nullptr; e = e->next) {
            if (e->column < 1 || e->column > A.numColumns()) std::abort();
        }
    }
}

template <class T>
void readMatrix(const std::string& path, unsigned choice) {
    if ((choice & 8) != 0) {
        walk(numlib::SparseMatrix<T>(path));
        return;
    }
    numlib::SparseMatrix<T> A(3, 4);
    if ((choice & 16) != 0) A(2, 3) = 1;
    A.Load(path);
    walk(A);
}

/// A small system is solved too, as a caller of the constructor would.
template <class T>
void readGauss(const std::string& path) {
    numlib::SparseGauss<T> F(path);
    if (F.numRows() < 1 || F.numRows() > 50) return;
    numlib::RealVector<T> b(F.numRows());
    b = 1;
    Solve(&F, &b);
}

}  // namespace

/// Bits 0-2 of the leading byte choose the class: the double and float sparse matrices, their
/// Gauss factorizations, the row-locked matrix; bits 3 and 4 the sparse matrix's member.
FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "sparse.txt");
    if (!file) return;
    switch ((file->choice & 7) % 5) {
        case 0: readMatrix<double>(file->path, file->choice); break;
        case 1: readMatrix<float>(file->path, file->choice); break;
        case 2: readGauss<double>(file->path); break;
        case 3: readGauss<float>(file->path); break;
        default: {
            // Columns cost the matrix nothing, but a caller's x has one element per column.
            const numlib::OrvMatrixDoubleSparseLockedByRows A(file->path);
            if (A.numRows() < 1 || A.numColumns() > 1 << 20) return;
            const numlib::OrvVectorDouble x(A.numColumns());
            numlib::OrvVectorDouble y;
            Product(A, x, &y);
        }
    }
}
