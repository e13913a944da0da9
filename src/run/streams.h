// The streams of the flowsheet, known by the numbers that the DAT file gives them.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace run {

inline constexpr int maxStreams = 160;
inline constexpr int maxSootValues = 232;

struct Stream {
    int ISTREAM = 0;                    ///< The user's stream number.
    std::vector<double> massFractions;  ///< One per species of the scheme, THIRD included.
    double temperature = 0;             ///< K
    double massFlow = 0;                ///< kg/s
    double pressure = 0;                ///< atm
    /// The soot variables in the order of the state vector; empty until a unit writes them.
    std::vector<double> soot;

    /// Soot variable `j`, counted from 0; those that no unit has written are 0.
    double sootValue(std::size_t j) const { return j < soot.size() ? soot[j] : 0.0; }
};

struct STREAMTAB {
    /// One slot per stream, in the order in which they became known. Appending a stream leaves
    /// references to the others valid.
    std::deque<Stream> W;

    int NSTREAMDEF() const { return static_cast<int>(W.size()); }
};

}  // namespace run
