// Reading numbers, free-format records and number lists.
#include <gmock/gmock.h>

#include "records/free_format.h"
#include "records/numbers.h"
#include "records/text.h"

namespace records {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Numbers, ConvertOrAreRefused) {
    const std::pair<const char*, double> good[] = {{"+1.5", 1.5}, {"-.5e1", -5},     {"2D2", 200},
                                                   {"3.", 3},     {"1.5-3", 1.5e-3}, {"1e-999", 0}};
    for (const auto& [text, value] : good) EXPECT_EQ(parseReal(text), value) << text;
    for (const char* bad : {"", ".", "-", "1.2.3", "1e", "1e999", "nan", "inf", "0x1", "1 2"}) {
        EXPECT_FALSE(parseReal(bad)) << bad;
    }
    EXPECT_EQ(parseInteger("-12"), -12);
    for (const char* bad : {"", "1.", "--1", "99999999999"}) EXPECT_FALSE(parseInteger(bad)) << bad;
    EXPECT_EQ(parseRealField(" 1.5E 02 "), 150);
    EXPECT_EQ(parseRealField("  125", 2), 1.25);
    EXPECT_EQ(parseRealField("   "), 0);
}

TEST(FreeFormat, ReadsAcrossLinesAndKeepsSkippedItems) {
    LineReader lines("'a/b ''c''' 1,\r\n\r\n , 3.5 dropped\r\n4 / 5\nx");
    std::string name;
    int count = 0;
    std::vector<double> values{-1, -1};
    ASSERT_TRUE(readList(lines, name, count, values));
    EXPECT_EQ(name, "a/b 'c'");
    EXPECT_EQ(count, 1);
    EXPECT_THAT(values, ElementsAre(-1, 3.5));

    ASSERT_TRUE(readList(lines, values, count));
    EXPECT_THAT(values, ElementsAre(4, 3.5));
    EXPECT_FALSE(readList(lines, count));
    lines.back();
    EXPECT_EQ(lines.next(), "x");
    EXPECT_EQ(lines.lineNumber(), 5);
    EXPECT_FALSE(readList(lines, name));
    EXPECT_FALSE(readList("'unclosed", name));
}

TEST(NumberLists, CountTheirItemsAndReport) {
    using Error = NumberList::Error;
    TextFile messages;
    std::vector<double> values{-1, -1, -1};
    EXPECT_FALSE(IPPARR("1,,3 ! 4", 0, 3, values, messages).failed());
    EXPECT_THAT(values, ElementsAre(1, -1, 3));
    EXPECT_EQ(IPPARR("5", 0, -3, values, messages).found, 1);
    EXPECT_EQ(IPPARR("1 2", -1, 3, values, messages).error, Error::tooFew);
    EXPECT_EQ(IPPARR("1 x", -1, 2, values, messages).error, Error::syntax);
    EXPECT_FALSE(CKXNUM(" ! nothing", values, messages).failed());
    EXPECT_EQ(messages.contents(), "");

    EXPECT_EQ(CKXNUM("7 7 7 7", values, messages).error, Error::tooMany);
    EXPECT_THAT(values, ElementsAre(1, 2, 3));
    EXPECT_THAT(messages.contents(), HasSubstr("values expected"));

    const std::vector<std::string> names{"H2   ", "CH2(S)"};
    EXPECT_EQ(CKSNUM(" CH2(S) 4 5 6", names, values, messages).species, 2);
    EXPECT_THAT(values, ElementsAre(4, 5, 6));
    EXPECT_TRUE(CKSNUM("h2", names, {}, messages).failed);
    EXPECT_THAT(messages.contents(), HasSubstr("Error in CKSNUM...h2 not found..."));
}

}  // namespace
}  // namespace records
