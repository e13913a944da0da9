// What a reactor makes of DVINT's failures.
#include "reactors/classic_integrator.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "records/fatal_error.h"
#include "scheme_file/scheme_file.h"
#include "support/reactor_runs.h"

namespace reactors {
namespace {

using namespace support;

/// The derivative of the first species' mass fraction `y`.
using Law = std::function<double(double t, double y)>;

/// A gas at rest, of which one species follows a given law.
class ScriptedModel : public Model {
public:
    ScriptedModel(Unit& reactorUnit, Law law) : Model(reactorUnit), law_(std::move(law)) {
        TEND = 2e6;
    }

    void balance(double t, Values y, std::span<double> f) const override {
        std::ranges::fill(f, 0.0);
        f[0] = law_(t, y[0]);
    }

private:
    void setConditions(double /*t*/, std::span<double> /*y*/) override { setAtPressure(300, 1); }

    Law law_;
};

class ScriptedIntegration : public testing::Test {
protected:
    ScriptedIntegration() {
        run.units.RP[1] = {.TYPE = ReactorType::isothermalBatch, .TEMP = 300, .PRES = 1, .INPU = 1};
        run.stream(1).massFractions.assign(run.scheme.NSP(), 0.1);
    }

    /// The mass fraction at the model's end time.
    double integrate(const Law& law, double start) {
        Unit unit(run, 1);
        ScriptedModel model(unit, law);
        startClassicIntegrator(model, start, [this](double, auto) {
            ++steps;
        })->ODE_RUN_TO(model.TEND, model.state.Y);
        return model.state.Y[0];
    }

    ScratchFolder folder;
    run::Run run{kinetics::KINDATA(scheme_file::readSchemeFile(compileExampleScheme("hydrogen")))};
    int steps = 0;
};

TEST_F(ScriptedIntegration, AStallAFailedStepOrARunawayEndsTheRun) {
    const std::tuple<double, Law, std::string> cases[] = {
        // Chattering about 0.01 takes steps below the roundoff of the time.
        {1e6, [](double, double y) { return y > 0.01 ? -1e3 : 1e3; }, "no longer advances"},
        {0, [](double t, double) { return std::cos(1e3 * t); }, "takes too many steps"},
        {0, [](double t, double) { return t > 0 ? 1e30 : 0; }, "Problems in equation n^     1\n"},
        {0, [](double, double) { return -1.0; }, "N2 has run negative"},
    };
    for (const auto& [start, law, message] : cases) {
        testing::internal::CaptureStdout();
        EXPECT_THROW(integrate(law, start), records::FatalError);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr(message));
    }
}

TEST_F(ScriptedIntegration, AFastSpeciesThatHasStrayedIsBroughtBack) {
    const Law relaxation = [this](double, double y) { return steps == 0 ? 0 : 0.2 - y; };
    testing::internal::CaptureStdout();
    double end = 0;
    EXPECT_NO_THROW(end = integrate(relaxation, 0));
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("test failed"));
    EXPECT_NEAR(end, 0.2, 1e-6);
}

/// Both integrators must reach the same outlet.
void expectSameOutlet(const std::string& bin, const ReactorCase& reactor) {
    SCOPED_TRACE(reactor.inlet);
    const SolverRun classic = runSolver(bin, reactor.dat(1));
    ASSERT_EQ(classic.status, 0);
    const StreamResult expected = runSolver(bin, reactor.dat(3)).streams.at(2);
    for (const auto& [name, Y] : expected.massFractions) {
        EXPECT_NEAR(classic.streams.at(2).massFractions.at(name), Y, 1e-3 * Y + 1e-8) << name;
    }
}

constexpr std::string_view usualTolerances = "RTOL 1.E-7 TOLM 1.E-12 TOLR 1.E-12 TOLT 1.E-5";

TEST(ClassicIntegrator, NegativeRadicalsDoNotUnburnARichGas) {
    const ScratchFolder folder;
    expectSameOutlet(compileExampleScheme("hydrogen"),
                     {.inlet = "TEMP 825 PRES 50 RATE 1 MOLE H2 3 O2 0.5 N2 15",
                      .reactor = "TYPE 31 VOLU 85.8184389 TEST 825 PHMI 0.5",
                      .tolerances = usualTolerances});
}

TEST(ClassicIntegrator, TracesThatConsumeEachOtherDoNotStopAQuench) {
    SKIP_WITHOUT_SHARED_DATA();
    const ScratchFolder folder;
    expectSameOutlet(compileSharedMechanism("dodecane"),
                     {.inlet = "TEMP 1300 PRES 1 RATE 1 MOLE C12H26 0.4 O2 18.5 N2 92.5",
                      .reactor = "TYPE 7 LENG 15.6453987 DIAM 0.1 HEAT 0.005 TEST 300",
                      .tolerances = usualTolerances});
}

TEST(ClassicIntegrator, AFailureShowsItsMessageAndEndsTheRun) {
    const ScratchFolder folder;
    const std::string bin = compileExampleScheme("hydrogen");
    const ReactorCase reactor{.inlet = "TEMP 1100 PRES 1 MOLE H2 2 O2 1 N2 7",
                              .reactor = "TYPE 7 LENG 1",
                              .tolerances = "RTOL 1.E-20 TOLM 1.E-20"};
    for (const int IVODE : {1, 2}) {
        const SolverRun result = runSolver(bin, reactor.dat(IVODE));
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.console.find("\n DVINT--  At start of problem, too much accuracy"),
                  std::string::npos);
        EXPECT_TRUE(result.streams.empty());
    }
}

}  // namespace
}  // namespace reactors
