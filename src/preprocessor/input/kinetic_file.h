// A kinetic file: a sequence of sections, each opened by a keyword.
#pragma once

#include <string>
#include <string_view>

#include "preprocessor/console.h"
#include "preprocessor/input/input_file.h"
#include "preprocessor/options.h"
#include "preprocessor/scheme/repeats.h"
#include "preprocessor/scheme/scheme.h"
#include "preprocessor/scheme/units.h"

namespace preprocessor {

/// Reads kinetic files, one after the other, into one scheme.
class KineticFileReader {
public:
    /// `echo`, if not null, receives a heading for each REACTIONS section, and its lines if they
    /// are in the interchange syntax.
    KineticFileReader(Scheme& scheme, const Options& options, Console& console,
                      records::TextFile* echo)
        : scheme_(scheme), options_(options), console_(console), echo_(echo) {}

    void RDKIN(const std::string& path);

private:
    using SectionReader = void (KineticFileReader::*)(InputFile&);
    static SectionReader readerOfSection(std::string_view keyword);
    static void skipNameList(InputFile& file);

    void readSections(InputFile& file);
    void RDUNITS(InputFile& file);
    void RDINERT(InputFile& file);
    void RDABSTR(InputFile& file);
    void RDCORR(InputFile& file);
    void RDREACS(InputFile& file);
    void readOwnReactions(InputFile& file);
    void readInterchangeReactions(InputFile& file);
    void addReaction(REACVEC reaction, bool searchRepeats);

    Scheme& scheme_;
    const Options& options_;
    Console& console_;
    records::TextFile* echo_;

    Units units_;
    RepeatSearch repeats_;
    std::string path_;
    int fileNumber_ = 0;
};

}  // namespace preprocessor
