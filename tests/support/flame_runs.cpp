// Whole flame runs of the solver in the working directory.
#include "support/flame_runs.h"

#include <sstream>

#include "support/files.h"

namespace support {

void prepareFlame(std::string_view keywords) {
    writeFile("premix.inp", keywords);
    writeFile("tran.dat", readFile(dataFile("mechanisms/gri30_tran.dat")));
    writeFile("case.dat",
              "TITLE FLAME\nSTREA 1 TEMP 300 PRES 1 RATE 1.0 MOLE O2 1.0\nSEQUE REACT 1\n"
              "EQUIP REACT 1 TYPE 11 INPU 1\nEOF\n");
}

PrintedFlame readPrintedFlame() {
    const std::string output = readFile("premix.out");
    std::istringstream table(output.substr(output.find('\n', output.rfind("  RHO  ")) + 1));
    PrintedFlame flame;
    for (std::string line; std::getline(table, line) && !line.empty();) {
        double position = 0, velocity = 0;
        std::istringstream(line) >> flame.points >> position >> flame.outletTemperature >> velocity;
        if (flame.points == 1) flame.speed = velocity;
    }
    return flame;
}

}  // namespace support
