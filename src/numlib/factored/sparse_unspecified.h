// A linear system given as a sparse matrix, whose storage and method are chosen at the first solve
// from its shape, size, band widths and density.
#pragma once

#include "numlib/band/band_gauss.h"
#include "numlib/factored/gauss.h"
#include "numlib/factored/qr_lq.h"
#include "numlib/sparse/sparse_gauss.h"
#include "numlib/sparse/sparse_matrix.h"
#include "numlib/structured/triangular_matrix.h"

namespace numlib {

/// The first solve analyses the matrix: up to 20 x 20 it is dense Gauss; a square matrix of band
/// cost l + u + min(l, u) up to 10 is band Gauss; a triangular one stays sparse below a density of
/// 0.1 and is dense triangular above it; a larger square one is reordered against fill-in and
/// becomes band Gauss when its reordered band cost is below 0.05 n or 100, else sparse Gauss up to
/// a density of 0.3 and dense Gauss above it; more rows than columns is dense QR, more columns
/// than rows dense LQ (least squares, least norm). Later matrices of the same pattern go straight
/// into the chosen store through `TransferMatrix`. Sparse QR and LQ are not implemented: choosing
/// them is fatal.
class OrvFactoredDoubleSparseUnspecified : public OrvObject,
                                           public Numbered<OrvFactoredDoubleSparseUnspecified> {
public:
    static constexpr const char* classText = "OrvFactoredDoubleSparseUnspecified class\n";

    enum Method {
        none,
        unanalyzed,
        fullLeft,
        sparseLeft,
        fullRight,
        sparseRight,
        bandGauss,
        fullGauss,
        sparseGauss,
        fullQR,
        sparseQR,
        fullLQ,
        sparseLQ
    };

    OrvFactoredDoubleSparseUnspecified() = default;
    explicit OrvFactoredDoubleSparseUnspecified(const OrvMatrixDoubleSparse& A) { *this = A; }
    /// Refused.
    OrvFactoredDoubleSparseUnspecified(const OrvFactoredDoubleSparseUnspecified& source);
    OrvFactoredDoubleSparseUnspecified& operator=(const OrvFactoredDoubleSparseUnspecified&) =
        delete;
    ~OrvFactoredDoubleSparseUnspecified() override = default;

    /// A copy of A, to be analysed at the next solve.
    OrvFactoredDoubleSparseUnspecified& operator=(const OrvMatrixDoubleSparse& A);

    /// sameStructure 0: A's elements, to be analysed at the next solve. Otherwise A must have the
    /// pattern analysed already: its values go into the chosen store. A is left empty.
    friend void TransferMatrix(OrvMatrixDoubleSparse* A, OrvFactoredDoubleSparseUnspecified* F,
                               char sameStructure) {
        F->transfer(A, sameStructure != 0);
    }
    /// bx holds b and receives x; analyses first if need be.
    friend void Solve(OrvFactoredDoubleSparseUnspecified* F, OrvVectorDouble* bx) { F->solve(bx); }

    Method method() const { return method_; }
    bool isOrdered() const { return ordered_; }
    int lowerBand() const { return lowerBand_; }
    int upperBand() const { return upperBand_; }
    /// Of the triangular methods; 1 for the others.
    double ConditionNumber();
    void PrintSelectedMethod() const;
    /// Frees the store of the present method; method 0.
    void Release();
    void PrintObject() const override {}

private:
    void analyze();
    void chooseTriangular(bool sparse);
    /// Reorders the square matrix; false when neither band nor sparse Gauss suits it then.
    bool chooseAfterReordering();
    void measureBands(OrvMatrixDoubleSparse& A);
    /// Every stored element of A into `store`(i, j) at its place, reordered when `ordered_`.
    template <class Store>
    void pour(const OrvMatrixDoubleSparse& A, Store store) const;
    void transfer(OrvMatrixDoubleSparse* A, bool sameStructure);
    void solve(OrvVectorDouble* bx);
    [[noreturn]] void refuseMethod() const;

    Method method_ = none;
    bool analyzed_ = false;
    bool ordered_ = false;
    int numRows_ = 0;
    int numColumns_ = 0;
    int lowerBand_ = 0;
    int upperBand_ = 0;
    int bandCost_ = 0;
    int numElements_ = 0;
    OrvVectorInt rowOrder_;  ///< the new place of each row and column, when ordered
    OrvVectorInt columnOrder_;
    OrvMatrixDoubleSparse matrix_;  ///< until the analysis, then the sparse triangular store
    OrvMatrixDoubleLeft left_;
    OrvMatrixDoubleRight right_;
    OrvFactoredDoubleBandGauss band_;
    OrvFactoredDoubleGauss gauss_;
    OrvFactoredDoubleSparseGauss sparseGauss_;
    OrvFactoredDoubleQR qr_;
    OrvFactoredDoubleLQ lq_;
    OrvVectorDouble reordered_;
};

}  // namespace numlib
