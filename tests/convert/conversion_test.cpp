// Conversion handles and the conversion entry points, through the public interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "conversion_support.h"
#include "support/environment_guard.h"
#include "support/fresh_process.h"
#include "support/scratch_directory.h"
#include "talvekuni.h"

namespace {

using namespace convert_test;

TEST(ConversionHandles, BuiltInConvertersNeedNoRequestAndNoFile) {
  for (int32_t id : {0, 1, 819, -4, 1047, 290}) {
    Handle h;
    EXPECT_EQ(uniconv_HandleGetR(id, nullptr, h.out()), UNIRC_OK) << id;
    EXPECT_NE(h.handle, nullptr);
  }
  for (int32_t id : {932, 1252, 954, -2}) {
    Handle h;
    // Without a request the ids that need a table fail on the missing request, but -2 without a
    // table name fails earlier, as an unknown character set.
    const int32_t expected = id == -2 ? UNIRC_CVT_BAD_CHARSET : UNIRC_BAD_REQUEST;
    EXPECT_EQ(uniconv_HandleGetR(id, nullptr, h.out()), expected) << id;
    EXPECT_EQ(h.handle, nullptr);
  }
}

TEST(ConversionHandles, UnknownIdsAreRefused) {
  // -2 is refused here because no table name comes with it; get_by_name passes the same id with a
  // name and reaches a table.
  for (int32_t id : {-3, 2000, -1, -5, 9999, 51, -2}) {
    Handle h;
    h.handle = reinterpret_cast<uniconv_Handle*>(&h);  // must be cleared
    EXPECT_EQ(uniconv_HandleGet(id, h.out()), UNIRC_CVT_BAD_CHARSET) << id;
    EXPECT_EQ(h.handle, nullptr);
  }
  EXPECT_EQ(uniconv_HandleGet(1, nullptr), UNIRC_CVT_BAD_HANDLE);
  Handle missing;
  EXPECT_EQ(get_by_name(u"no_such_table", missing), UNIRC_CANNOT_READ_FILE);
}

TEST(ConversionHandles, TablesFromADirectoryTheCallerNames) {
  const std::string directory = std::string(TVU_ROOT_DIR) + "/charsets/unicode";
  const std::u16string wide(directory.begin(), directory.end());
  i18nuni_Request request{1, 0, 2};
  Handle h;
  ASSERT_EQ(uniconv_HandleGetU(1250, &request, units(wide.c_str()), nullptr, h.out()), UNIRC_OK);
  // U+0104 is 0xA5 in code page 1250 and has no place in 1252, so this byte shows that the right
  // table was read.
  EXPECT_EQ(to_bytes(h, u"\u0104", 4).bytes, "\xA5");
  Handle none;
  // The request that just worked fails once the directory is null: there is no fallback to another
  // place.
  EXPECT_EQ(uniconv_HandleGetU(1250, &request, nullptr, nullptr, none.out()), UNIRC_BAD_LOCATION);
  // Built-in converters do not look at the request.
  EXPECT_EQ(uniconv_HandleGetU(1, &request, nullptr, nullptr, none.out()), UNIRC_OK);
}

// A table name is a base name: a name that climbs out of the installation tree is refused
// before any file is looked for, though the file it would reach is a good table.
TEST(ConversionHandles, TableNamesThatLeaveTheTreeAreRefused) {
  namespace fs = std::filesystem;
  const ScratchDirectory directory_made("tvu_outside");
  ASSERT_TRUE(directory_made.made());
  const fs::path& scratch = directory_made.path();
  // The tables' directory lies three levels below the scratch directory, so three steps up from it
  // reach outside.uct. The directories must exist, or the climbing name could fail merely for want
  // of a path.
  fs::create_directories(scratch / "inst/charsets/unicode");
  fs::copy_file(fs::path(TVU_ROOT_DIR) / "charsets/unicode/cp1252.uct", scratch / "outside.uct");
  EnvironmentGuard guard;
  EnvironmentGuard::set("TALVEKTEST", (scratch / "inst").string());

  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  // Both kinds of separator are tried, and each must give the file name error rather than a
  // failure to read, which would mean that the file had been looked for.
  for (const char16_t* name : {u"..\\..\\..\\outside", u"../../../outside"}) {
    Handle h;
    EXPECT_EQ(uniconv_HandleGetU(-2, &request, nullptr, units(name), h.out()),
              UNIRC_BAD_FILE_NAME);
    EXPECT_EQ(h.handle, nullptr);
  }
  // Full-width full stops and solidi are no separators, and they must not become ones on the
  // way to a code page that lacks them (its nearest look-alikes would be "." and "\").
  const char16_t* const full_width_names[] = {
      u"\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3C\uFF0E\uFF0E\uFF3Coutside",
      u"\uFF0E\uFF0E\uFF0F\uFF0E\uFF0E\uFF0F\uFF0E\uFF0E\uFF0Foutside",
  };
  for (const char16_t* name : full_width_names) {
    Handle h;
    // Just the failure is required here, not a particular code.
    EXPECT_NE(uniconv_HandleGetU(-2, &request, nullptr, units(name), h.out()), UNIRC_OK);
    EXPECT_EQ(h.handle, nullptr);
  }
  // Where the caller names the directory, the same file is a table like any other.
  request.location_kind = 2;
  const std::string directory = scratch.string();
  const std::u16string wide(directory.begin(), directory.end());
  Handle named;
  ASSERT_EQ(uniconv_HandleGetU(-2, &request, units(wide.c_str()), units(u"outside"),
                               named.out()),
            UNIRC_OK);
  // The euro sign becoming 0x80 shows that the copied 1252 table was really loaded, so the
  // refusals above were due to the names and not to a bad file.
  EXPECT_EQ(to_bytes(named, u"\u20AC", 4).bytes, "\x80");
}

TEST(ConversionHandles, NullHandlesAreRefusedEverywhere) {
  // The other arguments are valid, leaving the null handle as the one reason to refuse.
  char bytes[4];
  unichar text[4];
  int32_t value = 0;
  EXPECT_EQ(uniconv_HandleFree(nullptr), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_unistrToS(nullptr, bytes, 4, units(u"a"), &value), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_unistrFromS(nullptr, text, 4, "a", &value), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_unicodeToC(nullptr, bytes, 'a'), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_unicodeFromC(nullptr, text, 'a'), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_SetSubstituteChar(nullptr, '?'), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_SetDBCSSubstituteChar(nullptr, 0x3F3F), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_SetProperties(nullptr, 1), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_GetEncodingType(nullptr, &value), UNIRC_CVT_BAD_HANDLE);
  EXPECT_EQ(uniconv_GetExpansionFactor(nullptr, &value), UNIRC_CVT_BAD_HANDLE);
}

TEST(ConversionHandles, TypeAndExpansionComeFromTheRowOrTheTableHeader) {
  struct Case {
    int32_t id;
    int32_t type, expansion;
  } cases[] = {{0, 1, 1}, {819, 1, 1}, {-4, 4, 3}, {932, 2, 2}, {930, 5, 4}, {1252, 1, 1}};
  for (const Case& c : cases) {
    Handle h;
    ASSERT_EQ(uniconv_HandleGet(c.id, h.out()), UNIRC_OK) << c.id;
    int32_t type = 0, expansion = 0;
    EXPECT_EQ(uniconv_GetEncodingType(h, &type), UNIRC_OK);
    EXPECT_EQ(uniconv_GetExpansionFactor(h, &expansion), UNIRC_OK);
    EXPECT_EQ(type, c.type) << c.id;
    EXPECT_EQ(expansion, c.expansion) << c.id;
  }
}

TEST(ConversionRows, AsciiAndLatin1) {
  Handle ascii, latin1;
  ASSERT_EQ(uniconv_HandleGet(0, ascii.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1, latin1.out()), UNIRC_OK);
  Narrowed n = to_bytes(ascii, u"a\u00E9", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "a\x1A");
  // The count takes in the letter, the substitution byte and the terminator. The stop is 2 because
  // a substituted unit counts as consumed.
  EXPECT_EQ(n.count, 3);
  EXPECT_EQ(n.stop, 2u);
  // U+0100 is the first unit past Latin-1. U+00FF after it must still convert, so a substitution
  // does not end the work.
  n = to_bytes(latin1, u"a\u00E9\u0100\u00FF", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "a\xE9\x1A\xFF");
  n = to_bytes(latin1, u"\x7F\x80\u00FF", 16);
  EXPECT_EQ(n.result, UNIRC_OK);
  EXPECT_EQ(n.bytes, "\x7F\x80\xFF");
  // Both widen every byte, 0x80 to 0xFF included.
  for (const Handle* h : {&ascii, &latin1}) {
    const Widened w = to_units(*h, "a\xE9\x80\xFF", 16);
    EXPECT_EQ(w.result, UNIRC_OK);
    EXPECT_EQ(w.text, u"a\u00E9\u0080\u00FF");
    EXPECT_EQ(w.count, 5);
    EXPECT_EQ(w.stop, 4u);
  }
}

TEST(ConversionRows, OptionBitZeroStopsAtTheFirstUnmappedCharacter) {
  Handle ascii, table;
  ASSERT_EQ(uniconv_HandleGet(0, ascii.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1252, table.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_SetProperties(ascii, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
  ASSERT_EQ(uniconv_SetProperties(table, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
  // The stop points at the unmapped unit itself, index 1, and not past it. The result code is the
  // same as for a substitution, so a caller tells the two apart by the stop.
  Narrowed n = to_bytes(ascii, u"a\u00E9b", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "a");
  EXPECT_EQ(n.count, 2);
  EXPECT_EQ(n.stop, 1u);
  n = to_bytes(table, u"\u20AC\u4E00b", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "\x80");
  EXPECT_EQ(n.stop, 1u);
  // The literal is split because a hex escape takes in every hex digit that follows: "\x80a" would
  // be read as one escape.
  const Widened w = to_units(table, "\x80" "a\x81" "b", 16);
  EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(w.text, u"\u20ACa");
  EXPECT_EQ(w.count, 3);
  EXPECT_EQ(w.stop, 2u);
}

TEST(ConversionRows, CodePage1252Table) {
  Handle table;
  ASSERT_EQ(uniconv_HandleGet(1252, table.out()), UNIRC_OK);
  Narrowed n = to_bytes(table, u"\u20ACa\u00E9\u4E00\u0178", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "\x80" "a\xE9\x1A\x9F");
  // Byte 0x81 has no mapping in this table and becomes U+FFFD, while the bytes around it convert
  // as usual.
  const Widened w = to_units(table, "\x80\x81\x9F\xFF", 16);
  EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(w.text, u"\u20AC\uFFFD\u0178\u00FF");
}

// A double-byte table named by the caller is read by the single-byte converter: its
// one-byte codes convert, its two-byte codes are no mapping there.
TEST(ConversionRows, DoubleByteTableThroughTheSingleByteConverter) {
  Handle h;
  ASSERT_EQ(get_by_name(u"cp936", h), UNIRC_OK);
  int32_t type = 0;
  EXPECT_EQ(uniconv_GetEncodingType(h, &type), UNIRC_OK);
  EXPECT_EQ(type, 2);
  const Narrowed n = to_bytes(h, u"a\u4E2Db", 8);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes.substr(0, 1), "a");
  // The byte at index 1 is left unchecked, as it is the table's own substitution value. Finding
  // "b" at index 2 shows that the two-byte character was replaced by a single byte.
  EXPECT_EQ(n.bytes.substr(2), "b");
  // 0xD6 0xD0 is the code of U+4E2D in this code page. Read byte by byte, it gives two replacement
  // characters instead of one.
  const Widened w = to_units(h, "a\xD6\xD0", 8);
  EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(w.text, u"a\uFFFD\uFFFD");
}

// Each converter with the three-character input "abc" and outputs of 1, 2, 3 (one short)
// and 4 (exact) elements, in both directions.
TEST(ConversionRows, OutputFullAtEveryBoundary) {
  const int32_t ids[] = {0, 1, 1252, -4};
  struct Boundary {
    int32_t size;
    int32_t result;
    // The elements that must be written before the output is full. One place is kept for the
    // terminator, so size 3 holds "ab".
    const char* prefix;
  } boundaries[] = {{1, UNIRC_CVT_OUTPUT_TOO_SMALL, ""},
                    {2, UNIRC_CVT_OUTPUT_TOO_SMALL, "a"},
                    {3, UNIRC_CVT_OUTPUT_TOO_SMALL, "ab"},
                    {4, UNIRC_OK, "abc"}};
  for (int32_t id : ids) {
    Handle h;
    ASSERT_EQ(uniconv_HandleGet(id, h.out()), UNIRC_OK) << id;
    for (const Boundary& b : boundaries) {
      const std::string prefix = b.prefix;
      const Narrowed n = to_bytes(h, u"abc", b.size);
      EXPECT_EQ(n.result, b.result) << id << " size " << b.size;
      EXPECT_EQ(n.bytes, prefix) << id << " size " << b.size;
      EXPECT_EQ(n.count, static_cast<int32_t>(prefix.size()) + 1);
      // The stop equals the number of converted elements, so a caller can go on from there without
      // losing or repeating one.
      EXPECT_EQ(n.stop, prefix.size());
      const Widened w = to_units(h, "abc", b.size);
      EXPECT_EQ(w.result, b.result) << id << " size " << b.size;
      EXPECT_EQ(w.text, std::u16string(prefix.begin(), prefix.end())) << id << " size " << b.size;
      EXPECT_EQ(w.count, static_cast<int32_t>(prefix.size()) + 1);
      EXPECT_EQ(w.stop, prefix.size());
    }
    // No room at all: nothing written, nothing counted.
    const Narrowed none = to_bytes(h, u"abc", 0);
    EXPECT_EQ(none.result, UNIRC_CVT_OUTPUT_TOO_SMALL);
    EXPECT_EQ(none.count, 0);
    // Even an empty input fails with size 0, because the terminator has no place.
    EXPECT_EQ(to_units(h, "", 0).result, UNIRC_CVT_OUTPUT_TOO_SMALL);
    // An empty input needs only the terminator.
    EXPECT_EQ(to_bytes(h, u"", 1).result, UNIRC_OK);
    EXPECT_EQ(to_units(h, "", 1).count, 1);
  }
}

TEST(ConversionRows, SubstitutionThenFullOutput) {
  Handle ascii, table;
  ASSERT_EQ(uniconv_HandleGet(0, ascii.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1252, table.out()), UNIRC_OK);
  // Three bytes hold the substitution byte, "a" and the terminator. The "b" is left over, so the
  // code has to report both the substitution and the shortage, and the stop is 2.
  Narrowed n = to_bytes(ascii, u"\u00E9ab", 3);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED_AND_SHORT);
  EXPECT_EQ(n.bytes, "\x1A" "a");
  EXPECT_EQ(n.stop, 2u);
  n = to_bytes(table, u"\u4E00ab", 3);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED_AND_SHORT);
  const Widened w = to_units(table, "\x81" "ab", 3);
  EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED_AND_SHORT);
  EXPECT_EQ(w.text, u"\uFFFDa");
  // Substituted with the output exactly full: complete, not short.
  EXPECT_EQ(to_bytes(ascii, u"a\u00E9", 3).result, UNIRC_CVT_SUBSTITUTED);
}

// Long texts take the block loops; every block boundary, substitution and stop must give
// what the single-character conversions give.
TEST(ConversionRows, LongTextsAgreeWithCharacterByCharacter) {
  std::u16string text;
  // A stretch of plain ASCII first, then a non-ASCII character every few units.
  for (int i = 0; i < 256; ++i) text += static_cast<char16_t>(u'a' + i % 26);
  // The pattern repeats every eight units and 256 is a multiple of 8, so the first U+00E9 falls at
  // 258 and the first U+20AC at 259. The stop positions below depend on this.
  for (int i = 256; i < 1000; ++i) text += static_cast<char16_t>(u"ab\u00E9\u20ACxyz\u0178"[i % 8]);
  text[333] = u'\u4E00';  // unmapped everywhere
  for (int32_t id : {0, 1, 1252}) {
    Handle h;
    ASSERT_EQ(uniconv_HandleGet(id, h.out()), UNIRC_OK);
    std::string expected;
    for (char16_t c : text) {
      char byte = 0;
      // The result code is ignored on purpose: for an unmapped unit the byte written is the
      // substitution byte, which is just what the long conversion must give.
      uniconv_unicodeToC(h, &byte, c);
      expected += byte;
    }
    Narrowed n = to_bytes(h, text, 1001);
    EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED) << id;
    EXPECT_EQ(n.bytes, expected) << id;
    // 700 bytes hold 699 characters and the terminator. The unmapped unit at 333 lies before that
    // end, hence the combined code.
    n = to_bytes(h, text, 700);
    EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED_AND_SHORT) << id;
    EXPECT_EQ(n.bytes, expected.substr(0, 699)) << id;
    EXPECT_EQ(n.stop, 699u);

    std::u16string back_expected;
    for (char byte : expected) {
      unichar unit = 0;
      uniconv_unicodeFromC(h, &unit, static_cast<uint8_t>(byte));
      back_expected += static_cast<char16_t>(unit);
    }
    std::string bytes = expected;
    bytes[500] = '\x81';  // unmapped in 1252
    // The ASCII and Latin-1 converters widen 0x81 to U+0081, so the same byte is unmapped for 1252
    // alone.
    back_expected[500] = id == 1252 ? u'\uFFFD' : u'\u0081';
    Widened w = to_units(h, bytes, 1001);
    EXPECT_EQ(w.result, id == 1252 ? UNIRC_CVT_SUBSTITUTED : UNIRC_OK) << id;
    EXPECT_EQ(w.text, back_expected) << id;
    // 320 units end well before the changed byte at 500, so even 1252 reports just the shortage.
    w = to_units(h, bytes, 321);
    EXPECT_EQ(w.result, UNIRC_CVT_OUTPUT_TOO_SMALL) << id;
    EXPECT_EQ(w.text, back_expected.substr(0, 320)) << id;

    // Set last, since the option stays on the handle and would cut short the substituting
    // conversions above.
    ASSERT_EQ(uniconv_SetProperties(h, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
    n = to_bytes(h, text, 1001);
    // ASCII lacks U+00E9, first met at 258. Latin-1 has it but lacks U+20AC at 259. 1252 has both
    // and stops at U+4E00, put in at 333.
    const size_t first_unmapped = id == 0 ? 258 : id == 1 ? 259 : 333;
    EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED) << id;
    EXPECT_EQ(n.stop, first_unmapped) << id;
    EXPECT_EQ(n.bytes, expected.substr(0, first_unmapped)) << id;
    if (id == 1252) {
      w = to_units(h, bytes, 1001);
      EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED);
      EXPECT_EQ(w.stop, 500u);
      EXPECT_EQ(w.text, back_expected.substr(0, 500));
    }
  }
}

