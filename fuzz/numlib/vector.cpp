// The files of the vectors, OrvVector, OrvVectorDouble and OrvVectorInt, text and binary: their
// file constructors and Load.
#include "library_file.h"
#include "numlib/containers/int_vector.h"
#include "numlib/containers/real_vector.h"

namespace {

template <class V>
void read(const std::string& name, bool binary, bool construct) {
    V v;
    if (construct) {
        v = binary ? V(numlib::binaryFile, name) : V(name);
    } else if (binary) {
        v.Load(numlib::binaryFile, name);
    } else {
        v.Load(name);
    }
    if (v.Size() > 0) {
        fuzz::keep(v[1]);
        fuzz::keep(v[v.Size()]);
    }
}

}  // namespace

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "vector.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const unsigned twin = fuzz::pick(choice, 3);
    const bool binary = fuzz::pickFlag(choice);
    const bool construct = fuzz::pickFlag(choice);
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    if (twin == 0) read<numlib::OrvVector>(name, binary, construct);
    if (twin == 1) read<numlib::OrvVectorDouble>(name, binary, construct);
    if (twin == 2) read<numlib::OrvVectorInt>(name, binary, construct);
}
