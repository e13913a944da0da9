// Runs the pre-processor in a scratch folder, on a few small species.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "scheme_file/scheme_file.h"
#include "support/files.h"
#include "support/programs.h"

namespace preprocessor {

using scheme_file::CompiledScheme;
using scheme_file::FalloffType;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// The same species in the two formats: the molecules H2 O2 H2O AR CH4 C2H4 C2H6 BIN1 BIN2 ENDO
/// CH2* CH2(S), THIRD, and the radicals H O OH HO2 CH3 C2H5. All have Cp = 3.5 R, and an enthalpy
/// and an entropy that grow with their hydrogen atoms.
std::string ownThermo();
std::string interchangeThermo();

/// One species of the interchange format, with `formula` in columns 25 to 44.
std::string interchangeCards(std::string_view name, std::string_view formula);

/// A kinetic file that is one REACTIONS section.
std::string ownSection(std::string_view lines);
std::string interchangeSection(std::string_view lines);

/// "2.5 A" for each entry of a reaction, with a "-" for reactants and no 1.
std::vector<std::string> entriesOf(const CompiledScheme& scheme, int reaction);

/// Expects the same reactions in the same order, with rates that agree to `tolerance`.
void expectSameReactions(const CompiledScheme& a, const CompiledScheme& b, double tolerance);

inline auto near(double value, double tolerance = 1e-12) {
    return DoubleNear(value, tolerance * std::abs(value));
}

/// A bad input, and what the console must say about it.
struct Refusal {
    std::string input;
    std::string message;
};

class Pravik : public testing::Test {
protected:
    static support::ProgramRun runWith(const std::vector<std::string>& arguments);

    /// Compiles the files, which are named k1, k2, ..., under the base name "t". The thermodynamic
    /// file is `thermo_` or else the one that suits the options.
    support::ProgramRun run(const std::string& options, const std::vector<std::string>& files);
    /// The same, for a run that must succeed.
    CompiledScheme compile(const std::string& options, const std::vector<std::string>& files);

    static void expectRefusal(const support::ProgramRun& outcome, const Refusal& refusal);

    support::ScratchFolder folder_;
    std::string thermo_;
    bool extraOutput_ = false;
};

}  // namespace preprocessor
