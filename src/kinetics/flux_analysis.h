// Local flux analysis: which reactions make and consume the recorded species at one state.
#pragma once

#include <span>
#include <vector>

#include "kinetics/reacstate.h"
#include "records/output_file.h"

namespace kinetics {

enum class FluxDetail {
    significant,  ///< Negligible terms are dropped and the rest sorted by value.
    complete,  ///< Every term in reaction order, the same rows at every state: for the .FLU file.
};

/// The terms of one balance and their sums, mol/(l s).
struct FluxColumn {
    struct Row {
        double FLUXV;
        int FLUXR;  ///< The reaction.
    };

    std::vector<Row> rows;
    double WPROD = 0;  ///< Sum of the positive terms, dropped ones included.
    double WCONS = 0;  ///< Sum of the negative terms.
};

struct FluxAnalysis {
    struct Species {
        int index;
        double WDOT;
        FluxColumn terms;
    };
    struct Abstractor {
        int index;
        double activity;  ///< Concentration times reference rate constant.
    };

    std::vector<Species> species;
    FluxColumn initiation;   ///< Reactions that create radicals.
    FluxColumn termination;  ///< Reactions that destroy radicals.
    std::vector<Abstractor> abstractors;

    double RADINI() const { return initiation.WPROD; }   ///< Initiation rate, mol/(l s).
    double RADTER() const { return termination.WCONS; }  ///< Termination rate, negative.
};

/// Analyses the state for the `recorded` species, after a VELREZ without multipliers.
/// A species that is listed again gets its sums again, but no rows.
FluxAnalysis RECORD(const KINDATA& scheme, const REACSTATE& state, std::span<const int> recorded,
                    FluxDetail detail);

// Without recorded species, the following write nothing.

/// The report for the .RIS file: every term with a share of at least 2 %.
void printFluxReport(const KINDATA& scheme, const FluxAnalysis& analysis, records::TextFile& file);

/// The header that precedes a unit's first point in the .FLU file.
void writeFluxHeader(const KINDATA& scheme, const FluxAnalysis& analysis, int ITYPE,
                     records::ByteFile& file);

/// One point of the .FLU file, at time or position `FLUXX`.
void writeFluxPoint(const FluxAnalysis& analysis, double FLUXX, records::ByteFile& file);

}  // namespace kinetics
