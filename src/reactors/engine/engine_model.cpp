// The equations of the engine, type 10.
#include "reactors/engine/engine_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "equilibrium/driver.h"
#include "kinetics/thermodynamics.h"
#include "reactors/reactor.h"

namespace reactors {

namespace {

using kinetics::gasConstantLitreAtm;

/// Keeps both zones in being, as a fraction of the charge.
constexpr double leastBurned = 1e-30;
constexpr double leastUnburned = 1e-12;

/// The share of newly burned gas that mixes into a burned zone holding this fraction of the charge.
/// A zone that grows from nothing is renewed infinitely fast. An integrator that took its Jacobian
/// there would stop correcting the zone's temperature, so mixing sets in at a mass too small to
/// count.
double mixedShare(double burnedFraction) {
    constexpr double onset = 1e-7;
    return burnedFraction / (burnedFraction + onset);
}

/// The first law for one zone at the pressure P: m cp dT/dt = V dP/dt + Q.
struct ZoneEnergy {
    double volume = 0;        ///< m3
    double T = 0;             ///< K
    double heatCapacity = 0;  ///< m cp, J/K.
    double heating = 0;       ///< Q, W.

    /// The volume gained per joule, m3/J.
    double expansion() const { return volume / (T * heatCapacity); }
    double temperatureRate(double dPdt) const { return (volume * dPdt + heating) / heatCapacity; }
};

[[noreturn]] void finish(run::Run& run, std::string_view reason) {
    run::ZLKR_WARNING(reason);
    NORMALIZESENS(run);
    run::STOPPA(run::Outcome::success);
}

}  // namespace

EngineModel::EngineModel(Unit& reactorUnit, const Cylinder& cylinder)
    : Model(reactorUnit), cylinder_(cylinder), burnedSpecies_(scheme_) {
    // A cold charge ignites from traces, and a flame grows from a kernel of micrograms: both lie
    // below the usual default for molecules and below the library integrator's own tolerance.
    unit.tolerancesGiven = true;
    if (unit.run.units.RP.at(unit.number).TOLM <= 0) {
        std::ranges::fill(state.ATOL, std::min(unit.parameters.TOLM, unit.parameters.TOLR));
    }
    appendTime();
    appendTemperature(unit.parameters.TEMP);
    appendSoot();  // Of the unburned gas; a flame's variables come after it.
    oneZoneState_ = state;
}

void EngineModel::fill() {
    StateVector residue = std::exchange(state, oneZoneState_);
    const std::span<double> charged = soot->partOf(state.Y);
    std::ranges::transform(
        charged, soot->partOf(residue.Y), charged.begin(),
        [this](double fresh, double left) { return std::lerp(fresh, left, unit.parameters.ENDG); });
    std::ranges::copy(unit.inlet.YIN, state.Y.begin());
    chargeMass_ = cylinder_.volume(0) * unit.inlet.RHOIN;
    flame_.reset();
}

void EngineModel::ignite(double t) {
    refresh(t, state.Y);
    const equilibrium::Request request{.mode = {.CONH = true, .CONP = true},
                                       .YFEED = massFractions_,
                                       .TFEED = gas_.T,
                                       .PFEED = gas_.P};
    const equilibrium::Result products = equilibrium::EQDRIV(scheme_, request, unit.run.files.RIS);
    const double PMM = kinetics::PMM_FROM_OM(scheme_, products.Y);

    const double kernelVolume = 2 * pi / 3 * std::pow(unit.parameters.SPDI, 3);
    const double density = gas_.P * PMM / (gasConstantLitreAtm * products.T);
    const double kernelMass = std::max(kernelVolume * density, leastBurned);
    flame_ = {.law = makeBurnLaw(unit, cylinder_, chargeMass_),
              .Y = products.Y,
              .PMM = PMM,
              .mass = state.append("BURNED MASS", kernelMass * gas_.T / products.T, 0),
              .temperature = state.append("BURNED TEMP.", products.T, 0)};
}

void EngineModel::setConditions(double t, std::span<double> y) {
    const double V = cylinder_.volume(t);
    const double T = temperatureOf(y);
    setAtDensity(T, chargeMass_ / V);
    unburned_ = {chargeMass_, T, V};
    burned_ = {};
    if (!flame_) return;

    // The integrator's trial states may lie anywhere; enforceLimits() judges the accepted ones.
    burned_.mass = std::clamp(flame_->law->burnedMass(t, y[flame_->mass]),
                              leastBurned * chargeMass_, (1 - leastUnburned) * chargeMass_);
    burned_.T = std::max(y[flame_->temperature], 1.0);
    unburned_.mass -= burned_.mass;
    const double unburnedPV = unburned_.mass / PMM_ * gasConstantLitreAtm * T;
    const double burnedPV = burned_.mass / flame_->PMM * gasConstantLitreAtm * burned_.T;
    gas_.P = (unburnedPV + burnedPV) / V;
    gas_.CTOT = gas_.P / (gasConstantLitreAtm * T);
    unburned_.volume = unburnedPV / gas_.P;
    burned_.volume = burnedPV / gas_.P;
    burnedSpecies_.T = burned_.T;
    kinetics::CALC(scheme_, burnedSpecies_);
}

void EngineModel::balance(double t, Values /*y*/, std::span<double> f) const {
    // The flame takes unburned gas as it is, so only the reactions change its composition.
    setChemicalSources(f, unburned_.volume / unburned_.mass);
    f[*time_] = 1;
    if (flame_) {
        balanceTwoZones(t, f);
    } else {
        balanceOneZone(t, f);
    }
}

void EngineModel::balanceOneZone(double t, std::span<double> f) const {
    const double V = unburned_.volume;
    const double heat = wallHeat(cylinder_.wallArea(V), gas_.T) + heatReleaseAtConstantVolume() * V;
    const double work = gas_.P * pascalsPerAtm * cylinder_.volumeRate(t) / joulesPerKcal;
    f[*state.temperature] = (heat - work) / (cv() * chargeMass_);
}

void EngineModel::balanceTwoZones(double t, std::span<double> f) const {
    const double V = unburned_.volume + burned_.volume;
    const Cylinder::Areas areas = cylinder_.CALCSUPC(V, burned_.volume);
    const double density = unburned_.mass / unburned_.volume;
    const double fraction = burned_.mass / chargeMass_;
    const double burning = flame_->law->rate(t, {fraction, areas.flame, gas_.T, gas_.P, density});

    const double enthalpyGap = kinetics::CPMIX(scheme_, massFractions_, gas_.H) -
                               kinetics::CPMIX(scheme_, flame_->Y, burnedSpecies_.H);
    const double mixingHeat = enthalpyGap * burning * mixedShare(fraction);
    const double burnedCp = kinetics::CPMIX(scheme_, flame_->Y, burnedSpecies_.CP);
    const ZoneEnergy unburned{
        unburned_.volume, gas_.T, joulesPerKcal * unburned_.mass * cp(),
        joulesPerKcal * (wallHeat(areas.unburnedWall, gas_.T) + heatRelease() * unburned_.volume)};
    const ZoneEnergy burned{burned_.volume, burned_.T, joulesPerKcal * burned_.mass * burnedCp,
                            joulesPerKcal * (wallHeat(areas.burnedWall, burned_.T) + mixingHeat)};

    // The pressure takes up what the gas would swell by at constant pressure beyond the room that
    // the piston makes.
    const double swelling = unburned.expansion() * unburned.heating +
                            burned.expansion() * burned.heating +
                            (burned_.volume / burned_.mass - 1 / density) * burning +
                            unburned_.volume * moleProduction() / gas_.CTOT;
    const double compliance = V / (gas_.P * pascalsPerAtm) -
                              unburned.expansion() * unburned.volume -
                              burned.expansion() * burned.volume;
    const double dPdt = (swelling - cylinder_.volumeRate(t)) / compliance;

    f[*state.temperature] = unburned.temperatureRate(dPdt);
    f[flame_->mass] = unit.parameters.SPDI > 0 ? burning : 0;
    f[flame_->temperature] = burned.temperatureRate(dPdt);
}

double EngineModel::wallHeat(double area, double T) const {
    return area * unit.parameters.HEAT * (unit.parameters.TEST - T);
}

void EngineModel::enforceLimits(double t, std::span<double> y) {
    if (!flame_) return;
    constexpr double usedUp = 1e-8;  // kg, m3
    refresh(t, y);
    const bool allBurned = flame_->law->burnedMass(t, y[flame_->mass]) >= chargeMass_;
    if (allBurned && unit.parameters.SPDI <= 0) finish(unit.run, "Xb = 1");
    if (unburned_.mass <= usedUp) finish(unit.run, "No more unburned gas in cylinder");
    if (unburned_.volume <= usedUp) finish(unit.run, "No more unburned volume in cylinder");
}

/// The crank angle, degrees.
double EngineModel::reportedPosition(double t, Values /*y*/) const {
    return cylinder_.angleAt(t) * 180 / pi;
}

void EngineModel::writeSummary(const ProfilePoint& point, double conversion,
                               records::TextFile& CON) const {
    CON.write<"(1X,E13.6,1X,F11.6,1X,F13.6,7(1X,G12.5E3))">(
        point.TIMEP, conversion, point.T, point.P, point.ZCOORD, burned_.T, burned_.volume,
        unburned_.volume, burned_.mass, burned_.mass / chargeMass_);
}

}  // namespace reactors
