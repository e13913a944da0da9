// The work file, which names everything that one run reads and writes.
#include "preprocessor/input/work_file.h"

#include "preprocessor/input/input_file.h"

namespace preprocessor {

namespace {

constexpr std::size_t maxKineticFiles = 15;
constexpr double highestTemperature = 1e5;

WorkFile readItems(InputFile& file) {
    const auto nextItem = [&] { return ItemList(file, "UNEXPECTED CHARACTER in line:"); };
    WorkFile work;
    work.title = nextItem().word();
    if (work.outputName("").empty()) FATALERR("THE OUTPUT BASE NAME IS EMPTY");
    work.TREF = nextItem().real();
    if (work.TREF <= 0 || work.TREF > highestTemperature) {
        FATALERR("REFERENCE TEMPERATURE OUT OF RANGE");
    }
    work.extraOutput = nextItem().real();
    work.thermoFile = nextItem().word();
    while (file.skipBlankLines()) {
        work.kineticFiles.push_back(nextItem().word());
        if (work.kineticFiles.size() > maxKineticFiles) {
            FATALERR("MAXIMUM NUMBER OF KINETIC SCHEMES EXCEEDED");
        }
    }
    return work;
}

}  // namespace

WorkFile RDWORK(const std::string& path, Console& console) {
    console.stage(" READING WORK FILE...");
    WorkFile work = InputFile(path).readWith(readItems);
    console.done();
    return work;
}

}  // namespace preprocessor
