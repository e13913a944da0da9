// The square band matrix, stored row after row in runs of one width.
#include "numlib/band/band_matrix.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numlib/core/constants.h"
#include "numlib/core/print_file.h"

namespace numlib {
namespace {

/// The largest block a band container may have: its slots are indexed by an int.
constexpr std::int64_t largestBlock = std::numeric_limits<int>::max() - 1;

/// The sizes of a band matrix as a file or a caller gives them, before any cut.
struct BandSizes {
    int rows;
    int columns;
    int lowerBand;
    int upperBand;

    /// The slots of the block, in 64 bits, once the bands are cut to the order.
    std::int64_t blockSlots() const {
        if (rows < 1) return 0;
        const std::int64_t lower = std::clamp(lowerBand, 0, rows - 1);
        const std::int64_t upper = std::clamp(upperBand, 0, rows - 1);
        return std::int64_t{rows} * (lower + upper + 1) + 1;
    }
    /// The elements within the matrix.
    std::int64_t elements() const {
        if (rows < 1) return 0;
        const std::int64_t n = rows;
        const std::int64_t lower = std::clamp(lowerBand, 0, rows - 1);
        const std::int64_t upper = std::clamp(upperBand, 0, rows - 1);
        return n * (lower + upper + 1) - lower * (lower + 1) / 2 - upper * (upper + 1) / 2;
    }
};

template <class T>
double widened(T value) {
    return static_cast<double>(value);
}

/// A value as printf takes it.
template <class T>
auto printable(T value) {
    if constexpr (std::floating_point<T>) {
        return static_cast<double>(value);
    } else {
        return value;
    }
}

}  // namespace

template <BandElement T>
BandMatrix<T>::BandMatrix(BandMatrix&& source) noexcept : Numbered<BandMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <BandElement T>
BandMatrix<T>& BandMatrix<T>::operator=(const BandMatrix& source) {
    if (this == &source) return *this;
    Initialize(source.numRows_, source.numRows_, source.lowerBand_, source.upperBand_);
    storage_.assign(source.storage_.span());
    return *this;
}

template <BandElement T>
BandMatrix<T>& BandMatrix<T>::operator=(BandMatrix&& source) noexcept {
    swap(source);
    return *this;
}

template <BandElement T>
void BandMatrix<T>::swap(BandMatrix& other) noexcept {
    storage_.swap(other.storage_);
    std::swap(numRows_, other.numRows_);
    std::swap(lowerBand_, other.lowerBand_);
    std::swap(upperBand_, other.upperBand_);
    std::swap(width_, other.width_);
}

template <BandElement T>
void BandMatrix<T>::Initialize(int rows, int columns, int lowerBand, int upperBand) {
    if (rows < 1 || columns < 1) {
        storage_.resize(0);
        numRows_ = lowerBand_ = upperBand_ = width_ = 0;
        return;
    }
    if (rows != columns)
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Initialize");
    const BandSizes sizes{rows, columns, lowerBand, upperBand};
    if (sizes.blockSlots() > largestBlock) {
        fail(Traits::classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    numRows_ = rows;
    lowerBand_ = std::clamp(lowerBand, 0, rows - 1);
    upperBand_ = std::clamp(upperBand, 0, rows - 1);
    width_ = lowerBand_ + upperBand_ + 1;
    storage_.resize(sizes.blockSlots());
    storage_.fill(0);
}

template <std::floating_point T>
std::pair<int, int> bandWidthsOf(const SparseMatrix<T>& S) {
    int lower = 0;
    int upper = 0;
    for (int i = 1; i <= S.numRows() && S.hasTable(); ++i) {
        for (const SparseNode<T>* e = S.GetRowElements(i); e != nullptr; e = e->next) {
            lower = std::max(lower, i - e->column);
            upper = std::max(upper, e->column - i);
        }
    }
    return {lower, upper};
}

template <BandElement T>
void BandMatrix<T>::SetDiagonal(int k, Scalar value) {
    if (!holdsDiagonal(k)) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "SetDiagonal");
    }
    const T stored = [&] {
        if constexpr (std::floating_point<T>) {
            return narrowTo<T>(value);
        } else {
            return value;
        }
    }();
    for (int i = 1; i <= numRows_; ++i) {
        const bool inside = i + k >= 1 && i + k <= numRows_;
        bool fillsPadding = false;
        if constexpr (std::floating_point<T>) fillsPadding = Traits::diagonalFillsPadding;
        if (inside || fillsPadding) storage_.data()[slotOf(i, i + k)] = stored;
    }
}

template <BandElement T>
void BandMatrix<T>::SetDiagonal(int k, const Vector& v) {
    if (!holdsDiagonal(k) || v.Size() != numRows_ - std::abs(k)) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "SetDiagonal");
    }
    for (int m = 1; m <= v.Size(); ++m) {
        const int i = k < 0 ? m - k : m;
        storage_.data()[slotOf(i, i + k)] = v[m];
    }
}

