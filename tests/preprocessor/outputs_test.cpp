// The expansion of templates, the order of the species, the reports and the exports.
#include <fmt/core.h>

#include <map>
#include <regex>

#include "preprocessor/compile/species_order.h"
#include "preprocessor/fixture.h"

namespace preprocessor {
namespace {

using support::readFile;

/// A file with its runs of blanks squeezed and its reals cut to three decimals, zeros dropped.
std::string squeezed(const char* path) {
    std::string text = std::regex_replace(readFile(path), std::regex(R"((\.\d{3})\d+)"), "$1");
    text = std::regex_replace(text, std::regex(R"(\.000\b)"), "");
    text = std::regex_replace(text, std::regex(" +"), " ");
    return std::regex_replace(text, std::regex(" ?\n ?"), "\n");
}

class Templates : public Pravik {
protected:
    CompiledScheme compileWith(const std::string& explicitReactions) {
        return compile("-n", {ownSection("R+C2H6>RH+C2H5/6/1/\nR+CH4>RH+CH3/4/2/\n"
                                         "R+H2>RH+H/2/0/" +
                                         explicitReactions) +
                              "ABSTRACTORS\n! comment\nH H2 10 13500\nCH3 CH4 8 1687.5\n"
                              "C2H5 C2H6 7 500\n\nCORRECTIONS\n0.5 -1200\n! comment\n2 3000\n\n"});
    }

    // The molecules are C2H6, CH4 and H2.
    static constexpr int C2H5 = 4, CH3 = 5, H = 6;
};

TEST_F(Templates, RatesAreThoseComputedByHand) {
    // The cube roots of E / 13500 are 1 for H, 1/2 for CH3 and 1/3 for C2H5.
    const std::tuple<int, int, double, double> cases[] = {
        {0, H, 1e10 * 6 * 0.5, 13500 - 1200},
        {0, CH3, 1e8 * 6 * 0.5, 1687.5 - 1200 / 2.0 - 3000 * (1 - 1 / 3.0)},
        {1, C2H5, 1e7 * 4 * 2, 500 + 3000 / 3.0 + 1200 * (1 - 1 / 2.0)},
        {2, CH3, 1e8 * 2, 1687.5}};
    const auto scheme = compileWith("");
    for (const auto& [number, abstractor, A, E] : cases) {
        EXPECT_THAT(scheme.templates[number].AH[abstractor], near(A * std::exp(-2.0) / 1e6));
        EXPECT_THAT(scheme.templates[number].EH[abstractor], near(E - 2 * 1987.215583174));
    }
    EXPECT_EQ(scheme.templates[0].AH[0], 1);
    EXPECT_EQ(scheme.templates[0].EH[0], 0);
    EXPECT_EQ(scheme.species[CH3].IRH, 1);
    EXPECT_EQ(scheme.reactions[0].AR, 0);
    EXPECT_THAT(entriesOf(scheme, 0), ElementsAre("-R", "-C2H6", "RH", "C2H5"));
    EXPECT_THAT(readFile("t.EST"),
                HasSubstr(" H               -> H2                 0.3000E+11        12300.00\n"));
}

TEST_F(Templates, AnExplicitReactionOverwritesTheGeneratedOneOnce) {
    extraOutput_ = true;
    const auto scheme = compileWith(
        "\nC2H6+H>C2H5+H2/1/1/0/0/\nH+C2H6>H2+C2H5/1/1/0/0/"  // twice the same
        "\nCH4+C2H5=CH3+C2H6/1/1/0/0/"                        // both directions
        "\nH+CH4>CH3+2H/1/1/0/0/");                           // other products
    EXPECT_EQ(scheme.templates[0].AH[H], 0);
    EXPECT_NE(scheme.templates[0].EH[H], 0);
    EXPECT_EQ(scheme.templates[0].AH[CH3], 0);
    EXPECT_EQ(scheme.templates[1].AH[C2H5], 0);
    EXPECT_NE(scheme.templates[1].AH[H], 0);
    EXPECT_NE(scheme.templates[2].AH[C2H5], 0);
    EXPECT_THAT(readFile("t.EST"), HasSubstr("12300.00     OVERWRITTEN: REACTION     5\n"));
    EXPECT_THAT(squeezed("t.OUT"), HasSubstr("OVERWRITTEN ABSTRACTIONS: 3 =\n"));

    // Six generated reactions, the first C2H5+C2H6>C2H6+C2H5, and then the four explicit ones.
    EXPECT_THAT(squeezed("tcoefstec_old.orv"),
                testing::StartsWith(" 1 1 -1\n4 1 -1\n1 1 1\n4 1 1\n"));
    EXPECT_THAT(squeezed("stoichiometry.orv"),
                testing::AllOf(testing::StartsWith(" 6 10\n1 1 -1\n1 1 1\n1 4 1\n1 7 -1\n"),
                               testing::EndsWith("6 10 -1\n6 10 2\n")));
    EXPECT_THAT(squeezed("reactions.orv"),
                HasSubstr("H+CH4>H2+CH3\n0 0 0\n10826.822 2 12525.568\n"));

    const std::string mechanism = readFile("t.CKI");
    EXPECT_THAT(mechanism, HasSubstr(" ! ABSTRACTION REACTION N.   2\n ! R+CH4>RH+CH3\n"
                                     " ! NUMBER OF H ABSTRACTED:   4.0\n"
                                     " ! TYPE OF H ABSTRACTED:     2\n"
                                     "H+CH4=>H2+CH3 0.1083E+08 2.0  12525.57\n ! "));
}

TEST_F(Templates, EveryFileComesOutTheSameAgainAndAFullDiskIsFatalForIt) {
    extraOutput_ = true;
    support::writeFile("t.TRA", "H2              1 38.0\n");
    compileWith("");
    std::map<std::string, std::string> outputs;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        outputs[entry.path().filename()] = readFile(entry.path());
    }
    for (const char* input : {"t.wrk", "thermo", "k1", "t.TRA"}) outputs.erase(input);
    ASSERT_EQ(outputs.size(), 18);

