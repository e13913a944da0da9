// The square triangular matrices: storage, access, reductions, inversion, files and printing.
#include "numlib/structured/triangular_matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace numlib {
namespace {

/// n(n+1)/2 without overflow; 0 for an order below 1.
std::int64_t triangleSize(int order) {
    return order < 1 ? 0 : std::int64_t{order} * (std::int64_t{order} + 1) / 2;
}

/// The open and transfer failures of a file operation, with or without the name in the latter.
template <class Traits>
FileMessages fileMessages(const std::string& name, const char* transferReason, const char* where,
                          const char* label, bool nameOnTransfer = true) {
    return {
        fileMessage(Traits::classText, reason::cannotOpen, name, where, label),
        fileMessage(Traits::classText, transferReason, nameOnTransfer ? name : "", where, label)};
}

}  // namespace

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(Uninitialized, int rows, int columns) {
    reshape(rows, columns, "Initialize");
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(int rows, int columns)
    : TriangularMatrix(uninitialized, rows, columns) {
    *this = 0.0;
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(int rows, int columns,
                                                std::initializer_list<double> values)
    : TriangularMatrix(uninitialized, rows, columns) {
    if (std::ssize(values) != std::ssize(elements()) || order_ == 0) {
        fail(Traits::classText, reason::dimensionCheck, kind::constructor, "Initialize");
    }
    std::ranges::transform(values, elements().begin(), narrowTo<T>);
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(int rows, int columns, const T* values)
    : TriangularMatrix(uninitialized, rows, columns) {
    std::copy_n(values, elements().size(), elements().begin());
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(TriangularMatrix&& source) noexcept
    : Numbered<TriangularMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>& TriangularMatrix<T, triangle>::operator=(
    TriangularMatrix&& source) noexcept {
    if (order_ == source.order_) {
        *this = source;
    } else {
        swap(source);
        Delete(&source);
    }
    return *this;
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>& TriangularMatrix<T, triangle>::operator=(double c) {
    storage_.fill(static_cast<T>(c));
    return *this;
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::reshape(int rows, int columns, const char* label) {
    if (rows >= 1 && columns >= 1 && rows != columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function, label);
    }
    const int order = std::min(rows, columns) < 1 ? 0 : rows;
    storage_.resize(triangleSize(order));
    order_ = order;
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::swap(TriangularMatrix& other) {
    storage_.swap(other.storage_);
    std::swap(order_, other.order_);
}

template <std::floating_point T, Triangle triangle>
std::ptrdiff_t TriangularMatrix<T, triangle>::offsetOf(int i, int j) const {
    if (!holds(i, j)) fail(Traits::classText, reason::indexOutOfRange, kind::op, "()");
    return rowStart(i) + j - firstColumn(i);
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::GetValue(int i, int j) const {
    if (!holdsIndices(i, j)) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "GetValue");
    }
    return holds(i, j) ? at(i, j) : T{0};
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::SetValue(int i, int j, T x) {
    if (!holdsIndices(i, j) || (!isUpper && !holds(i, j))) {
        fail(Traits::classText, reason::indexOutOfRange, kind::function, "SetValue");
    }
    if (!holds(i, j)) OrvFatalError("%s\ncolumn<row%sSetValue", Traits::classText, kind::function);
    at(i, j) = x;
}

template <std::floating_point T, Triangle triangle>
double TriangularMatrix<T, triangle>::Determinant() const {
    double product = 1;
    for (int i = 1; i <= order_; ++i) product *= at(i, i);
    return product;
}

template <std::floating_point T, Triangle triangle>
double TriangularMatrix<T, triangle>::ConditionEstimate() const {
    // z solves the system whose matrix is the transpose of this one, with a right-hand side of
    // signs that makes the weighted sums grow; intermediates are doubles in either precision.
    const int n = order_;
    std::vector<double> p(n + 1);
    std::vector<double> z(n + 1);
    std::vector<double> w(n + 1);
    for (int i = 1; i <= n; ++i) {
        if (at(i, i) == 0) return Traits::big;
        w[i] = 1 / std::abs(double{at(i, i)});
    }
    // The upper triangle goes from the last column back, the lower one from the first on; the
    // other rows of column k are those not yet reached.
    for (int step = 0; step < n; ++step) {
        const int k = isUpper ? n - step : step + 1;
        const int first = isUpper ? 1 : k + 1;
        const int last = isUpper ? k - 1 : n;
        const double a = 1 / double{at(k, k)};
        const double plus = (1 - p[k]) * a;
        const double minus = (-1 - p[k]) * a;
        double sumPlus = std::abs(plus);
        double sumMinus = std::abs(minus);
        for (int i = first; i <= last; ++i) {
            sumPlus += w[i] * std::abs(p[i] + plus * at(i, k));
            sumMinus += w[i] * std::abs(p[i] + minus * at(i, k));
        }
        z[k] = sumPlus < sumMinus ? minus : plus;
        for (int i = first; i <= last; ++i) p[i] += at(i, k) * z[k];
    }
    double largest = 0;
    for (int k = 1; k <= n; ++k) largest = std::max(largest, std::abs(z[k]));
    return clampTo<T>(largest * NormI());
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::NormI() const {
    T largest = 0;
    for (int i = 1; i <= order_; ++i) {
        double sum = 0;
        for (const T x : row(i)) sum += std::abs(x);
        largest = std::max(largest, narrowTo<T>(sum));
    }
    return largest;
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::Norm1() const {
    std::vector<double> sums(order_ + 1);
    for (int i = 1; i <= order_; ++i) {
        const std::span<const T> values = row(i);
        for (int j = firstColumn(i); j <= lastColumn(i); ++j) {
            sums[j] += std::abs(values[j - firstColumn(i)]);
        }
    }
    return narrowTo<T>(*std::ranges::max_element(sums));
}

template <std::floating_point T, Triangle triangle>
double TriangularMatrix<T, triangle>::NormSizeMax() const {
    T largest = 0;
    for (const T x : elements()) largest = std::max(largest, std::abs(x));
    // A double holds the product of the single-precision matrix's largest element and n.
    const double bound = double{largest} * order_;
    return std::same_as<T, float> ? bound : clampTo<T>(bound);
}

template <std::floating_point T, Triangle triangle>
template <class Better>
T TriangularMatrix<T, triangle>::search(T start, T (*value)(T), Better better, int* i,
                                        int* j) const {
    if (order_ == 0) return 0;
    if (i == nullptr) {
        T found = value(elements()[0]);
        for (const T x : elements()) {
            if (better(value(x), found)) found = value(x);
        }
        return found;
    }
    T found = start;
    int foundRow = 1;
    int foundColumn = 1;
    for (int r = 1; r <= order_; ++r) {
        for (int c = firstColumn(r); c <= lastColumn(r); ++c) {
            if (!better(value(at(r, c)), found)) continue;
            found = value(at(r, c));
            foundRow = r;
            foundColumn = c;
        }
    }
    *i = foundRow;
    if (j != nullptr) *j = foundColumn;
    return found;
}

namespace {

template <class T>
T itself(T x) {
    return x;
}

template <class T>
T magnitude(T x) {
    return std::abs(x);
}

}  // namespace

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::Max(int* i, int* j) const {
    return search(0, itself<T>, std::greater(), i, j);
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::MaxAbs(int* i, int* j) const {
    return search(0, magnitude<T>, std::greater(), i, j);
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::Min(int* i, int* j) const {
    return search(static_cast<T>(Traits::big), itself<T>, std::less(), i, j);
}

template <std::floating_point T, Triangle triangle>
T TriangularMatrix<T, triangle>::MinAbs(int* i, int* j) const {
    return search(static_cast<T>(Traits::big), magnitude<T>, std::less(), i, j);
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::writeDense(Matrix* A) const {
    ChangeDimensions(order_, order_, A);
    for (int i = 1; i <= order_; ++i)
        std::ranges::copy(row(i), &A->rowAt(i - 1)[firstColumn(i) - 1]);
}

template <class T, Triangle triangle>
bool Inverse(TriangularMatrix<T, triangle>* A) {
    using Traits = TriangularTraits<T, triangle>;
    constexpr bool isUpper = triangle == Triangle::upper;
    const int n = A->numRows();
    bool regular = true;
    for (int i = 1; i <= n; ++i) {
        T& diagonal = A->at(i, i);
        if (diagonal != 0) {
            diagonal = narrowTo<T>(1 / double{diagonal});
            continue;
        }
        OrvPrintIfEnabled("%s", Traits::inverseNote);
        std::ranges::fill(A->row(i), T{0});
        diagonal = 1;
        regular = false;
    }
    // Each element comes from elements of the inverse already formed and of the matrix not yet
    // overwritten: upper rows from the top, each from the left; lower rows from the top, each
    // from the left, too.
    if constexpr (isUpper) {
        for (int i = 1; i < n; ++i) {
            for (int m = i + 1; m <= n; ++m) {
                double sum = 0;
                for (int k = i; k < m; ++k) sum += double{A->at(i, k)} * A->at(k, m);
                A->at(i, m) = narrowTo<T>(-sum * A->at(m, m));
            }
        }
    } else {
        for (int i = 2; i <= n; ++i) {
            for (int j = 1; j < i; ++j) {
                double sum = 0;
                for (int k = j; k < i; ++k) sum += double{A->at(i, k)} * A->at(k, j);
                A->at(i, j) = narrowTo<T>(-sum * A->at(i, i));
            }
        }
    }
    return regular;
}

// Files and printing

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::Save(const std::string& fileName) const {
    ContainerWriter writer;
    writer.addText(formatted(" %d %d\n", order_, order_));
    for (int i = 1; i <= order_; ++i) {
        writer.addText(Traits::fileFormat, row(i));
        writer.addText("\n");
    }
    writer.save(fileName,
                fileMessages<Traits>(fileName, reason::cannotWrite, kind::function, "Save"));
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::Save(Binary, const std::string& fileName) const {
    ContainerWriter writer;
    writer.addBytesOf(order_);
    writer.addBytesOf(order_);
    if (order_ > 0) writer.addBytesOf(T{0});  // the spare value before the elements
    writer.addBytes(elements());
    // A write that fails is reported without the file's name.
    writer.save(fileName,
                fileMessages<Traits>(fileName, reason::cannotWrite, kind::function, "Save", false));
}

template <std::floating_point T, Triangle triangle>
void TriangularMatrix<T, triangle>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d", Traits::name, this->objectNumber());
    OrvPrintToFile(Traits::printHeader, order_, order_);
    for (int i = 1; i <= order_; ++i) {
        for (int j = 1; j <= order_; ++j) OrvPrintToFile(Traits::printFormat, GetValue(i, j));
        OrvPrintToFile("\n");
    }
}

namespace {

/// Reads a file into `A`, which a constructor has just made or Load is handed. A constructor
/// refuses dimensions below 1, Load leaves the matrix empty; different ones are refused. Nothing
/// is allocated for more elements than the file holds.
template <class T, Triangle triangle>
void readTriangle(TriangularMatrix<T, triangle>* A, const std::string& fileName, Encoding encoding,
                  const FileMessages& messages, bool constructing) {
    using Traits = TriangularTraits<T, triangle>;
    ContainerReader reader(fileName, encoding, messages);
    const int rows = reader.read<int>();
    const int columns = reader.read<int>();
    if (constructing && (rows < 1 || columns < 1)) {
        fail(Traits::classText, reason::dimensionCheck, kind::constructor, "FILE");
    }
    if (rows >= 1 && columns >= 1 && rows != columns) {
        fail(Traits::classText, reason::dimensionCheck, kind::function,
             constructing ? "Initialize" : "ChangeDimensions");
    }
    A->reshape(0, 0);
    if (rows < 1 || columns < 1) return;
    if (triangleSize(rows) >= std::numeric_limits<int>::max()) {
        fail(Traits::classText, reason::noRoomInHeap, kind::function, "Initialize");
    }
    if (encoding == Encoding::binary) reader.read<T>();  // the spare value
    const std::vector<T> values = reader.read<T>(triangleSize(rows));
    A->reshape(rows, columns);
    std::ranges::copy(values, A->elements().begin());
}

}  // namespace

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(const std::string& fileName) {
    FileMessages messages =
        fileMessages<Traits>(fileName, reason::cannotRead, kind::constructor, "FILE");
    if constexpr (isUpper) {
        messages.cannotOpen = fileMessage(Traits::classText, reason::cannotOpen, fileName,
                                          kind::function, "Constructor");
    }
    readTriangle(this, fileName, Encoding::text, messages, true);
}

template <std::floating_point T, Triangle triangle>
TriangularMatrix<T, triangle>::TriangularMatrix(Binary, const std::string& fileName) {
    readTriangle(this, fileName, Encoding::binary,
                 fileMessages<Traits>(fileName, reason::cannotRead, kind::constructor, "FILE"),
                 true);
}

template <class T, Triangle triangle>
void Load(TriangularMatrix<T, triangle>* A, const std::string& fileName) {
    using Traits = TriangularTraits<T, triangle>;
    readTriangle(A, fileName, Encoding::text,
                 fileMessages<Traits>(fileName, reason::cannotRead, kind::function, "Load"), false);
}

template <class T, Triangle triangle>
void Load(TriangularMatrix<T, triangle>* A, Binary, const std::string& fileName) {
    using Traits = TriangularTraits<T, triangle>;
    constexpr bool nameOnTransfer = triangle == Triangle::upper;
    readTriangle(
        A, fileName, Encoding::binary,
        fileMessages<Traits>(fileName, reason::cannotRead, kind::function, "Load", nameOnTransfer),
        false);
}

template class TriangularMatrix<double, Triangle::upper>;
template class TriangularMatrix<double, Triangle::lower>;
template class TriangularMatrix<float, Triangle::upper>;
template class TriangularMatrix<float, Triangle::lower>;
template bool Inverse(OrvMatrixDoubleRight*);
template bool Inverse(OrvMatrixDoubleLeft*);
template bool Inverse(OrvMatrixRight*);
template bool Inverse(OrvMatrixLeft*);
template void Load(OrvMatrixDoubleRight*, const std::string&);
template void Load(OrvMatrixDoubleLeft*, const std::string&);
template void Load(OrvMatrixRight*, const std::string&);
template void Load(OrvMatrixLeft*, const std::string&);
template void Load(OrvMatrixDoubleRight*, Binary, const std::string&);
template void Load(OrvMatrixDoubleLeft*, Binary, const std::string&);
template void Load(OrvMatrixRight*, Binary, const std::string&);
template void Load(OrvMatrixLeft*, Binary, const std::string&);

}  // namespace numlib
