// The square diagonal matrix: construction, extremes, norms, files, and its arithmetic with
// vectors and other diagonal matrices.
#include "numlib/structured/diagonal_matrix.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace numlib {
namespace {

/// One file operation, with the words for its messages. The file name goes into every message
/// but that of a failed write.
template <class T>
struct DiagonalFile {
    const std::string& name;
    const char* where;
    const char* label;
    const char* openLabel = label;
    const char* openWhere = where;

    FileMessages messages(const char* transferReason) const {
        const char* const classText = DiagonalTraits<T>::classText;
        const std::string& transferName = transferReason == reason::cannotWrite ? "" : name;
        return {fileMessage(classText, reason::cannotOpen, name, openWhere, openLabel),
                fileMessage(classText, transferReason, transferName, where, label)};
    }

    /// The order and the elements. Memory grows with what the file holds, whatever its count.
    std::vector<T> read(Encoding encoding) const {
        ContainerReader reader(name, encoding, messages(reason::cannotRead));
        return reader.read<T>(reader.read<int>());
    }
};

/// The file constructors refuse an order below 1.
template <class T>
std::vector<T> readForConstructor(const DiagonalFile<T>& file, Encoding encoding) {
    std::vector<T> values = file.read(encoding);
    if (values.empty()) {
        fail(DiagonalTraits<T>::classText, reason::dimensionCheck, kind::constructor, "FILE");
    }
    return values;
}

template <class T>
void requireOrder(bool valid, const char* why, const char* label) {
    if (!valid) fail(DiagonalTraits<T>::classText, why, kind::function, label);
}

/// The first element that `beats` all others, by the value `key` gives.
template <class T, class Beats, class Key>
T extreme(std::span<const T> values, Beats beats, Key key, int* position) {
    if (values.empty()) return 0;
    const auto best = std::ranges::min_element(values, beats, key);
    if (position != nullptr) *position = static_cast<int>(best - values.begin()) + 1;
    return key(*best);
}

template <class T>
T magnitude(T x) {
    return std::abs(x);
}

/// The note of a zero element met in a solve.
template <class T>
void noteSingularSolve() {
    OrvPrintToFile("\nSingular matrix in %s::Solve\n", DiagonalTraits<T>::name);
    OrvPause();
}

}  // namespace

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(int n) : DiagonalMatrix(uninitialized, n) {
    storage_.fill(0);
}

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(int n, std::initializer_list<double> values)
    : DiagonalMatrix(uninitialized, n) {
    if (std::ssize(values) != std::max(n, 0)) {
        fail(Traits::classText, reason::dimensionCheck, kind::constructor, "Initialize");
    }
    std::ranges::transform(values, elements().begin(), narrowTo<T>);
}

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(int n, const T* values) : DiagonalMatrix(uninitialized, n) {
    std::copy_n(values, numRows(), elements().begin());
}

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(const std::string& fileName) {
    const DiagonalFile<T> file{fileName, kind::constructor, "FILE", "Constructor", kind::function};
    storage_.assign(readForConstructor(file, Encoding::text));
}

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(Binary, const std::string& fileName) {
    const DiagonalFile<T> file{fileName, kind::constructor, "FILE"};
    storage_.assign(readForConstructor(file, Encoding::binary));
}

template <std::floating_point T>
DiagonalMatrix<T>::DiagonalMatrix(DiagonalMatrix&& source) noexcept
    : Numbered<DiagonalMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T>
DiagonalMatrix<T>& DiagonalMatrix<T>::operator=(DiagonalMatrix&& source) noexcept {
    if (storage_.size() == source.storage_.size()) {
        *this = source;
    } else {
        swap(source);
        Delete(&source);
    }
    return *this;
}

template <std::floating_point T>
DiagonalMatrix<T>& DiagonalMatrix<T>::operator=(const Vector& v) {
    storage_.assign(v.elements());
    return *this;
}

template <std::floating_point T>
DiagonalMatrix<T>& DiagonalMatrix<T>::operator=(double c) {
    storage_.fill(static_cast<T>(c));
    return *this;
}

template <std::floating_point T>
T DiagonalMatrix<T>::Max(int* position) const {
    return extreme(elements(), std::greater(), std::identity(), position);
}

