// The tridiagonal factorizations: taking over and reading the diagonals, elimination, solves.
#include "numlib/factored/tridiagonal.h"

#include <cmath>
#include <utility>

#include "numlib/containers/container_file.h"
#include "numlib/core/constants.h"
#include "numlib/factored/saturating_product.h"

namespace numlib {

// What both share

template <std::floating_point T>
void FactoredTridiagonal<T>::requireOrder(bool valid, const char* why, const char* label) {
    if (!valid) fail(Traits::classText, why, kind::function, label);
}

template <std::floating_point T>
void FactoredTridiagonal<T>::failSingular() {
    OrvFatalError("%s Singular matrix", Traits::classText);
}

template <std::floating_point T>
void FactoredTridiagonal<T>::ReplaceDiagonals(Vector* lower, Vector* diagonal, Vector* upper) {
    const int n = diagonal->Size();
    requireOrder(n > 2 && lower->Size() == n - 1 && upper->Size() == n - 1, reason::dimensionCheck,
                 "Constructor");
    // An alias cannot give up its elements: refused before anything is taken, so that no vector
    // of the caller's is left looking into what the object then owns.
    for (Vector* v : {lower, diagonal, upper}) v->storage().refuseIfAlias();
    const auto takeOver = [](Vector* mine, Vector* theirs) {
        Delete(mine);
        Swap(mine, theirs);
    };
    takeOver(&lower_, lower);
    takeOver(&diagonal_, diagonal);
    // One vector may hold both bands (the diagonal has another size): taken over once, copied
    // into the other.
    if (upper == lower) {
        upper_ = lower_;
    } else {
        takeOver(&upper_, upper);
    }
    n_ = n;
    sign_ = 1;
    factored_ = false;
}

template <std::floating_point T>
void FactoredTridiagonal<T>::readFile(const std::string& fileName) {
    const FileMessages messages{
        formatted("%s%s%sConstructor", Traits::classText, reason::cannotOpen, kind::function),
        formatted("%s%s%sConstructor", Traits::classText, reason::cannotRead, kind::function)};
    ContainerReader file(fileName, Encoding::text, messages);
    const int n = file.read<int>();
    requireOrder(n > 2, reason::dimensionCheck, "Constructor");
    // The values are read before anything is sized by n, so a false count allocates nothing.
    const auto next = [&file] { return narrowTo<T>(file.read<double>()); };
    std::vector<T> lower;
    std::vector<T> diagonal;
    std::vector<T> upper;
    diagonal.push_back(next());
    upper.push_back(next());
    for (int i = 2; i < n; ++i) {
        lower.push_back(next());
        diagonal.push_back(next());
        upper.push_back(next());
    }
    lower.push_back(next());
    diagonal.push_back(next());
    Vector l(n - 1, lower.data());
    Vector d(n, diagonal.data());
    Vector u(n - 1, upper.data());
    ReplaceDiagonals(&l, &d, &u);
}

template <std::floating_point T>
void FactoredTridiagonal<T>::requireFactors() {
    requireOrder(n_ > 2, reason::dimensionCheck, "numRows < 3");
    if (factored_) return;
    Factorization();
    factored_ = true;
}

template <std::floating_point T>
void FactoredTridiagonal<T>::Factorize() {
    requireFactors();
}

template <std::floating_point T>
T FactoredTridiagonal<T>::Determinant() {
    requireFactors();
    SaturatingProduct product(sign_);
    for (const T d : diagonal_.elements()) product *= d;
    return narrowTo<T>(product.value<T>());
}

template <std::floating_point T>
void FactoredTridiagonal<T>::solve(const Vector& b, Vector* x) {
    requireOrder(n_ > 2, reason::dimensionCheck, "numRows < 3");
    requireOrder(b.Size() == n_, reason::dimensionCheck, "Solve");
    requireFactors();
    if (x != &b) *x = b;
    Solution(x->elements());
}

template <std::floating_point T>
void FactoredTridiagonal<T>::solve(const Matrix& B, Matrix* X) {
    requireOrder(n_ > 2, reason::dimensionCheck, "numRows < 3");
    requireOrder(B.numRows() == n_, reason::dimensionCheck, "Solve");
    requireFactors();
    if (X != &B) *X = B;
    Vector column;
    for (int j = 1; j <= X->numColumns(); ++j) {
        X->GetColumn(j, &column);
        Solution(column.elements());
        X->SetColumn(j, column);
    }
}

template <std::floating_point T>
void FactoredTridiagonal<T>::PrintObject() const {
    OrvPrintToFile("\n%s No. %d", Traits::name, this->objectNumber());
    if (factored_) {
        OrvPrintToFile("\n%s OrvFactored", Traits::name);
        return;
    }
    OrvPrintToFile("\nRows %d", n_);
    if (n_ < 3) return;
    const auto& l = lower_;
    const auto& d = diagonal_;
    const auto& u = upper_;
    OrvPrintToFile(Traits::firstRowFormat, double{d[1]}, double{u[1]});
    for (int i = 2; i < n_; ++i) {
        OrvPrintToFile(Traits::middleRowFormat, double{l[i - 1]}, double{d[i]}, double{u[i]});
    }
    OrvPrintToFile(Traits::lastRowFormat, double{l[n_ - 1]}, double{d[n_]});
}

// Without interchanges

template <std::floating_point T>
void FactoredTridiagonalWithoutPivoting<T>::Factorization() {
    T* l = this->lower_.GetHandle();
    T* d = this->diagonal_.GetHandle();
    const T* u = this->upper_.GetHandle();
    for (int i = 0; i + 1 < this->n_; ++i) {
        if (d[i] == 0) this->failSingular();
        l[i] = narrowTo<T>(double{l[i]} / d[i]);
        d[i + 1] = narrowTo<T>(d[i + 1] - double{u[i]} * l[i]);
    }
    if (d[this->n_ - 1] == 0) this->failSingular();
}

template <std::floating_point T>
void FactoredTridiagonalWithoutPivoting<T>::Solution(std::span<T> x) {
    const T* l = this->lower_.GetHandle();
    const T* d = this->diagonal_.GetHandle();
    const T* u = this->upper_.GetHandle();
    const int n = this->n_;
    for (int i = 1; i < n; ++i) x[i] = narrowTo<T>(x[i] - double{l[i - 1]} * x[i - 1]);
    x[n - 1] = narrowTo<T>(double{x[n - 1]} / d[n - 1]);
    for (int i = n - 2; i >= 0; --i) x[i] = narrowTo<T>((x[i] - double{u[i]} * x[i + 1]) / d[i]);
}

// With interchanges

template <std::floating_point T>
FactoredTridiagonalWithPivoting<T>::FactoredTridiagonalWithPivoting(const std::string& fileName) {
    this->readFile(fileName);
}

template <std::floating_point T>
void FactoredTridiagonalWithPivoting<T>::ReplaceDiagonals(Vector* lower, Vector* diagonal,
                                                          Vector* upper) {
    FactoredTridiagonal<T>::ReplaceDiagonals(lower, diagonal, upper);
    upper2_.assign(this->n_ - 1, T{0});
    swaps_.assign(this->n_, 0);
}

template <std::floating_point T>
void FactoredTridiagonalWithPivoting<T>::Factorization() {
    T* l = this->lower_.GetHandle();
    T* d = this->diagonal_.GetHandle();
    T* u = this->upper_.GetHandle();
    T* w = upper2_.data();
    const int n = this->n_;
    for (int i = 0; i + 1 < n; ++i) {
        const bool notLast = i + 2 < n;
        const double rowSize = std::abs(d[i]) + std::abs(u[i]);
        const double nextRowSize =
            std::abs(l[i]) + std::abs(d[i + 1]) + (notLast ? std::abs(u[i + 1]) : 0);
        if (rowSize == 0 || nextRowSize == 0) this->failSingular();
        const T diagonalShare = narrowTo<T>(std::abs(d[i]) / rowSize);
        const T lowerShare = narrowTo<T>(std::abs(l[i]) / nextRowSize);
        swaps_[i] = lowerShare > diagonalShare;
        if (swaps_[i]) {
            std::swap(l[i], d[i]);
            std::swap(d[i + 1], u[i]);
            if (notLast) std::swap(u[i + 1], w[i]);
            this->sign_ = -this->sign_;
        }
        if (d[i] == 0) this->failSingular();
        l[i] = narrowTo<T>(double{l[i]} / d[i]);
        d[i + 1] = narrowTo<T>(d[i + 1] - double{u[i]} * l[i]);
        if (notLast) u[i + 1] = narrowTo<T>(u[i + 1] - double{w[i]} * l[i]);
    }
    if (d[n - 1] == 0) this->failSingular();
}

template <std::floating_point T>
void FactoredTridiagonalWithPivoting<T>::Solution(std::span<T> x) {
    const T* l = this->lower_.GetHandle();
    const T* d = this->diagonal_.GetHandle();
    const T* u = this->upper_.GetHandle();
    const T* w = upper2_.data();
    const int n = this->n_;
    for (int i = 0; i + 1 < n; ++i) {
        if (swaps_[i]) std::swap(x[i], x[i + 1]);
        x[i + 1] = narrowTo<T>(x[i + 1] - double{l[i]} * x[i]);
    }
    x[n - 1] = narrowTo<T>(double{x[n - 1]} / d[n - 1]);
    x[n - 2] = narrowTo<T>((x[n - 2] - double{u[n - 2]} * x[n - 1]) / d[n - 2]);
    for (int i = n - 3; i >= 0; --i) {
        x[i] = narrowTo<T>((x[i] - (double{w[i]} * x[i + 2] + double{u[i]} * x[i + 1])) / d[i]);
    }
}

template class FactoredTridiagonal<double>;
template class FactoredTridiagonalWithoutPivoting<double>;
template class FactoredTridiagonalWithPivoting<double>;
template class FactoredTridiagonal<float>;
template class FactoredTridiagonalWithoutPivoting<float>;
template class FactoredTridiagonalWithPivoting<float>;

}  // namespace numlib
