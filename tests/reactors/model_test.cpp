// Routines that take a model, called without a run of the solver.
#include <gmock/gmock.h>

#include <map>

#include "reactors/batch.h"
#include "reactors/perturbed_derivatives.h"
#include "reactors/reports.h"
#include "reactors/residual_form.h"
#include "support/reactor_runs.h"

namespace {

using testing::HasSubstr;

run::Run& withBatch(run::Run& run) {
    run.units.RP[1] = {.TYPE = run::ReactorType::adiabaticBatch, .TEMP = 1200, .PRES = 1};
    run.stream(0).massFractions.assign(run.scheme.NSP(), 0.1);
    return run;
}

class BatchModel : public testing::Test {
protected:
    support::ScratchFolder folder;
    run::Run run{kinetics::LEGGI(support::compileExampleScheme("hydrogen"))};
    reactors::Unit unit{withBatch(run), 1};
    const std::unique_ptr<reactors::Model> batch = reactors::makeBatch(unit);
};

TEST_F(BatchModel, TheResidualIsTheGivenSlopeLessThatOfTheEquations) {
    std::vector<double> slope(batch->state.NEQ());
    reactors::SISDI(*batch, 0, batch->state.Y, slope);
    std::vector<double> doubled = slope;
    for (double& value : doubled) value *= 2;
    std::vector<double> residual(slope.size());
    reactors::RES(*batch, 0, batch->state.Y, doubled, residual);
    EXPECT_EQ(residual, slope);
}

TEST_F(BatchModel, PerturbedDerivativesAreThoseOfEachStateBitForBit) {
    std::vector<double> y = batch->state.Y;
    y[1] = -1e-9;  // A deficit, which the rates take as 0 or repay.
    const int temperature = *batch->state.temperature;
    std::vector<double> d(y.size());
    for (std::size_t j = 0; j < d.size(); ++j) d[j] = 1e-7 * static_cast<double>(j + 1);
    // One column of a temperature of its own, and one beyond the highest that the equations take.
    for (const auto deficits : {kinetics::Deficits::ignored, kinetics::Deficits::repaid}) {
        for (const double temperatureStep : {1e-3, 5000.0}) {
            d[temperature] = temperatureStep;
            std::map<int, std::vector<double>> columns;
            reactors::PerturbedDerivatives perturbed(*batch, deficits);
            perturbed(y, 0, d, [&](int j, std::span<const double> f) {
                EXPECT_TRUE(columns.emplace(j, std::vector(f.begin(), f.end())).second) << j;
            });
            const kinetics::REACSTATE afterwards = run.state;

            ASSERT_EQ(columns.size(), y.size());
            std::vector<double> f(y.size());
            for (int j = 0; j < std::ssize(y); ++j) {
                std::vector<double> moved = y;
                moved[j] += d[j];
                reactors::SISDI(*batch, 0, moved, f, deficits);
                EXPECT_EQ(columns[j], f) << "column " << j;
            }
            EXPECT_EQ(afterwards.RR, run.state.RR);
            EXPECT_EQ(afterwards.WDOT, run.state.WDOT);
            EXPECT_EQ(afterwards.C, run.state.C);
        }
    }
}

TEST_F(BatchModel, AFlamesOutputPointHasAPositionAndNoCounts) {
    batch->refresh(0, batch->state.Y);
    reactors::ProfilePoint point = batch->point(0, batch->state.Y);
    point.TIMEP = 2.5;
    unit.parameters.TYPE = run::ReactorType::flame;
    reactors::ZLKROUT(*batch, point, reactors::Selectivities(run.scheme), {});

    EXPECT_THAT(run.files.RIS.contents(), HasSubstr("\n  COORD. [cm]     T [K] "));
    EXPECT_THAT(run.files.RIS.contents(), HasSubstr("\n  2.500          1200.0     1.000 "));
    EXPECT_THAT(run.files.RIS.contents(), HasSubstr("\n   \n   \n   \n   \n C.P.U. TOTAL"));
    EXPECT_THAT(run.files.SEL.contents(), HasSubstr("\n           COORD. [cm]     KEY MASS"));
}

}  // namespace
