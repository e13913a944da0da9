// The keywords of the sectional model, and the checks that tie them together.
#include "soot/sectional_file.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "run/streams.h"
#include "soot/constants.h"
#include "soot/reaction_lines.h"

namespace soot {

namespace {

constexpr std::size_t maxStartSpecies = 19;
constexpr std::size_t maxGrowthReactions = 49;
constexpr int maxAtoms = 1'000'000;

static_assert((maxClasses + 1) * (maxOrder + 1) <= run::maxSootValues);

class KeywordReader {
public:
    KeywordReader(std::string_view text, const kinetics::KINDATA& scheme)
        : file_(text), scheme_(scheme) {}

    SOOTMODEL read() {
        for (auto keyword = nextKeyword(); keyword != "END"; keyword = nextKeyword()) {
            readClassKeyword(keyword);
            readSurfaceKeyword(keyword);
        }
        findSurfaceSpecies();
        checkSizes();
        checkReferences();
        checkSurface();
        sumGrowthUnitGroups();
        return model_;
    }

private:
    std::string_view nextKeyword() {
        while (file_.atLineEnd()) file_.nextLine();
        return file_.DATO();
    }

    void readClassKeyword(std::string_view keyword) {
        if (keyword == "nr") NRSOOT_ = file_.integer("nr", 0, maxReactions);
        if (keyword == "nc") NC_ = file_.integer("nc", 1, maxClasses);
        if (keyword == "nm") model_.NM = file_.integer("nm", minOrder, maxOrder);
        if (keyword == "dcw") readGrowthUnit();
        if (keyword == "par") readGroupEnthalpies();
        if (keyword == "start") readStartSpecies();
        if (keyword == "racc") readGrowthReactions();
        if (keyword == "specie") readClasses();
        if (keyword == "reazioni") model_.reactions = REAZIONI(file_, NRSOOT_, scheme_);
    }

    void readSurfaceKeyword(std::string_view keyword) {
        if (keyword == "lambda") model_.SLAMBDA = file_.VALORE();
        if (keyword == "siti") model_.SSITES = file_.scaledNumber();
        if (keyword == "gamma") model_.SGAMMA = file_.VALORE();
        if (keyword == "H_H2") {
            model_.HACAT.abstraction = readRate(file_);
            model_.HACAT.reverseAbstraction = readRate(file_);
        }
        if (keyword == "H") model_.HACAT.recombination = readRate(file_);
        if (keyword == "C2H2") model_.HACAT.addition = readRate(file_);
        if (keyword == "O2") model_.HACAT.oxidation = readRate(file_);
    }

    double molarMass(int nC, int nH) const {
        for (const int atoms : {nC, nH})
            file_.requireRange("a number of atoms", atoms, 0, maxAtoms);
        return nC * carbonMass + nH * hydrogenMass;
    }

    void readGrowthUnit() {
        int nC = 0;
        int nH = 0;
        file_.readRecord("the atoms of the growth unit", nC, nH);
        model_.WUNIT = molarMass(nC, nH);
        NGRP1_ = nH / 2;
        NGRP2_ = (nC - 4 * NGRP1_) / 2;
    }

    void readGroupEnthalpies() {
        file_.readRecord("the 36 numbers of par", PAR_);
        // Times the number of groups of a growth unit, up to half a million.
        constexpr double largest = 1e30;
        if (std::ranges::any_of(PAR_.front(), [](double v) { return std::abs(v) > largest; })) {
            file_.fail("a number of the first row of par is absurdly large");
        }
    }

    void readClasses() {
        model_.classes.assign(NC_, {});
        for (SootClass& sootClass : model_.classes) {
            std::array<int, 3> atoms{};  // The third is not used.
            if (file_.nextLineExceeds(std::ssize(atoms))) {
                file_.readRecord("the data of a class", atoms, sootClass.THCLASS);
            } else {
                file_.readRecord("the atoms of a class", atoms);
                file_.readRecord("the 14 coefficients of a class", sootClass.THCLASS);
            }
            sootClass.WCLASS = molarMass(atoms[0], atoms[1]);
            checkClass(sootClass);
        }
    }

