// Repeated statements, the doubles list and the second run that applies it.
#include <fmt/core.h>

#include <cstring>
#include <regex>

#include "preprocessor/fixture.h"

namespace preprocessor {
namespace {

using support::readFile;
using support::replaced;
using support::writeFile;

TEST_F(Pravik, ARepeatIsDroppedStoredOrReported) {
    const std::string troe = "2H(+M)=H2(+M) 1 0 0\nLOW/1 0 0/\nTROE/.5 1 1/\nH2/2/ AR/3/\n";
    const std::tuple<const char*, std::string, int, bool> cases[] = {
        {"-", "H2>2H/1/1/0/5/\nH2>H+H/1/1/0/5.00000000001/", 1, false},
        {"-", "H2>2H/1/1/0/5/\nH2>2H/1/1/0/6/", 1, true},
        {"-", "H2>2H/1/1/0/5/\n2H>H2/1/1/0/6/", 2, false},
        {"-", "H2=2H/1/1/0/5/\n2H>H2/1/1/0/5/", 1, true},
        {"-", "H2>2H/1/1/0/5/\n2H=H2/1/1/0/5/", 1, true},
        {"-", "H2>2H/1/1/0/5/\nduplicate\nH2>2H/1/1/0/6/", 2, false},
        {"-n", "H2>2H/1/1/0/5/\nH2>2H/1/1/0/5/", 2, false},
        {"-k", "H2=2H 1 0 0\nDUPLICATE\nH2=2H 2 0 0\nDUPLICATE", 1, true},
        {"-k", troe + replaced(troe, "H2/2/ AR/3/", "AR/3/ H2/2/"), 1, false},
        {"-k", troe + replaced(troe, "(+M) 1", "(+M) 2"), 1, true},
        {"-k", troe + replaced(troe, ".5", ".6"), 1, true},
        {"-k", troe + replaced(troe, "AR/3/", "AR/4/"), 1, true},
        {"-k", "2H(+AR)=H2(+AR) 1 0 0\n2H(+M)=H2(+M) 1 0 0\nAR/1/", 1, true}};
    for (const auto& [options, lines, stored, reported] : cases) {
        SCOPED_TRACE(lines);
        const auto section = options[1] == 'k' ? interchangeSection(lines) : ownSection(lines);
        const auto outcome = run(options, {section});
        EXPECT_EQ(scheme_file::readSchemeFile("t.BIN").NR(), stored);
        EXPECT_EQ(outcome.console.find("# WARNING: DOUBLES FOUND! #") != std::string::npos,
                  reported);
        EXPECT_FALSE(std::filesystem::exists("t.DUP") || std::filesystem::exists("t.OBJ"));
    }
}

class Doubles : public Pravik {
protected:
    void SetUp() override {
        extraOutput_ = true;
        first_ = compile("-", {ownSection("2H>H2/1/9/0/1/\nH2>2H/1/13/0/2/\nR+H2>RH+H/2/1/\n"
                                          "2O+[M]#O2+[M]/1/9/0/0/\n1 1\n1 0 0\nH 3") +
                                   "ABSTRACTORS\nH H2 10 9000\n\nCORRECTIONS\n1 0\n\n",
                               ownSection("H2>2H/1/13/0/3/\nR+H2>RH+H/1/2/\n"
                                          "H2=2H/100/13/-10/4/\nH2>2H/1/13/0/5/") +
                                   "ABSTRACTORS\nH H2 10 8000\n\nCORRECTIONS\n2 0\n3 0\n\n"});
        list_ = std::regex_replace(readFile("t.DUP"), std::regex(" +\n"), "\n");
    }

    static support::ProgramRun rerun(const std::string& list) {
        writeFile("t.DUP", list);
        std::filesystem::remove("t.BIN");
        return runWith({"-1", "t.wrk"});
    }

    static CompiledScheme apply(const std::string& list) {
        EXPECT_THAT(rerun(list).console, HasSubstr("DOUBLES FOUND"));
        return scheme_file::readSchemeFile("t.BIN");
    }

