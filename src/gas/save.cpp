// Writer of the gas-phase library's save records.
#include "gas/save.h"

#include <bit>

#include "records/text.h"

namespace gas {

void CKSAVE(const WorkArrays& work, records::ByteFile& file) {
    constexpr std::size_t nameLength = 16;
    std::string names;
    for (const std::string& name : work.CCKWRK) names += records::padded(name, nameLength);

    file.writeRecord(std::bit_cast<std::array<int, sizeof(Pointers) / sizeof(int)>>(CKPTRS));
    file.writeRecord(work.ICKWRK);
    file.writeRecord(work.RCKWRK);
    file.writeRecord(records::FixedText{names, names.size()});
}

}  // namespace gas
