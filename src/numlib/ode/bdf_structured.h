// The stiff integrator for large systems whose Jacobian has a known structure: band or
// block-tridiagonal storage, with numerical Jacobians by groups of columns that share no row.
#pragma once

#include <functional>
#include <vector>

#include "numlib/band/band_gauss.h"
#include "numlib/band/band_matrix.h"
#include "numlib/blocks/tridiagonal_block_gauss.h"
#include "numlib/blocks/tridiagonal_block_matrix.h"
#include "numlib/ode/bdf.h"

namespace numlib {

/// Stores df/dy at (y, t) in J, whose shape the integrator has set; row i holds the derivatives of
/// f(i). Elements the function leaves alone keep their previous values.
using OdeBandJacobian = std::function<void(OrvVectorDouble& y, double t, OrvMatrixDoubleBand& J)>;
using OdeTridiagonalBlockJacobian =
    std::function<void(OrvVectorDouble& y, double t, OrvMatrixDoubleTridiagonalBlock& J)>;

/// A numerical Jacobian costs one evaluation of the system per group of columns that share no
/// row: l + u + 1 for a band, 3 x blockSize for three block diagonals, however large n is. Steps
/// allocate no memory.
class OrvOdeBdfStructuredDouble final : public OrvOdeBdfDouble {
public:
    /// The linear algebra of each form, by the number of the report.
    enum Form { band = 4, tridiagonalBlocks = 6 };

    /// J is zero outside the band of `lowerBand` diagonals below the main one and `upperBand`
    /// above it; bands of n or more are cut to n - 1, negative ones are fatal.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                              int upperBand);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                              int upperBand, OdeBandJacobian jacobian);
    /// J is zero outside the three block diagonals of square blocks of `blockSize`, which must
    /// divide n; blocks of 1 are the tridiagonal band.
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system,
                              int blockSize);
    void SetInitialConditions(const OrvVectorDouble& y0, double t0, OdeSystem system, int blockSize,
                              OdeTridiagonalBlockJacobian jacobian);

    Form form() const { return static_cast<Form>(factorizationType_); }
    /// Evaluations of the system that one numerical Jacobian costs.
    int evaluationsPerJacobian() const;

private:
    void setUpBand(const OrvVectorDouble& y0, double t0, OdeSystem system, int lowerBand,
                   int upperBand, JacobianMode mode);
    void setUpBlocks(const OrvVectorDouble& y0, double t0, OdeSystem system, int blockSize,
                     JacobianMode mode);

    void Jacobian() override;
    void AnalyticalJacobian() override;
    void BuildOrvMatrixG(double hl0) override;
    void SolveLinearSystem() override;
    void addJacobianProduct(double factor, std::span<const double> x, std::span<double> y) override;

    /// Perturbs the given columns at once, evaluates the system once, and hands each column's
    /// differences over the rows `rowsOf` gives it to `store`(i, j, value).
    template <class Rows, class Store>
    void differenceColumns(const std::vector<int>& columns, double floor, Rows rowsOf, Store store);
    void bandJacobian();
    void blockJacobian();

    OrvMatrixDoubleBand bandJacobian_;
    OrvMatrixDoubleBand bandG_;
    OrvFactoredDoubleBandGauss bandFactored_;
    OdeBandJacobian bandFunction_;

    OrvMatrixDoubleTridiagonalBlock blockJacobian_;
    OrvFactoredDoubleTridiagonalBlockGauss blockFactored_;
    OdeTridiagonalBlockJacobian blockFunction_;

    std::vector<int> columns_;  ///< of the group being differenced
    std::vector<double> increments_;
    std::vector<double> saved_;
    OrvVectorDouble fPerturbed_;
    OrvVectorDouble productIn_;
    OrvVectorDouble productOut_;
};

}  // namespace numlib
