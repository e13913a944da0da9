// The packed symmetric matrix: construction, access, files, and its arithmetic with vectors and
// other symmetric matrices.
#include "numlib/structured/symmetric_matrix.h"
#include "numlib/core/constants.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace numlib {
namespace {

/// One file operation, with the words for its messages. The file name goes into every message
/// but that of a failed write.
template <class T>
struct SymmetricFile {
    const std::string& name;
    const char* where;
    const char* label;

    FileMessages messages(const char* transferReason) const {
        const char* const classText = SymmetricTraits<T>::classText;
        const std::string& transferName = transferReason == reason::cannotWrite ? "" : name;
        return {fileMessage(classText, reason::cannotOpen, name, where, label),
                fileMessage(classText, transferReason, transferName, where, label)};
    }

    struct Content {
        int rows;
        int columns;
        std::vector<T> values;  ///< The stored triangle, row by row.
    };

    /// The dimensions, checked by `check` before any element is read, and the elements. An order
    /// too large to be held is a read error; memory grows with what the file holds.
    template <class Check>
    Content read(Encoding encoding, Check check) const {
        ContainerReader reader(name, encoding, messages(reason::cannotRead));
        Content content{reader.read<int>(), reader.read<int>(), {}};
        check(content.rows, content.columns);
        if (content.rows < 1 || content.columns < 1) return content;
        const std::int64_t count = SymmetricMatrix<T>::countFor(content.rows);
        if (count >= std::numeric_limits<int>::max()) {
            OrvFatalError("%s", messages(reason::cannotRead).cannotTransfer.c_str());
        }
        if (encoding == Encoding::binary) reader.read<T>();  // slot 0, which holds no element
        content.values = reader.read<T>(count);
        return content;
    }
};

template <class T>
void requireOrder(bool valid, const char* why, const char* where, const char* label) {
    if (!valid) fail(SymmetricTraits<T>::classText, why, where, label);
}

/// The dimensions that the file constructors take.
template <class T>
void checkForConstructor(int rows, int columns) {
    requireOrder<T>(rows >= 1 && columns >= 1, reason::dimensionCheck, kind::constructor, "FILE");
    requireOrder<T>(rows == columns, reason::dimensionCheck, kind::function, "Initialize");
}

/// Those that Load takes.
template <class T>
void checkForLoad(int rows, int columns) {
    requireOrder<T>(rows == columns, reason::dimensionCheck, kind::function, "ChangeDimensions");
}

}  // namespace

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(int rows, int columns)
    : SymmetricMatrix(uninitialized, rows, columns) {
    storage_.fill(0);
}

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(int rows, int columns, std::initializer_list<double> values)
    : SymmetricMatrix(uninitialized, rows, columns) {
    requireOrder<T>(std::ssize(values) == storage_.size(), reason::dimensionCheck,
                    kind::constructor, "Initialize");
    std::ranges::transform(values, elements().begin(), narrowTo<T>);
}

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(int rows, int columns, const T* values)
    : SymmetricMatrix(uninitialized, rows, columns) {
    std::copy_n(values, storage_.size(), elements().begin());
}

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(const std::string& fileName) {
    const auto content = SymmetricFile<T>{fileName, kind::constructor, "FILE"}.read(
        Encoding::text, checkForConstructor<T>);
    reshape(content.rows, content.columns, "Initialize");
    storage_.assign(content.values);
}

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(Binary, const std::string& fileName) {
    const auto content = SymmetricFile<T>{fileName, kind::constructor, "FILE"}.read(
        Encoding::binary, checkForConstructor<T>);
    reshape(content.rows, content.columns, "Initialize");
    storage_.assign(content.values);
}

template <std::floating_point T>
SymmetricMatrix<T>::SymmetricMatrix(SymmetricMatrix&& source) noexcept
    : Numbered<SymmetricMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T>