    void checkClass(const SootClass& sootClass) const {
        if (sootClass.WCLASS == 0) file_.fail("a class has no atoms");
        // Per g/mol, and about a thousand times those of real molecules.
        constexpr std::array largest{1e3, 1.0, 1e-3, 1e-6, 1e-9, 1e6, 1e3};
        for (std::size_t i = 0; i < sootClass.THCLASS.size(); ++i) {
            if (std::abs(sootClass.THCLASS[i]) > largest[i % largest.size()] * sootClass.WCLASS) {
                file_.fail(fmt::format("coefficient {} of a class is absurdly large", i + 1));
            }
        }
    }

    void readStartSpecies() {
        model_.start.clear();
        do {
            requireRoom("start", model_.start.size(), maxStartSpecies);
            model_.start.push_back(
                {.ISTART = IFIND(scheme_, file_.word(), SpeciesRole::startOfCycle),
                 .ISTARTN = file_.integer("a class number", 1, maxClasses) - 1});
        } while (!file_.atLineEnd());
    }

    void readGrowthReactions() {
        model_.IRACC.clear();
        // A 0 ends the list, as the end of the line does.
        while (const int number = file_.integer("a reaction number", 0, maxReactions)) {
            requireRoom("racc", model_.IRACC.size(), maxGrowthReactions);
            model_.IRACC.push_back(number - 1);
        }
        file_.dropRestOfLine();
    }

    void requireRoom(std::string_view keyword, std::size_t entries, std::size_t limit) const {
        if (entries == limit)
            file_.fail(fmt::format("{} has more than {} entries", keyword, limit));
    }

    void findSurfaceSpecies() {
        model_.KSH = IFIND(scheme_, "H");
        model_.KSH2 = IFIND(scheme_, "H2");
        model_.KSC2H2 = IFIND(scheme_, "C2H2");
        model_.KSO2 = IFIND(scheme_, "O2");
        model_.KSOH = IFIND(scheme_, "OH");
        model_.KSCO = IFIND(scheme_, "CO");
    }

    void checkSizes() const {
        if (NC_ == 0 || model_.NM == 0) file_.fail("nc and nm must be given");
        if (model_.NC() != NC_) file_.fail("specie must follow nc");
        if (std::ssize(model_.reactions) != NRSOOT_) file_.fail("reazioni must follow nr");
    }

    void checkReferences() const {
        for (const StartSpecies& start : model_.start) {
            file_.requireRange("a class of start", start.ISTARTN + 1, 1, NC_);
        }
        for (int r = 0; r < NRSOOT_; ++r) {
            const SootReaction& reaction = model_.reactions[r];
            for (int k = NC_; k < maxClasses; ++k) {
                if (reaction.ISG[k] == 0 && reaction.ICLS.left != k) continue;
                file_.requireRange(fmt::format("a class of reaction {}", r + 1), k + 1, 1, NC_);
            }
        }
        for (const int r : model_.IRACC) {
            file_.requireRange("a reaction of racc", r + 1, 1, NRSOOT_);
            if (!model_.reactions[r].ICLS.right) {
                file_.fail(fmt::format("growth reaction {} has no class on its right", r + 1));
            }
        }
    }

    void checkSurface() const {
        const auto& [abstraction, reverse, recombination, addition, oxidation] = model_.HACAT;
        if (std::min({model_.SSITES, model_.SLAMBDA, model_.SGAMMA, abstraction.A, reverse.A,
                      recombination.A, addition.A, oxidation.A}) < 0) {
            file_.fail("siti, lambda, gamma and the rates of the surface cannot be negative");
        }
    }

    /// Only the first row, the enthalpies, enters the model.
    void sumGrowthUnitGroups() {
        const auto& enthalpy = PAR_.front();
        model_.UCOEF1 = NGRP2_ * enthalpy[3] + NGRP1_ * enthalpy[0];
        model_.UCOEF2 = NGRP2_ * enthalpy[4] + NGRP1_ * enthalpy[1];
    }

    SootFile file_;
    const kinetics::KINDATA& scheme_;
    SOOTMODEL model_;
    int NRSOOT_ = 0;
    int NC_ = 0;
    int NGRP1_ = 0;  ///< The growth unit consists of so many groups C4H2,
    int NGRP2_ = 0;  ///< and so many C2.
    std::array<std::array<double, 6>, 6> PAR_{};  ///< In each row, three numbers for either group.
};

}  // namespace

SOOTMODEL readSectionalModel(std::string_view text, const kinetics::KINDATA& scheme) {
    return KeywordReader(text, scheme).read();
}

}  // namespace soot
