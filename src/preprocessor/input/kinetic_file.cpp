// A kinetic file: a sequence of sections, each opened by a keyword.
#include "preprocessor/input/kinetic_file.h"

#include <fmt/core.h>

#include <cmath>

#include "preprocessor/input/reaction_syntax.h"
#include "records/text.h"

namespace preprocessor {

namespace {

constexpr int maxInerts = 10;

/// The next line of a section that a blank line ends; comments are passed over.
std::optional<std::string_view> nextDataLine(InputFile& file) {
    const std::string_view line = file.nextLineBesidesComments();
    if (isBlank(line)) return std::nullopt;
    return line;
}

void checkAbstractor(const Abstractor& abstractor, const SPECTAB& species) {
    const auto hydrogenOf = [&](Slot slot) -> long long {
        return species[slot].atoms[scheme_file::hydrogen];
    };
    if (hydrogenOf(abstractor.molecule) != hydrogenOf(abstractor.radical) + 1) {
        refuseLine("HYDROGEN BALANCE ERROR ON ABSTRACTING SPECIES:");
    }
    if (!species.isChemical(abstractor.radical) || !species.isChemical(abstractor.molecule)) {
        refuseLine("THE THIRD BODY IS NO ABSTRACTING SPECIES:");
    }
    if (abstractor.E < 0) refuseLine("NEGATIVE ENERGY OF ABSTRACTING SPECIES:");
    if (!std::isfinite(std::pow(10.0, abstractor.log10A))) {
        refuseLine("LOG10 A OUT OF RANGE FOR ABSTRACTING SPECIES:");
    }
}

}  // namespace

void KineticFileReader::RDKIN(const std::string& path) {
    path_ = path;
    ++fileNumber_;
    if (!options_.interchangeFormats)
        console_.line(fmt::format("READING KINETIC FILE {}...", path));
    InputFile(path).readWith([this](InputFile& file) { readSections(file); });
    console_.done();
}

KineticFileReader::SectionReader KineticFileReader::readerOfSection(std::string_view keyword) {
    const std::string upper = records::UPCASE(keyword);
    if (upper.starts_with("UNITS")) return &KineticFileReader::RDUNITS;
    if (upper.starts_with("INERTS")) return &KineticFileReader::RDINERT;
    if (upper.starts_with("REACTIONS")) return &KineticFileReader::RDREACS;
    if (upper.starts_with("ABSTRACTORS")) return &KineticFileReader::RDABSTR;
    if (upper.starts_with("CORRECTIONS")) return &KineticFileReader::RDCORR;
    return nullptr;
}

void KineticFileReader::readSections(InputFile& file) {
    while (file.skipBlankLines()) {
        const std::string_view line = file.nextLine();
        if (isComment(line)) continue;
        const std::string keyword = ItemList(withoutComment(line), "UNKNOWN KEYWORD").word();
        if (const SectionReader readSection = readerOfSection(keyword)) {
            (this->*readSection)(file);
            console_.done();
        } else if (keyword == "ELEMENTS" || keyword == "elements" || keyword == "SPECIES" ||
                   keyword == "species") {
            skipNameList(file);
        } else if (records::UPCASE(keyword).starts_with("END")) {
            return;
        } else {
            FATALERR("UNKNOWN KEYWORD");
        }
    }
}

/// The lists of elements and species say nothing that the other files do not. One that lacks its
/// END must not swallow the next section.
void KineticFileReader::skipNameList(InputFile& file) {
    for (std::string_view line = file.CURLINE();; line = file.nextLine()) {
        const auto words = records::words(withoutComment(line));
        if (words.empty()) continue;
        if (records::UPCASE(words.front()) == "END" || records::UPCASE(words.back()) == "END")
            return;
        if (readerOfSection(words.front()) != nullptr) FATALERR("MISSING END OF A LIST OF NAMES");
    }
}

void KineticFileReader::RDUNITS(InputFile& file) {
    console_.stage("   READING UNITS...");
    const std::string_view line = withoutComment(file.nextLine());
    const auto holds = [&](std::string_view word) { return line.find(word) != line.npos; };
    units_.cubicCentimetres |= holds("MOL") && !holds("KMOL") && holds("CM3");
    units_.kilojoules |= holds("KJ");
    units_.overGasConstant |= holds("/R");
    file.skipLine();
}

void KineticFileReader::RDINERT(InputFile& file) {
    console_.stage("   READING INERTS...");
    ItemList items(file, "UNEXPECTED CHARACTER IN LINE");
    const int count = items.integer();
    if (count < 0 || count > maxInerts) FATALERR("THE NUMBER OF INERTS MUST BE FROM 0 TO 10");
    for (int read = 0; read < count; ++read) scheme_.species.ADDSPEC(items.word());
    file.skipLine();
}

void KineticFileReader::RDABSTR(InputFile& file) {
    console_.stage("   READING ABSTRACTORS...");
    while (const auto line = nextDataLine(file)) {
        ItemList items(*line);
        const std::string radical = items.word();
        const std::string molecule = items.word();
        Abstractor abstractor;
        abstractor.file = fileNumber_;
        abstractor.log10A = items.real();
        abstractor.E = items.real();
        abstractor.radical = scheme_.species.ADDSPEC(radical);
        abstractor.molecule = scheme_.species.ADDSPEC(molecule);
        checkAbstractor(abstractor, scheme_.species);
        addAbstractor(scheme_, abstractor);
    }
}

void KineticFileReader::RDCORR(InputFile& file) {
    console_.stage("   READING CORRECTIONS...");
    int type = 0;
    while (const auto line = nextDataLine(file)) {
        ItemList items(*line);
        addCorrection(scheme_,
                      {{.number = ++type, .file = fileNumber_}, items.real(), items.real()});
    }
}

void KineticFileReader::RDREACS(InputFile& file) {
    if (echo_ != nullptr) {
        echo_->line("\n\n ----------------------------------------------");
        echo_->line(fmt::format(" ECHO FROM KINETIC FILE  {}\n", path_));
    }
    console_.line(fmt::format(
        "  USING UNITS: {:10} {:10} {:10}", units_.cubicCentimetres ? "CM3/MOL" : "L/MOL",
        units_.kilojoules ? "KJ" : "KCAL", units_.overGasConstant ? "(ENERGY/R)" : "(ENERGY)"));
    console_.stage("   READING REACTIONS...");
    if (options_.interchangeFormats) {
        readInterchangeReactions(file);
    } else {
        readOwnReactions(file);
    }
}

void KineticFileReader::readOwnReactions(InputFile& file) {
    using Kind = OwnStatement::Kind;
    Kind previous = Kind::reaction;
    while (true) {
        auto [kind, reaction] = PARSREAC({file, scheme_.species, units_});
        if (kind == Kind::endOfSection) return;
        if (kind == Kind::reaction) {
            addReaction(std::move(reaction), previous != Kind::duplicateMark);
        } else if (!scheme_.REACTAB.empty()) {
            scheme_.REACTAB.back().declaredDuplicate = true;
        }
        previous = kind;
    }
}

void KineticFileReader::readInterchangeReactions(InputFile& file) {
    while (auto statement = PARSCKRE({file, scheme_.species, units_}, console_, echo_)) {
        addReaction(std::move(statement->reaction), true);
        if (statement->reverse) addReaction(std::move(*statement->reverse), true);
    }
}

void KineticFileReader::addReaction(REACVEC reaction, bool searchRepeats) {
    reaction.file = fileNumber_;
    if (searchRepeats && options_.searchRepeats) {
        repeats_.add(scheme_, std::move(reaction));
    } else {
        storeReaction(scheme_, std::move(reaction));
    }
}

}  // namespace preprocessor
