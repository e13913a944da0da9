// The binary kinetic file: where each value lies, and what the reader refuses.
#include "scheme_file/scheme_file.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <limits>

#include "records/fatal_error.h"
#include "support/files.h"

namespace scheme_file {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

/// H2, THIRD and H; a Troe reaction and a template.
CompiledScheme smallScheme() {
    CompiledScheme scheme;
    scheme.title = "small";
    scheme.extraOutput = 2;
    scheme.ITHIRD = 1;
    scheme.NABS = 1;
    scheme.species = {{"H2", 2, {0, 2}, 2.016, {3.5, 0.25}, 1000},
                      {"THIRD", 5, {}, 0, {}, 0},
                      {"H", 1, {0, 1}, 1.008, {2.5}, 1100, true, 0, 1e10, 10500}};
    scheme.entries = {{-1, 2}, {-1, 2}, {-1, 1}, {1, 0}, {1, 1}, {-1, 3}, {-1, 0}, {1, 4}, {1, 2}};
    scheme.reactions = {{"2H+[M]#H2+[M]", 0, 5, 3, 2, -2, true, 1e12, -1, 50, 0, noIndex},
                        {"R+H2>RH+H", 5, 4, 2, 1, 0, false, 0, 0, 0, noIndex, 0}};
    scheme.falloffs = {
        {FalloffType::troe, {1e12, -1, 50}, {1e10, 0.5, 7}, {0.5, 1, 2}, 1, {{{0, 2.5}}}}};
    scheme.templates = {{2, 1, {1, 1, 300}, {0, 0, 9000}, {}, {}}};
    return scheme;
}

/// Without the optional records, the file of `smallScheme` takes so many bytes.
constexpr std::size_t smallSize = 132 + 136 * 2 + 247 * 3 + 12 * 9 + 280 + 12 + 16 * 3;

class SchemeFile : public testing::Test {
protected:
    static std::string bytesOf(const CompiledScheme& scheme) {
        writeSchemeFile("a.BIN", scheme);
        return support::readFile("a.BIN");
    }
    static CompiledScheme read(std::string_view bytes) {
        support::writeFile("b.BIN", bytes);
        return readSchemeFile("b.BIN");
    }

    support::ScratchFolder folder_;
};

/// The bytes of a file, put together by hand.
struct Bytes {
    template <typename Value>
    Bytes& add(std::initializer_list<Value> values, std::size_t count = 0, Value rest = 0) {
        std::vector<Value> all(values);
        all.resize(std::max(count, all.size()), rest);
        text.append(reinterpret_cast<const char*>(all.data()), all.size() * sizeof(Value));
        return *this;
    }
    Bytes& I(std::initializer_list<int> values, std::size_t count = 0) {
        return add(values, count);
    }
    Bytes& R(std::initializer_list<double> values, std::size_t count = 0, double rest = 0) {
        return add(values, count, rest);
    }
    Bytes& C(std::string_view value, std::size_t width) {
        text.append(value).append(width - value.size(), ' ');
        return *this;
    }

    std::string text;
};

TEST_F(SchemeFile, EveryValueLiesWhereOtherProgramsExpectIt) {
    Bytes expected;
    expected.I({2}).C("2H+[M]#H2+[M]", 80).C("R+H2>RH+H", 80);
    expected.I({3, 3, 3, 4, 5, 2, 1, 1, 1, 9}).R({2});
    expected.C("H2", 15).C("THIRD", 15).C("H", 15).I({2, 5, 1});
    expected.I({0, 0, 0, 2, 0, 1}, 19 * 3).R({2.016, 0, 1.008});
    expected.R({3.5, 0.25}, 14).R({}, 14).R({2.5}, 14).R({1000, 0, 1100});
    expected.R({-1, -1, -1, 1, 1, -1, -1, 1, 1}).I({3, 3, 2, 1, 2, 4, 1, 5, 3});
    expected.I({5, 4, 3, 2}).I({2, 1}).R({-2, 0}).I({1, 0}).R({1e12, 0, -1, 0, 50, 0});
    expected.I({1, 0}).I({1}, 10).R({2.5}, 10, 1).R({0.5, 1, 2}, 10);
    expected.R({1e12, -1, 50, 1e10, 0.5, 7, 1, 2}, 10);
    expected.I({0, 1}).R({2}).I({1}).I({0, 0, 1, 0, 0, 1}).R({0, 0, 1e10, 0, 0, 10500});
    expected.R({1, 1, 300, 0, 0, 9000}).C("small", 80);

    ASSERT_EQ(expected.text.size(), smallSize);
    EXPECT_EQ(bytesOf(smallScheme()), expected.text);
    EXPECT_EQ(read(expected.text), smallScheme());
}

TEST_F(SchemeFile, OnlyTheFirstOptionalRecordMayBeCutShort) {
    CompiledScheme full = smallScheme();
    full.IDENTE = true;
    full.templates[0].AH2 = {1, 1, 400};
    full.templates[0].EH2 = {0, 0, 8000};
    const std::string bytes = bytesOf(full);
    EXPECT_EQ(read(bytes), full);

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        if (size >= smallSize && size < smallSize + 3 * sizeof(double)) {
            EXPECT_EQ(read(bytes.substr(0, size)), smallScheme());
        } else {
            EXPECT_THROW(read(bytes.substr(0, size)), records::FatalError) << size;
        }
    }
}

