// The pre-processor: compiles a kinetic scheme into the binary kinetic file and its reports.
#include "preprocessor/pravik.h"

#include <fmt/core.h>

#include <cstdio>
#include <exception>
#include <new>

#include "preprocessor/compile/compilation.h"
#include "preprocessor/doubles/doubles_list.h"
#include "preprocessor/input/kinetic_file.h"
#include "preprocessor/input/thermo_file.h"
#include "preprocessor/options.h"
#include "preprocessor/output/outputs.h"
#include "scheme_file/scheme_file.h"

namespace preprocessor {

namespace {

THERMTAB readThermodynamics(const Options& options, const WorkFile& work, Console& console) {
    records::TextFile elements = startElementsFile();
    const auto read = options.interchangeFormats ? CKTHERM : RDTHERMO;
    THERMTAB thermo = read(work.thermoFile, elements, console);
    elements.close();
    return thermo;
}

Scheme readScheme(const Options& options, const WorkFile& work, Console& console) {
    Scheme scheme;
    scheme.species = SPECTAB(readThermodynamics(options, work, console));

    std::optional<records::TextFile> echo;
    if (work.wantsExtraOutput()) echo.emplace(work.outputName(".ech"));
    KineticFileReader reader(scheme, options, console, echo ? &*echo : nullptr);
    for (const std::string& path : work.kineticFiles) reader.RDKIN(path);
    if (echo) echo->close();
    return scheme;
}

/// The scheme with its doubles settled: by the user's marks, or else by keeping the first of each.
Scheme settledScheme(const Options& options, const WorkFile& work, Console& console) {
    Scheme scheme;
    if (!options.fromDump) {
        scheme = readScheme(options, work, console);
        WRDUPOBJ(scheme, work, console);
    }
    console.stage(" UPDATING DOUBLES...");
    if (options.fromDump) scheme = UPDOUBLE(work);
    discardDoublesFiles(work);
    console.done();
    return scheme;
}

void writeOutputs(const Compilation& result, Console& console) {
    const bool exports = result.work.wantsExtraOutput();
    refuseUnreportableValues(result);
    console.line("WRITING .OUT FILE...");
    console.stage(" WRITING .EST FILE...");
    WREST(result);
    console.done();
    writeSchemeReport(result);
    if (exports) {
        writeInterchangeMechanism(result, console);
        writeSpeciesFiles(result, console);
    }

    console.stage(" WRITING .BIN FILE...");
    scheme_file::writeSchemeFile(result.work.outputName(".BIN"), result.compiled);
    if (exports) writeTables(result);
    console.done("DONE");
}

void compile(const Options& options, Console& console) {
    const WorkFile work = RDWORK(options.workFile, console);
    Scheme scheme = settledScheme(options, work, console);

    console.stage(" BUILDING ZELKOR VECTORS...");
    const Compilation result(work, std::move(scheme));
    console.done();
    writeOutputs(result, console);

    if (result.source.hasDoubles()) {
        console.line(
            "\n###########################"
            "\n# WARNING: DOUBLES FOUND! #"
            "\n###########################\n");
    }
}

void report(const SchemeError& error, Console& console) {
    const std::string_view message = error.what();
    console.line(message);
    if (error.quoteIndent && !message.ends_with("\n" + error.CURLINE)) {
        console.line(std::string(*error.quoteIndent, ' ') + error.CURLINE);
    }
    if (!isBlank(error.CURLINE)) console.line(fmt::format("ROW={:80}", error.CURLINE));
    console.line("\nFATAL ERROR: NO FURTHER COMPUTATIONS");
}

/// False after a failure, which the console has been told about.
bool runAndReport(std::span<const std::string> arguments, Console& console) {
    try {
        compile(parseCommandLine(arguments), console);
        return true;
    } catch (const SchemeError& error) {
        report(error, console);
    } catch (const records::FatalError& error) {
        console.line(error.what());
    } catch (const std::bad_alloc&) {
        report(SchemeError("OUT OF MEMORY"), console);
    } catch (const std::exception& error) {
        report(SchemeError(std::string("INTERNAL ERROR: ") + error.what()), console);
    }
    return false;
}

}  // namespace

int PRAVIK_MAIN(std::span<const std::string> arguments, records::TextFile& out) {
    Console console(out);
    try {
        const bool succeeded = runAndReport(arguments, console);
        out.flush();
        return succeeded ? 0 : 1;
    } catch (const records::FatalError& consoleFailure) {
        std::fprintf(stderr, "%s\n", consoleFailure.what());
        return 1;
    }
}

}  // namespace preprocessor
