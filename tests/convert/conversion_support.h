/*
 * Runs a conversion into a buffer filled with marks and hands back the result code, the text
 * without its terminator, the count and the stop as an offset. Both directions work alike:
 * to_bytes narrows UTF-16 and to_units widens bytes, each checking the terminator and the first
 * element past the output. Tests get a handle first, by id or through get_by_name, and pass it in.
 */
#pragma once
// Small helpers of the conversion tests: handles that free themselves and conversions that
// return everything a call reports.
#include <gtest/gtest.h>

#include <string>

#include "support/owned_handle.h"
#include "support/utf16_strings.h"
#include "talvekuni.h"

namespace convert_test {

using Handle = OwnedHandle<uniconv_Handle, uniconv_HandleFree>;

inline int32_t get_by_name(const char16_t* table, Handle& h, int32_t id = -2) {
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  return uniconv_HandleGetU(id, &request, nullptr, units(table), h.out());
}

struct Narrowed {
  int32_t result;
  std::string bytes;
  int32_t count;
  size_t stop;  // units of input consumed
};

inline Narrowed to_bytes(const uniconv_Handle* handle, std::u16string_view text, int32_t size) {
  const std::u16string input(text);
  // A size of zero or less still gets a real buffer, and the eight extra elements hold the mark
  // checked below.
  std::string out(static_cast<size_t>(size > 0 ? size : 1) + 8, '#');
  const unichar* stop = nullptr;
  int32_t count = -1;
  const int32_t result =
      uniconv_unistreamToS(handle, out.data(), size, units(input.c_str()), &stop, &count);
  // The offset outlives the local input copy, which a pointer would not. SIZE_MAX marks a stop
  // that stayed null.
  Narrowed n{result, {}, count, stop != nullptr ? static_cast<size_t>(stop - units(input.c_str())) : SIZE_MAX};
  // The count includes the terminator: "abc" gives a count of 4 and three bytes.
  if (count > 0) {
    EXPECT_EQ(out[static_cast<size_t>(count) - 1], '\0') << "the output is terminated";
    n.bytes = out.substr(0, static_cast<size_t>(count) - 1);
  }
  EXPECT_EQ(out[static_cast<size_t>(size > 0 ? size : 0)], '#') << "nothing beyond the output";
  return n;
}

struct Widened {
  int32_t result;
  std::u16string text;
  int32_t count;
  size_t stop;  // bytes of input consumed
};

inline Widened to_units(const uniconv_Handle* handle, std::string_view bytes, int32_t size) {
  const std::string input(bytes);
  std::u16string out(static_cast<size_t>(size > 0 ? size : 1) + 8, u'#');
  const char* stop = nullptr;
  int32_t count = -1;
  const int32_t result = uniconv_unistreamFromS(
      handle, reinterpret_cast<unichar*>(out.data()), size, input.c_str(), &stop, &count);
  Widened w{result, {}, count, stop != nullptr ? static_cast<size_t>(stop - input.c_str()) : SIZE_MAX};
  // With a count of zero nothing was written, so the text stays empty and no terminator is looked
  // for.
  if (count > 0) {
    EXPECT_EQ(out[static_cast<size_t>(count) - 1], u'\0') << "the output is terminated";
    w.text = out.substr(0, static_cast<size_t>(count) - 1);
  }
  EXPECT_EQ(out[static_cast<size_t>(size > 0 ? size : 0)], u'#') << "nothing beyond the output";
  return w;
}

}  // namespace convert_test
