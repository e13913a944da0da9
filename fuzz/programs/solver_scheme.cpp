#include "programs/solver_scheme.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "preprocessor/pravik.h"
#include "records/fatal_error.h"
#include "records/output_file.h"
#include "support/harness.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

/// The option of the pre-processor that each scheme's work file names.
std::vector<std::string> compilerArguments(const std::string& name) {
    const std::string workFile = name + ".wrk";
    if (name == "hydrogen") return {"-kn", workFile};
    if (name == "acetylene") return {"-k", workFile};
    return {workFile};
}

kinetics::KINDATA compile(const std::string& name) {
    for (const char* ending : {".wrk", ".thermo", ".kin"}) {
        const fs::path source = fs::path(EXAMPLE_SCHEMES_DIR) / (name + ending);
        fs::copy_file(source, workFolder() / source.filename(),
                      fs::copy_options::overwrite_existing);
    }
    records::TextFile messages;
    if (preprocessor::PRAVIK_MAIN(compilerArguments(name), messages) != 0) {
        std::fprintf(stderr, "Cannot compile the example scheme %s:\n%s\n", name.c_str(),
                     messages.contents().c_str());
        std::abort();
    }
    try {
        return kinetics::LEGGI((workFolder() / (name + ".BIN")).string());
    } catch (const records::FatalError& error) {
        std::fprintf(stderr, "Cannot load the example scheme %s: %s\n", name.c_str(), error.what());
        std::abort();
    }
}

}  // namespace

const kinetics::KINDATA& solverScheme(std::string_view name) {
    static std::map<std::string, kinetics::KINDATA, std::less<>> schemes;
    auto found = schemes.find(name);
    if (found == schemes.end()) {
        found = schemes.emplace(name, compile(std::string(name))).first;
        trapFloatingPointFaults();
    }
    return found->second;
}

}  // namespace fuzz
