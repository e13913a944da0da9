// Gauss elimination of a system given as four blocks, through the Schur complement of the first.
#include "numlib/blocks/four_blocks_gauss.h"

#include <algorithm>

#include "numlib/containers/elementwise.h"
#include "numlib/containers/matrix_vector_products.h"
#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"

namespace numlib {

namespace {

template <class M>
int rowsOf(const M* m) {
    return m->numRows();
}

bool allEqual(const std::vector<int>& sizes, int size) {
    return std::ranges::all_of(sizes, [&](int s) { return s == size; });
}

}  // namespace

template <std::floating_point T>
void FourBlocksGauss<T>::arm(int layout, FirstBlock a, Coupling b, Coupling c, Fourth d) {
    const int n1 = std::visit([](auto* m) { return rowsOf(m); }, a);
    const int n2 = std::visit([](auto* m) { return rowsOf(m); }, d);
    const auto shapeOf = [](const auto& m) {
        return std::visit([](auto* x) { return std::pair(x->numRows(), x->numColumns()); }, m);
    };
    if (n1 < 1 || n2 < 1 || std::visit([](auto* m) { return m->numColumns(); }, a) != n1 ||
        shapeOf(b) != std::pair(n1, n2) || shapeOf(c) != std::pair(n2, n1) ||
        shapeOf(d) != std::pair(n2, n2)) {
        OrvFatalError("%s%s", Traits::classText, reason::dimensionCheck);
    }
    int m = 0;
    int p = 0;
    int q = 0;
    if (layout >= 13) {
        // Every block of every part must have its place: one that does not would have S
        // written through the rows of another.
        const DiagonalBlocks& B = *std::get<DiagonalBlocks*>(b);
        const DiagonalBlocks& C = *std::get<DiagonalBlocks*>(c);
        const DiagonalBlockGauss<T>& A = *std::get<DiagonalBlockGauss<T>*>(a);
        m = B.numBlocks();
        p = m > 0 ? B.blockRowSizes().front() : 0;
        q = m > 0 ? B.blockColumnSizes().front() : 0;
        bool fits = m > 0 && allEqual(B.blockRowSizes(), p) && allEqual(B.blockColumnSizes(), q) &&
                    A.numBlocks() == m && allEqual(A.blockSizes(), p) && C.numBlocks() == m &&
                    allEqual(C.blockRowSizes(), q) && allEqual(C.blockColumnSizes(), p);
        if (fits && layout == 13) {
            const DiagonalBlocks& D = *std::get<DiagonalBlocks*>(d);
            fits = D.numBlocks() == m && allEqual(D.blockRowSizes(), q) &&
                   allEqual(D.blockColumnSizes(), q);
        } else if (fits && layout == 14) {
            const TridiagonalBlocks& D = *std::get<TridiagonalBlocks*>(d);
            fits = D.numBlocks() == m && D.blockSize() == q;
        } else if (fits) {
            const Band& D = *std::get<Band*>(d);
            fits = D.lowerBand() + 1 >= q && D.upperBand() + 1 >= q;
        }
        if (!fits) OrvFatalError("%s%s", Traits::classText, reason::dimensionCheck);
    }
    a_ = a;
    b_ = b;
    c_ = c;
    d_ = d;
    layoutCode_ = layout;
    n1_ = n1;
    n2_ = n2;
    numBlocks_ = m;
    blockRowsOfB_ = p;
    blockRowsOfC_ = q;
    schurFactorized_ = 0;
}

template <std::floating_point T>
void FourBlocksGauss<T>::solveFirst(Vector* x, bool transposed) {
    std::visit(
        [&](auto* A) {
            if (transposed) {
                TransposeSolve(A, x);
            } else {
                Solve(A, x);
            }
        },
        a_);
}

template <std::floating_point T>
void FourBlocksGauss<T>::multiply(const Coupling& M, const Vector& x, Vector* y,
                                  bool transposed) const {
    std::visit(
        [&](auto* block) {
            if (transposed) {
                TProduct(*block, x, y);
            } else {
                Product(*block, x, y);
            }
        },
        M);
}

template <std::floating_point T>
void FourBlocksGauss<T>::formByRows() {
    Dense& D = *std::get<Dense*>(d_);
    Vector q;
    Vector r;
    Vector row;
    for (int i = 1; i <= n2_; ++i) {
        q = std::visit(
            [&](auto* C) -> Vector {
                if constexpr (requires { C->GetRow(i); }) {
                    return C->GetRow(i);
                } else {
                    return {};
                }
            },
            c_);
        solveFirst(&q, true);
        multiply(b_, q, &r, true);
        D.GetRow(i, &row);
        row -= r;
        D.SetRow(i, row);
    }
}

template <std::floating_point T>
void FourBlocksGauss<T>::formByColumns() {
    Dense& D = *std::get<Dense*>(d_);
    const Dense& B = *std::get<Dense*>(b_);
    Vector q;
    Vector r;
    Vector column;
    for (int i = 1; i <= n2_; ++i) {
        B.GetColumn(i, &q);
        solveFirst(&q, false);
        multiply(c_, q, &r, false);
        D.GetColumn(i, &column);
        column -= r;
        D.SetColumn(i, column);
    }
}

template <std::floating_point T>
void FourBlocksGauss<T>::formByBlocks() {
    // Block g of C A^-1 B is C_g A_g^-1 B_g: column k of every block at once costs one solve.
    const DiagonalBlocks& B = *std::get<DiagonalBlocks*>(b_);
    const int m = numBlocks_;
    const int p = blockRowsOfB_;
    const int q = blockRowsOfC_;
    Vector w(n1_);
    Vector r;
    for (int k = 1; k <= q; ++k) {
        for (int g = 1; g <= m; ++g) {
            for (int i = 1; i <= p; ++i) w[(g - 1) * p + i] = B((g - 1) * p + i, k + (g - 1) * q);
        }
        solveFirst(&w, false);
        multiply(c_, w, &r, false);
        std::visit(
            [&](auto* D) {
                if constexpr (!std::same_as<decltype(D), Dense*>) {
                    for (int g = 1; g <= m; ++g) {
                        const int column = k + (g - 1) * q;
                        for (int i = (g - 1) * q + 1; i <= g * q; ++i) {
                            (*D)(i, column) = narrowTo<T>((*D)(i, column) - r[i]);
                        }
                    }
                }
            },
            d_);
    }
}

template <std::floating_point T>
void FourBlocksGauss<T>::formSchurComplement() {
    if (layoutCode_ >= 13) {
        formByBlocks();
    } else if (layoutCode_ % 4 == 2) {  // B dense, C sparse
        formByColumns();
    } else {
        formByRows();
    }
}

template <std::floating_point T>
void FourBlocksGauss<T>::factorizeSchurComplement() {
    std::visit(
        [&](auto* D) {
            using Kind = std::remove_pointer_t<decltype(D)>;
            if constexpr (std::same_as<Kind, Dense>) {
                gaussS_ = *D;
            } else if constexpr (std::same_as<Kind, DiagonalBlocks>) {
                diagonalBlocksS_ = *D;
            } else if constexpr (std::same_as<Kind, TridiagonalBlocks>) {
                tridiagonalBlocksS_ = *D;
            } else {
                bandS_ = *D;
            }
        },
        d_);
}

template <std::floating_point T>
void FourBlocksGauss<T>::solveSchurComplement(Vector* x) {
    switch (layoutCode_) {
        case 13: Solve(&diagonalBlocksS_, x); break;
        case 14: Solve(&tridiagonalBlocksS_, x); break;
        case 15: Solve(&bandS_, x); break;
        default: Solve(&gaussS_, x); break;
    }
}

template <std::floating_point T>
void FourBlocksGauss<T>::solve(Vector* bx) {
    if (layoutCode_ < 0) {
        OrvFatalError("Matrix Non Available%s%sSolve", Traits::classText, kind::function);
    }
    if (bx->Size() != numVariables()) {
        OrvFatalError("%s%s", Traits::classText, reason::indexOutOfRange);
    }
    Vector b1 = GetOrvVectorDouble(n1_, 1, *bx);
    Vector b2 = GetOrvVectorDouble(n2_, n1_ + 1, *bx);
    const bool first = schurFactorized_ == 0;
    schurFactorized_ = 1;
    Vector y = b1;
    solveFirst(&y, false);
    Vector r;
    multiply(c_, y, &r, false);
    b2 -= r;
    if (first) {
        formSchurComplement();
        factorizeSchurComplement();
    }
    solveSchurComplement(&b2);
    multiply(b_, b2, &r, false);
    b1 -= r;
    solveFirst(&b1, false);
    bx->SetOrvVectorDouble(1, b1);
    bx->SetOrvVectorDouble(n1_ + 1, b2);
}

template <std::floating_point T>
void FourBlocksGauss<T>::PrintObject() const {
    OrvPrintToFile("\nOrvFactoredFourBlocks No. %d", this->objectNumber());
    OrvPrintToFile("\nNumber of Variables %d", numVariables());
}

template class FourBlocksGauss<double>;

}  // namespace numlib
