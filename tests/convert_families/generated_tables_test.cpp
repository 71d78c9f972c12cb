// The committed generated tables are exactly what the generators write from the shared data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs each table generator into a directory under the build tree and compares the result byte for
// byte with the committed file. The test is parameterized by pairs of script and output name, and
// it skips itself when the shared data or python3 is absent.
std::string read_whole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Generator {
  const char* script;
  const char* output;
};

class RegenerationTest : public testing::TestWithParam<Generator> {};

TEST_P(RegenerationTest, GivesTheCommittedBytes) {
  const fs::path shared = TVU_SHARED_DIR;
  if (!fs::exists(shared / "charsets")) GTEST_SKIP() << "no shared data at " << shared;
  if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";

  const fs::path source = TVU_SOURCE_DIR;
  const fs::path out = fs::path(TVU_BINARY_DIR) / "regenerated" / GetParam().output;
  // Clearing the directory keeps a file left by an earlier run from passing as fresh output; the
  // script has to create the directory again.
  fs::remove_all(out.parent_path());
  const std::string command = "python3 \"" + (source / "tools/gen" / GetParam().script).string() +
                              "\" --shared \"" + shared.string() + "\" --out \"" +
                              out.parent_path().string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const std::string committed = read_whole(source / "src/convert/generated" / GetParam().output);
  // A file that cannot be opened reads as empty, so without this check two missing files would
  // compare equal.
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(read_whole(out) == committed) << GetParam().output << " differs from a fresh run";
}

INSTANTIATE_TEST_SUITE_P(
    Generators, RegenerationTest,
    testing::Values(Generator{"gen_ebcdic_tables.py", "ebcdic_single_byte_tables.cpp"},
                    Generator{"gen_gb18030_ranges.py", "gb18030_ranges.cpp"}),
    [](const testing::TestParamInfo<Generator>& param_info) {
      std::string name = param_info.param.output;
      // Test names cannot contain a dot, so gb18030_ranges.cpp becomes gb18030_ranges.
      return name.substr(0, name.find('.'));
    });

}  // namespace
