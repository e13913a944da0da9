// The step hook and the layouts of the .DTM, .RTM, .prov, .BDT, .CON and .TAU files.
#include "reactors/step_output.h"

#include <string>

#include "reactors/reactor.h"
#include "reactors/reports.h"

namespace reactors {

namespace {

void writeProfileLine(records::TextFile& file, std::span<const int> recorded,
                      const ProfilePoint& point, const Selectivities& yields) {
    auto line = file.record<"(125(G11.4E3,' '))">();
    line << point.ZCOORD << point.TIMEP << yields.percentConverted() << point.T << point.P;
    for (const Values values : {point.X, point.Y, Values(yields.SEL), Values(yields.CSEL)}) {
        for (const int k : recorded) line << values[k];
    }
}

}  // namespace

void writeProfileRecords(run::Run& run, const ProfilePoint& point, const Selectivities& yields) {
    writeProfileLine(run.files.DTM, run.options.IRECOR, point, yields);
    run.files.BDT.write(point.ZCOORD, point.TIMEP, yields.percentConverted(), point.T, point.P,
                        point.Y);
}

void StepOutput::PRINTO(double TIND, std::span<double> y) {
    if (TIND <= model_.TEND) model_.enforceLimits(TIND, y);
    if (switchedOff()) return;
    // The last step overshoots the end, into states that the reactor never reaches. Clamping its
    // temperature in place would bend the curve on which the outlet is interpolated.
    const bool beyondEnd = TIND > model_.TEND;
    if (beyondEnd) {
        overshoot_.assign(y.begin(), y.end());
        y = overshoot_;
    }
    const bool writesFiles = unit_.prints() && !unit_.isSteadyTank();
    if (writesFiles && run_.options.wantsSensitivities()) advanceSensitivities(TIND, y);

    model_.refresh(TIND, y);
    if (!beyondEnd) enforceTemperatureLimit(TIND);

    const ProfilePoint point = model_.point(TIND, y);
    FASELE(unit_, point.Y, yields_);
    run::ZLKR_MESSAGE(++NSTEP_, point.TIMEP, point.T, yields_.percentConverted());
    if (!writesFiles) return;

    model_.soot->PSOOT(point, yields_.percentConverted());
    if (run_.flags.IPRINTED) writeRecords(point);
    run_.flags.IPRINTED = true;
    if (run_.options.ISENS == 2) recordFluxes(unit_, point.TIMEP);
}

void StepOutput::enforceTemperatureLimit(double TIND) const {
    if (switchedOff() || run_.state.T <= run_.options.DTMAX) return;
    NORMALIZESENS(run_);
    records::TextFile TAU(run_.files.outputName(".TAU"));
    TAU.list(unit_.parameters.TEMP, TIND);
    TAU.close();
    run::ZLKR_WARNING(std::string(15, ' '));
    run::ZLKR_WARNING("Integration Procedure Stops. Temperature higher than DTMAX");
    run::STOPPA(run::Outcome::success);
}

void StepOutput::advanceSensitivities(double TIND, std::span<double> y) {
    if (sensitivities_) {
        sensitivities_->PFRSENS(TIND, y);
    } else {
        sensitivities_.emplace(model_, TIND);
    }
}

void StepOutput::writeRecords(const ProfilePoint& point) {
    writeProfileRecords(run_, point, yields_);
    model_.writeSummary(point, yields_.percentConverted(), run_.files.CON);
    if (run_.options.RSTMX != 0) writeThresholdRecord(point);
    if (run_.options.STKEY != 0) writeReferenceRecord(point);
}

void StepOutput::writeThresholdRecord(const ProfilePoint& point) {
    using enum ThresholdRecords;
    const bool reached = point.TIMEP >= run_.options.RSTMX;
    if (IRTMSTATE_ == complete || (IRTMSTATE_ == firstWritten && !reached)) return;
    writeProfileLine(run_.files.RTM, run_.options.IRECOR, point, yields_);
    IRTMSTATE_ = reached ? complete : firstWritten;
}

void StepOutput::writeReferenceRecord(ProfilePoint point) {
    // Time runs on from unit to unit.
    run::RUNFLAGS& flags = run_.flags;
    if (point.TIMEP < flags.TREFLAST) flags.TREFOFF += flags.TREFLAST;
    flags.TREFLAST = point.TIMEP;
    point.TIMEP += flags.TREFOFF;

    FASELE(unit_, point.Y, run_.stream(run_.options.STKEY), yields_);
    writeProfileLine(run_.files.prov, run_.options.IRECOR, point, yields_);
}

}  // namespace reactors
