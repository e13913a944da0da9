// The units that do not react: mixer, splitter and separator.
#pragma once

#include "run/run.h"

namespace flowsheet {

/// Joins the inlets of mixer `unit` adiabatically, at the pressure of the last one. An inlet
/// without a temperature or pressure gets 300 K or 1 atm; the former also fixes the outlet at 300
/// K.
void MIXER(run::Run& run, int unit);

/// Divides the mass flow of the inlet of splitter `unit` among its outlets.
void SPLIT(run::Run& run, int unit);

/// Sends each outlet of separator `unit` its fraction of every species.
void SEPARATOR(run::Run& run, int unit);

}  // namespace flowsheet
