#pragma once
// About 1 MB of text of each kind, built by repeating short sample phrases, so that every
// benchmark runs on the same inputs without data files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

enum class Sample { ascii, latin, japanese, emoji, hangul, chinese, cyrillic, greek, arabic, mixed };

inline constexpr size_t sample_bytes = 1 << 20;

// UTF-8 text of the sample kind, cut at a character boundary just below `bytes`.
std::string sample_utf8(Sample kind, size_t bytes = sample_bytes);
// The same text as UTF-16.
std::vector<uint16_t> sample_utf16(Sample kind, size_t bytes = sample_bytes);
const char* sample_name(Sample kind);

}  // namespace bench