SymmetricMatrix<T>& SymmetricMatrix<T>::operator=(SymmetricMatrix&& source) noexcept {
    if (storage_.size() == source.storage_.size()) {
        *this = source;
    } else {
        swap(source);
        Delete(&source);
    }
    return *this;
}

template <std::floating_point T>
void SymmetricMatrix<T>::reshape(int rows, int columns, const char* label) {
    const bool empty = rows < 1 || columns < 1;
    requireOrder<T>(empty || rows == columns, reason::dimensionCheck, kind::function, label);
    storage_.resize(countFor(empty ? 0 : rows));
    n_ = storage_.size() > 0 ? rows : 0;
}

template <std::floating_point T>
void SymmetricMatrix<T>::swap(SymmetricMatrix& other) {
    storage_.swap(other.storage_);
    std::swap(n_, other.n_);
}

template <std::floating_point T>
void SymmetricMatrix<T>::GetRow(int i, Vector* v) const {
    requireOrder<T>(i >= 1 && i <= n_, reason::indexOutOfRange, kind::function, "GetRow");
    v->storage().resize(n_);
    for (int j = 1; j <= n_; ++j) (*v)[j] = (*this)(i, j);
}

template <std::floating_point T>
void SymmetricMatrix<T>::GetDiagonal(int k, Vector* v) const {
    requireOrder<T>(k > -n_ && k < n_, reason::indexOutOfRange, kind::function, "GetDiagonal");
    const int shift = std::abs(k);
    v->storage().resize(n_ - shift);
    for (int t = 1; t <= n_ - shift; ++t) (*v)[t] = elements()[offsetOf(t + shift, t)];
}

template <std::floating_point T>
SymmetricMatrix<T>& SymmetricMatrix<T>::operator*=(double c) {
    OrvArrayProduct(storage_.size(), c, storage_.data());
    return *this;
}

template <std::floating_point T>
void SymmetricMatrix<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", n_, n_));
    for (int i = 1; i <= n_; ++i) {
        writer.addText(Traits::fileFormat, rowAt(i));
        writer.addText("\n");
    }
    writer.save(fileName,
                SymmetricFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void SymmetricMatrix<T>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(n_);
    writer.addBytesOf(n_);
    if (n_ > 0) writer.addBytesOf(T{0});  // slot 0, which holds no element
    writer.addBytes(elements());
    writer.save(fileName,
                SymmetricFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void SymmetricMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\nrows %d cols %d\n", Traits::printCaption, this->objectNumber(), n_,
                   n_);
    for (int i = 1; i <= n_; ++i) {
        for (int j = 1; j <= n_; ++j) {
            OrvPrintToFile(Traits::printFormat, static_cast<double>((*this)(i, j)));
        }
        OrvPrintToFile("\n");
    }
}

template <std::floating_point T>
void SymmetricMatrix<T>::writeDense(Matrix* A) const {
    A->reshape(n_, n_);
    for (int i = 1; i <= n_; ++i) {
        const std::span<const T> row = rowAt(i);
        for (int j = 1; j <= i; ++j) {
            A->rowAt(i - 1)[j - 1] = row[j - 1];
            A->rowAt(j - 1)[i - 1] = row[j - 1];
        }
    }
}

template <class T>
bool operator==(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2) {
    return &S1 == &S2 ||
           (S1.numRows() == S2.numRows() &&
            std::ranges::equal(std::as_bytes(S1.elements()), std::as_bytes(S2.elements())));
}

template <class T>
void ChangeDimensions(int rows, int columns, SymmetricMatrix<T>* S, bool noZero) {
    S->reshape(rows, columns, "ChangeDimensions");
    if (!noZero) std::ranges::fill(S->elements(), T{0});
}

template <class T>
void Load(SymmetricMatrix<T>* S, const std::string& fileName) {
    const auto content =
        SymmetricFile<T>{fileName, kind::function, "Load"}.read(Encoding::text, checkForLoad<T>);
    S->reshape(content.rows, content.columns, "ChangeDimensions");
    std::ranges::copy(content.values, S->elements().begin());
}

