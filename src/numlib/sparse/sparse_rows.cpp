// Rows kept as singly linked lists: the pool of spare elements and the triangular solves.
#include "numlib/sparse/sparse_rows.h"

#include <string>

#include "numlib/core/print_file.h"

namespace numlib {

template <class T>
int SparseElementPool<T>::CountElements() const {
    int count = 0;
    for (const Node* node = front_; node != nullptr; node = node->next) ++count;
    return count;
}

template <class T>
void SparseElementPool<T>::release() {
    while (front_ != nullptr) {
        Node* next = front_->next;
        delete front_;
        front_ = next;
    }
}

namespace sparse_rows {
namespace {

/// The rows of a span that holds slot 0 too.
template <class T>
int rowCount(std::span<Node<T>* const> rows) {
    return static_cast<int>(rows.size()) - 1;
}

/// The first and last rows whose component of b is not 0, or (0, -1) when all are.
template <class T>
std::pair<int, int> nonZeroRange(std::span<const T> x) {
    int first = 0;
    while (first < std::ssize(x) && x[first] == 0) ++first;
    if (first == std::ssize(x)) return {0, -1};
    int last = static_cast<int>(x.size()) - 1;
    while (x[last] == 0) --last;
    return {first + 1, last + 1};
}

void noteSingular(const char* format, const char* classText) {
    OrvPrintIfEnabled(format, classText);
}

}  // namespace

template <class T>
void printPatternMap(std::span<Node<T>* const> rows, int numColumns) {
    std::string line;
    for (int i = 1; i < std::ssize(rows); ++i) {
        line.assign(static_cast<std::size_t>(numColumns), '.');
        for (const Node<T>* e = rows[i]; e != nullptr; e = e->next) {
            line[e->column - 1] = e->column == i ? '*' : 'x';
        }
        OrvPrintToFile("%s\n", line.c_str());
    }
    OrvPrintToFile("\nLegend");
    OrvPrintToFile("\n* Existing diagonal element");
    OrvPrintToFile("\nx Existing non-diagonal element");
    OrvPrintToFile("\n. Non-existing element\n\n");
}

template <class T>
void solveRight(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts) {
    const auto [first, last] = nonZeroRange<T>(x);
    for (int i = last; i >= 1 && first > 0; --i) {
        const Node<T>* head = rows[i];
        if (head != nullptr && head->column < i) OrvFatalError(texts.nonRight, texts.classText);
        if (head == nullptr || head->column != i || head->value == 0) {
            noteSingular(texts.singular, texts.classText);
            x[i - 1] = 0;
            continue;
        }
        double sum = x[i - 1];
        for (const Node<T>* e = head->next; e != nullptr; e = e->next) {
            sum -= static_cast<double>(e->value) * x[e->column - 1];
        }
        x[i - 1] = narrowTo<T>(sum / head->value);
    }
}

template <class T>
void solveLeft(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts,
               BeyondDiagonal beyond) {
    const int n = rowCount(rows);
    const int first = nonZeroRange<T>(x).first;
    for (int i = std::max(first, 1); first > 0 && i <= n; ++i) {
        double sum = x[i - 1];
        const Node<T>* e = rows[i];
        for (; e != nullptr && e->column < i; e = e->next) {
            sum -= static_cast<double>(e->value) * x[e->column - 1];
        }
        if (e == nullptr || e->column != i || e->value == 0) {
            noteSingular(texts.singular, texts.classText);
            x[i - 1] = 0;
            continue;
        }
        if (e->next != nullptr && beyond == BeyondDiagonal::refuse) {
            OrvFatalError(texts.nonLeft, texts.classText);
        }
        x[i - 1] = narrowTo<T>(sum / e->value);
    }
}

template <class T>
void solveLeftUnit(std::span<Node<T>* const> rows, std::span<T> x) {
    const int n = rowCount(rows);
    const int first = nonZeroRange<T>(x).first;
    for (int i = std::max(first, 1); first > 0 && i <= n; ++i) {
        double sum = x[i - 1];
        for (const Node<T>* e = rows[i]; e != nullptr && e->column < i; e = e->next) {
            sum -= static_cast<double>(e->value) * x[e->column - 1];
        }
        x[i - 1] = narrowTo<T>(sum);
    }
}

template <class T>
void transposeSolveRight(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts,
                         MissingDiagonal missing) {
    const int n = rowCount(rows);
    const int first = nonZeroRange<T>(x).first;
    for (int i = std::max(first, 1); first > 0 && i <= n; ++i) {
        const Node<T>* head = rows[i];
        if (head != nullptr && head->column != i &&
            (head->column < i || missing == MissingDiagonal::refuse)) {
            OrvFatalError("The matrix is not a Right Matrix!");
        }
        if (head == nullptr || head->column != i || head->value == 0) {
            noteSingular(texts.singularTransposed, texts.classText);
            x[i - 1] = 0;
            continue;
        }
        const T xi = static_cast<T>(x[i - 1] / head->value);
        x[i - 1] = xi;
        for (const Node<T>* e = head->next; e != nullptr; e = e->next) {
            x[e->column - 1] =
                static_cast<T>(x[e->column - 1] - static_cast<double>(e->value) * xi);
        }
    }
}

template <class T>
void transposeSolveLeft(std::span<Node<T>* const> rows, std::span<T> x, const SolveTexts& texts) {
    const int last = nonZeroRange<T>(x).second;
    for (int i = last; i >= 1; --i) {
        const Node<T>* head = rows[i];
        const Node<T>* diagonal = sparse_rows::last(rows[i]);
        if (diagonal != nullptr && diagonal->column != i) {
            OrvFatalError("The matrix is not a Left Matrix!");
        }
        if (diagonal == nullptr || diagonal->value == 0) {
            noteSingular(texts.singularTransposed, texts.classText);
            x[i - 1] = 0;
            continue;
        }
        const T xi = static_cast<T>(x[i - 1] / diagonal->value);
        x[i - 1] = xi;
        for (const Node<T>* e = head; e != diagonal; e = e->next) {
            x[e->column - 1] =
                static_cast<T>(x[e->column - 1] - static_cast<double>(e->value) * xi);
        }
    }
}

template <class T>
void transposeSolveRightUnit(std::span<Node<T>* const> rows, std::span<T> x) {
    const int n = rowCount(rows);
    const int first = nonZeroRange<T>(x).first;
    for (int i = std::max(first, 1); first > 0 && i <= n; ++i) {
        if (rows[i] == nullptr) continue;
        const double xi = x[i - 1];
        for (const Node<T>* e = rows[i]->next; e != nullptr; e = e->next) {
            x[e->column - 1] = static_cast<T>(x[e->column - 1] - e->value * xi);
        }
    }
}

template <class T>
void transposeSolveLeftUnit(std::span<Node<T>* const> rows, std::span<T> x) {
    const int last = nonZeroRange<T>(x).second;
    for (int i = last; i >= 1; --i) {
        const double xi = x[i - 1];
        for (const Node<T>* e = rows[i]; e != nullptr && e->column < i; e = e->next) {
            x[e->column - 1] = static_cast<T>(x[e->column - 1] - e->value * xi);
        }
    }
}

#define INSTANTIATE_ROW_SOLVES(T)                                                                 \
    template void solveRight(std::span<Node<T>* const>, std::span<T>, const SolveTexts&);         \
    template void solveLeft(std::span<Node<T>* const>, std::span<T>, const SolveTexts&,           \
                            BeyondDiagonal);                                                      \
    template void solveLeftUnit(std::span<Node<T>* const>, std::span<T>);                         \
    template void transposeSolveRight(std::span<Node<T>* const>, std::span<T>, const SolveTexts&, \
                                      MissingDiagonal);                                           \
    template void transposeSolveLeft(std::span<Node<T>* const>, std::span<T>, const SolveTexts&); \
    template void transposeSolveRightUnit(std::span<Node<T>* const>, std::span<T>);               \
    template void transposeSolveLeftUnit(std::span<Node<T>* const>, std::span<T>);                \
    template void printPatternMap(std::span<Node<T>* const>, int);

INSTANTIATE_ROW_SOLVES(double)
INSTANTIATE_ROW_SOLVES(float)
#undef INSTANTIATE_ROW_SOLVES

}  // namespace sparse_rows

template class SparseElementPool<double>;
template class SparseElementPool<float>;

}  // namespace numlib