template <BandElement T>
template <class Better>
T BandMatrix<T>::extreme(T start, Better better, int* i, int* j) const {
    const T* const block = storage_.data();
    if constexpr (std::floating_point<T>) {
        if (Traits::extremesOfWholeBlock && i == nullptr && j == nullptr) {
            if (storage_.size() == 0) return start;
            T best = block[0];
            for (int s = 1; s < storage_.size(); ++s) {
                if (better(block[s], best)) best = block[s];
            }
            return best;
        }
    }
    if constexpr (Traits::extremesFromFirstElement) {
        if (numRows_ == 0) return 0;
        start = block[slotOf(1, 1)];
        if (i != nullptr) *i = 1;
        if (j != nullptr) *j = 1;
    }
    T best = start;
    for (int r = 1; r <= numRows_; ++r) {
        for (int c = firstColumn(r); c <= lastColumn(r); ++c) {
            const T value = block[slotOf(r, c)];
            if (!better(value, best)) continue;
            best = value;
            if (i != nullptr) *i = r;
            if (j != nullptr) *j = c;
        }
    }
    return best;
}

namespace {

/// Whether a candidate replaces the current extreme: strictly beyond it for the real matrices,
/// or as far for the int one.
template <class T, class Compare>
auto rule(Compare compare) {
    return [compare](T candidate, T current) {
        if constexpr (BandTraits<T>::extremesFromFirstElement) {
            return !compare(current, candidate);
        } else {
            return compare(candidate, current);
        }
    };
}

/// An int's in 64 bits, so that the smallest int has one (2^31), the largest of all.
template <class T>
auto magnitude(T x) {
    if constexpr (std::floating_point<T>) {
        return x < 0 ? -x : x;
    } else {
        return x < 0 ? -std::int64_t{x} : std::int64_t{x};
    }
}

template <class T>
T startAbove() {
    if constexpr (std::floating_point<T>) {
        return static_cast<T>(largestFloat);
    } else {
        return 0;
    }
}

}  // namespace

template <BandElement T>
T BandMatrix<T>::Max(int* i, int* j) const {
    return extreme(-startAbove<T>(), rule<T>(std::greater<T>()), i, j);
}

template <BandElement T>
T BandMatrix<T>::Min(int* i, int* j) const {
    return extreme(startAbove<T>(), rule<T>(std::less<T>()), i, j);
}

template <BandElement T>
T BandMatrix<T>::MaxAbs(int* i, int* j) const {
    const auto larger = rule<T>([](T a, T b) { return magnitude(a) > magnitude(b); });
    // The magnitude of the smallest int wraps round to itself.
    return static_cast<T>(magnitude(extreme(T{0}, larger, i, j)));
}

template <BandElement T>
T BandMatrix<T>::MinAbs(int* i, int* j) const {
    const auto smaller = rule<T>([](T a, T b) { return magnitude(a) < magnitude(b); });
    return static_cast<T>(magnitude(extreme(startAbove<T>(), smaller, i, j)));
}

template <BandElement T>
void BandMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d", Traits::name, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d", numRows_, numRows_);
    OrvPrintToFile("\nlowerBand %d upperBand %d\n", lowerBand_, upperBand_);
    for (int i = 1; i <= numRows_; ++i) {
        for (int j = 1; j <= numRows_; ++j) {
            if (holds(i, j)) {
                OrvPrintToFile(Traits::printFormat, printable(storage_.data()[slotOf(i, j)]));
            } else {
                OrvPrintToFile("%s", Traits::outsideBand);
            }
        }
        OrvPrintToFile("\n");
    }
}

namespace {

template <class T>
FileMessages bandFileMessages(const std::string& fileName, const char* transferReason,
                              const char* where, const char* label, const char* openLabel) {
    const char* const classText = BandTraits<T>::classText;
    return {fileMessage(classText, reason::cannotOpen, fileName, where, openLabel),
            fileMessage(classText, transferReason, "", where, label)};
}

}  // namespace

template <BandElement T>
void BandMatrix<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d %d %d\n", numRows_, numRows_, lowerBand_, upperBand_));
    for (int i = 1; i <= numRows_; ++i) {
        for (int j = firstColumn(i); j <= lastColumn(i); ++j) {
            writer.addText(formatted(Traits::fileFormat, printable(storage_.data()[slotOf(i, j)])));
        }
        writer.addText("\n");
    }
    writer.save(fileName,
                bandFileMessages<T>(fileName, reason::cannotWrite, kind::function, "Save", "Save"));
}

