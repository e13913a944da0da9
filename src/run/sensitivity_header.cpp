// The byte layout of the header of the .SNY and .SEN files.
#include "run/sensitivity_header.h"

namespace run {

void SENSHDR(const kinetics::KINDATA& scheme, std::span<const std::string> labels,
             records::ByteFile& file) {
    file.write(scheme.NR());
    for (const scheme_file::Reaction& reaction : scheme.reactions) {
        file.write(records::FixedText{reaction.REACTXT, scheme_file::textWidth});
    }
    file.write(static_cast<int>(labels.size()));
    for (const std::string& label : labels) {
        file.write(records::FixedText{label, scheme_file::nameWidth});
    }
}

}  // namespace run
