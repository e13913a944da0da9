// The blocks of a matrix of dense blocks, kept row by row in ascending block column.
#pragma once

#include <concepts>
#include <map>
#include <vector>

#include "numlib/containers/dense_matrix.h"

namespace numlib {

/// Block rows and block columns count from 1. A block stays where it is while others come and go.
template <std::floating_point T>
class BlockRows {
public:
    using Matrix = DenseMatrix<T>;
    using Row = std::map<int, Matrix>;  ///< by block column

    BlockRows() = default;
    explicit BlockRows(int count) : rows_(std::max(count, 0)) {}

    int count() const { return static_cast<int>(rows_.size()); }
    Row& row(int i) { return rows_[i - 1]; }
    const Row& row(int i) const { return rows_[i - 1]; }

    /// Null when absent.
    Matrix* find(int i, int j) {
        const auto found = row(i).find(j);
        return found == row(i).end() ? nullptr : &found->second;
    }
    const Matrix* find(int i, int j) const {
        const auto found = row(i).find(j);
        return found == row(i).end() ? nullptr : &found->second;
    }

    /// Takes the storage of `block`, which is left empty; null if (i, j) is taken.
    Matrix* insert(int i, int j, Matrix* block) {
        const auto [place, inserted] = row(i).try_emplace(j);
        if (!inserted) return nullptr;
        place->second.swap(*block);
        return &place->second;
    }
    void remove(int i, int j) { row(i).erase(j); }
    void clear() {
        for (Row& blocks : rows_) blocks.clear();
    }
    int blockCount() const {
        int total = 0;
        for (const Row& blocks : rows_) total += static_cast<int>(blocks.size());
        return total;
    }

private:
    std::vector<Row> rows_;
};

/// What a factorization takes from a matrix of blocks.
template <class M, class T>
concept MatrixOfBlocks = requires(const M& m) {
    { m.numVariables() } -> std::convertible_to<int>;
    { m.blocks() } -> std::convertible_to<const BlockRows<T>&>;
};

}  // namespace numlib