template <BandElement T>
void BandMatrix<T>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    for (const int size : {numRows_, numRows_, lowerBand_, upperBand_}) writer.addBytesOf(size);
    writer.addBytes(elements());
    writer.save(fileName,
                bandFileMessages<T>(fileName, reason::cannotWrite, kind::function, "Save", "Save"));
}

template <BandElement T>
BandMatrix<T>::BandMatrix(const std::string& fileName) {
    read(fileName, Encoding::text, kind::constructor, "FILE", "FILE");
}

template <BandElement T>
BandMatrix<T>::BandMatrix(Binary, const std::string& fileName) {
    read(fileName, Encoding::binary, kind::constructor, "FILE", "FILE");
}

template <BandElement T>
void BandMatrix<T>::Load(const std::string& fileName) {
    read(fileName, Encoding::text, kind::function, "Load", "Load");
}

template <BandElement T>
void BandMatrix<T>::Load(Binary, const std::string& fileName) {
    read(fileName, Encoding::binary, kind::function, "Load", "Load *");
}

/// A constructor refuses fewer than one row; both refuse negative bands and blocks too large to
/// index, before anything is allocated. The values are read before the matrix is set up, so that
/// memory grows with what the file holds rather than with what its header claims.
template <BandElement T>
void BandMatrix<T>::read(const std::string& fileName, Encoding encoding, const char* where,
                         const char* label, const char* openLabel) {
    ContainerReader reader(
        fileName, encoding,
        bandFileMessages<T>(fileName, reason::cannotRead, where, label, openLabel));
    BandSizes sizes{};
    sizes.rows = reader.read<int>();
    sizes.columns = reader.read<int>();
    const bool constructing = where == kind::constructor;
    const auto refuse = [&] { fail(Traits::classText, reason::dimensionCheck, where, label); };
    if (constructing && (sizes.rows < 1 || sizes.columns < 1)) refuse();
    sizes.lowerBand = reader.read<int>();
    sizes.upperBand = reader.read<int>();
    if (sizes.lowerBand < 0 || sizes.upperBand < 0 || sizes.blockSlots() > largestBlock) refuse();
    if (sizes.rows < 1 || sizes.columns < 1) {
        Initialize(0, 0, 0, 0);
        return;
    }
    if (sizes.rows != sizes.columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, "Initialize");
    }
    const std::vector<T> values =
        reader.read<T>(encoding == Encoding::binary ? sizes.blockSlots() : sizes.elements());
    Initialize(sizes.rows, sizes.columns, sizes.lowerBand, sizes.upperBand);
    if (encoding == Encoding::binary) {
        storage_.assign(values);
        return;
    }
    auto value = values.begin();
    for (int i = 1; i <= numRows_; ++i) {
        for (int j = firstColumn(i); j <= lastColumn(i); ++j)
            storage_.data()[slotOf(i, j)] = *value++;
    }
}

// Products

template <std::floating_point T>
void Product(double c, const BandMatrix<T>& A, BandMatrix<T>* B) {
    if (B != &A) *B = A;
    Product(c, B);
}

template <std::floating_point T>
void Product(double c, BandMatrix<T>* A) {
    const std::span<T> block = A->elements();
    for (std::size_t s = 1; s < block.size(); ++s) block[s] = narrowTo<T>(c * block[s]);
}

template <std::floating_point T>
void Product(const BandMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    const int n = A.numRows();
    if (x.Size() != n)
        fail(BandTraits<T>::classText, reason::dimensionCheck, kind::function, "Product");
    const Operand<T> xs(x.elements(), y->elements());
    ChangeDimensions(n, y, true);
    const T* const a = A.elements().data();
    T* const out = y->GetHandle();
    for (int i = 1; i <= n; ++i) {
        T sum = 0;
        const T* const row = a + A.slotOf(i, 0);
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            sum = narrowTo<T>(widened(row[j]) * xs[j - 1] + sum);
        }
        out[i - 1] = sum;
    }
}

template <std::floating_point T>
void TProduct(const BandMatrix<T>& A, const RealVector<T>& x, RealVector<T>* y) {
    const int n = A.numRows();
    if (x.Size() != n)
        fail(BandTraits<T>::classText, reason::dimensionCheck, kind::function, "TProduct");
    const Operand<T> xs(x.elements(), y->elements());
    ChangeDimensions(n, y);
    const T* const a = A.elements().data();
    T* const out = y->GetHandle();
    for (int i = 1; i <= n; ++i) {
        const T* const row = a + A.slotOf(i, 0);
        const double xi = xs[i - 1];
        for (int j = A.firstColumn(i); j <= A.lastColumn(i); ++j) {
            out[j - 1] = narrowTo<T>(widened(row[j]) * xi + out[j - 1]);
        }
    }
}

