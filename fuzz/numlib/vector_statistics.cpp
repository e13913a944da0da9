// The statistics of a data file (a count, then that many numbers): Mean, Median, Variance, Mad
// and RobustVariance, the last three about the file's own centre or a given one.
#include <array>

#include "library_file.h"
#include "numlib/containers/vector_statistics.h"

FUZZ_HARNESS(input) {
    const auto file = fuzz::libraryFile(input, "data.dat");
    if (!file) return;
    unsigned choice = file->choice;
    const unsigned statistic = fuzz::pick(choice, 8);
    constexpr std::array centres{0.0, 2.5, -1e300};
    const double centre = centres[fuzz::pick(choice, centres.size())];
    const std::string& name = file->path;
    const fuzz::QuietStandardError quiet;
    using namespace numlib;
    if (statistic == 0) fuzz::keep(Mean(name));
    if (statistic == 1) fuzz::keep(Median(name));
    if (statistic == 2) fuzz::keep(Variance(name));
    if (statistic == 3) fuzz::keep(Variance(name, centre));
    if (statistic == 4) fuzz::keep(Mad(name));
    if (statistic == 5) fuzz::keep(Mad(name, centre));
    if (statistic == 6) fuzz::keep(RobustVariance(name));
    if (statistic == 7) fuzz::keep(RobustVariance(name, centre));
}
