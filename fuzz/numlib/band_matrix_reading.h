// How both band matrix harnesses read: the leading byte chooses the element type, the reading
// member and the matrix read over; what was read is then scanned through the band's own access.
#pragma once

#include <type_traits>

#include "library_file.h"
#include "numlib/band/band_matrix.h"

namespace fuzz {

/// Bits 0-1 of `choice`: double, float or int; bit 2: the constructor, else Load; bit 3: over a
/// matrix of 3 rows and bands 1 and 2. `read(A, construct)` fills *A from the file.
template <class Read>
void readBandMatrix(unsigned choice, Read read) {
    const auto readInto = [&]<class T>(numlib::BandMatrix<T> A) {
        read(&A, (choice & 4) != 0);
        int i = 0;
        int j = 0;
        A.MaxAbs(&i, &j);
        for (int row = 1; row <= A.numRows(); ++row) {
            for (int column = A.firstColumn(row); column <= A.lastColumn(row); ++column)
                A(row, column) = A(row, column) / 2;
        }
    };
    const int rows = (choice & 8) != 0 ? 3 : 0;
    switch (choice & 3) {
        case 1: readInto(numlib::OrvMatrixBand(rows, rows, 1, 2)); break;
        case 2: readInto(numlib::OrvMatrixIntBand(rows, rows, 1, 2)); break;
        default: readInto(numlib::OrvMatrixDoubleBand(rows, rows, 1, 2)); break;
    }
}

}  // namespace fuzz