template <std::floating_point T>
void Product(const BandMatrix<T>& A, const BandMatrix<T>& B, BandMatrix<T>* C) {
    const int n = A.numRows();
    if (B.numRows() != n)
        fail(BandTraits<T>::classText, reason::dimensionCheck, kind::function, "Product");
    if (C == &A || C == &B) {
        BandMatrix<T> product;
        Product(A, B, &product);
        C->swap(product);
        return;
    }
    C->Initialize(n, n, A.lowerBand() + B.lowerBand(), A.upperBand() + B.upperBand());
    const T* const a = A.elements().data();
    const T* const b = B.elements().data();
    T* const c = C->elements().data();
    for (int i = 1; i <= n; ++i) {
        for (int k = C->firstColumn(i); k <= C->lastColumn(i); ++k) {
            const int first = std::max({1, i - A.lowerBand(), k - B.upperBand()});
            const int last = std::min({n, i + A.upperBand(), k + B.lowerBand()});
            T sum = 0;
            for (int l = first; l <= last; ++l) {
                sum = narrowTo<T>(widened(a[A.slotOf(i, l)]) * b[B.slotOf(l, k)] + sum);
            }
            c[C->slotOf(i, k)] = sum;
        }
    }
}

template <std::floating_point T>
void Product(const DenseMatrix<T>& M, const BandMatrix<T>& A, DenseMatrix<T>* C) {
    const int n = A.numRows();
    if (M.numColumns() != n) {
        fail(BandTraits<T>::classText, reason::dimensionCheck, kind::function, "Product");
    }
    if (C == &M) {
        DenseMatrix<T> product;
        Product(M, A, &product);
        C->swap(product);
        return;
    }
    ChangeDimensions(M.numRows(), n, C);
    const T* const a = A.elements().data();
    for (int s = 0; s < M.numRows(); ++s) {
        const std::span<const T> m = M.rowAt(s);
        const std::span<T> out = C->rowAt(s);
        for (int j = 1; j <= n; ++j) {
            const double msj = m[j - 1];
            for (int i = A.firstColumn(j); i <= A.lastColumn(j); ++i) {
                out[i - 1] = narrowTo<T>(msj * a[A.slotOf(j, i)] + out[i - 1]);
            }
        }
    }
}

template <std::floating_point T>
void Product(const BandMatrix<T>& A, const DenseMatrix<T>& M, DenseMatrix<T>* C) {
    const int n = A.numRows();
    if (M.numRows() != n)
        fail(BandTraits<T>::classText, reason::dimensionCheck, kind::function, "Product");
    if (C == &M) {
        DenseMatrix<T> product;
        Product(A, M, &product);
        C->swap(product);
        return;
    }
    ChangeDimensions(n, M.numColumns(), C);
    const T* const a = A.elements().data();
    for (int r = 1; r <= n; ++r) {
        const std::span<T> out = C->rowAt(r - 1);
        for (int j = A.firstColumn(r); j <= A.lastColumn(r); ++j) {
            const double arj = a[A.slotOf(r, j)];
            const std::span<const T> m = M.rowAt(j - 1);
            for (std::size_t i = 0; i < out.size(); ++i) out[i] = narrowTo<T>(arj * m[i] + out[i]);
        }
    }
}

#define INSTANTIATE_REAL_BAND(T)                                                         \
    template class BandMatrix<T>;                                                        \
    template std::pair<int, int> bandWidthsOf(const SparseMatrix<T>&);                   \
    template void Product(double, const BandMatrix<T>&, BandMatrix<T>*);                 \
    template void Product(double, BandMatrix<T>*);                                       \
    template void Product(const BandMatrix<T>&, const RealVector<T>&, RealVector<T>*);   \
    template void TProduct(const BandMatrix<T>&, const RealVector<T>&, RealVector<T>*);  \
    template void Product(const BandMatrix<T>&, const BandMatrix<T>&, BandMatrix<T>*);   \
    template void Product(const DenseMatrix<T>&, const BandMatrix<T>&, DenseMatrix<T>*); \
    template void Product(const BandMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*);

template class BandMatrix<int>;
INSTANTIATE_REAL_BAND(double)
INSTANTIATE_REAL_BAND(float)

}  // namespace numlib
