// Damaged inputs: every file that the two programs read, cut short, with a byte changed or a word
// replaced. Whatever the damage, a run ends in bounded time with status 0 or 1, without a report
// of the sanitizers, without NaN in a result and without a half-written file.
//
// Each target gets DAMAGED_INPUTS runs (default 6); DAMAGE_SEED (default 1) chooses the damage.
// A failing case prints the damage that reproduces it; DAMAGED_INPUTS_KEPT names a folder that
// then gets the damaged file. Under the sanitizer build, `make sanitize` runs these too.
#include <gmock/gmock.h>

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "records/fatal_error.h"
#include "scheme_file/scheme_file.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

namespace fs = std::filesystem;
using support::readFile;
using support::replaced;
using support::writeFile;

/// The files of a run by name, and their contents.
using Files = std::map<std::string, std::string>;

int fromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

/// Copies a scheme of examples/schemes, or files of an example, into the working directory.
void copyExample(std::string_view folder, std::initializer_list<std::string_view> names) {
    for (const auto name : names) {
        fs::copy_file(support::sourceFile(fmt::format("examples/{}/{}", folder, name)), name,
                      fs::copy_options::overwrite_existing);
    }
}

void copyScheme(std::string_view scheme) {
    for (const char* ending : {".wrk", ".thermo", ".kin"}) {
        copyExample("schemes", {std::string(scheme) + ending});
    }
}

void mustRun(std::string_view program, std::string_view arguments) {
    const auto run = support::runProgram(program, arguments);
    if (run.status != 0) {
        throw std::runtime_error(fmt::format("{} {} failed:\n{}", program, arguments, run.console));
    }
}

/// One file to damage, the run that reads it, and how to make the files of that run.
struct Target {
    std::string name;
    std::function<void()> prepare;  ///< Writes the run's files into the working directory.
    std::vector<std::string> inputs;
    std::string damaged;  ///< One of the inputs.
    std::string program;
    std::string arguments;
    bool sharedData = false;  ///< Its files come from the shared data folder.
};

void hydrogenScheme() {
    copyScheme("hydrogen");
    mustRun("pravik", "-kn hydrogen.wrk");
}

/// The pyrolysis scheme with one reaction stated twice, so that its doubles list is not empty.
void pyrolysisWithDoubles() {
    copyScheme("pyrolysis");
    writeFile("pyrolysis.wrk", replaced(readFile("pyrolysis.wrk"), "\n0 ", "\n1 "));
    const std::string initiation = "C2H6>2CH3                              /5.0/16/0/89000/\n";
    writeFile("pyrolysis.kin", replaced(readFile("pyrolysis.kin"), initiation,
                                        initiation + "C2H6>2CH3 /2.5/16/0/89000/\n"));
    const auto run = support::runProgram("pravik", "pyrolysis.wrk");
    if (run.console.find("DOUBLES FOUND") == std::string::npos) {
        throw std::runtime_error("the pyrolysis scheme has no doubles:\n" + run.console);
    }
}

/// A hydrogen flame on a coarse grid only, which keeps each run short.
void coarseFlame() {
    hydrogenScheme();
    copyExample("flame", {"flame.dat", "tran.dat"});
    const std::string keywords = readFile(support::sourceFile("examples/flame/premix.inp"));
    writeFile("premix.inp", keywords.substr(0, keywords.find("CNTN\nEND")) + "END\n");
}

void restartedFlame() {
    coarseFlame();
    mustRun("zelkor", "hydrogen.BIN flame.dat");
    writeFile("premix.inp", replaced(readFile("premix.inp"), "TFIX", "NOFT\nTFIX"));
}

void copySharedCase(const std::string& name) {
    fs::copy_file(support::dataFile("cases/" + name), name, fs::copy_options::overwrite_existing);
}

