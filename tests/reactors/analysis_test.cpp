// Sensitivities against reruns with a changed rate constant, and the flux file.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "records/input_file.h"
#include "records/text.h"
#include "scheme_file/scheme_file.h"
#include "support/reactor_runs.h"

namespace {

using namespace support;
using records::ByteReader;

std::vector<std::string> readTexts(ByteReader& file, int count, std::size_t width) {
    std::vector<std::string> texts;
    while (count-- > 0) texts.emplace_back(records::trimmed(file.text(width)));
    return texts;
}

/// The contents of case.SEN.
struct SensitivityFile {
    struct Record {
        double time;
        std::vector<double> values, sensitivities;
    };

    SensitivityFile() {
        ByteReader file = ByteReader::open("case.SEN").value();
        reactions = readTexts(file, file.integer(), scheme_file::textWidth);
        labels = readTexts(file, file.integer(), scheme_file::nameWidth);
        while (file.remaining() > 0) {
            records.push_back({file.real(), file.reals(labels.size()),
                               file.reals(labels.size() * reactions.size())});
        }
    }

    /// The derivative of a variable by a reaction's multiplier, in the last record up to `time`.
    double derivative(const std::string& label, std::size_t reaction, double time) const {
        const std::size_t k = std::ranges::find(labels, label) - labels.begin();
        double largest = 0;
        const Record* last = &records.at(0);
        for (const Record& record : records) {
            largest = std::max(largest, record.values.at(k));
            if (record.time <= time) last = &record;
        }
        return largest * last->sensitivities.at(reaction * labels.size() + k);
    }

