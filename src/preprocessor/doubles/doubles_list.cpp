// The doubles list (.DUP), in which the user marks with "*" the statements that shall stand.
#include "preprocessor/doubles/doubles_list.h"

#include <fmt/core.h>

#include <cstdio>
#include <functional>
#include <utility>

#include "preprocessor/doubles/scheme_dump.h"
#include "preprocessor/input/input_file.h"
#include "preprocessor/input/scanner.h"
#include "preprocessor/output/widened.h"
#include "preprocessor/scheme/repeats.h"
#include "records/numbers.h"
#include "records/text.h"

namespace preprocessor {

namespace {

constexpr std::size_t listWidth = 200;
constexpr std::size_t markColumns = 80;

/// The cells of a statement's line that follow the file name. Species names may hold a "*".
using Cells = std::vector<std::string>;

Cells cellsOf(const REACVEC& reaction, const SPECTAB&) {
    if (reaction.site) {
        return {reaction.RTEXT, widened<"(F4.1)">(reaction.site->count),
                widened<"(F4.1)">(reaction.site->type)};
    }
    const RateParameters& rate = reaction.rate;
    return {reaction.RTEXT, widened<"(F4.1)">(rate.factor), widened<"(F4.1)">(rate.log10A),
            widened<"(F4.1)">(rate.n), widened<"(F9.1)">(rate.E)};
}

Cells cellsOf(const Abstractor& abstractor, const SPECTAB& species) {
    return {records::padded(species[abstractor.radical].name, scheme_file::nameWidth),
            records::padded(species[abstractor.molecule].name, scheme_file::nameWidth),
            widened<"(F5.2)">(abstractor.log10A), widened<"(F8.2)">(abstractor.E)};
}

Cells cellsOf(const Correction& correction, const SPECTAB&) {
    return {widened<"(F5.2)">(correction.HFAC), widened<"(F8.2)">(correction.HEN)};
}

/// Empty if the work file no longer lists it.
std::string fileNameOf(const Origin& statement, const WorkFile& work) {
    const bool listed = statement.file >= 1 && statement.file <= std::ssize(work.kineticFiles);
    return listed ? work.kineticFiles[statement.file - 1] : std::string();
}

void writeList(const Scheme& scheme, const WorkFile& work) {
    records::TextFile list(work.outputName(".DUP"));
    const auto writeSection = [&](std::string_view heading, const auto& doubles) {
        list.line(heading);
        for (const auto& statement : doubles) {
            std::string line = statement.hasDoubles ? fmt::format("{:4}  *", statement.number)
                                                    : std::string(7, ' ');
            line += fileNameOf(statement, work);
            for (const auto& cell : cellsOf(statement, scheme.species)) line += "   " + cell;
            list.line(records::padded(line, std::max(listWidth, line.size())));
        }
    };
    writeSection("REACTIONS", scheme.DUPTAB);
    writeSection("\nABSTRACTORS", scheme.DUPABS);
    writeSection("\nCORRECTIONS", scheme.DUPCORR);
    list.close();
}

/// A line with what the program wrote of its statement blanked out: only the group's number and
/// the user's marks are left.
std::string annotationsOf(std::string_view listed, const std::string& fileName,
                          const Cells& cells) {
    std::string line(listed);
    std::size_t end = line.size();
    const auto blankOut = [&](std::string_view text) {
        const auto at = std::string_view(line).substr(0, end).rfind(text);
        if (at == std::string::npos) return;
        line.replace(at, text.size(), text.size(), ' ');
        end = at;
    };
    std::for_each(cells.rbegin(), cells.rend(), [&](const std::string& cell) {
        if (cell.find('*') != std::string::npos) blankOut(records::trimmed(cell));
    });
    if (fileName.find('*') != std::string::npos) blankOut(fileName);
    return line.substr(0, markColumns);
}

/// The number that the first line of a group starts with.
std::optional<int> groupNumberOf(std::string_view line) {
    const auto word = Scanner(line).takeWord();
    return records::parseInteger(word.substr(0, word.find_first_of("*,")));
}

/// Reads the list section by section, one line for each double of the scheme.
class MarkReader {
public:
    MarkReader(InputFile& list, const SPECTAB& species, const WorkFile& work)
        : list_(list), species_(species), work_(work) {}