// The single-byte loops take the first stretch of a text one element at a time and then runs
// of elements of the same value and a map of the rest, taking turns; an unmapped element, a
// stop or the output's end on either side of each switch must fall exactly where the
// single-character conversions put it.
TEST(ConversionRows, UnmappedElementsAroundTheRunsAndTheMap) {
  constexpr size_t length = 700;
  // 0 and 699 are the first and last elements of the text, and 100 and 300 each open a stretch of
  // letters in it.
  constexpr size_t places[] = {0, 1, 8, 100, 255, 256, 257, 300, 511, 699};
  for (int32_t id : {0, 1, 1251, 1252, 1047, 870}) {
    // The stop option belongs to a handle, so a second handle for the same id lets both behaviours
    // be compared on the same text.
    Handle h, stopping;
    ASSERT_EQ(uniconv_HandleGet(id, h.out()), UNIRC_OK);
    ASSERT_EQ(uniconv_HandleGet(id, stopping.out()), UNIRC_OK);
    ASSERT_EQ(uniconv_SetProperties(stopping, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
    // pool and pool_bytes run in step: index k holds a unit and its byte. The checks below also
    // widen these bytes and expect the same units back, so each pair used must map both ways.
    std::u16string pool;
    std::string pool_bytes;
    // Starts at 1 because a zero unit would end the input early. The range reaches past the
    // Cyrillic letters that 1251 needs.
    for (uint32_t u = 1; u < 0x500; ++u) {
      char byte = 0;
      if (uniconv_unicodeToC(h, &byte, u) != UNIRC_OK) continue;
      pool += static_cast<char16_t>(u);
      pool_bytes += byte;
    }
    // Stays -1 when every byte has a mapping; the widening checks with a marred byte are then
    // skipped for this id.
    int unmapped_byte = -1;
    for (uint32_t b = 1; b < 0x100 && unmapped_byte < 0; ++b) {
      unichar unit = 0;
      if (uniconv_unicodeFromC(h, &unit, b) != UNIRC_OK) unmapped_byte = static_cast<int>(b);
    }
    // Stretches of ASCII letters between stretches of every mapped unit.
    std::u16string text;
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
      // Stretches of 50 take turns: index 49 is the letter "x", and index 50 takes pool[50 %
      // pool.size()]. The lookup relies on each code page here having the letters a to z, as a
      // failed find would give an index outside the pool.
      const size_t k = i / 50 % 2 == 0 ? pool.find(static_cast<char16_t>(u'a' + i % 26)) : i % pool.size();
      text += pool[k];
      bytes += pool_bytes[k];
    }
    for (const size_t at : places) {
      std::u16string marred = text;
      marred[at] = u'\u4E00';
      const Narrowed n = to_bytes(h, marred, length + 1);
      EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED) << id << " at " << at;
      char substitute = 0;
      // The converter is asked for its substitution byte because the value can differ between code
      // pages. The return code says no more than that U+4E00 is unmapped.
      uniconv_unicodeToC(h, &substitute, 0x4E00);
      EXPECT_EQ(n.bytes, bytes.substr(0, at) + substitute + bytes.substr(at + 1)) << id << " at " << at;
      const Narrowed stopped = to_bytes(stopping, marred, length + 1);
      EXPECT_EQ(stopped.result, UNIRC_CVT_SUBSTITUTED) << id << " at " << at;
      EXPECT_EQ(stopped.stop, at) << id;
      EXPECT_EQ(stopped.bytes, bytes.substr(0, at)) << id << " at " << at;
      // A size of at + 1 leaves room for exactly the elements before this place and the
      // terminator. Even the last place, 699, is one element short of the full text, so each of
      // these calls must report a shortage.
      const Narrowed short_bytes = to_bytes(h, text, static_cast<int32_t>(at + 1));
      EXPECT_EQ(short_bytes.result, UNIRC_CVT_OUTPUT_TOO_SMALL) << id << " at " << at;
      EXPECT_EQ(short_bytes.bytes, bytes.substr(0, at)) << id << " at " << at;
      const Widened short_units = to_units(h, bytes, static_cast<int32_t>(at + 1));
      EXPECT_EQ(short_units.result, UNIRC_CVT_OUTPUT_TOO_SMALL) << id << " at " << at;
      EXPECT_EQ(short_units.text, text.substr(0, at)) << id << " at " << at;
      if (unmapped_byte < 0) continue;
      std::string marred_bytes = bytes;
      marred_bytes[at] = static_cast<char>(unmapped_byte);
      const Widened w = to_units(h, marred_bytes, length + 1);
      EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED) << id << " at " << at;
      EXPECT_EQ(w.text, text.substr(0, at) + u'\uFFFD' + text.substr(at + 1)) << id << " at " << at;
      const Widened stopped_units = to_units(stopping, marred_bytes, length + 1);
      EXPECT_EQ(stopped_units.result, UNIRC_CVT_SUBSTITUTED) << id << " at " << at;
      // The stop is the index of the unmapped byte, so the text before it is complete and the byte
      // itself is not consumed.
      EXPECT_EQ(stopped_units.stop, at) << id;
      EXPECT_EQ(stopped_units.text, text.substr(0, at)) << id << " at " << at;
    }
  }
}

