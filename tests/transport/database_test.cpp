// Reading "tran.dat", sound and damaged, and fitting schemes of unusual make-up.
#include <gmock/gmock.h>

#include <cmath>

#include "records/fatal_error.h"
#include "support/files.h"
#include "transport/mixture_averaged.h"
#include "transport/multicomponent.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

gas::WorkArrays atomsNamed(const std::vector<std::string>& names) {
    gas::WorkArrays work = gas::CKINIT(std::ssize(names), 0);
    for (int k = 0; k < std::ssize(names); ++k) {
        const double mass = names[k] == "THIRD" ? 0 : 4;
        gas::storeSpecies(k + 1, {names[k], mass, {300, 1000, 4000}, {2.5}, {2.5}}, work);
    }
    return work;
}

TEST(Database, TakesTheFirstLineOfEachWantedSpecies) {
    const support::ScratchFolder folder;
    support::writeFile("tran.dat",
                       "! comment\n\nOTHER rubbish\nCH2 1 144 3.8 0 0 0\r\n"
                       " ch2(s)\t2 5.724D2 2.605E0 1.8 .5 4!remark\nCH2 damaged");
    const std::vector<std::string> names{"CH2(S)", "CH2"};
    EXPECT_THAT(transport::readDatabase("tran.dat", names),
                testing::ElementsAre(
                    testing::FieldsAre(transport::Geometry::nonlinear, 572.4, 2.605, 1.8, 0.5, 4),
                    testing::FieldsAre(transport::Geometry::linear, 144, 3.8, 0, 0, 0)));
    EXPECT_FALSE(std::filesystem::exists("specie_mancanti.ris"));
}

TEST(Database, RefusesDamageWithAMessage) {
    const support::ScratchFolder folder;
    const gas::WorkArrays species = atomsNamed({"HE"});
    const auto fit = [&] { transport::FITTRAN(species); };
    EXPECT_THAT(fit, ThrowsMessage<records::FatalError>(HasSubstr("Cannot read")));

    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {"HE 0 10.2 2.576 0 0", "line 1: six numbers must follow the name.\nHE 0 10.2"},
             {"HE 0 10 2 2.576 0 0 0", "six numbers"},
             {"HE 0 NaN 2.576 0 0 0", "\"NaN\" is not a number"},
             {"HE 1.5 10.2 2.576 0 0 0", "geometry"},
             {"HE 0 10.2 0 0 0 0", "must be positive"},
             {"HE 0 10.2 2.576 0 0 -1", "negative"},
             {"HE 0 1E300 2.576 0 0 0", "HE give no usable"},
             {"HE 0 10.2 1E-100 0 0 0", "HE give no usable"},
             {"HE 0 10.2 2.576 1E200 0 0", "HE give no usable"}}) {
        support::writeFile("tran.dat", line);
        EXPECT_THAT(fit, ThrowsMessage<records::FatalError>(HasSubstr(message))) << line;
    }
}

TEST(Database, ListsTheMissingSpecies) {
    const support::ScratchFolder folder;
    support::writeFile("tran.dat", "HE 0 10.2 2.576 0 0 0\n");
    const gas::WorkArrays species = atomsNamed({"NE", "HE", "THIRD", "AR"});
    EXPECT_THAT([&] { transport::FITTRAN(species); },
                ThrowsMessage<records::FatalError>(HasSubstr("specie_mancanti.ris")));
    EXPECT_EQ(support::readFile("specie_mancanti.ris"), "NE\nAR\n");
}

TEST(Fits, ServeOneGasAndAnyNumberOfLightOnes) {
    const support::ScratchFolder folder;
    for (const int count : {1, 12}) {
        std::vector<std::string> names;
        std::string database;
        for (int k = 0; k < count; ++k) {
            database += names.emplace_back("HE" + std::to_string(k)) + " 0 10.2 2.576 0 0 0\n";
        }
        support::writeFile("tran.dat", database);
        const gas::WorkArrays species = atomsNamed(names);
        transport::WorkArrays work = COMPACT(transport::FITTRAN(species));
        EXPECT_EQ(work.fits.lightGases.size(), count);

        // Helium under any number of names: 1.55e4 erg/(cm s K) and 1.7 cm2/s are measured.
        const std::vector<double> X(count, 1.0 / count);
        std::vector<double> values(count);
        EXPECT_NEAR(MCACON(300, X, work), 1.55e4, 300);
        EXPECT_NEAR(MCMCDT(300, X, work, species, values), MCACON(300, X, work), 5);
        EXPECT_NEAR(values[0], 0, 1e-18);
        MCADIF(1013250, 300, X, work, values);
        EXPECT_NEAR(values[0], 1.7, 0.1);
    }
}

}  // namespace
