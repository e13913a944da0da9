// Keywords, messages and options of the equilibrium, on a scheme small enough to need no data.
#include <gmock/gmock.h>

#include <cstring>

#include "equilibrium/elempot/table_dialogue.h"
#include "equilibrium/species_table.h"
#include "feeds.h"
#include "records/fatal_error.h"
#include "records/text.h"
#include "support/inert_scheme.h"

namespace equilibrium {
namespace {

using testing::HasSubstr;

class Driver : public testing::Test {
protected:
    /// The report of a request that must fail.
    std::string failure(const kinetics::KINDATA& on, const Request& asked) {
        records::TextFile report;
        EXPECT_THROW(EQDRIV(on, asked, report), records::FatalError);
        return report.contents();
    }

    Request withKeywords(std::string_view keywords) const {
        Request changed = request;
        changed.mode = {};
        for (const auto keyword : records::words(keywords)) LOGEQ(changed.mode, keyword);
        return changed;
    }

    const kinetics::KINDATA scheme{support::inertScheme()};
    const Request request = makeRequest(scheme, "TP", 1500, 2, "H2O:1 O2:1 N2:2");
};

TEST_F(Driver, LaterKeywordsDisplaceThoseTheyConflictWith) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"CONT CONP", "Constant temperature and pressure problem: "},
        {"CONT CONP CONH", "Constant pressure and enthalpy problem: "},
        {"CONH CONV CONS", "Constant volume and entropy problem: "},
        {"CONP CONS CONU CONV", "Constant volume and energy problem: "},
        {"CHAP CONV conp CONT", "Constant temperature and volume problem: "},
        {"CONT CONV CHAP", "Chapman=Jouguet detonation: "}};
    for (const auto& [keywords, title] : cases) {
        records::TextFile report;
        EQSTRT(withKeywords(keywords), report);
        EXPECT_EQ(report.contents(),
                  "\n  ZELKOR EQUILIBRIUM STATE\n --------------------------\n\n  " + title + "\n");
    }
}

TEST_F(Driver, ReportsEveryInputErrorAndStops) {
    EXPECT_THAT(
        failure(scheme, withKeywords("CONT CONP CONV")),
        testing::EndsWith(
            "  Error...must use only one of CONP, CONV, or CONS in conjunction with CONT...\n"
            "  Error...must use only one of CONT, CONV, CONH or CONS in conjunction with CONP...\n"
            "  Error...must use only one of CONT, CONU, CONH or CONS in conjunction with CONV...\n"
            "  STOP due to errors in input..\n"));
    EXPECT_THAT(failure(scheme, withKeywords("CONT CONH")),
                HasSubstr("must use one of CONP or CONV in conjunction with CONH..."));
    EXPECT_THAT(failure(scheme, withKeywords("CONU")),
                HasSubstr("must use CONV in conjunction with CONU..."));
    EXPECT_THAT(failure(scheme, {.mode = request.mode, .YFEED = std::vector(8, 0.0), .PFEED = -1}),
                HasSubstr("no TEMP provided...\n  Error...no PRES provided...\n"
                          "  Error...no reactants provided...\n"));
}

TEST_F(Driver, AProblemWithoutAnAnswerIsAFailure) {
    EXPECT_THAT(failure(scheme, withKeywords("")),
                testing::EndsWith("\n ERROR RETURNING FROM ELEMPOT !\n KERR =  1\n"));
    for (const Request& hopeless :
         {makeRequest(scheme, "CJ", 300, 1, "AR:1"), makeRequest(scheme, "TP", 1e300, 1, "O2:1"),
          makeRequest(scheme, "PH", 300, 1e305, "O2:1")}) {
        EXPECT_THAT(failure(scheme, hopeless), HasSubstr("ERROR RETURNING FROM ELEMPOT"));
    }
}

TEST_F(Driver, HoldsUpTo382SpeciesOfFiveElements) {
    scheme_file::CompiledScheme large = support::inertScheme();
    large.species.resize(383, large.species.back());
    Request onLarge = request;
    onLarge.YFEED.resize(384);
    EXPECT_NO_THROW(solve(kinetics::KINDATA(large), onLarge));
    large.species.push_back(large.species.back());
    EXPECT_THAT(failure(kinetics::KINDATA(large), onLarge),
                HasSubstr(" REAL              17000          17023\n"));
}

TEST_F(Driver, TheMonitorReportsByLevelAndChangesNothing) {
    const Request flame = withKeywords("CONP CONH");
    records::TextFile summary;
    records::TextFile detail;
    EQDRIV(scheme, flame, summary, {Monitor::Level::summary, &summary});
    const Result watched = EQDRIV(scheme, flame, detail, {Monitor::Level::detail, &detail});
    EXPECT_EQ(watched.Y, solve(scheme, flame).Y);
    EXPECT_EQ(watched.Y[scheme.ITHIRD], 0);
    EXPECT_THAT(summary.contents(),
                HasSubstr(" State iteration: mode 5  trial   1   T, P =  1.5000000E+03  2.0265"));
    EXPECT_THAT(summary.contents(), testing::Not(HasSubstr("pass")));
    EXPECT_THAT(detail.contents(),
                HasSubstr(" Eliminating species containing absent C  atoms:\n     CH4 "));
    EXPECT_THAT(detail.contents(), HasSubstr(" Equilibrium solution pass   1;   dual function W"));
}

TEST_F(Driver, AFrozenMixtureFollowsItsIsentrope) {
    const SpeciesTable table(scheme);
    const Request argon = makeRequest(scheme, "TP", 300, 1, "AR:1");
    Mixture mixture(table.NSPELEM(table.CKYTX2(table.fromScheme(argon.YFEED))), table.constants(),
                    [&](int k, double T) { return table.SJTIHS(k, T); });
    mixture.frozen = true;
    State given = mixture.SJTP(std::vector{300.0}, 1e5);
    given.TSYS = 300;
    given.PSYS = 32e5;
    EXPECT_NEAR(SJROP(mixture, {ProblemType::PS, given}).state.TSYS, 1200, 0.2);
    EXPECT_EQ(mixture.NPASSTOT, 0);
}

TEST(TableDialogue, RepeatsOnlyTheQuestionThatWasAnsweredBadly) {
    char typed[] = "hot\n1.5\n-3\n40\n";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> answers(
        fmemopen(typed, std::strlen(typed), "r"), std::fclose);
    records::TextFile questions;
    const TableEntry entry = SJTGHS("XY", 500, answers.get(), questions);
    EXPECT_EQ(entry.DHSP, 1.5);
    EXPECT_EQ(entry.S0SP, 40);
    EXPECT_THAT(questions.contents(), HasSubstr("Data input error; try again."));
    EXPECT_THAT(questions.contents(), HasSubstr("The entropy must be positive."));
    EXPECT_THROW(SJTGHS("XY", 500, answers.get(), questions), records::FatalError);
}

}  // namespace
}  // namespace equilibrium