TEST(ConversionRows, Utf8) {
  Handle utf8;
  ASSERT_EQ(uniconv_HandleGet(-4, utf8.out()), UNIRC_OK);
  Narrowed n = to_bytes(utf8, u"a\u00E9\u20AC\U0001F600", 32);
  EXPECT_EQ(n.result, UNIRC_OK);
  EXPECT_EQ(n.bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // 1, 2, 3 and 4 bytes make ten, and the terminator makes eleven. Going back, the last character
  // takes two units, which gives five units and a count of 6.
  EXPECT_EQ(n.count, 11);
  Widened w = to_units(utf8, n.bytes, 32);
  EXPECT_EQ(w.result, UNIRC_OK);
  EXPECT_EQ(w.text, u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(w.count, 6);
  // A character that does not fit is left out whole.
  n = to_bytes(utf8, u"a\u20AC", 4);
  EXPECT_EQ(n.result, UNIRC_CVT_OUTPUT_TOO_SMALL);
  EXPECT_EQ(n.bytes, "a");
  EXPECT_EQ(n.stop, 1u);
  n = to_bytes(utf8, u"a\uFFFFb", 16);
  EXPECT_EQ(n.result, UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(n.bytes, "a");
  EXPECT_EQ(n.stop, 1u);
  // A sequence cut off by the end of the input stops the conversion at its lead byte, so a caller
  // can supply the rest and go on from there.
  w = to_units(utf8, "a\xE2\x82", 16);
  EXPECT_EQ(w.result, UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(w.text, u"a");
  EXPECT_EQ(w.stop, 1u);
  // An overlong form is decoded, but reported as input that is not clean UTF-8.
  w = to_units(utf8, "\xC1\x81" "b", 16);
  EXPECT_EQ(w.result, UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(w.text, u"Ab");
}

// UTF-8 inputs with overlong forms and a clean one, with the text they decode to.
struct OverlongCase {
  std::string bytes;
  std::u16string text;
  bool overlong;
};

// The two-, three- and four-byte overlong forms ending in 0xAF all decode to 0x2F, the slash, and
// 0xC0 0xAE to a full stop. The last row has clean sequences of each length and must not be
// reported.
const OverlongCase overlong_cases[] = {
    {"\xC0\xAF", u"/", true},
    {"abc\xC0\xAF" "def", u"abc/def", true},
    {"\xC1\x81xyz", u"Axyz", true},
    {"xy\xE0\x80\xAFz", u"xy/z", true},
    {"\xF0\x80\x80\xAFqr", u"/qr", true},
    {"\xF0\x9F\x98\x80\xC0\xAFs", u"\U0001F600/s", true},
    {"\xC0\xAF" "ab\xC0\xAE" "cd", u"/ab.cd", true},
    {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z", false},
};

// What a caller learns that converts `bytes` cut at `split` (a character boundary), each part
// through the stream call into outputs of `size` units, going on from the stop while the
// output fills.
struct Learned {
  std::u16string text;
  // Set by any call that reports unclean input and not cleared again, so one report among many
  // pieces is enough.
  bool not_clean = false;
};

// Takes "abc\xC0\xAF" "def" with size 3 as "ab" (short), "c/" (short and not clean), "de" (short)
// and "f" (done), which gives the whole text and not_clean set. A split at 0 or at the end leaves
// one part empty, and no call is made for it.
Learned convert_in_pieces(const uniconv_Handle* handle, const std::string& bytes, size_t split,
                          int32_t size) {
  Learned learned;
  for (const std::string& part : {bytes.substr(0, split), bytes.substr(split)}) {
    for (size_t at = 0; at < part.size();) {
      const Widened w = to_units(handle, std::string_view(part).substr(at), size);
      learned.text += w.text;
      // When the output fills after an overlong form, the report comes as the combined code. A
      // caller who looked for UNIRC_CVT_BAD_INPUT alone would miss it, as the later calls may be
      // clean.
      learned.not_clean |= w.result == UNIRC_CVT_BAD_INPUT ||
                           w.result == UNIRC_CVT_SUBSTITUTED_AND_SHORT;
      at += w.stop;
      if (w.result == UNIRC_CVT_OUTPUT_TOO_SMALL || w.result == UNIRC_CVT_SUBSTITUTED_AND_SHORT) {
        EXPECT_GT(w.stop, 0u) << "no progress";
        // Without this break a call that consumes nothing would be repeated forever.
        if (w.stop == 0) break;
        continue;
      }
      // The part is done: cleanly, or with an overlong form reported at its end.
      EXPECT_TRUE(w.result == UNIRC_OK || w.result == UNIRC_CVT_BAD_INPUT) << w.result;
      EXPECT_EQ(at, part.size());
      break;
    }
  }
  return learned;
}

TEST(ConversionRows, Utf8CallersConvertingInPiecesLearnOfEveryOverlongForm) {
  Handle utf8;
  ASSERT_EQ(uniconv_HandleGet(-4, utf8.out()), UNIRC_OK);
  // The output fills after the overlong slash: the caller goes on, told the input is not clean.
  Widened w = to_units(utf8, "\xC0\xAF" "abc", 3);
  EXPECT_EQ(w.result, UNIRC_CVT_SUBSTITUTED_AND_SHORT);
  EXPECT_EQ(w.text, u"/a");
  EXPECT_EQ(w.stop, 3u);
  w = to_units(utf8, "ab\xC0\xAF" "c", 3);  // filled before it: only short
  EXPECT_EQ(w.result, UNIRC_CVT_OUTPUT_TOO_SMALL);
  EXPECT_EQ(w.stop, 2u);

  for (const OverlongCase& c : overlong_cases) {
    const Widened whole = to_units(utf8, c.bytes, 64);
    const auto index = &c - overlong_cases;
    EXPECT_EQ(whole.result, c.overlong ? UNIRC_CVT_BAD_INPUT : UNIRC_OK) << "case " << index;
    EXPECT_EQ(whole.text, c.text);
    EXPECT_EQ(whole.stop, c.bytes.size());
    for (size_t split = 0; split <= c.bytes.size(); ++split) {
      // A byte whose top two bits are 10 continues a sequence. A split there would give each part
      // a broken sequence, which is reported for another reason than an overlong form.
      if (split < c.bytes.size() && (static_cast<uint8_t>(c.bytes[split]) & 0xC0) == 0x80)
        continue;  // inside a sequence
      // Three units are the least that hold a surrogate pair and the terminator; with two, U+1F600
      // would never fit and the loop would make no progress. The upper end is one unit more than
      // the whole text needs.
      for (int32_t size = 3; size <= static_cast<int32_t>(c.text.size()) + 2; ++size) {
        const Learned learned = convert_in_pieces(utf8, c.bytes, split, size);
        EXPECT_EQ(learned.text, c.text) << "case " << index << " split " << split << " size "
                                        << size;
        EXPECT_EQ(learned.not_clean, c.overlong)
            << "case " << index << " split " << split << " size " << size;
      }
    }
  }
}

TEST(SingleCharacters, OneUnitToOneByteAndBack) {
  Handle ascii, latin1, utf8, table;
  ASSERT_EQ(uniconv_HandleGet(0, ascii.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1, latin1.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(-4, utf8.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1252, table.out()), UNIRC_OK);
  char byte = '#';
  EXPECT_EQ(uniconv_unicodeToC(ascii, &byte, 0), UNIRC_OK);
  EXPECT_EQ(byte, 0);
  // The two noncharacters give different codes: 0xFFFE has one of its own, while 0xFFFF counts as
  // bad input.
  EXPECT_EQ(uniconv_unicodeToC(ascii, &byte, 0xFFFE), UNIRC_CVT_NONCHARACTER);
  EXPECT_EQ(uniconv_unicodeToC(ascii, &byte, 0xFFFF), UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(uniconv_unicodeToC(ascii, &byte, 0x00E9), UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(byte, 0x1A);
  EXPECT_EQ(uniconv_unicodeToC(latin1, &byte, 0x00E9), UNIRC_OK);
  EXPECT_EQ(static_cast<uint8_t>(byte), 0xE9);
  EXPECT_EQ(uniconv_unicodeToC(table, &byte, 0x20AC), UNIRC_OK);
  EXPECT_EQ(static_cast<uint8_t>(byte), 0x80);
  // Only the low 16 bits of the unit count.
  EXPECT_EQ(uniconv_unicodeToC(latin1, &byte, 0x100E9), UNIRC_OK);
  EXPECT_EQ(static_cast<uint8_t>(byte), 0xE9);
  // A character that needs two bytes is too long for one.
  EXPECT_EQ(uniconv_unicodeToC(utf8, &byte, 0x00E9), UNIRC_CVT_CHAR_TOO_LONG);
  EXPECT_EQ(uniconv_unicodeToC(utf8, &byte, 'a'), UNIRC_OK);
  EXPECT_EQ(byte, 'a');

  unichar unit = 0x1234;
  EXPECT_EQ(uniconv_unicodeFromC(ascii, &unit, 0), UNIRC_OK);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(uniconv_unicodeFromC(latin1, &unit, 0xE9), UNIRC_OK);
  EXPECT_EQ(unit, 0xE9);
  EXPECT_EQ(uniconv_unicodeFromC(table, &unit, 0x80), UNIRC_OK);
  EXPECT_EQ(unit, 0x20AC);
  EXPECT_EQ(uniconv_unicodeFromC(table, &unit, 0x81), UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(unit, 0xFFFD);
  // 0xC3 opens a two-byte sequence, so on its own it is no character.
  EXPECT_EQ(uniconv_unicodeFromC(utf8, &unit, 0xC3), UNIRC_CVT_BAD_INPUT);
  EXPECT_EQ(uniconv_unicodeToC(ascii, nullptr, 'a'), UNIRC_CVT_BAD_BUFFER);
}

TEST(ConversionHandles, SettersChangeOnlyTheirHandle) {
  // Both handles are for the same code page, so a setting kept with the table instead of the
  // handle would show up in the other one.
  Handle first, second;
  ASSERT_EQ(uniconv_HandleGet(1252, first.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_HandleGet(1252, second.out()), UNIRC_OK);
  ASSERT_EQ(uniconv_SetSubstituteChar(first, '?'), UNIRC_OK);
  EXPECT_EQ(to_bytes(first, u"x\u4E00", 8).bytes, "x?");
  EXPECT_EQ(to_bytes(second, u"x\u4E00", 8).bytes, "x\x1A");
  ASSERT_EQ(uniconv_SetProperties(second, UNICONV_OPTION_STOP_AT_UNMAPPED), UNIRC_OK);
  EXPECT_EQ(to_bytes(first, u"x\u4E00", 8).bytes, "x?");
  EXPECT_EQ(to_bytes(second, u"x\u4E00", 8).bytes, "x");
  // Setting the options keeps the substitution byte, and the double-byte substitution keeps
  // both.
  ASSERT_EQ(uniconv_SetDBCSSubstituteChar(first, 0x8140), UNIRC_OK);
  ASSERT_EQ(uniconv_SetProperties(first, 0), UNIRC_OK);
  EXPECT_EQ(to_bytes(first, u"x\u4E00", 8).bytes, "x?");
  // A fresh handle starts from the table's values again.
  Handle third;
  ASSERT_EQ(uniconv_HandleGet(1252, third.out()), UNIRC_OK);
  EXPECT_EQ(to_bytes(third, u"x\u4E00", 8).bytes, "x\x1A");
}

// Passed as the context of the custom routines, which note in it what they were given; the test
// then compares the notes with its own arguments.
struct CustomCall {
  std::string output_seen;
  int32_t size = 0;
  std::u16string input;
  void* context = nullptr;
  int calls = 0;
};

// Gives the same answer whatever the input is. It writes two elements without looking at size, so
// callers must offer at least two.
int32_t TVU_CALL custom_from(char* output, int32_t size, const unichar* input, int32_t* count,
                             void* context) {
  auto* call = static_cast<CustomCall*>(context);
  ++call->calls;
  call->size = size;
  call->context = context;
  call->input = reinterpret_cast<const char16_t*>(input);
  output[0] = 'Z';
  output[1] = 0;
  *count = 2;
  // A code other than UNIRC_OK lets the test see that the routine's own result reaches the caller.
  return UNIRC_CVT_SUBSTITUTED;
}

// The counterpart for widening, which notes its input in output_seen and answers UNIRC_OK.
int32_t TVU_CALL custom_to(unichar* output, int32_t size, const char* input, int32_t* count,
                           void* context) {
  auto* call = static_cast<CustomCall*>(context);
  ++call->calls;
  call->size = size;
  call->output_seen = input;
  output[0] = u'Y';
  output[1] = 0;
  *count = 2;
  return UNIRC_OK;
}

TEST(ConversionHandles, CustomRoutinesGetOutputSizeInputCountAndContext) {
  CustomCall call;
  Handle h;
  ASSERT_EQ(uniconv_HandleGetCustom(4711, custom_from, custom_to, &call, 5, h.out()), UNIRC_OK);
  int32_t value = 0;
  EXPECT_EQ(uniconv_GetEncodingType(h, &value), UNIRC_OK);
  // A handle made from custom routines has no encoding type and says -1. Its expansion factor is
  // the number given when it was made.
  EXPECT_EQ(value, -1);
  EXPECT_EQ(uniconv_GetExpansionFactor(h, &value), UNIRC_OK);
  EXPECT_EQ(value, 5);

  const Narrowed n = to_bytes(h, u"hello", 7);
  EXPECT_EQ(n.result, UNIRC_CVT_SUBSTITUTED);
  EXPECT_EQ(n.bytes, "Z");
  EXPECT_EQ(n.count, 2);
  EXPECT_EQ(n.stop, 0u) << "a custom routine reports no stop: the stop is the input";
  EXPECT_EQ(call.size, 7);
  EXPECT_EQ(call.input, u"hello");
  EXPECT_EQ(call.context, &call);

  // The size differs from the 7 used above, so the value noted must come from this call.
  const Widened w = to_units(h, "bytes", 9);
  EXPECT_EQ(w.result, UNIRC_OK);
  EXPECT_EQ(w.text, u"Y");
  EXPECT_EQ(call.output_seen, "bytes");
  EXPECT_EQ(call.size, 9);
  EXPECT_EQ(call.calls, 2);

  Handle empty;
  // Missing routines are accepted when the handle is made; the lack shows first when a conversion
  // is asked for.
  ASSERT_EQ(uniconv_HandleGetCustom(1, nullptr, nullptr, nullptr, 1, empty.out()), UNIRC_OK);
  EXPECT_EQ(to_bytes(empty, u"a", 4).result, UNIRC_CVT_NO_CONVERTER);
  EXPECT_EQ(uniconv_SetSubstituteChar(empty, '?'), UNIRC_OK);
}

TEST(ConversionCache, ClearKeepsTablesInUse) {
  {
    // The inner scope matters: the handle is freed at its end, and with it the last use of the
    // table, so the second clear can succeed.
    Handle h;
    ASSERT_EQ(uniconv_HandleGet(1250, h.out()), UNIRC_OK);
    EXPECT_EQ(uniconv_CvtCacheClear(), UNIRC_CVT_IN_USE);
    EXPECT_EQ(to_bytes(h, u"\u0104", 4).bytes, "\xA5") << "the table stays usable";
  }
  EXPECT_EQ(uniconv_CvtCacheClear(), UNIRC_OK);
  unidebug_CacheState state;
  EXPECT_EQ(unidebug_GetCvtCacheState(&state), UNIRC_OK);
}

int32_t TVU_CALL create_semaphore(int32_t* word) {
  // Numbering starts at 1 and goes up with each call, so the semaphores get different, nonzero
  // words.
  static int32_t next = 1;
  *word = next++;
  return 1;
}
// Serves as all four remaining callbacks and reports success each time, so the lock failures in
// the test below come from the cleanup and not from a callback.
int32_t TVU_CALL semaphore_routine(int32_t) { return 1; }

TEST(ConversionHandles, AfterCleanupOnlyBuiltInConvertersAreMade) {
  // The callbacks and the cleanup change state of the whole process, which would spoil the tests
  // that follow.
  run_in_fresh_process([] {
    SCENARIO_CHECK(unisem_RegisterCallbacks(create_semaphore, semaphore_routine,
                                            semaphore_routine, semaphore_routine,
                                            semaphore_routine) == 1);
    // A plain pointer is used because the release of this handle is expected to fail further down.
    // It must be made before the cleanup, while tables can still be loaded.
    uniconv_Handle* table = nullptr;
    SCENARIO_CHECK(uniconv_HandleGet(1252, &table) == UNIRC_OK);
    unisem_Cleanup();
    uniconv_Handle* handle = nullptr;
    SCENARIO_CHECK(uniconv_HandleGet(1250, &handle) == UNIRC_CVT_LOCK_FAILED);
    SCENARIO_CHECK(handle == nullptr);
    // A table that was not loaded before fails on the lock for double-byte code pages as well, and
    // the output handle stays null.
    SCENARIO_CHECK(uniconv_HandleGet(932, &handle) == UNIRC_CVT_LOCK_FAILED);
    // A handle made before keeps converting; its release needs the lock.
    char bytes[4];
    int32_t count = 0;
    SCENARIO_CHECK(uniconv_unistrToS(table, bytes, 4, units(u"\u20AC"), &count) == UNIRC_OK);
    SCENARIO_CHECK(static_cast<uint8_t>(bytes[0]) == 0x80);
    SCENARIO_CHECK(uniconv_HandleFree(table) == UNIRC_CVT_LOCK_FAILED);
    // Built-in converters use no shared table, so they can be made, used and freed without the
    // lock.
    for (int32_t id : {0, 1, -4}) {
      SCENARIO_CHECK(uniconv_HandleGet(id, &handle) == UNIRC_OK);
      SCENARIO_CHECK(uniconv_unistrToS(handle, bytes, 4, units(u"ab"), &count) == UNIRC_OK);
      SCENARIO_CHECK(std::string(bytes) == "ab" && count == 3);
      SCENARIO_CHECK(uniconv_HandleFree(handle) == UNIRC_OK);
    }
  });
}

}  // namespace
