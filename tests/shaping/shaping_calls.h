#pragma once
// Shaping and base form of whole texts through the counted functions, into outputs with room
// for any result: the call must succeed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "support/utf16_strings.h"
#include "talvekuni.h"

using ShapingFunction = int32_t(TVU_CALL*)(unichar*, int32_t, const unichar*, uint32_t, uint32_t*);

// The base form writes at most three joiners beside the two units of an expansion.
inline constexpr size_t most_units_per_input_unit = 5;

inline Units run_whole(ShapingFunction function, const Units& input) {
  Units out(input.size() * most_units_per_input_unit + 1);
  uint32_t length = 0;
  // The input sits in a block of its own size, so that a read past it is caught by the
  // sanitizers.
  const Units exact(input);
  EXPECT_EQ(function(out.data(), static_cast<int32_t>(out.size()), exact.data(),
                     static_cast<uint32_t>(exact.size()), &length),
            UNIRC_OK);
  out.resize(length);
  return out;
}

inline Units shaped(const Units& text) { return run_whole(uniarbsn_DataToPosShape, text); }
inline Units base_form(const Units& text) { return run_whole(uniarbsn_DataToBaseForm, text); }

// Units as "U+XXXX ..." for failure messages.
inline std::string hex_units(const Units& units) {
  std::string text;
  char buffer[8];
  for (unichar u : units) {
    snprintf(buffer, sizeof buffer, "%s%04X", text.empty() ? "" : " ", u);
    text += buffer;
  }
  return text;
}
