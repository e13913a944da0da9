// Views of the reaction tables, cut from the work arrays and checked.
#include "gas/reaction_tables.h"

#include <algorithm>
#include <string>

#include "records/fatal_error.h"
#include "records/floating_point.h"

namespace gas {
namespace {

[[noreturn]] void fail(const std::string& complaint) {
    throw records::FatalError("Gas-phase reaction tables: " + complaint);
}

/// `length` elements of `array` from position `offset`, counted from 1.
template <typename Value>
std::span<const Value> cut(const std::vector<Value>& array, int offset, long long length,
                           const char* member) {
    if (length <= 0) return {};
    if (offset < 1) {
        fail(std::string(member) + " is " + std::to_string(offset) + " while " +
             std::to_string(CKPTRS.NUM_REACTIONS) +
             " reactions need the table: the work arrays hold no reaction tables");
    }
    if (offset - 1 + length > std::ssize(array)) {
        fail("the table at " + std::string(member) + " reaches beyond its work array");
    }
    return std::span(array).subspan(offset - 1, length);
}

std::span<double> cutArea(std::vector<double>& array, int offset, int length, const char* member) {
    const std::span<const double> area = cut(array, offset, length, member);
    return {array.data() + (area.data() - array.data()), area.size()};
}

/// A count of the pointer block; a negative one lists nothing.
long long countOf(int count) {
    return std::max(count, 0);
}

void requireDimension(long long count, int dimension, int least, const char* member) {
    if (count > 0 && dimension < least) {
        fail(std::string(member) + " is " + std::to_string(dimension) + ", less than " +
             std::to_string(least));
    }
}

CLONED_PER_INSTRUCTION_SET
void requireNumbers(std::span<const int> numbers, int lowest, int highest, const char* what) {
    // A reduction without branches first, since every rate evaluation checks its tables.
    int least = lowest;
    int most = highest;
    for (const int number : numbers) {
        least = std::min(least, number);
        most = std::max(most, number);
    }
    if (least >= lowest && most <= highest) return;
    const auto outside = std::ranges::find_if(
        numbers, [&](int number) { return number < lowest || number > highest; });
    fail(std::string(what) + " number " + std::to_string(*outside) + " is not within " +
         std::to_string(lowest) + " to " + std::to_string(highest));
}

void requireLengthOf(std::size_t actual, long long least, const char* what) {
    if (static_cast<long long>(actual) < least) {
        fail(std::string(what) + " holds " + std::to_string(actual) + " values of " +
             std::to_string(least));
    }
}

/// Rows of the fall-off parameters that the form reads.
int rowsOfForm(int form) {
    switch (form) {
        case 2: return 8;
        case 4: return 7;
        default: return form <= 1 ? 3 : 6;
    }
}

void cutTemperatureTables(const WorkArrays& work, ReactionTables& t);
void cutConcentrationTables(const WorkArrays& work, ReactionTables& t);
void checkConcentrationTables(const ReactionTables& t);

}  // namespace

ReactionTables reactionTablesOf(const WorkArrays& work) {
    const Pointers& p = CKPTRS;
    const auto& I = work.ICKWRK;
    const auto& R = work.RCKWRK;
    ReactionTables t;
    t.thermo = &work;
    t.II = std::max(p.NUM_REACTIONS, 0);
    t.KK = p.NUM_SPECIES;
    t.NSLOT = p.MAX_SPECIES_PER_REACTION;
    t.RU = cut(R, p.OFF_GAS_CONSTANT, 1, "OFF_GAS_CONSTANT")[0];
    t.PA = cut(R, p.OFF_STD_PRESSURE, 1, "OFF_STD_PRESSURE")[0];
    t.LPAR = p.NUM_ARRHENIUS_PARAMS + 1;
    t.LLT = p.NUM_LT_PARAMS;
    t.LEVF = p.NUM_LOGFIT_PARAMS;
    t.LITF = p.NUM_FIT1_PARAMS;
    t.LTB = p.MAX_THIRD_BODIES;
    t.LFO = p.NUM_FALLOFF_PARAMS;
    t.LORD = p.MAX_ORDER_SPECIES;

    const long long II = t.II;
    if (II > 0 && t.NSLOT < 1) {
        fail("MAX_SPECIES_PER_REACTION is " + std::to_string(t.NSLOT) + " while " +
             std::to_string(II) +
             " reactions need the table: the work arrays hold no reaction "
             "tables");
    }
    requireDimension(II, p.NUM_ARRHENIUS_PARAMS, 3, "NUM_ARRHENIUS_PARAMS");
    const long long slots = II * std::max(t.NSLOT, 0);
    t.IFREV = cut(I, p.OFF_REACTION_SPECIES_COUNT, II, "OFF_REACTION_SPECIES_COUNT");
    t.ICOEF = cut(I, p.OFF_STOICH_COEFFS, slots, "OFF_STOICH_COEFFS");
    t.KSLOT = cut(I, p.OFF_STOICH_SPECIES, slots, "OFF_STOICH_SPECIES");
    t.ARRPAR = cut(R, p.OFF_ARRHENIUS, II * t.LPAR, "OFF_ARRHENIUS");

    cutTemperatureTables(work, t);
    cutConcentrationTables(work, t);
    return t;
}

namespace {

/// The lists of the special forms of the temperature step.
void cutTemperatureTables(const WorkArrays& work, ReactionTables& t) {
    const Pointers& p = CKPTRS;
    const auto& I = work.ICKWRK;
    const auto& R = work.RCKWRK;
    const long long NRVP = countOf(p.NUM_REVPAR_REACTIONS);
    t.IRVP = cut(I, p.OFF_REVPAR_REACTIONS, NRVP, "OFF_REVPAR_REACTIONS");
    t.RVPAR = cut(R, p.OFF_REVPAR_PARAMS, NRVP * t.LPAR, "OFF_REVPAR_PARAMS");

    const long long NLTF = countOf(p.NUM_LT_REACTIONS);
    const long long NLTR = countOf(p.NUM_REVLT_REACTIONS);
    requireDimension(NLTF + NLTR, t.LLT, 2, "NUM_LT_PARAMS");
    t.ILTF = cut(I, p.OFF_LT_REACTIONS, NLTF, "OFF_LT_REACTIONS");
    t.LTFPAR = cut(R, p.OFF_LT_PARAMS, NLTF * t.LLT, "OFF_LT_PARAMS");
    t.ILTR = cut(I, p.OFF_REVLT_REACTIONS, NLTR, "OFF_REVLT_REACTIONS");
    t.LTRPAR = cut(R, p.OFF_REVLT_PARAMS, NLTR * t.LLT, "OFF_REVLT_PARAMS");

    const long long NRC = countOf(p.NUM_REALCOEF_REACTIONS);
    t.IRC = cut(I, p.OFF_REALCOEF_REACTIONS, NRC, "OFF_REALCOEF_REACTIONS");
    t.RCOEF = cut(R, p.OFF_REALCOEFS, NRC * std::max(t.NSLOT, 0), "OFF_REALCOEFS");

    const long long NOTR = countOf(p.NUM_EIMPACT_REACTIONS);
    t.IOTR = cut(I, p.OFF_EIMPACT_REACTIONS, NOTR, "OFF_EIMPACT_REACTIONS");
    t.KOTR = cut(I, p.OFF_EIMPACT_TDEP, NOTR, "OFF_EIMPACT_TDEP");

    const long long NEVF = countOf(p.NUM_LOGFIT_REACTIONS);
    requireDimension(NEVF, t.LEVF, 0, "NUM_LOGFIT_PARAMS");
    t.IEVF = cut(I, p.OFF_LOGFIT_REACTIONS, NEVF, "OFF_LOGFIT_REACTIONS");
    t.EVFPAR = cut(R, p.OFF_LOGFIT_PARAMS, NEVF * std::max(t.LEVF, 0), "OFF_LOGFIT_PARAMS");
    const long long NITF = countOf(p.NUM_FIT1_REACTIONS);
    requireDimension(NITF, t.LITF, 0, "NUM_FIT1_PARAMS");
    t.IITF = cut(I, p.OFF_FIT1_REACTIONS, NITF, "OFF_FIT1_REACTIONS");
    t.ITFPAR = cut(R, p.OFF_FIT1_PARAMS, NITF * std::max(t.LITF, 0), "OFF_FIT1_PARAMS");
}

/// The tables that only the concentration step and the queries read.
void cutConcentrationTables(const WorkArrays& work, ReactionTables& t) {
    const Pointers& p = CKPTRS;
    const auto& I = work.ICKWRK;
    const auto& R = work.RCKWRK;
    const long long NTB = countOf(p.NUM_THIRDBODY_REACTIONS);
    requireDimension(NTB, t.LTB, 0, "MAX_THIRD_BODIES");
    t.ITB = cut(I, p.OFF_THIRDBODY_REACTIONS, NTB, "OFF_THIRDBODY_REACTIONS");
    t.NTBSP = cut(I, p.OFF_THIRDBODY_COUNT, NTB, "OFF_THIRDBODY_COUNT");
    t.KTBSP = cut(I, p.OFF_THIRDBODY_SPECIES, NTB * std::max(t.LTB, 0), "OFF_THIRDBODY_SPECIES");
    t.TBEFF = cut(R, p.OFF_THIRDBODY_EFFS, NTB * std::max(t.LTB, 0), "OFF_THIRDBODY_EFFS");

    const long long NFO = countOf(p.NUM_FALLOFF_REACTIONS);
    requireDimension(NFO, t.LFO, 3, "NUM_FALLOFF_PARAMS");
    t.IFO = cut(I, p.OFF_FALLOFF_REACTIONS, NFO, "OFF_FALLOFF_REACTIONS");
    t.IFOFRM = cut(I, p.OFF_FALLOFF_TYPE, NFO, "OFF_FALLOFF_TYPE");
    t.KFOCOL = cut(I, p.OFF_FALLOFF_SPECIES, NFO, "OFF_FALLOFF_SPECIES");
    t.FOPAR = cut(R, p.OFF_FALLOFF_PARAMS, NFO * t.LFO, "OFF_FALLOFF_PARAMS");

    const long long NORD = countOf(p.NUM_ORDER_REACTIONS);
    requireDimension(NORD, t.LORD, 0, "MAX_ORDER_SPECIES");
    t.IORDR = cut(I, p.OFF_ORDER_REACTIONS, NORD, "OFF_ORDER_REACTIONS");
    t.KORDR = cut(I, p.OFF_ORDER_SPECIES, NORD * std::max(t.LORD, 0), "OFF_ORDER_SPECIES");
    t.ORDR = cut(R, p.OFF_ORDERS, NORD * std::max(t.LORD, 0), "OFF_ORDERS");

    const long long NWL = countOf(p.NUM_WAVELENGTH_REACTIONS);
    t.IWL = cut(I, p.OFF_WAVELENGTH_REACTIONS, NWL, "OFF_WAVELENGTH_REACTIONS");
    t.WL = cut(R, p.OFF_WAVELENGTHS, NWL, "OFF_WAVELENGTHS");
    const long long NEXC = countOf(p.NUM_EXCITATION_REACTIONS);
    t.IEXC = cut(I, p.OFF_EXCITATION_REACTIONS, NEXC, "OFF_EXCITATION_REACTIONS");
    t.PEXC = cut(R, p.OFF_EXCITATION_LOSS, NEXC, "OFF_EXCITATION_LOSS");
}

}  // namespace

void checkStoichiometry(const ReactionTables& t) {
    const long long II = t.II;
    const long long slots = II * t.NSLOT;
    if (II > 0 && t.NSLOT < 1) fail("a reaction needs slots");
    requireLengthOf(t.IFREV.size(), II, "OFF_REACTION_SPECIES_COUNT");
    requireLengthOf(t.ICOEF.size(), slots, "OFF_STOICH_COEFFS");
    requireLengthOf(t.KSLOT.size(), slots, "OFF_STOICH_SPECIES");
    requireNumbers(t.KSLOT.first(slots), 0, t.KK, "Species");
}

void checkReactionTables(const ReactionTables& t, int temperatures) {
    const long long II = t.II;
    checkStoichiometry(t);
    if (II > 0 && t.LPAR < 4) fail("a reaction needs four parameters");
    requireLengthOf(t.ARRPAR.size(), II * t.LPAR, "OFF_ARRHENIUS");

    const auto reactions = [&](std::span<const int> list) {
        requireNumbers(list, 1, t.II, "Reaction");
        return static_cast<long long>(list.size());
    };
    requireLengthOf(t.RVPAR.size(), reactions(t.IRVP) * t.LPAR, "OFF_REVPAR_PARAMS");
    requireLengthOf(t.LTFPAR.size(), reactions(t.ILTF) * t.LLT, "OFF_LT_PARAMS");
    requireLengthOf(t.LTRPAR.size(), reactions(t.ILTR) * t.LLT, "OFF_REVLT_PARAMS");
    if (!t.ILTF.empty() || !t.ILTR.empty()) requireDimension(1, t.LLT, 2, "NUM_LT_PARAMS");
    requireLengthOf(t.RCOEF.size(), reactions(t.IRC) * t.NSLOT, "OFF_REALCOEFS");
    requireLengthOf(t.KOTR.size(), reactions(t.IOTR), "OFF_EIMPACT_TDEP");
    requireNumbers(t.KOTR, 1, temperatures, "Temperature");
    if (!t.IEVF.empty() && temperatures < 2)
        fail("a log-polynomial fit needs a second temperature");
    requireLengthOf(t.EVFPAR.size(), reactions(t.IEVF) * t.LEVF, "OFF_LOGFIT_PARAMS");
    requireLengthOf(t.ITFPAR.size(), reactions(t.IITF) * t.LITF, "OFF_FIT1_PARAMS");

    checkConcentrationTables(t);
}

namespace {

void checkConcentrationTables(const ReactionTables& t) {
    const auto reactions = [&](std::span<const int> list) {
        requireNumbers(list, 1, t.II, "Reaction");
        return static_cast<long long>(list.size());
    };
    const long long NTB = reactions(t.ITB);
    requireLengthOf(t.NTBSP.size(), NTB, "OFF_THIRDBODY_COUNT");
    requireLengthOf(t.KTBSP.size(), NTB * t.LTB, "OFF_THIRDBODY_SPECIES");
    requireLengthOf(t.TBEFF.size(), NTB * t.LTB, "OFF_THIRDBODY_EFFS");
    requireNumbers(t.NTBSP.first(NTB), 0, t.LTB, "Efficiency count");
    bool listed = true;
    for (long long n = 0; n < NTB; ++n) {
        for (const int k : t.KTBSP.subspan(n * t.LTB, t.NTBSP[n])) listed &= k >= 1 && k <= t.KK;
    }
    if (!listed) {
        for (long long n = 0; n < NTB; ++n) {
            requireNumbers(t.KTBSP.subspan(n * t.LTB, t.NTBSP[n]), 1, t.KK, "Species");
        }
    }

    const long long NFO = reactions(t.IFO);
    requireLengthOf(t.IFOFRM.size(), NFO, "OFF_FALLOFF_TYPE");
    requireLengthOf(t.KFOCOL.size(), NFO, "OFF_FALLOFF_SPECIES");
    requireLengthOf(t.FOPAR.size(), NFO * t.LFO, "OFF_FALLOFF_PARAMS");
    requireNumbers(t.KFOCOL.first(NFO), 0, t.KK, "Species");
    for (long long n = 0; n < NFO; ++n) {
        requireDimension(1, t.LFO, rowsOfForm(t.IFOFRM[n]), "NUM_FALLOFF_PARAMS");
    }

    const long long NORD = reactions(t.IORDR);
    requireLengthOf(t.KORDR.size(), NORD * t.LORD, "OFF_ORDER_SPECIES");
    requireLengthOf(t.ORDR.size(), NORD * t.LORD, "OFF_ORDERS");
    requireNumbers(t.KORDR.first(NORD * t.LORD), -t.KK, t.KK, "Species");

    requireLengthOf(t.WL.size(), reactions(t.IWL), "OFF_WAVELENGTHS");
    requireLengthOf(t.PEXC.size(), reactions(t.IEXC), "OFF_EXCITATION_LOSS");

    // The rates of progress read the first reactant and product slots without a test.
    const long long II = t.II;
    if (t.NSLOT < 6 && II > 0) fail("the rates need six slots per reaction");
    const auto requireEnds = [&](long long i) {
        if (t.KSLOT[i * t.NSLOT] == 0 || t.KSLOT[i * t.NSLOT + 3] == 0) {
            fail("reaction " + std::to_string(i + 1) + " has no first reactant or product");
        }
    };
    for (long long i = 0; i < II; ++i) {
        if (t.ICOEF[i * t.NSLOT] != 0) requireEnds(i);
    }
    for (const int i : t.IRC) requireEnds(i - 1);
}

}  // namespace

RateWorkAreas rateWorkAreasOf(WorkArrays& work) {
    const Pointers& p = CKPTRS;
    const int II = std::max(p.NUM_REACTIONS, 0);
    const int KK = std::max(p.NUM_SPECIES, 0);
    auto& R = work.RCKWRK;
    return {.KF_T = cutArea(R, p.OFF_KF_T, II, "OFF_KF_T"),
            .KR_T = cutArea(R, p.OFF_KR_T, II, "OFF_KR_T"),
            .WORK_K1 = cutArea(R, p.OFF_WORK_K1, KK, "OFF_WORK_K1"),
            .WORK_K2 = cutArea(R, p.OFF_WORK_K2, KK, "OFF_WORK_K2"),
            .WORK_I1 = cutArea(R, p.OFF_WORK_I1, II, "OFF_WORK_I1"),
            .WORK_I2 = cutArea(R, p.OFF_WORK_I2, II, "OFF_WORK_I2"),
            .WORK_I3 = cutArea(R, p.OFF_WORK_I3, II, "OFF_WORK_I3")};
}

void requireLength(std::span<const double> values, int length, const char* what) {
    requireLengthOf(values.size(), length, what);
}

void requireLength(std::span<const int> values, int length, const char* what) {
    requireLengthOf(values.size(), length, what);
}

}  // namespace gas
