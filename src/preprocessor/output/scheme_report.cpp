// The two readable reports: the scheme (.OUT) and the estimated abstractions (.EST).
#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "preprocessor/failure.h"
#include "preprocessor/output/outputs.h"
#include "preprocessor/output/widened.h"
#include "records/fatal_error.h"
#include "records/text.h"

namespace preprocessor {

namespace {

using records::TextFile;
using scheme_file::CompiledScheme;
using scheme_file::gasConstant;
using scheme_file::noIndex;

constexpr int maxFalloffs = 350;

/// cal/(mol K), cal/mol and cal/(mol K)
struct Properties {
    double CP, H, S;
};

Properties THERMPRP(const scheme_file::Species& species, double T) {
    const auto a = std::span(species.A).subspan(T <= species.TMID ? 7 : 0, 7);
    const double CP = a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4])));
    const double H =
        a[5] + T * (a[0] + T * (a[1] / 2 + T * (a[2] / 3 + T * (a[3] / 4 + T * a[4] / 5))));
    const double S =
        a[6] + a[0] * std::log(T) + T * (a[1] + T * (a[2] / 2 + T * (a[3] / 3 + T * a[4] / 4)));
    return {gasConstant * CP, gasConstant * H, gasConstant * S};
}

/// k_forward / K_c in Arrhenius form, with the enthalpy and entropy of reaction frozen at `T`.
Arrhenius reverseRate(const CompiledScheme& scheme, const scheme_file::Reaction& reaction,
                      double T) {
    constexpr double litreAtmospheresPerMoleKelvin = 0.0820578337035;
    constexpr double largestMoleChange = 10;
    double dH = 0;
    double dS = 0;
    double dn = 0;
    for (const Entry& entry : scheme.entriesOf(reaction)) {
        const Properties properties = THERMPRP(scheme.species[entry.KNU], T);
        dH += entry.NU * properties.H;
        dS += entry.NU * properties.S;
        dn += entry.NU;
    }
    const bool negligible = dn > largestMoleChange && !reaction.IREV;
    const double A =
        reaction.AR * std::pow(litreAtmospheresPerMoleKelvin, dn) / std::exp(dS / gasConstant);
    return {negligible ? 0 : A, reaction.BR + dn, reaction.ER - dH};
}

std::string nameField(const CompiledScheme& scheme, int index) {
    return records::padded(scheme.species[index].name, scheme_file::nameWidth);
}

std::string textField(const scheme_file::Reaction& reaction) {
    return records::padded(reaction.REACTXT, scheme_file::textWidth);
}

void writeRule(TextFile& out) {
    out.write<"(/,80('*'),/)">();
}

void writeTitle(TextFile& out, std::size_t indent, std::string_view title) {
    const std::string margin(indent, ' ');
    out.write<"(A,A,/,A,A,/)">(margin, title, margin, std::string(title.size(), '-'));
}

void writeHydrogenSite(TextFile& out, std::string_view margin, const HydrogenSite& site) {
    out.write<"(A,'NUMBER OF H ABSTRACTED:',2X,F4.1)">(margin, site.count);
    out.write<"(A,'TYPE OF H ABSTRACTED:',4X,I2)">(margin, site.type);
}

void writeSpeciesTable(TextFile& out, const CompiledScheme& scheme, std::span<const int> members,
                       int firstNumber, records::Format molarMass) {
    out.write<"(3X,A2,2X,A4,17X,A2,6X,A7,4X,A7,4X,A7,4X,A8,4X,A8,4X,A8,/)">(
        "N.", "NAME", "PM", "CP(298)", "DH(298)", "DS(298)", "CP(1000)", "DH(1000)", "DS(1000)");
    int number = firstNumber;
    for (const int index : members) {
        const auto& species = scheme.species[index];
        const Properties cold = THERMPRP(species, 298);
        const Properties hot = THERMPRP(species, 1000);
        out.write<"(1X,A,3X,A,3X,A,3X,F7.2,1X,F11.2,3X,F7.2,4X,F7.2,3X,F11.2,4X,F7.2)">(
            widened(number++, 3), nameField(scheme, index),
            records::formatted(molarMass, species.WT), cold.CP, cold.H, cold.S, hot.CP, hot.H,
            hot.S);
    }
    writeRule(out);
}

void writeSpecies(TextFile& out, const Compilation& result) {
    const CompiledScheme& scheme = result.compiled;
    writeTitle(out, 31, "MOLECULAR SPECIES");
    writeSpeciesTable(out, scheme, result.molecules(), 1, records::format<"(F10.2)">);
    writeTitle(out, 32, "RADICAL SPECIES");
    writeSpeciesTable(out, scheme, result.radicals(), scheme.IRAD1() + 1,
                      records::format<"(F7.2)">);
}

