// The command line, the console and the stream table of a run.
#include "run/run.h"

#include <gmock/gmock.h>

#include "records/fatal_error.h"
#include "support/files.h"
#include "support/inert_scheme.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, TellsTheSootFileFromTheRestartWord) {
    const support::ScratchFolder folder;
    support::writeFile("k", "");
    support::writeFile("d", "");
    const struct {
        Arguments arguments;
        std::string sootFile;
        bool restart;
    } cases[] = {{{"k", "d"}, "", false},
                 {{"k", "d", "RESTART"}, "", true},
                 {{"k", "d", "s"}, "s", false},
                 {{"k", "d", "s", "restart"}, "s", true},
                 {{"k", "d", "restart", "x"}, "restart", false}};
    for (const auto& [arguments, sootFile, restart] : cases) {
        const auto command = run::parseCommandLine(arguments);
        EXPECT_EQ(command.SOOTFILE, sootFile);
        EXPECT_EQ(command.IRESTART, restart) << arguments.back();
    }
}

TEST(CommandLine, TheBaseNameEndsAtTheFirstPointOfTheLastComponent) {
    EXPECT_EQ(run::baseName("case.new.DAT"), "case");
    EXPECT_EQ(run::baseName("./a.dat"), "./a");
    EXPECT_EQ(run::baseName("../v1.2/a.dat"), "../v1.2/a");
    EXPECT_EQ(run::baseName("case"), "");
    EXPECT_EQ(run::baseName(std::string(100, 'x') + ".dat"), std::string(100, 'x'));
}

TEST(Console, ShowsProgressAndDateInFixedColumns) {
    testing::internal::CaptureStdout();
    run::ZLKR_MESSAGE(12, 0.05, 1234.5678, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " Step n^    12  Time 0.50000E-01   Temperature 1234.568  Conversion 0.50000    \n");

    std::tm noon{};
    noon.tm_year = 124;
    noon.tm_mon = 2;
    noon.tm_mday = 3;
    noon.tm_hour = 12;
    EXPECT_EQ(run::THEDATE(std::mktime(&noon)), "  3 Mar 2024              ");
}

TEST(StreamTable, AppendsNewNumbersUpToItsLimit) {
    run::Run run{kinetics::KINDATA(support::inertScheme())};
    const run::Stream& first = run.stream(700);
    for (int slot = 1; slot < run::maxStreams; ++slot) EXPECT_EQ(run.INDEXSTREAM(slot), slot);
    EXPECT_EQ(&run.stream(700), &first);
    EXPECT_THROW(run.stream(701), records::FatalError);
    EXPECT_THAT(run.files.log().contents(), testing::HasSubstr("maximum allowed 160"));
}

}  // namespace
