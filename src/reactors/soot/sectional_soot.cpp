// The sectional model in a reactor, and its reports.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "reactors/model.h"
#include "reactors/soot/soot_models.h"
#include "soot/constants.h"
#include "soot/sectional_file.h"
#include "soot/sectional_sources.h"

namespace reactors {

namespace {

/// Classes count in kmol/kg and particles one by one, so no single tolerance serves both. The
/// default TOLR resolves a hundredth of a trace of either, and a lower one less.
std::vector<SootVariable> layoutOf(const soot::SOOTMODEL& model, double TOLR) {
    const double share = std::min(TOLR * 1e11, 0.01);
    std::vector<SootVariable> layout;
    for (int j = 1; j <= model.variableCount(); ++j) {
        layout.push_back({records::formatted<"('NV',I3)">(j), share * soot::traceAmounts.members});
    }
    const soot::ByOrder masses = soot::powersOf(2 * soot::startingMass(model), model.NM);
    for (int J = 0; J <= model.NM; ++J) {
        layout[model.particleVariable(J)].tolerance =
            share * soot::traceAmounts.particles * masses[J];
    }
    return layout;
}

class SectionalSoot : public CarriedSoot {
public:
    SectionalSoot(const Unit& unit, soot::SOOTMODEL model)
        : CarriedSoot(unit, layoutOf(model, unit.parameters.TOLR)),
          run_(unit.run),
          model_(std::move(model)),
          sources_(model_) {
        run_.soot.WUNIT = model_.WUNIT;
    }

    double gaseousMoles() const override {
        double members = 0;
        for (int k = 0; k < model_.NC(); ++k) members += variables_[model_.classVariable(k, 0)];
        return members;
    }

    void SOOTEQ() override {
        const kinetics::REACSTATE& gas = run_.state;
        const soot::EnergySums classes = sources_.SOOTEQ(gas, variables_, rates_, WDOT_);
        energy_ = {.SOOTCP = classes.SOOTQ1,
                   .SOOTHR = classes.SOOTQ2 + kinetics::DHREAZ(run_.scheme, WDOT_, gas.H),
                   .SOOTDN = classes.SOOTQ3 + kinetics::DHREAZ(run_.scheme, WDOT_, gas.H, 0, -1)};
    }

    void addSources(std::span<double> f, double factor) const override {
        CarriedSoot::addSources(f, factor);
        soot::feedClasses(model_, run_.state.WDOT, factor, partOf(f));
        SOOT_START(f);
    }

    double feedEnthalpy(double T) const override {
        return soot::enthalpyOfClasses(model_, feed_, T);
    }

    void PSOOT(const ProfilePoint& point, double /*conversion*/) override {
        soot::SOOT3(model_, variables_, tables_);
        writeClasses(point);
        writeParticles(point.TIMEP);
    }

    void writeOmoutRows(records::TextFile& NEW) const override {
        NEW.write<"(1X,'NCOMP',20X,I2,/,1X,'NMOM ',20X,I2)">(model_.NC(), model_.NM);
        CarriedSoot::writeOmoutRows(NEW);
    }

private:
    /// What the reactions make of a start species goes to its class instead.
    void SOOT_START(std::span<double> f) const {
        for (const soot::StartSpecies& start : model_.start) f[start.ISTART] = 0;
    }

    /// Pi (as 3.14159265359, not the soot models' 3.141592) times the soot density times
    /// Avogadro's number: six times a particle's mass in kg/kmol over this is its diameter cubed.
    static constexpr double sphereVolumeFactor = 3.4054380748142507e30;

    records::FormattedRecord beginLine(int fileNumber) {
        return run_.files.soot[fileNumber - 1].record<"(E15.8,100(1X,G16.9E3))">();
    }

    void writeClasses(const ProfilePoint& point) {
        const soot::Moments& all = tables_.allClasses;
        const double SUMY = std::accumulate(point.Y.begin(), point.Y.end(), all.SMASS());
        beginLine(1) << point.TIMEP << all.SMASS() << all.SMEAN() << all.SVAR() << SUMY;

        auto line = beginLine(2);
        line << point.TIMEP;
        for (const soot::Moments& row : tables_.classes) {
            line << row.SMASS() << std::span(row.SMOM).first(4) << row.SMEAN() << row.SVAR();
        }
    }

    void writeParticles(double time) {
        const soot::Moments& row = tables_.particles;
        beginLine(3) << time << std::span(row.SMOM).first(model_.NM + 1) << row.SMEAN()
                     << row.SVAR();

        const double mass = row.amount() * row.SMEAN() / soot::avogadro;
        const double diameter = std::pow(6 * row.SMEAN() / sphereVolumeFactor, soot::oneThird);
        beginLine(4) << time << row.amount() << mass / soot::particleDensity << diameter;
    }

    run::Run& run_;
    const soot::SOOTMODEL model_;
    soot::SectionalSources sources_;
    soot::SOOTMOM tables_;
};

}  // namespace

std::unique_ptr<CarriedSoot> makeSectionalSoot(const Unit& unit, std::string_view text) {
    return std::make_unique<SectionalSoot>(unit, soot::readSectionalModel(text, unit.run.scheme));
}

}  // namespace reactors
