// The residual form of the reactor equations.
#include "reactors/residual_form.h"

#include <gtest/gtest.h>

#include "reactors/batch.h"
#include "support/reactor_runs.h"

namespace {

TEST(ResidualForm, IsTheGivenSlopeLessThatOfTheEquations) {
    const support::ScratchFolder folder;
    run::Run run(kinetics::LEGGI(support::compileExampleScheme("hydrogen")));
    run.units.RP[1] = {.TYPE = run::ReactorType::adiabaticBatch, .TEMP = 1200, .PRES = 1};
    run.stream(0).massFractions.assign(run.scheme.NSP(), 0.1);
    reactors::Unit unit(run, 1);
    const auto batch = reactors::makeBatch(unit);

    std::vector<double> slope(batch->state.NEQ());
    reactors::SISDI(*batch, 0, batch->state.Y, slope);
    std::vector<double> doubled = slope;
    for (double& value : doubled) value *= 2;
    std::vector<double> residual(slope.size());
    reactors::RES(*batch, 0, batch->state.Y, doubled, residual);
    EXPECT_EQ(residual, slope);
}

}  // namespace
