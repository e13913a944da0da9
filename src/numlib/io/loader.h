// The generic loader: reads, one after the other, the numbers and library objects that a file
// holds, text or binary throughout. The caller knows what comes next and reads it into an object
// of that class, which is resized and filled and keeps its number.
#pragma once

#include <optional>
#include <string>

#include "numlib/band/band_matrix.h"
#include "numlib/containers/character_string.h"
#include "numlib/containers/dense_matrix.h"
#include "numlib/containers/int_matrix.h"
#include "numlib/containers/vector_array.h"
#include "numlib/factored/gauss.h"
#include "numlib/sparse/sparse_matrix.h"
#include "numlib/structured/diagonal_matrix.h"
#include "numlib/structured/symmetric_matrix.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

/// Vectors and dense, triangular, symmetric, diagonal and band matrices are read in the layout
/// of their own Save; the sparse matrices in their binary one, or in text with the element count
/// after the dimensions; the other items in layouts of the loader's own:
///   array of vectors   the number of vectors, then each as a vector;
///   string             (text only) the length, one separator, then the characters;
///   Gauss factorization  factorization status, matrix status, rows, columns; unless the matrix
///                      status is 1, the matrix; if factorized: in text the pivots, the factors
///                      row by row in the solves' order, the singular flag, the infinity norm and
///                      the determinant's sign; in binary the block of factors in the order the
///                      rows lie in memory before the exchanges, the flag, the norm, the sign and
///                      then the pivots.
/// A dimension below 1 gives the empty object and nothing more is read for it. Everything that
/// is cut short, unreadable or absurd is fatal, before anything is allocated for it: memory grows
/// with what the file holds, never with what its headers claim.
class OrvLoad {
public:
    static constexpr const char* classText = "OrvLoad class";

    OrvLoad() = default;
    explicit OrvLoad(const std::string& fileName) { Open(fileName); }
    OrvLoad(Binary, const std::string& fileName) { Open(binaryFile, fileName); }
    OrvLoad(const OrvLoad&) = delete;
    OrvLoad& operator=(const OrvLoad&) = delete;
    ~OrvLoad() = default;

    /// The file is read whole and closed at once; a loader that holds one forgets it first.
    void Open(const std::string& fileName) { open(fileName, Encoding::text); }
    void Open(Binary, const std::string& fileName) { open(fileName, Encoding::binary); }
    void Close() { reader_.reset(); }

    OrvLoad& operator>>(int& x) { return number(&x); }
    OrvLoad& operator>>(float& x) { return number(&x); }
    OrvLoad& operator>>(double& x) { return number(&x); }
    OrvLoad& operator>>(OrvVectorInt& v);
    template <std::floating_point T>
    OrvLoad& operator>>(RealVector<T>& v);
    OrvLoad& operator>>(OrvMatrixInt& A);
    template <std::floating_point T>
    OrvLoad& operator>>(DenseMatrix<T>& A);
    template <std::floating_point T, Triangle triangle>
    OrvLoad& operator>>(TriangularMatrix<T, triangle>& A);
    template <std::floating_point T>
    OrvLoad& operator>>(SymmetricMatrix<T>& S);
    template <std::floating_point T>
    OrvLoad& operator>>(DiagonalMatrix<T>& D);
    template <std::floating_point T>
    OrvLoad& operator>>(BandMatrix<T>& A);
    template <std::floating_point T>
    OrvLoad& operator>>(SparseMatrix<T>& A);
    template <std::floating_point T>
    OrvLoad& operator>>(FactoredGaussBase<T>& F);
    template <class V>
    OrvLoad& operator>>(VectorArray<V>& A);
    OrvLoad& operator>>(OrvString& s);

private:
    void open(const std::string& fileName, Encoding encoding);
    ContainerReader& reader();
    bool binary() const { return encoding_ == Encoding::binary; }
    template <class T>
    OrvLoad& number(T* x) {
        *x = reader().read<T>();
        return *this;
    }
    /// The values of a rows x columns block; in a binary file after its spare slot.
    template <class T>
    std::vector<T> readBlock(int rows, int columns);
    /// That many values, in a binary file after the spare slot, when there are any.
    template <class T>
    std::vector<T> readValues(std::int64_t count, bool spareSlot);
    template <std::floating_point T>
    void readFactors(int rows, int columns, GaussFactors<T>* saved);
    /// The number of elements of a rows x columns block, 0 if either is below 1; the loader's
    /// read error when that would not fit an int.
    std::int64_t blockCount(std::int64_t rows, std::int64_t columns);
    [[noreturn]] void refuse() const;

    std::optional<ContainerReader> reader_;
    std::string fileName_;
    Encoding encoding_ = Encoding::text;
};

}  // namespace numlib
