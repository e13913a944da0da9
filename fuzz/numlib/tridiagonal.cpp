// The file of the factored tridiagonal matrices, with and without interchanges, in both
// precisions: their file constructors, and the determinant and a solve that a caller goes on to.
#include "numlib/factored/tridiagonal.h"
#include "library_file.h"

namespace {

template <class Factored>
void read(const std::string& name) {
    Factored F(name);
    const int n = F.numRows();
    typename Factored::Vector b(n);
    b = 1;
    typename Factored::Vector x;
    Solve(&F, b, &x);
    fuzz::keep(F.Determinant());
    fuzz::keep(x[n]);
}

}  // namespace

FUZZ_HARNESS(input) {
    fuzz::LibraryInput file(input);
    const bool twinDouble = file.pickFlag();
    const bool pivoting = file.pickFlag();
    const std::string name = file.write("tridiagonal.dat");
    const fuzz::QuietStandardError quiet;
    using namespace numlib;
    if (twinDouble && pivoting) read<OrvFactoredDoubleTridiagonalWithPivoting>(name);
    if (twinDouble && !pivoting) read<OrvFactoredDoubleTridiagonalWithoutPivoting>(name);
    if (!twinDouble && pivoting) read<OrvFactoredTridiagonalWithPivoting>(name);
    if (!twinDouble && !pivoting) read<OrvFactoredTridiagonalWithoutPivoting>(name);
}
