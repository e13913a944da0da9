// The engine's parameters and the course of its cycles.
#include "reactors/engine/engine.h"

#include <algorithm>
#include <limits>

#include "reactors/engine/engine_model.h"
#include "reactors/march.h"
#include "reactors/reports.h"
#include "records/text.h"

namespace reactors {

namespace {

bool hasSpark(const run::ReactorParameters& p) {
    return p.VFIA != 0;
}

void completeParameters(Unit& unit) {
    run::ReactorParameters& p = unit.parameters;
    if (p.DIAM <= 0) p.DIAM = 0.08F;
    if (p.LENG <= 0) p.LENG = 0.114F;
    if (hasSpark(p)) p.NPAS = 1;

    if (p.RPMI <= 0) unit.fail("An engine needs a positive speed RPMI");
    if (p.CRAT <= 1) unit.fail("An engine needs a compression ratio CRAT above 1");
    if (p.RODL <= p.LENG / 2) unit.fail("An engine needs a rod RODL longer than half the stroke");
    if (p.TETA <= -360 || p.TETA >= 360) unit.fail("TETA must lie between -360 and 360 degrees");
    if (p.ENDG < 0 || p.ENDG > 1) unit.fail("ENDG must lie between 0 and 1");
    if (p.VFIA < 0) unit.fail("VFIA must not be negative");
    if (hasSpark(p) && (p.SPAR <= p.TETA - 180 || p.SPAR >= 180)) {
        unit.fail("The spark SPAR must come after the start angle and before the end of the cycle");
    }
}

class Engine {
public:
    explicit Engine(Unit& unit)
        : unit_(unit), cylinder_(unit.parameters), model_(unit, cylinder_), stepOutput_(model_) {
        if (const run::StartState* start = unit.takeStartState()) {
            std::ranges::copy(start->massFractions, model_.state.Y.begin());
            model_.startSootFrom(*start);
        }
    }

    void runCycles() {
        for (int cycle = 1; cycle <= std::max(unit_.parameters.NCIC, 1); ++cycle) {
            announce(cycle);
            charge();
            const double start = hasSpark(unit_.parameters) ? compressAndIgnite() : 0;
            finishCycle(start);
        }
        deliverOutlet(model_);
    }

private:
    void announce(int cycle) {
        if (unit_.prints()) {
            unit_.run.files.RIS.write<"(3/,5X,'cycle n. ',I3,/,5X,12('-'),3/)">(cycle);
        }
        run::ZLKR_WARNING(std::string(10, ' '));
        run::ZLKR_WARNING(std::string(10, ' '));
        run::ZLKR_WARNING(records::padded(records::formatted<"(20X,'Cycle n. ',I3)">(cycle), 80));
    }

    /// Mixes fresh gas with what the last cycle left; that becomes the inlet of this one.
    void charge() {
        const run::ReactorParameters& p = unit_.parameters;
        std::vector<double> mixture(fresh_.size());
        for (std::size_t k = 0; k < mixture.size(); ++k) {
            mixture[k] = (1 - p.ENDG) * fresh_[k] + p.ENDG * model_.state.Y[k];
            if (mixture[k] < std::numeric_limits<double>::epsilon()) mixture[k] = 0;
        }
        unit_.inlet = describeInlet(unit_.run, mixture, p.TEMP, p.PRES);
        model_.fill();
        stepOutput_.restartSensitivities();
        writeStartReport(unit_, unit_.inlet);
    }

    /// Returns the time of the spark.
    double compressAndIgnite() {
        const double spark = model_.TEND = cylinder_.timeAt(radians(unit_.parameters.SPAR));
        Integration(model_, stepOutput_).advance();
        model_.ignite(spark);
        stepOutput_.restartSensitivities();
        unit_.run.flags.IPRINTED = false;

        const ProfilePoint point = model_.point(spark, model_.state.Y);
        writeStartReport(unit_, describeInlet(unit_.run, point.Y, point.T, point.P), spark);
        return spark;
    }

    void finishCycle(double start) {
        model_.TEND = cylinder_.timeAt(pi);
        Integration integration(model_, stepOutput_, start);
        while (!integration.finished()) {
            integration.advance();
            integration.report();
        }
        if (!unit_.prints()) return;
        unit_.run.files.CON.line();
        unit_.run.files.DTM.line();
    }

    Unit& unit_;
    const std::vector<double> fresh_ = unit_.inlet.YIN;
    const Cylinder cylinder_;
    EngineModel model_;
    StepOutput stepOutput_;
};

}  // namespace

void runEngine(Unit& unit) {
    writeTitle(unit, "INTERNAL COMBUSTION ENGINE");
    completeParameters(unit);
    Engine(unit).runCycles();
}

}  // namespace reactors
