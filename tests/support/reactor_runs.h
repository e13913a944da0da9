// Runs of single reactors on the example schemes, and the files that they write.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support/files.h"
#include "support/solver_runs.h"

namespace support {

/// The values of IVODE with which the reactors are tested.
inline constexpr std::array integrators{3, 1};

inline constexpr std::string_view tightTolerances = "RTOL 1.E-8 TOLM 1.E-14 TOLR 1.E-14 TOLT 1.E-6";

/// Compiles a scheme of examples/schemes, such as "hydrogen"; returns the name of the .BIN file.
std::string compileExampleScheme(const std::string& name);

/// One reactor from stream 1 to stream 2, in the words of a DAT file.
struct ReactorCase {
    std::string inlet;
    std::string reactor;
    std::string options{};
    std::string omout{};  ///< A whole OMOUT section, or nothing.
    std::string_view tolerances = tightTolerances;

    std::string dat(int IVODE = 3) const;
};

/// A test in a scratch folder that runs once per integrator.
class IntegratorTest : public testing::TestWithParam<int> {
protected:
    SolverRun run(const std::string& scheme, const ReactorCase& reactor) const {
        return runSolver(scheme, reactor.dat(GetParam()));
    }

    /// The outlet of a run that must succeed.
    StreamResult outlet(const std::string& scheme, const ReactorCase& reactor) const;

private:
    ScratchFolder folder_;
};

#define INSTANTIATE_PER_INTEGRATOR(suite)                                           \
    INSTANTIATE_TEST_SUITE_P(IVODE, suite, testing::ValuesIn(support::integrators), \
                             testing::PrintToStringParamName())

/// One record of case.BDT.
struct ProfileRecord {
    double position, time, conversion, temperature, pressure;
    std::vector<double> massFractions;
};

std::vector<ProfileRecord> readProfile();

/// When the profile first reaches the temperature, by linear interpolation; 0 if it never does.
double timeToReach(double temperature);

/// The lines of a text file that are not empty, each as the numbers that it begins with.
std::vector<std::vector<double>> readNumberLines(const std::string& path);

/// For each line of case.RIS that holds `heading`, the numbers of the line below.
std::vector<std::vector<double>> reportedUnder(std::string_view heading);

}  // namespace support
