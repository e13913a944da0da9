// A reactor's reports for people: the .RIS and .SEL files, and the OMOUT block of the .NEW file.
// Whatever takes a unit writes only if that unit prints.
#pragma once

#include <string_view>

#include "reactors/integrator.h"
#include "reactors/model.h"
#include "reactors/selectivity.h"

namespace reactors {

void writeUnderlined(records::TextFile& file, std::string_view title);

/// The name of the reactor type.
void writeTitle(const Unit& unit, std::string_view title);

/// The state and the composition of the gas from which a unit starts at `time`, s.
void writeInitialConditions(const Unit& unit, const Inlet& start, double time = 0);

/// The tolerances and options of an integration, and its initial conditions at `time`, s.
void writeStartReport(const Unit& unit, const Inlet& start, double time = 0);

/// One output point of the model's current state, with the flux analysis if `COSV` asks for it.
/// For a flame unit, `TIMEP` is shown as a position in cm, and the counts are left out.
void ZLKROUT(Model& model, const ProfilePoint& point, const Selectivities& yields,
             const IntegratorCounts& counts);

/// The same for an equilibrium, which has no residence time and no integrator.
void writeEquilibriumPoint(Unit& unit, const ProfilePoint& point, const Selectivities& yields);

/// The model's current state, in the form that the OMOUT section of a DAT file accepts.
void writeOmoutBlock(const Model& model);
void writeOmoutRow(records::TextFile& NEW, std::string_view name, double value);

/// Analyses the reaction fluxes of the reacting state for the .RIS file, and with SENS 2 for the
/// .FLU file, where they are stamped `FLUXTIME`.
void recordFluxes(Unit& unit, double FLUXTIME);

}  // namespace reactors
