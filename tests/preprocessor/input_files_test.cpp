// The command line, the work file, the thermodynamic files and the sections of a kinetic file.
#include <fmt/core.h>

#include <regex>

#include "preprocessor/fixture.h"

namespace preprocessor {
namespace {

using support::readFile;
using support::replaced;
using support::writeFile;

std::vector<std::string> namesOf(const CompiledScheme& scheme) {
    std::vector<std::string> names;
    for (const auto& species : scheme.species) names.push_back(species.name);
    return names;
}

std::string repeated(std::string_view pattern, int count) {
    std::string text;
    for (int number = 1; number <= count; ++number)
        text += fmt::format(fmt::runtime(pattern), number);
    return text;
}

constexpr std::string_view zeroCoefficients = "0 0 0 0 0\n0 0 0 0 0\n0 0 0 0\n";

TEST_F(Pravik, TheCommandLineTakesOptionsOnlyAsTheFirstOfTwoArguments) {
    compile("-k", {interchangeSection("H2=2H 1 0 0\nH2=2H 1 0 0")});
    EXPECT_EQ(runWith({"-xKyN", "t.wrk"}).status, 0);
    EXPECT_EQ(scheme_file::readSchemeFile("t.BIN").NR(), 2);

    EXPECT_EQ(runWith({}).console,
              " USAGE: PRAVIK [-OPTIONS] TEXTFILE\n\n FATAL ERROR: NO FURTHER COMPUTATIONS\n");
    EXPECT_THAT(runWith({"k", "t.wrk"}).console, HasSubstr("TEXTFILE\n ROW=k   "));
    const auto three = runWith({"-k", "t.wrk", "more"});
    EXPECT_EQ(three.status, 1);
    EXPECT_THAT(three.console, HasSubstr(" >> Cannot find file -k "));
    EXPECT_THAT(three.console, Not(HasSubstr("FATAL")));
}

TEST_F(Pravik, TheWorkFileKeepsQuotedPathsWholeAndEveryReaderAcceptsCrLf) {
    const auto writeWithCrLf = [](const char* path, const std::string& text) {
        writeFile(path, std::regex_replace(text, std::regex("\n"), "\r\n"));
    };
    std::filesystem::create_directory("my data");
    writeWithCrLf("w", "base  and more\n900, K\n0\n'my data/thermo'\n\n'my data/a' remark\n\n");
    for (const bool interchange : {false, true}) {
        writeWithCrLf("my data/thermo", interchange ? interchangeThermo() : ownThermo());
        writeWithCrLf("my data/a", interchange ? interchangeSection("H2=2H 1 0 7")
                                               : ownSection("H2=2H/1/0/0/7"));
        const auto outcome = runWith({interchange ? "-k" : "-", "w"});
        ASSERT_EQ(outcome.status, 0) << outcome.console;
        const auto scheme = scheme_file::readSchemeFile("base.BIN");
        EXPECT_EQ(scheme.title, "base");
        EXPECT_EQ(scheme.reactions.at(0).ER, 7);
    }
}

TEST_F(Pravik, BadWorkFilesAreRefused) {
    writeFile("thermo", ownThermo());
    const Refusal refusals[] = {
        {"t\nhot\n0\nthermo\n", "UNEXPECTED CHARACTER in line:\n hot\n ROW=hot"},
        {"t\n1000\n0\n", "UNEXPECTED CHARACTER in line:"},
        {"t\n-5\n0\nthermo\n", "REFERENCE TEMPERATURE OUT OF RANGE"},
        {"t\n1000\n0\nthermo\n" + repeated("k{}\n", 16), "MAXIMUM NUMBER OF KINETIC SCHEMES"},
        {"t\n1000\n0\nthermo\nabsent\n", " >> Cannot find file absent"},
        {"t\n1000\n0\nthermo\n.\n", "cannot read . ..."},
        {"'no/folder'\n1000\n0\nthermo\n", "Cannot create file no/folder"}};
    for (const Refusal& refusal : refusals) {
        writeFile("w", refusal.input);
        expectRefusal(runWith({"w"}), refusal);
    }
}

TEST_F(Pravik, OwnThermodynamicFileInAllItsForms) {
    extraOutput_ = true;
    thermo_ = fmt::format(
        "! comment\nch4 Alias methane ! remark\nC 1 H 4 300 5000 1400\n"
        "0.100000000E+01-.200000000E+010.300000000E+010.400000000E+010.500000000E+01\n"
        "6, 7, 8, 9, 1D1\n11 12 13 14\n"
        "HCL short\n0 1 1 0 0\n{0}THIRD\n0 0 0 0 0\n{0}{1:44}atom\nH 1\n{0}CH4\nC 9\n{0}\n",
        zeroCoefficients, "H");
    const auto scheme = compile("-", {"INERTS\n3 H HCL CH4\n\n"});

    EXPECT_THAT(namesOf(scheme), ElementsAre("HCL", "CH4", "THIRD", "H"));
    const auto& methane = scheme.species[1];
    EXPECT_THAT(methane.A, ElementsAre(1, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14));
    EXPECT_EQ(methane.WT, 12.01099967956543 + 4 * 1.0080000162124634);
    EXPECT_EQ(methane.TMID, 1400);
    EXPECT_EQ(scheme.species[0].TMID, 1000);

    const auto nameLine = [](auto... fields) {
        return fmt::format("{:19}{:60}{:20}{:21}\n", fields...);
    };
    EXPECT_EQ(readFile("t.NAM"), nameLine("H1CL1", "HCL", "short", "HCL") +
                                     nameLine("C1H4", "methane", "Alias", "CH4") +
                                     nameLine("H1", "atom", "H", "H"));
    EXPECT_THAT(readFile("elements.txt"),
                HasSubstr("si  28.0855\nEND\nCH4            c           1  h           4  /\n"));
}

TEST_F(Pravik, WithoutThirdEverySpeciesIsARadicalAndNoneBecomesGeneric) {
    thermo_ = fmt::format("H2\nH 2\n{0}H\nH 1\n{0}", zeroCoefficients);
    const auto scheme = compile("-", {ownSection("H2>2H/1/0/0/0/")});
    EXPECT_THAT(namesOf(scheme), ElementsAre("THIRD", "H2", "H"));
    EXPECT_THAT(entriesOf(scheme, 0), ElementsAre("-H2", "H", "H"));
}

TEST_F(Pravik, BadOwnThermodynamicFilesAreRefused) {
    const Refusal refusals[] = {
        {"X\nc 1\n", "element c not known"},
        {"X\nC one\n", "error in reading\n C one"},
        {"X\nC 1 300 5000\n", "error in reading"},
        {"X\n1 4 0\n", "UNEXPECTED CHARACTER"},
        {"X\nC 1\n1 2 x 4 5\n", "UNEXPECTED CHARACTER WHILE READING DATA FOR X"},
        {"X\nC 1\n1 2 3 4 5\n", "UNEXPECTED END OF FILE thermo"},
        {repeated(fmt::format("X{{}}\nC 1\n{}", zeroCoefficients), 2501),
         "MAXIMUN NUMBER OF SPECIES EXCEEDED WITH X2501"}};
    for (const Refusal& refusal : refusals) {
        thermo_ = refusal.input;
        expectRefusal(run("-", {}), refusal);
    }
}

/// Data that read well but give no number: the report and the solver would show NaN or Inf.
TEST_F(Pravik, ThermodynamicDataThatOverflowAreRefused) {
    const std::string H2 = "H2\nC 0 H 2 O 0 AR 0\n";
    const std::string zeros = " 0.00000000E+00";
    const std::string lowerH2 = " 0.00000000E+00 0.00000000E+00-4.00000000E+03 4.00000000E+00\n";
    const Refusal refusals[] = {
        {replaced(ownThermo(), H2 + " 3.50000000E+00" + zeros + zeros + zeros + zeros,
                  H2 + " 3.50000000E+00" + zeros + zeros + zeros + "          1E300"),
         "THERMODYNAMIC DATA OF H2 GIVE NO FINITE VALUE AT 5000 K"},
        {replaced(ownThermo(), lowerH2, replaced(lowerH2, " 4.00000000E+00", " 2.00000000E+03")),
         "THE REVERSE RATE AT 1000 K IS NO FINITE NUMBER: CHECK THE THERMODYNAMIC DATA\n"
         " ROW=H2>2H"}};
    for (const Refusal& refusal : refusals) {
        thermo_ = refusal.input;
        expectRefusal(run("-", {ownSection("H2>2H/1/13/0/1/")}), refusal);
    }
}

TEST_F(Pravik, InterchangeThermodynamicFileInAllItsForms) {
    std::string five = interchangeCards("five", "C   1H   2cl  3O   4");
    five.replace(65, 13, " 1234.50N   5").insert(81, "! between the cards\n");
    std::string large = interchangeCards("LARGE", "");
    large.insert(80, "C     2500H     1200");
    thermo_ = "THERMO ALL\n! comment\n300 1100 5000\n" + interchangeCards("XENON", "XE  1") + five +
              large + interchangeCards("Third", "H   1") + "end\n" +
              interchangeCards("LATE", "H   1");

    const auto scheme = compile("-k", {"INERTS\n2 FIVE LARGE\n\n"});
    ASSERT_THAT(namesOf(scheme), ElementsAre("FIVE", "LARGE", "THIRD"));
    EXPECT_EQ(scheme.species[0].EL, (scheme_file::Composition{1, 2, 3, 4, 5}));
    EXPECT_EQ(scheme.species[0].TMID, 1234.5);
    EXPECT_EQ(scheme.species[1].EL, (scheme_file::Composition{2500, 1200}));
    EXPECT_EQ(scheme.species[1].TMID, 1100);
    EXPECT_EQ(scheme.species[2].WT, 1);
    EXPECT_THAT(readFile("elements.txt"), HasSubstr("END\nfive           c      1  h      2  cl "));
    EXPECT_THAT(run("-k", {"INERTS\n1 XENON\n\n"}).console, HasSubstr("UNKNOWN SPECIES XENON"));
    EXPECT_THAT(run("-k", {"INERTS\n1 LATE\n\n"}).console, HasSubstr("UNKNOWN SPECIES LATE"));

    extraOutput_ = true;
    compile("-k", {"INERTS\n2 FIVE LARGE\n\n"});
    for (const auto& [file, options] : {std::pair{"t.CKT", "-k"}, {"t.DST", "-"}}) {
        thermo_ =
            readFile(file) + (options[1] ? "" : fmt::format("THIRD\nC 0\n{}", zeroCoefficients));
        const auto again = compile(options, {"INERTS\n2 FIVE LARGE\n\n"});
        EXPECT_EQ(again.species[0], scheme.species[0]) << file;
        EXPECT_EQ(again.species[1], scheme.species[1]) << file;
    }
}

TEST_F(Pravik, AnElementFieldOfZerosNamesNoElement) {
    thermo_ = "THERMO\n300 1000 5000\n" + interchangeCards("H2", "H   200  00   0E  0.");
    EXPECT_EQ(compile("-k", {"INERTS\n1 H2\n\n"}).species[0].EL, (scheme_file::Composition{0, 2}));
}

TEST_F(Pravik, ASpeciesWithABadOrMissingCardIsFatal) {
    const std::string first = interchangeCards("FIRST", "H   1");
    const std::string second = interchangeCards("SECOND", "H   2");
    constexpr std::size_t card = 81;
    for (const std::string& cards : {replaced(first, "3.5000", "3.5X00") + second,
                                     first.substr(0, 3 * card), first.substr(0, 3 * card) + second,
                                     first.substr(0, card) + first.substr(2 * card) + second,
                                     replaced(first, "H   1", "H  x1")}) {
        thermo_ = "THERMO\n300 1000 5000\n" + cards;
        expectRefusal(run("-k", {}), {cards, "ERROR READING DATA FROM:\n FIRST"});
    }
    thermo_ = "THERMO\n" + first;
    EXPECT_THAT(run("-k", {}).console, HasSubstr("no TLO,TMID,THI given"));
}

TEST_F(Pravik, UnitsHoldForAllLaterFiles) {
    const std::tuple<const char*, double, double> cases[] = {
        {"MOLE CM3 KJ", 1e-3, 0.2390057361376673},
        {"KMOL CM3", 1, 1},
        {"mol cm3 kj", 1, 1},
        {"E/R", 1, 1.987215583174}};
    for (const auto& [units, factor, energy] : cases) {
        const auto scheme = compile("-", {fmt::format("UNITS\n{}\n\nEND\nignored", units),
                                          "UNITS\nL\n\n" + ownSection("H2+O>H+OH/2/10/0/100/")});
        EXPECT_THAT(scheme.reactions[0].AR, near(2e10 * factor)) << units;
        EXPECT_THAT(scheme.reactions[0].ER, near(100 * energy)) << units;
    }
}

TEST_F(Pravik, ListsOfNamesAreSkippedWithoutSwallowingTheReactions) {
    const std::string reactions = "Reactions\nH2=2H 1 0 0\nEND\n";
    for (const char* lists : {"elements\nH\nend\nSPECIES\nH2 H\nEND\n", "SPECIES H2\nH END\n"}) {
        EXPECT_EQ(compile("-k", {lists + reactions}).NR(), 1) << lists;
    }
    expectRefusal(run("-k", {"SPECIES\nH2 H\n" + reactions}), {"", "MISSING END"});
}

TEST_F(Pravik, BadSectionsAreRefused) {
    const Refusal refusals[] = {
        {"Elements\nEND\n", "UNKNOWN KEYWORD\n ROW=Elements"},
        {"SPECIES\nH2\n", "UNEXPECTED END OF FILE k1"},
        {"INERTS\n11 AR\n\n", "NUMBER OF INERTS"},
        {"INERTS\n1 ar\n\n", "UNKNOWN SPECIES ar"},
        {"INERTS\nAR\n\n", "UNEXPECTED CHARACTER IN LINE\n AR"},
        {"ABSTRACTORS\nH H2 10 100\n", "UNEXPECTED END OF FILE"},
        {"ABSTRACTORS\nH H2 10\n\n", "UNEXPECTED CHARACTER IN LINE:\n H H2 10"},
        {"ABSTRACTORS\nO H2O 10 100\n\n", "HYDROGEN BALANCE ERROR ON ABSTRACTING SPECIES:"},
        {"ABSTRACTORS\nH H2 10 -100\n\n", "NEGATIVE ENERGY"},
        {"ABSTRACTORS\nH H2 1E10 100\n\n", "OUT OF RANGE"},
        {"ABSTRACTORS\n" + repeated("H H2 10 {}\n", 16), "NUMBER OF DOUBLE ABSTRACTING SPECIES"},
        {"CORRECTIONS\n1 x\n\n", "UNEXPECTED CHARACTER IN LINE:"},
        {"CORRECTIONS\n" + repeated("1 {}\n", 21), "MAXIMUM NUMBER OF HYDROGEN TYPES EXCEEDED"},
        {"REACTIONS\n" + repeated("H2>2H/1/1/0/{}/\n", 201), "NUMBER OF DOUBLE REACTIONS"}};
    for (const Refusal& refusal : refusals) expectRefusal(run("-", {refusal.input}), refusal);
}

TEST_F(Pravik, LimitsOfTheWholeSchemeAreRefusedBeforeTheBinaryFileIsWritten) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"H2>2H/1/1/0/0/\n", 15001, "MAXIMUM NUMBER OF REACTIONS EXCEEDED"},
        {"H2+[M]~2H+[M]/1/1/0/0/\n0 0\n", 351, "fall-off reactions 350 excedeed"},
        {"R+H2>RH+H/2/0/\n", 251, "NUMBER OF ABSTRACTION REACTIONS"},
        {"18H2>36H/1/1/0/0/\n", 1852, "NUMBER OF STOICHIOMETRIC COEFFICIENTS"}};
    for (const auto& [reaction, count, message] : cases) {
        expectRefusal(run("-n", {ownSection(repeated(reaction, count))}), {reaction, message});
    }
}

}  // namespace
}  // namespace preprocessor
