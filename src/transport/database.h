// The molecular parameters of kinetic theory, and the reader of their database "tran.dat".
#pragma once

#include <span>
#include <string>
#include <vector>

namespace transport {

enum class Geometry { atom = 0, linear = 1, nonlinear = 2 };

/// One line of the database, in its units.
struct Molecule {
    Geometry geometry = Geometry::atom;
    double wellDepth = 0;             ///< Lennard-Jones epsilon/k, K.
    double diameter = 0;              ///< Lennard-Jones sigma, angstrom.
    double dipoleMoment = 0;          ///< debye
    double polarizability = 0;        ///< cubic angstrom
    double rotationalRelaxation = 0;  ///< Collision number at 298 K.
};

/// The parameters of the named species, in their order. Throws records::FatalError for a missing
/// file, a faulty line of one of these species, or species that have no line; the names of the
/// last are first written to "specie_mancanti.ris".
std::vector<Molecule> readDatabase(const std::string& path, std::span<const std::string> names);

}  // namespace transport
