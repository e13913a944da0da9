// The section OMOUT: blocks of named values in fixed columns, as a run writes them to its .NEW
// file.
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flowsheet/dat/sections.h"
#include "records/numbers.h"
#include "records/text.h"

namespace flowsheet {

namespace {

/// Any line with a "!" starts a block, so many blocks hint at remarks behind data rows. Heads
/// that a run wrote itself are beyond that suspicion.
constexpr int maxHandwrittenBlocks = 5;
constexpr std::string_view markOfWrittenHead = " CSTR N. ";

/// The end state of an integration may lie a little outside 0 to 1, and must read back.
constexpr double massFractionSlack = 0.01;

struct Row {
    std::string name;
    double value = 0;
};

using Block = std::vector<Row>;

[[noreturn]] void refuse(DatInput& input, std::string_view reason, std::string_view text) {
    input.report(fmt::format("ERROR IN OMOUT: {}", reason));
    input.stop(text);
}

/// The name is in columns 2 to 16, the value in 27 to 38. Digits without a point have five
/// implied decimals, except in the two rows that hold counts.
Row parseRow(DatInput& input, std::string_view line) {
    Row row;
    row.name = records::trimmedRight(records::columns(line, 2, 16));
    const bool isCount = row.name == "NCOMP" || row.name == "NMOM";
    const auto value = records::parseRealField(records::columns(line, 27, 38), isCount ? 0 : 5);
    if (!value) refuse(input, "COLUMNS 27 TO 38 HOLD NO NUMBER", line);
    row.value = *value;
    return row;
}

std::vector<Block> readBlocks(DatInput& input) {
    std::vector<Block> blocks;
    int handwrittenBlocks = 0;
    while (const auto text = input.rawLine()) {
        const auto line = records::columns(*text, 1, Tokenizer::lineWidth);
        if (line.find('!') != std::string::npos) {
            if (text->find(markOfWrittenHead) == std::string::npos) ++handwrittenBlocks;
            if (handwrittenBlocks > maxHandwrittenBlocks) run::fail("PROBABILE ERRORE IN OMOUT");
            blocks.emplace_back();
        } else if (!records::trimmed(line).empty()) {
            if (blocks.empty()) refuse(input, R"(A LINE WITH "!" MUST COME FIRST)", line);
            blocks.back().push_back(parseRow(input, line));
        }
    }
    while (!blocks.empty() && blocks.back().empty()) blocks.pop_back();
    return blocks;
}

Block::iterator findRow(Block& block, std::string_view name) {
    return std::find_if(block.begin(), block.end(),
                        [name](const Row& row) { return row.name == name; });
}

/// Removes `count` rows from `first` on, and returns their values.
std::vector<double> takeValues(DatInput& input, Block& block, Block::iterator first, double count) {
    if (count > static_cast<double>(block.end() - first)) {
        input.stop("ERROR IN OMOUT: A BLOCK HAS TOO FEW SOOT VALUES");
    }
    const auto last = first + static_cast<int>(count);
    std::vector<double> values;
    for (auto row = first; row != last; ++row) values.push_back(row->value);
    block.erase(first, last);
    return values;
}

/// Removes the soot rows: LIND1 and the next, or NCOMP, the moment count and the values they count.
std::pair<run::SootModel, std::vector<double>> takeSoot(DatInput& input, Block& block) {
    if (const auto first = findRow(block, "LIND1"); first != block.end()) {
        return {run::SootModel::twoEquation, takeValues(input, block, first, 2)};
    }
    const auto first = findRow(block, "NCOMP");
    if (first == block.end()) return {};
    const auto position = first - block.begin();
    const auto counts = takeValues(input, block, first, 2);
    double count = 1;
    for (const double n : counts) count *= std::trunc(std::clamp(n, 0.0, 1e6)) + 1;
    return {run::SootModel::sectional, takeValues(input, block, block.begin() + position, count)};
}

/// Removes the row `name` and returns its value.
std::optional<double> takeRow(Block& block, std::string_view name) {
    const auto row = findRow(block, name);
    if (row == block.end()) return std::nullopt;
    const double value = row->value;
    block.erase(row);
    return value;
}

run::StartState startState(DatInput& input, Block block, const run::Run& run) {
    run::StartState state;
    auto [sootModel, soot] = takeSoot(input, block);
    if (sootModel == run.soot.ISOOT) state.soot = std::move(soot);
    state.density = takeRow(block, "ROMXX").value_or(0);
    if (block.empty()) input.stop("ERROR IN OMOUT: A BLOCK HAS NO TEMPERATURE");
    // Without a row of that name, the last one is the temperature whatever it is called.
    if (findRow(block, "TEMPX") == block.end()) block.back().name = "TEMPX";
    state.temperature = takeRow(block, "TEMPX").value();
    if (state.temperature < 0 || state.temperature > highestTemperature) {
        input.stop("ERROR IN OMOUT: A TEMPERATURE IS OUT OF RANGE");
    }

    state.massFractions.resize(run.scheme.NS());
    for (const auto& [name, value] : block) {
        const auto species = run.scheme.findSpecies(name);
        if (!species) continue;
        if (value < -massFractionSlack || value > 1 + massFractionSlack) {
            input.stop(
                fmt::format("ERROR IN OMOUT: THE MASS FRACTION OF {} IS OUT OF RANGE", name));
        }
        state.massFractions[*species] = value;
    }
    return state;
}

}  // namespace

void readStartStates(DatInput& input, run::Run& run) {
    run.options.IOMOUT = true;
    for (Block& block : readBlocks(input)) {
        run.options.OMT.push_back(startState(input, std::move(block), run));
    }
    input.firstWordOfNextLine();
}

}  // namespace flowsheet
