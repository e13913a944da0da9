// Published mechanisms and the example schemes, compiled as they stand.
#include "preprocessor/fixture.h"

namespace preprocessor {
namespace {

using support::readFile;

class Published : public Pravik {
protected:
    void SetUp() override { SKIP_WITHOUT_SHARED_DATA(); }

    static std::string shared(const std::string& name) {
        return readFile(support::dataFile("mechanisms/" + name));
    }

    CompiledScheme compileShared(const std::string& name) {
        thermo_ = shared(name + "_thermo.dat");
        return compile("-kn", {shared("units.kin"), shared(name + ".inp")});
    }
};

TEST_F(Published, GriMechHasItsKnownSize) {
    const auto scheme = compileShared("gri30");
    EXPECT_EQ(scheme.NR(), 325);
    EXPECT_EQ(scheme.NS(), 54);
    EXPECT_EQ(scheme.ITHIRD, 53);
    EXPECT_EQ(scheme.falloffs.size(), 41);
    EXPECT_EQ(scheme.entries.size(), 1370);
    EXPECT_EQ(std::filesystem::file_size("t.BIN"), 85590);
    EXPECT_EQ(compileShared("dodecane").NR(), 553);
}

TEST_F(Published, ExportsCompileBackToTheSameScheme) {
    extraOutput_ = true;
    for (const char* name : {"gri30", "dodecane"}) {
        const auto first = compileShared(name);
        thermo_ = readFile("t.CKT");
        const auto second = compile("-kn", {shared("units.kin"), readFile("t.CKI")});
        expectSameReactions(second, first, 5.1e-4);
        for (const auto& species : first.species)
            EXPECT_THAT(second.species, testing::Contains(species));
    }
}

TEST_F(Pravik, TheExampleSchemesCompileWithoutDoubles) {
    std::filesystem::copy(support::sourceFile("examples/schemes"), ".");
    for (const auto& [options, work] : {std::pair{"-kn", "hydrogen.wrk"}, {"-", "pyrolysis.wrk"}}) {
        EXPECT_THAT(runWith({options, work}).console, testing::EndsWith(".BIN FILE... DONE\n"));
    }
}

}  // namespace
}  // namespace preprocessor