/// Published mechanisms and the cases written for them.
std::vector<Target> sharedTargets() {
    const std::vector<std::string> h2o2 = {"h2o2.wrk", "thermo.dat", "units.kin", "h2o2.inp"};
    const std::vector<std::string> gri30 = {"gri30.wrk", "thermo.dat", "units.kin", "gri30.inp"};
    const auto compile = [](std::string name) {
        return [=] {
            support::compileSharedMechanism(name);
            fs::remove(name + ".BIN");
        };
    };
    const auto gri30Case = [](std::string name, std::string damaged = "") {
        std::string title = "SharedCase";
        for (const char c : name.substr(0, name.find('.'))) {
            if (std::isalnum(static_cast<unsigned char>(c))) title += c;
        }
        return Target{title,
                      [=] {
                          support::compileSharedMechanism("gri30");
                          copySharedCase(name);
                      },
                      {"gri30.BIN", name},
                      damaged.empty() ? name : damaged,
                      "zelkor",
                      "gri30.BIN " + name,
                      true};
    };
    std::vector<Target> list = {
        {"SharedInterchangeThermodynamicFile", compile("h2o2"), h2o2, "thermo.dat", "pravik",
         "-kn h2o2.wrk", true},
        {"SharedUnits", compile("h2o2"), h2o2, "units.kin", "pravik", "-kn h2o2.wrk", true},
        {"SharedHydrogenMechanism", compile("h2o2"), h2o2, "h2o2.inp", "pravik", "-kn h2o2.wrk",
         true},
        {"SharedMethaneMechanism", compile("gri30"), gri30, "gri30.inp", "pravik", "-kn gri30.wrk",
         true},
        {"SharedTransportDatabase",
         [] {
             coarseFlame();
             fs::copy_file(support::dataFile("mechanisms/gri30_tran.dat"), "tran.dat",
                           fs::copy_options::overwrite_existing);
         },
         {"hydrogen.BIN", "flame.dat", "premix.inp", "tran.dat"},
         "tran.dat",
         "zelkor",
         "hydrogen.BIN flame.dat",
         true},
    };
    auto binary = gri30Case("equilibrium.dat", "gri30.BIN");
    binary.name = "SharedBinaryKineticFile";
    list.push_back(binary);
    for (const char* name :
         {"ignition-volume.dat", "ignition-pressure.dat", "plug-flow.dat", "tank-adiabatic.dat",
          "tank-isothermal.dat", "equilibrium.dat", "detonation.dat", "shock.dat"}) {
        list.push_back(gri30Case(name));
    }
    return list;
}

