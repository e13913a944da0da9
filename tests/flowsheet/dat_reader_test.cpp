// The DAT reader: options, sequences, streams, equipment, start states, and what it refuses.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "flowsheet/described_run.h"
#include "records/fatal_error.h"

namespace {

using run::EntryKind;
using testing::ElementsAre;
using testing::HasSubstr;

std::string repeated(std::string_view text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

std::string row(std::string_view name, std::string_view value) {
    return fmt::format(" {:25}{}\n", name, value);
}

TEST(DatReader, ReadsOptionsAndSkipsWhatEachKeywordSkips) {
    const DescribedRun run(
        "! comment\r\nTITLE\r\nABCDEFGHIJKL more\nSPKEY O2 IVODE 1\n"
        "RECOR CH4 RECOR OH\n\n N2 DTMAX -1 STKEY -4 RSTMX=2 SOOT 2 SENS 2.9\n"
        "CONVERGENCE SUB MAXIT 7 ERROR 0.5\nEXPER data\n1 2 EOF\nIVODE 2\nEOF\nnever read");
    EXPECT_EQ(run.header.TITLE, "ABCDEFGHIJ");
    EXPECT_EQ(run.options.ISPKEY, O2);
    EXPECT_EQ(run.options.IVODE, 3);
    EXPECT_THAT(run.options.IRECOR, ElementsAre(OH, N2));
    EXPECT_EQ(run.options.DTMAX, 3000);
    EXPECT_EQ(run.options.STKEY, 0);
    EXPECT_EQ(run.options.RSTMX, 2);
    EXPECT_EQ(run.options.ISENS, 2);
    EXPECT_EQ(run.soot.ISOOT, run::SootModel::sectional);
    EXPECT_EQ(run.sequence.MAXIT, 7);
    EXPECT_EQ(run.sequence.TOLCONV, 0.5);
    EXPECT_THAT(run.files.STR.contents(), HasSubstr(fmt::format("\n {:80}\n", "! comment")));
    EXPECT_THAT(run.files.STR.contents(), Not(HasSubstr("never read")));
}

TEST(DatReader, TheLastOfTooManyRecordedSpeciesTakesTheLastPlace) {
    const DescribedRun run("RECOR\n" + repeated("O2\n", 31) + "OH");
    EXPECT_EQ(run.options.NRECOR(), 30);
    EXPECT_EQ(run.options.IRECOR.back(), OH);
}

TEST(DatReader, ReadsTheSequenceAndItsUnits) {
    const DescribedRun run(
        "SEQUE REACTOR 2.9 TEAR 5 SPLIT 4 ENDLO\n"
        "EQUIP REACT 2 TYPE 3 VOLU 9 EQUIP\nREACTOR 2 TYPE 12 TEMPERATURE 1000 CONH CONP NPAS 3.7\n"
        "EQUIP SPLIT 4 OUTP 6 0.3\n7 0.7 INPU 5 EQUIP MIXER 3 OUTP 5 INPU 1 2\n! and\n4");
    EXPECT_EQ(run.sequence.entries, (std::vector<run::SequenceEntry>{{EntryKind::mixer, 99},
                                                                     {EntryKind::reactor, 2},
                                                                     {EntryKind::tear, 5},
                                                                     {EntryKind::splitter, 4},
                                                                     {EntryKind::endLoop, 0}}));
    const auto& reactor = run.units.RP.at(2);
    EXPECT_EQ(reactor.TYPE, run::ReactorType::equilibrium);
    EXPECT_EQ(reactor.TEMP, 1000);
    EXPECT_EQ(reactor.NPAS, 3);
    EXPECT_EQ(reactor.VOLU, 0);
    EXPECT_TRUE(run.equilibriumMode.CONH && run.equilibriumMode.CONP);
    EXPECT_EQ(run.units.SPLP.at(4).inlet, 5);
    EXPECT_EQ(run.units.SPLP.at(4).outlets.at(1).fraction, 0.7);
    EXPECT_THAT(run.units.MIXP.at(3).inlets, ElementsAre(1, 2, 4)) << "the file ends in this list";
}

TEST(DatReader, StreamsBecomeMassFractionsAndFuelsGetTheirAir) {
    const double nitrogen = 2 * 0.79 / 0.21;  // Per mole of methane.
    const double total = 16 + 64 + 28 * nitrogen;
    const double airPerKilogram = 2 / 0.21 * 28.84 / 16;
    const struct {
        const char* text;
        double methane, oxygen, massFlow;
    } cases[] = {{"RATE 2 CH4 2 O2 6", 0.25, 0.75, 2},
                 {"RATE 2 CH4 2 O2 3 MOLE", 0.25, 0.75, 2},
                 {"RATE 2 FI 1 MOLE CH4 1", 16 / total, 64 / total, 2 * (1 + airPerKilogram)},
                 {"RATE 2 FI 1 MOLE CH4 100", 16 / total, 64 / total, 2 * (1 + airPerKilogram)},
                 {"RATE 2 FI 1 CH4 1", 16 / total, 64 / total, 2 * (1 + airPerKilogram)},
                 {"FI 1 MOLE CH4 1", 16 / total, 64 / total, 16 * (1 + airPerKilogram)},
                 {"RATE 2 FI 2 CH4 1", 32 / (total + 16), 64 / (total + 16), 2 + airPerKilogram}};
    for (const auto& [text, methane, oxygen, massFlow] : cases) {
        SCOPED_TRACE(text);
        DescribedRun run(fmt::format("STREA 1 {}", text));
        EXPECT_NEAR(run.stream(1).massFractions[CH4], methane, 1e-12);
        EXPECT_NEAR(run.stream(1).massFractions[O2], oxygen, 1e-12);
        EXPECT_NEAR(run.stream(1).massFlow / massFlow, 1, 1e-7);
    }
}

TEST(DatReader, EachStartStateUsesItsOwnRowNames) {
    const DescribedRun run("OMOUT\n! one\n" + row("O2", "0.25") + row("N2", "75000") +
                           row("T", "1000.") + "\n! two\n" + row("N2", "0.12345-100") +
                           row("O2", " 0.10000E+01") + row("TEMPX", "900.") + row("ROMXX", "0.5") +
                           "\n! the end\n");
    ASSERT_EQ(run.options.OMT.size(), 2U);
    const auto& first = run.options.OMT[0];
    EXPECT_THAT(first.massFractions, ElementsAre(0, 0.25, 0.75, 0, 0, 0, 0, 0));
    EXPECT_EQ(first.temperature, 1000);
    const auto& second = run.options.OMT[1];
    EXPECT_THAT(second.massFractions, ElementsAre(0, 1, 0.12345e-100, 0, 0, 0, 0, 0));
    EXPECT_EQ(second.temperature, 900);
    EXPECT_EQ(second.density, 0.5);
}

TEST(DatReader, StartStatesReadBackAsARunWritesThem) {
    const std::string gas = " ! 1 Jan 2024, SCHEME: INERT CSTR N.  1, REACTOR N.  1\n" +
                            row("OH", " 0.10000E+01") + row("TEMPX", " 0.20000E+04");
    const DescribedRun twoEquation("SOOT 1\n OMOUT\n" +
                                   repeated(gas + row("LIND1", "0.1") + row("LIND2", "0.2"), 7));
    EXPECT_EQ(twoEquation.options.OMT.at(6).temperature, 2000);
    EXPECT_THAT(twoEquation.options.OMT.at(6).soot, ElementsAre(0.1, 0.2));

    const DescribedRun sectional("SOOT 2\n OMOUT\n" + gas + row("NCOMP", " 2") + row("NMOM", " 0") +
                                 row("NV  1", "1.") + row("NV  2", "2.") + row("NV  3", "3."));
    EXPECT_EQ(sectional.options.OMT.at(0).massFractions[OH], 1);
    EXPECT_EQ(sectional.options.OMT.at(0).temperature, 2000);
    EXPECT_THAT(sectional.options.OMT.at(0).soot, ElementsAre(1, 2, 3));
}

TEST(DatReader, RefusesBadInputAndSaysWhy) {
    const std::pair<std::string, const char*> cases[] = {
        {"stream 1", "---UNKNOWN CODE NAME---strea"},
        {"\n! comment\nSOOTX 1", "ERROR AT LINE 5"},
        {"EQUIP REACT 1 TYPE 4 NORV 3", "USE \"TSTEP\" INSTEAD."},
        {"EQUIP PUMP 1", "---UNKNOWN CODE NAME---PUMP"},
        {"TITLE SIXTEENCHARACTER", "ERROR IN INPUT FILE"},
        {"STREA 1 TEMP\n300", "ERROR AT LINE 3"},
        {"DTMAX x", "ERROR IN INPUT FILE DTMAX"},
        {"SPKEY C2H6", "UNKNOWN SPECIES C2H6"},
        {"DENTE", "not compatible with \"dente\" option"},
        {"IVODE 4", "IVODE MUST BE FROM 1 TO 3"},
        {"SOOT 3", "SOOT MUST BE FROM 0 TO 2"},
        {"STKEY 1E30", "TOO LARGE"},
        {"SEQUE REACT 99", "ERROR! EQUIPMENT UNKNOWN IN SEQUENCE"},
        {"SEQUE REACT 0", "UNIT NUMBERS RUN FROM 1 TO 100"},
        {"EQUIP MIXER 101", "UNIT NUMBERS RUN FROM 1 TO 100"},
        {"SEQUE TEAR 0", "ERROR AT LINE 3"},
        {"SEQUE TEAR 1 MIXER 99", "TEAR WITHOUT ENDLO"},
        {"SEQUE TEAR 1 SEQUE ENDLO", "ENDLOOP wrongly positioned"},
        {"SEQUE\n" + repeated("MIXER 99\n", 150), "EXCESSIVE NUMBER OF UNITS (MAX=150)"},
        {repeated("STREA 1 AR 1\n", 160), "ERROR AT LINE 162"},
        {"STREA 1 TEMP 300 THIRD 1", "STREAM 1 HAS NO SPECIES"},
        {"STREA 1 CH4 1 FI 0", "FI MUST BE POSITIVE"},
        {"STREA 1 CH4 1 FI 1E-300", "FI MUST NOT BE BELOW 1E-06"},
        {"STREA 1 CH4 1E308 O2 1E308", "THE AMOUNT OF A SPECIES MUST NOT BE ABOVE 1E+30"},
        {"STREA 1 RATE 1E308 FI 1 CH4 1", "RATE MUST NOT BE ABOVE 1E+30 WITH FI"},
        {"STREA 1 CH4 1 O2 9 FI 1", "TOO MUCH OXYGEN"},
        {"STREA 1 AR 1 TEMP 1E300", "TEMP MUST NOT BE ABOVE"},
        {"STREA 1 AR 1 PRES -1", "NEGATIVE TEMP OR PRES"},
        {"STREA 1 AR 1 TEMP 1E-300", "TEMP BELOW 1 K IN STREAM 1"},
        {"STREA 1 AR 1 RATE -1", "RATE MUST NOT BE BELOW 0"},
        {"EQUIP REACT 1 TYPE 13", "UNKNOWN REACTOR TYPE"},
        {"EQUIP REACT 1 NPAS 2000000000", "NPAS MUST NOT BE ABOVE 100000"},
        {"EQUIP REACT 1 NCIC 2000000000", "NCIC MUST NOT BE ABOVE 100000"},
        {"CONVE MAXI 2000000000", "MAXI MUST NOT BE ABOVE 100000"},
        {"EQUIP REACT 1 TOLM 1E20", "TOLM MUST NOT BE ABOVE 1"},
        {"EQUIP REACT 1 SEQUE REACT 1", "NO TYPE FOR REACTOR 1"},
        {"EQUIP MIXER 1 INPU\n" + repeated("1\n", 40), "ERROR AT LINE 43"},
        {"EQUIP SPLIT 1 OUTP\n" + repeated("1 0.05\n", 20), "TOO LONG (MAX=19)"},
        {"EQUIP SEPAR 1 OUTP 2 FRAC 2\n" + repeated("AR 0\n", 17), "TOO LONG (MAX=16)"},
        {"EQUIP SEPAR 1 OUTP 2 FRAC 3", "flusso sconosciuto 3"},
        {"EQUIP SEPAR 1 OUTP 2 FRAC 2 AR 1", "must be supplied in SEPARATOR !"},
        {"EQUIP SEPAR 1 OUTP 2 FRAC 2 AR 1E308 AR 1E308", "A FRACTION MUST NOT BE ABOVE 1E+30"},
        {"OMOUT\n" + repeated("!\n" + row("TEMPX", "1."), 6), "PROBABILE ERRORE IN OMOUT"},
        {"OMOUT\n" + row("TEMPX", "1."), "MUST COME FIRST"},
        {"OMOUT\n!\n" + row("TEMPX", "hot"), "HOLD NO NUMBER"},
        {"OMOUT\n!\n" + row("O2", "-0.5") + row("TEMPX", "1."), "O2 IS OUT OF RANGE"},
        {"OMOUT\n!\n" + row("NCOMP", "9") + row("NMOM", "9"), "TOO FEW SOOT VALUES"},
    };
    for (const auto& [dat, message] : cases) {
        SCOPED_TRACE(dat);
        testing::internal::CaptureStdout();
        EXPECT_THROW(DescribedRun{dat}, records::FatalError);
        EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr(message));
    }
}

}  // namespace
