// pravik, the kinetic-scheme pre-processor.
#include "preprocessor/pravik.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto console = records::TextFile::console();
    return preprocessor::PRAVIK_MAIN(arguments, console);
}
