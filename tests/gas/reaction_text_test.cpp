// Reaction equations as text, and the numbers in them.
#include <gmock/gmock.h>

#include "gas/number_text.h"
#include "gas/reaction_tables.h"
#include "gas/reaction_text.h"
#include "small_mechanism.h"

namespace {

namespace mech = small_mechanism;

TEST(NumberTexts, AreWrittenFromTheFirstCharacter) {
    const auto integer = [](int value, std::size_t length) {
        std::string text(length, 'x');
        const gas::NumberText written = gas::CKI2CH(value, text);
        return std::pair{text, written.failed ? -1 : written.length};
    };
    EXPECT_EQ(integer(2, 4), (std::pair<std::string, int>{"2   ", 1}));
    EXPECT_EQ(integer(-2147483647 - 1, 11), (std::pair<std::string, int>{"-2147483648", 11}));
    EXPECT_EQ(integer(123, 2), (std::pair<std::string, int>{"  ", -1}));

    const auto real = [](double value, std::size_t length = 12) {
        std::string text(length, 'x');
        const gas::NumberText written = gas::CKR2CH(value, text);
        return written.failed ? std::string("failed") : text.substr(0, written.length);
    };
    EXPECT_EQ(real(1.5), " 1.50");
    EXPECT_EQ(real(0.5), " 5.00E-01");
    EXPECT_EQ(real(12.0), " 1.20E+01");
    EXPECT_EQ(real(-9.996), "-1.00E+01");
    EXPECT_EQ(real(0), " 0.00");
    EXPECT_EQ(real(2.5e-123), " 2.50E-123");
    EXPECT_EQ(real(1e-301), "failed");
    EXPECT_EQ(real(2e300), "failed");
    EXPECT_EQ(real(0.5, 8), "failed");
    EXPECT_EQ(real(1.5, 4), "failed");
}

struct ReactionTexts : testing::Test {
    gas::WorkArrays work = mech::workArrays();
    records::TextFile messages;

    std::string text(int I, std::size_t length = 40) {
        std::string RNAM(length, 'x');
        int LT = -7;
        bool KERR = false;
        gas::CKSYMR(I, messages, work, LT, RNAM, KERR);
        if (KERR) return RNAM == std::string(length, ' ') ? "error " + std::to_string(LT) : "?";
        return LT == static_cast<int>(RNAM.find_last_not_of(' ') + 1) ? RNAM.substr(0, LT) : "?";
    }
};

TEST_F(ReactionTexts, ShowEveryKindOfReaction) {
    const std::vector<std::string> expected{
        "H2+O<=>H+OH",          "2H+M<=>H2+M",          "H+O2(+M)<=>HO2(+M)", "2OH(+M)<=>H2O2(+M)",
        "H+OH(+N2)<=>H2O(+N2)", "H+HO2(+M)<=>H2O2(+M)", "O+OH<=>O2+H",        "O2+N2<=>2O+N2",
        "E+O2<=>E+2O",          "E+H2=>E+2H",           "H2O2=>2OH",          "H2+ 5.00E-01O2=>H2O",
        "H2+O2<=>2OH",          "H+OH=>H2O+HV"};
    for (int I = 1; I <= mech::II; ++I) EXPECT_EQ(text(I), expected[I - 1]) << I;
    EXPECT_EQ(messages.contents(), "");
}

TEST_F(ReactionTexts, MarkEachSideOfAFalloffReactionWithAThirdBody) {
    std::vector<mech::Line> lines = mech::reactions();
    lines[4].thirdBody = {{{mech::H2O, 5.0}}};
    lines[13].wavelength = -250.0;
    lines[11].reactants = {{mech::O2, 0.5}, {mech::H2}};
    work = support::workArraysOf(mech::speciesList(), lines);
    EXPECT_EQ(text(5), "H+OH(+N2)+M<=>H2O(+N2)+M");
    EXPECT_EQ(text(14), "H+OH+HV=>H2O");
    EXPECT_EQ(text(12), " 5.00E-01O2+H2=>H2O");  // A real coefficient first: a blank first.
}

TEST_F(ReactionTexts, SkipEmptySlotsWhateverTheirCoefficient) {
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_COEFFS - 1 + 2] = -1;
    work.ICKWRK[gas::CKPTRS.OFF_STOICH_COEFFS - 1 + 5] = 2;
    EXPECT_EQ(text(1), "H2+O<=>H+OH");
}

TEST_F(ReactionTexts, FailWhenTheyDoNotFit) {
    EXPECT_EQ(text(1, 11), "H2+O<=>H+OH");
    EXPECT_EQ(text(1, 10), "error 9");  // The length measured before "OH".
    EXPECT_EQ(messages.contents(), " Error in CKSYMR...character string length too small\n");
    EXPECT_EQ(text(14, 11), "error 9");  // No room for "+HV".

    // A real coefficient too large to write, that of O2, after "H2".
    work.RCKWRK[gas::CKPTRS.OFF_REALCOEFS] = -2e300;
    EXPECT_EQ(text(12), "error 2");
    EXPECT_THAT(messages.contents(), testing::HasSubstr("Syntax error in CKSYMR..."));
}

}  // namespace
