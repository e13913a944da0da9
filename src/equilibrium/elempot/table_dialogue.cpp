// The questions for a species' enthalpy and entropy.
#include "equilibrium/elempot/table_dialogue.h"

#include <string>

#include "records/fatal_error.h"
#include "records/free_format.h"

namespace equilibrium {
namespace {

std::string nextLine(std::FILE* answers) {
    std::string line;
    for (int c = std::fgetc(answers); c != '\n'; c = std::fgetc(answers)) {
        if (c == EOF && line.empty()) throw records::FatalError("No species data were entered");
        if (c == EOF) break;
        line += static_cast<char>(c);
    }
    return line;
}

void SJDERR(records::TextFile& LUCON) {
    LUCON.line("\n Data input error; try again.");
}

double ask(std::string_view question, std::FILE* answers, records::TextFile& LUCON) {
    for (double value = 0;; SJDERR(LUCON)) {
        LUCON.put(question);
        LUCON.flush();
        const std::string line = nextLine(answers);
        if (records::readList(std::string_view(line), value)) return value;
    }
}

}  // namespace

TableEntry SJTGHS(std::string_view name, double T, std::FILE* answers, records::TextFile& LUCON) {
    LUCON.write<"(/,' Enter JANNAF table data at ',F7.1,'K, 1 atm. for ',A)">(T, name);
    const double enthalpy = ask("\n   enthalpy above 298.15K (kcal/mol)?  ", answers, LUCON);
    for (;;) {
        const double entropy = ask("   entropy (cal/mol-K)?  ", answers, LUCON);
        if (entropy > 0) return {enthalpy, entropy};
        LUCON.line(" The entropy must be positive.\n");
    }
}

}  // namespace equilibrium
