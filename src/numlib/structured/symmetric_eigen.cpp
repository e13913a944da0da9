// Eigenvalues and eigenvectors of the symmetric matrix: Householder reduction to tridiagonal form,
// then QL iterations with implicit shifts. And the eigenpairs of a weighted rank-two product.
// Sums run in double; what is stored in a float matrix or vector is a float.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "numlib/core/constants.h"
#include "numlib/structured/symmetric_matrix.h"
#include "records/floating_point.h"

extern "C" {
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a,
            const int* lda, const double* x, const int* incx, const double* beta, double* y,
            const int* incy);
void dger_(const int* m, const int* n, const double* alpha, const double* x, const int* incx,
           const double* y, const int* incy, double* a, const int* lda);
void drot_(const int* n, double* x, const int* incx, double* y, const int* incy, const double* c,
           const double* s);
void dsyr2k_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
             const double* a, const int* lda, const double* b, const int* ldb, const double* beta,
             double* c, const int* ldc);
void dsymv_(const char* uplo, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy);
void dsyr2_(const char* uplo, const int* n, const double* alpha, const double* x, const int* incx,
            const double* y, const int* incy, double* a, const int* lda);
}

namespace numlib {
namespace {

// Arguments of the BLAS.
constexpr int unit = 1;
constexpr double one = 1;
constexpr double zero = 0;
constexpr double minusOne = -1;

/// The most QL sweeps that one eigenvalue may take before a stalled split is sought (SymmLQ).
constexpr int sweepLimit = 29;

/// Row i of the lower triangle of a dense work matrix, counted from 0.
template <class T>
struct DenseRows {
    T* data;
    int n;
    T* operator()(int i) const { return data + std::int64_t{i} * n; }
};

/// The sum of a[k] b[k], k < count, in double and in four parts.
template <class T>
double dot(const T* a, const T* b, int count) {
    double sums[4] = {0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        for (int part = 0; part < 4; ++part) sums[part] += double(a[k + part]) * b[k + part];
    }
    for (; k < count; ++k) sums[0] += double(a[k]) * b[k];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

/// p = A u for the leading I x I block, reading its lower triangle row by row.
template <class T, class Rows>
void multiplyLeadingBlock(Rows rows, int I, const T* u, double* p) {
    for (int j = 0; j < I; ++j) {
        const T* const row = rows(j);
        const double uj = u[j];
        for (int k = 0; k < j; ++k) p[k] += row[k] * uj;
        p[j] = dot(row, u, j + 1);
    }
}

/// A = A - u q^T - q u^T for the leading I x I block, where q is held in p, and in e as stored.
template <class T, class Rows>
void subtractRankTwo(Rows rows, int I, const T* u, const T* e, const double* q) {
    for (int j = 0; j < I; ++j) {
        T* const row = rows(j);
        const double uj = u[j];
        const double qj = q[j];
        for (int k = 0; k <= j; ++k) row[k] = static_cast<T>(row[k] - (uj * e[k] + qj * u[k]));
    }
}

// In double the BLAS does the same. Row by row, the lower triangle is the upper one of a matrix
// stored by columns.

void multiplyLeadingBlock(DenseRows<double> rows, int I, const double* u, double* p) {
    const records::MaskedFloatingPointFaults masked;
    dsymv_("U", &I, &one, rows.data, &rows.n, u, &unit, &zero, p, &unit);
}

void subtractRankTwo(DenseRows<double> rows, int I, const double* u, const double*,
                     const double* q) {
    const records::MaskedFloatingPointFaults masked;
    dsyr2_("U", &I, &minusOne, u, &unit, q, &unit, rows.data, &rows.n);
}

/// Scales u = row I's first I elements by their sum of magnitudes and makes them the Householder
/// vector that maps them onto a multiple of the last unit vector, e[I] times it. Returns h, half
/// the square of its length, or 0 if u is 0, which is then left as it is.
template <class T>
double makeReflector(T* u, int I, T* e) {
    double scale = 0;
    for (int k = 0; k < I; ++k) scale += std::abs(double(u[k]));
    if (scale == 0) {
        e[I] = u[I - 1];
        return 0;
    }
    double h = 0;
    for (int k = 0; k < I; ++k) {
        u[k] = static_cast<T>(u[k] / scale);
        h += double(u[k]) * u[k];
    }
    const double f = u[I - 1];
    const double g = f > 0 ? -std::sqrt(h) : std::sqrt(h);
    e[I] = static_cast<T>(scale * g);
    h -= f * g;
    u[I - 1] = static_cast<T>(f - g);
    return h;
}

/// From p = A u: e becomes the vector q = p / h - (u^T p / 2h^2) u of the update
/// A - u q^T - q u^T, also left in p.
template <class T>
void reflectionUpdate(const T* u, int I, double h, T* e, double* p) {
    double uTp = 0;
    for (int j = 0; j < I; ++j) {
        e[j] = static_cast<T>(p[j] / h);
        uTp += e[j] * double(u[j]);
    }
    const double hh = uTp / (h + h);
    for (int j = 0; j < I; ++j) {
        p[j] = e[j] - hh * u[j];
        e[j] = static_cast<T>(p[j]);
    }
}

/// One Householder step on row I, which holds u = Z(I, 0 .. I-1): the leading I x I block
/// becomes P A P; p is a work array of I doubles. Returns h.
template <bool accumulate, class T, class Rows>
double reduceRow(Rows rows, int I, T* e, double* p) {
    T* const u = rows(I);
    const double h = makeReflector(u, I, e);
    if (h == 0) return 0;
    if constexpr (accumulate) {
        for (int j = 0; j < I; ++j) rows(j)[I] = static_cast<T>(u[j] / h);
    }
    multiplyLeadingBlock(rows, I, u, p);
    reflectionUpdate(u, I, h, e, p);
    subtractRankTwo(rows, I, u, e, p);
    return h;
}

/// Rows that the double reduction takes together, deferring their updates of the leading block
/// to one product of matrices.
constexpr int panelRows = 32;

/// The steps of rows last - panelRows + 1 .. last, which are at least 2, in double. In the BLAS's
/// view, by columns, the rows are the columns of the upper triangle A; V, the Householder vectors,
/// lies in the columns of the panel, and W holds the vectors q of the updates. Returns the order of
/// the leading block that is left.
template <bool accumulate>
int reducePanel(DenseRows<double> rows, int last, double* d, double* e, double* W,
                std::vector<double>& work) {
    const int n = rows.n;
    const int first = last - panelRows + 1;
    const auto at = [&](int r, int c) { return rows.data + r + std::int64_t{c} * n; };
    const auto w = [&](int r, int b) { return W + r + std::int64_t{b} * n; };
    const records::MaskedFloatingPointFaults masked;
    for (int I = last; I >= first; --I) {
        const int b = I - first;
        const int pending = panelRows - 1 - b;
        const int column = I + 1;
        // Bring column I, its diagonal included, up to date with the panel's earlier steps.
        if (pending > 0) {
            dgemv_("N", &column, &pending, &minusOne, at(0, I + 1), &n, w(I, b + 1), &n, &one,
                   at(0, I), &unit);
            dgemv_("N", &column, &pending, &minusOne, w(0, b + 1), &n, at(I, I + 1), &n, &one,
                   at(0, I), &unit);
        }
        double* const u = at(0, I);
        const double h = makeReflector(u, I, e);
        d[I] = h;
        std::fill_n(w(0, b), n, 0.0);
        if (h == 0) continue;
        if constexpr (accumulate) {
            for (int j = 0; j < I; ++j) rows(j)[I] = u[j] / h;
        }
        // p = A u with A as the earlier steps leave it.
        double* const p = work.data();
        double* const t = work.data() + n;
        dsymv_("U", &I, &one, rows.data, &n, u, &unit, &zero, p, &unit);
        if (pending > 0) {
            dgemv_("T", &I, &pending, &one, w(0, b + 1), &n, u, &unit, &zero, t, &unit);
            dgemv_("N", &I, &pending, &minusOne, at(0, I + 1), &n, t, &unit, &one, p, &unit);
            dgemv_("T", &I, &pending, &one, at(0, I + 1), &n, u, &unit, &zero, t, &unit);
            dgemv_("N", &I, &pending, &minusOne, w(0, b + 1), &n, t, &unit, &one, p, &unit);
        }
        reflectionUpdate(u, I, h, e, p);
        std::copy_n(p, I, w(0, b));
    }
    const int leading = first;
    dsyr2k_("U", "N", &leading, &panelRows, &minusOne, at(0, first), &n, W, &n, &one, rows.data,
            &n);
    return leading;
}

/// The double reduction, by panels while the leading block is large.
template <bool accumulate>
void reduceRows(DenseRows<double> rows, int n, double* d, double* e) {
    std::vector<double> p(2 * n);
    std::vector<double> W(std::int64_t{n} * panelRows);
    int I = n - 1;
    while (I - panelRows + 1 >= 2 * panelRows)
        I = reducePanel<accumulate>(rows, I, d, e, W.data(), p) - 1;
    for (; I >= 1; --I) {
        const double h = I >= 2 ? reduceRow<accumulate>(rows, I, e, p.data()) : 0.0;
        if (I == 1) e[I] = rows(I)[0];
        d[I] = h;
    }
}

/// Replaces the Householder vectors in the dense rows by the product of their reflections.
template <class T>
void accumulateReflections(DenseRows<T> rows, int n, T* d) {
    std::vector<double> g(n);
    for (int I = 0; I < n; ++I) {
        T* const zi = rows(I);
        if (d[I] != 0 && I >= 1) {
            std::fill_n(g.begin(), I, 0.0);
            for (int k = 0; k < I; ++k) {
                const double a = zi[k];
                const T* const row = rows(k);
                for (int j = 0; j < I; ++j) g[j] += a * row[j];
            }
            for (int k = 0; k < I; ++k) {
                T* const row = rows(k);
                const double c = row[I];
                for (int j = 0; j < I; ++j) row[j] = static_cast<T>(row[j] - g[j] * c);
            }
        }
        d[I] = zi[I];
        zi[I] = 1;
        for (int j = 0; j < I; ++j) {
            rows(j)[I] = 0;
            zi[j] = 0;
        }
    }
}

/// The same in double by the BLAS: g = Q^T z_I, then Q = Q - c g^T with c the scaled vector that
/// column I holds, in the view by columns.
void accumulateReflections(DenseRows<double> rows, int n, double* d) {
    std::vector<double> g(n);
    const records::MaskedFloatingPointFaults masked;
    for (int I = 0; I < n; ++I) {
        double* const zi = rows(I);
        if (d[I] != 0 && I >= 1) {
            dgemv_("N", &I, &I, &one, rows.data, &n, zi, &unit, &zero, g.data(), &unit);
            dger_(&I, &I, &minusOne, g.data(), &unit, rows.data + I, &n, rows.data, &n);
        }
        d[I] = zi[I];
        zi[I] = 1;
        for (int j = 0; j < I; ++j) {
            rows(j)[I] = 0;
            zi[j] = 0;
        }
    }
}

/// Householder reduction of the symmetric matrix whose lower triangle `rows` holds: d becomes the
/// diagonal and e[1 .. n-1] the subdiagonal of the tridiagonal matrix, e[i] joining i - 1 and i.
/// With `accumulate` the rows are those of the dense matrix, which becomes the transformation.
template <bool accumulate, class T>
void TridiagonalReduction(DenseRows<T> rows, int n, T* d, T* e) {
    if constexpr (std::same_as<T, double>) {
        reduceRows<accumulate>(rows, n, d, e);
    } else {
        std::vector<double> p(n);
        for (int I = n - 1; I >= 1; --I) {
            const double h = I >= 2 ? reduceRow<accumulate>(rows, I, e, p.data()) : 0.0;
            if (I == 1) e[I] = rows(I)[0];
            d[I] = static_cast<T>(h);
        }
    }
    d[0] = 0;
    e[0] = 0;
    if constexpr (accumulate) {
        accumulateReflections(rows, n, d);
    } else {
        for (int I = 0; I < n; ++I) d[I] = rows(I)[I];
    }
}

/// x rounded to T, as a float matrix would store it, where it fits a float; beyond the float
/// range it is kept in double, so that nothing overflows.
template <class T>
double roundedAsStored(double x) {
    return std::abs(x) <= largestFloat ? static_cast<T>(x) : x;
}

/// Rotates rows i and i + 1 of the transposed eigenvector matrix.
template <class T>
void rotate(T* zi, T* next, int n, double s, double c) {
    for (int k = 0; k < n; ++k) {
        const T f = next[k];
        next[k] = static_cast<T>(s * zi[k] + c * f);
        zi[k] = static_cast<T>(c * zi[k] - s * f);
    }
}

/// The same by the BLAS, whose faults the caller masks.
void rotate(double* zi, double* next, int n, double s, double c) {
    drot_(&n, next, &unit, zi, &unit, &c, &s);
}

/// The first m >= l at which the subdiagonal is negligible beside its two diagonal elements, that
/// is where adding it to the sum of their magnitudes changes nothing at the precision of T; n - 1
/// if there is none. Beside a repeated eigenvalue of a float matrix the subdiagonal stalls far
/// above the rounding of a double sum.
template <class T>
int splitPoint(const T* d, const T* e, int l, int n) {
    for (int m = l; m < n - 1; ++m) {
        const double dd = std::abs(double(d[m])) + std::abs(double(d[m + 1]));
        if (roundedAsStored<T>(std::abs(double(e[m])) + dd) == roundedAsStored<T>(dd)) return m;
    }
    return n - 1;
}

/// The rounding level of the tridiagonal matrix (d, e), e[i] joining i and i + 1: the epsilon of T
/// times its largest sum of magnitudes in a row, each term scaled first so that nothing overflows.
template <class T>
double roundingLevel(const T* d, const T* e, int n) {
    constexpr double epsilon = std::numeric_limits<T>::epsilon();
    double level = 0;
    double above = 0;
    for (int i = 0; i < n; ++i) {
        const double beside = epsilon * std::abs(double(e[i]));
        level = std::max(level, above + epsilon * std::abs(double(d[i])) + beside);
        above = beside;
    }
    return level;
}

/// The first k in l .. m - 1 whose subdiagonal is at most `level`; m if there is none.
template <class T>
int stalledSplit(const T* e, int l, int m, double level) {
    for (int k = l; k < m; ++k) {
        if (std::abs(double(e[k])) <= level) return k;
    }
    return m;
}

/// One QL sweep with an implicit shift over l .. m. False if a rotation met f = g = 0, which
/// leaves e[m] = 0 and asks for the split to be sought again.
template <class T>
bool sweep(T* d, T* e, int l, int m, T* zt, int n) {
    // g, f and b are held in the element type, as the single-precision matrix has them.
    T g = static_cast<T>((d[l + 1] - double(d[l])) / (2.0 * e[l]));
    double r = std::sqrt(double(g) * g + 1);
    g = static_cast<T>(d[m] - double(d[l]) + e[l] / (g >= 0 ? g + r : g - r));
    double s = 1;
    double c = 1;
    double p = 0;
    for (int i = m - 1; i >= l; --i) {
        const T f = static_cast<T>(s * e[i]);
        const T b = static_cast<T>(c * e[i]);
        if (f == 0 && g == 0) {
            e[i + 1] = 0;
            d[i + 1] = static_cast<T>(d[i + 1] - p);
            e[m] = 0;
            return false;
        }
        if (std::abs(f) >= std::abs(g)) {
            c = g / double(f);
            r = std::sqrt(c * c + 1);
            e[i + 1] = static_cast<T>(f * r);
            s = 1 / r;
            c *= s;
        } else {
            s = f / double(g);
            r = std::sqrt(s * s + 1);
            e[i + 1] = static_cast<T>(g * r);
            c = 1 / r;
            s *= c;
        }
        g = static_cast<T>(d[i + 1] - p);
        r = (d[i] - double(g)) * s + 2 * c * b;
        p = s * r;
        d[i + 1] = static_cast<T>(g + p);
        g = static_cast<T>(c * r - b);
        if (zt != nullptr) rotate(zt + std::int64_t{i} * n, zt + std::int64_t{i + 1} * n, n, s, c);
    }
    d[l] = static_cast<T>(d[l] - p);
    e[l] = g;
    e[m] = 0;
    return true;
}

/// The eigenvalues of the tridiagonal matrix (d, e) into d, unsorted; the rotations go to the
/// rows of zt, the transposed eigenvector matrix, unless it is null.
template <class T>
void SymmLQ(T* zt, int n, T* d, T* e) {
    for (int i = 1; i < n; ++i) e[i - 1] = e[i];
    e[n - 1] = 0;
    const double level = roundingLevel(d, e, n);
    for (int l = 0; l < n; ++l) {
        int sweeps = 0;
        for (int m = splitPoint(d, e, l, n); m != l; m = splitPoint(d, e, l, n)) {
            if (sweeps == sweepLimit) {
                // Beside eigenvalues at 0 the split test compares with rounding-sized diagonal
                // elements, and the subdiagonal stalls at the rounding of the whole matrix. Split
                // there, and give the shorter block its own sweeps.
                const int k = stalledSplit(e, l, m, level);
                if (k == m) OrvFatalError("%s", SymmetricTraits<T>::convergenceFailure);
                e[k] = 0;
                sweeps = 0;
                continue;
            }
            ++sweeps;
            sweep(d, e, l, m, zt, n);
        }
    }
}

/// Where the largest magnitude of a matrix lies between 2^-safeExponent and 2^safeExponent, its
/// reduction and sweeps neither fall into the subnormals nor overflow: these are the square root of
/// the smallest normal number of T over its epsilon, and its inverse, narrowed to powers of two
/// (float: 2^-51 and 2^51; double: 2^-485 and 2^485). A float matrix sums in double, but it stores
/// its elements, d and e, and g, f and b of the sweeps as floats, and a rotation that ends in the
/// subnormals of a float stalls: the float range counts.
template <class T>
constexpr int safeExponent = (2 - std::numeric_limits<T>::min_exponent -
                              std::numeric_limits<T>::digits) /
                             2;
static_assert(safeExponent<float> == 51 && safeExponent<double> == 485);

/// A NaN or an infinity never converges. Returns the k for which 2^k times the largest magnitude of
/// the elements lies in the safe range, the smallest in magnitude that does; 0 where it lies there
/// already, and for a matrix of zeros. The magnitudes are compared on their bits, which order them
/// as their values, with an infinity and then a NaN above every finite one.
template <class T>
int rangeExponent(std::span<const T> values) {
    using Bits = std::conditional_t<std::same_as<T, float>, std::uint32_t, std::uint64_t>;
    constexpr Bits magnitudeBits = std::numeric_limits<Bits>::max() >> 1;
    Bits largestBits = 0;
    for (const T x : values) {
        largestBits = std::max(largestBits, std::bit_cast<Bits>(x) & magnitudeBits);
    }
    const T largest = std::bit_cast<T>(largestBits);
    if (!std::isfinite(largest)) OrvFatalError("%s", SymmetricTraits<T>::convergenceFailure);
    constexpr int bound = safeExponent<T>;
    if (largest == 0 ||
        (largest >= std::ldexp(T{1}, -bound) && largest <= std::ldexp(T{1}, bound))) {
        return 0;
    }
    // largest lies in [2^(top - 1), 2^top).
    const int top = std::ilogb(largest) + 1;
    return largest < 1 ? -bound - (top - 1) : bound - top;
}

/// The work copy scaled by 2^k, exactly unless its smallest elements fall into the subnormals.
template <class T>
void scaleWorkCopy(std::span<T> values, int k) {
    const double power = std::ldexp(1.0, k);
    for (T& x : values) x = static_cast<T>(x * power);
}

/// The eigenvalues of the work copy scaled back by 2^-k; a float saturates.
template <class T>
void scaleBack(std::span<T> eigenvalues, int k) {
    const double power = std::ldexp(1.0, -k);
    for (T& x : eigenvalues) x = narrowTo<T>(x * power);
}

/// Reflects column `k` of A from row k on, by the Householder vector that maps it onto a multiple
/// of the unit vector, and stores that vector in its place. Returns the diagonal element of R.
template <class T>
double reflectColumn(DenseMatrix<T>* A, int k) {
    const int n = A->numRows();
    std::vector<T> part(n - k);
    for (int i = k; i < n; ++i) part[i - k] = A->rowAt(i)[k];
    const double sigma = k == n - 1 ? std::abs(double(part[0])) : SqrtSumSqr(n - k, part.data());
    if (sigma == 0) return 0;
    const double akk = part[0];
    const double v = std::sqrt((std::abs(akk) / sigma + 1) * 0.5);
    const double scale = akk >= 0 ? 2 * sigma * v : -2 * sigma * v;
    A->rowAt(k)[k] = static_cast<T>(v);
    for (int i = k + 1; i < n; ++i) A->rowAt(i)[k] = static_cast<T>(A->rowAt(i)[k] / scale);
    return akk >= 0 ? -sigma : sigma;
}

/// column c of W -= 2 (v^T column c) v, for the Householder vector v in column k of A.
template <class T>
void applyReflection(const DenseMatrix<T>& A, int k, DenseMatrix<T>* W, int c) {
    double t = 0;
    for (int i = k; i < A.numRows(); ++i) t += double(W->rowAt(i)[c]) * A.rowAt(i)[k];
    t *= 2;
    for (int i = k; i < A.numRows(); ++i) {
        W->rowAt(i)[c] = static_cast<T>(W->rowAt(i)[c] - t * A.rowAt(i)[k]);
    }
}

/// The eigenpairs of the symmetric 2 x 2 matrix (m11, m12; m12, m22) with m12 != 0: the larger
/// eigenvalue first, and unit eigenvectors with first components not negative, from the half
/// difference of the diagonal and the radius of the eigenvalues about their mean. These do not
/// cancel when the eigenvalues are close.
template <class T>
void eigenpairsOfTwoByTwo(double m11, double m12, double m22, double lambda[2],
                          double vectors[2][2]) {
    const double trace = m11 + m22;
    // The determinant leaves the float range long before the eigenvalues of a float matrix do.
    const double determinant = roundedAsStored<T>(m11 * m22 - m12 * m12);
    const double q = std::hypot(m11 - m22, 2 * m12);
    lambda[0] = trace > 0 ? (trace + q) * 0.5 : 2 * determinant / (trace - q);
    lambda[1] = trace > 0 ? 2 * determinant / (trace + q) : (trace - q) * 0.5;
    const double p = (m11 - m22) * 0.5;
    const double radius = std::hypot(p, m12);
    double x = p >= 0 ? p + radius : m12;
    double y = p >= 0 ? m12 : radius - p;
    const double length = std::hypot(x, y);
    x /= length;
    y /= length;
    if (x < 0) {
        x = -x;
        y = -y;
    }
    vectors[0][0] = x;
    vectors[0][1] = y;
    vectors[1][0] = y > 0 ? y : 0.0 - y;
    vectors[1][1] = y > 0 ? -x : x;
}

}  // namespace

template <class T>
void AutoRank(RealVector<T>* d, DenseMatrix<T>* A) {
    const int n = A->numRows();
    if (n < A->numColumns()) OrvFatalError("%s", SymmetricTraits<T>::fewerRowsThanRank);
    if (A->numColumns() != 2) OrvFatalError("%s", SymmetricTraits<T>::rankNotTwo);
    if (d->Size() < 2) {
        fail(SymmetricTraits<T>::classText, reason::dimensionCheck, kind::function, "AutoRank");
    }
    // The reflections compare with 0, which traps on a NaN, and an infinity makes one.
    const auto finite = [](T x) { return std::isfinite(x); };
    if (!std::ranges::all_of(A->elements(), finite) || !finite((*d)[1]) || !finite((*d)[2])) {
        OrvFatalError("%s\nNaN or infinite element\n%sAutoRank", SymmetricTraits<T>::classText,
                      kind::function);
    }
    const double r11 = reflectColumn(A, 0);
    if (r11 != 0) applyReflection(*A, 0, A, 1);
    const double r22 = reflectColumn(A, 1);
    const double r12 = A->rowAt(0)[1];
    const double w1 = (*d)[1];
    const double w2 = (*d)[2];
    const double m11 = r11 * r11 * w1 + r12 * r12 * w2;
    const double m12 = r22 * w2 * r12;
    const double m22 = r22 * r22 * w2;

    double lambda[2] = {m11, m22};
    double vectors[2][2] = {{1, 0}, {0, 1}};
    if (m12 != 0) eigenpairsOfTwoByTwo<T>(m11, m12, m22, lambda, vectors);
    DenseMatrix<T> W(n, 2);
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 2; ++i) W.rowAt(i)[c] = static_cast<T>(vectors[c][i]);
    }
    for (int k = 1; k >= 0; --k) {
        for (int c = 1; c >= 0; --c) applyReflection(*A, k, &W, c);
    }
    A->swap(W);
    (*d)[1] = narrowTo<T>(lambda[0]);
    (*d)[2] = narrowTo<T>(lambda[1]);
}

