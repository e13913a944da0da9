// The printable root of every library class, and the numbering of objects.
#pragma once

#include <cstdint>

#include "numlib/core/print_file.h"

namespace numlib {

class OrvObject {
public:
    virtual ~OrvObject() = default;

    /// Writes the object to the print file.
    virtual void PrintObject() const = 0;

    void Print() const { PrintObject(); }
    /// Writes a line break and the caption before the object.
    void Print(const char* caption, ...) const PRINTF_FORMAT(2);
    /// The same, only while `orvPrintSwitch` is 'Y'.
    void PrintIfEnabled(const char* caption, ...) const PRINTF_FORMAT(2);
};

/// Base that gives each object of `Class` the number its prints show. A copy draws a new number,
/// a move takes over the source's, and assignment keeps the object's own.
template <class Class>
class Numbered {
public:
    static inline int OrvCount = 0;         ///< Numbers drawn so far.
    static inline int OrvCountInScope = 0;  ///< Objects alive.

    int objectNumber() const { return number_; }

    /// Uses up numbers without building objects, for operations that count as having built some.
    /// The counter wraps round in a very long run.
    static void skipNumbers(int count) {
        OrvCount = static_cast<int>(std::int64_t{OrvCount} + count);
    }

protected:
    Numbered() {
        drawNumber();
        ++OrvCountInScope;
    }
    Numbered(const Numbered&) : Numbered() {}
    Numbered(Numbered&& source) noexcept : number_(source.number_) { ++OrvCountInScope; }
    Numbered& operator=(const Numbered&) { return *this; }
    Numbered& operator=(Numbered&&) noexcept { return *this; }
    ~Numbered() { --OrvCountInScope; }

    void drawNumber() {
        skipNumbers(1);
        number_ = OrvCount;
    }

private:
    int number_ = 0;
};

}  // namespace numlib
