// Writes the files that the generic loader reads: the saves of containers one after the other,
// and the items whose layouts only the loader knows.
#pragma once

#include <numeric>
#include <string>
#include <vector>

#include "numlib/containers/container_file.h"
#include "numlib/io/loader.h"
#include "support/files.h"

namespace numlib {

inline OrvLoad openLoader(Encoding encoding, const std::string& fileName) {
    return encoding == Encoding::binary ? OrvLoad(binaryFile, fileName) : OrvLoad(fileName);
}

class LoaderItems {
public:
    explicit LoaderItems(Encoding encoding) : binary_(encoding == Encoding::binary) {}

    const std::string& content() const { return content_; }
    void writeTo(const std::string& fileName) const { support::writeFile(fileName, content_); }

    template <class T>
    LoaderItems& number(T x) {
        if (binary_) {
            content_.append(reinterpret_cast<const char*>(&x), sizeof x);
        } else if constexpr (std::is_integral_v<T>) {
            content_ += " " + std::to_string(x);
        } else {
            content_ += formatted(std::is_same_v<T, float> ? " %.9g" : " %.17g", double(x));
        }
        return *this;
    }
    template <class T>
    LoaderItems& numbers(std::span<const T> values) {
        for (const T x : values) number(x);
        return *this;
    }
    LoaderItems& text(const std::string& characters) {
        content_ += characters;
        return *this;
    }

    /// What `save` writes to a file, through the container's own Save.
    template <class Save>
    LoaderItems& saved(Save save) {
        const std::string name = "item";
        save(name);
        content_ += support::readFile(name);
        if (!binary_) content_ += "\n";
        return *this;
    }

    template <class V>
    LoaderItems& array(const VectorArray<V>& A) {
        number(A.numVectors());
        for (int i = 1; i <= A.numVectors(); ++i) {
            const V v = A.GetVector(i);
            number(v.Size());
            numbers(v.elements());
        }
        return *this;
    }

    /// The text item of the loader, which carries the element count.
    template <class T>
    LoaderItems& sparse(SparseMatrix<T> A) {
        number(A.numRows()).number(A.numColumns()).number(A.CountElements());
        A.BeginScanning();
        int i = 0;
        int j = 0;
        T value = 0;
        while (A.Scanning(&i, &j, &value) != nullptr) number(i).number(j).number(value);
        return *this;
    }

    /// A Gauss factorization with the statuses given; the determinant's sign from the pivots.
    template <class T>
    LoaderItems& gauss(const GaussFactors<T>& saved, int factorization, int matrixStatus) {
        const DenseMatrix<T>& factors = saved.factors;
        const DenseMatrix<T>& matrix = saved.matrix;
        const int rows = factorization != 0 ? factors.numRows() : matrix.numRows();
        const int columns = factorization != 0 ? factors.numColumns() : matrix.numColumns();
        number(factorization).number(matrixStatus).number(rows).number(columns);
        if (matrixStatus != 1) block(matrix);
        if (factorization == 0) return *this;
        int sign = 1;
        for (int k = 0; k < rows; ++k) sign *= saved.pivots[k] == k + 1 ? 1 : -1;
        if (!binary_) {
            numbers(std::span<const int>(saved.pivots));
            numbers(factors.elements());
            return number(int(saved.singular)).number(saved.infinityNorm).number(sign);
        }
        // In memory the rows lie where they were before the exchanges.
        std::vector<int> physical(rows);
        std::iota(physical.begin(), physical.end(), 0);
        for (int k = 0; k < rows; ++k) {
            const int pivot = saved.pivots[k] - 1;  // damaged pivots leave the rows where they are
            if (pivot >= 0 && pivot < rows) std::swap(physical[k], physical[pivot]);
        }
        DenseMatrix<T> memory(rows, columns);
        for (int i = 0; i < rows; ++i) {
            std::ranges::copy(factors.rowAt(i), memory.rowAt(physical[i]).begin());
        }
        block(memory);
        number(int(saved.singular)).number(saved.infinityNorm).number(sign);
        return numbers(std::span<const int>(saved.pivots));
    }

private:
    template <class T>
    void block(const DenseMatrix<T>& A) {
        if (binary_ && A.numRows() > 0) number(T{0});
        numbers(A.elements());
    }

    bool binary_;
    std::string content_;
};

}  // namespace numlib
