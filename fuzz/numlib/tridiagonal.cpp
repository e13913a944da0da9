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
    const auto file = fuzz::libraryFile(input, "tridiagonal.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const bool pivoting = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    using namespace numlib;
    if (twinDouble && pivoting) read<OrvFactoredDoubleTridiagonalWithPivoting>(name);
    if (twinDouble && !pivoting) read<OrvFactoredDoubleTridiagonalWithoutPivoting>(name);
    if (!twinDouble && pivoting) read<OrvFactoredTridiagonalWithPivoting>(name);
    if (!twinDouble && !pivoting) read<OrvFactoredTridiagonalWithoutPivoting>(name);
}
