// The files of the diagonal matrices, OrvMatrixDiagonal and OrvMatrixDoubleDiagonal, text and
// binary: their file constructors and Load.
#include "numlib/structured/diagonal_matrix.h"
#include "library_file.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "diagonal.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const fuzz::QuietStandardError quiet;
    fuzz::forTwin(twinDouble, [&]<class T>(T) {
        const auto D = fuzz::readObject<numlib::DiagonalMatrix<T>>(file->path, binary, construct);
        const int n = D.numRows();
        fuzz::requireShape(std::ssize(D.elements()) == n);
        if (n > 0) {
            fuzz::keep(D.GetValue(1));
            fuzz::keep(D.GetValue(n));
        }
    });
}
