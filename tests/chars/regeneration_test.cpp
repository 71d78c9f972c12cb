// Running the table generator again gives the committed tables byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which a byte comparison needs. A file that cannot be
// opened gives an empty string, so the caller checks first that the fresh file exists.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Regeneration, GeneratorReproducesTheCommittedTables) {
  const fs::path shared = TVU_SHARED_DIR;
  const fs::path source = TVU_SOURCE_DIR;
  if (!fs::exists(shared / "ucd" / "3.1.0" / "UnicodeData.txt"))
    GTEST_SKIP() << "no shared data at " << shared;
  if (std::system("python3 -c pass > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const fs::path out = fs::path(TVU_BINARY_DIR) / "chars_regenerated";
  // Files left by an earlier run would otherwise be counted or compared as fresh output.
  fs::remove_all(out);
  const std::string command = "python3 \"" + (source / "tools/gen/gen_chars.py").string() +
                              "\" --shared \"" + shared.string() + "\" --out \"" +
                              out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const fs::path committed = source / "src/chars/generated";
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(committed)) {
    const fs::path fresh = out / entry.path().filename();
    ASSERT_TRUE(fs::exists(fresh)) << fresh;
    EXPECT_EQ(contents(entry.path()), contents(fresh)) << entry.path().filename();
    ++files;
  }
  // The loop above finds only missing or changed files; comparing the counts also catches a
  // generated file that was never committed.
  size_t fresh_files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) ++fresh_files;
  EXPECT_EQ(files, fresh_files);
  // A failed ASSERT returns before this point and leaves the output in place for a look; the next
  // run clears it.
  fs::remove_all(out);
}

}  // namespace
