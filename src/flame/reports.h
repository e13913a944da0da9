// The reports that end a flame.
#pragma once

#include "flame/solution.h"
#include "run/run.h"

namespace flame {

/// Writes the state of every point to the .RIS and .SEL files, with its flux analysis if reactor
/// 1 has COSV 1. A run with sensitivities gets no such report. `PRES` is in dyn/cm2.
void PRINTREAZ(run::Run& run, const Solution& solution, double PRES);

/// Writes "ksym.bin": the reacting state's total concentration and the species' names.
void SYMBW(const run::Run& run);

}  // namespace flame
