// The course of a flame calculation: problem after problem, each in one or two passes.
#include "flame/driver.h"

#include "flame/anchor.h"
#include "flame/continuation.h"
#include "flame/keywords.h"
#include "flame/pass.h"
#include "flame/reports.h"
#include "flame/restart_file.h"
#include "flame/sensitivities.h"
#include "flame/starting_profiles.h"
#include "flame/stop.h"
#include "records/floating_point.h"

namespace flame {
namespace {

class FLDRIV {
public:
    FLDRIV(run::Run& run, Mixture& mixture, records::LineReader keywords, records::TextFile& output)
        : run_(run),
          mixture_(mixture),
          output_(output),
          reader_(std::move(keywords), gas::CKSYMS(mixture.gas), run.scheme.ITHIRD, output),
          solver_{bvp::BVSOLV({&output, &run.files.log()})} {
        options_.SENSON = run.options.wantsSensitivities();
    }

    void solveAll() {
        reader_.RDKEY(options_);
        startFirstProblem();
        solveProblem();
        while (options_.CNTNON) {
            announceContinuation();
            reader_.RDKEY(options_);
            continueFromSolution();
            solveProblem();
        }
        RESTART{solution_, options_.PRES}.write();
        run::ZLKR_WARNING("Stampa FTN02 in corso ...");
        PRINTREAZ(run_, solution_, options_.PRES);
        SYMBW(run_);
        heatSensitivities_.close();
    }

private:
    void startFirstProblem() {
        if (options_.RSTRON) throw Stop("FATAL ERROR, NOT A SOLUTION ON RESTART FILE");
        solution_ = START(options_, mixture_.gas);
        if (!run_.files.IRESTART) return;

        RESTART restart = RESTART::read(solution_.KK);
        solution_ = std::move(restart.solution);
        options_.PRES = restart.PRES;
        if (options_.ISBURNER) return;
        solution_.JFIX = pointAtTemperature(solution_, options_.TFIX);
        if (!solution_.JFIX) solution_.JFIX = pointNearestTemperature(solution_, options_.TFIX);
    }

    void announceContinuation() {
        output_.write<"(/////)">();
        for (int line = 0; line < 5; ++line) {
            output_.list(" ////////////////// CONTINUING TO NEW PROBLEM /////////////");
        }
        output_.write<"(/////)">();
    }

    void continueFromSolution() {
        if (options_.JJRGON && solution_.NPTS() > options_.JJRG) {
            PRREGD(solution_, options_, run_.scheme.ITHIRD, output_);
        }
        RESTRT(solution_, options_);
    }

    void solveProblem() {
        if (options_.ENERGYON) {
            if (!options_.NOFT) solveAtGivenTemperatures();
            announce(" FLDRIV: FINISHED FIXED TEMPERATURE, ADDING ENERGY EQUATION");
            if (options_.TIM2ON) {
                options_.NTIME1 = options_.NTIME2;
                options_.DTTIME1 = options_.DTTIME2;
            }
        }
        if (options_.ENERGYON || !options_.NOFT) solveAndRefine();
        computeSensitivities();
    }

    /// This pass only improves the guess for the next, so its failure ends nothing.
    void solveAtGivenTemperatures() {
        FLAMEOPTS burner = options_;
        burner.ISBURNER = true;
        burner.ENERGYON = false;
        solvePass(solver_, mixture_, burner, Grid::fixed, solution_, output_);
    }

    void solveAndRefine() {
        const bvp::REPORT report =
            solvePass(solver_, mixture_, options_, Grid::refined, solution_, output_);
        if (report == bvp::REPORT::noSolution) {
            throw Stop(" FATAL ERROR, THE FLAME DID NOT CONVERGE");
        }
        if (report == bvp::REPORT::unresolved) {
            constexpr std::string_view warning =
                "     BVSOLV requires more mesh points, but NMAX too small";
            output_.list(warning);
            run::ZLKR_WARNING(warning);
        }
    }

    void computeSensitivities() {
        if (options_.SENSON) {
            run_.files.log().list("Performing sensitivity analysis");
            REASEN(mixture_, options_, solution_, solver_.ABAND, run_.options.IRECOR,
                   run_.files.SNY.value(), run_.files.soot.back());
            run_.files.log().list("Sensitivity analysis completed");
            announce(" SENSITIVITY CALCULATION COMPLETE");
        }
        if (options_.HSENON) {
            REHSEN(mixture_, options_, solution_, solver_.ABAND, heatSensitivities_);
            announce(" H SENSITIVITY CALCULATION COMPLETE");
        }
    }

    void announce(std::string_view text) { output_.write<"(/,A,/)">(text); }

    run::Run& run_;
    Mixture& mixture_;
    records::TextFile& output_;
    records::TextFile heatSensitivities_{"hsen.ris", records::OpenMode::onFirstWrite};
    KeywordReader reader_;
    Solver solver_;
    FLAMEOPTS options_;
    Solution solution_;
};

/// The block that opens "premix.out". Its figures are fixed; the arrays are sized to the scheme.
void printArraySizes(records::TextFile& output) {
    output.list("          ASSEGNAMENTI DI VETTORI");
    output.list();
    output.list("   LOGICAL    ", 1000);
    output.list("   INTEGER    ", 1501);
    output.list("   REAL       ", 573003);
    output.list("   CHARACTER  ", 1500);
    output.list();
}

}  // namespace

void FIAMMA(run::Run& run) {
    Mixture mixture(run.scheme, run.state);
    records::ByteFile("save.bin", records::OpenMode::append).close();
    std::optional<records::LineReader> keywords = records::LineReader::open("premix.inp");
    if (!keywords) run::fail("Cannot read the flame's keyword file premix.inp");
    records::TextFile output("premix.out");
    printArraySizes(output);

    // The residuals of a wild trial may overflow; the solver rejects what is not finite.
    const records::MaskedFloatingPointFaults masked;
    try {
        FLDRIV(run, mixture, std::move(*keywords), output).solveAll();
    } catch (const Stop& stop) {
        output.list(stop.what());
        throw;
    }
    output.close();
}

}  // namespace flame
