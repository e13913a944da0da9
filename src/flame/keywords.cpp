// The lines of the keyword file: what each keyword sets.
#include "flame/keywords.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "gas/constants.h"
#include "records/fatal_error.h"
#include "records/numbers.h"
#include "records/text.h"

namespace flame {
namespace {

template <class Value>
struct Keyword {
    std::string_view name;
    Value FLAMEOPTS::*option;
    Value setting{};  ///< What a keyword without a value stores.
};

using O = FLAMEOPTS;

constexpr Keyword<bool> switches[] = {
    {"BURN", &O::ISBURNER, true},  {"FREE", &O::ISBURNER, false}, {"ENRG", &O::ENERGYON, true},
    {"TGIV", &O::ENERGYON, false}, {"MOLE", &O::ISMOLE, true},    {"MASS", &O::ISMOLE, false},
    {"MULT", &O::MULTON, true},    {"MIX ", &O::MULTON, false},   {"VCOR", &O::VCORON, true},
    {"TRCE", &O::VCORON, false},   {"TDIF", &O::TDIFON, true},    {"NOFT", &O::NOFT, true},
    {"USTG", &O::USTGON, true},    {"RSTR", &O::RSTRON, true},    {"CNTN", &O::CNTNON, true},
    {"HSEN", &O::HSENON, true}};

constexpr Keyword<double> differences[] = {{"WDIF", &O::WNDFAC, 1.0}, {"CDIF", &O::WNDFAC, 0.0}};

constexpr Keyword<double> reals[] = {{"FLRT", &O::FLRT}, {"TFIX", &O::TFIX}, {"GFAC", &O::GFAC},
                                     {"XSTR", &O::XSTR}, {"XEND", &O::XEND}, {"XCEN", &O::XCEN},
                                     {"WMIX", &O::WMIX}, {"ATOL", &O::ATOL}, {"RTOL", &O::RTOL},
                                     {"SFLR", &O::SFLR}, {"ATIM", &O::ATIM}, {"RTIM", &O::RTIM},
                                     {"UFAC", &O::UFAC}, {"DFAC", &O::DFAC}, {"DTMN", &O::DTMN},
                                     {"DTMX", &O::DTMX}, {"SPOS", &O::SPOS}, {"GRAD", &O::GRAD},
                                     {"CURV", &O::CURV}, {"PCAD", &O::PCAD}, {"RGTC", &O::RGTC}};

constexpr Keyword<int> integers[] = {{"NJAC", &O::NJAC}, {"TJAC", &O::TJAC}, {"ISTP", &O::ISTP},
                                     {"IRET", &O::IRET}, {"PRNT", &O::PRNT}, {"NADP", &O::NADP},
                                     {"NTOT", &O::NTOT}};

struct Unimplemented {
    std::string_view name;
    std::string_view feature;
};

constexpr Unimplemented unimplemented[] = {
    {"SCAL", "SPECIES SCALING"},   {"SCLT", "TEMP SCALING"},     {"ESEN", "FLUX SENSITIVITY"},
    {"MSEN", "FLOW SENSITIVITY"},  {"PSEN", "PRES SENSITIVITY"}, {"CSEN", "COND SENSITIVITY"},
    {"DSEN", "DIFFUS SENSITIVITY"}};

template <class Entry, std::size_t size>
const Entry* find(const Entry (&table)[size], std::string_view name) {
    const Entry* entry = std::ranges::find(table, name, &Entry::name);
    return entry == std::end(table) ? nullptr : entry;
}

constexpr double noNumber = std::numeric_limits<double>::quiet_NaN();
constexpr double largestReal = 1e30;
constexpr double largestInteger = 1e9;
constexpr int noSpecies = -1;

/// Whether all were given, and none is absurd.
bool acceptable(std::span<const double> numbers) {
    return std::ranges::all_of(numbers, [](double number) {
        return !std::isnan(number) && std::abs(number) <= largestReal;
    });
}

/// "(" starts a comment, except within a species name such as CH2(S).
std::string_view withoutComment(std::string_view keyword, std::string_view rest) {
    constexpr std::string_view withSpecies[] = {"REAC", "INTM", "PROD", "SENS", "SCAL"};
    std::size_t from = rest.find_first_not_of(records::blanks);
    if (from != rest.npos && rest[from] != '(' && std::ranges::count(withSpecies, keyword) > 0) {
        from = rest.find_first_of(records::blanks, from);
    }
    return rest.substr(0, rest.find('(', from));
}

}  // namespace

KeywordReader::KeywordReader(records::LineReader lines, std::span<const std::string> speciesNames,
                             int ITHIRD, records::TextFile& output)
    : lines_(std::move(lines)), names_(speciesNames), ITHIRD_(ITHIRD), output_(output) {}

void KeywordReader::RDKEY(FLAMEOPTS& options) {
    continuation_ = std::exchange(options.CNTNON, false);
    givenInSet_.clear();
    for (Fractions* list : {&options.reactants, &options.intermediates, &options.products}) {
        list->values.resize(names_.size());
    }
    output_.write<"(/,A,/)">("           KEYWORD INPUT ");
    while (nextKeyword()) {
        apply(options);
        given_.insert(keyword_);
        givenInSet_.insert(keyword_);
    }
    finishSet(options);
    if (!faults_.empty()) throw records::FatalError("premix.inp has errors:" + faults_);
}

/// Moves to the next line that is no comment; false when it ends the set.
bool KeywordReader::nextKeyword() {
    while (const std::optional<std::string_view> line = lines_.next()) {
        line_ = *line;
        output_.write<"(10X,A)">(records::padded(line_, 80));
        keyword_ = records::UPCASE(records::padded(line_, 4));
        if (keyword_.starts_with('.') || keyword_.starts_with('/')) continue;
        rest_ = withoutComment(keyword_, records::columns(line_, 5, 84));
        return keyword_ != "END ";
    }
    require(false, " ERROR...THE KEYWORD FILE ENDS BEFORE \"END\"");
    return false;
}

void KeywordReader::apply(FLAMEOPTS& options) {
    if (applySimple(options) || applyGrid(options) || applySpecies(options)) return;
    if (keyword_ == "PRES") {
        readReal(options.PRES);
        options.PRES *= gas::standardAtmosphere;
    } else if (keyword_ == "TEMP") {
        readTemperature(options.profile);
    } else if (keyword_ == "TIME") {
        readTimeSteps(options.NTIME1, options.DTTIME1);
    } else if (keyword_ == "TIM2") {
        readTimeSteps(options.NTIME2, options.DTTIME2);
        options.TIM2ON = true;
    } else if (keyword_ == "JJRG") {
        readInteger(options.JJRG);
        options.JJRGON = true;
    } else if (keyword_ == "SKIP") {
        readInteger(options.SKIPSOL);
        ++options.SKIPSOL;
    } else if (!applyUnimplemented()) {
        rejectLine(" ERROR...ILLEGAL KEYWORD");
    }
}

bool KeywordReader::applySimple(FLAMEOPTS& options) {
    if (const auto* flag = find(switches, keyword_)) {
        options.*flag->option = flag->setting;
        if (keyword_ == "FREE") options.ENERGYON = true;
    } else if (const auto* scheme = find(differences, keyword_)) {
        options.*scheme->option = scheme->setting;
    } else if (const auto* real = find(reals, keyword_)) {
        readReal(options.*real->option);
    } else if (const auto* integer = find(integers, keyword_)) {
        readInteger(options.*integer->option);
    } else {
        return false;
    }
    return true;
}

bool KeywordReader::applyGrid(FLAMEOPTS& options) {
    if (keyword_ != "NPTS" && keyword_ != "GRID") return false;
    if (continuation_) {
        output_.list(" WARNING...", keyword_, " IS IGNORED IN A CONTINUATION.");
    } else if (keyword_ == "NPTS") {
        readInteger(options.NPTS);
    } else if (double position = 0.0; readNumbers({&position, 1})) {
        options.grid.push_back(position);
    }
    return true;
}

bool KeywordReader::applySpecies(FLAMEOPTS& options) {
    if (keyword_ == "REAC") {
        if (isFirstInSet()) options.reactants = {{}, std::vector<double>(names_.size())};
        readFraction(options.reactants);
    } else if (keyword_ == "INTM") {
        readFraction(options.intermediates);
    } else if (keyword_ == "PROD") {
        readFraction(options.products);
    } else if (keyword_ == "SENS") {
        readPrintedSpecies(options.printed);
    } else {
        return false;
    }
    return true;
}

bool KeywordReader::applyUnimplemented() {
    const Unimplemented* entry = find(unimplemented, keyword_);
    if (!entry) return false;
    double ignored = 0.0;
    if (keyword_ == "SCAL") readSpecies({&ignored, 1});
    if (keyword_ == "SCLT") readReal(ignored);
    output_.list(" WARNING...", entry->feature, " IS NOT IMPLEMENTED.");
    return true;
}

void KeywordReader::readTimeSteps(int& count, double& size) {
    std::array<double, 2> numbers{};
    if (!readNumbers(numbers)) return;
    storeInteger(numbers[0], count);
    size = numbers[1];
}

void KeywordReader::readTemperature(TemperatureProfile& profile) {
    std::array<double, 2> pair{};
    if (!readNumbers(pair)) return;
    if (profile.NTEMPP() == NMAX) {
        rejectLine(
            fmt::format(" ERROR... THE PROBLEM IS ONLY DIMENSIONED FOR {} (X,T) PAIRS", NMAX));
        return;
    }
    profile.TEMPX.push_back(pair[0]);
    profile.TEMPT.push_back(pair[1]);
}

void KeywordReader::readFraction(Fractions& fractions) {
    double fraction = 0.0;
    const int species = readSpecies({&fraction, 1});
    if (species == noSpecies) return;
    if (species == ITHIRD_) return rejectLine(" ERROR...THIRD IS NOT A GAS");
    if (fraction < 0.0) return rejectLine(" ERROR...A FRACTION MUST NOT BE NEGATIVE");
    if (fractions.species.size() == names_.size()) return rejectData();
    fractions.species.push_back(species);
    fractions.values[species] = fraction;
}

void KeywordReader::readPrintedSpecies(SENSLIST& list) {
    if (isFirstInSet()) list.SENSK.clear();
    const int species = readSpecies({});
    if (species == noSpecies) return;
    if (list.SENSK.size() == std::min<std::size_t>(SENSLIST::capacity, names_.size())) {
        return rejectData();
    }
    list.SENSK.push_back(species);
}

/// Like the three below, rejects the line unless it holds exactly what is wanted.
bool KeywordReader::readNumbers(std::span<double> numbers) {
    std::ranges::fill(numbers, noNumber);
    if (records::CKXNUM(rest_, numbers, output_).failed()) {
        // The file already has the parser's own message.
        faults_ += fmt::format("\n{}{}", dataFault(), whichLine());
        return false;
    }
    if (acceptable(numbers)) return true;
    rejectData();
    return false;
}

void KeywordReader::readReal(double& value) {
    if (double number = 0.0; readNumbers({&number, 1})) value = number;
}

void KeywordReader::readInteger(int& value) {
    if (double number = 0.0; readNumbers({&number, 1})) storeInteger(number, value);
}

int KeywordReader::readSpecies(std::span<double> numbers) {
    std::ranges::fill(numbers, noNumber);
    const records::SpeciesAndNumbers read = records::CKSNUM(rest_, names_, numbers, output_);
    if (!read.failed && read.species > 0 && acceptable(numbers)) return read.species - 1;
    rejectData();
    return noSpecies;
}

void KeywordReader::storeInteger(double number, int& value) {
    if (std::abs(number) > largestInteger) return rejectData();
    value = static_cast<int>(number);
}

void KeywordReader::require(bool condition, std::string_view message) {
    if (condition) return;
    output_.list(message);
    faults_ += fmt::format("\n{}", message);
}

void KeywordReader::rejectLine(std::string_view message) {
    require(false, message);
    faults_ += whichLine();
}

std::string KeywordReader::whichLine() const {
    return fmt::format(" (line {}: {})", lines_.lineNumber(), records::trimmedRight(line_));
}

}  // namespace flame
