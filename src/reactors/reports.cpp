// The layouts of the .RIS, .SEL and .NEW files.
#include "reactors/reports.h"

#include <string>

#include "kinetics/rates.h"
#include "records/text.h"

namespace reactors {

namespace {

using kinetics::KINDATA;
using records::TextFile;

// The least that a species needs to be listed.
constexpr double listedMassFraction = 1e-6F;    // Of a molecule.
constexpr double listedConcentration = 1e-14F;  // Of a radical, mol/l.
constexpr double listedSelectivity = 0.1F;      // %

std::string paddedName(std::string_view name) {
    return records::padded(name, scheme_file::nameWidth);
}

void writeSpeciesHead(TextFile& RIS) {
    RIS.write<"(/,8X,'SPECIES',10X,'CONCENTR.',7X,'MOLE FRACT.',6X,'MASS FRACT.')">();
}

void writeSpeciesRow(TextFile& RIS, std::string_view name, double C, double X, double Y) {
    RIS.write<"(4X,A,2X,E14.7,3X,E14.7,3X,E14.7)">(paddedName(name), C, X, Y);
}

void writeConditions(const Unit& unit, const ProfilePoint& point) {
    TextFile& RIS = unit.run.files.RIS;
    RIS.list();
    RIS.list(std::string(20, '*'));
    if (unit.isSteadyTank()) {
        RIS.write<"(/,1X,'TOLERANCE IN CSTR NON LINEAR SYSTEM SOLUTION = ',E15.8)">(
            unit.parameters.PHMI);
    }
    const bool flame = unit.parameters.TYPE == ReactorType::flame;
    RIS.write<"(/,A,5X,'T [K]',5X,'P [atm]',5X,'DENS [kg/m3]',5X,'MOL. WEIGHT [kg/kmol]')">(
        flame ? "  COORD. [cm]" : "     TAU [s]");
    if (flame) {
        RIS.write<"(F7.3,8X,F8.1,2X,F8.3,6X,F8.4,10X,F9.2)">(point.TIMEP, point.T, point.P,
                                                             point.RHO, point.PMM);
        return;
    }
    const bool endless = unit.parameters.TYPE == ReactorType::equilibrium;
    RIS.put(endless ? "    Infinity " : records::formatted<"(E14.8)">(point.TIMEP));
    RIS.write<"(1X,F8.1,2X,F8.3,6X,F8.4,13X,F9.2)">(point.T, point.P, point.RHO, point.PMM);
}

void writeComposition(run::Run& run, const ProfilePoint& point, const Selectivities& yields) {
    const KINDATA& scheme = run.scheme;
    TextFile& RIS = run.files.RIS;
    const std::optional<int> key = run.options.ISPKEY;
    RIS.write<"(/,28X,A,2X,'CONVERSION',/,33X,F9.3,' %')">(
        paddedName(key ? scheme.NAMES[*key] : ""), yields.percentConverted());
    writeSpeciesHead(RIS);
    for (int k = 0; k < scheme.NSP(); ++k) {
        const bool listed =
            k < scheme.IRAD1() ? point.Y[k] > listedMassFraction : point.C[k] > listedConcentration;
        if (!listed || k == scheme.ITHIRD) continue;
        writeSpeciesRow(RIS, scheme.NAMES[k], point.C[k], point.X[k], point.Y[k]);
    }
}

void writeCounts(TextFile& RIS, const IntegratorCounts& counts) {
    RIS.write<
        "(/,1X,'INTEGRATION STEPS     : ',I8,/,1X,'FUNCTION EVALUATIONS  : ',I8,/,"
        "1X,'JACOBIANS EVALUATIONS : ',I8,/,1X,'LU FACTORIZATIONS     : ',I8)">(
        counts.steps, counts.evaluations, counts.jacobians, counts.factorizations);
}

void writeSelectivities(const Unit& unit, const ProfilePoint& point, const Selectivities& yields) {
    run::Run& run = unit.run;
    TextFile& SEL = run.files.SEL;
    const std::optional<int> key = run.options.ISPKEY;
    SEL.write<"(A22,5X,'KEY MASS FRACTION',5X,'CONVERSION',/,10X,E14.8,4X,E14.8,7X,F8.3)">(
        unit.parameters.TYPE == ReactorType::flame ? "COORD. [cm]" : "TAU [s]", point.TIMEP,
        key ? point.Y[*key] : 0.0, yields.percentConverted());
    SEL.write<"(/,8X,'SPECIES',5X,'MASS FRACTION',5X,'CARBON SELECTIVITY',5X,'SELECTIVITY')">();
    for (int k = 0; k < run.scheme.NSP(); ++k) {
        if (yields.CSEL[k] <= listedSelectivity || yields.CSEL[k] > 100) continue;
        SEL.write<"(5X,A,2X,E14.7,6X,E14.7,5X,E14.7)">(paddedName(run.scheme.NAMES[k]), point.Y[k],
                                                       yields.CSEL[k], 100 * yields.SEL[k]);
    }
    SEL.list();
    SEL.list(std::string(19, '*'));
    SEL.list();
}

}  // namespace

void writeUnderlined(TextFile& file, std::string_view title) {
    file.list(title);
    file.list(std::string(title.size(), '*'));
}

void writeTitle(const Unit& unit, std::string_view title) {
    if (unit.prints()) writeUnderlined(unit.run.files.RIS, title);
}

void writeInitialConditions(const Unit& unit, const Inlet& start, double time) {
    if (!unit.prints()) return;
    const KINDATA& scheme = unit.run.scheme;
    TextFile& RIS = unit.run.files.RIS;
    RIS.write<"(/,1X,'INITIAL CONDITIONS')">();
    RIS.write<
        "(/,5X,'TAU [s]',5X,'T [K]',5X,'P [atm]',5X,'DENS [kg/m3]',5X,'MOL. WEIGHT [kg/kmol]',5X,"
        "'RATE [kg/s]',/,E14.8,1X,F8.1,2X,F8.3,6X,F8.4,13X,F9.2,12X,F9.2)">(
        time, start.T, start.P, start.RHOIN, start.PMMIN, unit.feed.massFlow);
    writeSpeciesHead(RIS);
    for (int k = 0; k < scheme.NSP(); ++k) {
        if (start.X[k] <= 0) continue;
        writeSpeciesRow(RIS, scheme.NAMES[k], start.C[k], start.X[k], unit.feed.massFractions[k]);
    }
}

void writeStartReport(const Unit& unit, const Inlet& start, double time) {
    if (!unit.prints()) return;
    const run::ReactorParameters& p = unit.parameters;
    TextFile& RIS = unit.run.files.RIS;
    RIS.write<
        "(/,1X,'ODE PARAMETERS',/,/,1X,'RELATIVE    TOLERANCE  : ',E11.3,/,"
        "1X,'MOLECULAR   TOLERANCE  : ',E11.3,/,1X,'RADICAL     TOLERANCE : ',E11.3,/,"
        "1X,'TEMPERATURE TOLERANCE   : ',E11.3)">(p.RTOL, p.TOLM, p.TOLR, p.TOLT);
    if (p.DROP > 0) RIS.write<"(/,28X,'PRESSURE DROP [kg/m/s]',/,32X,E12.3)">(p.VISC);
    if (p.HEAT > 0) RIS.write<"(/,27X,'HEAT  LOSSES [kcal/m2/s/K]',/,29X,E15.3)">(p.HEAT);
    writeInitialConditions(unit, start, time);
}

void ZLKROUT(Model& model, const ProfilePoint& point, const Selectivities& yields,
             const IntegratorCounts& counts) {
    Unit& unit = model.unit;
    if (!unit.prints()) return;
    writeConditions(unit, point);
    model.writeDetails(model.state.Y, unit.run.files.RIS);
    writeComposition(unit.run, point, yields);
    TextFile& RIS = unit.run.files.RIS;
    if (unit.parameters.TYPE == ReactorType::flame) {
        RIS.write<"(3('   ',/),'   ')">();
    } else {
        writeCounts(RIS, counts);
    }
    // No clock is read, so that the same input always gives the same file.
    RIS.write<"(1X,'C.P.U. TOTAL TIME     : ',F8.2)">(0.0);
    writeSelectivities(unit, point, yields);
    if (unit.parameters.COSV == 1) recordFluxes(unit, point.TIMEP);
}

void writeEquilibriumPoint(Unit& unit, const ProfilePoint& point, const Selectivities& yields) {
    if (!unit.prints()) return;
    writeConditions(unit, point);
    writeComposition(unit.run, point, yields);
    unit.run.files.RIS.write<"(3('   ',/),/)">();
    writeSelectivities(unit, point, yields);
    if (unit.parameters.COSV == 1) recordFluxes(unit, point.TIMEP);
}

void writeOmoutRow(TextFile& NEW, std::string_view name, double value) {
    NEW.write<"(1X,A,10X,E12.5)">(paddedName(name), value);
}

void writeOmoutBlock(const Model& model) {
    const Unit& unit = model.unit;
    if (!unit.prints()) return;
    run::Run& run = unit.run;
    TextFile& NEW = run.files.NEW;
    if (!run.flags.omoutBegun && !run.options.IOMOUT) NEW.list("OMOUT");
    run.flags.omoutBegun = true;

    NEW.write<"(1X,'! ',A24,', SCHEME: ',A,' CSTR N. ',I2,', REACTOR N. ',I2)">(
        run.header.RUNDATE, run.header.SCHEMETXT, run.options.NOMOUT, unit.number);
    for (int k = 0; k < run.scheme.NSP(); ++k) {
        writeOmoutRow(NEW, run.scheme.NAMES[k], model.state.Y[k]);
    }
    writeOmoutRow(NEW, "TEMPX", run.state.T);
    if (!unit.isSteadyTank()) writeOmoutRow(NEW, "ROMXX", run.state.RHO);
    model.soot->writeOmoutRows(NEW);
}

void recordFluxes(Unit& unit, double FLUXTIME) {
    if (!unit.prints()) return;
    run::Run& run = unit.run;
    kinetics::COSVEL(run.scheme, run.state);
    kinetics::VELREZ(run.scheme, run.state);
    unit.fluxOutput.write(FLUXTIME);
}

}  // namespace reactors