std::vector<Target> targets() {
    const std::vector<std::string> pyrolysis = {"pyrolysis.wrk", "pyrolysis.thermo",
                                                "pyrolysis.kin"};
    const std::vector<std::string> hydrogen = {"hydrogen.wrk", "hydrogen.thermo", "hydrogen.kin"};
    const auto with = [](std::vector<std::string> files, std::initializer_list<std::string> more) {
        files.insert(files.end(), more);
        return files;
    };
    const auto ownScheme = [] { copyScheme("pyrolysis"); };
    const auto interchangeScheme = [] { copyScheme("hydrogen"); };
    const auto example = [](std::string scheme, std::string folder,
                            std::vector<std::string> names) {
        return [=] {
            if (scheme == "hydrogen") {
                hydrogenScheme();
            } else {
                copyScheme(scheme);
                mustRun("pravik", (scheme == "acetylene" ? "-k " : "") + scheme + ".wrk");
            }
            for (const auto& name : names) copyExample(folder, {name});
        };
    };
    const auto solverRun = [&](std::string name, std::string scheme, std::string folder,
                               std::string dat, std::string damaged = "", std::string extra = "") {
        std::vector<std::string> inputs = {scheme + ".BIN", dat};
        if (!extra.empty()) inputs.push_back(extra);
        return Target{std::move(name), example(scheme, folder, {dat}),
                      inputs,          damaged.empty() ? dat : damaged,
                      "zelkor",        fmt::format("{}.BIN {} {}", scheme, dat, extra)};
    };
    std::vector<Target> list = {
        {"OwnWorkFile", ownScheme, pyrolysis, "pyrolysis.wrk", "pravik", "pyrolysis.wrk"},
        {"OwnThermodynamicFile", ownScheme, pyrolysis, "pyrolysis.thermo", "pravik",
         "pyrolysis.wrk"},
        {"OwnReactionSyntax", ownScheme, pyrolysis, "pyrolysis.kin", "pravik", "pyrolysis.wrk"},
        {"InterchangeWorkFile", interchangeScheme, hydrogen, "hydrogen.wrk", "pravik",
         "-kn hydrogen.wrk"},
        {"InterchangeThermodynamicFile", interchangeScheme, hydrogen, "hydrogen.thermo", "pravik",
         "-kn hydrogen.wrk"},
        {"InterchangeReactionSyntax", interchangeScheme, hydrogen, "hydrogen.kin", "pravik",
         "-kn hydrogen.wrk"},
        {"DoublesList", pyrolysisWithDoubles, with(pyrolysis, {"pyrolysis.DUP", "pyrolysis.OBJ"}),
         "pyrolysis.DUP", "pravik", "-1 pyrolysis.wrk"},
        {"SchemeDump", pyrolysisWithDoubles, with(pyrolysis, {"pyrolysis.DUP", "pyrolysis.OBJ"}),
         "pyrolysis.OBJ", "pravik", "-1 pyrolysis.wrk"},
        solverRun("BinaryKineticFile", "hydrogen", "tank", "tank.dat", "hydrogen.BIN"),
        solverRun("IgnitionDat", "hydrogen", "hydrogen-ignition", "ignition.dat"),
        solverRun("TankDatWithOmout", "hydrogen", "tank", "tank.dat"),
        solverRun("ShockDat", "hydrogen", "shock-tube", "shock.dat"),
        solverRun("SensitivityDat", "hydrogen", "sensitivity", "sensitivity.dat"),
        solverRun("FluxDat", "hydrogen", "sensitivity", "flux.dat"),
        solverRun("EquilibriumDat", "hydrogen", "equilibrium", "vessel.dat"),
        solverRun("DetonationDat", "hydrogen", "equilibrium", "detonation.dat"),
        solverRun("EngineDat", "hydrogen", "engine", "compression.dat"),
        solverRun("RecycleDat", "pyrolysis", "recycle", "recycle.dat"),
        solverRun("CrackerDat", "pyrolysis", "pyrolysis", "cracker.dat"),
    };
    auto twoEquation = solverRun("TwoEquationSootFile", "acetylene", "soot-two-equation",
                                 "pyrolysis.dat", "factors.soot", "factors.soot");
    auto sectional = solverRun("SectionalSootFile", "acetylene", "soot-sectional", "tube.dat",
                               "aromatics.soot", "aromatics.soot");
    twoEquation.prepare =
        example("acetylene", "soot-two-equation", {"pyrolysis.dat", "factors.soot"});
    sectional.prepare = example("acetylene", "soot-sectional", {"tube.dat", "aromatics.soot"});
    list.push_back(twoEquation);
    list.push_back(sectional);
    const std::vector<std::string> flame = {"hydrogen.BIN", "flame.dat", "premix.inp", "tran.dat"};
    list.push_back(
        {"FlameKeywords", coarseFlame, flame, "premix.inp", "zelkor", "hydrogen.BIN flame.dat"});
    list.push_back(
        {"TransportDatabase", coarseFlame, flame, "tran.dat", "zelkor", "hydrogen.BIN flame.dat"});
    list.push_back({"RestartFile", restartedFlame, with(flame, {"RESTART.BIN"}), "RESTART.BIN",
                    "zelkor", "hydrogen.BIN flame.dat restart"});
    for (auto& target : sharedTargets()) list.push_back(std::move(target));
    return list;
}

/// One damage, told in words so that a failing case can be made again by hand.
struct Damage {
    std::string content;
    std::string description;
};

