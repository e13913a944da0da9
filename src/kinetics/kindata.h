// The kinetic scheme as the solver holds it: read once, then never changed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scheme_file/compiled_scheme.h"

namespace kinetics {

struct RatePlan;

/// The contents of the kinetic file, with "CSOLID" moved to the last position, and the tables
/// derived from them. Species and reactions count from 0.
struct KINDATA : scheme_file::CompiledScheme {
    KINDATA() = default;
    explicit KINDATA(scheme_file::CompiledScheme compiled);

    int NSP() const { return NS(); }

    /// The first radical; NS() when the scheme declares none. Everything before it but THIRD is a
    /// molecule. THIRD need not be the last of these: it may have changed places with "CSOLID".
    int IRAD1() const { return firstRadical; }

    /// The first species of exactly this name.
    std::optional<int> findSpecies(std::string_view name) const;

    int firstRadical = 0;
    std::optional<int> ICSOLID;      ///< Where "CSOLID" stood in the file, if there is one.
    std::string SCHEMETXT;           ///< The part of the title that the file headers show.
    std::vector<std::string> NAMES;  ///< Species names, without trailing blanks.
    std::vector<double> WT;          ///< Molar masses, g/mol. THIRD's may be 0.
    std::vector<double> inverseWT;   ///< 1 / WT, and 0 for THIRD.

    std::shared_ptr<const RatePlan> plan;  ///< The scheme rearranged for fast evaluation.
};

/// Loads a kinetic file. Throws records::FatalError if it is missing, corrupt or too large.
KINDATA LEGGI(const std::string& path);

}  // namespace kinetics
