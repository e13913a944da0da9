// The keyword reader, and the first guess that is built from its options.
#include "flame/keywords.h"

#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "flame/starting_profiles.h"
#include "flame/stop.h"
#include "support/files.h"

namespace flame {
namespace {

using support::replaced;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;
using testing::ThrowsMessage;

const std::vector<std::string> names{"CH4", "O2", "CO2", "THIRD", "CH2", "CH2(S)"};
constexpr int third = 3;

const std::string validSet = R"(/ a comment
free
MASS
PRES 2.0 (atm)
FLRT 0.04
XEND 1.0
TFIX 400
TEMP 0 300
TEMP 1, 2300
REAC CH4 1
REAC O2 3
PROD CO2 1
INTM CH2(S) 0.01 (singlet)
END
)";

std::string with(std::string_view lines) {
    return replaced(validSet, "\nEND\n", "\n" + std::string(lines) + "\nEND\n");
}

struct Reading {
    explicit Reading(std::string_view text)
        : reader(records::LineReader(text), names, third, echo) {}

    FLAMEOPTS& next() {
        reader.RDKEY(options);
        return options;
    }

    records::TextFile echo;
    KeywordReader reader;
    FLAMEOPTS options;
};

Solution firstGuess(std::string_view text) {
    gas::WorkArrays work = gas::CKINIT(6, 0);
    const double masses[] = {16, 32, 44, 0, 14, 14};
    for (int k = 0; k < 6; ++k) gas::storeSpecies(k + 1, {names[k], masses[k]}, work);
    return START(Reading(text).next(), work);
}

TEST(Keywords, SetOptionsAndAreEchoed) {
    Reading reading(with("NPTS 6.9\nTIM2 20 1D-5\nCDIF\nSENS CH2\nESEN"));
    const FLAMEOPTS& options = reading.next();
    EXPECT_TRUE(options.ENERGYON && options.TIM2ON && !options.ISBURNER);
    EXPECT_EQ(options.PRES, 2026500.0);
    EXPECT_EQ(options.NPTS, 6);
    EXPECT_EQ(options.DTTIME2, 1e-5);
    EXPECT_EQ(options.WNDFAC, 0.0);
    EXPECT_EQ(options.WMIX, 0.5);
    EXPECT_THAT(options.reactants.values, ElementsAre(0.25, 0.75, 0, 0, 0, 0));
    EXPECT_THAT(options.intermediates.species, ElementsAre(5));
    EXPECT_THAT(options.printed.SENSK, ElementsAre(4));
    EXPECT_THAT(reading.echo.contents(),
                AllOf(HasSubstr("\n          free  "), HasSubstr("REACTANT FRACTIONS SUM TO"),
                      HasSubstr("WARNING...FLUX SENSITIVITY IS NOT IMPLEMENTED.")));
}

TEST(Keywords, AContinuationChangesOnlyWhatItNames) {
    Reading reading(with("CNTN") + "XEND 2\nREAC O2 1\nNPTS 9\nGRID 0.5\nEND\n");
    EXPECT_TRUE(reading.next().CNTNON);
    const FLAMEOPTS& options = reading.next();
    EXPECT_FALSE(options.CNTNON);
    EXPECT_EQ(options.FLRT, 0.04);
    EXPECT_EQ(options.WMIX, 1.0);
    EXPECT_THAT(options.reactants.values, ElementsAre(0, 1, 0, 0, 0, 0));
    EXPECT_EQ(options.NPTS, 6);
    EXPECT_TRUE(options.grid.empty());
    EXPECT_THAT(reading.echo.contents(), HasSubstr("GRID IS IGNORED IN A CONTINUATION"));
}

TEST(Keywords, FaultsAreReportedInTheFileAndOnTheConsole) {
    const std::pair<std::string, std::string> cases[] = {
        {with(" BURN"), "ILLEGAL KEYWORD"},
        {with("BURN"), "\"ENRG\" OR \"TGIV\" MUST BE PROVIDED"},
        {with("GRAD"), "DATA FOR KEYWORD GRAD"},
        {with("TEMP ,300"), "DATA FOR KEYWORD TEMP"},
        {with("NJAC 1E12"), "DATA FOR KEYWORD NJAC"},
        {with("PRES 1E300"), "DATA FOR KEYWORD PRES"},
        {with("REAC"), "DATA FOR KEYWORD REAC"},
        {with("PROD O2"), "DATA FOR KEYWORD PROD"},
        {with("SENS ch4"), "DATA FOR KEYWORD SENS"},
        {with("INTM THIRD 0.1"), "THIRD IS NOT A GAS"},
        {with("REAC CO2 -1"), "MUST NOT BE NEGATIVE"},
        {with("PRES 0"), "\"PRES\" MUST"},
        {with("FLRT -1"), "\"FLRT\" MUST"},
        {with("WMIX 0"), "\"WMIX\" MUST"},
        {with("XSTR 1"), "\"XEND\" MUST"},
        {with("TEMP 2 0"), "\"TEMP\" MUST"},
        {with("SPOS 2"), "\"SPOS\" MUST"},
        {with("INTM CH2 1E29"), "\"INTM\" MUST"},
        {with("ISTP -1E9"), "\"ISTP\" MUST"},
        {with("JJRG 1"), "\"JJRG\" MUST"},
        {with("JJRG 20\nPCAD 1"), "\"PCAD\" MUST"},
        {with("NPTS 301"), "2 TO 300 POINTS"},
        {with("GRID 0"), "2 TO 300 POINTS"},
        {with("GRID 0\nGRID 0"), "INITIAL GRID IS OUT OF ORDER"},
        {with("TEMP 0.5 900"), "TEMPERATURES ARE OUT OF ORDER"},
        {with("XEND 1.2"), "DOES NOT SPAN"},
        {replaced(validSet, "TEMP 0 300\nTEMP 1, 2300\n", ""), "DOES NOT SPAN"},
        {replaced(validSet, "PROD CO2 1\n", ""), "NO PRODUCT FRACTIONS"},
        {replaced(validSet, "TFIX 400\n", ""), "\"TFIX\" NOT GIVEN"},
        {replaced(validSet, "\nEND\n", "\n"), "ENDS BEFORE \"END\""},
    };
    for (const auto& [text, message] : cases) {
        Reading reading(text);
        EXPECT_THAT([&] { reading.next(); },
                    ThrowsMessage<records::FatalError>(HasSubstr(message)));
        EXPECT_THAT(reading.echo.contents(), HasSubstr(message));
    }
}

TEST(Keywords, TheEndChecksReportInTheirOrder) {
    Reading reading(with("TEMP 0.5 900\nGRID 0\nGRID 0.5\nGRID 0.5\nGRID 0.2\nGRID 1"));
    EXPECT_THROW(reading.next(), records::FatalError);
    std::vector<std::string> errors;
    std::istringstream lines(reading.echo.contents());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  ERROR...")) errors.push_back(line.substr(10));
    }
    EXPECT_THAT(errors, ElementsAre("SPECIFIED TEMPERATURES ARE OUT OF ORDER",
                                    "INITIAL GRID IS OUT OF ORDER", "INITIAL GRID IS OUT OF ORDER",
                                    "GIVEN TEMPERATURE PROFILE DOES NOT SPAN XEND-XSTR"));
}