bool isBinary(std::string_view content) {
    return content.find('\0') != std::string_view::npos;
}

/// Words that parse but make no sense, and a few that do not parse.
constexpr std::array absurdWords = {"0",   "-1",  "-0",         "1E300",    "-1E300", "1E-300",
                                    "NaN", "Inf", "2147483648", "99999999", "1.5",    "X",
                                    "",    "END", "/",          "!"};

/// Numbers and integers that a binary file should not hold.
constexpr std::array absurdReals = {0.0, -1.0, 1e300, -1e300, 1e-300, 5e-324, 1e20};
constexpr std::array absurdIntegers = {0, -1, 1 << 30, -(1 << 30), 2, 100000};

Damage cutShort(const std::string& content, std::mt19937& random) {
    const auto length = std::uniform_int_distribution<std::size_t>(0, content.size() - 1)(random);
    return {content.substr(0, length), fmt::format("cut to {} bytes", length)};
}

Damage changeByte(std::string content, std::mt19937& random) {
    const auto at = std::uniform_int_distribution<std::size_t>(0, content.size() - 1)(random);
    constexpr std::string_view telling = "0123456789-+.eE /!*=()\n\t";
    const char byte = isBinary(content) || random() % 4 == 0 ? static_cast<char>(random() % 256)
                                                             : telling[random() % telling.size()];
    const auto description =
        fmt::format("byte {} from {:#04x} to {:#04x}", at, static_cast<unsigned char>(content[at]),
                    static_cast<unsigned char>(byte));
    content[at] = byte;
    return {std::move(content), description};
}

/// In a binary file a word is a 4-byte integer or an 8-byte real, at a multiple of its size.
Damage replaceBinaryWord(std::string content, std::mt19937& random) {
    if (content.size() < 8) return changeByte(std::move(content), random);
    if (random() % 2 == 0) {
        const auto at = 8 * (random() % (content.size() / 8));
        const double value = absurdReals[random() % absurdReals.size()];
        std::memcpy(content.data() + at, &value, sizeof value);
        return {std::move(content), fmt::format("real at byte {} to {}", at, value)};
    }
    const auto at = 4 * (random() % (content.size() / 4));
    const std::int32_t value = absurdIntegers[random() % absurdIntegers.size()];
    std::memcpy(content.data() + at, &value, sizeof value);
    return {std::move(content), fmt::format("integer at byte {} to {}", at, value)};
}

Damage replaceWord(const std::string& content, std::mt19937& random) {
    if (isBinary(content)) return replaceBinaryWord(content, random);
    static const std::regex word(R"([^ \t\r\n,/]+)");
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), word);
         it != std::sregex_iterator(); ++it) {
        words.emplace_back(it->position(), it->length());
    }
    if (words.empty()) return changeByte(content, random);
    const auto [at, length] = words[random() % words.size()];
    // Half of the time another word of the same file, which a reader is likelier to take.
    const std::string by = random() % 2 == 0 ? absurdWords[random() % absurdWords.size()] : [&] {
        const auto [from, size] = words[random() % words.size()];
        return content.substr(from, size);
    }();
    return {content.substr(0, at) + by + content.substr(at + length),
            fmt::format("word at byte {} '{}' to '{}'", at, content.substr(at, length), by)};
}

Damage damage(const std::string& content, std::mt19937& random) {
    if (content.empty()) return {"x", "an empty file made 'x'"};
    switch (random() % 3) {
        case 0: return cutShort(content, random);
        case 1: return changeByte(content, random);
        default: return replaceWord(content, random);
    }
}