// A matrix whose largest element lies outside the safe range is worked on scaled by a power of
// two, which brings it inside and changes no rounding but that of subnormals; its eigenvalues are
// scaled back, its eigenvectors are those of the scaled matrix. Every other matrix is worked on as
// it is.

template <std::floating_point T>
void SymmetricMatrix<T>::EigenValues(Vector* d) const {
    const int k = rangeExponent(elements());
    d->storage().resize(n_);
    if (n_ == 0) return;
    Matrix work = *this;
    if (k != 0) scaleWorkCopy(work.elements(), k);
    std::vector<T> e(n_);
    TridiagonalReduction<false>(DenseRows<T>{work.elements().data(), n_}, n_, d->GetHandle(),
                                e.data());
    SymmLQ<T>(nullptr, n_, d->GetHandle(), e.data());
    if (k != 0) scaleBack(d->elements(), k);
}

template <std::floating_point T>
void SymmetricMatrix<T>::EigenValuesAndVectors(Vector* d, Matrix* V) const {
    const int k = rangeExponent(elements());
    *V = *this;
    d->storage().resize(n_);
    if (n_ == 0) return;
    if (k != 0) scaleWorkCopy(V->elements(), k);
    std::vector<T> e(n_);
    T* const z = V->elements().data();
    TridiagonalReduction<true>(DenseRows<T>{z, n_}, n_, d->GetHandle(), e.data());
    Transpose(V);
    {
        const records::MaskedFloatingPointFaults masked;  // for the BLAS's rotations
        SymmLQ(z, n_, d->GetHandle(), e.data());
    }
    Transpose(V);
    if (k != 0) scaleBack(d->elements(), k);
}

template void SymmetricMatrix<double>::EigenValues(OrvVectorDouble*) const;
template void SymmetricMatrix<double>::EigenValuesAndVectors(OrvVectorDouble*,
                                                             OrvMatrixDouble*) const;
template void SymmetricMatrix<float>::EigenValues(OrvVector*) const;
template void SymmetricMatrix<float>::EigenValuesAndVectors(OrvVector*, OrvMatrix*) const;
template void AutoRank(OrvVectorDouble*, OrvMatrixDouble*);
template void AutoRank(OrvVector*, OrvMatrix*);

}  // namespace numlib
