// The equilibrium keywords: which combine, and the problem that each pair stands for.
#include "equilibrium/problem.h"

#include <algorithm>
#include <array>
#include <string>

#include <fmt/core.h>

#include "run/console.h"

namespace equilibrium {
namespace {

using run::EQMODE;
using Flag = bool EQMODE::*;

struct Pair {
    ProblemType type;
    Flag first;
    Flag second;
    std::string_view title;
};

constexpr std::array<Pair, 9> pairs{{
    {ProblemType::TP, &EQMODE::CONT, &EQMODE::CONP, "temperature and pressure"},
    {ProblemType::TV, &EQMODE::CONT, &EQMODE::CONV, "temperature and volume"},
    {ProblemType::TS, &EQMODE::CONT, &EQMODE::CONS, "temperature and entropy"},
    {ProblemType::PV, &EQMODE::CONP, &EQMODE::CONV, "pressure and volume"},
    {ProblemType::PH, &EQMODE::CONP, &EQMODE::CONH, "pressure and enthalpy"},
    {ProblemType::PS, &EQMODE::CONP, &EQMODE::CONS, "pressure and entropy"},
    {ProblemType::VU, &EQMODE::CONV, &EQMODE::CONU, "volume and energy"},
    {ProblemType::VH, &EQMODE::CONV, &EQMODE::CONH, "volume and enthalpy"},
    {ProblemType::VS, &EQMODE::CONV, &EQMODE::CONS, "volume and entropy"},
}};

/// A keyword that needs exactly one partner, with the partners as its two messages list them.
struct Keyword {
    std::string_view name;
    Flag flag;
    std::string_view whenSeveral;
    std::string_view whenNone;
};

constexpr std::array<Keyword, 6> keywords{{
    {"CONT", &EQMODE::CONT, "only one of CONP, CONV, or CONS", "one of CONP, CONV, or CONS"},
    {"CONP", &EQMODE::CONP, "only one of CONT, CONV, CONH or CONS",
     "one of CONT, CONV, CONH or CONS"},
    {"CONV", &EQMODE::CONV, "only one of CONT, CONU, CONH or CONS",
     "one of CONT, CONU, CONH or CONS"},
    {"CONU", &EQMODE::CONU, "CONV", "CONV"},
    {"CONH", &EQMODE::CONH, "only one of CONP or CONV", "one of CONP or CONV"},
    {"CONS", &EQMODE::CONS, "only one of CONT, CONP or CONV", "one of CONT, CONP, or CONV"},
}};

bool isSet(const EQMODE& mode, const Pair& pair) {
    return mode.*pair.first && mode.*pair.second;
}

std::vector<std::string> combinationErrors(const EQMODE& mode) {
    std::vector<std::string> errors;
    bool anyKeyword = false;
    for (const Keyword& keyword : keywords) {
        if (!(mode.*keyword.flag)) continue;
        anyKeyword = true;
        const auto partners = std::ranges::count_if(pairs, [&](const Pair& pair) {
            return isSet(mode, pair) && (pair.first == keyword.flag || pair.second == keyword.flag);
        });
        if (partners == 1) continue;
        errors.push_back(fmt::format(" Error...must use {} in conjunction with {}...",
                                     partners == 0 ? keyword.whenNone : keyword.whenSeveral,
                                     keyword.name));
    }
    if (mode.CHAP && anyKeyword) {
        errors.emplace_back(
            " Error...cannot use CHAP in conjunction with other equilibrium type keywords...");
    }
    return errors;
}

void stopOnErrors(const Request& request, records::TextFile& LOUT) {
    std::vector<std::string> errors = combinationErrors(request.mode);
    if (!(request.TFEED > 0)) errors.emplace_back(" Error...no TEMP provided...");
    if (!(request.PFEED > 0)) errors.emplace_back(" Error...no PRES provided...");
    if (std::ranges::none_of(request.YFEED, [](double y) { return y > 0; })) {
        errors.emplace_back(" Error...no reactants provided...");
    }
    if (errors.empty()) return;
    errors.emplace_back(" STOP due to errors in input..");
    for (const std::string& error : errors) {
        LOUT.list(error);
        run::ZLKR_WARNING(error);
    }
    run::STOPPA(run::Outcome::failure);
}

}  // namespace

void LOGEQ(EQMODE& mode, std::string_view keyword) {
    if (keyword == "CHAP") mode = {.CHAP = true};
    const auto found = std::ranges::find(keywords, keyword, &Keyword::name);
    if (found == keywords.end()) return;

    // A keyword displaces every one that it forms no problem with.
    const EQMODE before = mode;
    mode = {};
    mode.*found->flag = true;
    for (const Pair& pair : pairs) {
        if (pair.first == found->flag) mode.*pair.second = before.*pair.second;
        if (pair.second == found->flag) mode.*pair.first = before.*pair.first;
    }
}

ProblemType EQSTRT(const Request& request, records::TextFile& LOUT) {
    LOUT.list();
    LOUT.list(" ZELKOR EQUILIBRIUM STATE");
    LOUT.list(std::string(26, '-'));
    stopOnErrors(request, LOUT);

    LOUT.list();
    if (request.mode.CHAP) {
        LOUT.list(" Chapman=Jouguet detonation: ");
        return ProblemType::detonation;
    }
    for (const Pair& pair : pairs) {
        if (!isSet(request.mode, pair)) continue;
        LOUT.list(fmt::format(" Constant {} problem: ", pair.title));
        return pair.type;
    }
    return ProblemType::unset;
}

}  // namespace equilibrium
