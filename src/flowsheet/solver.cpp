// The course of a run: files, scheme, description, sequence, reports.
#include "flowsheet/solver.h"

#include <cstdlib>
#include <exception>

#include "flowsheet/dat/dat_reader.h"
#include "flowsheet/reports.h"
#include "flowsheet/sequence.h"
#include "numlib/core/errors.h"
#include "numlib/core/print_file.h"
#include "reactors/reactor.h"
#include "records/input_file.h"
#include "run/run.h"

namespace flowsheet {

namespace {

using run::ZLKR_WARNING;

/// The library's own message does not name the file.
void openPrintFile() {
    try {
        numlib::OrvOpenPrintFile(run::printFileName);
    } catch (const numlib::LibraryError&) {
        run::fail(std::string("Cannot create file ") + run::printFileName);
    }
}

kinetics::KINDATA readScheme(const std::string& path) {
    ZLKR_WARNING("Reading kinetic binary file...");
    auto scheme = kinetics::LEGGI(path);
    ZLKR_WARNING("Done!");
    return scheme;
}

void readDescription(const std::string& path, run::Run& run) {
    ZLKR_WARNING("Reading data text file...");
    const auto text = records::readFile(path);
    if (!text) run::fail(" >> Cannot read file " + path);
    RARE(*text, run);
    ZLKR_WARNING("Done !");
    if (run.soot.ISOOT != run::SootModel::none && run.files.SOOTFILE.empty()) {
        run::fail("You must supply a SOOT file in the command line!");
    }
}

/// The analysis files have room for one reactor only.
void prepareAnalysis(run::Run& run) {
    const auto& entries = run.sequence.entries;
    if (run.options.ISENS >= 1) {
        if (entries.size() > 1) run::fail("For ISENS=1, only a single reactor is required!");
        if (entries.front().SEQKIND != run::EntryKind::reactor) {
            run::fail("Wrong UNIT for sensitivity analysis!");
        }
    }
    if (run.options.wantsSensitivities()) {
        run.files.SNY.emplace(run.files.outputName(".SNY"));
    } else if (run.options.hasSensKeyword) {
        run.files.FLU.emplace(run.files.outputName(".FLU"));
    }
}

/// Returns whether every recycle loop converged.
bool simulate(run::Run& run) {
    ZLKR_WARNING("Simulation procedure in progress...");
    SequenceWalk sequence(run);
    try {
        sequence.walk();
        writeStreamReport(run);
        writeStreamTable(run);
        reactors::NORMALIZESENS(run);
    } catch (const run::RunFinished&) {
        // A unit has ended the run and written all there is to report.
    }
    return sequence.everyLoopConverged();
}

bool solveOrThrow(const run::CommandLine& command) {
    auto files = run::ZLKR_OPEN_FILES(command);
    openPrintFile();
    run::Run run(readScheme(command.kineticFile), std::move(files));
    readDescription(command.datFile, run);
    writeHeaders(run);
    prepareAnalysis(run);
    const bool converged = simulate(run);
    run.files.close();
    if (!numlib::closePrintFile())
        run::fail(std::string("Cannot write file ") + run::printFileName);
    return converged;
}

}  // namespace

int solve(std::span<const std::string> arguments) {
    try {
        return solveOrThrow(run::parseCommandLine(arguments)) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        if (*error.what() != '\0') ZLKR_WARNING(error.what());
        return EXIT_FAILURE;
    }
}

}  // namespace flowsheet
