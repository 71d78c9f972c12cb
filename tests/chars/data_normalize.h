#pragma once
// A whole source normalised through the data interface, into an output with room for any
// expansion: the call must succeed and take the whole source.
#include <gtest/gtest.h>

#include "support/utf16_strings.h"
#include "talvekuni.h"

inline Units normalize(const Units& source, int32_t form) {
  Units out(source.size() * 18 + 4);
  int32_t count = 0;
  const unichar* stop = nullptr;
  const int32_t result =
      unictfrm_DataNormalize(out.data(), static_cast<int32_t>(out.size()), source.data(),
                             static_cast<int32_t>(source.size()), &count, &stop, form);
  EXPECT_EQ(result, UNIRC_OK);
  EXPECT_EQ(stop, source.data() + source.size());
  out.resize(static_cast<size_t>(count));
  return out;
}