template <class T>
void Load(SymmetricMatrix<T>* S, Binary, const std::string& fileName) {
    const auto content =
        SymmetricFile<T>{fileName, kind::function, "Load"}.read(Encoding::binary, checkForLoad<T>);
    S->reshape(content.rows, content.columns, "ChangeDimensions");
    std::ranges::copy(content.values, S->elements().begin());
}

template <class T>
SymmetricMatrix<T> operator+(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2) {
    requireOrder<T>(S1.numRows() == S2.numRows(), reason::dimensionCheck, kind::op, "+");
    SymmetricMatrix<T> sum(uninitialized, S1.numRows(), S1.numRows());
    OrvArraySum(std::ssize(sum.elements()), S1.elements().data(), S2.elements().data(),
                sum.elements().data());
    return sum;
}

template <class T>
SymmetricMatrix<T> operator-(const SymmetricMatrix<T>& S1, const SymmetricMatrix<T>& S2) {
    requireOrder<T>(S1.numRows() == S2.numRows(), reason::dimensionCheck, kind::op, "-");
    SymmetricMatrix<T> difference(uninitialized, S1.numRows(), S1.numRows());
    OrvArrayDifference(std::ssize(difference.elements()), S1.elements().data(),
                       S2.elements().data(), difference.elements().data());
    return difference;
}

template <class T>
SymmetricMatrix<T> operator*(double c, const SymmetricMatrix<T>& S) {
    SymmetricMatrix<T> product = S;
    product *= c;
    return product;
}

template <class T>
void Product(const SymmetricMatrix<T>& S, const RealVector<T>& x, RealVector<T>* y) {
    const int n = S.numRows();
    requireOrder<T>(x.Size() == n, reason::dimensionCheck, kind::function, "Product");
    const Operand<T> input(x.elements(), y->elements());
    y->storage().resize(n);
    T* const out = y->GetHandle();
    for (int i = 0; i < n; ++i) {
        const T* const row = S.elements().data() + SymmetricMatrix<T>::offsetOf(i + 1, 1);
        const double xi = input[i];
        T sum = 0;
        for (int j = 0; j < i; ++j) {
            sum = static_cast<T>(sum + static_cast<double>(row[j]) * input[j]);
            out[j] = static_cast<T>(out[j] + row[j] * xi);
        }
        out[i] = static_cast<T>(sum + static_cast<double>(row[i]) * xi);
    }
}

template <class T>
RealVector<T> operator*(const SymmetricMatrix<T>& S, const RealVector<T>& x) {
    requireOrder<T>(x.Size() == S.numRows(), reason::dimensionCheck, kind::op, "*");
    return computed<RealVector<T>>([&](auto* y) { Product(S, x, y); });
}

#define NUMLIB_SYMMETRIC_MATRIX(T)                                                               \
    template class SymmetricMatrix<T>;                                                           \
    template bool operator==(const SymmetricMatrix<T>&, const SymmetricMatrix<T>&);              \
    template void ChangeDimensions(int, int, SymmetricMatrix<T>*, bool);                         \
    template void Load(SymmetricMatrix<T>*, const std::string&);                                 \
    template void Load(SymmetricMatrix<T>*, Binary, const std::string&);                         \
    template SymmetricMatrix<T> operator+(const SymmetricMatrix<T>&, const SymmetricMatrix<T>&); \
    template SymmetricMatrix<T> operator-(const SymmetricMatrix<T>&, const SymmetricMatrix<T>&); \
    template SymmetricMatrix<T> operator*(double, const SymmetricMatrix<T>&);                    \
    template void Product(const SymmetricMatrix<T>&, const RealVector<T>&, RealVector<T>*);      \
    template RealVector<T> operator*(const SymmetricMatrix<T>&, const RealVector<T>&)

NUMLIB_SYMMETRIC_MATRIX(double);
NUMLIB_SYMMETRIC_MATRIX(float);

}  // namespace numlib
