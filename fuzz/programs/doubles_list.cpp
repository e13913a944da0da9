// The doubles list (.DUP) of the pre-processor, which the option 1 reads with its scheme dump.
#include <array>

#include "preprocessor/doubles/doubles_list.h"
#include "programs/preprocessor_fixtures.h"
#include "support/harness.h"

namespace {

using preprocessor::WorkFile;

// Doubles of every kind, over two kinetic files, in the species of the pyrolysis example.
constexpr std::string_view firstFile = R"(REACTIONS
C2H6>2CH3                              /5.0/16/0/89000/
C2H6>2CH3                              /2.5/16/0/89000/
R+C2H6>RH+C2H5                         /6/1/
CH3+H>CH4                              /2.0/10/0/0/
CH3+H>CH4                              /1.0/10/0/0/
CH3+H>CH4                              /3.0/10/0/0/
2CH3>C2H6                              /1.0/10/0/0/

ABSTRACTORS
H       H2     10.5   10500
CH3     CH4     8.5   11500
H       H2     10.0   10000

CORRECTIONS
1.0       0
1.0   -2300

END
)";

constexpr std::string_view secondFile = R"(REACTIONS
R+C2H6>RH+C2H5                         /4/1/
2CH3>C2H6                              /1.5/10/0/0/

CORRECTIONS
1.5     100

END
)";

/// Writes the dump of the scheme once; the doubles list of each input goes with it.
const WorkFile& doublesRun() {
    static const WorkFile work = [] {
        WorkFile run;
        run.title = "doubles";
        run.extraOutput = 1;
        run.kineticFiles = {"one.kin", "two.kin"};
        const std::array<fuzz::KineticText, 2> files{
            {{"one.kin", firstFile}, {"two.kin", secondFile}}};
        const auto scheme = fuzz::readKineticFiles(fuzz::pyrolysisSpecies(), files, {});
        records::TextFile messages;
        preprocessor::Console console(messages);
        preprocessor::WRDUPOBJ(scheme, run, console);
        return run;
    }();
    return work;
}

}  // namespace

FUZZ_HARNESS(input) {
    const WorkFile& work = doublesRun();
    fuzz::writeFile(work.outputName(".DUP"), fuzz::asText(input));
    fuzz::requireFiniteNumbers(preprocessor::UPDOUBLE(work));
}
