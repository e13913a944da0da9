// The generic loader OrvLoad, text and binary: a sequence of the items of every class it loads.
#include <tuple>

#include "library_file.h"
#include "numlib/io/loader.h"

namespace {

using namespace numlib;

/// One object of every class the loader fills, and the numbers.
using Items =
    std::tuple<int, float, double, OrvVectorInt, OrvVector, OrvVectorDouble, OrvMatrixInt,
               OrvMatrix, OrvMatrixDouble, OrvMatrixRight, OrvMatrixLeft, OrvMatrixDoubleRight,
               OrvMatrixDoubleLeft, OrvMatrixSymmetric, OrvMatrixDoubleSymmetric, OrvMatrixDiagonal,
               OrvMatrixDoubleDiagonal, OrvMatrixBand, OrvMatrixDoubleBand, OrvMatrixSparse,
               OrvMatrixDoubleSparse, OrvFactoredGauss, OrvFactoredDoubleGauss,
               OrvFactoredGaussKeep, OrvFactoredDoubleGaussKeep, OrvVectorIntArray, OrvVectorArray,
               OrvVectorDoubleArray, OrvString>;
constexpr unsigned itemKinds = std::tuple_size_v<Items>;

/// A restored factorization of a small system is used as a caller would: it solves.
template <class T, class Element>
void solve(FactoredGaussBase<Element>& F) {
    if (F.numRows() >= 1 && F.numRows() <= 50 && F.numRows() == F.numColumns()) {
        RealVector<Element> b(F.numRows());
        b = 1;
        Solve(&F, &b);
    }
}

template <class T>
void use(T& item) {
    if constexpr (std::derived_from<T, FactoredGaussBase<float>>) solve<T, float>(item);
    if constexpr (std::derived_from<T, FactoredGaussBase<double>>) solve<T, double>(item);
}

template <unsigned... kinds>
void load(OrvLoad& file, Items& items, unsigned kind, std::integer_sequence<unsigned, kinds...>) {
    const auto loadOne = [&](auto& item) {
        file >> item;
        use(item);
    };
    ((kind == kinds ? loadOne(std::get<kinds>(items)) : void()), ...);
}

}  // namespace

/// The leading byte: bit 0 binary, else text; bits 1-2 the number of items less one. Each item's
/// class is a byte of its own after it; the file follows.
FUZZ_HARNESS(input) {
    if (input.empty()) return;
    const auto choice = std::to_integer<unsigned>(input.front());
    const std::size_t count = 1 + ((choice >> 1) & 3);
    if (input.size() < 1 + count) return;
    const auto kinds = input.subspan(1, count);
    orvWarningMode = -1;
    const std::string path = fuzz::writeFile("items", fuzz::asText(input.subspan(1 + count)));
    OrvLoad loader;
    if ((choice & 1) != 0) {
        loader.Open(binaryFile, path);
    } else {
        loader.Open(path);
    }
    Items items;
    for (const std::byte kind : kinds) {
        load(loader, items, std::to_integer<unsigned>(kind) % itemKinds,
             std::make_integer_sequence<unsigned, itemKinds>());
    }
}
