// The file headers, the final stream report with its NOx block, and the stream table.
#include "flowsheet/reports.h"

#include <span>
#include <string>
#include <vector>

#include "kinetics/composition.h"
#include "records/floating_point.h"
#include "records/text.h"

namespace flowsheet {

namespace {

using kinetics::KINDATA;
using records::TextFile;

void writeHeader(TextFile& file, const run::RUNHEADER& header) {
    file.write<"(1X,'DATA FILE: ',A10)">(header.TITLE);
    file.write<"(1X,30('*'),/,1X,'** ',A24,' **',/,1X,30('*'))">(header.RUNDATE);
    file.write<"(/,1X,'Z.E.L.K.O.R. PROGRAM OUTPUT: ',A25,/,' DOUBLE PRECISION')">(
        run::RUNHEADER::VERSION);
    file.write<"(/,1X,'KINETIC SCHEME: ',A50,/)">(header.SCHEMETXT);
}

void writeConditions(TextFile& file, const run::Stream& stream) {
    file.write<"(80('*'))">();
    file.list();
    file.list("STREAM N. ", stream.ISTREAM);
    file.list("---------------------");
    file.list("RATE [Kg/s]     = ", stream.massFlow);
    file.list("TEMPERATURE [K] = ", stream.temperature);
    file.list("PRESSURE [ata]  = ", stream.pressure);
}

void writeComposition(TextFile& file, const KINDATA& scheme, std::span<const double> X,
                      std::span<const double> Y) {
    constexpr double moleculeTrace = 1e-5F;
    constexpr double radicalTrace = 1e-8F;
    file.list();
    file.write<"(16X,'SPECIES',9X,'MOLE FRACT.',6X,'MASS FRACT.')">();
    file.list();
    for (int k = 0; k < scheme.NS(); ++k) {
        const double trace = k < scheme.IRAD1() ? moleculeTrace : radicalTrace;
        if (k == scheme.ITHIRD || Y[k] <= trace) continue;
        file.write<"(12X,A,3X,E12.5,5X,E12.5)">(
            records::padded(scheme.NAMES[k], scheme_file::nameWidth), X[k], Y[k]);
    }
}

/// NO, NO2 and N2O in mg of NO2 per normal cubic metre, also at the reference oxygen contents.
void writeNitrogenOxides(TextFile& file, const KINDATA& scheme, std::span<const double> X) {
    constexpr double trace = 1e-6F;
    constexpr double molarMassOfNO2 = 46;
    constexpr double molesPerNormalLitre = 0.044502538F;
    constexpr float oxygenInAir = 0.21F;

    const auto fractionOf = [&](std::string_view name) {
        const auto species = scheme.findSpecies(name);
        return species ? X[*species] : 0.0;
    };
    const double oxides = fractionOf("N2O") + fractionOf("NO") + fractionOf("NO2");
    if (oxides <= trace) return;

    const records::MaskedFloatingPointFaults gasMayHoldAsMuchOxygenAsAir;
    const double emission = molarMassOfNO2 * molesPerNormalLitre * oxides * 1e6;
    const auto atOxygen = [&](float reference) {
        return emission * (oxygenInAir - reference) / (oxygenInAir - fractionOf("O2"));
    };
    const auto writeRow = [&](std::string_view label, double wet) {
        file.write<"(20X,A,2X,F6.0,14X,F6.0)">(label, wet, wet / (1 - fractionOf("H2O")));
    };
    const std::string indent(16, ' ');
    file.list(" ");
    file.list(indent, " ======== NOx FORMATION (mg/Nm3) ======== ");
    file.write<"(49X,'dry basis')">();
    writeRow("current", emission);
    writeRow("@3% O2 ", atOxygen(0.03F));
    writeRow("@6% O2 ", atOxygen(0.06F));
    file.list(indent, " ======================================== ");
}

}  // namespace

void writeHeaders(run::Run& run) {
    writeHeader(run.files.RIS, run.header);
    writeHeader(run.files.SEL, run.header);
    run.files.BDT.write(run.scheme.NSP());
}

void writeStreamReport(run::Run& run) {
    std::vector<double> X(run.scheme.NS());
    for (const run::Stream& stream : run.streams.W) {
        if (stream.massFlow <= 0) continue;
        const auto& Y = stream.massFractions;
        kinetics::FROM_OM_TO_X(run.scheme, Y, X, kinetics::PMM_FROM_OM(run.scheme, Y));
        writeConditions(run.files.STR, stream);
        writeComposition(run.files.STR, run.scheme, X, Y);
        writeNitrogenOxides(run.files.STR, run.scheme, X);
    }
}

void writeStreamTable(run::Run& run) {
    std::string names;
    for (const auto& name : run.scheme.NAMES)
        names += records::padded(name, scheme_file::nameWidth);
    std::vector<int> numbers;
    numbers.reserve(run.streams.W.size());
    for (const run::Stream& stream : run.streams.W) numbers.push_back(stream.ISTREAM);

    records::ByteFile& file = run.files.SDM;
    file.writeRecord(run.scheme.NSP(), run.streams.NSTREAMDEF());
    file.writeRecord(records::FixedText{names, names.size()});
    file.writeRecord(numbers);
    for (const run::Stream& stream : run.streams.W) {
        file.writeRecord(stream.massFractions, stream.massFlow);
    }
}

}  // namespace flowsheet