void writeFalloff(TextFile& out, const CompiledScheme& scheme, const Falloff& falloff) {
    out.write<"(3X,'FALL-OFF TYPE:',7X,I2,/,3X,'NUMBER OF EFF.:',6X,I2)">(
        static_cast<int>(falloff.type), falloff.efficiencyCount);
    if (falloff.type != FalloffType::none) {
        out.write<"(3X,'INF. PARAMETERS:',5X,E10.4,3X,F6.2,3X,F10.2)">(
            falloff.high.A, falloff.high.n, falloff.high.E);
    }
    if (const auto values = functionValuesOf(falloff); !values.empty()) {
        auto line = out.record<"(3X,'F FACTOR PARAMETERS:',1X,5(A))">();
        for (const double value : values) line << records::formatted<"(3X,G10.4)">(value);
    }
    int number = 0;
    for (const auto& [collider, efficiency] : falloff.efficiencies()) {
        out.write<"(3X,'EFF. #',I2,':',4X,A,3X,F6.2)">(++number, nameField(scheme, collider),
                                                       efficiency);
    }
}

void writeRates(TextFile& out, const Compilation& result, const scheme_file::Reaction& reaction) {
    const auto writeRate = [&](std::string_view label, const Arrhenius& rate) {
        out.write<"(3X,A12,E10.4,2X,F6.2,2X,F10.2)">(records::padded(label, 12), rate.A, rate.n,
                                                     rate.E);
    };
    const CompiledScheme& scheme = result.compiled;
    writeRate("FORWARD:", {reaction.AR, reaction.BR, reaction.ER});
    writeRate(reaction.IREV ? "REVERSE:" : "(REVERSE:)",
              reverseRate(scheme, reaction, result.work.TREF));
    if (reaction.IFALL != noIndex) writeFalloff(out, scheme, scheme.falloffs[reaction.IFALL]);
}

void writeReactions(TextFile& out, const Compilation& result) {
    writeTitle(out, 35, "REACTIONS");
    for (int position = 0; position < result.compiled.NR(); ++position) {
        const auto& reaction = result.compiled.reactions[position];
        const REACVEC& stated = result.source.REACTAB[position];
        out.write<"(/,A,/,3X,A80)">(widened(position + 1, 4), textField(reaction));
        if (stated.duplicateOf != 0) {
            out.write<"(3X,'DUPLICATE OF REACTION',1X,A)">(widened(stated.duplicateOf, 4));
        }
        if (stated.site) {
            writeHydrogenSite(out, "   ", *stated.site);
        } else {
            writeRates(out, result, reaction);
        }
    }
    writeRule(out);
}

void writeAbstractors(TextFile& out, const Compilation& result) {
    writeTitle(out, 30, "ABSTRACTING SPECIES");
    out.write<"(3X,A2,3X,A7,3X,A10,6X,A11,5X,A12,4X,A11,/)">(
        "N.", "SPECIES", "R COMPOUND", "RH COMPOUND", "FREQ. FACTOR", "ACT. ENERGY");
    int number = 0;
    for (const Abstractor& abstractor : result.source.ABSTAB) {
        const int radical = result.source.species.solverIndex(abstractor.radical);
        const int molecule = result.source.species.solverIndex(abstractor.molecule);
        out.write<"(1X,I3,6X,A,5X,A,1X,A,2X,E10.4,4X,F10.2)">(
            ++number, widened(radical + 1, 3), nameField(result.compiled, radical),
            nameField(result.compiled, molecule), abstractor.log10A, abstractor.E);
    }
    writeRule(out);
}

void writeCorrections(TextFile& out, const std::vector<Correction>& corrections) {
    writeTitle(out, 27, "H-ABSTRACTION CORRECTIONS");
    out.write<"(19X,A6,5X,A12,7X,A11,/)">("H-TYPE", "FREQ. FACTOR", "ACT. ENERGY");
    int type = 0;
    for (const Correction& correction : corrections) {
        out.write<"(21X,I2,10X,F5.2,12X,F8.2)">(++type, correction.HFAC, correction.HEN);
    }
    writeRule(out);
}