TEST_F(SchemeFile, CountsAreTestedBeforeAnythingIsSizedByThem) {
    constexpr std::size_t counts = 4 + 2 * 80;
    const std::tuple<std::size_t, int, const char*> cases[] = {
        {0, 15001, "Number of Reactions exceeds the Maximum allowed"},
        {counts, 1501, "Number of Species exceeds"},
        {counts + 20, 1201, "Number of Molecules exceeds"},
        {counts, 303, "Number of Radicals exceeds"},
        {counts + 36, 90001, "Number of Stoichiometric Coefficients exceeds"},
        {counts + 24, 101, "Number of Fall-off Reactions exceeds"},
        {counts + 28, 251, "Number of H-abstraction Reactions exceeds"},
        {0, -1, "corrupt"},
        {counts + 12, 9, "corrupt"},
        {counts + 36, -5, "corrupt"}};
    for (const auto& [offset, value, message] : cases) {
        std::string bytes = bytesOf(smallScheme());
        std::memcpy(&bytes[offset], &value, sizeof value);
        EXPECT_THAT([&] { read(bytes); }, ThrowsMessage<records::FatalError>(HasSubstr(message)));
    }
}

TEST_F(SchemeFile, DamageThatWouldMisleadTheSolverIsRefused) {
    const std::function<void(CompiledScheme&)> damages[] = {
        [](auto& s) { s.entries[0].KNU = s.IGENR(); },
        [](auto& s) { s.entries[8].KNU = 7; },
        [](auto& s) { s.entries[6].KNU = s.IGENRH(); },
        [](auto& s) { s.entries[3].NU = 2; },
        [](auto& s) { s.entries[4].NU = 1e300; },
        [](auto& s) { s.species[0].WT = 1e10; },
        [](auto& s) { s.reactions[0].NENT = 6; },
        [](auto& s) { s.reactions[1].NREAC = 5; },
        [](auto& s) { s.reactions[1].IFALL = 0; },
        [](auto& s) { s.reactions[1].IABS = 1; },
        [](auto& s) { s.falloffs[0].efficiencyCount = 2; },
        [](auto& s) { s.falloffs[0].type = static_cast<FalloffType>(6); },
        [](auto& s) { s.species[2].IRH = noIndex; }};
    for (const auto& damage : damages) {
        CompiledScheme scheme = smallScheme();
        damage(scheme);
        EXPECT_THAT([&] { read(bytesOf(scheme)); },
                    ThrowsMessage<records::FatalError>(HasSubstr("corrupt")));
    }
    const std::string withNaN =
        support::replaced(bytesOf(smallScheme()), Bytes().R({10500}).text,
                          Bytes().R({std::numeric_limits<double>::quiet_NaN()}).text);
    EXPECT_THROW(read(withNaN), records::FatalError);
}

TEST_F(SchemeFile, AFailedWriteLeavesTheOldFile) {
    const std::string before = bytesOf(smallScheme());
    CompiledScheme overflowed = smallScheme();
    overflowed.templates[0].AH[2] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(writeSchemeFile("a.BIN", overflowed), records::FatalError);
    EXPECT_EQ(support::readFile("a.BIN"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

}  // namespace
}  // namespace scheme_file
