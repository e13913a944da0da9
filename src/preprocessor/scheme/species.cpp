// The species of the thermodynamic file, and those of them that the scheme uses.
#include "preprocessor/scheme/species.h"

#include "preprocessor/failure.h"

namespace preprocessor {

namespace {

constexpr int maxMolecules = 1200;
constexpr int maxRadicals = 1300;

/// In single precision on purpose: the molar masses in existing kinetic files come from these.
constexpr std::array<float, scheme_file::elementCount> atomicWeights{
    12.011F,  1.008F,  35.453F, 15.999F, 14.007F, 32.06F, 79.904F, 18.998F, 39.948F, 4.003F,
    126.904F, 30.974F, 26.982F, 39.102F, 40.08F,  22.99F, 6.939F,  47.9F,   28.086F};

}  // namespace

double molarMassOf(const scheme_file::Composition& atoms) {
    double mass = 0;
    for (int element = 0; element < scheme_file::elementCount; ++element) {
        mass += atoms[element] * static_cast<double>(atomicWeights[element]);
    }
    return mass;
}

Species defaultThirdBody() {
    Species third;
    third.name = third.alias = thirdBodyName;
    third.molarMass = 1;
    third.middleTemperature = 0;
    return third;
}

void THERMTAB::add(Species species) {
    rowByName_.try_emplace(species.name, NTH() + 1);
    rows_.push_back(std::move(species));
}

void THERMTAB::markThirdBody() {
    if (ITHI_ == 0) ITHI_ = NTH();
}

std::optional<int> THERMTAB::find(const std::string& name) const {
    const auto found = rowByName_.find(name);
    if (found == rowByName_.end()) return std::nullopt;
    return found->second;
}

SPECTAB::SPECTAB(THERMTAB thermo)
    : thermo_(std::move(thermo)),
      ITHI_(thermo_.ITHI()),
      NTH_(thermo_.NTH()),
      slotOfRow_(NTH_ + 1),
      thirdBody_(ITHI_ > 0 ? thermo_.row(ITHI_) : defaultThirdBody()) {
    slotOfRow_[ITHI_] = ITHI_;
}

SPECTAB::SPECTAB(const std::vector<Species>& inSolverOrder, int moleculeCount, int thirdBodyRow,
                 int rowCount)
    : ITHI_(thirdBodyRow),
      NTH_(rowCount),
      molecules_(inSolverOrder.begin(), inSolverOrder.begin() + moleculeCount),
      thirdBody_(inSolverOrder[moleculeCount]),
      radicals_(inSolverOrder.begin() + moleculeCount + 1, inSolverOrder.end()) {}

Slot SPECTAB::ADDSPEC(const std::string& name) {
    const auto row = thermo_.find(name);
    if (!row) FATALERR("UNKNOWN SPECIES " + name);
    Slot& slot = slotOfRow_[*row];
    if (slot == 0) slot = append(*row);
    return slot;
}

Slot SPECTAB::append(int row) {
    const Species& species = thermo_.row(row);
    if (row < ITHI_) {
        if (NMOL() == maxMolecules) {
            FATALERR("MAXIMUM NUMBER OF MOLECULES EXCEEDED WITH " + species.name);
        }
        molecules_.push_back(species);
        return NMOL();
    }
    if (NRAD() == maxRadicals) FATALERR("MAXIMUM NUMBER OF RADICALS EXCEEDED WITH " + species.name);
    radicals_.push_back(species);
    return ITHI_ + NRAD();
}

Slot SPECTAB::thirdBody() const {
    if (ITHI_ == 0) FATALERR("UNKNOWN SPECIES " + thirdBody_.name);
    return ITHI_;
}

const Species& SPECTAB::operator[](Slot slot) const {
    if (slot == ITHI_) return thirdBody_;
    return slot < ITHI_ ? molecules_[slot - 1] : radicals_[slot - ITHI_ - 1];
}

int SPECTAB::solverIndex(Slot slot) const {
    if (isGeneric(slot)) return NMOL() + NRAD() + slot - NTH_;
    return slot < ITHI_ ? slot - 1 : NMOL() + slot - ITHI_;
}

std::vector<Species> SPECTAB::inSolverOrder() const {
    std::vector<Species> all = molecules_;
    all.push_back(thirdBody_);
    all.insert(all.end(), radicals_.begin(), radicals_.end());
    return all;
}

}  // namespace preprocessor
