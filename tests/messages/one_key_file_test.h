#pragma once
// The fixture of the message-file tests: a scratch directory holding "shared.lcu", a file of
// one key; every test frees its handles, so that the cache clear at the end releases all.
#include <gtest/gtest.h>

#include "messages/message_file_bytes.h"
#include "messages/message_files_fixture.h"

inline message_file_bytes::File one_key_file() {
  message_file_bytes::File file;
  file.keys = {{0, u"key", u"value"}};
  return file;
}

class OneKeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files_.made());
    files_.write("shared", one_key_file().bytes());
  }
  void TearDown() override { EXPECT_EQ(i18nuni_MsgCacheClear(), UNIRC_OK); }

  MessageFiles files_;
};
