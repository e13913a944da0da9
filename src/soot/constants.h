// The soot models' own constants. Those with an F are rounded to single precision on purpose:
// published results depend on them.
#pragma once

namespace soot {

inline constexpr double avogadro = 6.0221367e26;  ///< Per kmol.
inline constexpr double pi = 3.141592;
inline constexpr double boltzmann = 1.380658e-23;     ///< J/K
inline constexpr double rateGasConstant = 1.987F;     ///< In rate constants, cal/(mol K).
inline constexpr double particleDensity = 1800;       ///< kg/m3
inline constexpr double collisionEnhancement = 2.2F;  ///< By van der Waals forces.

inline constexpr double carbonMass = 12.011F;   ///< g/mol
inline constexpr double hydrogenMass = 1.008F;  ///< g/mol

/// Diameters in m, with masses in g/mol. A class member is a disc that measures `SCON1` times the
/// root of its mass over 12, and `SCON2` times the root of its mass when it meets a particle. A
/// particle is a sphere of `SCON3` times the cube root of its mass.
inline constexpr double SCON1 = 2.4162108331918716e-10;
inline constexpr double SCON2 = SCON1 * 0.2357022639077532;
inline constexpr double SCON3 = 1.2077929461248965e-10;

inline constexpr double oneSixth = 1.0F / 6;
inline constexpr double oneThird = 1.0F / 3;
inline constexpr double twoThirds = 2.0F / 3;

/// An amount below this counts as none.
inline constexpr double negligible = 1e-30F;

}  // namespace soot