void writeSummary(TextFile& out, const Compilation& result) {
    const auto& reactions = result.source.REACTAB;
    const auto NFALL = std::ssize(result.compiled.falloffs);
    const auto NABSR = std::ssize(result.templates);
    const int NABS = result.compiled.NABS;
    // The doubles that were added, and those of them that count as fall-off reaction or template.
    const auto NDC = std::ranges::count_if(reactions, &REACVEC::duplicateOf);
    const auto NDA = std::ranges::count_if(reactions, [](const REACVEC& reaction) {
        return reaction.duplicateOf != 0 && (reaction.falloff || reaction.site);
    });

    writeTitle(out, 31, "REACTIONS SUMMARY");
    out.write<"(1X,'NORMAL REACTIONS:',14X,A,1X,'+')">(
        widened(result.TOTAL1() - NFALL - (NDC - NDA), 4));
    if (NFALL > maxFalloffs) {
        throw records::FatalError(
            fmt::format("maximum number of fall-off reactions {} excedeed", maxFalloffs));
    }
    out.write<"(1X,'FALL-OFF REACTIONS:',12X,I4,1X,'+')">(NFALL);
    out.write<"(1X,'DUP. REACTIONS:',7X,'(',I3,')',4X,I4,1X,'=')">(NDC, NDC - NDA);
    out.write<"(32X,16('-'),/,1X,'TOTAL #1',33X,I5,1X,'+',/)">(result.TOTAL1());
    out.write<"(1X,'ABSTRACTION REACTION:',10X,I4,1X,'x')">(NABSR);
    out.write<"(1X,'ABSTRACTING SPECIES:',11X,I4,1X,'=')">(NABS);
    out.write<"(32X,6('-'),/,1X,'GENERALIZED ABSTRACTIONS:',6X,I5,1X,'-')">(NABS * NABSR);
    out.write<"(1X,'OVERWRITTEN ABSTRACTIONS:',6X,A,1X,'=')">(widened(result.NOVR(), 4));
    out.write<"(32X,16('-'),/,1X,'TOTAL #2',33X,I5,1X,'=')">(result.TOTAL2());
    out.write<"(42X,6('-'),/,1X,'TOTAL REACTIONS:',25X,I5)">(result.TOTAL1() + result.TOTAL2());
    writeRule(out);
}

void writeEstimate(TextFile& out, const CompiledScheme& scheme, const GeneratedReaction& reaction) {
    out.write<"(1X,A,1X,'->',1X,A,4X,E10.4,6X,F10.2,$)">(
        nameField(scheme, reaction.abstractor),
        nameField(scheme, scheme.species[reaction.abstractor].IRH), reaction.estimate.A,
        reaction.estimate.E);
    if (reaction.OVR != 0) {
        out.write<"(5X,'OVERWRITTEN: REACTION ',1X,A,$)">(widened(reaction.OVR, 4));
    }
    out.line();
}

}  // namespace

void refuseUnreportableValues(const Compilation& result) {
    const CompiledScheme& scheme = result.compiled;
    for (const auto& species : scheme.species) {
        for (const double T : {298.0, 1000.0, 5000.0}) {
            const auto [CP, H, S] = THERMPRP(species, T);
            if (!std::isfinite(CP) || !std::isfinite(H) || !std::isfinite(S)) {
                FATALERR(fmt::format("THERMODYNAMIC DATA OF {} GIVE NO FINITE VALUE AT {} K",
                                     species.name, T));
            }
        }
    }
    for (int position = 0; position < scheme.NR(); ++position) {
        if (result.source.REACTAB[position].site) continue;  // a template has no rate of its own
        const auto& reaction = scheme.reactions[position];
        const Arrhenius reverse = reverseRate(scheme, reaction, result.work.TREF);
        if (!std::isfinite(reverse.A) || !std::isfinite(reverse.E)) {
            SchemeError error(fmt::format(
                "THE REVERSE RATE AT {} K IS NO FINITE NUMBER: CHECK THE THERMODYNAMIC DATA",
                result.work.TREF));
            error.CURLINE = reaction.REACTXT;
            throw error;
        }
    }
}

void writeSchemeReport(const Compilation& result) {
    TextFile out(result.work.outputName(".OUT"));
    writeSpecies(out, result);
    writeReactions(out, result);
    writeAbstractors(out, result);
    writeCorrections(out, result.source.CORRTAB);
    writeSummary(out, result);
    out.close();
}

void WREST(const Compilation& result) {
    TextFile out(result.work.outputName(".EST"));
    writeTitle(out, 29, "ABSTRACTION REACTIONS");
    for (const auto& [position, generated] : result.templates) {
        const auto& reaction = result.compiled.reactions[position];
        out.write<"(1X,'ABSTRACTION REACTION N.',1X,I3,/,1X,A80)">(reaction.IABS + 1,
                                                                   textField(reaction));
        writeHydrogenSite(out, " ", *result.source.REACTAB[position].site);
        for (const GeneratedReaction& each : generated) writeEstimate(out, result.compiled, each);
        writeRule(out);
    }
    out.close();
}

}  // namespace preprocessor
