// The equation of a reaction as text.
#include "gas/reaction_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "gas/constants.h"
#include "gas/number_text.h"
#include "gas/reaction_tables.h"
#include "records/fatal_error.h"

namespace gas {
namespace {

/// Width of the field that numbers and the collider's name are written into.
constexpr std::size_t fieldWidth = 80;

/// Position of the last character that is not a blank, 0 for none.
int lastNonBlank(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : static_cast<int>(last) + 1;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    return text.substr(0, lastNonBlank(text));
}

/// Why a text could not be finished.
enum class Failure { none, length, syntax };

/// The text under construction: every piece goes after its last non-blank character.
class Equation {
public:
    Equation(std::string& text, int& length) : text_(text), length_(length) {
        text_.assign(text_.size(), ' ');
    }

    /// Whether `extra` more characters fit; measures the length on the way.
    bool hasRoom(std::size_t extra) {
        length_ = lastNonBlank(text_);
        return length_ + extra <= text_.size();
    }

    bool append(std::string_view piece) {
        if (!hasRoom(piece.size())) return false;
        std::ranges::copy(piece, text_.begin() + length_);
        return true;
    }

    bool contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

    void finish() { length_ = lastNonBlank(text_); }

private:
    std::string& text_;
    int& length_;
};

struct Reaction {
    const ReactionTables& t;
    const WorkArrays& work;
    int I;
    int realEntry;  ///< From 0, or -1 for a reaction with integer coefficients.

    int species(int slot) const {
        return t.KSLOT[(I - 1) * static_cast<std::size_t>(t.NSLOT) + slot];
    }
    int coefficient(int slot) const {
        return t.ICOEF[(I - 1) * static_cast<std::size_t>(t.NSLOT) + slot];
    }
    double real(int slot) const {
        return t.RCOEF[realEntry * static_cast<std::size_t>(t.NSLOT) + slot];
    }
    std::string_view name(int k) const {
        return withoutTrailingBlanks(work.CCKWRK.at(CKPTRS.OFF_SPECIES_NAMES - 1 + k - 1));
    }
};

/// The species of one side: the reactants when `side` is negative, the products when positive.
Failure appendSpecies(const Reaction& r, int side, Equation& equation) {
    int written = 0;
    for (int slot = 0; slot < r.t.NSLOT; ++slot) {
        const int k = r.species(slot);
        if (k == 0) continue;  // An empty slot, whatever its coefficient.
        int c = r.coefficient(slot);
        const bool real = r.realEntry >= 0;
        const double value = real ? r.real(slot) : 0.0;
        if (real && std::abs(value) > CKMACH.THRESHOLD_VALUE) c = value < 0 ? -1 : 1;
        if (c * side <= 0) continue;

        if (++written > 1 && !equation.append("+")) return Failure::length;
        std::string field(fieldWidth, ' ');
        const NumberText number =
            real ? CKR2CH(std::abs(value), field) : CKI2CH(std::abs(c), field);
        if (number.failed) return Failure::syntax;
        if (std::abs(c) != 1 || (real && std::abs(value) != 1.0)) {
            if (!equation.append(withoutTrailingBlanks(field))) return Failure::length;
        }
        if (!equation.append(r.name(k))) return Failure::length;
    }
    return Failure::none;
}

/// The fall-off, third-body and radiation markers of one side.
Failure appendMarkers(const Reaction& r, int side, Equation& equation) {
    for (std::size_t n = 0; n < r.t.IFO.size(); ++n) {
        if (r.t.IFO[n] != r.I) continue;
        const int collider = r.t.KFOCOL[n];
        if (collider == 0) {
            if (!equation.append("(+M)")) return Failure::length;
            continue;
        }
        const std::string_view name = r.name(collider).substr(0, fieldWidth);
        if (!equation.hasRoom(name.size() + 3)) return Failure::length;
        equation.append("(+");
        equation.append(name);
        equation.append(")");
    }
    for (const int reaction : r.t.ITB) {
        if (reaction == r.I && !equation.contains("(+M)") && !equation.append("+M")) {
            return Failure::length;
        }
    }
    for (std::size_t n = 0; n < r.t.IWL.size(); ++n) {
        if (r.t.IWL[n] != r.I) continue;
        if (!equation.hasRoom(3)) return Failure::length;
        if (r.t.WL[n] * side > 0) equation.append("+HV");
    }
    return Failure::none;
}

Failure write(const Reaction& r, Equation& equation) {
    for (const int side : {-1, 1}) {
        if (const Failure f = appendSpecies(r, side, equation); f != Failure::none) return f;
        if (const Failure f = appendMarkers(r, side, equation); f != Failure::none) return f;
        if (side < 0 && !equation.append(r.t.IFREV[r.I - 1] < 0 ? "=>" : "<=>")) {
            return Failure::length;
        }
    }
    equation.finish();
    return Failure::none;
}

}  // namespace

void CKSYMR(int I, records::TextFile& LOUT, const WorkArrays& work, int& LT, std::string& RNAM,
            bool& KERR) {
    const ReactionTables t = reactionTablesOf(work);
    checkReactionTables(t, std::numeric_limits<int>::max());
    if (I < 1 || I > t.II) {
        throw records::FatalError("CKSYMR: there is no reaction " + std::to_string(I));
    }
    int realEntry = -1;
    for (std::size_t L = 0; L < t.IRC.size(); ++L) {
        if (t.IRC[L] == I) realEntry = static_cast<int>(L);
    }
    KERR = false;
    Equation equation(RNAM, LT);
    const Failure failure = write({t, work, I, realEntry}, equation);
    if (failure == Failure::none) return;
    RNAM.assign(RNAM.size(), ' ');
    KERR = true;
    if (failure == Failure::length) {
        LOUT.write<"(A)">(" Error in CKSYMR...character string length too small");
    } else {
        LOUT.list(" Syntax error in CKSYMR...");
    }
}

}  // namespace gas
