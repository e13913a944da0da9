// A flame on its grid.
#include "flame/solution.h"

#include <algorithm>

namespace flame {

Solution::Solution(int speciesCount, std::vector<double> grid)
    : FLAMESLOTS{speciesCount}, X(std::move(grid)), S(X.size() * NCOMP()) {}

void Solution::insert(int j, double position, std::vector<double> values) {
    X.insert(X.begin() + j, position);
    S.insert(S.begin() + j * NCOMP(), values.begin(), values.end());
    if (JFIX && *JFIX >= j) ++*JFIX;
}

void Solution::setFlowRate(double flowRate) {
    for (int j = 0; j < NPTS(); ++j) M(j) = flowRate;
}

void Solution::floorMassFractions(double floor, int ITHIRD) {
    for (int j = 0; j < NPTS(); ++j) {
        for (double& fraction : Y(j)) fraction = std::max(fraction, floor);
        Y(j)[ITHIRD] = 0.0;
    }
}

}  // namespace flame
