// The block-tridiagonal matrix, stored by row runs.
#include "numlib/blocks/tridiagonal_block_matrix.h"

#include <algorithm>

#include "numlib/core/print_file.h"

namespace numlib {

std::pair<std::vector<int>, std::vector<int>> tridiagonalBlockRuns(int numRows, int blockSize) {
    if (numRows < 0 || blockSize < 1 || numRows % blockSize != 0) {
        OrvFatalError("Wrong number of rows");
    }
    std::vector<int> first(numRows);
    std::vector<int> last(numRows);
    for (int i = 0; i < numRows; ++i) {
        const int block = i / blockSize;  // from 0
        first[i] = std::max(1, (block - 1) * blockSize + 1);
        last[i] = std::min(numRows, (block + 2) * blockSize);
    }
    return {first, last};
}

template <std::floating_point T>
TridiagonalBlockMatrix<T>::TridiagonalBlockMatrix(TridiagonalBlockMatrix&& source) noexcept
    : Numbered<TridiagonalBlockMatrix>(std::move(source)) {
    swap(source);  // NOLINT(bugprone-use-after-move): only the number has been taken
}

template <std::floating_point T>
TridiagonalBlockMatrix<T>& TridiagonalBlockMatrix<T>::operator=(
    TridiagonalBlockMatrix&& source) noexcept {
    swap(source);
    return *this;
}

template <std::floating_point T>
void TridiagonalBlockMatrix<T>::swap(TridiagonalBlockMatrix& other) {
    runs_.swap(other.runs_);
    std::swap(blockSize_, other.blockSize_);
}

template <std::floating_point T>
void TridiagonalBlockMatrix<T>::Initialize(int numRows, int blockSize) {
    auto [first, last] = tridiagonalBlockRuns(numRows, blockSize);
    runs_.layOut(Traits::tridiagonalBlockText, std::move(first), std::move(last));
    blockSize_ = blockSize;
}

template <std::floating_point T>
void TridiagonalBlockMatrix<T>::PrintObject() const {
    OrvPrintToFile("\n%s No.%d\n", Traits::tridiagonalBlockName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n", numRows(), numColumns());
    printRunValues(runs_);
}

template <std::floating_point T>
void TridiagonalBlockMatrix<T>::PrintStructure() const {
    OrvPrintToFile("\n%s No.%d", Traits::tridiagonalBlockName, this->objectNumber());
    OrvPrintToFile("\nrows %d columns %d\n\n", numRows(), numColumns());
    printRunStructure(runs_, numColumns());
}

template class TridiagonalBlockMatrix<double>;

}  // namespace numlib
