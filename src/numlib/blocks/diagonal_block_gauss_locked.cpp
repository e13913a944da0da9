// The set-up of diagonal blocks with a locked coupling, and their block Jacobi iteration.
#include "numlib/blocks/diagonal_block_gauss_locked.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "numlib/io/loader.h"

namespace numlib {

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::Initialize(
    OrvMatrixDoubleDiagonalBlock* D, OrvMatrixDoubleSparseLockedByRows* L) {
    if (!D->isSquare()) fail(classText, reason::dimensionCheck, kind::function, "Initialize");
    const std::vector<int>& sizes = D->blockRowSizes();
    const int blocks = static_cast<int>(sizes.size());
    const int variables = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int rows = L->numRows();
    const bool perBlock = rows == blocks && L->numColumns() == blocks;
    if (perBlock && !std::ranges::all_of(sizes, [&](int size) { return size == sizes[0]; })) {
        OrvFatalError("%sDiagonal matrices has to equally dimensionated with rhis constructor",
                      classText);
    }
    if (blocks == 0 || (!perBlock && (rows != variables || L->numColumns() != variables))) {
        OrvFatalError("%sWrong constructor", classText);
    }
    numDiagonalMatrices_ = blocks;
    numVariables_ = variables;
    blockSize_ = sizes[0];
    blockSizes_ = OrvVectorInt(blocks, sizes.data());
    type_ = perBlock ? perBlockInMemory : perVariableInMemory;
    TakeMatrix(D, &F_);
    Swap(L, &L_);
    ChangeDimensions(numVariables_, &x_);
    maxIterations_ = numVariables_ + 50;
}

std::vector<int> OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::readBlockSizes(
    const std::string& fileName) {
    OrvLoad file(binaryFile, fileName);
    int count = 0;
    file >> count;
    // Grown block by block: a damaged count runs into the end of the file, not out of memory.
    std::vector<int> sizes;
    for (int j = 0; j < count; ++j) {
        file >> G_;
        if (G_.numRows() < 1 || G_.numRows() != G_.numColumns()) {
            fail(classText, reason::dimensionCheck, kind::function, "Initialize");
        }
        sizes.push_back(G_.numRows());
    }
    if (sizes.empty()) OrvFatalError("%sWrong constructor", classText);
    return sizes;
}

OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::Type
OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::fileType(
    const OrvMatrixDoubleSparseLockedByRows& L, const std::vector<int>& sizes) {
    const int blocks = static_cast<int>(sizes.size());
    const int variables = std::accumulate(sizes.begin(), sizes.end(), 0);
    const int rows = L.numRows();
    if (rows == blocks && L.numColumns() == blocks) {
        if (!std::ranges::all_of(sizes, [&](int size) { return size == sizes.back(); })) {
            OrvFatalError("%sDiagonal matrices has to equally dimensionated with rhis constructor",
                          classText);
        }
        return perBlockInFile;
    }
    if (rows != variables || L.numColumns() != variables) {
        OrvPrintToFile("\n Q.Rows() %d numDiagonalMatrices %d numVariables %d", rows, blocks,
                       variables);
        OrvFatalError("%sWrong constructor", classText);
    }
    return perVariableInFile;
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::takeSizes(const std::vector<int>& sizes) {
    numDiagonalMatrices_ = static_cast<int>(sizes.size());
    numVariables_ = std::accumulate(sizes.begin(), sizes.end(), 0);
    blockSize_ = sizes.back();
    blockSizes_ = OrvVectorInt(numDiagonalMatrices_, sizes.data());
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::Initialize(
    const char* fileName, OrvMatrixDoubleSparseLockedByRows* L) {
    const std::vector<int> sizes = readBlockSizes(fileName);
    const Type type = fileType(*L, sizes);
    Swap(L, &L_);
    blockFileName_ = fileName;
    takeSizes(sizes);
    type_ = type;
    ChangeDimensions(numVariables_, &x_);
    maxIterations_ = numVariables_ + 50;
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::SetBlockFile(const char* fileName) {
    const std::vector<int> sizes = readBlockSizes(fileName);
    // The iterate and the coupling stay, so the blocks must fit them; blocks in memory stay too.
    if (type_ != unset) {
        const int blocks = static_cast<int>(sizes.size());
        const int variables = std::accumulate(sizes.begin(), sizes.end(), 0);
        const bool fits =
            type_ == perBlockInFile || type_ == perBlockInMemory
                ? blocks == L_.numRows() &&
                      std::ranges::all_of(sizes, [&](int size) { return size == sizes[0]; })
                : variables == L_.numRows();
        const bool inMemory = type_ == perBlockInMemory || type_ == perVariableInMemory;
        if (!fits || variables != numVariables_ ||
            (inMemory && !std::ranges::equal(sizes, blockSizes_.elements()))) {
            fail(classText, reason::dimensionCheck, kind::function, "SetBlockFile");
        }
    }
    blockFileName_ = fileName;
    takeSizes(sizes);
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::solveFromFile() {
    OrvLoad file(binaryFile, blockFileName_);
    int count = 0;
    file >> count;
    const std::span<const double> y = y_.elements();
    const std::span<double> q = q_.elements();
    size_t position = 0;
    for (int j = 1; j <= numDiagonalMatrices_; ++j) {
        file >> G_;
        const int size = blockSizes_[j];
        if (G_.numRows() != size || G_.numColumns() != size) {
            fail(classText, reason::dimensionCheck, kind::function, "GaussJordanSolve");
        }
        ChangeDimensions(size, &segment_);
        std::ranges::copy(y.subspan(position, size), segment_.elements().begin());
        Solve(&G_, &segment_);
        std::ranges::copy(segment_.elements(), q.begin() + static_cast<std::ptrdiff_t>(position));
        position += size;
    }
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::ReplaceDiagonalBlocks(
    OrvMatrixDoubleDiagonalBlock* D) {
    const std::vector<int>& sizes = D->blockRowSizes();
    if (!D->isSquare() || !std::ranges::equal(sizes, blockSizes_.elements())) {
        fail(classText, reason::dimensionCheck, kind::function, "ReplaceDiagonalBlocks");
    }
    TakeMatrix(D, &F_);
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::SetStartValue(OrvVectorDouble* x0) {
    if (x0->Size() != numVariables_) {
        OrvFatalError("%s%sSetStartValue", classText, reason::indexOutOfRange);
    }
    Swap(x0, &x_);
}

int OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::GaussJordanSolve(OrvVectorDouble* bx) {
    if (type_ < perBlockInFile || type_ > perVariableInMemory) {
        OrvFatalError("%sWrong GaussJordanSolve type", classText);
    }
    const bool fromFile = type_ == perBlockInFile || type_ == perVariableInFile;
    if (bx->Size() != numVariables_) {
        fail(classText, reason::dimensionCheck, kind::function, "GaussJordanSolve");
    }
    const std::span<const double> b = bx->elements();
    q_ = x_;
    double previousDx = 0;
    int growth = 0;
    for (int i = 1;; ++i) {
        Product(L_, q_, &y_);
        const std::span<double> y = y_.elements();
        for (size_t k = 0; k < y.size(); ++k) y[k] = b[k] - y[k];
        if (fromFile) {
            solveFromFile();
        } else {
            Solve(&F_, &y_);
            Swap(&q_, &y_);
        }

        normDx_ = normX_ = 0;
        const std::span<const double> q = q_.elements();
        const std::span<const double> x = x_.elements();
        for (size_t k = 0; k < q.size(); ++k) {
            normDx_ += std::abs(q[k] - x[k]);
            normX_ += std::abs(q[k]);
        }
        x_ = q_;
        iterations_ = i;
        if (fromFile) {
            std::printf("\niter %d maxDx %e maxX %e", i, normDx_, normX_);
            std::fflush(stdout);
        }
        if (numVariables_ * tolAbs_ + tolRel_ * normX_ > normDx_) {
            *bx = x_;
            return converged;
        }
        if (i > 1) {
            growth = normDx_ > previousDx || normDx_ > 1000 ? growth + 1 : 0;
            if (growth > 10 || normDx_ > 10 * normX_ || normDx_ > 1e10) return diverging;
            if (i >= maxIterations_) {
                *bx = x_;
                return iterationLimit;
            }
        }
        previousDx = normDx_;
    }
}

void OrvFactoredDoubleDiagonalBlockGaussAndMatrixLocked::PrintObject() const {
    const double perVariable = numVariables_ > 0 ? 1.0 / numVariables_ : 0;
    OrvPrintToFile("\nOrvFactoredDiagonalBlockAndSparse No. %d", objectNumber());
    OrvPrintToFile("\nNumber of Variables %d", numVariables_);
    OrvPrintToFile("\nNumber of Diagonal Matrices %d", numDiagonalMatrices_);
    OrvPrintToFile("\nBlock dimensions for Diagonal Matrices");
    blockSizes_.PrintObject();
    OrvPrintToFile("\n\nSolution:");
    x_.PrintObject();
    OrvPrintToFile("\n\nIterations number: %d", iterations_);
    OrvPrintToFile("\nNormX: %e", normX_ * perVariable);
    OrvPrintToFile("\nNormdX: %e", normDx_ * perVariable);
}

}  // namespace numlib