    /// Calls `choose(number, marked, isFirstOfGroup)` for each marked statement.
    template <typename Statement, typename Choose>
    void readSection(std::string_view heading, const std::vector<Statement>& doubles,
                     std::size_t storedCount, Choose choose) {
        list_.skipBlankLines();
        if (!records::trimmed(list_.nextLine()).starts_with(heading)) refuse();
        int number = 0;
        bool isFirstMark = true;
        for (const Statement& statement : doubles) {
            const std::string_view line = list_.nextLine();
            if (isBlank(line)) refuse();
            if (statement.hasDoubles) {
                number = groupNumberOf(line).value_or(0);
                isFirstMark = true;
            }
            if (number < 1 || std::cmp_greater(number, storedCount))
                FATALERR("NUMBER OUT OF RANGE IN THE .DUP FILE");
            if (isMarked(line, statement))
                choose(number, statement, std::exchange(isFirstMark, false));
        }
    }

private:
    [[noreturn]] static void refuse() { FATALERR("THE .DUP FILE DOES NOT MATCH THE .OBJ FILE"); }

    bool isMarked(std::string_view line, const auto& statement) const {
        const auto rest =
            annotationsOf(line, fileNameOf(statement, work_), cellsOf(statement, species_));
        return rest.find('*') != std::string::npos;
    }

    InputFile& list_;
    const SPECTAB& species_;
    const WorkFile& work_;
};

void chooseReaction(Scheme& scheme, int number, REACVEC marked, bool isFirstOfGroup) {
    if (!isFirstOfGroup) {
        marked.duplicateOf = number;
        storeReaction(scheme, std::move(marked));
        return;
    }
    REACVEC& stored = scheme.REACTAB[number - 1];
    marked.number = number;
    marked.duplicateOf = 0;
    marked.declaredDuplicate = stored.declaredDuplicate;
    stored = std::move(marked);
}

void applyMarks(InputFile& list, Scheme& scheme, const WorkFile& work) {
    const auto replaceIn = [](auto& table) {
        return [&table](int number, const auto& marked, bool) { table[number - 1] = marked; };
    };
    MarkReader marks(list, scheme.species, work);
    marks.readSection("REACTIONS", scheme.DUPTAB, scheme.REACTAB.size(),
                      std::bind_front(chooseReaction, std::ref(scheme)));
    marks.readSection("ABSTRACTORS", scheme.DUPABS, scheme.ABSTAB.size(), replaceIn(scheme.ABSTAB));
    marks.readSection("CORRECTIONS", scheme.DUPCORR, scheme.CORRTAB.size(),
                      replaceIn(scheme.CORRTAB));
}

}  // namespace

void WRDUPOBJ(const Scheme& scheme, const WorkFile& work, Console& console) {
    console.stage(" WRITING .DUP FILE...");
    if (work.wantsExtraOutput()) writeList(scheme, work);
    console.done();
    console.stage(" WRITING .OBJ FILE...");
    if (work.wantsExtraOutput()) writeDump(work.outputName(".OBJ"), scheme);
    console.done();
}

Scheme UPDOUBLE(const WorkFile& work) {
    Scheme scheme = readDump(work.outputName(".OBJ"));
    InputFile(work.outputName(".DUP")).readWith([&](InputFile& list) {
        applyMarks(list, scheme, work);
    });
    return scheme;
}

void discardDoublesFiles(const WorkFile& work) {
    if (work.wantsExtraOutput()) return;
    std::remove(work.outputName(".DUP").c_str());
    std::remove(work.outputName(".OBJ").c_str());
}

}  // namespace preprocessor
