// The header that the sensitivity files of reactors and flames share.
#pragma once

#include <span>
#include <string>

#include "kinetics/kindata.h"
#include "records/output_file.h"

namespace run {

/// The number of reactions and their texts, then the number of variables and their `labels`.
void SENSHDR(const kinetics::KINDATA& scheme, std::span<const std::string> labels,
             records::ByteFile& file);

}  // namespace run
