// The two reaction syntaxes.
#include <fmt/core.h>

#include "preprocessor/fixture.h"

namespace preprocessor {
namespace {

using Entries = std::vector<std::string>;

constexpr auto cubicCentimetres = "UNITS\nCM3 MOL KJ\n\n";

TEST_F(Pravik, OwnEquationsBecomeEntries) {
    const std::tuple<const char*, const char*, Entries> cases[] = {
        {"h2 + o2 > 2*oh", "H2+O2>2OH", {"-H2", "-O2", "OH", "OH"}},
        {"1.5H2=3+H2+.5H2", "1.5H2=3+H2+.5H2", {"-H2", "-0.5 H2", "H2", "0.5 H2"}},
        {"H+H+[M]>\n! remark\n * H2+[M]", "H+H+[M]>H2+[M]", {"-H", "-H", "-THIRD", "H2", "THIRD"}},
        {"H+H ! remark\n+[M]>H2+[M]", "H+H+[M]>H2+[M]", {"-H", "-H", "-THIRD", "H2", "THIRD"}},
        {"BIN1+BIN1>2.5BIN2", "BIN1+BIN1>2.5BIN2", {"-BIN1", "-BIN1", "2.5 BIN2"}},
        {"! BIN BIN >\n2BIN1>2.5BIN2",
         "2BIN1>2.5BIN2",
         {"-BIN1", "-BIN1", "BIN2", "BIN2", "0.5 BIN2"}},
        {"H2>H+.996H", "H2>H+.996H", {"-H2", "H", "0.996 H"}}};
    for (const auto& [equation, text, entries] : cases) {
        const auto scheme =
            compile("-", {ownSection(fmt::format("{} / 2/13.5 /-.5/480/ x", equation))});
        const auto& reaction = scheme.reactions.at(0);
        EXPECT_EQ(reaction.REACTXT, text);
        EXPECT_EQ(entriesOf(scheme, 0), entries) << equation;
        EXPECT_THAT(reaction.AR, near(2 * std::pow(10, 13.5)));
        EXPECT_EQ(reaction.BR, -0.5);
        EXPECT_EQ(reaction.ER, 480);
    }
}

TEST_F(Pravik, RadicalsAreCountedAndLongTextsCut) {
    const std::string many = "H2+H2+H2+H2+H2+H2+H2+H2+H2+H2+H2+H2+H2+H2";
    const auto scheme = compile(
        "-",
        {ownSection(fmt::format("H+O2>OH+O/1/1/0/0/\n2O>O2/1/1/0/0/\n{0}>\n{0}/1/1/0/0/", many))});
    EXPECT_EQ(scheme.reactions[0].IRADU, 1);
    EXPECT_EQ(scheme.reactions[0].DRAD, 2);
    EXPECT_EQ(scheme.reactions[1].IRADU, 2);
    EXPECT_EQ(scheme.reactions[1].DRAD, -4);
    EXPECT_EQ(scheme.reactions[2].REACTXT, (many + ">" + many).substr(0, 76) + "...");
}

TEST_F(Pravik, BadOwnReactionsAreRefused) {
    const std::string unexpected = "UNEXPECTED CHARACTER IN LINE:";
    const std::string misformed = "MISFORMED ABSTRACTIATION REACTION";
    const std::string falloff = "2H+[M]#H2+[M]/1/1/0/0/\n";
    const Refusal refusals[] = {
        {"H2>H+X/1/1/0/0/", "UNKNOWN SPECIES X\n ROW=H2>H+X/1/1/0/0/   "},
        {"H2>H+.994H/1/1/0/0/", "ATOM H  UNBALANCED FOR -0.006"},
        {"H2>H$H/1/1/0/0/", unexpected + "\n H2>H$H"},
        {"H2>2H/1/1/0/1.5E4/", unexpected},
        {"H2>2H/1/1/+0.5/0/", unexpected},
        {"H2>2H/1/1 0/0/0/", unexpected},
        {"H2>2H/1/1/0/", unexpected},
        {"H2>2H/1/400/0/0/", "OUT OF RANGE"},
        {"H2>2H", "WITHOUT PARAMETERS"},
        {"H2>2H>H2/1/1/0/0/", "MORE THAN ONE ARROW"},
        {fmt::format("{:70}/1/1/0/48000/", "H2>2H"), "PAST COLUMN 80"},
        {"H2>\n+\n+\n+\n+\n+\n+\n+\n+\n+\n2H/1/1/0/0/", "LINE TOO LONG"},
        {"19H2>38H/1/1/0/0/", "TOO MANY SPECIES FOUND FOR REACTION:\n     19H2"},
        {"ABCDEFGHIJKLMNOP>H/1/1/0/0/", "LONGER THAN 15"},
        {"R+C2H5>RH+C2H4/2/0/", misformed},
        {"R+H2=RH+H/2/0/", misformed},
        {"R+H2>RH+RH/2/0/", misformed},
        {"H2>RH+H/1/1/0/0/", misformed},
        {"R+H2>RH+H/2/1/", "NO CORRECTION FOR HYDROGEN TYPE 1"},
        {falloff + "6 0\n1 0 0", "UNKNOWN FALL-OFF TYPE 6"},
        {falloff + "0 11", "THIRD BODY EFFICIENTS EXCEEDED\n FOR FALL-OFF REACTION"},
        {falloff + "1 0\n1 x 0", unexpected + "\n " + falloff + " 1 x 0\n"},
        {falloff + "2 0\n1 0 0\n0.5 100", unexpected},
        {falloff + "0 1\nTHIRD 2", "EFFICIENCY FOR THIRD"}};
    for (const Refusal& refusal : refusals) {
        expectRefusal(run("-", {ownSection(refusal.input)}), refusal);
    }
}

TEST_F(Pravik, BothSyntaxesGiveTheSameParameters) {
    const auto own = compile("-", {cubicCentimetres + ownSection(R"(H2+O=H+OH/5/4/2.67/26000/
2O+[M]~O2+[M]/6/15/-.5/0/
0 2
H2O 12 AR 0
H+O2+[M]#HO2+[M]/6/20/-1.7/2000/
2 1
1.5E12 0.6 100
0.8 1E-30 1E30 ! no T**
H 2
2CH3+[M]#C2H6+[M]/3/41/-7/11000/
3 0
9E16 -1.2 2700
0.4 70 1200
2CH3+[M]#C2H5+H+[M]/5/12/.1/44000/
5 0
4E-7 4.8 32000
C2H5+[M]~C2H4+H+[M]/1/17/0/130000/
1 0
8E13 0 167000)")});
    const auto interchange = compile("-k", {cubicCentimetres + interchangeSection(R"(
h2 + o = h + oh  +5.0E+4 2.67 2.6E+04 ! see the END of the flow reactor REV /
2O+M=>O2+M 6E15,-.5,0
  H2O/12/ ! LOW / 1 2 3 /

  ar / 0 /
H+O2(+M)<=>HO2(+M) 1.5E12 0.6 100
  H/2/
  troe/0.8 1E-30 1E30/
  DUPLICATE
  LOW/6E20 -1.7 2000/
2CH3 (+M) <=> C2H6 (+M) 9E16 -1.2 2700
  LOW/3E41 -7 11000/ SRI/0.4 70 1200/
2CH3(+M)=C2H5+H(+M) 5E12 .1 44000
  HIGH/4E-7 4.8 32000/
C2H5(+M)=>C2H4+H(+M) 8E13 0 167000
  FORD/C2H5 2/
  low/1E17 0 130000/)")});
    expectSameReactions(own, interchange, 1e-12);

    const auto& troe = own.falloffs[1];
    EXPECT_THAT(troe.low.A, near(6e14));
    EXPECT_THAT(troe.high.A, near(1.5e9));
    EXPECT_THAT(troe.high.E, near(100 / 4.184));
    EXPECT_THAT(own.falloffs[2].FPAR, ElementsAre(0.4, 70, 1200, 1, 0));
    const auto& activated = own.falloffs[3];
    EXPECT_THAT(activated.low.A, near(5e9));
    EXPECT_THAT(activated.high.A, near(4e-7));
}

TEST_F(Pravik, InterchangeNamesMayHoldParenthesesAndKeywords) {
    const auto scheme = compile(
        "-k", {interchangeSection(
                  "O+CH2(S)=>O+CH2* 1 0 0\nENDO=C2H4 1 0 0\nH+O2(+CH2(S))=HO2(+CH2(S)) 1 0 0\n"
                  "H+OH(+AR)=H2O(+M) 1 0 0")});
    EXPECT_THAT(entriesOf(scheme, 0), ElementsAre("-O", "-CH2(S)", "O", "CH2*"));
    EXPECT_EQ(scheme.reactions[0].REACTXT, "O+CH2(S)=>O+CH2*");
    EXPECT_THAT(entriesOf(scheme, 1), ElementsAre("-ENDO", "C2H4"));
    EXPECT_THAT(entriesOf(scheme, 2), ElementsAre("-H", "-O2", "-THIRD", "HO2", "THIRD"));

    ASSERT_EQ(scheme.falloffs.size(), 2);
    EXPECT_TRUE(scheme.falloffs[0].hasSpecificCollider());
    EXPECT_THAT(scheme.falloffs[0].efficiencies(), ElementsAre(scheme_file::Efficiency{0, 1}));
    EXPECT_FALSE(scheme.falloffs[1].hasSpecificCollider());
}

TEST_F(Pravik, ReverseParametersBelongToTheirOwnReaction) {
    const std::string pair = "H2+M<=>2H+M 1E18 0 0\n REV / 1.23456789E17 -1 4184 /\n H2O/5/\n";
    const auto scheme = compile(
        "-k", {cubicCentimetres +
               interchangeSection(pair + "H2+O=H+OH 1 0 0\n" + pair + "2O=O2 1 0 0\n rev/0 0 0/")});
    std::vector<bool> reversible;
    for (const auto& reaction : scheme.reactions) reversible.push_back(reaction.IREV);
    EXPECT_THAT(reversible, ElementsAre(false, false, true, false));

    const auto& reverse = scheme.reactions[1];
    EXPECT_EQ(reverse.REACTXT, "2H+M=>H2+M");
    EXPECT_THAT(reverse.AR, near(1.23456789e11));
    EXPECT_THAT(reverse.ER, near(1000));
    EXPECT_EQ(scheme.falloffs[1].slots, scheme.falloffs[0].slots);
    EXPECT_EQ(scheme.falloffs[1].slots[0].EFF, 5);
}

TEST_F(Pravik, BadInterchangeReactionsAreRefused) {
    const std::string falloff = "2H(+M)=H2(+M) 1 0 0\n";
    const Refusal refusals[] = {
        {"H2=2H 1 0", "ERROR in READING REACTION:\n H2=2H 1 0\n linea: "},
        {"H2=2H 0 0 0", "Frequency factor too low"},
        {"H2=H 1 0 0", "ATOM H  UNBALANCED"},
        {"H2<=2H 1 0 0", "UNEXPECTED CHARACTER"},
        {"H2 H=3H 1 0 0", "UNEXPECTED CHARACTER"},
        {fmt::format("{:96}48000", "H2=2H 1 0"), "PAST COLUMN 100"},
        {"H2O/2/", "NEITHER A REACTION"},
        {"H2=2H 1 0 0\nPLOG/1 1 0 0/", "NO THIRD BODY FOR PLOG"},
        {falloff + "LOW/1 0/", "linea: 1 0"},
        {falloff + "LOW/-1 0 0/", "NOT POSITIVE"},
        {falloff + "TROE/.5 1 1/", "WITHOUT LOW"},
        {falloff + "HIGH/1 0 0/\nSRI/.5 1 1/", "WITHOUT LOW"},
        {falloff + "LOW/1 0 0/\nHIGH/1 0 0/", "BOTH LOW AND HIGH"},
        {falloff + "REV/1 0 0/\nLOW/1 0 0/", "REV WITH LOW"},
        {falloff + "H2/2/\nH2/3/", "EFFICIENCY FOR H2"},
        {falloff + "H2/2/O2/2/H2O/2/AR/2/CH4/2/C2H4/2/\nC2H6/2/H/2/O/2/OH/2/HO2/2/", "EXCEEDED"}};
    for (const Refusal& refusal : refusals) {
        expectRefusal(run("-k", {interchangeSection(refusal.input)}), refusal);
    }
    expectRefusal(run("-k", {"REACTIONS\nH2=2H 1 0 0\n"}), {"no END", "UNEXPECTED END OF FILE"});
    EXPECT_EQ(
        run("-k", {interchangeSection(fmt::format("{:98}! remark", "H2=2H 1E-45 0 0"))}).status, 0);
}

}  // namespace
}  // namespace preprocessor
