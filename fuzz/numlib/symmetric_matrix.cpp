// The files of the symmetric matrices, OrvMatrixSymmetric and OrvMatrixDoubleSymmetric, text and
// binary: their file constructors and Load.
#include <cstdint>

#include "library_file.h"
#include "numlib/structured/symmetric_matrix.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "symmetric.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool twinDouble = fuzz::pickFlag(choice);
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const fuzz::QuietStandardError quiet;
    fuzz::forTwin(twinDouble, [&]<class T>(T) {
        const auto S = fuzz::readObject<numlib::SymmetricMatrix<T>>(file->path, binary, construct);
        const std::int64_t n = S.numRows();
        fuzz::requireShape(std::ssize(S.elements()) == n * (n + 1) / 2);
        if (n > 0) {
            fuzz::keep(S.GetValue(1, 1));
            fuzz::keep(S.GetValue(S.numRows(), 1));
        }
    });
}