    std::vector<std::string> reactions, labels;
    std::vector<Record> records;
};

/// Writes the scheme with one reaction, which has no fall-off, made faster by `factor`.
std::string withFasterReaction(const std::string& bin, std::size_t index, double factor) {
    scheme_file::CompiledScheme scheme = scheme_file::readSchemeFile(bin);
    scheme_file::Reaction& reaction = scheme.reactions.at(index);
    reaction.AR *= factor;
    if (reaction.IABS != scheme_file::noIndex) {
        for (double& A : scheme.templates[reaction.IABS].AH) A *= factor;
    }
    scheme_file::writeSchemeFile("changed.BIN", scheme);
    return "changed.BIN";
}

class ReactorAnalysis : public IntegratorTest {
protected:
    const std::string ethane = "TEMP 1150 PRES 1 RATE 1 MOLE C2H6 1 H2O 1";
    const std::string hydrogen = "TEMP 1100 PRES 1 RATE 1 MOLE H2 2 O2 1 N2 30";
};

TEST_P(ReactorAnalysis, SensitivitiesAgreeWithRerunsAtAChangedRate) {
    struct Case {
        std::string scheme, inlet, reactor, reaction, variable;
        double tolerance;  // The sensitivities of an integrated reactor are of first order in time.
    };
    const Case cases[] = {
        {"hydrogen", hydrogen, "TYPE 4 VOLU 0.002", "H+O2=O+OH", "H2O", 1e-3},
        {"hydrogen", hydrogen, "TYPE 5 VOLU 0.002", "H+O2=O+OH", "TEMPERATURE", 1e-3},
        {"pyrolysis", ethane, "TYPE 4 VOLU 0.1", "R+C2H6>RH+C2H5", "C2H4", 1e-3},
        {"pyrolysis", ethane, "TYPE 1 VOLU 0.1", "R+C2H6>RH+C2H5", "C2H4", 0.04},
        {"pyrolysis", ethane, "TYPE 3 DIAM 0.2 LENG 3 DROP 1", "C2H6>2CH3", "TEMPERATURE", 0.04},
        {"pyrolysis", ethane, "TYPE 7 LENG 0.05", "C2H6>2CH3", "C2H4", 0.04},
        {"pyrolysis", ethane, "TYPE 8 VOLU 0.1", "C2H6>2CH3", "TEMPERATURE", 0.04},
        {"pyrolysis", ethane, "TYPE 9 SHTY 4 VOLU 0.05", "C2H6>2CH3", "TEMPERATURE", 0.04},
    };
    for (const auto& [scheme, inlet, reactor, reaction, variable, tolerance] : cases) {
        SCOPED_TRACE(reactor);
        const std::string bin = compileExampleScheme(scheme);
        outlet(bin, {inlet, reactor,
                     scheme == "hydrogen" ? "SENS 1 RECOR H2 H2O" : "SENS 1 RECOR H2 C2H4"});
        EXPECT_FALSE(std::filesystem::exists("case.SNY"));
        const SensitivityFile file;
        const std::size_t index =
            std::ranges::find(file.reactions, reaction) - file.reactions.begin();
        const double endTime = reportedUnder("MOL. WEIGHT").back().at(0);

        const auto valueAt = [&](double factor) {
            const StreamResult out =
                outlet(withFasterReaction(bin, index, factor), {inlet, reactor});
            return variable == "TEMPERATURE" ? out.temperature : out.massFractions.at(variable);
        };
        const double difference = (valueAt(1.01) - valueAt(0.99)) / 0.02;
        EXPECT_NEAR(file.derivative(variable, index, endTime) / difference, 1, tolerance);
    }
}

TEST_P(ReactorAnalysis, SensitivitiesFollowAnIgnition) {
    const std::string bin = compileExampleScheme("hydrogen");
    outlet(bin, {hydrogen, "TYPE 7 LENG 0.002", "SENS 1 RECOR H2O"});
    const SensitivityFile file;
    const std::size_t index =
        std::ranges::find(file.reactions, "H+O2=O+OH") - file.reactions.begin();
    const std::size_t temperature =
        std::ranges::find(file.labels, "TEMPERATURE") - file.labels.begin();
    for (const double before : {1110.0, 1400.0, 1640.0}) {  // Before, inside and after the rise.
        const auto record = std::ranges::find_if(
            file.records, [&](const auto& r) { return r.values.at(temperature) >= before; });
        ASSERT_NE(record, file.records.end());
        SCOPED_TRACE(record->time);
        const ReactorCase until{hydrogen, fmt::format("TYPE 7 LENG {:.15E} NPAS 1", record->time)};
        const StreamResult faster = outlet(withFasterReaction(bin, index, 1.01), until);
        const StreamResult slower = outlet(withFasterReaction(bin, index, 0.99), until);
        EXPECT_NEAR(file.derivative("TEMPERATURE", index, record->time) * 0.02 /
                        (faster.temperature - slower.temperature),
                    1, 0.01);
        EXPECT_NEAR(file.derivative("H2O", index, record->time) * 0.02 /
                        (faster.massFractions.at("H2O") - slower.massFractions.at("H2O")),
                    1, 0.01);
    }
}

TEST_P(ReactorAnalysis, SensitivitiesOfSootAgreeWithReruns) {
    const std::string bin = compileExampleScheme("acetylene");
    const ReactorCase tank{"TEMP 2000 PRES 1 RATE 0.001 C2H2 0.05 O2 0.005 AR 0.945",
                           "TYPE 5 VOLU 1.E-5", "SOOT 2 SENS 1 RECOR C2H2"};
    const auto highestMoment = [&](const std::string& scheme) {
        runSolver(scheme, tank.dat(GetParam()),
                  sourceFile("examples/soot-sectional/aromatics.soot").string());
        return readNumberLines("soot3.ris").at(0).at(4);
    };
    highestMoment(bin);
    const SensitivityFile file;
    const std::size_t index =
        std::ranges::find(file.reactions, "C4H4+C2H2=>BENZ") - file.reactions.begin();
    const double faster = highestMoment(withFasterReaction(bin, index, 1.01));
    const double slower = highestMoment(withFasterReaction(bin, index, 0.99));
    EXPECT_NEAR(file.derivative("NV 20", index, 1e9) * 0.02 / (faster - slower), 1, 0.01);
}

TEST_P(ReactorAnalysis, TheSensitivityFileSurvivesSearchesStopsAndSilence) {
    const std::string bin = compileExampleScheme("hydrogen");
    const ReactorCase cases[] = {{hydrogen, "TYPE 31 VOLU 0.01", "SENS 1 RECOR OH"},
                                 {hydrogen, "TYPE 7 LENG 1", "SENS 1 RECOR OH DTMAX 1200"}};
    for (const ReactorCase& reactor : cases) {
        ASSERT_EQ(run(bin, reactor).status, 0);
        const SensitivityFile file;
        EXPECT_NEAR(file.records.size(), readProfile().size(), 1);
        EXPECT_TRUE(std::ranges::is_sorted(file.records, {}, &SensitivityFile::Record::time));
    }
    outlet(bin, {hydrogen, "TYPE 7 LENG 1 JGRA 3", "SENS 1 RECOR OH"});
    EXPECT_EQ(readFile("case.SEN"), "");
}

TEST_P(ReactorAnalysis, TheFluxesOfEveryStepSumToTheNetRate) {
    outlet(compileExampleScheme("pyrolysis"),
           {ethane, "TYPE 6 LENG 0.05", "SENS 2 RECOR C2H4 CH3"});
    ByteReader file = ByteReader::open("case.FLU").value();
    ASSERT_THAT(file.integers(2), testing::ElementsAre(2, 6));
    std::vector<int> termCounts;
    for (const char* species : {"C2H4", "CH3"}) {
        termCounts.push_back(file.integer());
        EXPECT_EQ(records::trimmed(file.text(scheme_file::nameWidth)), species);
        readTexts(file, termCounts.back(), scheme_file::textWidth);
    }
    std::size_t points = 0;
    for (double time = 0; file.remaining() > 0; ++points) {
        const double previous = std::exchange(time, file.real());
        EXPECT_GT(time, previous);
        for (const int count : termCounts) {
            const std::vector<double> terms = file.reals(count);
            EXPECT_NEAR(std::reduce(terms.begin(), terms.end()), file.real(),
                        1e-12 * std::ranges::max(terms));
        }
    }
    EXPECT_EQ(points, readProfile().size() + 1);
}

TEST_P(ReactorAnalysis, COSVAddsTheFluxesToEveryOutputPoint) {
    outlet(compileExampleScheme("pyrolysis"),
           {ethane, "TYPE 1 VOLU 0.1 NPAS 3 COSV 1", "RECOR C2H4"});
    EXPECT_EQ(reportedUnder("LOCAL FLUX ANALYSIS").size(), 3);
}

INSTANTIATE_PER_INTEGRATOR(ReactorAnalysis);

}  // namespace
