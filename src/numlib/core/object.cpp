// The printable root of every library class, and the numbering of objects.
#include "numlib/core/object.h"

namespace numlib {

void OrvObject::Print(const char* caption, ...) const {
    FORMAT_VARIADIC_ARGUMENTS(text, caption);
    OrvPrintToFile("\n%s", text.c_str());
    PrintObject();
}

void OrvObject::PrintIfEnabled(const char* caption, ...) const {
    if (orvPrintSwitch != 'Y') return;
    FORMAT_VARIADIC_ARGUMENTS(text, caption);
    Print("%s", text.c_str());
}

}  // namespace numlib
