// The wording of DVINT's messages.
#pragma once

#include <span>

#include "ode/messages.h"

namespace ode {

std::span<const MessageText> dvintTexts();

}  // namespace ode
