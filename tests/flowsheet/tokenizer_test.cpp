// Splitting DAT lines into words and numbers.
#include "flowsheet/dat/tokenizer.h"

#include <gtest/gtest.h>

namespace {

using flowsheet::Tokenizer;

TEST(Tokenizer, SplitsAtSeparatorsAndStopsAtACommentOrColumn80) {
    Tokenizer line("TEMP=300K,C3H4(P)/-12_\"x\"!y 5");
    EXPECT_EQ(line.READA(), "TEMP");
    EXPECT_EQ(line.READR(), 300);
    EXPECT_EQ(line.READA(), "K");
    EXPECT_EQ(line.READA(), "C3H4(P)");
    EXPECT_EQ(line.READI(), -12);
    EXPECT_FALSE(line.READI());
    EXPECT_EQ(line.READA(), "x");
    EXPECT_EQ(line.READA(), "");
    EXPECT_FALSE(line.READR());

    EXPECT_EQ(Tokenizer(std::string(78, ' ') + "1234").READR(), 12);
}

TEST(Tokenizer, ReadsNumbersWithSinglePrecisionTenths) {
    const double tenth = 0.1F;
    const std::pair<const char*, double> cases[] = {
        {"0.001", 0.001}, {"1.E-3", tenth * tenth * tenth},
        {"1.5D3", 1500},  {"-.5E+1", -5},
        {"1e3", 1},       {"-", 0},
        {".", 0},         {"2E", 2},
        {"1E-99999", 0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(Tokenizer(text).READR(), value) << text;
}

TEST(Tokenizer, LeavesAMalformedNumberToBeReadAsAWord) {
    for (const char* text : {"--5", "5-3", "1.2.3", "E5", "+E5", "1E2.5", "1E400", "NaN", "EOF"}) {
        Tokenizer line(text);
        EXPECT_FALSE(line.READR()) << text;
        EXPECT_EQ(line.READA(), text);
    }
}

}  // namespace
