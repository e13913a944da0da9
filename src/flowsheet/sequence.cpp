// The walk through the unit sequence, and the recycle loops' successive substitution.
#include "flowsheet/sequence.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "flowsheet/units.h"
#include "reactors/reactor.h"

namespace flowsheet {

namespace {

using run::EntryKind;

double relativeChange(double before, double after) {
    constexpr double negligible = 1e-10F;
    const double change = std::abs(before - after);
    const double size = std::abs(before + after);
    return size == 0 || change <= negligible ? 0 : 2 * change / size;
}

void announce(std::string_view equipment) {
    constexpr std::string_view blankLine = "         ";
    run::ZLKR_WARNING(blankLine);
    run::ZLKR_WARNING(fmt::format("Equipment : {}...", equipment));
    run::ZLKR_WARNING(blankLine);
}

struct PassResult {
    int loop = 0;
    int ITER = 0;
    double ERR = 0;
    bool converged = false;
    bool isLast = false;  ///< Converged or at the pass limit: only the printing pass is left.
};

void showLoopLine(const auto&... items) {
    constexpr std::size_t width = 98;
    run::ZLKR_WARNING(fmt::format("{:{}}", records::listed(items...), width));
}

void reportSilentPass(records::TextFile& RIS, const PassResult& pass) {
    RIS.list(" ");
    if (pass.isLast) {
        RIS.list(pass.converged ? " *** Convergence met for loop "
                                : " *** Convergence NOT met for loop ",
                 pass.loop, "      ERROR =", pass.ERR);
        RIS.list(" ");
        RIS.list(" ", std::string(pass.converged ? 44 : 42, '_'));
    } else {
        RIS.list(" *** LOOP", pass.loop, "      ITER", pass.ITER, "      ERROR =", pass.ERR);
    }
    RIS.list(" ");
    showLoopLine(" ***  LOOP", pass.loop, "      ITER", pass.ITER, " ERROR =", pass.ERR);
}

void reportEndOfLoop(const PassResult& pass) {
    if (pass.converged) {
        showLoopLine(" *** Convergence met for loop", pass.loop, "      ERROR =", pass.ERR);
    } else {
        showLoopLine(" *** Convergence not met for loop", pass.loop, " ERROR =", pass.ERR);
    }
}

}  // namespace

double UPDSTR(const run::Stream& WOLD, const run::Stream& now) {
    double error = std::max({relativeChange(WOLD.temperature, now.temperature),
                             relativeChange(WOLD.massFlow, now.massFlow),
                             relativeChange(WOLD.pressure, now.pressure)});
    for (std::size_t k = 0; k < now.massFractions.size(); ++k) {
        error = std::max(error, relativeChange(WOLD.massFractions[k], now.massFractions[k]));
    }
    for (std::size_t j = 0; j < std::max(WOLD.soot.size(), now.soot.size()); ++j) {
        error = std::max(error, relativeChange(WOLD.sootValue(j), now.sootValue(j)));
    }
    return error;
}

void SequenceWalk::walk() {
    const Entries entries = run_.sequence.entries;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry->SEQKIND == EntryKind::tear) {
            const auto start = entry;
            while (entry->SEQKIND != EntryKind::endLoop) ++entry;
            runLoop({start, entry});
        } else {
            runUnit(*entry);
        }
    }
}

void SequenceWalk::runLoop(Entries loop) {
    bool& printing = run_.options.LPRINT;
    printing = run_.sequence.MAXIT < 1;
    PassResult pass{.loop = ++NLOOP};
    while (true) {
        ++pass.ITER;
        pass.ERR = runPass(loop);
        pass.converged = pass.ERR <= run_.sequence.TOLCONV;
        pass.isLast = pass.converged || pass.ITER >= run_.sequence.MAXIT;
        if (pass.isLast && printing) break;
        reportSilentPass(run_.files.RIS, pass);
        printing = pass.isLast;
    }
    reportEndOfLoop(pass);
    if (!pass.converged) everyLoopConverged_ = false;
}

double SequenceWalk::runPass(Entries loop) {
    run::ZLKR_WARNING(" A LOOP STARTS NOW ");
    std::map<int, run::Stream> WOLD;
    for (const auto& entry : loop) {
        if (entry.SEQKIND == EntryKind::tear) {
            WOLD[entry.SEQUNIT] = run_.stream(entry.SEQUNIT);
        } else {
            runUnit(entry);
        }
    }
    double error = 0;
    for (const auto& [number, before] : WOLD) {
        error = std::max(error, UPDSTR(before, run_.stream(number)));
    }
    return error;
}

void SequenceWalk::runUnit(const run::SequenceEntry& entry) {
    switch (entry.SEQKIND) {
        case EntryKind::reactor:
            announce("REACTOR");
            reactors::REACTOR(run_, entry.SEQUNIT);
            // Empty lines set the profiles of consecutive reactors apart.
            run_.files.CON.list();
            run_.files.DTM.list();
            break;
        case EntryKind::mixer:
            announce("MIXER");
            MIXER(run_, entry.SEQUNIT);
            break;
        case EntryKind::splitter:
            announce("SPLITTER");
            SPLIT(run_, entry.SEQUNIT);
            break;
        case EntryKind::separator:
            announce("SEPARATOR");
            SEPARATOR(run_, entry.SEQUNIT);
            break;
        default:
            run::ZLKR_WARNING("Warning [ZELKOR] ! Fatal Error !!!");
            run::fail("Unknown Equipment.");
    }
    run::ZLKR_WARNING("Done !");
}

}  // namespace flowsheet
