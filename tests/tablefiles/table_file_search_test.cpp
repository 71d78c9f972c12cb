/*
 * Checks how the path of a table file is formed. installation_root takes the root from TALVEKTEST,
 * then TALVEK, then the default, and table_file_search joins it, the current directory or a
 * caller's directory with a subdirectory, the name and the extension of the file kind. Much of the
 * expected behaviour is the order of the checks, which decides the code returned when several
 * arguments are bad. Output buffers are filled with 0xAAAA or have marked units behind them, so
 * that a stray write is noticed. Both functions read the environment, so the tests set or clear
 * the variables that matter before each call.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tablefiles/table_file_path.h"
#include "support/environment_guard.h"
#include "support/host_forms.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

using tvu::tablefiles::installation_root;
using tvu::tablefiles::table_file_search;

// Calls installation_root with a buffer of count units plus one marked unit behind it, and fails
// the test if that unit changes. The text is read up to its terminator, so a refused root has to
// leave a terminated, empty string.
std::u16string root_now(int32_t count = 256, int32_t* result = nullptr) {
  std::vector<uint16_t> out(static_cast<size_t>(count) + 1, 0xAAAA);
  const int32_t code = installation_root(out.data(), count);
  if (result) *result = code;
  EXPECT_EQ(out[static_cast<size_t>(count)], 0xAAAA) << "written past the buffer";
  return u16(out.data());
}

// Values for TALVEKTEST and TALVEK, where nullopt means the variable is not set, and the root they
// must give.
struct RootCase {
  std::optional<std::string> test_value;
  std::optional<std::string> main_value;
  std::u16string expected;
};

// A root counts as absolute when it starts with a backslash or with a drive letter and a colon,
// and on some hosts with a slash. A drive needs no separator after it, so Z:rel is taken as it
// stands, while 1:\x and :\x have no drive letter. A relative value gives the default root and
// still returns UNIRC_OK.
TEST(InstallationRoot, FirstSetVariableDecidesAndRelativeValuesFallBack) {
  std::vector<RootCase> cases = {
      {std::nullopt, std::nullopt, u".\\"},
      {"d:\\inst", std::nullopt, u"d:\\inst"},
      {"d:\\inst", "e:\\other", u"d:\\inst"},
      {"relative\\dir", "e:\\absolute", u".\\"},  // only the first set variable counts
      {"", "e:\\absolute", u"e:\\absolute"},      // empty counts as not set
      {std::nullopt, "\\\\server\\share", u"\\\\server\\share"},
      {std::nullopt, "/opt/talvek", slash_is_absolute ? u"/opt/talvek" : u".\\"},
      {std::nullopt, "c:", u"c:"},
      {std::nullopt, "Z:rel", u"Z:rel"},
      {std::nullopt, "1:\\x", u".\\"},
      {std::nullopt, ":\\x", u".\\"},
      {std::nullopt, "inst", u".\\"},
      {std::nullopt, ".", u".\\"},
      {std::nullopt, "", u".\\"},
  };
  // A letter beyond ASCII counts as a drive letter when it upper-cases into A..Z.
  if (host_code_page() == utf8_code_page) {
    cases.push_back({std::nullopt, "\xC4\xB1:\\x", u"\u0131:\\x"});  // U+0131 upper-cases to I
    // U+00E9 upper-cases to U+00C9, which is outside A..Z, so this is no drive and the default
    // root is used.
    cases.push_back({std::nullopt, "\xC3\xA9:\\x", u".\\"});
  } else if (host_code_page() == 1252) {
    cases.push_back({std::nullopt, "\xE9:\\x", u".\\"});
  }
  for (const RootCase& c : cases) {
    EnvironmentGuard guard;
    // Both variables are set for every case, unset ones included, so nothing carries over from the
    // case before.
    EnvironmentGuard::set("TALVEKTEST", c.test_value);
    EnvironmentGuard::set("TALVEK", c.main_value);
    int32_t result = 0;
    EXPECT_EQ(root_now(256, &result), c.expected)
        << c.test_value.value_or("(unset)") << " / " << c.main_value.value_or("(unset)");
    EXPECT_EQ(result, UNIRC_OK);
  }
}

// A non-ASCII root in the host code page's bytes, and the unit its seventh byte starts.
struct NonAsciiRoot {
  std::string value;
  uint16_t seventh_unit;
};

// Both values start with six ASCII bytes, \srv\t, so the seventh byte starts the letter U+00E9 at
// index 6. UTF-8 needs two bytes for it and code page 1252 one. Other code pages have no case, and
// the test is skipped.
std::optional<NonAsciiRoot> non_ascii_root(uint32_t code_page) {
  if (code_page == utf8_code_page) return NonAsciiRoot{"\\srv\\t\xC3\xA9st\\\xE4\xB8\x80", 0xE9};
  if (code_page == 1252) return NonAsciiRoot{"\\srv\\t\xE9st\\\x80", 0xE9};
  return std::nullopt;
}

TEST(InstallationRoot, NonAsciiBytesSurviveTheWayBackToTheHostCodePage) {
  const auto root_text = non_ascii_root(host_code_page());
  if (!root_text) GTEST_SKIP() << "no case for code page " << host_code_page();
  EnvironmentGuard guard;
  const std::string& value = root_text->value;
  EnvironmentGuard::set("TALVEKTEST", value);
  std::array<uint16_t, 256> root{};
  ASSERT_EQ(installation_root(root.data(), 256), UNIRC_OK);
  // A byte-by-byte widening would put 0xC3 here under UTF-8, so this proves that the value was
  // decoded.
  EXPECT_EQ(root[6], root_text->seventh_unit);
  std::array<char, 256> back{};
  ASSERT_EQ(uniconv_ToASCII(back.data(), 256, root.data()), UNIRC_OK);
  EXPECT_EQ(std::string(back.data()), value);
}

// Two limits apply: the value may have at most 260 bytes, and the result with its terminator must
// fit the caller's count. Breaking either gives UNIRC_BAD_LOCATION and an empty string.
TEST(InstallationRoot, ValuesThatDoNotFitAreRefusedWithoutOverrun) {
  EnvironmentGuard guard;
  EnvironmentGuard::set("TALVEK", std::nullopt);
  int32_t result = 0;

  EnvironmentGuard::set("TALVEKTEST", "\\" + std::string(259, 'a'));  // 260 bytes: read whole
  EXPECT_EQ(root_now(300, &result).size(), 260u);
  EXPECT_EQ(result, UNIRC_OK);
  // The 260 units would fill the buffer exactly, but with the terminator 261 are needed.
  EXPECT_EQ(root_now(260, &result), u"");  // no room for the terminator
  EXPECT_EQ(result, UNIRC_BAD_LOCATION);

  // One byte more than can be read. The buffer of 300 has room, so it is the limit on the value
  // that refuses it.
  EnvironmentGuard::set("TALVEKTEST", "\\" + std::string(260, 'a'));  // 261 bytes
  EXPECT_EQ(root_now(300, &result), u"");
  EXPECT_EQ(result, UNIRC_BAD_LOCATION);

#if TVU_POSIX_ONLY_TESTS  // an environment of bytes: Windows keeps it in UTF-16, so its
                          // 8-bit values are always text of the code page
  EnvironmentGuard::set("TALVEKTEST", "/bad\xFF");  // not host-code-page text
  EXPECT_EQ(root_now(256, &result), u"");
  EXPECT_EQ(result, UNIRC_BAD_LOCATION);
  // The same bad byte does no harm here: the value is found to be relative, and the default
  // replaces it, before its text matters.
  EnvironmentGuard::set("TALVEKTEST", "bad\xFF");  // relative all the same: the default root
  EXPECT_EQ(root_now(256, &result), u".\\");
  EXPECT_EQ(result, UNIRC_OK);
#endif

  EnvironmentGuard::set("TALVEKTEST", std::nullopt);  // the default needs three units
  // The default is a dot and a backslash, which with the terminator is one unit more than the two
  // offered.
  EXPECT_EQ(root_now(2, &result), u"");
  EXPECT_EQ(result, UNIRC_BAD_LOCATION);
}

// One call of table_file_search and its outcome. The argument inner has two uses: for location 0
// it is the inner level of a message file, for location 2 the caller's directory. The path is
// compared only when the result is UNIRC_OK.
struct SearchCase {
  const char* root;  // TALVEKTEST, or null for none
  int32_t location;
  int32_t file_kind;
  const char16_t* name;
  const char16_t* inner;
  const char16_t* outer;
  int32_t result;
  std::u16string path;
};

// Location 0 is the installation root, 1 the current directory and 2 the caller's directory; the
// subdirectories appear only under location 0. The default root is left out there, so the path
// begins with charsets and not with a dot. Lower-casing treats a surrogate pair as one character
// (U+10400 becomes U+10428), turns U+0130 into a plain i and leaves U+212A as it is.
TEST(TableFileSearch, FormsPathsByFileKindAndLocation) {
  const std::vector<SearchCase> cases = {
      {nullptr, 0, 0, u"m", u"Win32", u"ENG", UNIRC_OK, u"locales\\unicode\\eng\\win32\\m.lcu"},
      {nullptr, 0, 1, u"n", nullptr, nullptr, UNIRC_OK, u"charsets\\unicode\\n.uct"},
      {nullptr, 0, 2, u"s", u"ignored", nullptr, UNIRC_OK, u"collate\\unicode\\s.ust"},
      {"d:\\inst", 0, 0, u"m", u"Win32", u"ENG", UNIRC_OK,
       u"d:\\inst\\locales\\unicode\\eng\\win32\\m.lcu"},
      {"d:\\inst", 0, 1, u"Cp1252", nullptr, nullptr, UNIRC_OK,
       u"d:\\inst\\charsets\\unicode\\Cp1252.uct"},
      {"/opt/t", 0, 2, u"s", nullptr, nullptr, UNIRC_OK,
       slash_is_absolute ? u"/opt/t\\collate\\unicode\\s.ust" : u"collate\\unicode\\s.ust"},
      {"d:\\inst", 1, 0, u"m", nullptr, nullptr, UNIRC_OK, u".\\m.lcu"},
      {"d:\\inst", 1, 1, u"n", nullptr, nullptr, UNIRC_OK, u".\\n.uct"},
      {nullptr, 2, 0, u"m", u"c:\\x", nullptr, UNIRC_OK, u"c:\\x\\m.lcu"},
      {nullptr, 2, 2, u"s", u"C:\\Mixed", nullptr, UNIRC_OK, u"C:\\Mixed\\s.ust"},
      // Levels: the first eight units, lower-cased; the name keeps its case.
      {nullptr, 0, 0, u"Msg", u"Win32", u"ABCDEFGHIJK", UNIRC_OK,
       u"locales\\unicode\\abcdefgh\\win32\\Msg.lcu"},
      {nullptr, 0, 0, u"m", u"\u0130\u212A\u00C9COLE", u"\U00010400X", UNIRC_OK,
       u"locales\\unicode\\\U00010428x\\i\u212A\u00E9cole\\m.lcu"},
      // Order of the checks.
      {nullptr, 2, 0, nullptr, nullptr, nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, 0, 0, nullptr, u"w", u"e", UNIRC_BAD_FILE_NAME, u""},
      {nullptr, 0, 3, u"m", nullptr, nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, 0, -1, u"m", nullptr, nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, 3, 1, u"m", nullptr, nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, -1, 1, u"m", nullptr, nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, 0, 0, u"m", u"w", nullptr, UNIRC_BAD_LOCATION, u""},
      {nullptr, 0, 0, u"m", nullptr, u"e", UNIRC_BAD_LOCATION, u""},
  };
  for (const SearchCase& c : cases) {
    EnvironmentGuard guard;
    // The null has to be tested first, because a std::string cannot be built from a null pointer.
    EnvironmentGuard::set("TALVEKTEST", c.root ? std::optional<std::string>(c.root) : std::nullopt);
    EnvironmentGuard::set("TALVEK", std::nullopt);
    std::array<uint16_t, 256> out{};
    // The units helper only casts the pointer, so a null name or level reaches the function as
    // null.
    const int32_t result = table_file_search(out.data(), 256, c.location, c.file_kind,
                                             units(c.name), units(c.inner), units(c.outer));
    const std::u16string label = c.name ? c.name : u"(null)";
    EXPECT_EQ(result, c.result) << std::string(label.begin(), label.end());
    if (result == UNIRC_OK) {
      EXPECT_EQ(u16(out.data()), c.path);
    }
  }
}

// Each call has more than one bad argument or a single bad buffer, so the code returned shows
// which check comes first: the caller's directory, then the name, then the buffer, then the file
// kind.
TEST(TableFileSearch, NameIsCheckedBeforeTheBufferAndDirectoryBeforeTheName) {
  std::array<uint16_t, 4> out{};
  const std::u16string name_text = u"m";
  const auto* name = units(name_text);
  // The directory, the name and the buffer are all missing, and the directory is the one reported.
  EXPECT_EQ(table_file_search(nullptr, 0, 2, 0, nullptr, nullptr, nullptr), UNIRC_BAD_LOCATION);
  EXPECT_EQ(table_file_search(nullptr, 0, 0, 1, nullptr, nullptr, nullptr), UNIRC_BAD_FILE_NAME);
  EXPECT_EQ(table_file_search(nullptr, 256, 0, 1, name, nullptr, nullptr), UNIRC_BAD_BUFFER);
  EXPECT_EQ(table_file_search(out.data(), 0, 0, 1, name, nullptr, nullptr), UNIRC_BAD_BUFFER);
  EXPECT_EQ(table_file_search(out.data(), -5, 0, 1, name, nullptr, nullptr), UNIRC_BAD_BUFFER);
  // The buffer comes before the file kind.
  EXPECT_EQ(table_file_search(nullptr, 256, 0, 7, name, nullptr, nullptr), UNIRC_BAD_BUFFER);
}

TEST(TableFileSearch, APathThatDoesNotFitIsRefusedWithoutOverrun) {
  EnvironmentGuard guard;
  EnvironmentGuard::set("TALVEKTEST", std::nullopt);
  EnvironmentGuard::set("TALVEK", std::nullopt);
  const std::u16string exact = u"charsets\\unicode\\n.uct";
  const std::u16string name_text = u"n";
  const auto* name = units(name_text);
  // The path has 22 units, so 23 is the smallest count that works, 22 lacks room for the
  // terminator and 1 holds the terminator alone.
  for (int32_t count : {static_cast<int32_t>(exact.size()) + 1, static_cast<int32_t>(exact.size()),
                        1}) {
    std::vector<uint16_t> out(static_cast<size_t>(count) + 4, 0xAAAA);
    const int32_t result = table_file_search(out.data(), count, 0, 1, name, nullptr, nullptr);
    // The four units past the count must be untouched whether the call succeeds or fails.
    for (size_t i = static_cast<size_t>(count); i < out.size(); ++i) ASSERT_EQ(out[i], 0xAAAA);
    if (count > static_cast<int32_t>(exact.size())) {
      EXPECT_EQ(result, UNIRC_OK);
      EXPECT_EQ(u16(out.data()), exact);
    } else {
      EXPECT_EQ(result, UNIRC_BAD_LOCATION) << count;
      // A path that does not fit leaves an empty string, not the part that would have fitted.
      EXPECT_EQ(out[0], 0);
    }
  }
  // A long name and a long caller directory likewise.
  const std::u16string long_name(300, u'x');
  std::array<uint16_t, 257> out{};
  out[256] = 0xAAAA;
  // Location 1 adds only a dot and a backslash before the name, so here it is the name that is too
  // long. In the next call the name is short and the caller's directory is too long.
  EXPECT_EQ(table_file_search(out.data(), 256, 1, 1, units(long_name), nullptr, nullptr),
            UNIRC_BAD_LOCATION);
  EXPECT_EQ(table_file_search(out.data(), 256, 2, 1, name, units(long_name), nullptr),
            UNIRC_BAD_LOCATION);
  EXPECT_EQ(out[256], 0xAAAA);
}

// A table name is a base name, for every file kind and location: one that would leave its
// directory (a separator, a drive, a dot component) is refused before anything is written.
TEST(TableFileSearch, NamesThatLeaveTheirDirectoryAreRefused) {
  // Dots are refused only when they make up a whole component, so three dots, ..x and a..b are
  // ordinary names. A separator or a colon is refused wherever it stands.
  const struct {
    const char16_t* name;
    bool accepted;
  } cases[] = {
      {u"cp1252", true},       {u"my.table", true},       {u"...", true},
      {u"..x", true},          {u".hidden", true},        {u"a..b", true},
      {u"x.", true},           {u"\u00E9t\u00E9", true},  {u"..", false},
      {u".", false},           {u"../outside", false},    {u"..\\outside", false},
      {u"a/b", false},         {u"a\\b", false},          {u"/abs", false},
      {u"\\abs", false},       {u"c:x", false},           {u"x:", false},
      {u"c:\\x", false},       {u"sub\\..", false},       {u"\\\\server\\share\\t", false},
      {u"../../../outside", false},
  };
  EnvironmentGuard guard;
  EnvironmentGuard::set("TALVEKTEST", std::nullopt);
  EnvironmentGuard::set("TALVEK", std::nullopt);
  for (const auto& c : cases) {
    for (int32_t location : {0, 1, 2}) {
      for (int32_t file_kind : {0, 1, 2}) {
        const std::u16string label(c.name);
        SCOPED_TRACE(testing::Message() << std::string(label.begin(), label.end()) << " location "
                                        << location << " kind " << file_kind);
        std::array<uint16_t, 256> out;
        out.fill(0xAAAA);
        // The directory and the level are given in every call, so that location 2 and message
        // files pass their own checks and the name alone decides the result.
        const int32_t result = table_file_search(out.data(), 256, location, file_kind,
                                                 units(c.name), units(u"dir"), units(u"eng"));
        if (c.accepted) {
          EXPECT_EQ(result, UNIRC_OK);
          // The name must appear in the path unchanged, with its case kept.
          EXPECT_NE(u16(out.data()).find(c.name), std::u16string::npos);
        } else {
          EXPECT_EQ(result, UNIRC_BAD_FILE_NAME);
          // This differs from a path that does not fit, where the first unit is set to zero: a bad
          // name is refused before the buffer is touched.
          EXPECT_EQ(out[0], 0xAAAA) << "nothing is written";
        }
      }
    }
  }
}

// The outer and inner names of a message file become directory levels (cut to eight units
// and lower-cased); a level that would leave the tree is refused as a bad location.
TEST(TableFileSearch, MessageLevelsThatLeaveTheTreeAreRefused) {
  // The cut to eight units comes before the check. In abcdefgh/.. the slash is the ninth unit and
  // drops out, leaving a good level, while in abcdefg/ it is the eighth, stays in and is refused.
  const struct {
    const char16_t* outer;
    const char16_t* inner;
    int32_t result;
  } cases[] = {
      {u"ENG", u"Win32", UNIRC_OK},
      {u"...", u".x", UNIRC_OK},
      {u"abcdefgh/..", u"w", UNIRC_OK},  // the level is the first eight units only
      {u"..", u"win32", UNIRC_BAD_LOCATION},
      {u"eng", u"..", UNIRC_BAD_LOCATION},
      {u".", u"win32", UNIRC_BAD_LOCATION},
      {u"eng", u"../../..", UNIRC_BAD_LOCATION},
      {u"e\\..", u"w", UNIRC_BAD_LOCATION},
      {u"abcdefg/", u"w", UNIRC_BAD_LOCATION},
      {u"c:", u"w", UNIRC_BAD_LOCATION},
  };
  EnvironmentGuard guard;
  EnvironmentGuard::set("TALVEKTEST", std::nullopt);
  EnvironmentGuard::set("TALVEK", std::nullopt);
  for (const auto& c : cases) {
    const std::u16string outer(c.outer), inner(c.inner);
    SCOPED_TRACE(std::string(outer.begin(), outer.end()) + " / " +
                 std::string(inner.begin(), inner.end()));
    std::array<uint16_t, 256> out;
    out.fill(0xAAAA);
    EXPECT_EQ(table_file_search(out.data(), 256, 0, 0, units(u"m"), units(c.inner),
                                units(c.outer)),
              c.result);
    if (c.result != UNIRC_OK) {
      // Levels are checked after the name and the buffer, and a refusal here leaves an empty
      // string instead of the 0xAAAA filling.
      EXPECT_EQ(out[0], 0);
    }
    // Other locations and file kinds take no levels.
    EXPECT_EQ(table_file_search(out.data(), 256, 1, 0, units(u"m"), units(c.inner),
                                units(c.outer)),
              UNIRC_OK);
  }
}

TEST(TableFileSearch, AnUnusableRootIsPassedOn) {
  EnvironmentGuard guard;
  // The value has 301 bytes, more than the 260 installation_root accepts, and its
  // UNIRC_BAD_LOCATION has to come back from the search.
  EnvironmentGuard::set("TALVEKTEST", "/" + std::string(300, 'a'));
  std::array<uint16_t, 256> out{};
  EXPECT_EQ(table_file_search(out.data(), 256, 0, 1, units(u16("n")), nullptr, nullptr),
            UNIRC_BAD_LOCATION);
  // The current directory and a given directory do not need the root.
  EXPECT_EQ(table_file_search(out.data(), 256, 1, 1, units(u16("n")), nullptr, nullptr),
            UNIRC_OK);
}

TEST(RequestRecord, DefaultsAreOneZeroZero) {
  // No field starts at its default, so one that the call leaves unwritten is noticed.
  i18nuni_Request request{7, 7, 7};
  EXPECT_EQ(i18nuni_RequestSetDefaults(&request), UNIRC_OK);
  EXPECT_EQ(request.write_back, 1u);
  EXPECT_EQ(request.reserved, 0u);
  EXPECT_EQ(request.location_kind, 0u);
  EXPECT_EQ(i18nuni_RequestSetDefaults(nullptr), UNIRC_BAD_REQUEST);
}

}  // namespace
