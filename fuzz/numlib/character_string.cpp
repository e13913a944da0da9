// The files of the string class, OrvString, text and binary, by Load.
#include "numlib/containers/character_string.h"
#include "library_file.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "string.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const bool binary = fuzz::pickFlag(choice);
    const std::string& name = file->path;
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