template <std::floating_point T>
T DiagonalMatrix<T>::Min(int* position) const {
    return extreme(elements(), std::less(), std::identity(), position);
}

template <std::floating_point T>
T DiagonalMatrix<T>::MaxAbs(int* position) const {
    return extreme(elements(), std::greater(), magnitude<T>, position);
}

template <std::floating_point T>
T DiagonalMatrix<T>::MinAbs(int* position) const {
    return extreme(elements(), std::less(), magnitude<T>, position);
}

template <std::floating_point T>
T DiagonalMatrix<T>::NormF() const {
    return static_cast<T>(SqrtSumSqr(numRows(), storage_.data()));
}

template <std::floating_point T>
double DiagonalMatrix<T>::Determinant() const {
    double product = 1.0;
    for (const T d : elements()) product *= d;
    return product;
}

template <std::floating_point T>
T DiagonalMatrix<T>::ConditionNumber() const {
    if (numRows() == 0) return 1;
    const double smallest = MinAbs();
    if (smallest == 0.0) return static_cast<T>(Traits::singularCondition);
    return narrowTo<T>(MaxAbs() / smallest);
}

template <std::floating_point T>
void DiagonalMatrix<T>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d \n", numRows()));
    writer.addText(Traits::fileFormat, elements());
    writer.save(fileName,
                DiagonalFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void DiagonalMatrix<T>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(numRows());
    writer.addBytes(elements());
    writer.save(fileName,
                DiagonalFile<T>{fileName, kind::function, "Save"}.messages(reason::cannotWrite));
}

template <std::floating_point T>
void DiagonalMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\nrows %d columns %d\n", Traits::name, this->objectNumber(),
                   numRows(), numRows());
    for (int i = 1; i <= numRows(); ++i) {
        OrvPrintToFile(Traits::printFormat, i, static_cast<double>((*this)[i]));
    }
}

template <std::floating_point T>
void DiagonalMatrix<T>::writeDense(Matrix* A) const {
    const Operand<T> diagonal(elements(), A->elements());
    ChangeDimensions(numRows(), numRows(), A);
    for (int i = 0; i < numRows(); ++i) A->rowAt(i)[i] = diagonal[i];
}

template <class T>
bool operator==(const DiagonalMatrix<T>& D1, const DiagonalMatrix<T>& D2) {
    return &D1 == &D2 ||
           std::ranges::equal(std::as_bytes(D1.elements()), std::as_bytes(D2.elements()));
}

template <class T>
bool Inverse(DiagonalMatrix<T>* D) {
    bool regular = true;
    for (T& d : D->elements()) {
        if (d != 0) {
            if constexpr (SinglePrecision<T>) {
                if (reciprocalOverflows(d)) {  // 1/d lies beyond the range: it saturates
                    d = std::copysign(std::numeric_limits<T>::max(), d);
                    continue;
                }
            }
            d = static_cast<T>(1.0 / d);
            continue;
        }
        OrvPrintToFile("\nSingular matrix in %s::Inverse\n", DiagonalTraits<T>::name);
        OrvPrintToFile("\nreturn = 0");
        OrvPause();
        regular = false;
    }
    return regular;
}

template <class T>
void Load(DiagonalMatrix<T>* D, const std::string& fileName) {
    const std::vector<T> values =
        DiagonalFile<T>{fileName, kind::function, "Load"}.read(Encoding::text);
    D->resize(static_cast<int>(values.size()));
    std::ranges::copy(values, D->elements().begin());
}

template <class T>
void Load(DiagonalMatrix<T>* D, Binary, const std::string& fileName) {
    const std::vector<T> values =
        DiagonalFile<T>{fileName, kind::function, "Load"}.read(Encoding::binary);
    D->resize(static_cast<int>(values.size()));
    std::ranges::copy(values, D->elements().begin());
}

template <class T>
void Product(const DiagonalMatrix<T>& D, const RealVector<T>& x, RealVector<T>* y) {
    requireOrder<T>(x.Size() == D.numRows(), reason::indexOutOfRange, "Product");
    const Operand<T> input(x.elements(), y->elements());
    y->storage().resize(D.numRows());
    for (int i = 0; i < D.numRows(); ++i) {
        y->elements()[i] = static_cast<T>(static_cast<double>(D.elements()[i]) * input[i]);
    }
}

