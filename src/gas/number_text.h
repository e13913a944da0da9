// Numbers written into fixed-length texts, for the reaction equations.
#pragma once

#include <string>

namespace gas {

struct NumberText {
    int length = 0;       ///< Of the text without its trailing blanks.
    bool failed = false;  ///< Then the text is all blanks.
};

/// Blanks `text`, keeping its length, and writes the integer from its first character on.
NumberText CKI2CH(int value, std::string& text);

/// Blanks `text` and writes the real in three significant figures: a sign or a blank, d.dd and,
/// unless the decimal exponent is 0, an exponent of two digits or more, such as " 5.00E-01" or
/// "-1.20E+12"; 0 is " 0.00". Fails on a text shorter than 5 characters, on magnitudes between 0
/// and SMALL or above BIG, and when the exponent does not fit.
NumberText CKR2CH(double value, std::string& text);

}  // namespace gas
