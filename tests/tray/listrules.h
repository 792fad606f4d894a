/*
 * Supplies two tables of expected results for reading a list file's text: one for single values,
 * one for the list of section names. A test walks a table, builds a reader from a case's text,
 * asks it with the case's names and buffer size, and compares the answer with the expected string.
 * Both tables are built at the first call and handed out by const reference, so callers share them
 * read-only. Strings are held as UTF-8 and must be converted for the comparison, while buffer
 * sizes count wide units.
 */
#pragma once
// The rules by which the profile functions read a UTF-16 list file, as measured on the
// system, one case a line: the file's text, a lookup and what the function copies (its
// units up to the count it reports). The native test holds the in-memory reader to them;
// the test under Wine holds the profile functions and the in-memory reader to them side
// by side. Texts are UTF-8 here and become UTF-16 with Utf8ToWide; "\0" is a zero unit.
#include <cstddef>
#include <string>
#include <vector>

namespace listrules {

// A literal with every byte it holds, zero bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    // N includes the zero the compiler appends, hence N - 1. Bytes("a\0bb\0cc\0") has N = 9 and
    // yields 8 bytes; building the string from the pointer alone would stop at the first zero and
    // yield "a".
    return std::string(literal, N - 1);
}

// Passed as the default so that a missing key can be told from an empty value: q2='' must give "",
// a missing key this text. It must not end in spaces or stand in quotation marks, because a
// default loses those on its way back.
const char kNone[] = "<none>";

// The table fills this by position, so the order of the members matters; bufferChars comes last so
// that a lookup can omit it.
struct Lookup {
    // Compared without its outer blanks and without regard to ASCII case. An empty or all-blank
    // name reaches the keys before the first section.
    std::string section;
    // An empty key is a valid question: it finds the line "=empty".
    std::string key;
    // Does not always come back as given: trailing spaces go, though not tabs, then one matching
    // pair of quotation marks. "'x' " gives "x", "x \t " gives "x \t", and "   " keeps one space.
    std::string defaultValue;
    std::string expected;
    // Includes the terminating zero, so "abcdef" gives "a" in a room of 2 and nothing in 1 or 0. A
    // quoted value needs two units beyond its content: 'xy' is whole in 4 but gives "x" in 3. In
    // the same way 2047 quoted units in a room of 2048 give 2046, while 2048 of them give 2047.
    std::size_t bufferChars = 2048;
};

struct ValueCase {
    const char* what;
    // Needs Bytes when it holds zero units; a plain literal would end at the first one.
    std::string text;
    std::vector<Lookup> lookups;
};

