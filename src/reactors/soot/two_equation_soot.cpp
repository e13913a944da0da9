// The two-equation model in a reactor, and its report. It has no part in the energy balance.
#include <algorithm>

#include "kinetics/constants.h"
#include "reactors/model.h"
#include "reactors/soot/soot_models.h"
#include "soot/two_equation.h"

namespace reactors {

namespace {

double ratio(double numerator, double denominator) {
    return denominator == 0 ? 0 : numerator / denominator;
}

std::vector<SootVariable> layoutOf(double TOLM) {
    return {{"LIND1", std::min(TOLM, soot::traceOfSoot.carbon / 100)}, {"LIND2", TOLM}};
}

class TwoEquationSoot : public CarriedSoot {
public:
    TwoEquationSoot(const Unit& unit, std::string_view text)
        : CarriedSoot(unit, layoutOf(unit.parameters.TOLM)),
          unit_(unit),
          model_(soot::readTwoEquationModel(text, unit.run.scheme)) {}

    void SOOTEQ() override {
        const kinetics::REACSTATE& gas = unit_.run.state;
        const auto [carbon, number] = soot::SOOTEQ(model_, gas, present(), WDOT_);
        rates_ = {gas.RHO * carbon, gas.RHO * number};
    }

    int heldInSteadySolve() const override { return static_cast<int>(variables_.size()); }

    void PSOOT(const ProfilePoint& point, double conversion) override {
        constexpr double atomsPerKmol = 6.022e26F;
        run::Run& run = unit_.run;
        const auto [carbon, number] = present();
        const double CTOT = point.P / (point.T * kinetics::gasConstantLitreAtm);

        double carbonFed = 0;  // As the key species; like the next in mol/l.
        double carbonConverted = 0;
        if (const std::optional<int> key = run.options.ISPKEY) {
            const int atoms = run.scheme.species[*key].EL[scheme_file::carbon];
            const double CKEYIN = unit_.inlet.C[*key];
            carbonFed = atoms * CKEYIN;
            carbonConverted = atoms * (CKEYIN - point.C[*key]);
        }
        run.files.soot[0].write<"(9(1X,E12.5))">(
            point.TIMEP, conversion, point.T, carbon, number, ratio(carbon, CTOT),
            carbon * atomsPerKmol, ratio(carbon, carbonFed), ratio(carbon, carbonConverted));
    }

private:
    soot::CarbonAndNumber present() const { return {variables_[0], variables_[1]}; }

    const Unit& unit_;
    const soot::TwoEquationModel model_;
};

}  // namespace

std::unique_ptr<CarriedSoot> makeTwoEquationSoot(const Unit& unit, std::string_view text) {
    return std::make_unique<TwoEquationSoot>(unit, text);
}

}  // namespace reactors