template <class T>
void Product(const DiagonalMatrix<T>& D1, const DiagonalMatrix<T>& D2, DiagonalMatrix<T>* D3) {
    requireOrder<T>(D1.numRows() == D2.numRows(), reason::indexOutOfRange, "Product");
    const Operand<T> left(D1.elements(), D3->elements());
    const Operand<T> right(D2.elements(), D3->elements());
    D3->resize(D1.numRows());
    for (int i = 0; i < D1.numRows(); ++i) {
        D3->elements()[i] = static_cast<T>(static_cast<double>(left[i]) * right[i]);
    }
}

template <class T>
void Solve(const DiagonalMatrix<T>& D, RealVector<T>* bx) {
    requireOrder<T>(bx->Size() == D.numRows(), reason::dimensionCheck, "Solve");
    for (int i = 0; i < D.numRows(); ++i) {
        T& x = bx->elements()[i];
        if (const T d = D.elements()[i]; d != 0) {
            x = static_cast<T>(static_cast<double>(x) / d);
        } else {
            noteSingularSolve<T>();
            x = 0;
        }
    }
}

template <class T>
void Solve(const DiagonalMatrix<T>& D, const RealVector<T>& b, RealVector<T>* x) {
    requireOrder<T>(b.Size() == D.numRows(), reason::dimensionCheck, "Solve");
    *x = b;
    Solve(D, x);
}

template <class T>
void Solve(const DiagonalMatrix<T>& D, DenseMatrix<T>* BX) {
    requireOrder<T>(BX->numRows() == D.numRows(), reason::dimensionCheck, "Solve");
    for (int i = 0; i < D.numRows(); ++i) {
        const T d = D.elements()[i];
        if (d == 0) noteSingularSolve<T>();
        if constexpr (DoublePrecision<T>) {  // the factor holds the reciprocal of any float
            if (reciprocalOverflows(d)) {    // where the quotients need not overflow
                for (T& x : BX->rowAt(i)) x /= d;
                continue;
            }
        }
        const double factor = d == 0 ? 0.0 : 1.0 / d;
        for (T& x : BX->rowAt(i)) x = static_cast<T>(factor * x);
    }
}

template <class T>
void Solve(const DiagonalMatrix<T>& D, const DenseMatrix<T>& B, DenseMatrix<T>* X) {
    requireOrder<T>(B.numRows() == D.numRows(), reason::dimensionCheck, "Solve");
    *X = B;
    Solve(D, X);
}

template <class T>
void IProduct(const DiagonalMatrix<T>& D, const RealVector<T>& x, RealVector<T>* y) {
    requireOrder<T>(x.Size() == D.numRows(), reason::dimensionCheck, "IProduct");
    Solve(D, x, y);
}

#define NUMLIB_DIAGONAL_MATRIX(T)                                                                  \
    template class DiagonalMatrix<T>;                                                              \
    template bool operator==(const DiagonalMatrix<T>&, const DiagonalMatrix<T>&);                  \
    template bool Inverse(DiagonalMatrix<T>*);                                                     \
    template void Load(DiagonalMatrix<T>*, const std::string&);                                    \
    template void Load(DiagonalMatrix<T>*, Binary, const std::string&);                            \
    template void Product(const DiagonalMatrix<T>&, const RealVector<T>&, RealVector<T>*);         \
    template void Product(const DiagonalMatrix<T>&, const DiagonalMatrix<T>&, DiagonalMatrix<T>*); \
    template void Solve(const DiagonalMatrix<T>&, RealVector<T>*);                                 \
    template void Solve(const DiagonalMatrix<T>&, const RealVector<T>&, RealVector<T>*);           \
    template void Solve(const DiagonalMatrix<T>&, DenseMatrix<T>*);                                \
    template void Solve(const DiagonalMatrix<T>&, const DenseMatrix<T>&, DenseMatrix<T>*);         \
    template void IProduct(const DiagonalMatrix<T>&, const RealVector<T>&, RealVector<T>*);

NUMLIB_DIAGONAL_MATRIX(double)
NUMLIB_DIAGONAL_MATRIX(float)

}  // namespace numlib
