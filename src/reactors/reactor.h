// The reactor unit of the flowsheet.
#pragma once

namespace run {
struct Run;
}

namespace reactors {

/// Simulates reactor `number` (1 to 100): reads its parameters and inlet stream, writes its
/// reports and stores its outlet stream. Some reactors end the whole run by throwing.
void REACTOR(run::Run& run, int number);

/// Turns the raw sensitivity file .SNY into .SEN and deletes it. Called before a run with
/// SENS 1 ends; does nothing in any other run.
void NORMALIZESENS(run::Run& run);

}  // namespace reactors
