// The library's string: a counted sequence of 8-bit characters, indexed from 1, with no
// terminating zero, compared and sorted as signed characters.
#pragma once

#include <algorithm>
#include <string>
#include <utility>

#include "numlib/containers/int_vector.h"

namespace numlib {

/// Assignment from another string keeps the object's number. The edits that rebuild the
/// characters (Append, Insert, DeleteElement, DeleteElements) each use up one object number.
class OrvString : public OrvObject, public Numbered<OrvString> {
public:
    static constexpr const char* classText = "class OrvString\n";

    OrvString() = default;
    /// n blanks.
    explicit OrvString(int n) : characters_(blanks(n)) {}
    OrvString(Uninitialized, int n) : OrvString(n) {}
    /// The characters before the terminating zero.
    OrvString(const char* s) : characters_(s) {}
    OrvString(const OrvString&) = default;
    /// Takes the characters and the number of `source`, which is left empty.
    OrvString(OrvString&& source) noexcept
        : Numbered(std::move(source)), characters_(std::exchange(source.characters_, {})) {}
    ~OrvString() override = default;

    /// Starts afresh under a new number with n blanks; n below 1 gives the empty string.
    void Initialize(int n);

    int Size() const { return static_cast<int>(characters_.size()); }
    /// Checked.
    char Value(int i) const { return characters_[offsetOf(i, kind::function, "Value")]; }
    char& operator()(int i) { return characters_[offsetOf(i, kind::op, "()")]; }
    char operator()(int i) const { return characters_[offsetOf(i, kind::op, "()")]; }
    const std::string& characters() const { return characters_; }

    OrvString& operator=(const OrvString& s);
    OrvString& operator=(OrvString&& s) noexcept;
    /// A string that was empty or changes its length starts afresh under a new number.
    OrvString& operator=(const char* s);
    /// Every character becomes c; the length stays.
    OrvString& operator=(char c);

    /// The same object, or the same characters.
    friend bool operator==(const OrvString& a, const OrvString& b) {
        return a.objectNumber() == b.objectNumber() || a.characters_ == b.characters_;
    }

    int IsNotEmpty() const { return characters_.empty() ? 0 : 1; }
    /// Leaves no characters; the number stays.
    void Clear() { characters_.clear(); }
    /// Through the C library, byte by byte taken as unsigned.
    void UpperCase();
    void LowerCase();

    /// Every character moves one place right (left); the one at the far end is lost and c takes
    /// the free place. Nothing happens to the empty string.
    void ShiftRight(char c);
    void ShiftLeft(char c);
    void Append(char c) { Insert(Size() + 1, c); }
    void Append(const OrvString& s) { Insert(Size() + 1, s); }
    /// c becomes character max(i, 1); a gap beyond the end is filled with blanks.
    void Insert(int i, char c);
    /// Inserts s before position max(i, 1), or appends it if that is beyond the end.
    void Insert(int i, const OrvString& s);
    /// A position outside the string changes nothing.
    void DeleteElement(int i);
    /// A position listed twice is fatal; those outside the string are skipped.
    void DeleteElements(const OrvVectorInt& positions);
    /// A position outside the string changes nothing.
    void SwapElements(int i, int k);
    /// The first position of c, or 0.
    int Locate(char c) const;
    /// The characters to buffer[0 .. length - 1] and a line feed after them; no zero. The buffer
    /// must hold length + 1 bytes.
    void CopyToCharArray(char* buffer) const;

    void Save(const std::string& fileName) const;
    void Save(Binary, const std::string& fileName) const;
    void PrintObject() const override;
    void PrintString() const;

    /// Reads the length and the characters from where `reader` stands; the text form has one
    /// separator after the length. The number stays.
    void read(ContainerReader& reader, Encoding encoding);

    /// Gives n characters; all become blanks unless `noBlank`.
    void resize(int n, bool noBlank);
    std::string& text() { return characters_; }

private:
    /// n blanks, or the class's "No room in heap".
    static std::string blanks(int n);
    std::size_t offsetOf(int i, const char* where, const char* label) const {
        if (i < 1 || i > Size()) fail(classText, reason::indexOutOfRange, where, label);
        return std::size_t(i - 1);
    }
    void rebuild(std::string characters);

    std::string characters_;
};

void Delete(OrvString* s);
/// Gives s n characters; all become blanks, even if the length stays, unless `noBlank`.
void ChangeDimensions(int n, OrvString* s, bool noBlank = false);
void Reverse(OrvString* s);
/// Ascending in the order of signed characters, so bytes 128 to 255 come first.
void Sort(OrvString* s);
/// Exchanges the characters; the numbers stay.
void Swap(OrvString* a, OrvString* b);
void Load(OrvString* s, const std::string& fileName);
void Load(OrvString* s, Binary, const std::string& fileName);

}  // namespace numlib
