// What happens after every integration step: the profile files, the console line, the
// sensitivities and the temperature limit.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "reactors/model.h"
#include "reactors/selectivity.h"
#include "reactors/sensitivity.h"

namespace reactors {

/// Writes a point to the .DTM and .BDT files.
void writeProfileRecords(run::Run& run, const ProfilePoint& point, const Selectivities& yields);

/// The step hook of one unit. It numbers the steps of all the integrations that it serves.
class StepOutput {
public:
    explicit StepOutput(Model& model) : model_(model), yields_(model.unit.run.scheme) {}

    /// Handles the step that has reached the state `y` at `TIND`.
    void PRINTO(double TIND, std::span<double> y);

    /// Ends the run, successfully, if the state last refreshed is hotter than `DTMAX`.
    void enforceTemperatureLimit(double TIND) const;

    /// Makes the sensitivities and their file start afresh at the next step. Needed whenever the
    /// model's variables change or its independent variable is set back.
    void restartSensitivities() { sensitivities_.reset(); }

private:
    bool switchedOff() const { return unit_.parameters.JGRA == 3; }
    void advanceSensitivities(double TIND, std::span<double> y);
    void writeRecords(const ProfilePoint& point);
    void writeThresholdRecord(const ProfilePoint& point);
    void writeReferenceRecord(ProfilePoint point);

    /// The .RTM file gets a unit's first record and the first one at or after `RSTMX`.
    enum class ThresholdRecords { noneWritten, firstWritten, complete };

    Model& model_;
    Unit& unit_ = model_.unit;
    run::Run& run_ = unit_.run;
    Selectivities yields_;
    std::optional<Sensitivities> sensitivities_;
    std::vector<double> overshoot_;
    int NSTEP_ = 0;
    ThresholdRecords IRTMSTATE_ = ThresholdRecords::noneWritten;
};

}  // namespace reactors
