// The files of the string class, OrvString, text and binary, by Load.
#include "numlib/containers/character_string.h"
#include "library_file.h"

FUZZ_HARNESS(input) {
    fuzz::LibraryInput file(input);
    const bool binary = file.pickFlag();
    const std::string name = file.write("string.dat");
    const fuzz::QuietStandardError quiet;
    numlib::OrvString s;
    if (binary) {
        Load(&s, numlib::binaryFile, name);
    } else {
        Load(&s, name);
    }
    if (s.Size() > 0) {
        fuzz::keep(s(1));
        fuzz::keep(s(s.Size()));
    }
}
