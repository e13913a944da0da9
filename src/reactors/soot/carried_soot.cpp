// What both soot models share in a reactor, and the choice between them.
#include "reactors/soot/carried_soot.h"

#include <algorithm>
#include <utility>

#include "reactors/reports.h"
#include "reactors/soot/soot_models.h"
#include "records/input_file.h"

namespace reactors {

CarriedSoot::CarriedSoot(const Unit& unit, std::vector<SootVariable> layout)
    : feed_(unit.feed.soot),
      rates_(layout.size()),
      WDOT_(unit.run.scheme.NSP()),
      layout_(std::move(layout)),
      WT_(unit.run.scheme.WT) {
    feed_.resize(layout_.size());
    variables_ = feed_;
}

void CarriedSoot::appendTo(StateVector& state) {
    NEQ0_ = state.NEQ();
    // Any upper bound would be a wrong result: particles number 1E18 per m3, and their higher
    // moments pass 1E50.
    for (std::size_t j = 0; j < feed_.size(); ++j) {
        state.append(layout_[j].label, feed_[j], layout_[j].tolerance, unbounded);
    }
}

void CarriedSoot::refresh(std::span<double> y) {
    std::ranges::copy(partOf(y), variables_.begin());
}

void CarriedSoot::addSources(std::span<double> f, double factor) const {
    for (std::size_t k = 0; k < WDOT_.size(); ++k) f[k] += WDOT_[k] * WT_[k] * factor;
    for (std::size_t j = 0; j < rates_.size(); ++j) f[NEQ0_ + j] = rates_[j] * factor;
}

void CarriedSoot::addExchange(std::span<double> f, double frequency) const {
    for (std::size_t j = 0; j < feed_.size(); ++j) {
        f[NEQ0_ + j] += (feed_[j] - variables_[j]) * frequency;
    }
}

void CarriedSoot::writeOmoutRows(records::TextFile& NEW) const {
    for (std::size_t j = 0; j < layout_.size(); ++j) {
        writeOmoutRow(NEW, layout_[j].label, variables_[j]);
    }
}

std::unique_ptr<CarriedSoot> SOOTIC(const Unit& unit) {
    const run::SootModel ISOOT = unit.run.soot.ISOOT;
    if (ISOOT == run::SootModel::none) return std::make_unique<CarriedSoot>();

    const std::string& path = unit.run.files.SOOTFILE;
    const auto text = records::readFile(path);
    if (!text) run::fail(" >> Cannot read file " + path);
    return ISOOT == run::SootModel::twoEquation ? makeTwoEquationSoot(unit, *text)
                                                : makeSectionalSoot(unit, *text);
}

}  // namespace reactors