/// NaN or infinity as the programs would print them (not "INF. PARAMETERS"), in a file of text
/// or in a .BDT file. Where the damage wrote such a word, a text may quote it.
bool holdsNotANumber(const std::string& name, const std::string& content,
                     const std::string& damaged) {
    if (name.ends_with(".BDT") && content.size() > 4) {
        for (std::size_t at = 4; at + 8 <= content.size(); at += 8) {
            double value;
            std::memcpy(&value, content.data() + at, sizeof value);
            if (!std::isfinite(value)) return true;
        }
        return false;
    }
    static const std::regex notANumber(R"((^|[^A-Za-z])(NaN|nan|Inf|inf)([^A-Za-z.]|$))");
    return !isBinary(content) && std::regex_search(content, notANumber) &&
           !std::regex_search(damaged, notANumber);
}

/// What is wrong with a finished run, or nothing.
std::string faultsOf(const Target& target, const support::ProgramRun& run, const Files& inputs,
                     const std::string& damaged) {
    std::string faults;
    const auto fault = [&](const std::string& text) { faults += "\n  " + text; };
    if (run.status == 128 + SIGKILL) {
        fault("killed after the time limit");
    } else if (run.status != 0 && run.status != 1) {
        fault(fmt::format("exit status {}", run.status));
    }
    for (const char* report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"}) {
        if (run.console.find(report) != std::string::npos)
            fault(fmt::format("reported {}", report));
    }
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename();
        if (name.ends_with(".partial")) fault("left " + name);
        if (inputs.contains(name) || name.ends_with(".ech") || !entry.is_regular_file()) continue;
        if (holdsNotANumber(name, readFile(name), damaged)) fault("NaN in " + name);
    }
    if (target.program == "pravik") {
        const auto binary = target.arguments.substr(target.arguments.rfind(' ') + 1);
        const auto base = fs::path(binary).replace_extension().string();
        const bool written = fs::exists(base + ".BIN") && !inputs.contains(base + ".BIN");
        if (run.status == 1 && written) fault("a failed run wrote " + base + ".BIN");
        if (run.status == 0 && written) {
            try {
                scheme_file::readSchemeFile(base + ".BIN");
            } catch (const records::FatalError& error) {
                fault(fmt::format("a successful run wrote a .BIN that does not read: {}",
                                  error.what()));
            }
        }
    }
    if (!faults.empty() && run.console.size() < 4000) faults += "\n" + run.console;
    return faults;
}

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

class DamagedInput : public testing::TestWithParam<Target> {};

TEST_P(DamagedInput, EndsWithStatusZeroOrOneAndLeavesNoNaN) {
    const Target& target = GetParam();
    if (target.sharedData) SKIP_WITHOUT_SHARED_DATA();
    Files inputs;
    {
        support::ScratchFolder workshop;
        target.prepare();
        for (const auto& name : target.inputs) inputs[name] = readFile(name);
    }
    {
        support::ScratchFolder intact;
        for (const auto& [name, text] : inputs) writeFile(name, text);
        const auto run = support::runProgram(target.program, target.arguments);
        ASSERT_EQ(run.status, 0) << "the intact files fail:\n" << run.console;
    }
    const int count = fromEnvironment("DAMAGED_INPUTS", 6);
    const int seed = fromEnvironment("DAMAGE_SEED", 1);
    const int timeLimit = fromEnvironment("DAMAGED_INPUT_SECONDS", 60);
    const char* kept = std::getenv("DAMAGED_INPUTS_KEPT");
    std::vector<int> seeds(target.name.begin(), target.name.end());
    seeds.push_back(seed);
    std::seed_seq sequence(seeds.begin(), seeds.end());
    std::mt19937 random(sequence);
    for (int n = 0; n < count; ++n) {
        support::ScratchFolder folder;
        const auto [content, description] = damage(inputs.at(target.damaged), random);
        for (const auto& [name, text] : inputs)
            writeFile(name, name == target.damaged ? content : text);
        const auto run = support::runProgram(target.program, target.arguments, timeLimit);
        const auto faults = faultsOf(target, run, inputs, content);
        if (faults.empty()) continue;
        ADD_FAILURE() << target.damaged << ", " << description << ":" << faults;
        if (kept != nullptr) {
            writeFile(fmt::format("{}/{}-{}-{}", kept, target.name, seed, n), content);
        }
    }
}