    for (const auto& [name, contents] : outputs) {
        std::filesystem::remove(name);
        std::filesystem::create_symlink("/dev/full", name);
        const auto outcome = runWith({"-n", "t.wrk"});
        EXPECT_EQ(outcome.status, 1) << name;
        EXPECT_THAT(outcome.console, HasSubstr("Cannot write file " + name));
        std::filesystem::remove(name);
    }
    compileWith("");
    for (const auto& [name, contents] : outputs) EXPECT_EQ(readFile(name), contents) << name;
}

TEST(SpeciesOrder, EqualKeysComeOutAsTheHeapSortLeavesThem) {
    EXPECT_THAT(SORTIX(std::vector{7}), ElementsAre(0));
    EXPECT_THAT(SORTIX(std::vector{0, 0, 0, 0}), ElementsAre(1, 2, 3, 0));
    EXPECT_THAT(SORTIX(std::vector{2, 1, 2, 1, 0}), ElementsAre(4, 1, 3, 2, 0));
}

TEST(SpeciesOrder, EachClassIsSortedElementByElement) {
    CompiledScheme scheme;
    for (const scheme_file::Composition& atoms : std::vector<scheme_file::Composition>{
             {2, 4}, {0, 2, 0, 1}, {1, 4}, {0, 0, 0, 2}, {0, 2}, {}, {0, 1, 0, 1}, {0, 1}}) {
        scheme.species.emplace_back().EL = atoms;
    }
    scheme.ITHIRD = 5;
    EXPECT_THAT(ORDSPEC(scheme), ElementsAre(3, 4, 1, 2, 0, 5, 7, 6));
}

TEST_F(Pravik, TheReportGivesPropertiesAndReverseRates) {
    compile("-", {ownSection("H2=2H/2/13/.5/9000/\n.5H2+.5O2>OH/1/1/0/0/\n"
                             "2O+[M]#O2+[M]/1/9/0/0/\n2 1\n1E8 0 0\n.5 10 2000\nH2 2.5")});
    const std::string report = readFile("t.OUT");
    // Cp = 3.5 R, H = R (3.5 T - 4000), S = R (3.5 ln T + 4)
    EXPECT_THAT(report,
                HasSubstr("   2   H2                      2.02      6.96    -5876.20     47.57"
                          "       6.96       -993.61      55.99\n"));
    EXPECT_THAT(report, HasSubstr("   4   O                   16.00 "));
    // dH = 5500 R, dS = R (3.5 ln 1000 - 2), dn = 1
    EXPECT_THAT(report, HasSubstr("   FORWARD:    0.2000E+14    0.50     9000.00\n"
                                  "   REVERSE:    0.3835E+03    1.50    -1929.69\n"));
    EXPECT_THAT(report, HasSubstr("   (REVERSE:)  0.2718E+02    0.00    -1987.22\n"));
    EXPECT_THAT(report,
                HasSubstr("   FALL-OFF TYPE:        2\n   NUMBER OF EFF.:       1\n"
                          "   INF. PARAMETERS:     0.1000E+09     0.00         0.00\n"
                          "   F FACTOR PARAMETERS:    0.5000        10.00        2000.    \n"
                          "   EFF. # 1:    H2                  2.50\n"));
    EXPECT_FALSE(std::filesystem::exists("t.CKI") || std::filesystem::exists("names.orv"));
}

TEST_F(Pravik, TheReportNumbersEveryReactionOfALargeScheme) {
    std::string reactions;
    for (int number = 0; number < 10000; ++number) reactions += "H2>2H/1/1/0/0/\n";
    compile("-n", {ownSection(reactions)});
    const std::string report = readFile("t.OUT");
    EXPECT_THAT(report, HasSubstr("\n9999\n   H2>2H  "));
    EXPECT_THAT(report, HasSubstr("\n10000\n   H2>2H  "));
    EXPECT_THAT(report, HasSubstr(" NORMAL REACTIONS:              10000 +\n"));
}

TEST_F(Pravik, ExportsUseAliasesAndTablesLeaveThirdOut) {
    extraOutput_ = true;
    thermo_ = support::replaced(ownThermo(), "\nOH\n", "\nOH Hydroxyl\n");
    support::writeFile("t.TRA", "OH              1 80.0\nXE              0 1.0\n");
    compile("-", {ownSection("H2+O2>2OH/1/10/0/5/\nDUPLICATE\nH+H+[M]=H2+[M]/1/9/0/0/\n"
                             "H+O2+[M]#HO2+[M]/1/9/0/0/\n2 1\n1E8 0 0\n.5 10 2000\nOH 12\n"
                             "BIN1+BIN1+H>2.5BIN2+H/1/9/0/0/")});
    EXPECT_THAT(readFile("t.CKI"), HasSubstr(R"(REACTIONS
H2+O2=>2Hydroxyl                         0.1000E+14   0.000      5.0
 DUPLICATE
H+H+M=H2+M                              0.1000E+16   0.000      0.0
H+O2(+M)=HO2(+M)                            0.1000E+12  0.000      0.0
 LOW/ 0.1000E+16   0.000      0.0/
TROE/    0.5000        10.00        2000.                /
Hydroxyl/ 12.00/
BIN1+BIN1+H=>2.5BIN2+H                   0.1000E+13   0.000      0.0
 FORD /H 0.0/
)"));
    EXPECT_EQ(readFile("t.TRC"), fmt::format("{:100}\n", "Hydroxyl        1 80.0"));
    EXPECT_EQ(squeezed("names.orv"), "H2\nO2\nBIN1\nBIN2\nOH\nH\nHO2\nEND");
    EXPECT_THAT(squeezed("tschema.orv"),
                HasSubstr("\n8 6 8 9 10 5\n1 0 0 19 1\nH2 O2 BIN1 BIN2 THIRD"));
    EXPECT_THAT(squeezed("termo.orv"),
                HasSubstr("\n300 1000 3000\nOH 17.006\n3.500 0 0 0 0 -1000 1 "));
    EXPECT_THAT(squeezed("reactions.orv"),
                HasSubstr("H+H+[M]=H2+[M]\n1 1 0\n1000000000 0 0\nH+O2+[M]#HO2+[M]\n1 3 1\n5 12\n"
                          "1000000000 0 0\n100000000 0 0\n0.500 10 2000 0 0\n"));
}

TEST_F(Pravik, ExportedMechanismCompilesBackEvenWithLargeValues) {
    extraOutput_ = true;
    const std::string units = "UNITS\nCM3 MOL\n\n";
    const auto first =
        compile("-kn", {units + interchangeSection(R"(1.5H2=>3H 1.5E120 -100.5 -1234567
2O+M=O2+M 1E15 -10.5 0
H2O/1200/ OH/0/
H+O2(+AR)=HO2(+AR) 1E12 0 0
LOW/1E20 -1 0/ TROE/.5 1E-30 1E30 1E100/
2CH3(+M)=>C2H6(+M) 1E13 0 0
LOW/1E30 -4 0/ SRI/.4 70 1200 2 .1/
BIN1+BIN1(+M)=>2.5BIN2(+M) 1E13 0 0
HIGH/1E3 0 0/
BIN1+BIN1+H=>2.5BIN2+H 1E13 0 0
H2+O=H+OH 1E13 0 0
REV/2E13 0 0/)")});
    EXPECT_THAT(readFile("t.ech"), HasSubstr(" ECHO FROM KINETIC FILE  k1\n\n1.5H2=>3H 1.5E120"));
    expectSameReactions(compile("-kn", {units, readFile("t.CKI")}), first, 1e-3);
}

}  // namespace
}  // namespace preprocessor
