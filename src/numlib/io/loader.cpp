// The generic loader: reads, one after the other, the numbers and library objects of a file.
#include "numlib/io/loader.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "numlib/sparse/sparse_file_limits.h"

namespace numlib {
namespace {

const std::string unreadableFile = formatted("%s%s", OrvLoad::classText, reason::cannotRead);

/// The physical row behind each row of the solves, once the exchanges of `pivots` are replayed on
/// rows that start in their memory order.
std::vector<int> rowsAfterExchanges(const std::vector<int>& pivots) {
    std::vector<int> rows(pivots.size());
    std::iota(rows.begin(), rows.end(), 0);
    for (std::size_t k = 0; k < pivots.size(); ++k) std::swap(rows[k], rows[pivots[k] - 1]);
    return rows;
}

/// Gives the reads of one item a message of their own, while it lives.
class ReadMessage {
public:
    ReadMessage(ContainerReader* reader, const std::string& message) : reader_(reader) {
        reader_->setMessages({"", message});
    }
    ReadMessage(const ReadMessage&) = delete;
    ReadMessage& operator=(const ReadMessage&) = delete;
    ~ReadMessage() { reader_->setMessages({"", unreadableFile}); }

private:
    ContainerReader* reader_;
};

}  // namespace

void OrvLoad::open(const std::string& fileName, Encoding encoding) {
    reader_.reset();
    reader_.emplace(
        fileName, encoding,
        FileMessages{formatted("%s%s%s", classText, reason::cannotOpen, fileName.c_str()),
                     unreadableFile});
    fileName_ = fileName;
    encoding_ = encoding;
}

ContainerReader& OrvLoad::reader() {
    if (!reader_) refuse();
    return *reader_;
}

void OrvLoad::refuse() const {
    OrvFatalError("%s", unreadableFile.c_str());
}

std::int64_t OrvLoad::blockCount(std::int64_t rows, std::int64_t columns) {
    if (rows < 1 || columns < 1) return 0;
    const std::int64_t count = rows * columns;
    if (count + 1 > INT_MAX - 1) refuse();
    return count;
}

template <class T>
std::vector<T> OrvLoad::readValues(std::int64_t count, bool spareSlot) {
    if (binary() && spareSlot && count > 0) reader().read<T>();
    return reader().read<T>(count);
}

template <class T>
std::vector<T> OrvLoad::readBlock(int rows, int columns) {
    return readValues<T>(blockCount(rows, columns), true);
}

// Vectors and matrices in the layouts of their own files

OrvLoad& OrvLoad::operator>>(OrvVectorInt& v) {
    readVector(reader(), &v);
    return *this;
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(RealVector<T>& v) {
    readVector(reader(), &v);
    return *this;
}

OrvLoad& OrvLoad::operator>>(OrvMatrixInt& A) {
    const int rows = reader().read<int>();
    const int columns = reader().read<int>();
    const std::vector<int> values = readBlock<int>(rows, columns);
    A.reshape(rows, columns);
    std::ranges::copy(values, A.elements().begin());
    return *this;
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(DenseMatrix<T>& A) {
    const int rows = reader().read<int>();
    const int columns = reader().read<int>();
    const std::vector<T> values = readBlock<T>(rows, columns);
    A.assign(values.empty() ? 0 : rows, values.empty() ? 0 : columns, values);
    return *this;
}

namespace {

/// Reads the stored elements of a square shape of n(n + 1) / 2 of them: the order first, and the
/// values before the shape is given its storage, so that only a square order is ever allocated.
template <class Shape, class ReadValues>
void readTriangle(ContainerReader& reader, Shape* A, ReadValues readValues) {
    const int rows = reader.read<int>();
    const int columns = reader.read<int>();
    if (rows < 1 || columns < 1 || rows != columns) {
        ChangeDimensions(rows, columns, A, true);  // empty, or the class's dimension error
        return;
    }
    const auto values = readValues(std::int64_t{rows} * (std::int64_t{rows} + 1) / 2);
    ChangeDimensions(rows, columns, A, true);
    std::ranges::copy(values, A->elements().begin());
}

}  // namespace

template <std::floating_point T, Triangle triangle>
OrvLoad& OrvLoad::operator>>(TriangularMatrix<T, triangle>& A) {
    readTriangle(reader(), &A,
                 [this](std::int64_t count) { return readValues<T>(blockCount(count, 1), true); });
    return *this;
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(SymmetricMatrix<T>& S) {
    readTriangle(reader(), &S,
                 [this](std::int64_t count) { return readValues<T>(blockCount(count, 1), true); });
    return *this;
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(DiagonalMatrix<T>& D) {
    const int n = reader().read<int>();
    const std::vector<T> values = readValues<T>(blockCount(n, 1), false);
    ChangeDimensions(n, &D, true);
    std::ranges::copy(values, D.elements().begin());
    return *this;
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(BandMatrix<T>& A) {
    int sizes[4];
    for (int& size : sizes) size = reader().read<int>();
    const auto [rows, columns, lowerBand, upperBand] = sizes;
    if (rows < 1 || columns < 1 || rows != columns) {
        ChangeDimensions(rows, columns, lowerBand, upperBand, &A);  // empty, or the class's error
        return *this;
    }
    // The bands as the matrix cuts them, and the counts of its block and of the band's elements.
    const std::int64_t n = rows;
    const std::int64_t lower = std::clamp<std::int64_t>(lowerBand, 0, n - 1);
    const std::int64_t upper = std::clamp<std::int64_t>(upperBand, 0, n - 1);
    const std::int64_t slots = blockCount(n, lower + upper + 1) + 1;
    const std::int64_t elements =
        n * (lower + upper + 1) - lower * (lower + 1) / 2 - upper * (upper + 1) / 2;
    const std::vector<T> values = reader().read<T>(binary() ? slots : elements);
    ChangeDimensions(rows, columns, lowerBand, upperBand, &A);
    if (binary()) {
        std::ranges::copy(values, A.elements().begin());
        return *this;
    }
    auto value = values.begin();
    for (int i = 1; i <= rows; ++i) {
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j)
            A.elements()[A.slotOf(i, j)] = *value++;
    }
    return *this;
}

// Sparse matrices

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(SparseMatrix<T>& A) {
    ContainerReader& in = reader();
    if (!binary()) {
        const auto header = [&] {
            if (in.atEnd()) OrvFatalError("%s EOF", classText);
            return in.read<int>();
        };
        const int rows = header();
        const int columns = header();
        const int count = header();
        refuseAbsurdSparseRows(rows, fileName_, unreadableFile);
        ChangeDimensions(rows, columns, &A);
        for (int k = 0; k < count && !in.atEnd(); ++k) {
            const int i = in.read<int>();
            const int j = in.read<int>();
            A(i, j) = in.read<T>();
        }
        return *this;
    }
    // Save writes the count even for a matrix without rows or columns, so it is always read.
    const std::string unreadable = unreadableFile + kind::function + "Load";
    const ReadMessage sparseMessage(&in, unreadable);
    const int rows = in.read<int>();
    const int columns = in.read<int>();
    const int count = in.read<int>();
    refuseAbsurdSparseRows(rows, fileName_, unreadable);
    if (count < 0) OrvFatalError("%s", unreadable.c_str());
    const std::vector<int> rowIndices = in.read<int>(count);
    const std::vector<int> columnIndices = in.read<int>(count);
    const std::vector<T> values = in.read<T>(count);
    ChangeDimensions(rows, columns, &A);
    // From the last to the first, so that of a repeated element the first value stays.
    for (int k = count - 1; k >= 0; --k) A(rowIndices[k], columnIndices[k]) = values[k];
    return *this;
}

// Gauss factorizations

template <std::floating_point T>
void OrvLoad::readFactors(int rows, int columns, GaussFactors<T>* saved) {
    ContainerReader& in = reader();
    const auto readPivots = [&] {
        for (int k = 1; k <= rows; ++k) {
            const int pivot = in.read<int>();
            if (pivot < k || pivot > rows) refuse();
            saved->pivots.push_back(pivot);
        }
    };
    const auto readFlags = [&] {
        saved->singular = (in.read<int>() & 0xff) != 0;  // the flag is one byte wide
        saved->infinityNorm = in.read<T>();
        in.read<int>();  // the determinant's sign, which the pivots and factors give
    };
    if (!binary()) {
        readPivots();
        saved->factors.assign(rows, columns, readBlock<T>(rows, columns));
        readFlags();
        return;
    }
    const std::vector<T> block = readBlock<T>(rows, columns);
    readFlags();
    readPivots();
    // The block holds the rows in memory order; the solves take them after the exchanges.
    const std::vector<int> physical = rowsAfterExchanges(saved->pivots);
    saved->factors.reshape(rows, columns);
    for (int i = 0; i < rows; ++i) {
        std::copy_n(block.begin() + std::ptrdiff_t{physical[i]} * columns, columns,
                    saved->factors.rowAt(i).begin());
    }
}

template <std::floating_point T>
OrvLoad& OrvLoad::operator>>(FactoredGaussBase<T>& F) {
    ContainerReader& in = reader();
    const bool factorized = in.read<int>() != 0;
    const int matrixStatus = in.read<int>();
    const int rows = in.read<int>();
    const int columns = in.read<int>();
    const std::int64_t count = blockCount(rows, columns);
    if (count == 0) {
        ChangeDimensions(rows, columns, &F, true);
        return *this;
    }
    GaussFactors<T> saved;
    saved.matrixConsumed = matrixStatus == 1;
    saved.matrixChanged = matrixStatus != 0 && matrixStatus != 1;
    // Without factors, a matrix whose storage became the factors is nowhere.
    if (!factorized && saved.matrixConsumed) refuse();
    if (!saved.matrixConsumed) saved.matrix.assign(rows, columns, readBlock<T>(rows, columns));
    if (!factorized) {
        F.takeOver(&saved.matrix);
        return *this;
    }
    readFactors(rows, columns, &saved);
    F.RestoreFactors(std::move(saved));
    return *this;
}

// Arrays of vectors and strings

template <class V>
OrvLoad& OrvLoad::operator>>(VectorArray<V>& A) {
    A.read(reader());
    return *this;
}

OrvLoad& OrvLoad::operator>>(OrvString& s) {
    ContainerReader& in = reader();
    if (binary()) OrvFatalError("TODO OrvString unformatted");
    s.read(in, Encoding::text);
    return *this;
}

#define INSTANTIATE_LOADER(T)                                                     \
    template OrvLoad& OrvLoad::operator>>(RealVector<T>&);                        \
    template OrvLoad& OrvLoad::operator>>(DenseMatrix<T>&);                       \
    template OrvLoad& OrvLoad::operator>>(TriangularMatrix<T, Triangle::upper>&); \
    template OrvLoad& OrvLoad::operator>>(TriangularMatrix<T, Triangle::lower>&); \
    template OrvLoad& OrvLoad::operator>>(SymmetricMatrix<T>&);                   \
    template OrvLoad& OrvLoad::operator>>(DiagonalMatrix<T>&);                    \
    template OrvLoad& OrvLoad::operator>>(BandMatrix<T>&);                        \
    template OrvLoad& OrvLoad::operator>>(SparseMatrix<T>&);                      \
    template OrvLoad& OrvLoad::operator>>(FactoredGaussBase<T>&);

INSTANTIATE_LOADER(double)
INSTANTIATE_LOADER(float)
template OrvLoad& OrvLoad::operator>>(OrvVectorIntArray&);
template OrvLoad& OrvLoad::operator>>(OrvVectorDoubleArray&);
template OrvLoad& OrvLoad::operator>>(OrvVectorArray&);

}  // namespace numlib
