// Flux analysis and the printed form of reactions.
#include <gmock/gmock.h>

#include "kinetics/flux_analysis.h"
#include "kinetics/reaction_print.h"
#include "records/input_file.h"
#include "support/files.h"
#include "toy_scheme.h"

namespace kinetics {
namespace {

using enum ToyScheme::Index;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::Not;

auto fromReaction(int j) {
    return Field(&FluxColumn::Row::FLUXR, j);
}

TEST(FluxAnalysis, DropsSortsAndPrintsTheTermsByTheirShare) {
    ToyScheme toy;
    for (const double rate : {30.0, 1.5, 1e-3, 68.5}) {
        auto& reaction = toy.add({CH4}, {CH3, H}, {rate, 0, 0});
        reaction.DRAD = 2;
        reaction.REACTXT = "CH4>CH3+H";
    }
    toy.add({CH3, H}, {CH4}, {5, 0, 0}).DRAD = -2;
    toy.addTemplate();
    const KINDATA scheme(toy);
    const auto state = evaluated(scheme, 1000, {{CH4, 1}, {CH3, 1}, {H, 1}});

    const auto analysis = RECORD(scheme, state, std::vector<int>{CH3}, FluxDetail::significant);
    EXPECT_THAT(analysis.species[0].terms.rows,
                ElementsAre(fromReaction(3), fromReaction(0), fromReaction(1), fromReaction(4)));
    records::TextFile report;
    printFluxReport(scheme, analysis, report);
    for (const char* text :
         {" CH3               FORMATION:  0.1000E+03   DISAPPEARENCE: -0.5000E+01   NET RATE:  "
          "0.9500E+02\n\n"
          "   4    0.685E+02    68.5%       0.68E+02     0.00         0.00   CH4>CH3+H ",
          "INITIATION RATE:  0.2000E+03", "TERMINATION RATE: -0.1000E+02",
          "\n H                   0.10000000E+07\n"}) {
        EXPECT_THAT(report.contents(), HasSubstr(text));
    }
    EXPECT_THAT(report.contents(), Not(HasSubstr("1.5%")));

    records::TextFile silent;
    printFluxReport(scheme, RECORD(scheme, state, {}, FluxDetail::significant), silent);
    EXPECT_EQ(silent.contents(), "");
}

TEST(FluxAnalysis, OrdersEqualTermsBySelectionAndListsASpeciesOnce) {
    ToyScheme toy;
    for (const double rate : {3, 3, 9, 9}) toy.add({CH4}, {CH3, H}, {rate, 0, 0});
    const KINDATA scheme(toy);
    const auto analysis = RECORD(scheme, evaluated(scheme, 1000, {{CH4, 1}}),
                                 std::vector<int>{H, H}, FluxDetail::significant);
    EXPECT_THAT(analysis.species[0].terms.rows,
                ElementsAre(fromReaction(3), fromReaction(2), fromReaction(0), fromReaction(1)));
    EXPECT_TRUE(analysis.species[1].terms.rows.empty());
    EXPECT_EQ(analysis.species[1].terms.WPROD, 24);
}

TEST(FluxAnalysis, TheFileHoldsEveryTermHoweverMany) {
    ToyScheme toy;
    for (int j = 0; j < 400; ++j) toy.add({CH4}, {CH3, H}, {1.0 * j, 0, 0}).REACTXT = "CH4>CH3+H";
    const KINDATA scheme(toy);
    const auto state = evaluated(scheme, 1000, {{CH4, 1}});
    const auto analysis = RECORD(scheme, state, std::vector<int>{H}, FluxDetail::complete);
    records::ByteFile file;
    writeFluxHeader(scheme, analysis, 7, file);
    writeFluxPoint(analysis, 0.25, file);

    records::ByteReader bytes(file.contents(), "flux");
    EXPECT_THAT(bytes.integers(3), ElementsAre(1, 7, 400));
    EXPECT_EQ(bytes.text(15), "H              ");
    EXPECT_THAT(bytes.text(400 * 80), testing::StartsWith("CH4>CH3+H "));
    EXPECT_EQ(bytes.real(), 0.25);
    EXPECT_EQ(bytes.reals(400), state.RR);
    EXPECT_EQ(bytes.real(), 399 * 200);
    EXPECT_EQ(bytes.remaining(), 0);
}

TEST(ReactionPrint, WritesParametersAndCompactEquations) {
    const support::ScratchFolder folder;
    ToyScheme toy;
    toy.add({H2, O2}, {H2O}, {1.5e10, 0.5, 300});
    toy.entries = {{-2, H2}, {-1, O2}, {2, H2O}};
    toy.addTemplate();
    toy.addFalloff(scheme_file::FalloffType::lindemann, 1, 1);
    const KINDATA scheme(toy);
    records::TextFile console;
    {
        ReactionPrintFiles files;
        for (int IR = 1; IR <= 3; ++IR) STAMPAR(scheme, IR, console, files);
    }
    EXPECT_EQ(support::readFile("fort.80"), "   1 1.50E+10\n   3 1.00E+00\n");
    for (const char* text :
         {"1  2.00H2+O2>2.00H2O ", "2  R+C2H4>RH+C2H3 ", "3  H+OH+THIRD#H2O+THIRD "}) {
        EXPECT_THAT(support::readFile("fort.84"), HasSubstr(text));
    }
}

}  // namespace
}  // namespace kinetics