// The parentheses matter: with braces the two arguments would be taken as a list of characters.
inline std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// The first match decides, even when it leads nowhere: with [a] before [A], key z of the second is
// missing, and a bare "k" line hides a later "k=v". A section name runs to the last "]" of its
// line, so "[c] = [d]" is named "c] = [d".
inline const std::vector<ValueCase>& ValueCases() {
    // Built once, which spares repeating the 100,000-unit strings. Where a hex escape is followed
    // by a letter that is also a hex digit, the literal must be split, or the escape would swallow
    // the letter.
    static const std::vector<ValueCase> cases = {
        {"a CR alone ends a line, so does LF CR",
         "[a]\rk=v\rj=w\r[b]\n\rk=x\n\r",
         {{"a", "k", kNone, "v"}, {"a", "j", kNone, "w"}, {"b", "k", kNone, "x"}}},
        {"blanks: space, tab, vertical tab, form feed, 0x1A",
         "[a]\r\n \t\v\f\x1A k \t\x1A= \x1A v \t\v\f\x1A\r\n",
         {{"a", "k", kNone, "v"}}},
        {"no other space of Unicode is a blank",
         "[a]\r\n\u00A0k\u00A0=\u3000v\u3000\r\n[\u3000s\u3000]\r\nk=1\r\n",
         {{"a", "\u00A0k\u00A0", kNone, "\u3000v\u3000"},
          {"a", "k", kNone, kNone},
          {"\u3000s\u3000", "k", kNone, "1"},
          {"s", "k", kNone, kNone}}},
        {"keys and values",
         "[a]\r\n=empty\r\n x y = z w \r\n;c=comment\r\n#h=hash\r\na==b\r\nt=v ; c\r\nK=upper\r\nk=lower\r\n",
         {{"a", "", kNone, "empty"},
          {"a", "x y", kNone, "z w"},
          {"a", ";c", kNone, "comment"},
          {"a", "#h", kNone, "hash"},
          {"a", "a", kNone, "=b"},
          {"a", "t", kNone, "v ; c"},
          {"a", "k", kNone, "upper"},
          {"A", "K", kNone, "upper"}}},
        {"a key without = reads as missing and hides a later one",
         "[a]\r\nk\r\nk=v\r\nj\r\n",
         {{"a", "k", kNone, kNone}, {"a", "j", "x ", "x"}}},
        {"names and values end at a zero unit",
         Bytes("[a]\r\nk=x\0y\r\nn\0z=x\r\nt=a \0b\r\nj='x'\0y\r\nm=\0 x\r\np= 'x' \0\r\n\0q=1\r\n"
               "[s\0t]\r\nk=2\r\n[ u \0]\r\nk=3\r\n"),
         {{"a", "k", kNone, "x"},
          {"a", "n", kNone, "x"},
          {"a", "t", kNone, "a "},
          {"a", "j", kNone, "x"},
          {"a", "m", kNone, ""},
          {"a", "p", kNone, "'x' "},
          {"a", "q", kNone, kNone},
          {"s", "k", kNone, "2"},
          {"u", "k", kNone, kNone},
          {" u ", "k", kNone, kNone}}},
        {"section lines",
         "[ sp ]\r\nk=1\r\n[a]b]\r\nk=2\r\n[x] trailing\r\nk=3\r\n  [lead]  \r\nk=4\r\n[c] = [d]\r\nk=5\r\n"
         "[ [e] ]\r\nk=6\r\n",
         {{"sp", "k", kNone, "1"},
          {" sp ", "k", kNone, "1"},
          {"a]b", "k", kNone, "2"},
          {"a", "k", kNone, kNone},
          {"x", "k", kNone, "3"},
          {"lead", "k", kNone, "4"},
          {"c] = [d", "k", kNone, "5"},
          {"[e]", "k", kNone, "6"}}},
        {"a \"[\" without \"]\" is a key line",
         "[nob\r\nk=1\r\n[b]\r\n[nob=x\r\n[x\r\n",
         {{"", "k", kNone, "1"},
          {"", "[nob", kNone, kNone},
          {"b", "[nob", kNone, "x"},
          {"b", "[x", kNone, kNone}}},
        {"only the empty name reaches the keys before any section",
         "k=0\r\n[]\r\nj=6\r\n[ ]\r\ni=7\r\n[b]\r\nk=1\r\n",
         {{"", "k", kNone, "0"},
          {"  ", "k", kNone, "0"},
          {"", "j", kNone, kNone},
          {"", "i", kNone, kNone},
          {"b", "k", kNone, "1"}}},
        {"a section without a name is never reached", "[]\r\nj=6\r\n", {{"", "j", kNone, kNone}}},
        {"the first section of a name, ASCII case ignored",
         "[a]\r\nk=1\r\n[A]\r\nk=2\r\nz=9\r\n[a ]\r\nz=8\r\n",
         {{"a", "k", kNone, "1"}, {"A", "k", kNone, "1"}, {"a", "z", kNone, kNone}}},
        {"no case but ASCII's",
         "[\u00C4]\r\nk=1\r\n[\u03A3]\r\nk=2\r\n[\u0130]\r\nk=3\r\n[\u212A]\r\nk=4\r\n[\u0131]\r\nk=5\r\n"
         "[x]\r\n\u00C4=6\r\n",
         {{"\u00E4", "k", kNone, kNone},
          {"\u00C4", "k", kNone, "1"},
          {"\u03C3", "k", kNone, kNone},
          {"i", "k", kNone, kNone},
          {"I", "k", kNone, kNone},
          {"k", "k", kNone, kNone},
          {"K", "k", kNone, kNone},
          {"\u212A", "k", kNone, "4"},
          {"x", "\u00E4", kNone, kNone},
          {"x", "\u00C4", kNone, "6"}}},
        {"the names asked for lose their blanks",
         "[a]\r\nk=v\r\n",
         {{" a", "k", kNone, "v"},
          {"a\t", "k", kNone, "v"},
          {"\x1A\v"
           "a\f",
           "k\v", kNone, "v"},
          {"a\r", "k\n", kNone, "v"},
          {"a", " k ", kNone, "v"},
          {"a\u3000", "k", kNone, kNone}}},
        {"quotation marks",
         "[a]\r\nq1='\r\nq2=''\r\nq3=\"\"\r\nq4='a\"\r\nq5= 'a' \r\nq6='a'b'\r\nq7=\"a\r\nq8=a\"\r\n"
         "q9='\"'\r\nq10=\" a \"\r\nq11=\"\"\"\r\nq12=' a '\t\r\n",
         {{"a", "q1", kNone, "'"},
          {"a", "q2", kNone, ""},
          {"a", "q3", kNone, ""},
          {"a", "q4", kNone, "'a\""},
          {"a", "q5", kNone, "a"},
          {"a", "q6", kNone, "a'b"},
          {"a", "q7", kNone, "\"a"},
          {"a", "q8", kNone, "a\""},
          {"a", "q9", kNone, "\""},
          {"a", "q10", kNone, " a "},
          {"a", "q11", kNone, "\""},
          {"a", "q12", kNone, " a "}}},
        {"long values, quoted and not",
         "[a]\r\nq2045='" + Repeat('x', 2045) + "'\r\nq2046='" + Repeat('x', 2046) + "'\r\nq2047='" +
             Repeat('x', 2047) + "'\r\nq2048='" + Repeat('x', 2048) + "'\r\nq2049='" + Repeat('x', 2049) +
             "'\r\np2046=" + Repeat('x', 2046) + "\r\np2047=" + Repeat('x', 2047) + "\r\np2048=" +
             Repeat('x', 2048) + "\r\n" + Repeat('k', 100000) + "=" + Repeat('v', 100000) + "\r\n",
         {{"a", "q2045", kNone, Repeat('x', 2045)},
          {"a", "q2046", kNone, Repeat('x', 2046)},
          // The closing mark was copied as the buffer's last unit and dropped with it.
          {"a", "q2047", kNone, Repeat('x', 2046)},
          {"a", "q2048", kNone, Repeat('x', 2047)},
          {"a", "q2049", kNone, Repeat('x', 2047)},
          {"a", "p2046", kNone, Repeat('x', 2046)},
          {"a", "p2047", kNone, Repeat('x', 2047)},
          {"a", "p2048", kNone, Repeat('x', 2047)},
          {"a", Repeat('k', 100000), kNone, Repeat('v', 2047)}}},
        {"small buffers",
         "[a]\r\nk=abcdef\r\nq='x'\r\nr='xy'\r\ne=''\r\n",
         {{"a", "k", "", "", 0},
          {"a", "k", "", "", 1},
          {"a", "k", "", "a", 2},
          {"a", "q", "", "x", 3},
          {"a", "r", "", "x", 3},
          {"a", "r", "", "xy", 4},
          {"a", "e", "", "", 2}}},
        {"defaults",
         "[a]\r\nk=v\r\n",
         {{"a", "m", "x  ", "x"},
          {"a", "m", "  x", "  x"},
          {"a", "m", "\tx\t", "\tx\t"},
          {"a", "m", "x \t ", "x \t"},
          {"a", "m", "x\x1A", "x\x1A"},
          {"a", "m", "", ""},
          {"a", "m", " ", " "},
          {"a", "m", "   ", " "},
          {"a", "m", "'x'", "x"},
          {"a", "m", "'x' ", "x"},
          {"a", "m", "' x '", " x "},
          {"a", "m", "'  '  ", "  "},
          {"a", "m", "'x", "'x"},
          {"a", "m", "''", ""},
          {"a", "m", "\"'", "\"'"},
          {"a", "m", Repeat('d', 3000), Repeat('d', 2047)},
          {"a", "m", "'" + Repeat('d', 2046) + "'", Repeat('d', 2046)},
          {"a", "m", "'" + Repeat('d', 2047) + "'", Repeat('d', 2046)},
          {"a", "m", Repeat('d', 2047) + " ", Repeat('d', 2047)},
          {"b", "m", "x ", "x"}}},
        {"the end-of-file mark is a blank",
         "[a]\r\nk=v\x1A\r\n\x1A[b]\r\nk=w\r\n",
         {{"a", "k", kNone, "v"}, {"b", "k", kNone, "w"}}},
        {"a second byte order mark is text", "\uFEFF[a]\r\nk=v\r\n", {{"a", "k", kNone, kNone}}},
        {"the last line without its end", "[a]\r\n\r\n\r\n  \r\nk=v", {{"a", "k", kNone, "v"}}},
    };
    return cases;
}

