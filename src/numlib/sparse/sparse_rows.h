// Rows kept as singly linked lists in ascending column order, the pool of spare elements, and the
// kernels on such rows that the sparse matrix and the sparse Gauss factorization share.
#pragma once

#include <concepts>
#include <cstdint>
#include <new>
#include <span>
#include <vector>

#include "numlib/core/constants.h"
#include "numlib/core/errors.h"

namespace numlib {

/// One stored element of a row list.
template <class T>
struct SparseNode {
    int column = 0;
    T value = 0;
    SparseNode* next = nullptr;
};

using OrvSparseElement = SparseNode<double>;
using SparseElement = SparseNode<float>;

/// Spare elements, chained through their `next` fields. Elements given back go to the front, and
/// the front is taken first.
template <class T>
class SparseElementPool {
public:
    using Node = SparseNode<T>;

    SparseElementPool() = default;
    SparseElementPool(const SparseElementPool&) = delete;
    SparseElementPool& operator=(const SparseElementPool&) = delete;
    ~SparseElementPool() { release(); }

    /// The number of spare elements.
    int CountElements() const;
    int Count() const { return CountElements(); }
    friend void Delete(SparseElementPool* pool) { pool->release(); }

    /// The front element, or null when the pool is empty.
    Node* take() {
        Node* node = front_;
        if (node != nullptr) front_ = node->next;
        return node;
    }
    void give(Node* node) {
        node->next = front_;
        front_ = node;
    }
    /// Puts the list from `first` to `last` in front, keeping its order.
    void giveList(Node* first, Node* last) {
        last->next = front_;
        front_ = first;
    }
    Node* front() const { return front_; }

private:
    void release();

