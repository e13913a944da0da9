// The part of the equation system that all reactor types share.
#include "reactors/model.h"

#include <algorithm>
#include <utility>

#include "kinetics/rates.h"
#include "kinetics/thermodynamics.h"

namespace reactors {

using kinetics::gasConstant;
using kinetics::gasConstantLitreAtm;

void SISDI(Model& model, double t, std::span<double> y, std::span<double> f,
           kinetics::Deficits deficits) {
    run::Run& run = model.unit.run;
    model.refresh(t, y);
    kinetics::CALC(run.scheme, run.state);
    model.soot->SOOTEQ();  // First, for VELREZ sets negative concentrations to 0.
    kinetics::COSVEL(run.scheme, run.state);
    kinetics::VELREZ(run.scheme, run.state, deficits);
    model.balance(t, y, f);
}

double XLIM(double& T) {
    return T = std::clamp(T, 273.0, 4000.0);
}

int StateVector::append(std::string label, double value, double tolerance, double bound) {
    Y.push_back(value);
    ATOL.push_back(tolerance);
    upperBounds.push_back(bound);
    VARLAB.push_back(std::move(label));
    return NEQ() - 1;
}

Model::Model(Unit& reactorUnit)
    : unit(reactorUnit),
      soot(SOOTIC(unit)),
      scheme_(unit.run.scheme),
      gas_(unit.run.state),
      massFractions_(unit.inlet.YIN) {
    state.Y = unit.inlet.YIN;
    state.ATOL.assign(scheme_.IRAD1(), unit.parameters.TOLM);
    state.ATOL.resize(scheme_.NSP(), unit.parameters.TOLR);
    state.upperBounds.assign(scheme_.NSP(), 1.0);
}

void Model::refresh(double t, std::span<double> y) {
    std::copy_n(y.begin(), massFractions_.size(), massFractions_.begin());
    soot->refresh(y);
    PMM_ = kinetics::PMM_FROM_OM(scheme_, massFractions_);
    PMM_ /= 1 + PMM_ * soot->gaseousMoles();
    setConditions(t, y);
    kinetics::FROM_OM_TO_X(scheme_, massFractions_, gas_.X, PMM_);
    kinetics::FROM_X_TO_C(scheme_, gas_.X, gas_.C, gas_.CTOT);
}

ProfilePoint Model::point(double t, Values y) const {
    return {.ZCOORD = reportedPosition(t, y),
            .TIMEP = reportedTime(t, y),
            .T = gas_.T,
            .P = gas_.P,
            .RHO = gas_.RHO,
            .PMM = PMM_,
            .Y = massFractions_,
            .X = gas_.X,
            .C = gas_.C};
}

void Model::writeSummary(const ProfilePoint& point, double conversion,
                         records::TextFile& CON) const {
    CON.write<"(1X,E13.6,1X,F11.6,1X,F13.6,1X,F11.6)">(point.TIMEP, conversion, point.T, point.P);
}

double Model::reportedTime(double /*t*/, Values y) const {
    return time_ ? y[*time_] : 0;
}

double Model::reportedPosition(double t, Values /*y*/) const {
    return t * unit.GFLUX;
}

void Model::startSootFrom(const run::StartState& block) {
    if (block.soot.empty()) return;
    const std::span<double> variables = soot->partOf(state.Y);
    if (block.soot.size() != variables.size()) {
        unit.fail("NCOMP and NMOM of the OMOUT block are not those of the SOOT file");
    }
    std::ranges::copy(block.soot, variables.begin());
}

void Model::appendTime() {
    time_ = state.append("TIME", 0, unit.parameters.TOLM, unbounded);
}

void Model::appendTemperature(double T) {
    state.temperature = state.append("TEMPERATURE", T, unit.parameters.TOLT);
}

double Model::temperatureOf(std::span<double> y) const {
    return state.temperature ? XLIM(y[*state.temperature]) : unit.inlet.T;
}

void Model::setAtPressure(double T, double P) {
    gas_.T = T;
    gas_.P = P;
    gas_.CTOT = P / (gasConstantLitreAtm * T);
    gas_.RHO = PMM_ * gas_.CTOT;
}

void Model::setAtDensity(double T, double RHO) {
    gas_.T = T;
    gas_.RHO = RHO;
    gas_.CTOT = RHO / PMM_;
    gas_.P = gas_.CTOT * gasConstantLitreAtm * T;
}

void Model::setChemicalSources(std::span<double> f, double factor) const {
    for (std::size_t k = 0; k < scheme_.WT.size(); ++k)
        f[k] = gas_.WDOT[k] * scheme_.WT[k] * factor;
    f[scheme_.ITHIRD] = 0;  // No matter, even if a reaction names it on one side only.
    soot->addSources(f, factor);
}

double Model::cp() const {
    return kinetics::CPMIX(scheme_, massFractions_, gas_.CP) + soot->energy().SOOTCP;
}

double Model::cv() const {
    return cp() - gasConstant / PMM_;
}

double Model::moleProduction() const {
    return kinetics::DHREAZ(scheme_, gas_.WDOT, gas_.H, 0, -1) + soot->energy().SOOTDN;
}

double Model::heatRelease() const {
    return -kinetics::DHREAZ(scheme_, gas_.WDOT, gas_.H) - soot->energy().SOOTHR;
}

double Model::heatReleaseAtConstantVolume() const {
    return heatRelease() + gasConstant * gas_.T * moleProduction();
}

}  // namespace reactors