// The section names, as copied into a buffer of bufferChars units up to the count the
// function reports: each name with its zero unit.
struct SectionsCase {
    const char* what;
    std::string text;
    // Below 2 the result is empty; the room less two must not be computed unsigned there, as it
    // would wrap.
    std::size_t bufferChars;
    // Leaves out the extra zero that closes the whole list. A cut list also lacks the zero of its
    // last name.
    std::string expected;
};

// A name loses its blanks before it is cut at a zero unit: "[ s \0]" is listed as "s " with its
// trailing space, and "[\0x]" has no name left to list.
inline const std::vector<SectionsCase>& SectionsCases() {
    // The names take 2 + 3 + 3 = 8 units with their zeros, so a room of 10 holds them all. A room
    // of 9 gives 7 units, losing the last zero, and 8 gives 6, cutting "cc" to "c".
    const std::string three = "[a]\r\n[bb]\r\n[cc]\r\n";
    static const std::vector<SectionsCase> cases = {
        {"none", "k=v\r\n", 16384, ""},
        {"none, no room", "k=v\r\n", 0, ""},
        {"unnamed sections are not listed, twice-given ones twice",
         Bytes("k=0\r\n[]\r\n[ sp ]\r\n[\0x]\r\n[a]b]\r\n[ s \0]\r\n[sp]\r\n[ [e] ]\r\n"), 16384,
         Bytes("sp\0a]b\0s \0sp\0[e]\0")},
        // With two units to spare they fit; otherwise the count is the room less two.
        {"three names, room for 10", three, 10, Bytes("a\0bb\0cc\0")},
        {"three names, room for 9", three, 9, Bytes("a\0bb\0cc")},
        {"three names, room for 8", three, 8, Bytes("a\0bb\0c")},
        {"three names, room for 6", three, 6, Bytes("a\0bb")},
        {"three names, room for 3", three, 3, "a"},
        {"three names, room for 2", three, 2, ""},
        {"three names, room for 1", three, 1, ""},
        {"three names, no room", three, 0, ""},
        {"a long name", "[a]\r\n[" + Repeat('s', 5000) + "]\r\n", 16384,
         Bytes("a\0") + Repeat('s', 5000) + Bytes("\0")},
    };
    return cases;
}

}  // namespace listrules
