// The BDF and Adams coefficients in Nordsieck form, from their generating polynomials.
#include "numlib/ode/method_tables.h"

namespace numlib {
namespace {

using Polynomial = MethodTables::PerOrder;

/// The coefficients of (x + 1)(x + 2) ... (x + degree), lowest power first. The first is degree!.
Polynomial risingProduct(int degree) {
    Polynomial c{1};
    for (int factor = 1; factor <= degree; ++factor) {
        for (int j = factor; j > 0; --j) c[j] = factor * c[j] + c[j - 1];
        c[0] *= factor;
    }
    return c;
}

}  // namespace

MethodTables SetBdfCoefficients() {
    MethodTables tables{
        .maxOrder = 5, .maxIterations = 4, .orderDownBias = 0.05, .orderUpBias = 0.25};
    tables.orderPreference.fill(0.8);
    tables.errorConstants[0] = 1;
    for (int q = 1; q <= tables.maxOrder; ++q) {
        const Polynomial c = risingProduct(q);
        for (int j = 0; j <= q; ++j) tables.methodCoefficients[q][j] = c[j] / c[1];
        tables.errorConstants[q] = c[0];
    }
    return tables;
}

MethodTables SetAdamsCoefficients() {
    MethodTables tables{
        .maxOrder = 12, .maxIterations = 2, .orderDownBias = 0.075, .orderUpBias = 0.07};
    tables.orderPreference.fill(0.875);
    tables.errorConstants[0] = 1;

    // The weights of the backward differences: 1, -1/2, -1/12, -1/24, -19/720 ...
    MethodTables::PerOrder gamma{1};
    double gammaSum = 0;
    for (int q = 1; q <= tables.maxOrder; ++q) {
        for (int i = 0; i < q; ++i) gamma[q] -= gamma[i] / (q + 1 - i);
        gammaSum += gamma[q - 1];

        const Polynomial d = risingProduct(q - 1);
        tables.methodCoefficients[q][0] = gammaSum;
        for (int j = 1; j <= q; ++j) tables.methodCoefficients[q][j] = d[j - 1] / (j * d[0]);
        tables.errorConstants[q] = -d[0] * q * (q + 1) * gamma[q];
    }
    return tables;
}

}  // namespace numlib
