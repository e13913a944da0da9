// Formatted records: edit descriptors, rounding, repeats and list-directed output.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

#include "records/fatal_error.h"
#include "records/input_file.h"
#include "records/output_file.h"
#include "records/text.h"
#include "support/files.h"

namespace records {
namespace {

/// A format from a table. Its literals point into `text`.
std::vector<Descriptor> parsed(std::string_view text) {
    std::vector<Descriptor> descriptors(text.size());
    descriptors.resize(detail::FormatParser(text, descriptors).parse());
    return descriptors;
}

TEST(Format, WritesRealFields) {
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"(F8.2)", -3.14159, "   -3.14"},
        {"(F4.2)", -0.5, "-.50"},
        {"(F5.2)", -0.001, " 0.00"},
        {"(F6.0)", 1000.4, " 1000."},
        {"(F4.2)", 10, "****"},
        {"(F9.1)", 1e308, "*********"},
        {"(E11.4)", 12345.6, " 0.1235E+05"},
        {"(E10.4)", -0.99996, "-.1000E+01"},
        {"(E10.4)", 0, "0.0000E+00"},
        {"(E8.4)", 1, "********"},
        {"(E11.4)", 1.2344e-120, " 0.123E-119"},
        {"(E13.4E3)", 1.2344e-120, "  0.1234E-119"},
        {"(E11.4E1)", 1e20, "***********"},
        {"(1PE12.5)", -12345.678, "-1.23457E+04"},
        {"(1P,E9.2)", 0, " 0.00E+00"},
        {"(G10.4)", 0, " 0.000    "},
        {"(G10.4)", 0.099996, "0.1000    "},
        {"(G10.4)", 0.05, "0.5000E-01"},
        {"(G10.4)", 9999.4, " 9999.    "},
        {"(G10.4)", 9999.6, "0.1000E+05"},
        {"(G13.5E3)", -12.5, " -12.500     "},
        {"(E9.2)", NAN, "      NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatted(parsed(c.format), c.value), c.text) << c.format << c.value;
    }
}

TEST(Format, RoundsLikeAnExactConversion) {
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> exponent(-99, 99);
    for (int decimals = 1; decimals <= 16; ++decimals) {
        const auto layout = parsed("(1PE30." + std::to_string(decimals) + ")");
        const auto fixedLayout = parsed("(F30." + std::to_string(decimals) + ")");
        for (int i = 0; i < 4000; ++i) {
            // Ties, powers of ten and their neighbours, and arbitrary values.
            const double power = std::pow(10.0, std::trunc(exponent(random)));
            const double values[] = {i / 8.0, power, std::nextafter(power, 0.0),
                                     std::pow(10.0, exponent(random))};
            char expected[40];
            std::snprintf(expected, sizeof expected, "%30.*E", decimals, values[i % 4]);
            ASSERT_EQ(formatted(layout, values[i % 4]), expected);
            const double moderate = values[i % 4] < 1e9 ? values[i % 4] : std::log(values[i % 4]);
            std::snprintf(expected, sizeof expected, "%30.*f", decimals, moderate);
            ASSERT_EQ(formatted(fixedLayout, moderate), expected);
        }
    }
}

TEST(Format, FollowsRepeatsGroupsAndReversion) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    TextFile file;
    file.write<"('it''s',2X,A3,A4,A,I2,3('-'),/)">("abcd", 'e', std::string("fg"), 100);
    file.write<"('n',2(I2,';'))">(five);
    file.write<"(2I2,' and',I2,' never')">(1, 2);
    file.write<"(1X,A,$)">("open");
    file.write<"(3I2)">(five);
    EXPECT_EQ(file.contents(),
              "it's  abc   efg**---\n\n"
              "n 1; 2;\n 3; 4;\n 5;\n"
              " 1 2 and\n"
              " open 1 2 3\n 4 5\n");
    EXPECT_THROW(parsed("(I2,'open)"), std::logic_error);
}

TEST(Format, BlanksOfPositionEditingNeedACharacterAfterThem) {
    const std::vector<double> three{1, 2, 3};
    TextFile file;
    file.write<"(E8.2,100(1X,E8.2))">(three);
    file.write<"(2(F4.1,2X))">(three);
    file.write<"(2X,A,3X,/,1X,I1,2X)">("", 7);
    file.write<"(1X,'a',2X)">();
    file.write<"(1X,A,2X,$)">("open");
    file.write<"(I1)">(5);
    EXPECT_EQ(file.contents(),
              "0.10E+01 0.20E+01 0.30E+01\n"
              " 1.0   2.0\n 3.0\n"
              "  \n 7\n"
              " a\n"
              " open  5\n");
}

TEST(ListRecord, SeparatesNumbersAndKeepsTheirValue) {
    EXPECT_EQ(listed(), "");
    EXPECT_EQ(listed("a", "b"), " ab");
    EXPECT_THAT(words(listed("T", 1400.0, -7, "K", 0.1 + 0.2, -1.5e-300, 0.0)),
                testing::ElementsAre("T", "1400.00000000000", "-7", "K", "0.30000000000000004",
                                     "-1.50000000000000E-300", "0.00000000000000"));
}

TEST(ByteFile, ReadsBackAndRefusesToReadPastTheEnd) {
    const support::ScratchFolder folder;
    const std::vector<double> reals{1.5, -2.5};
    ByteFile file("bytes");
    file.write(7, reals, FixedText{"ab", 4});
    file.writeRecord(3.5, 9);
    file.close();

    auto reader = ByteReader::open("bytes").value();
    EXPECT_EQ(reader.integer(), 7);
    EXPECT_EQ(reader.reals(2), reals);
    EXPECT_EQ(reader.text(4), "ab  ");
    EXPECT_THROW(reader.reals(static_cast<std::size_t>(-1)), FatalError);
    auto record = reader.record();
    EXPECT_EQ(record.real(), 3.5);
    EXPECT_EQ(record.integer(), 9);
    EXPECT_THROW(reader.integer(), FatalError);
}

TEST(OutputFile, AFailedWriteIsFatal) {
    EXPECT_THROW(TextFile("/no/such/folder/file"), FatalError);
    TextFile full("/dev/full");
    full.line("text");
    EXPECT_THROW(full.close(), FatalError);
}

TEST(OutputFile, ALimitOnItsSizeIsFatalLikeAFullDisk) {
    const support::ScratchFolder folder;
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit fourBytes{4, before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &fourBytes);
    EXPECT_THROW(
        {
            TextFile file("large", OpenMode::whenComplete);
            file.line("more than four bytes");
            file.close();
        },
        FatalError);
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST(OutputFile, ModesDecideWhenTheFileAppears) {
    const support::ScratchFolder folder;
    TextFile("kept").line("old");
    TextFile("kept", OpenMode::append).line("more");
    TextFile("kept", OpenMode::whenComplete).line("abandoned");
    TextFile("unused", OpenMode::onFirstWrite).close();
    EXPECT_EQ(readFile("kept"), "old\nmore\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);

    std::filesystem::create_symlink("kept", "link");
    TextFile replacement("link", OpenMode::whenComplete);
    replacement.line("new");
    replacement.close();
    EXPECT_EQ(readFile("kept"), "new\n");
}

}  // namespace
}  // namespace records
