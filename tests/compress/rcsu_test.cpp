// RCSU: the bytes of each kind of element, the window and quote rules, the budget and the
// plain form, and every result of the expanders.
#include <gtest/gtest.h>

#include <string>

#include "compress/compression_support.h"

namespace {

// Four characters of four 128-blocks, none in the initial window.
const Units four_blocks = {0x0100, 0x0400, 0x0600, 0x0900};
// The bytes of four_blocks: the switch 0x0F, then each unit as a pair, high byte first, so 1 + 2 *
// 4 = 9 bytes. The stream is still in Unicode mode after them, so whatever a row appends must go
// on with a pair or a window definition.
const Bytes four_pairs = {0x0F, 0x01, 0x00, 0x04, 0x00, 0x06, 0x00, 0x09, 0x00};

// Works on its own copy of the first argument, so the shared constants stay as they are and can be
// used in row after row.
Units joined(Units a, const Units& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same for bytes. One argument may be a bare braced list because the type of the other picks
// the overload; two braced lists would be ambiguous.
Bytes joined(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Streams written with room to spare: the output, and the input back from it.
TEST(RcsuCompress, ElementsWindowsAndModes) {
  // The quote rows follow the counter, which starts at 2 in the plain model. In 0x430 x y z 0x431
  // the first letter is quoted and raises it to 3, and ASCII leaves it there. So 0x431 gets a
  // window: its block starts at 0x400, the definition is 0xE000 + (0x400 >> 4) = 0xE040, and the
  // letter becomes 0x431 - 0x400 + 0x80 = 0xB1. A byte sent through the window sets the counter to
  // 0, and the next lone character is quoted again.
  const struct {
    const char* what;
    Units in;
    // A private-use character is split between a definition and a window byte: 0xE123 gives
    // 0xEE12, which places the window at 0xE12 << 4 = 0xE120, and then 0x80 + 3 = 0x83.
    Bytes bytes;
  } rows[] = {
      {"ASCII is itself", utf16({'A', 'B', 'C'}), {0x41, 0x42, 0x43}},
      {"the initial window holds U+0080..U+00FF", utf16(0xE9), {0xE9}},
      {"a lone character is quoted", utf16(0x430), {0x0E, 0x04, 0x30}},
      {"the second lone character defines a window", utf16({0x430, 'x', 'y', 'z', 0x431}),
       {0x0E, 0x04, 0x30, 0x78, 0x79, 0x7A, 0x0E, 0xE0, 0x40, 0xB1}},
      {"four letters of one block define its window", utf16({0x430, 0x431, 0x432, 0x433}),
       {0x0E, 0xE0, 0x40, 0xB0, 0xB1, 0xB2, 0xB3}},
      {"a unit in the window ends the look-ahead", utf16({0x430, 0xE9, 0xE9, 0xE9}),
       {0x0E, 0x04, 0x30, 0xE9, 0xE9, 0xE9}},
      {"hiragana take the window placed at U+3040", utf16({0x3042, 0x3044, 0x3046, 0x3048}),
       {0x0E, 0xE3, 0x04, 0x82, 0x84, 0x86, 0x88}},
      {"Armenian takes the window placed at U+0530", utf16({0x561, 0x562, 0x563, 0x564}),
       {0x0E, 0xE0, 0x53, 0xB1, 0xB2, 0xB3, 0xB4}},
      {"controls other than five are quoted", utf16({0x01, 0x09, 'a', 'b', 'c'}),
       {0x0E, 0x00, 0x01, 0x09, 0x61, 0x62, 0x63}},
      {"four blocks switch to Unicode mode, two ASCII units switch back",
       joined(four_blocks, utf16({'A', 'B'})), joined(four_pairs, {0xE0, 0x08, 0x41, 0x42})},
      {"two units of one block leave Unicode mode through their window",
       joined(four_blocks, utf16({0x431, 0x432})), joined(four_pairs, {0xE0, 0x40, 0xB1, 0xB2})},
      {"window bytes reset the quote counter, also sixteen at a time",
       joined(joined(utf16({0x430, 'x'}), Units(16, 0xE9)), utf16({0x431, 'y', 'z', 'w'})),
       joined(joined({0x0E, 0x04, 0x30, 0x78}, Bytes(16, 0xE9)), {0x0E, 0x04, 0x31, 0x79, 0x7A, 0x77})},
      {"window bytes reset the quote counter, also in part of a block",
       joined(joined(utf16({0x430, 'x'}), Units(5, 0xE9)), joined(utf16(0x431), Units(12, 'y'))),
       joined(joined({0x0E, 0x04, 0x30, 0x78}, Bytes(5, 0xE9)), joined({0x0E, 0x04, 0x31}, Bytes(12, 'y')))},
      {"a private-use character is sent through a window of 16", utf16(0xE123),
       {0x0E, 0xEE, 0x12, 0x83}},
      {"the private-use window carries its neighbours", utf16({0xE123, 0xE12F, 'a'}),
       {0x0E, 0xEE, 0x12, 0x83, 0x8F, 0x61}},
      {"a private-use character in Unicode mode", joined(four_blocks, utf16({0xE123, 'A', 'B'})),
       joined(four_pairs, {0xEE, 0x12, 0x83, 0x41, 0x42})},
      {"an empty input", {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome<uint8_t> o = rcsu_compress(row.in, rcsu_room(row.in.size()));
    // With ample room the result is the byte count and the stop is the end of the input.
    expect_outcome(o, static_cast<int32_t>(row.bytes.size()), row.bytes,
                   static_cast<ptrdiff_t>(row.in.size()));
    // Only the units are compared here, not the result code; an expansion that stopped early would
    // show as missing units.
    EXPECT_EQ(rcsu_expand(o.output, rcsu_room(row.in.size())).output, row.in);
  }
}

// Without private use a stream may take 2n + 1 bytes, the size of the plain form, which itself
// needs a buffer of 2n + 3. Two quoted controls take 6 bytes, over the budget of 5, so a buffer of
// 7 gets the plain form and one of 6 gets neither. A stream that ends in the pairs right after
// 0x0F counts one byte more: 'A' and four_blocks make 10 bytes, need 11, and so need a buffer of
// 12.
TEST(RcsuCompress, BudgetAndPlainForm) {
  const Units controls = utf16({0x01, 0x02});
  // Four quotes of 3 bytes and a private-use character of 4 make 16 bytes, more than 2n + 1 = 11.
  // The plain form can't replace them, since the pair 0xE123 would be read back as a window
  // definition.
  const Units four_controls_then_private = utf16({0x01, 0x02, 0x03, 0x04, 0xE123});
  const struct {
    const char* what;
    Units in;
    int32_t out_size;
    int32_t result;
    Bytes bytes;  // the output, when the call succeeds
    // Index of the unit the call stopped at: the input size on success, else the first unit that
    // did not fit.
    ptrdiff_t stop;
  } rows[] = {
      {"four blocks fit the plain form's budget only as the plain form", four_blocks, 20, 9,
       four_pairs, 4},
      {"the plain form replaces a stream that is too long", controls, 7, 5,
       {0x0F, 0x00, 0x01, 0x00, 0x02}, 2},
      {"no plain form below 2n + 3 bytes", controls, 6, UNIRCSU_NO_ROOM, {0x0E, 0x00, 0x01}, 1},
      {"the last byte of the buffer is never written", utf16({'A', 'B', 'C', 'D', 'E', 'F'}), 4,
       UNIRCSU_NO_ROOM, {}, 3},
      {"pairs right after 0x0F leave a byte free", joined(utf16('A'), four_blocks), 11,
       UNIRCSU_NO_ROOM, {}, 4},
      {"one byte more and the stream fits", joined(utf16('A'), four_blocks), 12, 10,
       joined({0x41}, four_pairs), 5},
      {"no plain form for private use: the stream takes the whole buffer",
       four_controls_then_private, 64, 16,
       {0x0E, 0x00, 0x01, 0x0E, 0x00, 0x02, 0x0E, 0x00, 0x03, 0x0E, 0x00, 0x04, 0x0E, 0xEE, 0x12,
        0x83},
       5},
      {"and fails when that is too small", four_controls_then_private, 16, UNIRCSU_NO_ROOM, {}, 4},
      {"a buffer of one byte takes nothing", utf16('A'), 1, UNIRCSU_NO_ROOM, {}, 0},
      {"a buffer of no bytes takes nothing", utf16('A'), 0, UNIRCSU_NO_ROOM, {}, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    expect_outcome(rcsu_compress(row.in, row.out_size), row.result, row.bytes, row.stop);
  }
}

// A noncharacter outranks lack of room: with a buffer of 3 bytes the text ABCD already overflows,
// yet the call must report the 0xFFFE at index 4. The last row needs a check of its own in the
// window path, because 0xFFFE lies inside the window at 0xFF80 and would otherwise pass as the
// byte 0xFE.
TEST(RcsuCompress, NoncharactersFailAnywhere) {
  const struct {
    const char* what;
    Units in;
    int32_t out_size;
    // Index of the noncharacter itself, even where a look-ahead from an earlier character reaches
    // it first.
    ptrdiff_t stop;
  } rows[] = {
      {"alone", utf16(0xFFFE), 64, 0},
      {"after a character that would be quoted", utf16({0x430, 0xFFFE}), 64, 1},
      {"U+FFFF after ASCII", utf16({'A', 0xFFFF}), 64, 1},
      {"in Unicode mode", joined(four_blocks, utf16({'A', 0xFFFE})), 64, 5},
      {"beyond the point where room ran out", utf16({'A', 'B', 'C', 'D', 0xFFFE}), 3, 4},
      {"in a window at the top of the plane", utf16({0xFF80, 0xFF81, 0xFF82, 0xFF83, 0xFFFE}), 64,
       4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome<uint8_t> o = rcsu_compress(row.in, row.out_size);
    EXPECT_EQ(o.result, UNIRCSU_NONCHARACTER);
    EXPECT_EQ(o.stop, row.stop);
  }
}

// The result counts the closing bytes: ABC gives 3 + 2 = 5. In Unicode mode the terminator is a
// pair, so four_pairs grows by three bytes, 9 + 3 = 12. Unlike the counted form, a string may fill
// its buffer to the last byte.
TEST(RcsuCompress, StringsEndWithTheirTerminatorAndOneByte) {
  const struct {
    const char* what;
    std::u16string in;
    int32_t out_size;
    int32_t result;
    Bytes bytes;
    // Index of the terminator on success, not one past it. ABC in 4 bytes also stops at 3, as the
    // text fits and only its ending does not.
    ptrdiff_t stop;
  } rows[] = {
      {"ASCII", u"ABC", 64, 5, {0x41, 0x42, 0x43, 0x00, 0x00}, 3},
      {"empty", u"", 64, 2, {0x00, 0x00}, 0},
      {"ending in Unicode mode", u"\u0100\u0400\u0600\u0900", 64, 12,
       joined(four_pairs, {0x00, 0x00, 0x00}), 4},
      {"exactly the room", u"ABC", 5, 5, {0x41, 0x42, 0x43, 0x00, 0x00}, 3},
      {"a byte short", u"ABC", 4, UNIRCSU_NO_ROOM, {}, 3},
      {"no room", u"ABC", 0, UNIRCSU_NO_ROOM, {}, 0},
      {"a noncharacter", u"A\uFFFF", 64, UNIRCSU_NONCHARACTER, {}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Kept in a named variable because stop points into it and is subtracted from its start below.
    const Units in = terminated(row.in);
    Guarded<uint8_t> out(row.out_size);
    const unichar* stop = nullptr;
    const int32_t result = unircsu_strCompress(out.data(), row.out_size, in.data(), &stop);
    EXPECT_EQ(result, row.result);
    // Checked on failing rows too, where a write past the end is most likely to go unnoticed.
    EXPECT_TRUE(out.guard_intact());
    // A negative result cast to size_t would ask for a huge prefix.
    if (result >= 0) {
      EXPECT_EQ(out.prefix(static_cast<size_t>(result)), row.bytes);
    }
    EXPECT_EQ(stop - in.data(), row.stop);
  }
}

// Shared by the counted and the string tests, which read result differently: for ABC the counted
// form returns 3, the string form 4 with the terminator, while units leaves the terminator out in
// both.
struct ExpandRow {
  const char* what;
  Bytes in;
  // In units, one of which is kept back: a size of 3 takes two characters.
  int32_t out_size;
  int32_t result;
  Units units;  // written
  // Byte index. A bad byte is pointed at directly, a bad quoted value just after its 0x0E, and
  // truncated input gives the end of the bytes.
  ptrdiff_t stop;
};

// The rows fix the order of the checks: end of input, then room, then a cut element. So empty
// input succeeds with no buffer at all, and a cut pair reports lack of room when the output is
// already full. The window row defines 0xEFF9, a window at 0xFF90: 0x80 gives U+FF90, but 0xFF
// would give 0xFF90 + 0x7F = 0x1000F, past the plane.
TEST(RcsuExpand, EveryResult) {
  const ExpandRow rows[] = {
      {"ASCII", {0x41, 0x42, 0x43}, 8, 3, utf16({'A', 'B', 'C'}), 3},
      {"the initial window", {0xE9}, 8, 1, utf16(0xE9), 1},
      {"the five controls", {0x00, 0x09, 0x0A, 0x0C, 0x0D}, 8, 5,
       utf16({0x00, 0x09, 0x0A, 0x0C, 0x0D}), 5},
      {"a quote", {0x0E, 0x04, 0x30}, 8, 1, utf16(0x430), 3},
      {"a window defined in a quote", {0x0E, 0xE0, 0x40, 0xB0, 0xB1}, 8, 2, utf16({0x430, 0x431}),
       5},
      {"pairs, and a window definition back to single-byte mode",
       {0x0F, 0x01, 0x00, 0xE0, 0x40, 0xB0}, 8, 2, utf16({0x100, 0x430}), 6},
      {"a private-use character", {0x0E, 0xEE, 0x12, 0x83}, 8, 1, utf16(0xE123), 4},
      {"a quote as the last byte is ignored", {0x41, 0x0E}, 8, 1, utf16('A'), 2},
      {"0x0F as the last byte is ignored", {0x41, 0x0F}, 8, 1, utf16('A'), 2},
      {"empty", {}, 0, 0, {}, 0},
      {"a cut quote", {0x0E, 0x04}, 8, UNIRCSU_TRUNCATED, {}, 2},
      {"a cut pair", {0x0F, 0x04, 0x30, 0x04}, 8, UNIRCSU_TRUNCATED, utf16(0x430), 4},
      {"an invalid byte", {0x41, 0x05}, 8, UNIRCSU_BAD_BYTE, utf16('A'), 1},
      {"0x1F is invalid", {0x1F}, 8, UNIRCSU_BAD_BYTE, {}, 0},
      {"a quoted 0xFFFE", {0x0E, 0xFF, 0xFE}, 8, UNIRCSU_NONCHARACTER, {}, 1},
      {"a pair 0xFFFF", {0x0F, 0x00, 0x41, 0xFF, 0xFF}, 8, UNIRCSU_NONCHARACTER, utf16('A'), 3},
      {"a window byte beyond 0xFFFD", {0x0E, 0xEF, 0xF9, 0x80, 0xFF}, 8, UNIRCSU_NONCHARACTER,
       utf16(0xFF90), 4},
      {"one unit of output: full for any input", {0x41}, 1, UNIRCSU_NO_ROOM, {}, 0},
      {"full even before a window definition", {0x0E, 0xE0, 0x40}, 1, UNIRCSU_NO_ROOM, {}, 0},
      {"full before a cut pair", {0x0F, 0x00, 0x41, 0x04}, 2, UNIRCSU_NO_ROOM, utf16('A'), 3},
      {"full with input left", {0x41, 0x42, 0x43}, 3, UNIRCSU_NO_ROOM, utf16({'A', 'B'}), 2},
      {"no output at all", {0x41}, 0, UNIRCSU_NO_ROOM, {}, 0},
  };
  for (const ExpandRow& row : rows) {
    SCOPED_TRACE(row.what);
    expect_outcome(rcsu_expand(row.in, row.out_size), row.result, row.units, row.stop);
  }
}

// A zero byte ends the string only where an element starts. In 0E 00 01 00 00 the first zero
// belongs to the quote, so the stop is 3; after 0x0F the terminator is a whole 0x0000 pair. The
// stop is the first byte of the terminator.
TEST(RcsuExpand, StringsAndTheirLength) {
  const ExpandRow rows[] = {
      {"ASCII", {0x41, 0x42, 0x43, 0x00, 0x00}, 8, 4, utf16({'A', 'B', 'C'}), 3},
      {"empty", {0x00}, 1, 1, {}, 0},
      {"ended by a pair in Unicode mode", {0x0F, 0x00, 0x41, 0x00, 0x00, 0x00}, 8, 2, utf16('A'),
       3},
      {"a control quote reads its 0x00 byte", {0x0E, 0x00, 0x01, 0x00, 0x00}, 8, 2, utf16(0x01), 3},
      {"exactly the room", {0x41, 0x42, 0x00}, 3, 3, utf16({'A', 'B'}), 2},
      {"full: the NUL goes in the last unit", {0x41, 0x42, 0x00}, 2, UNIRCSU_NO_ROOM, utf16('A'),
       1},
      {"full in Unicode mode", {0x0F, 0x00, 0x41, 0x00, 0x42, 0x00, 0x00}, 2, UNIRCSU_NO_ROOM,
       utf16('A'), 3},
      {"no output at all", {0x41, 0x00}, 0, UNIRCSU_NO_ROOM, {}, 0},
      {"an invalid byte", {0x41, 0x05, 0x00}, 8, UNIRCSU_BAD_BYTE, utf16('A'), 1},
      {"a noncharacter", {0x0E, 0xFF, 0xFF, 0x00}, 8, UNIRCSU_NONCHARACTER, {}, 1},
      // A string cut inside a quote and closed as the compressor closes strings: the quote
      // takes both closing bytes, and its value 0x0000 is the terminator.
      {"the terminator inside a quote", {0x41, 0x0E, 0x00, 0x00}, 8, UNIRCSU_TRUNCATED, utf16('A'),
       4},
  };
  for (const ExpandRow& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome<unichar> o = rcsu_expand_string(row.in, row.out_size);
    EXPECT_EQ(o.result, row.result);
    EXPECT_EQ(o.output, row.units);
    EXPECT_EQ(o.stop, row.stop);
    // When room runs out, units holds just the part that fitted, so it says nothing about the full
    // length. After an error the length still counts the units before it: 41 05 00 gives 2.
    if (row.result != UNIRCSU_NO_ROOM) {
      // The call gets no byte count, so each row that reaches it must hold its own terminator or
      // an element that stops the reader.
      EXPECT_EQ(unircsu_strLength(row.in.data()), static_cast<int32_t>(row.units.size()) + 1)
          << "the length is what an output with room enough receives";
    }
  }
}

}  // namespace