/// A value that reads well but makes no sense, in the damaged file of a target.
struct AbsurdValue {
    std::string target;
    std::string from, to;
    std::string message;
};

void PrintTo(const AbsurdValue& value, std::ostream* out) {
    *out << value.target << " " << value.to;
}

class AbsurdInput : public testing::TestWithParam<AbsurdValue> {};

TEST_P(AbsurdInput, EndsWithAMessageAndStatusOne) {
    const AbsurdValue& value = GetParam();
    const auto all = targets();
    const Target& target = *std::ranges::find(all, value.target, &Target::name);
    const support::ScratchFolder folder;
    target.prepare();
    Files inputs;
    for (const auto& name : target.inputs) inputs[name] = readFile(name);
    const auto content = replaced(inputs.at(target.damaged), value.from, value.to);
    writeFile(target.damaged, content);
    const auto run = support::runProgram(target.program, target.arguments, 60);
    EXPECT_EQ(run.status, 1) << run.console;
    EXPECT_THAT(run.console, testing::HasSubstr(value.message));
    EXPECT_EQ(faultsOf(target, run, inputs, content), "");
}

INSTANTIATE_TEST_SUITE_P(
    ReactorsEquilibriaFlamesAndSchemes, AbsurdInput,
    testing::Values(
        AbsurdValue{"IgnitionDat", "TEMP 1000", "TEMP 1E300", "TEMP MUST NOT BE ABOVE 100000"},
        AbsurdValue{"IgnitionDat", "TEMP 1000", "TEMP 1E-300", "TEMP BELOW 1 K IN STREAM 1"},
        AbsurdValue{"IgnitionDat", "PRES 1", "PRES -1", "NEGATIVE TEMP OR PRES IN STREAM 1"},
        AbsurdValue{"IgnitionDat", "LENG 0.001", "LENG -1", "The reaction time is negative"},
        AbsurdValue{"IgnitionDat", "LENG 0.001", "LENG NaN", "ERROR AT LINE"},
        AbsurdValue{"TankDatWithOmout", "VOLU 0.0001", "VOLU -1", "The tank has no volume"},
        AbsurdValue{"TankDatWithOmout", "0.18000E+04", "0.18000E+99",
                    "A TEMPERATURE IS OUT OF RANGE"},
        AbsurdValue{"ShockDat", "PRES 0.1", "PRES -1", "NEGATIVE TEMP OR PRES"},
        AbsurdValue{"EngineDat", "CRAT 16", "CRAT -1", "compression ratio CRAT above 1"},
        AbsurdValue{"EquilibriumDat", "PRES 1", "PRES -1", "NEGATIVE TEMP OR PRES"},
        AbsurdValue{"EquilibriumDat", "TEMP 300", "TEMP 1E300", "TEMP MUST NOT BE ABOVE"},
        AbsurdValue{"FlameKeywords", "PRES 1.0", "PRES -1", "\"PRES\" MUST BE POSITIVE"},
        AbsurdValue{"FlameKeywords", "TEMP 0.50 2300", "TEMP 0.50 1E300",
                    "ERROR READING DATA FOR KEYWORD TEMP"},
        AbsurdValue{"OwnWorkFile", "1100.", "1E300", "ROW=1E300"},
        AbsurdValue{"OwnReactionSyntax", "/5.0/16/0/89000/", "/5.0/400/0/89000/", "ROW=C2H6>2CH3"},
        AbsurdValue{"OwnThermodynamicFile", "5.9943829E-05", "5.9943829E+299",
                    "GIVE NO FINITE VALUE"}),
    [](const auto& parameter) { return std::to_string(parameter.index); });

INSTANTIATE_TEST_SUITE_P(EveryFileRead, DamagedInput, testing::ValuesIn(targets()),
                         [](const auto& parameter) { return parameter.param.name; });

}  // namespace
