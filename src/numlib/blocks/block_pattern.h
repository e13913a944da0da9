// Which blocks of a square matrix of blocks exist: the block-level sibling of the coefficient
// pattern, counted in blocks, with the sizes of the diagonal blocks.
#pragma once

#include "numlib/blocks/existence_pattern.h"

namespace numlib {

/// Block (i, j) is made of the variables of diagonal block i (rows) and diagonal block j
/// (columns). Beyond the shared pattern: the block sizes and their sum, mean band widths, the
/// Jacobian's cost per group in variables and a symmetric greedy reordering.
class OrvMatricesExistence : public ExistencePattern, public Numbered<OrvMatricesExistence> {
public:
    static constexpr const char* classText = "OrvMatricesExistence class\n";

    OrvMatricesExistence() : ExistencePattern(texts) {}
    /// n x n blocks for n sizes, each at least 1.
    explicit OrvMatricesExistence(const OrvVectorInt& blockSizes) : OrvMatricesExistence() {
        setSizes(blockSizes);
    }
    OrvMatricesExistence(const OrvMatricesExistence& other)
        : ExistencePattern(other),
          Numbered(other),
          blockSizes_(other.blockSizes_),
          numVariables_(other.numVariables_) {}
    ~OrvMatricesExistence() override = default;

    /// The object keeps its number.
    OrvMatricesExistence& operator=(const OrvMatricesExistence& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    /// Empty, of that size, with a new number; the block sizes stay.
    void Initialize(int rows, int columns) {
        setDimensions(rows, columns);
        drawNumber();
    }
    /// Empty, n x n blocks of these sizes, with a new number.
    void Initialize(const OrvVectorInt& blockSizes) {
        setSizes(blockSizes);
        drawNumber();
    }
    /// Takes B's sizes and blocks.
    void Copy(const OrvMatricesExistence& B);

    int numVariables() const { return numVariables_; }
    const OrvVectorInt& blockSizes() const { return blockSizes_; }

    /// Block band widths, and the means of each block row's reach below and above the diagonal
    /// (truncated); also kept as fields.
    void GetBandWidths(int* lowerBand, int* upperBand);
    int lowerBand() const { return lowerBand_; }
    int upperBand() const { return upperBand_; }
    int meanLowerBand() const { return meanLowerBand_; }
    int meanUpperBand() const { return meanUpperBand_; }

    /// The system evaluations of a Jacobian by groups: for each group the largest block among its
    /// columns. Needs the analysis.
    int jacobianCalls() const;

    /// The symmetric greedy ordering: the block whose elimination costs least (its row's other
    /// blocks times the blocks of the rows it meets) first. `reordered` receives the permuted
    /// pattern and sizes; it may be this pattern.
    void SymmetricReordering(OrvMatricesExistence* reordered, OrvVectorInt* rowPosition,
                             OrvVectorInt* columnPosition) const;

    void PrintStructureAnalysis();
    void PrintAnalysis();
    void PrintObject() const override;

    // Behind the free functions below.

    void setSizes(const OrvVectorInt& blockSizes);
    void exchangeWith(OrvMatricesExistence* other);
    void clear() { setDimensions(0, 0); }

private:
    static constexpr Texts texts{classText, "GaussFillingUp"};

    void printStatistics();
    /// The blocks in the order of SymmetricReordering.
    std::vector<int> symmetricOrder() const;

    OrvVectorInt blockSizes_;
    int numVariables_ = 0;
    int meanLowerBand_ = 0;
    int meanUpperBand_ = 0;
};

/// Empty, 0 x 0; the block sizes stay.
inline void Delete(OrvMatricesExistence* A) {
    A->clear();
}
/// Empty, n x n blocks of these sizes; the number stays.
inline void ChangeDimensions(const OrvVectorInt& blockSizes, OrvMatricesExistence* A) {
    A->setSizes(blockSizes);
}
/// Exchanges blocks, sizes and dimensions; the numbers stay.
inline void Swap(OrvMatricesExistence* A, OrvMatricesExistence* B) {
    A->exchangeWith(B);
}

}  // namespace numlib
