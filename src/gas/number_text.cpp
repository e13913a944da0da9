// Numbers written into fixed-length texts.
#include "gas/number_text.h"

#include <cmath>
#include <cstdlib>

#include "gas/constants.h"

namespace gas {
namespace {

/// Writes `piece` from the start of the blanked `text`, if it fits.
NumberText place(const std::string& piece, std::string& text) {
    if (piece.size() > text.size()) return {.length = 0, .failed = true};
    text.replace(0, piece.size(), piece);
    return {.length = static_cast<int>(piece.size()), .failed = false};
}

}  // namespace

NumberText CKI2CH(int value, std::string& text) {
    text.assign(text.size(), ' ');
    return place(std::to_string(value), text);
}

NumberText CKR2CH(double value, std::string& text) {
    text.assign(text.size(), ' ');
    const double magnitude = std::abs(value);
    const bool representable =
        magnitude == 0 || (magnitude >= CKMACH.SMALL && magnitude <= CKMACH.BIG);
    if (text.size() < 5 || !representable) return {.length = 0, .failed = true};
    if (magnitude == 0) return place(" 0.00", text);

    int E = static_cast<int>(std::log10(magnitude));
    while (magnitude * std::pow(10.0, 2 - E) < 100) --E;
    while (magnitude * std::pow(10.0, 2 - E) >= 1000) ++E;
    long m = std::lround(magnitude * std::pow(10.0, 2 - E));
    if (m == 1000) {
        m = 100;
        ++E;
    }
    const std::string digits = std::to_string(m);
    std::string piece(1, value < 0 ? '-' : ' ');
    piece.push_back(digits[0]);
    piece.push_back('.');
    piece.append(digits, 1);
    if (E != 0) {
        piece.append(E < 0 ? "E-" : "E+");
        if (std::abs(E) < 10) piece.push_back('0');
        piece.append(std::to_string(std::abs(E)));
    }
    return place(piece, text);
}

}  // namespace gas
