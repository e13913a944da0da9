// Damaged files of the integer matrix, the string and the generic loader: cut short at every
// length, each byte changed, and headers made absurd. Whatever the damage, reading ends with the
// library's error or succeeds, without a crash (the sanitizer build runs these too), without a
// hang and without allocating what the damaged headers claim.
#include <climits>
#include <functional>

#include "../allocation_watch.h"
#include "../library_checks.h"
#include "loader_items.h"
#include "numlib/blocks/diagonal_block_matrix.h"

namespace numlib {
namespace {

/// Reading a damaged file may allocate a little more than the file holds, never what it claims.
constexpr std::size_t largestAllowedBlock = std::size_t{1} << 24;

struct Format {
    std::string name;
    std::string content;                           ///< an undamaged file
    std::function<void(const std::string&)> read;  ///< reads a file of that name
};

/// Reads every item that `everyItem` writes.
template <class T>
void readEveryItem(OrvLoad& load) {
    int n = 0;
    T x = 0;
    OrvVectorInt vi;
    RealVector<T> v;
    OrvMatrixInt mi;
    DenseMatrix<T> A;
    TriangularMatrix<T, Triangle::upper> R;
    TriangularMatrix<T, Triangle::lower> L;
    SymmetricMatrix<T> S;
    DiagonalMatrix<T> D;
    BandMatrix<T> B;
    SparseMatrix<T> P;
    FactoredGauss<T> F;
    FactoredGauss<T> G;
    OrvVectorIntArray ai;
    VectorArray<RealVector<T>> ar;
    load >> n >> x >> vi >> v >> mi >> A >> R >> L >> S >> D >> B >> P >> F >> G >> ai >> ar;
    // A restored factorization must be usable whatever the file said.
    RealVector<T> b(F.numRows());
    if (F.numRows() == F.numColumns()) Solve(F, &b);
}

template <class T>
std::string everyItem(Encoding encoding) {
    const bool binary = encoding == Encoding::binary;
    LoaderItems items(encoding);
    const auto save = [binary](const auto& object) {
        return [&object, binary](const std::string& name) {
            if (binary) {
                object.Save(binaryFile, name);
            } else {
                object.Save(name);
            }
        };
    };
    FactoredGauss<T> F;
    F = DenseMatrix<T>(3, 3, {1, 2, 0, 4, -1, 2, 0, 5, 1});
    RealVector<T> b(3);
    Solve(F, &b);
    BandMatrix<T> B(3, 3, 1, 0);
    B(2, 1) = 2;
    SparseMatrix<T> P(2, 3);
    P(2, 3) = 1.5;
    VectorArray<RealVector<T>> ar(2);
    ar.SetVector(1, RealVector<T>{1, 2});
    items.number(3).number(T(0.25));
    items.saved(save(OrvVectorInt{1, 2})).saved(save(RealVector<T>{0.5}));
    items.saved(save(OrvMatrixInt(2, 1, {7, 8}))).saved(save(DenseMatrix<T>(1, 2, {1, 2})));
    items.saved(save(TriangularMatrix<T, Triangle::upper>(2, 2, {1, 2, 3})));
    items.saved(save(TriangularMatrix<T, Triangle::lower>(2, 2, {1, 2, 3})));
    items.saved(save(SymmetricMatrix<T>(2, 2, {1, 2, 3})))
        .saved(save(DiagonalMatrix<T>(2, {1, 2})));
    items.saved(save(B));
    if (binary) {
        items.saved([&P](const std::string& name) { P.Save('b', name); });
    } else {
        items.sparse(P);
    }
    items.gauss(F.savedFactors(), 1, 0).gauss(F.savedFactors(), 1, 1);
    items.array(OrvVectorIntArray(OrvVectorInt{1, 0})).array(ar);
    return items.content();
}

std::vector<Format> formats() {
    const support::ScratchFolder folder;
    const auto saved = [](const auto& save) {
        save("f");
        return support::readFile("f");
    };
    const OrvMatrixInt M(2, 3, {1, -2, 3, 40, 5, 6});
    const OrvString s("ab c");
    std::vector<Format> all = {
        {"int matrix text", saved([&](auto name) { M.Save(name); }),
         [](const std::string& name) {
             OrvMatrixInt A(name);
             Load(&A, name);
         }},
        {"int matrix binary", saved([&](auto name) { M.Save(binaryFile, name); }),
         [](const std::string& name) {
             OrvMatrixInt A(binaryFile, name);
             Load(&A, binaryFile, name);
         }},
        {"string text", saved([&](auto name) { s.Save(name); }),
         [](const std::string& name) {
             OrvString t;
             Load(&t, name);
         }},
        {"string binary", saved([&](auto name) { s.Save(binaryFile, name); }),
         [](const std::string& name) {
             OrvString t;
             Load(&t, binaryFile, name);
         }},
    };
    for (const Encoding encoding : {Encoding::text, Encoding::binary}) {
        const bool binary = encoding == Encoding::binary;
        const auto open = [encoding](const std::string& name) {
            return openLoader(encoding, name);
        };
        all.push_back({binary ? "loader binary double" : "loader text double",
                       everyItem<double>(encoding), [open](const std::string& name) {
                           OrvLoad load = open(name);
                           readEveryItem<double>(load);
                       }});
        all.push_back({binary ? "loader binary float" : "loader text float",
                       everyItem<float>(encoding), [open](const std::string& name) {
                           OrvLoad load = open(name);
                           readEveryItem<float>(load);
                       }});
    }
    return all;
}

/// Reads the damaged content; fails the test on anything but success or the library's error.
void expectContained(const Format& format, const std::string& content, const std::string& damage) {
    support::writeFile("damaged", content);
    largestAllocationSince(true);
    try {
        const SilencedPrints quiet;
        format.read("damaged");
    } catch (const LibraryError&) {
    } catch (const std::exception& error) {
        ADD_FAILURE() << format.name << ", " << damage << ": " << error.what();
    }
    EXPECT_LE(largestAllocationSince(true), largestAllowedBlock) << format.name << ", " << damage;
}

TEST(DamagedFiles, EndWithTheLibraryErrorWhateverTheDamage) {
    const support::ScratchFolder folder;
    const signed char previousMode = orvWarningMode;
    orvWarningMode = -1;
    const std::string bytes[] = {std::string(1, '\0'), "\xff", "9", "-"};
    for (const Format& format : formats()) {
        // The undamaged file reads.
        support::writeFile("whole", format.content);
        EXPECT_EQ(fatalText([&] { format.read("whole"); }), "no error") << format.name;
        for (std::size_t length = 0; length < format.content.size(); ++length) {
            expectContained(format, format.content.substr(0, length),
                            "cut to " + std::to_string(length));
        }
        for (std::size_t position = 0; position < format.content.size(); ++position) {
            for (const std::string& byte : bytes) {
                std::string damaged = format.content;
                damaged[position] = byte[0];
                expectContained(
                    format, damaged,
                    "byte " + std::to_string(position) + " set to " + std::to_string(int(byte[0])));
            }
        }
    }
    orvWarningMode = previousMode;
}

TEST(DamagedFiles, AbsurdSizesAreRefusedBeforeAnythingIsAllocated) {
    const support::ScratchFolder folder;
    const auto binaryInts = [](std::initializer_list<int> values) {
        LoaderItems items(Encoding::binary);
        for (const int value : values) items.number(value);
        return items.content();
    };
    const std::string unreadable = "OrvLoad class\nCan't read FILE\n";
    const struct {
        std::string content;
        std::function<void()> read;
        std::string error;
    } cases[] = {
        {" 65536 65536\n 1", [] { OrvMatrixInt A("damaged"); },
         std::string(OrvMatrixInt::classText) + reason::noRoomInHeap + kind::function +
             "Initialize"},
        {binaryInts({46341, 46341, 0, 1}),
         [] {
             OrvMatrixInt A;
             Load(&A, binaryFile, "damaged");
         },
         std::string(OrvMatrixInt::classText) + reason::noRoomInHeap + kind::function +
             "Initialize"},
        {binaryInts({40000, 40000, 0}),
         [] {
             OrvMatrixDouble A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable},
        {binaryInts({2000000000, 0}),
         [] {
             OrvVectorDouble v;
             OrvLoad(binaryFile, "damaged") >> v;
         },
         unreadable},
        {binaryInts({60000, 60000, 0}),
         [] {
             OrvMatrixDoubleLeft A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable},
        {binaryInts({30000, 30000, 0}),
         [] {
             OrvMatrixSymmetric A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable},
        {binaryInts({2000000000, 1}),
         [] {
             OrvMatrixDoubleDiagonal D;
             OrvLoad(binaryFile, "damaged") >> D;
         },
         unreadable},
        {binaryInts({100000, 100000, 99999, 99999}),
         [] {
             OrvMatrixDoubleBand B;
             OrvLoad(binaryFile, "damaged") >> B;
         },
         unreadable},
        {binaryInts({10000, 10000, 5000, 5000}),
         [] {
             OrvMatrixBand B;
             OrvLoad(binaryFile, "damaged") >> B;
         },
         unreadable},
        {binaryInts({2000000000, 2000000000, 2000000000}),
         [] {
             OrvMatrixDoubleSparse A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable + kind::function + "Load"},
        {binaryInts({2, 2, 2000000000, 1}),
         [] {
             OrvMatrixSparse A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable + kind::function + "Load"},
        {binaryInts({2, 2, INT_MIN}),
         [] {
             OrvMatrixDoubleSparse A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable + kind::function + "Load"},
        {binaryInts({1, INT_MAX, INT_MAX}),
         [] {
             OrvVectorDouble y;
             DiagonalProduct("damaged", OrvVectorDouble(2), &y);
         },
         unreadable},
        {binaryInts({1, 0, 40000, 40000}),
         [] {
             OrvFactoredDoubleGauss F;
             OrvLoad(binaryFile, "damaged") >> F;
         },
         unreadable},
        {binaryInts({1, 1, 65536, 65536}),
         [] {
             OrvFactoredGauss F;
             OrvLoad(binaryFile, "damaged") >> F;
         },
         unreadable},
        {binaryInts({2000000000, 0, 0}),
         [] {
             OrvVectorIntArray A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable},
        {binaryInts({1, 2000000000}),
         [] {
             OrvVectorArray A;
             OrvLoad(binaryFile, "damaged") >> A;
         },
         unreadable},
        {" 2000000000\nab",
         [] {
             OrvString s;
             OrvLoad("damaged") >> s;
         },
         unreadable},
        {binaryInts({2000000000}),
         [] {
             OrvString s;
             Load(&s, binaryFile, "damaged");
         },
         std::string(OrvString::classText) + reason::cannotOpen + "damaged" + kind::function +
             "Load"},
    };
    for (const auto& [content, read, error] : cases) {
        support::writeFile("damaged", content);
        largestAllocationSince(true);
        EXPECT_EQ(fatalText(read), error) << error;
        EXPECT_LE(largestAllocationSince(true), largestAllowedBlock) << error;
    }
}

}  // namespace
}  // namespace numlib