    CompiledScheme first_;
    std::string list_;
};

TEST_F(Doubles, TheListGroupsEachRepeatWithItsFirstMatch) {
    EXPECT_EQ(list_, R"(REACTIONS
   2  *k1   H2>2H    1.0   13.0    0.0         2.0
       k2   H2>2H    1.0   13.0    0.0         3.0
       k2   H2>2H    1.0   13.0    0.0         5.0
   3  *k1   R+H2>RH+H    2.0    1.0
       k2   R+H2>RH+H    1.0    2.0
   1  *k1   2H>H2    1.0    9.0    0.0         1.0
       k2   H2=2H   100.0   13.0   -10.0         4.0

ABSTRACTORS
   1  *k1   H                 H2                10.00    9000.00
       k2   H                 H2                10.00    8000.00

CORRECTIONS
   1  *k1    1.00       0.00
       k2    2.00       0.00
)");
}

TEST_F(Doubles, AnUnchangedListGivesTheSameFiles) {
    const std::string mechanism = readFile("t.CKI");
    const std::string report = readFile("t.OUT");
    std::filesystem::remove("k1");
    EXPECT_EQ(apply(list_), first_);
    EXPECT_EQ(readFile("t.CKI"), mechanism);
    EXPECT_EQ(readFile("t.OUT"), report);
    EXPECT_EQ(apply(replaced(list_, "3.0\n", fmt::format("3.0{:>40}\n", "*"))), first_);
}

TEST_F(Doubles, MarksReplaceAndAddStatements) {
    std::string list = replaced(list_, "   2  *k1", "   2   k1");
    list = std::regex_replace(list, std::regex(" k2   (H2>|R|H  | 2)"), "*k2   $1");
    const auto scheme = apply(list);

    ASSERT_EQ(scheme.NR(), 6);
    EXPECT_EQ(scheme.reactions[0].ER, 1);
    EXPECT_EQ(scheme.reactions[1].ER, 3);
    EXPECT_EQ(scheme.reactions[4].ER, 5);
    EXPECT_EQ(scheme.species[scheme.IRAD1()].EABS, 8000);
    EXPECT_EQ(scheme.templates.at(0).AHT, 2 * 2);
    EXPECT_EQ(scheme.templates.at(1).AHT, 1 * 3);

    const std::string report = readFile("t.OUT");
    EXPECT_THAT(report, HasSubstr("DUPLICATE OF REACTION    2"));
    EXPECT_THAT(report, HasSubstr("NORMAL REACTIONS:                 2 +"));
    EXPECT_THAT(report, HasSubstr("DUP. REACTIONS:       (  2)       1 ="));
    EXPECT_THAT(readFile("t.CKI"), HasSubstr(" 3.0\n DUPLICATE\n"));
    EXPECT_THAT(readFile("t.CKI"), HasSubstr(" 5.0\n DUPLICATE\n"));
}

TEST_F(Doubles, ABadListOrDumpIsRefused) {
    const Refusal refusals[] = {
        {replaced(list_, "   2  *", "  20  *"), "OUT OF RANGE"},
        {replaced(list_, "   3  *", "      *"), "OUT OF RANGE"},
        {list_.substr(0, list_.find("CORR")), "UNEXPECTED END OF FILE"},
        {replaced(list_, "       k2   R+H2>RH+H    1.0    2.0\n", ""), ".DUP FILE"}};
    for (const Refusal& refusal : refusals) expectRefusal(rerun(refusal.input), refusal);

    const std::string dump = readFile("t.OBJ");
    writeFile("t.OBJ", dump.substr(0, dump.size() - 1));
    expectRefusal(rerun(list_), {"short dump", "too short"});
    writeFile("t.OBJ", std::string(dump).replace(8, 1, 1, 3));
    expectRefusal(rerun(list_), {"THIRD in another row", "CORRUPT"});
    const auto bytesOf = [](std::initializer_list<double> values) {
        std::string bytes(sizeof(double) * values.size(), '\0');
        std::memcpy(bytes.data(), std::data(values), bytes.size());
        return bytes;
    };
    // The row of 2H>H2: number, file, entries and reactants, then at 29 its first coefficient.
    const auto row = dump.find(bytesOf({1, 1, 3, 2}));
    ASSERT_NE(row, std::string::npos);
    writeFile("t.OBJ", std::string(dump).replace(row + 29 * 8, 8, bytesOf({-0.5})));
    expectRefusal(rerun(list_), {"2H>H2 unbalanced", "CORRUPT"});
    std::filesystem::remove("t.OBJ");
    expectRefusal(rerun(list_), {"no dump", "Cannot find file t.OBJ"});
}

TEST_F(Pravik, AStarInASpeciesNameIsNoMark) {
    extraOutput_ = true;
    const auto first = compile("-k", {interchangeSection("CH2*=CH2(S) 1 0 1\nCH2*=CH2(S) 1 0 2")});
    EXPECT_EQ(first.NR(), 1);
    ASSERT_EQ(runWith({"-1", "t.wrk"}).status, 0);
    EXPECT_EQ(scheme_file::readSchemeFile("t.BIN"), first);

    writeFile("t.DUP", replaced(readFile("t.DUP"), "       k1   ", "       k1  *"));
    ASSERT_EQ(runWith({"-1", "t.wrk"}).status, 0);
    EXPECT_EQ(scheme_file::readSchemeFile("t.BIN").NR(), 2);
}

}  // namespace
}  // namespace preprocessor
