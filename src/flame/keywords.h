// The reader of the keyword file "premix.inp".
#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>

#include "flame/options.h"
#include "records/input_file.h"
#include "records/output_file.h"

namespace flame {

/// Reads the file one keyword set at a time, echoing every line to `output`.
class KeywordReader {
public:
    KeywordReader(records::LineReader lines, std::span<const std::string> speciesNames, int ITHIRD,
                  records::TextFile& output);

    /// Applies the keywords up to the next END to `options`. The first call expects the defaults,
    /// a later one what the problem before has left. Every fault of the set is reported; then
    /// records::FatalError is thrown.
    void RDKEY(FLAMEOPTS& options);

private:
    bool nextKeyword();
    void apply(FLAMEOPTS& options);
    bool applySimple(FLAMEOPTS& options);
    bool applyGrid(FLAMEOPTS& options);
    bool applySpecies(FLAMEOPTS& options);
    bool applyUnimplemented();
    void readTimeSteps(int& count, double& size);
    void readTemperature(TemperatureProfile& profile);
    void readFraction(Fractions& fractions);
    void readPrintedSpecies(SENSLIST& list);

    bool readNumbers(std::span<double> numbers);
    void readReal(double& value);
    void readInteger(int& value);
    void storeInteger(double number, int& value);
    int readSpecies(std::span<double> numbers);

    void finishSet(FLAMEOPTS& options);
    void normalise(Fractions& fractions, std::string_view name, bool caution);
    void checkCompleteness(const FLAMEOPTS& options);
    void checkValues(const FLAMEOPTS& options);
    void checkProfileOrder(const FLAMEOPTS& options);
    void checkGrid(FLAMEOPTS& options);
    void checkProfileSpan(const FLAMEOPTS& options);

    bool given(std::string_view keyword) const { return given_.contains(keyword); }
    bool isFirstInSet() const { return !givenInSet_.contains(keyword_); }
    void require(bool condition, std::string_view message);
    void rejectLine(std::string_view message);
    void rejectData() { rejectLine(dataFault()); }
    std::string dataFault() const { return " ERROR READING DATA FOR KEYWORD " + keyword_; }
    std::string whichLine() const;

    records::LineReader lines_;
    std::span<const std::string> names_;
    int ITHIRD_;
    records::TextFile& output_;

    bool continuation_ = false;
    std::set<std::string, std::less<>> given_;  ///< The keywords met in any set...
    std::set<std::string> givenInSet_;          ///< ...and in this one.
    std::string faults_;                        ///< Of this set, for the console.
    std::string_view line_;
    std::string keyword_;    ///< Four characters, in capitals.
    std::string_view rest_;  ///< Of the line, without its comment.
};

}  // namespace flame
