// The solver's optional running commentary, for finding out why a problem does not converge.
#pragma once

#include <string_view>

namespace records {
class TextFile;
}

namespace equilibrium {

struct Residuals;
struct State;
struct Work;

struct Monitor {
    enum class Level {
        silent,
        summary,  ///< The trials of the iterations on temperature and pressure.
        detail    ///< Also the initialiser and every pass of the element-potential solver.
    };

    Level MONLEV = Level::silent;
    records::TextFile* MONUNIT = nullptr;  ///< May be null only while silent.

    /// Plain lines, written from the level of their name on.
    void summary(std::string_view text) const;
    void detail(std::string_view text) const;

    // The iterations on the state.
    void stateTrial(int mode, int trial, const State& state) const;
    void stateConverged(int mode) const;
    void adjustments(std::string_view label, double dT, double dP) const;
    void detonationTrial(int trial, const State& state, double enthalpyMismatch,
                         double impulseMismatch) const;

    // The initialiser.
    void absentAtom(const Work& work, int atom) const;
    void absentSpecies(std::string_view name) const;
    void distribution(const Work& work) const;
    void targets(const Work& work) const;
    void targetTooLarge(std::string_view name) const;
    void baseSet(const Work& work) const;

    // The element-potential iteration.
    void problem(const Work& work) const;
    void pass(const Work& work, const Residuals& residuals) const;
};

}  // namespace equilibrium
