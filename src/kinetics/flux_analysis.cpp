// Local flux analysis, its report and its file.
#include "kinetics/flux_analysis.h"

#include <algorithm>
#include <cmath>

#include "kinetics/constants.h"
#include "kinetics/rates.h"
#include "records/text.h"

namespace kinetics {

using records::FixedText;
using records::padded;
using scheme_file::nameWidth;
using scheme_file::textWidth;

namespace {

constexpr double smallestRadicalRate = 1.0E-10F;
constexpr double smallestActivity = 1.0E-10F;
constexpr double smallestTerm = 1.0E-25F;
constexpr double smallestShare = 1.0E-3F;
constexpr double smallestPrintedPercent = 2;

double& sumFor(FluxColumn& column, double term) {
    return term >= 0 ? column.WPROD : column.WCONS;
}

/// A term is measured against the terms of its sign that came before it.
bool isSignificant(double term, double earlierSum) {
    return std::abs(term) >= std::max(smallestTerm, smallestShare * std::abs(earlierSum));
}

/// Decreasing values, by selection; of equal ones, the last that is left is taken.
void sortRows(std::vector<FluxColumn::Row>& rows) {
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const auto largest = std::ranges::max_element(rows.rbegin(), std::reverse_iterator(row), {},
                                                      &FluxColumn::Row::FLUXV);
        std::iter_swap(row, largest);
    }
}

FluxColumn speciesBalance(std::span<const Contribution> contributions, int species,
                          FluxDetail detail) {
    FluxColumn column;
    for (const auto& [reaction, affected, rate] : contributions) {
        if (affected != species) continue;
        double& sum = sumFor(column, rate);
        if (detail == FluxDetail::complete || isSignificant(rate, sum)) {
            column.rows.push_back({rate, reaction});
        }
        sum += rate;
    }
    if (detail == FluxDetail::significant) sortRows(column.rows);
    return column;
}

void balanceRadicals(const KINDATA& scheme, const REACSTATE& state, FluxDetail detail,
                     FluxAnalysis& analysis) {
    for (int j = 0; j < scheme.NR(); ++j) {
        const double rate = scheme.reactions[j].DRAD * state.RR[j];
        if (rate == 0) continue;
        if (detail == FluxDetail::significant && std::abs(rate) < smallestRadicalRate) continue;
        FluxColumn& column = rate > 0 ? analysis.initiation : analysis.termination;
        column.rows.push_back({rate, j});
        sumFor(column, rate) += rate;
    }
}

std::vector<FluxAnalysis::Abstractor> activeAbstractors(const KINDATA& scheme,
                                                        const REACSTATE& state) {
    std::vector<FluxAnalysis::Abstractor> active;
    if (scheme.templates.empty()) return active;
    for (int k = 0; k < scheme.NS(); ++k) {
        const auto& species = scheme.species[k];
        if (!species.IABSF) continue;
        const double KABS = species.AABS * std::exp(-species.EABS / (gasConstant * state.T));
        if (state.C[k] * KABS > smallestActivity) active.push_back({k, state.C[k] * KABS});
    }
    return active;
}

void printRows(const KINDATA& scheme, const FluxColumn& column, records::TextFile& file) {
    for (const auto& [rate, j] : column.rows) {
        const double sum = rate >= 0 ? column.WPROD : column.WCONS;
        const double percent = sum == 0 ? 0 : 100 * rate / sum;
        if (percent < smallestPrintedPercent) continue;

        const auto& reaction = scheme.reactions[j];
        const auto text = padded(reaction.REACTXT, textWidth);
        if (reaction.IABS != scheme_file::noIndex) {
            const auto& abstraction = scheme.templates[reaction.IABS];
            file.write<"(I4,3X,E10.3,3X,F5.1,'%',3X,E12.2,3X,I3,21X,A80)">(
                j + 1, rate, percent, abstraction.AHT, abstraction.IHT, text);
        } else {
            file.write<"(I4,3X,E10.3,3X,F5.1,'%',3X,E12.2,3X,F6.2,3X,F10.2,3X,A80)">(
                j + 1, rate, percent, reaction.AR, reaction.BR, reaction.ER, text);
        }
    }
}

}  // namespace

FluxAnalysis RECORD(const KINDATA& scheme, const REACSTATE& state, std::span<const int> recorded,
                    FluxDetail detail) {
    FluxAnalysis analysis;
    if (recorded.empty()) return analysis;
    std::vector<Contribution> contributions;
    listContributions(scheme, state, contributions);
    for (const int k : recorded) {
        FluxColumn terms = speciesBalance(contributions, k, detail);
        const bool repeated =
            std::ranges::count(analysis.species, k, &FluxAnalysis::Species::index) > 0;
        if (repeated) terms.rows.clear();
        analysis.species.push_back({k, state.WDOT[k], std::move(terms)});
    }
    balanceRadicals(scheme, state, detail, analysis);
    analysis.abstractors = activeAbstractors(scheme, state);
    return analysis;
}

void printFluxReport(const KINDATA& scheme, const FluxAnalysis& analysis, records::TextFile& file) {
    if (analysis.species.empty()) return;
    for (const char* text : {" ", " ", " LOCAL FLUX ANALYSIS:", " ____________________"}) {
        file.list(text);
    }
    for (const auto& [k, WDOT, terms] : analysis.species) {
        file.write<
            "(/,1X,A,3X,'FORMATION: ',E11.4,3X,'DISAPPEARENCE: ',E11.4,3X,"
            "'NET RATE: ',E11.4,/)">(padded(scheme.NAMES[k], nameWidth), terms.WPROD, terms.WCONS,
                                     WDOT);
        printRows(scheme, terms, file);
    }
    file.write<"(/,1X,'INITIATION RATE: ',E11.4,/)">(analysis.RADINI());
    printRows(scheme, analysis.initiation, file);
    file.write<"(/,1X,'TERMINATION RATE: ',E11.4,/)">(analysis.RADTER());
    printRows(scheme, analysis.termination, file);

    file.write<"(/,5X,'SPECIES',14X,'VKR*[R]',/)">();
    for (const auto& [k, activity] : analysis.abstractors) {
        file.write<"(1X,A,4X,E15.8)">(padded(scheme.NAMES[k], nameWidth), activity);
    }
}

void writeFluxHeader(const KINDATA& scheme, const FluxAnalysis& analysis, int ITYPE,
                     records::ByteFile& file) {
    if (analysis.species.empty()) return;
    file.write(static_cast<int>(analysis.species.size()), ITYPE);
    for (const auto& [k, WDOT, terms] : analysis.species) {
        file.write(static_cast<int>(terms.rows.size()), FixedText{scheme.NAMES[k], nameWidth});
        for (const auto& row : terms.rows) {
            file.write(FixedText{scheme.reactions[row.FLUXR].REACTXT, textWidth});
        }
    }
}

void writeFluxPoint(const FluxAnalysis& analysis, double FLUXX, records::ByteFile& file) {
    if (analysis.species.empty()) return;
    file.write(FLUXX);
    for (const auto& species : analysis.species) {
        for (const auto& row : species.terms.rows) file.write(row.FLUXV);
        file.write(species.WDOT);
    }
}

}  // namespace kinetics
