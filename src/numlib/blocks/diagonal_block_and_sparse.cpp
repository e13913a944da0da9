// The block Gauss-Seidel solve of diagonal blocks with sparse couplings, and the insertion of each
// form of block.
#include "numlib/blocks/diagonal_block_and_sparse.h"

#include <utility>

#include "numlib/structured/triangular_products.h"

namespace numlib {
namespace {

/// The kind each form of matrix inserts, and its order.
template <class T>
constexpr auto kindOfMatrix(const DenseMatrix<T>*) {
    return DiagonalBlockAndSparse<T>::dense;
}
template <class T>
constexpr auto kindOfMatrix(const TriangularMatrix<T, Triangle::lower>*) {
    return DiagonalBlockAndSparse<T>::lower;
}
template <class T>
constexpr auto kindOfMatrix(const TriangularMatrix<T, Triangle::upper>*) {
    return DiagonalBlockAndSparse<T>::upper;
}
template <class T>
constexpr auto kindOfMatrix(const SymmetricMatrix<T>*) {
    return DiagonalBlockAndSparse<T>::symmetric;
}
template <class T>
constexpr auto kindOfMatrix(const BandGauss<T>*) {
    return DiagonalBlockAndSparse<T>::band;
}
template <class T>
constexpr auto kindOfMatrix(const BandMatrix<T>*) {
    return DiagonalBlockAndSparse<T>::band;
}
template <class T>
constexpr auto kindOfMatrix(const SparseMatrix<T>*) {
    return DiagonalBlockAndSparse<T>::sparse;
}

/// The order of a square block, or -1 for one that is not square.
template <class Matrix>
int orderOf(const Matrix& A) {
    return A.numRows() == A.numColumns() ? A.numRows() : -1;
}

}  // namespace

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::Initialize(int numVariables, int numBlocks) {
    this->drawNumber();
    setUp(numVariables, numBlocks);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::setUp(int numVariables, int numBlocks) {
    if (numBlocks < 0 || numVariables < 0 || (numBlocks > 0 && numVariables < numBlocks)) {
        outOfRange();
    }
    blocks_ = numBlocks > 0 ? std::make_unique<Block[]>(numBlocks + 1) : nullptr;
    numBlocks_ = numBlocks;
    numVariables_ = numVariables;
    iterations_ = 0;
    maxIterations_ = numVariables;
    tolAbs_ = Traits::tolAbs;
    tolRel_ = Traits::tolRel;
    ChangeDimensions(0, &x_);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::outOfRange() const {
    OrvFatalError("%s%s", Traits::classText, reason::indexOutOfRange);
}

template <std::floating_point T>
auto DiagonalBlockAndSparse<T>::block(int k) -> Block& {
    if (k < 1 || k > numBlocks_) outOfRange();
    return blocks_[k];
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::SetStartX(Vector* x0) {
    if (x0->Size() != numVariables_) {
        OrvFatalError("%s%sSetStartX", Traits::classText, reason::indexOutOfRange);
    }
    Swap(x0, &x_);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::requireCoupling(int order, const Sparse& S) const {
    if (S.numColumns() != numVariables_ || S.numRows() != order || order < 1) outOfRange();
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::requireKind(const Block& b, Kind kind, bool first) const {
    const bool sameKind = kind == sparse ? b.kind == band || b.kind == sparse : b.kind == kind;
    if (!(sameKind || (first && b.kind == undefined))) {
        OrvFatalError("%sImpossible to Insert a different element", Traits::classText);
    }
}

template <std::floating_point T>
auto DiagonalBlockAndSparse<T>::admit(int k, int order, Kind kind, const Sparse* S) -> Block& {
    Block& b = block(k);
    if (S != nullptr) requireCoupling(order, *S);
    requireKind(b, kind, S != nullptr);
    if (S == nullptr && order != b.order()) outOfRange();
    return b;
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::Insert(int k, double d, Sparse* S) {
    Block& b = block(k);
    requireCoupling(1, *S);
    if (d == 0) OrvFatalError("%sSingular Matrix %d", Traits::classText, k);
    requireKind(b, number, true);
    b.kind = number;
    b.store.template emplace<T>(static_cast<T>(d));
    Swap(S, &b.coupling);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::Insert(int k, double d) {
    Block& b = block(k);
    if (d == 0) OrvFatalError("%sSingular Matrix %d", Traits::classText, k);
    admit(k, 1, number, nullptr);
    b.store.template emplace<T>(static_cast<T>(d));
}

template <std::floating_point T>
template <class Matrix>
void DiagonalBlockAndSparse<T>::insert(int k, Matrix* A, Sparse* S) {
    Block& b = admit(k, orderOf(*A), kindOfMatrix(A), S);
    Kind kind = kindOfMatrix(A);
    if constexpr (std::same_as<Matrix, DenseMatrix<T>>) {
        ReplaceOrvMatrixWithOrvFactored(A, &b.store.template emplace<FactoredGauss<T>>());
    } else if constexpr (std::same_as<Matrix, SymmetricMatrix<T>>) {
        ReplaceOrvMatrixWithOrvFactored(A, &b.store.template emplace<FactoredSymmetric<T>>());
    } else if constexpr (std::same_as<Matrix, BandGauss<T>>) {
        b.store.template emplace<BandGauss<T>>() = *A;
        Delete(A);
    } else if constexpr (std::same_as<Matrix, BandMatrix<T>>) {
        ReplaceOrvMatrixWithOrvFactored(A, &b.store.template emplace<BandGauss<T>>());
    } else if constexpr (std::same_as<Matrix, Sparse>) {
        int lowerBand = 0;
        int upperBand = 0;
        A->GetBandWidths(&lowerBand, &upperBand);
        if (lowerBand > 99 || upperBand > 99) {
            ReplaceOrvMatrixWithOrvFactored(A, &b.store.template emplace<SparseGauss<T>>());
        } else {
            kind = band;
            ReplaceOrvMatrixWithOrvFactored(A, &b.store.template emplace<BandGauss<T>>());
        }
    } else {
        if (!std::holds_alternative<Matrix>(b.store)) b.store.template emplace<Matrix>();
        Swap(A, &std::get<Matrix>(b.store));
    }
    b.kind = kind;
    if (S != nullptr) Swap(S, &b.coupling);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::solveBlock(Block& b, Vector* q) {
    std::visit(
        [&]<class Store>(Store& store) {
            if constexpr (std::same_as<Store, T>) {
                (*q)[1] /= store;
            } else if constexpr (!std::same_as<Store, std::monostate>) {
                if constexpr (requires { Solve(&store, q); }) {
                    Solve(&store, q);
                } else {
                    Solve(store, q);
                }
            }
        },
        b.store);
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::solve(Vector* bx) {
    if (bx->Size() != numVariables_) outOfRange();
    int covered = 0;
    for (int k = 1; k <= numBlocks_; ++k) {
        if (blocks_[k].kind == undefined) {
            OrvFatalError("%sDiagonal Matrix %d is not initialized", Traits::classText, k);
        }
        covered += blocks_[k].order();
    }
    if (covered != numVariables_) outOfRange();
    if (numVariables_ == 0) return;
    if (x_.Size() == 0) ChangeDimensions(numVariables_, &x_);

    p_ = x_;
    int i = 1;
    for (; i <= maxIterations_; ++i) {
        int first = 1;
        for (int k = 1; k <= numBlocks_; ++k) {
            Block& b = blocks_[k];
            q_.GetOrvVectorDouble(b.order(), first, *bx);
            Product(b.coupling, p_, &product_);
            q_ -= product_;
            solveBlock(b, &q_);
            p_.SetOrvVectorDouble(first, q_);
            first += b.order();
        }
        product_ = p_;
        product_ -= x_;
        if (tolRel_ * p_.Norm2() + tolAbs_ > product_.Norm2()) break;
        x_ = p_;
    }
    *bx = p_;
    iterations_ = i;
}

template <std::floating_point T>
void DiagonalBlockAndSparse<T>::PrintObject() const {
    static constexpr const char* kindNames[] = {"Undefined",      "",
                                                "GENERIC_MATRIX", "BAND_MATRIX",
                                                "SPARSE_MATRIX",  "LEFT_MATRIX",
                                                "RIGHT_MATRIX",   "SYMMETRIC_MATRIX"};
    OrvPrintToFile(Traits::caption, this->objectNumber());
    OrvPrintToFile("\nNumber of Variables %d", numVariables_);
    OrvPrintToFile("\nNumber of Diagonal Matrices %d", numBlocks_);
    if (numBlocks_ == 0) return;
    OrvPrintToFile("\nDiagonal matrices type\n");
    for (int k = 1; k <= numBlocks_; ++k) {
        const Kind kind = blocks_[k].kind;
        OrvPrintToFile("\n %d %s", k, kind == number ? Traits::numberLabel : kindNames[kind]);
    }
}

template class DiagonalBlockAndSparse<double>;
template class DiagonalBlockAndSparse<float>;
template void DiagonalBlockAndSparse<double>::insert(int, DenseMatrix<double>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int,
                                                     TriangularMatrix<double, Triangle::lower>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int,
                                                     TriangularMatrix<double, Triangle::upper>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int, SymmetricMatrix<double>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int, BandGauss<double>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int, BandMatrix<double>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<double>::insert(int, SparseMatrix<double>*,
                                                     SparseMatrix<double>*);
template void DiagonalBlockAndSparse<float>::insert(int, DenseMatrix<float>*, SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, TriangularMatrix<float, Triangle::lower>*,
                                                    SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, TriangularMatrix<float, Triangle::upper>*,
                                                    SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, SymmetricMatrix<float>*,
                                                    SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, BandGauss<float>*, SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, BandMatrix<float>*, SparseMatrix<float>*);
template void DiagonalBlockAndSparse<float>::insert(int, SparseMatrix<float>*,
                                                    SparseMatrix<float>*);

}  // namespace numlib
