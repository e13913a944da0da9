// The scheme dump (.OBJ): all that a later run needs to apply an edited doubles list.
#include "preprocessor/doubles/scheme_dump.h"

#include <algorithm>
#include <cmath>

#include "preprocessor/doubles/dump_rows.h"
#include "preprocessor/input/input_file.h"
#include "records/output_file.h"
#include "records/text.h"

namespace preprocessor {

namespace {

/// The writing side of `transferTables`.
class DumpWriter {
public:
    explicit DumpWriter(const std::string& path) : bytes(path, records::OpenMode::whenComplete) {}

    void text(const std::string& value, std::size_t width) {
        bytes.write(records::FixedText{value, width});
    }
    void lengthOf(const std::string& value) { bytes.write(static_cast<int>(value.size())); }
    void flag(bool value) { bytes.write(value ? 1 : 0); }
    void numbers(const auto& values) { bytes.write(values); }
    void row(const auto& statement) { bytes.write(toRow(statement)); }

    records::ByteFile bytes;
};

/// The reading side of `transferTables`.
class DumpReader {
public:
    explicit DumpReader(records::ByteReader bytes) : bytes_(std::move(bytes)) {}

    int count(int largest) {
        const int value = bytes_.integer();
        requireSoundDump(value >= 0 && value <= largest);
        return value;
    }

    void text(std::string& value, std::size_t width) {
        value = records::trimmedRight(bytes_.text(width));
    }
    void lengthOf(const std::string&) { bytes_.integer(); }
    void flag(bool& value) { value = count(1) == 1; }

    void numbers(int& value) { value = bytes_.integer(); }
    void numbers(double& value) {
        value = bytes_.real();
        requireSoundDump(std::isfinite(value));
    }
    template <typename Number, std::size_t size>
    void numbers(std::array<Number, size>& values) {
        for (Number& value : values) numbers(value);
    }

    void row(auto& statement) {
        decltype(toRow(statement)) values{};
        numbers(values);
        fromRow(values, statement);
    }

private:
    records::ByteReader bytes_;
};

void transferSpecies(auto& file, auto& allSpecies) {
    for (auto& species : allSpecies) file.text(species.name, scheme_file::nameWidth);
    for (auto& species : allSpecies) file.text(species.longName, longNameWidth);
    for (auto& species : allSpecies) file.text(species.alias, scheme_file::nameWidth);
    for (auto& species : allSpecies) file.lengthOf(species.name);
    for (auto& species : allSpecies) file.numbers(species.molarMass);
    for (auto& species : allSpecies) file.numbers(species.middleTemperature);
    for (auto& species : allSpecies) file.numbers(species.atoms);
    for (auto& species : allSpecies) file.numbers(species.coefficients);
}

void transferTables(auto& file, auto& scheme) {
    const auto rows = [&](auto& table) {
        for (auto& statement : table) file.row(statement);
    };
    rows(scheme.REACTAB);
    rows(scheme.DUPTAB);
    rows(scheme.ABSTAB);
    rows(scheme.DUPABS);
    rows(scheme.CORRTAB);
    rows(scheme.DUPCORR);
    for (auto* table : {&scheme.REACTAB, &scheme.DUPTAB}) {
        for (auto& reaction : *table) file.text(reaction.RTEXT, scheme_file::textWidth);
        for (auto& reaction : *table) file.text(reaction.RBLOCK, blockWidth);
    }
    for (auto& reaction : scheme.REACTAB) file.flag(reaction.declaredDuplicate);
}

void checkSlots(const REACVEC& reaction, const SPECTAB& species) {
    for (const Entry& entry : reaction.entries) {
        requireSoundDump(species.isChemical(entry.KNU) || entry.KNU == species.ITHI() ||
                         species.isGeneric(entry.KNU));
    }
    requireSoundDump(usesGenericSpeciesProperly(reaction, species));
    const auto isLost = [](double atoms) { return !(std::abs(atoms) <= atomTolerance); };
    requireSoundDump(std::ranges::none_of(atomChange(reaction, species), isLost));
    if (!reaction.falloff) return;
    for (const auto& slot : reaction.falloff->efficiencies()) {
        requireSoundDump(species.isChemical(slot.KTB));
    }
}

void checkSlots(const Abstractor& abstractor, const SPECTAB& species) {
    requireSoundDump(species.isChemical(abstractor.radical) &&
                     species.isChemical(abstractor.molecule));
}

void checkSlots(const Scheme& scheme) {
    const auto check = [&](const auto& table) {
        for (const auto& statement : table) checkSlots(statement, scheme.species);
    };
    check(scheme.REACTAB);
    check(scheme.DUPTAB);
    check(scheme.ABSTAB);
    check(scheme.DUPABS);
}

}  // namespace

void writeDump(const std::string& path, const Scheme& scheme) {
    const auto count = [](const auto& table) { return static_cast<int>(table.size()); };
    const SPECTAB& species = scheme.species;
    DumpWriter file(path);
    file.bytes.write(species.NMOL(), species.NRAD(), species.ITHI(), count(scheme.REACTAB),
                     count(scheme.ABSTAB), count(scheme.CORRTAB), count(scheme.DUPTAB),
                     count(scheme.DUPABS), count(scheme.DUPCORR), species.NTH());
    const std::vector<Species> inSolverOrder = species.inSolverOrder();
    transferSpecies(file, inSolverOrder);
    transferTables(file, scheme);
    file.bytes.close();
}

Scheme readDump(const std::string& path) {
    DumpReader file(records::ByteReader(contentsOf(path), path));
    constexpr int maxRows = maxThermoSpecies + 1;  // THIRD may have been appended.
    const int NMOL = file.count(maxRows);
    const int NRAD = file.count(maxRows);
    const int ITHI = file.count(maxRows);
    Scheme scheme;
    scheme.REACTAB.resize(file.count(maxReactions));
    scheme.ABSTAB.resize(file.count(maxAbstractors));
    scheme.CORRTAB.resize(file.count(maxHydrogenTypes));
    scheme.DUPTAB.resize(file.count(maxReactionDoubles));
    scheme.DUPABS.resize(file.count(maxOtherDoubles));
    scheme.DUPCORR.resize(file.count(maxOtherDoubles));
    const int NTH = file.count(maxRows);
    requireSoundDump((NMOL == 0 || NMOL < ITHI) && ITHI + NRAD <= NTH);

    std::vector<Species> inSolverOrder(NMOL + 1 + NRAD);
    transferSpecies(file, inSolverOrder);
    scheme.species = SPECTAB(inSolverOrder, NMOL, ITHI, NTH);
    transferTables(file, scheme);
    checkSlots(scheme);
    return scheme;
}

}  // namespace preprocessor
