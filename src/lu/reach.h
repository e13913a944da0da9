// The extent of the non-zeros of triangular factors.
#pragma once

namespace lu {

/// How far row k of U and column k of U and L reach, as indices from 0; all beyond is zero.
struct Reach {
    int firstRow = 0;
    int lastRow = 0;
    int lastColumn = 0;
};

}  // namespace lu
