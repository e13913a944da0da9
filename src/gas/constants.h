// Physical and machine constants of the gas-phase and transport libraries, in cgs units.
#pragma once

namespace gas {

inline constexpr double gasConstant = 8.31451e7;                     ///< erg/(mol K)
inline constexpr double gasConstantInCalories = 1.9872155831739962;  ///< cal/(mol K)
inline constexpr double standardAtmosphere = 1013250.0;              ///< dyn/cm2

struct MachineConstants {
    double SMALL;   ///< Floor of divisors and of the arguments of logarithms.
    double BIG;     ///< Cap of large results.
    double EXPARG;  ///< ln BIG, the cap of the arguments of exponentials.
    /// 1e-3 in single precision: smaller real stoichiometric coefficients count as absent.
    double THRESHOLD_VALUE;
};

inline constexpr MachineConstants CKMACH{.SMALL = 1.0000000000000324e-300,
                                         .BIG = 1.0000000000000006e+300,
                                         .EXPARG = 690.7755278982137,
                                         .THRESHOLD_VALUE = 1.0E-3F};

}  // namespace gas
