// The string: access, editing, ordering, case, search and its files.
#include "numlib/containers/character_string.h"
#include "../library_checks.h"

namespace numlib {
namespace {

using support::readFile;

const std::string text = OrvString::classText;

TEST(CharacterString, AccessAndAssignment) {
    OrvString s("abc");
    EXPECT_EQ(s.Size(), 3);
    EXPECT_EQ(s.Value(2), 'b');
    s(1) = 'x';
    EXPECT_EQ(s.characters(), "xbc");
    expectFatal({
        {[&] { s.Value(4); }, text + reason::indexOutOfRange + kind::function + "Value"},
        {[&] { s(0); }, text + reason::indexOutOfRange + kind::op + "()"},
    });

    const int number = s.objectNumber();
    s = OrvString("de");
    EXPECT_EQ(s.objectNumber(), number);
    s = "fg";
    EXPECT_EQ(s.objectNumber(), number);
    s = "longer";
    EXPECT_NE(s.objectNumber(), number);
    s = 'z';
    EXPECT_EQ(s.characters(), "zzzzzz");
    EXPECT_TRUE(OrvString("ab") == OrvString("ab"));
    EXPECT_TRUE(OrvString("ab") != OrvString("abc"));
    EXPECT_EQ(OrvString(2).characters(), "  ");
    EXPECT_EQ(OrvString().IsNotEmpty(), 0);
}

TEST(CharacterString, Inserts) {
    const struct {
        int position;
        const char* inserted;
        const char* result;
    } cases[] = {{9, "x", "ab      x"}, {0, "x", "xab"}, {5, "cd", "abcd"}, {2, "cd", "acdb"}};
    for (const auto& [position, inserted, result] : cases) {
        OrvString s("ab");
        if (std::string(inserted).size() == 1) {
            s.Insert(position, inserted[0]);
        } else {
            s.Insert(position, OrvString(inserted));
        }
        EXPECT_EQ(s.characters(), result) << position << inserted;
    }
    OrvString s("ab");
    s.Append('c');
    s.Append(OrvString("de"));
    EXPECT_EQ(s.characters(), "abcde");
}

TEST(CharacterString, DeletesShiftsAndSearches) {
    OrvString s("abcd");
    s.DeleteElements(OrvVectorInt{1, 3});
    EXPECT_EQ(s.characters(), "bd");
    s.DeleteElement(7);
    EXPECT_EQ(s.characters(), "bd");
    EXPECT_EQ(
        fatalText([&] {
            s.DeleteElements(OrvVectorInt{2, 2});
        }),
        text + "The elements in OrvString must be different" + kind::function + "DeleteElements");
    OrvString right("abc");
    right.ShiftRight('z');
    EXPECT_EQ(right.characters(), "zab");
    OrvString left("abc");
    left.ShiftLeft('z');
    EXPECT_EQ(left.characters(), "bcz");
    OrvString empty;
    empty.ShiftLeft('z');
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_EQ(OrvString("abc").Locate('q'), 0);
    EXPECT_EQ(OrvString("abcb").Locate('b'), 2);
    left.SwapElements(1, 3);
    left.SwapElements(1, 4);
    EXPECT_EQ(left.characters(), "zcb");
}

TEST(CharacterString, OrdersAndCases) {
    OrvString s("bA");
    s.Append(static_cast<char>(200));
    Sort(&s);
    EXPECT_EQ(s.characters(), std::string("\xc8") + "Ab");
    Reverse(&s);
    EXPECT_EQ(s.characters(), std::string("bA") + "\xc8");
    OrvString mixed("aB\xe9");
    mixed.UpperCase();
    EXPECT_EQ(mixed.characters(), "AB\xe9");
    mixed.LowerCase();
    EXPECT_EQ(mixed.characters(), "ab\xe9");

    char buffer[4] = {'#', '#', '#', '#'};
    OrvString("ab").CopyToCharArray(buffer);
    EXPECT_EQ(std::string(buffer, 4), "ab\n#");
    OrvString().CopyToCharArray(buffer);
    EXPECT_EQ(buffer[0], '\n');
}

TEST(CharacterString, FilesReadBack) {
    const support::ScratchFolder folder;
    for (const char* characters : {"hi", "", "two\nlines "}) {
        const OrvString s(characters);
        s.Save("s.txt");
        s.Save(binaryFile, "s.bin");
        EXPECT_EQ(readFile("s.bin").size(), 4 + s.characters().size());
        OrvString fromText(9);
        OrvString binary(9);
        Load(&fromText, "s.txt");
        Load(&binary, binaryFile, "s.bin");
        EXPECT_EQ(fromText.characters(), characters);
        EXPECT_EQ(binary.characters(), characters);
    }
    OrvString("hi").Save("hi.txt");
    EXPECT_EQ(readFile("hi.txt"), " 2\nhi");
    OrvString s;
    expectFatal({
        {[&] { Load(&s, "none"); }, text + reason::cannotOpen + "none" + kind::function + "Load"},
        {[&] { Load(&s, binaryFile, "none"); },
         text + reason::cannotOpen + "none" + kind::function + "Load"},
    });
}

TEST(CharacterString, Prints) {
    const OrvString s("ok");
    EXPECT_EQ(printedBy([&] { s.PrintObject(); }),
              "\nOrvString No." + std::to_string(s.objectNumber()) + "\nSize 2\nok");
}

}  // namespace
}  // namespace numlib
