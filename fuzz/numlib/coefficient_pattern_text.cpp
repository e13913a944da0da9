// The files of the coefficient pattern OrvMatrixCoefficientsExistence: its pattern file (the
// constructor and Load) and the text files of the sparse matrices (the constructors that take a
// precision); what was read is then analysed as a finite-difference Jacobian's pattern.
#include "library_file.h"
#include "numlib/blocks/coefficient_pattern.h"

/// Bits 0-1 of the leading byte: the pattern constructor, Load (over a pattern with an element),
/// or a double or float sparse file.
FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "pattern.txt");
    if (!file) return;
    numlib::OrvMatrixCoefficientsExistence pattern(3, 4);
    pattern(2, 3);
    switch (file->choice & 3) {
        case 0: pattern = numlib::OrvMatrixCoefficientsExistence(file->path); break;
        case 1: pattern.Load(file->path); break;
        case 2: pattern = numlib::OrvMatrixCoefficientsExistence(file->path, 0.0); break;
        default: pattern = numlib::OrvMatrixCoefficientsExistence(file->path, 0.0f); break;
    }
    pattern.FindDependence();
}
