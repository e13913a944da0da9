// Both forms of the SOOT file.
#include <gmock/gmock.h>

#include "records/fatal_error.h"
#include "soot/sectional_file.h"
#include "soot/two_equation.h"
#include "sooting_gas.h"
#include "support/inert_scheme.h"

namespace soot {
namespace {

using support::replaced;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

std::string complaintOf(auto read) {
    testing::internal::CaptureStdout();
    EXPECT_THROW(read(), records::FatalError);
    return testing::internal::GetCapturedStdout();
}

TEST(FactorFile, KeepsZerosOnlyWhenBothRecordsAreComplete) {
    const auto read = [](const char* text) {
        return readTwoEquationModel(text, acetyleneScheme());
    };
    const SOOTFAC complete = read("2 0 3\r\n4,5 6 7 remark\r\n1 1 1 1 1 0 9\r\n");
    EXPECT_THAT(complete.SFAC1, ElementsAre(2, 0, 3, 4, 5, 6, 7));
    EXPECT_THAT(complete.SFAC2, ElementsAre(1, 1, 1, 1, 1, 0, 9));

    const SOOTFAC cut = read("2 0 -3 4 5 6 7\n8");
    EXPECT_THAT(cut.SFAC1, ElementsAre(2, 1, 1, 4, 5, 6, 7));
    EXPECT_THAT(cut.SFAC2, ElementsAre(8, 1, 1, 1, 1, 1, 1));
    EXPECT_THAT(read("").SFAC1, Each(1));
    for (const char* absurd :
         {"-100 1 1 1 1 1 1\n1 1 1 1 1 1 1", "1.E300", "1 1 1 1 1 1 1\n1 1 -9 1 1 1 1"}) {
        EXPECT_THAT(complaintOf([&] { read(absurd); }), HasSubstr("a factor must be"));
    }
}

TEST(FactorFile, NeedsTheSpeciesOfTheModel) {
    const kinetics::KINDATA inert(support::inertScheme());
    EXPECT_EQ(
        complaintOf([&] { readTwoEquationModel("", inert); }),
        " LA SPECIE :\n C2H2           \n NON E PRESENTE NELLO SCHEMA CINETICO DETTAGLIATO\n");
}

TEST(KeywordFile, TakesEverySpellingThatItsSyntaxAllows) {
    const SOOTMODEL model = readSectionalModel(
        "nr=2 NR 7 nc : 2.9\tnm 2 ! nm 5\r\n dcw\r\n6 2\r\n"
        "par\n100 2 9 30 4 9\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
        "specie\n6 6 0 remark\n1 2 0 0 0 6 7\n8 9 0 0 0 13 14\n"
        "8 6 0 1 1 0 0 0 1 1 2 2 0 0 0 2 2.E1\n"
        "reazioni\n2\n1\n$2 + ( 1, -2.5 )O2>(2,4) CO / 1 9\n"
        "1\n3\n$1 + 2C2H2=$2 + 0.5 H2+H /2.5 11 -0.5 16000\n! none\n$1 + OH = $2 / 1\r\n"
        "start BENZ 1 C4H4 2 ! two\nracc 1 ! one\nsiti 2.3 15 lambda 0.123456789012345\nEND",
        acetyleneScheme());

    EXPECT_EQ(model.variableCount(), 9);
    EXPECT_NEAR(model.WUNIT, 74.082, 1e-5);
    EXPECT_EQ(model.UCOEF1, 130);
    EXPECT_EQ(model.UCOEF2, 6);
    EXPECT_EQ(model.classes[0].THCLASS[13], 14);
    EXPECT_EQ(model.classes[1].THCLASS[13], 20);
    EXPECT_EQ(model.start[1].ISTART, species("C4H4"));
    EXPECT_THAT(model.IRACC, ElementsAre(0));
    EXPECT_DOUBLE_EQ(model.SSITES, 2.3e15);
    EXPECT_DOUBLE_EQ(model.SLAMBDA, 0.123456789012345);

    const SootReaction& growth = model.reactions[0];
    EXPECT_TRUE(growth.reversible);
    ASSERT_EQ(growth.lines.size(), 2);
    EXPECT_EQ(growth.lines[0].SRPAR, (Arrhenius{2.5e11, -0.5, 16000}));
    EXPECT_THAT(growth.lines[0].SRSTO.left, ElementsAre(testing::FieldsAre(2, species("C2H2"))));
    EXPECT_THAT(growth.lines[0].SRSTO.right, ElementsAre(testing::FieldsAre(0.5, species("H2")),
                                                         testing::FieldsAre(1, species("H"))));
    const SootReaction& burning = model.reactions[1];
    EXPECT_FALSE(burning.ICLS.right);
    EXPECT_THAT(burning.SRAB.left[0], testing::FieldsAre(1, -2.5));
}

TEST(KeywordFile, RefusesWhatHasNoMeaning) {
    std::string longList = "\nracc";
    for (int i = 0; i < 50; ++i) longList += " 5";
    const struct {
        std::string from, to, complaint;
    } cases[] = {
        {"\nEND", "\n", "ends before END"},
        {"nr 6", "nr 51", "nr must be from 0 to 50"},
        {"nc 4", "nc 21", "nc must be from 1 to 20"},
        {"nm 3", "nm 1", "nm must be from 2 to 9"},
        {"nm 3", "", "nc and nm must be given"},
        {"\nEND", "\nnc 5 END", "specie must follow nc"},
        {"\nreazioni", "\nEND", "reazioni must follow nr"},
        {"6 6 0", "0 0 0", "no atoms"},
        {"2.0717675E-02", "1.E300", "coefficient 2 of a class"},
        {"/ 2.5 11 0 16000", "/ 2.5 0 16000", "a temperature exponent"},
        {"gamma 0.13", "gamma -1", "cannot be negative"},
        {"\n4 2", "\n4 x", "cannot read"},
        {"-1000 31.8", "-1E305 31.8", "first row of par is absurdly large"},
        {"lambda 0.1", "lambda 1.5e3", "'1.5e3' is not a plain decimal number"},
        {"siti 2.3 19", "siti 2.3 400", "decimal exponent"},
        {"siti 2.3 19", "siti 2.3,19", "in place of a number"},
        {"\nracc 5", "\nracc 5 X", "not a plain decimal number"},
        {"\nracc 5", longList, "more than 49"},
        {"\nracc 5", "\nracc 7", "a reaction of racc"},
        {"\nracc 5", "\nracc 6", "growth reaction 6 has no class on its right"},
        {"start BENZ 1", "start", "CICLO DI ACCRESCIMENTO"},
        {"start BENZ 1", "start BENZ 5", "a class of start"},
        {"2    ! recombination", "1", "reaction 1 is given twice"},
        {"2    ! recombination", "7", "a reaction number"},
        {"recombination\n1", "\n6", "the number of lines"},
        {"$2 + H > $1", "$2 + XY > $1", "XY             \n NON E PRESENTE"},
        {"$2 + H > $1", "$2 + H > $5", "a class of reaction 2"},
        {"$2 + H > $1", "$0 + H > $1", "a class number"},
        {"$2 + H > $1", "H > $1", "no class on its left"},
        {"$2 + H > $1", "$2 + H = H", "no class on its right"},
        {"$2 + H > $1", "$2 + H + H + H + H > $1", "more than 3 species"},
        {"(1,2) O2", "(1 2) O2", "(a,b)"},
    };
    for (const auto& [from, to, complaint] : cases) {
        const std::string text = replaced(aromatics(), from, to);
        EXPECT_THAT(complaintOf([&] { readSectionalModel(text, acetyleneScheme()); }),
                    HasSubstr(complaint));
    }
}

}  // namespace
}  // namespace soot
