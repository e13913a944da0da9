// The wording of LSINT's messages.
#pragma once

#include <span>

#include "ode/messages.h"

namespace ode {

std::span<const MessageText> lsintTexts();

}  // namespace ode
