// What the harnesses of the pre-processor's readers share: the species of the example schemes, for
// readers that need a scheme to read into, and a check of what a reader made of its input.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "preprocessor/console.h"
#include "preprocessor/options.h"
#include "preprocessor/scheme/scheme.h"
#include "records/output_file.h"

namespace fuzz {

/// The species of examples/schemes/pyrolysis.thermo (the own format), read once per process; the
/// scheme holds no statements. Copy it for each input.
const preprocessor::Scheme& pyrolysisSpecies();

/// The species of examples/schemes/hydrogen.thermo (the interchange format), read likewise.
const preprocessor::Scheme& hydrogenSpecies();

/// RDTHERMO or CKTHERM.
using ThermoReader = preprocessor::THERMTAB (*)(const std::string&, records::TextFile&,
                                                preprocessor::Console&);

/// The harness of a reader of thermodynamic files: reads the input as the file, and makes of it
/// the table of species that the reactions are read into.
void readThermoFile(std::span<const std::byte> input, ThermoReader read);

/// A kinetic file to be written to the work folder.
struct KineticText {
    std::string_view name;
    std::string_view text;
};

/// Reads the files, in turn, into a copy of `species`, as the work file would list them.
preprocessor::Scheme readKineticFiles(const preprocessor::Scheme& species,
                                      std::span<const KineticText> files,
                                      const preprocessor::Options& options,
                                      records::TextFile* echo = nullptr);

/// The harness of a reader of reactions. The input's first byte holds the choices of the run: bit 0
/// is the option n (no search for repeated reactions), bit 1 asks for the echo file, bit 2 reads
/// the file twice, as a work file may list one kinetic file twice. The rest is the kinetic file.
void readReactions(std::span<const std::byte> input, const preprocessor::Scheme& species,
                   bool interchangeSyntax);

/// Throws std::logic_error unless every number of the scheme's statements is finite: the readers
/// refuse numbers beyond the range of doubles, so a NaN or an infinity is of their own making.
void requireFiniteNumbers(const preprocessor::Scheme& scheme);
/// The same for the species of a thermodynamic file.
void requireFiniteNumbers(const preprocessor::THERMTAB& table);

}  // namespace fuzz
