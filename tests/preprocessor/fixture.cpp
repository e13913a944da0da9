// Runs the pre-processor in a scratch folder, on a few small species.
#include "preprocessor/fixture.h"

#include <fmt/core.h>

#include <map>

#include "preprocessor/pravik.h"

namespace preprocessor {

namespace {

struct Formula {
    const char* name;
    int C, H, O, AR;
};

constexpr Formula formulas[] = {
    {"H2", 0, 2, 0, 0},    {"O2", 0, 0, 2, 0},   {"H2O", 0, 2, 1, 0},  {"AR", 0, 0, 0, 1},
    {"CH4", 1, 4, 0, 0},   {"C2H4", 2, 4, 0, 0}, {"C2H6", 2, 6, 0, 0}, {"BIN1", 20, 10, 0, 0},
    {"BIN2", 16, 8, 0, 0}, {"ENDO", 2, 4, 0, 0}, {"CH2*", 1, 2, 0, 0}, {"CH2(S)", 1, 2, 0, 0},
    {"THIRD", 0, 0, 0, 0}, {"H", 0, 1, 0, 0},    {"O", 0, 0, 1, 0},    {"OH", 0, 1, 1, 0},
    {"HO2", 0, 1, 2, 0},   {"CH3", 1, 3, 0, 0},  {"C2H5", 2, 5, 0, 0}};

std::array<std::string, 3> coefficientLines(int hydrogen) {
    const auto fields = [](auto... values) { return (fmt::format("{:15.8E}", values) + ...); };
    const double a6 = -1000.0 * hydrogen * hydrogen;
    const double a7 = 1.0 * hydrogen * hydrogen;
    return {fields(3.5, 0., 0., 0., 0.), fields(a6, a7, 3.5, 0., 0.), fields(0., 0., a6, a7)};
}

std::string cards(std::string_view name, std::string_view formula, int hydrogen) {
    const auto lines = coefficientLines(hydrogen);
    return fmt::format("{:24}{:20}G{:34}1\n{:79}2\n{:79}3\n{:79}4\n", name, formula, "", lines[0],
                       lines[1], lines[2]);
}

/// To the two decimals that the exports keep.
std::map<std::string, std::string> efficienciesOf(const CompiledScheme& scheme,
                                                  const scheme_file::Falloff& falloff) {
    std::map<std::string, std::string> byName;
    for (const auto& slot : falloff.efficiencies()) {
        byName[scheme.species[slot.KTB].name] = fmt::format("{:.2f}", slot.EFF);
    }
    return byName;
}

void expectSameRate(const scheme_file::Arrhenius& a, const scheme_file::Arrhenius& b,
                    double tolerance) {
    EXPECT_THAT(a.A, near(b.A, tolerance));
    EXPECT_NEAR(a.n, b.n, tolerance);
    EXPECT_NEAR(a.E, b.E, 100 * tolerance);
}

}  // namespace

std::string ownThermo() {
    std::string text;
    for (const auto& [name, C, H, O, AR] : formulas) {
        const auto lines = coefficientLines(H);
        text += fmt::format("{}\nC {} H {} O {} AR {}\n{}\n{}\n{}\n", name, C, H, O, AR, lines[0],
                            lines[1], lines[2]);
    }
    return text;
}

std::string interchangeThermo() {
    std::string text = "THERMO\n300. 1000. 5000.\n";
    for (const auto& [name, C, H, O, AR] : formulas) {
        text += cards(name, fmt::format("C {:3}H {:3}O {:3}AR{:3}", C, H, O, AR), H);
    }
    return text;
}

std::string interchangeCards(std::string_view name, std::string_view formula) {
    return cards(name, formula, 0);
}

std::string ownSection(std::string_view lines) {
    return fmt::format("REACTIONS\n{}\n\n", lines);
}

std::string interchangeSection(std::string_view lines) {
    return fmt::format("REACTIONS\n{}\nEND\n", lines);
}

std::vector<std::string> entriesOf(const CompiledScheme& scheme, int reaction) {
    std::vector<std::string> entries;
    for (const auto& [NU, KNU] : scheme.entriesOf(scheme.reactions.at(reaction))) {
        std::string name = KNU == scheme.IGENR() ? "R" : "RH";
        if (KNU < scheme.NS()) name = scheme.species[KNU].name;
        entries.push_back(std::abs(NU) == 1 ? fmt::format("{}{}", NU < 0 ? "-" : "", name)
                                            : fmt::format("{:g} {}", NU, name));
    }
    return entries;
}

void expectSameReactions(const CompiledScheme& a, const CompiledScheme& b, double tolerance) {
    ASSERT_EQ(a.NR(), b.NR());
    for (int index = 0; index < a.NR(); ++index) {
        const auto& first = a.reactions[index];
        const auto& second = b.reactions[index];
        SCOPED_TRACE(first.REACTXT);
        EXPECT_EQ(entriesOf(a, index), entriesOf(b, index));
        EXPECT_EQ(first.IREV, second.IREV);
        expectSameRate({first.AR, first.BR, first.ER}, {second.AR, second.BR, second.ER},
                       tolerance);
        ASSERT_EQ(first.IFALL, second.IFALL);
        if (first.IFALL == scheme_file::noIndex) continue;

        const auto& one = a.falloffs[first.IFALL];
        const auto& other = b.falloffs[first.IFALL];
        EXPECT_EQ(one.type, other.type);
        expectSameRate(one.high, other.high, tolerance);
        for (int i = 0; i < 5; ++i) EXPECT_THAT(one.FPAR[i], near(other.FPAR[i], tolerance));
        EXPECT_EQ(efficienciesOf(a, one), efficienciesOf(b, other));
        EXPECT_EQ(one.hasSpecificCollider(), other.hasSpecificCollider());
    }
}

support::ProgramRun Pravik::runWith(const std::vector<std::string>& arguments) {
    records::TextFile console;
    const int status = PRAVIK_MAIN(arguments, console);
    return {status, console.contents()};
}

support::ProgramRun Pravik::run(const std::string& options, const std::vector<std::string>& files) {
    const bool interchange = options.find('k') != std::string::npos;
    support::writeFile("thermo", !thermo_.empty() ? thermo_
                                 : interchange    ? interchangeThermo()
                                                  : ownThermo());
    std::string work = fmt::format("t\n1000.\n{}\nthermo\n", extraOutput_ ? 1 : 0);
    for (std::size_t file = 0; file < files.size(); ++file) {
        support::writeFile(fmt::format("k{}", file + 1), files[file]);
        work += fmt::format("k{}\n", file + 1);
    }
    support::writeFile("t.wrk", work);
    std::filesystem::remove("t.BIN");
    return runWith({options, "t.wrk"});
}

CompiledScheme Pravik::compile(const std::string& options, const std::vector<std::string>& files) {
    const auto outcome = run(options, files);
    EXPECT_EQ(outcome.status, 0) << outcome.console;
    return scheme_file::readSchemeFile("t.BIN");
}

void Pravik::expectRefusal(const support::ProgramRun& outcome, const Refusal& refusal) {
    SCOPED_TRACE(refusal.input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.console, HasSubstr(refusal.message));
    EXPECT_FALSE(std::filesystem::exists("t.BIN"));
}

}  // namespace preprocessor
