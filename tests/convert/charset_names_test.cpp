// Character set names to ids and back.
#include <gtest/gtest.h>

#include <string>

#include "talvekuni.h"

namespace {

// An encoding_class of -1 goes with names whose id is the number written in them: cp0037 gives 37,
// its leading zero dropped, and ibm1047x gives 1047, its last letter ignored.
struct NameCase {
  const char* name;
  int32_t id;
  int32_t encoding_class;
};

TEST(CharsetNames, NamesGiveTheirIdAndClass) {
  const NameCase cases[] = {
      {"UTF-8", -1, 4},          {"Shift_JIS", 6, 2},      {"windows-31J", 11, 2},
      {"CP437", 3, 1},           {"IBM437", 3, 1},         {"ibm850", 2, 1},
      {"cp1252", 1252, -1},      {"windows-1252", 1252, -1}, {"ISO-8859-1", 1, 1},
      {"latin 8859-1", 1, 1},    {"iso_8859-2:1987", -3, 1}, {"ANSI_X3.4-1968", 0, 1},
      {"utf-16le", -1, 8},       {"iso-10646-ucs-2", -1, 0}, {"cp0037", 37, -1},
      {"cp9999", 9999, -1},      {"ibm1047x", 1047, -1},   {"gb2312", 10, 2},
  };
  for (const NameCase& c : cases) {
    // The start values differ from every expected id and class, so a call that answers UNIRC_OK
    // without writing an output fails here.
    int32_t id = 12345, encoding_class = 12345;
    EXPECT_EQ(unicset_GetIdFromName(c.name, &id, &encoding_class), UNIRC_OK) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(encoding_class, c.encoding_class) << c.name;
  }
}

TEST(CharsetNames, UnknownNamesAreRefusedWithoutTouchingTheOutputs) {
  const std::string forty(40, 'x');
  // cp36 and cp10000 lie just outside numbers the test above accepts, 37 and 9999. The bare
  // prefixes show that a code page name needs digits.
  for (const char* name : {"cp36", "cp10000", "cp", "ibm", "windows-", "iso-8859-2", "8859-",
                           "8859-15", "cp1234567", "", "latin1", forty.c_str()}) {
    int32_t id = 77, encoding_class = 88;
    EXPECT_EQ(unicset_GetIdFromName(name, &id, &encoding_class), UNIRC_CVT_BAD_CHARSET) << name;
    EXPECT_EQ(id, 77);
    EXPECT_EQ(encoding_class, 88);
  }
  int32_t id = 0, encoding_class = 0;
  EXPECT_EQ(unicset_GetIdFromName(nullptr, &id, &encoding_class), UNIRC_CVT_BAD_CHARSET);
}

TEST(CharsetNames, ThirtyNineCharactersAreTheLongestNameLookedUp) {
  // "cp" followed by 37 more characters: digits read stop after six.
  std::string name = "cp1252" + std::string(33, 'x');
  ASSERT_EQ(name.size(), 39u);
  int32_t id = 0, encoding_class = 0;
  EXPECT_EQ(unicset_GetIdFromName(name.c_str(), &id, &encoding_class), UNIRC_OK);
  EXPECT_EQ(id, 1252);
  // The fortieth character alone turns the accepted name into a refused one; the digits in front
  // still read 1252.
  name += 'x';
  EXPECT_EQ(unicset_GetIdFromName(name.c_str(), &id, &encoding_class), UNIRC_CVT_BAD_CHARSET);
}

struct IdCase {
  int32_t id;
  const char* name;
  // Counts the terminator: "cp037" has five characters and needs six.
  int32_t smallest_buffer;
};

TEST(CharsetNames, IdsGiveTheirNameInBuffersJustLargeEnough) {
  // Numbers below 1000 are padded to three digits, so 37 gives cp037. The prefix changes between
  // 1199 and 1252, while listed ids such as 3 give a name of their own.
  const IdCase cases[] = {
      {37, "cp037", 6},          {999, "cp999", 6},          {1000, "cp1000", 7},
      {1199, "cp1199", 7},       {1252, "windows-1252", 13}, {1999, "windows-1999", 13},
      {3, "cp437", 6},           {-1, "iso-10646-ucs-2", 16}, {-3, "iso_8859-2:1987", 16},
      {0, "ansi_x3.4-1968", 15}, {11, "windows-31j", 12},    {850, "cp850", 6},
  };
  for (const IdCase& c : cases) {
    char buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(unicset_GetNameFromId(c.id, buffer, c.smallest_buffer - 1),
              UNIRC_CVT_OUTPUT_TOO_SMALL)
        << c.id;
    EXPECT_EQ(buffer[0], '#') << "a buffer too small stays untouched";
    EXPECT_EQ(unicset_GetNameFromId(c.id, buffer, -1), UNIRC_CVT_OUTPUT_TOO_SMALL) << c.id;
    EXPECT_EQ(buffer[0], '#') << "a negative size is too small";
    EXPECT_EQ(unicset_GetNameFromId(c.id, buffer, c.smallest_buffer), UNIRC_OK) << c.id;
    EXPECT_STREQ(buffer, c.name);
  }
}

TEST(CharsetNames, IdsWithoutNameAreRefused) {
  char buffer[32];
  // 36 and 2000 lie one step outside ids that have a name, 37 and 1999. A name found by number
  // need not lead back: cp9999 gives an id, but 2000 already has no name.
  for (int32_t id : {36, 2000, 12345, -2, -4, -5, 9})
    EXPECT_EQ(unicset_GetNameFromId(id, buffer, sizeof buffer), UNIRC_CVT_BAD_CHARSET) << id;
}

}  // namespace