TEST(Keywords, TheFileNamesANumberFaultInTheWordsOfTheParserAlone) {
    Reading reading(with("TIME 5"));
    EXPECT_THAT([&] { reading.next(); },
                ThrowsMessage<records::FatalError>(HasSubstr("KEYWORD TIME (line 14: TIME 5)")));
    EXPECT_THAT(reading.echo.contents(),
                AllOf(HasSubstr("Error in CKXNUM"), Not(HasSubstr("ERROR READING DATA"))));
}

TEST(FirstGuess, MixesReactantsIntermediatesAndProducts) {
    const Solution guess = firstGuess(with("XCEN 0.4\nWMIX 0.4"));
    EXPECT_THAT(guess.X, Pointwise(DoubleNear(1e-15), {0.0, 0.05, 0.2, 0.4, 0.6, 0.8, 1.0}));
    EXPECT_EQ(guess.JFIX, 1);
    EXPECT_EQ(guess.T(1), 400.0);
    const std::vector centre(guess.at(3).begin(), guess.at(3).end());
    EXPECT_THAT(centre, Pointwise(DoubleNear(1e-12),
                                  {1100.0, 0.12375, 0.37125, 0.495, 0.0, 0.0, 0.01, 0.04}));
    EXPECT_NEAR(guess.Y(2)[5], 0.0015, 1e-9);
    EXPECT_NEAR(firstGuess(with("MOLE\nXCEN 0.9\nWMIX 0.1")).Y(0)[0], 1.0 / 7.0, 1e-12);
}

TEST(FirstGuess, AnchorsAtAGridPointThatIsARoundingErrorAway) {
    const Solution guess = firstGuess(with("TFIX 1500"));  // 3 * 0.2 is not 0.6
    EXPECT_EQ(guess.NPTS(), 6);
    EXPECT_EQ(guess.JFIX, 3);
}

TEST(FirstGuess, StopsWithoutAPlaceForTheAnchor) {
    for (const char* lines :
         {"TFIX 2400", "TFIX 2300", "TFIX 300", "TFIX 250", "NPTS 300", "GRID 0.5\nGRID 1"}) {
        EXPECT_THAT([&] { firstGuess(with(lines)); },
                    ThrowsMessage<Stop>(HasSubstr("NO USABLE MESH LOCATION")))
            << lines;
    }
}

}  // namespace
}  // namespace flame
