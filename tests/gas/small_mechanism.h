// A small mechanism with every kind of reaction once, and its rates as small_mechanism.py works
// them out afresh from the rate laws.
#pragma once

#include <vector>

#include "gas/work_arrays.h"
#include "support/reaction_tables.h"

namespace small_mechanism {

enum Species { H2 = 1, O2, H, O, OH, H2O, HO2, H2O2, N2, E };
inline constexpr int KK = 10;
inline constexpr int II = 14;

/// One fit, a1 (ln T - 1) + a7 - a6 / T for S/R - H/RT, at every temperature used.
inline gas::Species species(const char* name, double W, double a1, double a6, double a7) {
    const gas::ThermoFit fit{a1, 0, 0, 0, 0, a6, a7};
    return {name, W, {200, 1000, 6000}, fit, fit};
}

inline std::vector<gas::Species> speciesList() {
    return {species("H2", 2.016, 3.3, -1000.0, -3.2), species("O2", 31.998, 3.6, -1200.0, 3.7),
            species("H", 1.008, 2.5, 25470.0, -0.45), species("O", 15.999, 2.6, 29200.0, 4.9),
            species("OH", 17.007, 3.2, 3600.0, 4.2),  species("H2O", 18.015, 4.0, -30000.0, 0.9),
            species("HO2", 33.006, 4.1, 300.0, 3.8),  species("H2O2", 34.014, 4.6, -17700.0, 3.4),
            species("N2", 28.014, 3.5, -1000.0, 3.0), species("E", 5.486e-4, 2.5, -745.0, -11.7)};
}

using Line = support::ReactionLine;

inline std::vector<Line> reactions() {
    std::vector<Line> lines(II);
    lines[0] = {.reactants = {{H2}, {O}}, .products = {{H}, {OH}}, .rate = {5.0e4, 2.67, 3165.0}};
    lines[1] = {.reactants = {{H, 2}},
                .products = {{H2}},
                .rate = {1.0e18, -1.0, 0.0},
                .thirdBody = {{{H2O, 12.0}, {N2, 0.5}}}};
    lines[2] = {.reactants = {{H}, {O2}},
                .products = {{HO2}},
                .rate = {4.65e12, 0.44, 0.0},
                .falloff = Line::Falloff{1, 0, {6.4e20, -1.72, 262.0}}};
    lines[3] = {.reactants = {{OH, 2}},
                .products = {{H2O2}},
                .rate = {7.4e13, -0.37, 0.0},
                .thirdBody = {{{H2O, 6.0}}},
                .falloff = Line::Falloff{3, 0, {2.3e18, -0.9, -855.0, 0.7346, 94.0, 1756.0}}};
    lines[4] = {.reactants = {{H}, {OH}},
                .products = {{H2O}},
                .rate = {2.5e13, 0.23, -57.0},
                .falloff = Line::Falloff{4, N2, {4.0e22, -2.0, 0.0, 0.58, 210.0, 1200.0, 4000.0}}};
    lines[5] = {.reactants = {{H}, {HO2}},
                .products = {{H2O2}},
                .rate = {1.2e13, 0.0, 100.0},
                .falloff = Line::Falloff{2, 0, {3.0e20, -1.5, 50.0, 0.5, 300.0, 900.0, 1.2, 0.1}}};
    lines[6] = {.reactants = {{O}, {OH}},
                .products = {{O2}, {H}},
                .rate = {2.0e13, 0.0, 0.0},
                .perturbation = 0.5,
                .reverse = Line::Arrhenius{3.5e14, -0.4, 8500.0}};
    lines[7] = {.reactants = {{O2}, {N2}},
                .products = {{O, 2}, {N2}},
                .rate = {1.0e19, -1.0, 59400.0},
                .landauTeller = {{-150.0, 2400.0}},
                .reverseLandauTeller = {{30.0, -400.0}}};
    lines[8] = {.reactants = {{E}, {O2}},
                .products = {{E}, {O, 2}},
                .rate = {3.0e15, -0.5, 70000.0},
                .electronImpact = 2,
                .energyLoss = 12.5};
    lines[9] = {.reactants = {{E}, {H2}},
                .products = {{E}, {H, 2}},
                .rate = {1.0e13, 0.3, 5000.0},
                .reversible = false,
                .logFit = {{0.4, -0.3, 0.05}}};
    lines[10] = {.reactants = {{H2O2}},
                 .products = {{OH, 2}},
                 .rate = {3.0e14, 0.2, 0.0},
                 .reversible = false,
                 .inverseTemperatureFit = {{-8000.0, 3.0e6}}};
    lines[11] = {.reactants = {{H2}, {O2, 0.5}},
                 .products = {{H2O}},
                 .rate = {1.0e10, 0.5, 12000.0},
                 .reversible = false};
    lines[12] = {.reactants = {{H2}, {O2}},
                 .products = {{OH, 2}},
                 .rate = {1.7e13, 0.0, 24000.0},
                 .orders = {{{-H2, 1.5}, {-O2, 0.5}, {OH, 1.7}}}};
    lines[13] = {.reactants = {{H}, {OH}},
                 .products = {{H2O}},
                 .rate = {1.0e8, 0.0, 0.0},
                 .reversible = false,
                 .wavelength = 309.0};
    return lines;
}

inline gas::WorkArrays workArrays() {
    const auto lines = reactions();
    return support::workArraysOf(speciesList(), lines);
}

/// The state: the gas at T1 and 2 atm, the electrons at Te.
inline const std::vector<double> T{1500.0, 20000.0};
inline constexpr double P = 2 * 1013250.0;
inline const std::vector<double> X{0.2, 0.1, 0.03, 0.02, 0.04, 0.15, 0.01, 0.005, 0.444, 0.001};

// Temperature step: rate constants and equilibrium constants; then the concentration step:
// third-body concentrations, complete rate constants and rates of progress; production rates.
inline const std::vector<double> kfT{
    1.8313540330253899e+12, 6.6666666666666662e+14, 1.1612697330392345e+14, 4.9439942146600078e+12,
    1.3961889244873742e+14, 1.1226083820379414e+13, 2.0000000000000000e+13, 7.7494012347688868e+00,
    6.4058323776034973e+11, 1.9540016634349150e+14, 2.3722561375132676e+13, 1.2992411711414033e+08,
    1.9130979702274050e+06, 1.0000000000000000e+08};
inline const std::vector<double> krT{
    1.4883969665554392e+12, 2.2670390649238779e+00, 1.9029508384083830e+07, 3.1716470810898747e+07,
    7.0959407276048577e-03, 6.8555407807115385e+00, 6.4957526117573494e+10, 1.0276244868475412e+16,
    1.7443026664986074e+28, 0.0000000000000000e+00, 0.0000000000000000e+00, 0.0000000000000000e+00,
    8.7758248262885939e+06, 0.0000000000000000e+00};
inline const std::vector<double> Kc{
    1.2304204282703208e+00, 2.9406933342326494e+14, 6.1024683854182689e+06, 1.5588096935933680e+05,
    1.9675882001887008e+16, 1.6375198076225659e+12, 3.0789349895807123e+02, 7.5410826950434386e-16,
    3.6724316832365582e-17, 3.4005585973858172e-15, 6.4151512792738669e-06, 5.3571520557467097e+08,
    2.1799637163410404e-01, 1.9675882001887008e+16};
inline const std::vector<double> CTB{
    1.0000000000000000e+00, 3.9451849838415012e-05, 1.0000000000000000e+00, 1.0000000000000000e+00,
    1.0000000000000000e+00, 1.0000000000000000e+00, 1.0000000000000000e+00, 1.0000000000000000e+00,
    1.0000000000000000e+00, 1.0000000000000000e+00, 1.0000000000000000e+00, 1.0000000000000000e+00,
    1.0000000000000000e+00, 1.0000000000000000e+00};
inline const std::vector<double> kf{
    1.8313540330253899e+12, 2.6301233225610004e+10, 3.0071317215053577e+10, 8.4953961446489456e+10,
    8.3246293712836212e+10, 1.8324283717534070e+11, 1.0000000000000000e+13, 7.7494012347688868e+00,
    6.4058323776034973e+11, 1.9540016634349150e+14, 2.3722561375132676e+13, 1.2992411711414033e+08,
    1.9130979702274050e+06, 1.0000000000000000e+08};
inline const std::vector<double> kr{
    1.4883969665554392e+12, 8.9438884767197610e-05, 4.9277301111314919e+03, 5.4499251445282961e+05,
    4.2308799018439178e-06, 1.1190266909893561e-01, 3.2478763058786747e+10, 1.0276244868475412e+16,
    1.7443026664986074e+28, 0.0000000000000000e+00, 0.0000000000000000e+00, 0.0000000000000000e+00,
    8.7758248262885939e+06, 0.0000000000000000e+00};
inline const std::vector<double> qf{
    1.9340588225864415e+00, 6.2496543708665990e-03, 2.3818317751957405e-02, 3.5887317402592780e-02,
    2.6374457243030672e-02, 1.4513950587530595e-02, 2.1121626815011667e+00, 9.0842378310921356e-11,
    1.6912700114907496e-02, 1.0317923482746075e+01, 1.9273042198400295e+06, 5.3820509346911716e-01,
    1.4286293973837330e-05, 3.1682440222517496e-05};
inline const std::vector<double> qr{
    4.7156047920269073e-01, 2.9065316734355716e-10, 8.0069220917873042e-04, 4.4277106349368323e-02,
    1.0311946369764062e-11, 9.0913659345326425e-09, 2.5725161727783014e-02, 7.8294899847098035e-03,
    2.9932149323990360e+07, 0.0000000000000000e+00, 0.0000000000000000e+00, 0.0000000000000000e+00,
    2.6618385005061738e-04, 0.0000000000000000e+00};
inline const std::vector<double> wdot{-1.2312125367962652e+01, 2.9932151109476395e+07,
                                      2.4108345813776971e+01,  -5.9864302178750165e+07,
                                      3.8546078056105254e+06,  5.6461123314205841e-01,
                                      8.5036840466140122e-03,  -1.9273042137158769e+06,
                                      0.0000000000000000e+00,  0.0000000000000000e+00};

}  // namespace small_mechanism
