// Names, creates and closes the output files of a run.
#include "run/files.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include <map>
#include <vector>

#include "run/console.h"

namespace run {

namespace {

using records::ByteFile;
using records::OpenMode;
using records::TextFile;

constexpr const char* logName = "fort.3";

/// The unit of the first soot report; the others follow it.
constexpr int firstSootUnit = 75;

/// "soot1.ris" to "soot5.ris" with a SOOT file. Without one nothing opens their units, whose
/// records then go to the units' default files "fort.75" to "fort.79".
std::string sootReportName(std::size_t index, bool sootFileGiven) {
    return sootFileGiven ? fmt::format("soot{}.ris", index + 1)
                         : fmt::format("fort.{}", firstSootUnit + index);
}

/// Every file that a run may write, whichever unit does it.
std::vector<std::string> possibleOutputs(const RUNFILES& files) {
    std::vector<std::string> names{logName,    printFileName,        "premix.out",
                                   "save.bin", "RESTART.BIN",        "hsen.ris",
                                   "ksym.bin", "specie_mancanti.ris"};
    for (const char* extension : {".STR", ".NEW", ".RIS", ".SEL", ".CON", ".SDM", ".prov", ".DTM",
                                  ".BDT", ".RTM", ".SNY", ".SEN", ".FLU", ".TAU"}) {
        names.push_back(files.outputName(extension));
    }
    for (std::size_t i = 0; i < files.soot.size(); ++i) {
        names.push_back(sootReportName(i, !files.SOOTFILE.empty()));
    }
    return names;
}

/// What tells a file from all others, by whatever name it is reached.
std::optional<std::pair<dev_t, ino_t>> identity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

void protectInputs(const CommandLine& command, const RUNFILES& files) {
    std::map<std::pair<dev_t, ino_t>, std::string> inputs;
    for (const auto& input : {command.kineticFile, command.datFile, command.SOOTFILE}) {
        if (const auto file = identity(input)) inputs[*file] = input;
    }
    for (const auto& output : possibleOutputs(files)) {
        if (const auto file = identity(output); file && inputs.contains(*file)) {
            fail(fmt::format(" >> The output file {} would overwrite the input file {}", output,
                             inputs[*file]));
        }
    }
}

}  // namespace

RUNFILES ZLKR_OPEN_FILES(const CommandLine& command) {
    RUNFILES files;
    files.BASENAME = baseName(command.datFile);
    files.SOOTFILE = command.SOOTFILE;
    files.IRESTART = command.IRESTART;
    protectInputs(command, files);

    const bool sootFileGiven = !files.SOOTFILE.empty();
    const auto sootMode = sootFileGiven ? OpenMode::replace : OpenMode::onFirstWrite;
    for (std::size_t i = 0; i < files.soot.size(); ++i) {
        files.soot[i] = TextFile(sootReportName(i, sootFileGiven), sootMode);
    }
    files.STR = TextFile(files.outputName(".STR"));
    files.NEW = TextFile(files.outputName(".NEW"));
    files.RIS = TextFile(files.outputName(".RIS"));
    files.SEL = TextFile(files.outputName(".SEL"));
    files.CON = TextFile(files.outputName(".CON"));
    files.SDM = ByteFile(files.outputName(".SDM"));
    files.prov = TextFile(files.outputName(".prov"));
    files.DTM = TextFile(files.outputName(".DTM"));
    files.BDT = ByteFile(files.outputName(".BDT"));
    files.RTM = TextFile(files.outputName(".RTM"));
    files.logFile = TextFile(logName, OpenMode::onFirstWrite);
    return files;
}

void RUNFILES::close() {
    for (TextFile* file : {&STR, &NEW, &RIS, &SEL, &CON, &prov, &DTM, &RTM, &logFile}) {
        file->close();
    }
    for (TextFile& file : soot) file.close();
    BDT.close();
    SDM.close();
    if (SNY) SNY->close();
    if (FLU) FLU->close();
}

}  // namespace run
