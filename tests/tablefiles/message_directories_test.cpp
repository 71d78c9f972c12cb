/*
 * Checks make_message_directories, which builds locales/unicode/outer/inner under the installation
 * root. The fixture points TALVEKTEST at a new scratch directory, so each test starts with an
 * empty root and can inspect what was made on disk. The tests cover the names of the levels,
 * failures part of the way down, refused levels and the choice of root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tablefiles/table_file_path.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace {

namespace fs = std::filesystem;
using tvu::tablefiles::make_message_directories;

// The order of the members matters: root_ refers to the path inside scratch_, so scratch_ must be
// declared, and thus built, before it.
class MessageDirectories : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.made());
    EnvironmentGuard::set("TALVEKTEST", root_.string());
  }
  int32_t make(const std::string& outer, const std::string& inner) {
    return make_message_directories(units(u16(outer)), units(u16(inner)));
  }
  EnvironmentGuard guard_;
  ScratchDirectory scratch_{"tvu_msgdirs"};
  const fs::path& root_ = scratch_.path();
};

TEST_F(MessageDirectories, CreatesTheWholeChainFromNothing) {
  EXPECT_EQ(make("ENGLISH_UK", "Win32"), UNIRC_OK);
  EXPECT_TRUE(fs::is_directory(root_ / "locales/unicode/english_/win32"));
  // Existing directories are fine, and a second inner level joins the first.
  EXPECT_EQ(make("english_uk", "WIN32"), UNIRC_OK);
  // ENGLISH_UK is cut to eight units and lower-cased, giving english_, so ENGLISH_ names the same
  // outer level. The count of one entry below proves that no second directory appeared.
  EXPECT_EQ(make("ENGLISH_", "os2"), UNIRC_OK);
  EXPECT_TRUE(fs::is_directory(root_ / "locales/unicode/english_/os2"));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "locales/unicode"),
                          fs::directory_iterator()), 1);
}

TEST_F(MessageDirectories, FailuresStopAtTheFirstAndKeepWhatWasMade) {
  fs::create_directories(root_ / "locales");
  // A plain file takes the place of the second level, so the chain breaks after locales, which has
  // to stay.
  std::ofstream(root_ / "locales/unicode") << "a file in the way";
  EXPECT_EQ(make("eng", "win32"), UNIRC_CANNOT_MAKE_DIRECTORY);
  EXPECT_TRUE(fs::is_directory(root_ / "locales"));

  EXPECT_EQ(make_message_directories(nullptr, units(u16("w"))), UNIRC_BAD_LOCATION);
  EXPECT_EQ(make_message_directories(units(u16("e")), nullptr), UNIRC_BAD_LOCATION);
}

TEST_F(MessageDirectories, LevelsThatLeaveTheTreeCreateNothing) {
  for (const auto& [outer, inner] : {std::pair<std::string, std::string>{"..", "win32"},
                                     {"eng", "../../.."}, {"eng", ".."}, {".", "w"},
                                     {"a/b", "w"}, {"eng", "c:"}}) {
    EXPECT_EQ(make(outer, inner), UNIRC_BAD_LOCATION) << outer << " / " << inner;
  }
  // A valid outer level such as eng must not be left behind when the inner one is refused, so both
  // are checked before the first directory is made.
  EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(MessageDirectories, TheRootItselfIsNeverCreated) {
  EnvironmentGuard::set("TALVEKTEST", (root_ / "absent").string());
  EXPECT_EQ(make("eng", "win32"), UNIRC_CANNOT_MAKE_DIRECTORY);
  EXPECT_FALSE(fs::exists(root_ / "absent"));
}

TEST_F(MessageDirectories, DefaultRootIsTheCurrentDirectory) {
  EnvironmentGuard::set("TALVEKTEST", std::nullopt);
  EnvironmentGuard::set("TALVEK", std::nullopt);
  const fs::path previous = fs::current_path();
  fs::current_path(root_);
  const int32_t result = make("eng", "win32");
  // Restored before the checks and before the fixture removes the directory, or later tests would
  // run in a directory that is gone.
  fs::current_path(previous);
  EXPECT_EQ(result, UNIRC_OK);
  EXPECT_TRUE(fs::is_directory(root_ / "locales/unicode/eng/win32"));
}

TEST_F(MessageDirectories, APathThatDoesNotFitIsABadLocation) {
  // The root alone is 255 units, so the levels added to it make the path too long.
  EnvironmentGuard::set("TALVEKTEST", "\\" + std::string(254, 'a'));
  EXPECT_EQ(make("eng", "win32"), UNIRC_BAD_LOCATION);
}

}  // namespace