    Node* front_ = nullptr;
};

using OrvSparseElementPool = SparseElementPool<double>;
using OrvSparseElementPoolFloat = SparseElementPool<float>;

/// The table of row heads: slot 0 is unused, slot i holds the first element of row i. An absent
/// table is one without slots.
template <class T>
using RowTable = std::vector<SparseNode<T>*>;

namespace sparse_rows {

template <class T>
using Node = SparseNode<T>;

/// A new zero element of column j, from the pool while it holds one. Memory exhaustion is the
/// class's "No room in heap" error of `label`.
template <class T>
Node<T>* newNode(int j, SparseElementPool<T>* pool, const char* classText, const char* label) {
    Node<T>* node = pool != nullptr ? pool->take() : nullptr;
    if (node == nullptr) {
        node = new (std::nothrow) Node<T>;
        if (node == nullptr) fail(classText, reason::noRoomInHeap, kind::function, label);
    }
    node->column = j;
    node->value = 0;
    node->next = nullptr;
    return node;
}

/// Frees the element, or gives it to the pool.
template <class T>
void discard(Node<T>* node, SparseElementPool<T>* pool) {
    if (pool != nullptr) {
        pool->give(node);
    } else {
        delete node;
    }
}

/// The element of column j, or null; the walk stops at the first larger column.
template <class T>
Node<T>* find(Node<T>* head, int j) {
    for (; head != nullptr && head->column <= j; head = head->next) {
        if (head->column == j) return head;
    }
    return nullptr;
}

/// The element of column j, inserted at its place with value 0 when absent.
template <class T>
Node<T>* findOrInsert(Node<T>*& head, int j, SparseElementPool<T>* pool, const char* classText,
                      const char* label) {
    Node<T>** link = &head;
    while (*link != nullptr && (*link)->column < j) link = &(*link)->next;
    if (*link != nullptr && (*link)->column == j) return *link;
    Node<T>* node = newNode(j, pool, classText, label);
    node->next = *link;
    *link = node;
    return node;
}

/// Unlinks the element of column j; returns it, or null when the row has none.
template <class T>
Node<T>* unlink(Node<T>*& head, int j) {
    Node<T>** link = &head;
    while (*link != nullptr && (*link)->column < j) link = &(*link)->next;
    if (*link == nullptr || (*link)->column != j) return nullptr;
    Node<T>* node = *link;
    *link = node->next;
    node->next = nullptr;
    return node;
}

/// Links an unlinked element at its ordered place; the row must not hold its column.
template <class T>
void linkOrdered(Node<T>*& head, Node<T>* node) {
    Node<T>** link = &head;
    while (*link != nullptr && (*link)->column < node->column) link = &(*link)->next;
    node->next = *link;
    *link = node;
}

template <class T>
Node<T>* last(Node<T>* head) {
    if (head == nullptr) return nullptr;
    while (head->next != nullptr) head = head->next;
    return head;
}

template <class T>
int length(const Node<T>* head) {
    int count = 0;
    for (; head != nullptr; head = head->next) ++count;
    return count;
}

/// Frees a whole row, or gives it to the pool in front, keeping its order.
template <class T>
void clear(Node<T>*& head, SparseElementPool<T>* pool) {
    if (head == nullptr) return;
    if (pool != nullptr) {
        pool->giveList(head, last(head));
    } else {
        while (head != nullptr) {
            Node<T>* next = head->next;
            delete head;
            head = next;
        }
    }
    head = nullptr;
}

/// A copy of a row list.
template <class T, class Source>
Node<T>* copy(const SparseNode<Source>* head, SparseElementPool<T>* pool, const char* classText,
              const char* label) {
    Node<T>* first = nullptr;
    Node<T>** link = &first;
    for (; head != nullptr; head = head->next) {
        Node<T>* node = newNode(head->column, pool, classText, label);
        node->value = static_cast<T>(head->value);
        *link = node;
        link = &node->next;
    }
    return first;
}

/// Frees every row of the table (all slots but 0); the table stays.
template <class T>
void clearAll(RowTable<T>& rows, SparseElementPool<T>* pool) {
    for (std::size_t i = 1; i < rows.size(); ++i) clear(rows[i], pool);
}

/// A table of rows + 1 empty slots. Memory exhaustion is the class's error of `label`.
template <class T>
RowTable<T> newTable(std::int64_t rows, const char* classText, const char* label) {
    try {
        return RowTable<T>(static_cast<std::size_t>(std::max<std::int64_t>(rows, 0) + 1), nullptr);
    } catch (const std::bad_alloc&) {
        fail(classText, reason::noRoomInHeap, kind::function, label);
    } catch (const std::length_error&) {
        fail(classText, reason::noRoomInHeap, kind::function, label);
    }
}

/// Writes the pattern map of the rows to the print file, one character per column ("*" for a
/// stored diagonal element, "x" for another, "." for none), and its legend.
template <class T>
void printPatternMap(std::span<Node<T>* const> rows, int numColumns);

/// The texts of the triangular solves of one class.
struct SolveTexts {
    const char* classText;
    const char* sizeLabel;           ///< of the forward and backward solves
    const char* transposedLabel;     ///< of the transposed solves
    const char* nonRight;            ///< fatal, with the class text
    const char* nonLeft;             ///< fatal, with the class text
    const char* singular;            ///< noted, with the class text
    const char* singularTransposed;  ///< noted, with the class text
};

/// How the lower solve treats a row: the matrix's refuses an element beyond a non-zero diagonal,
/// the factorization's ignores it.
enum class BeyondDiagonal { refuse, ignore };

/// How the transposed upper solve treats a row that starts right of its diagonal: the matrix's
/// refuses it, the factorization's notes the column that the elimination passed over as singular.
enum class MissingDiagonal { refuse, singular };

// The solves take the rows 1..n and overwrite x, which holds b, with the solution. They skip the
// zero head (forward) or tail (backward) of b. Sums are formed in double and a single-precision
// result saturates.

template <class T>
void solveRight(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts);
template <class T>
void solveLeft(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts,
               BeyondDiagonal beyond);
template <class T>
void solveLeftUnit(std::span<Node<T>* const> rows, std::span<T> x);
template <class T>
void transposeSolveRight(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts,
                         MissingDiagonal missing);
template <class T>
void transposeSolveLeft(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts);
template <class T>
void transposeSolveRightUnit(std::span<Node<T>* const> rows, std::span<T> x);
template <class T>
void transposeSolveLeftUnit(std::span<Node<T>* const> rows, std::span<T> x);

}  // namespace sparse_rows
}  // namespace numlib
