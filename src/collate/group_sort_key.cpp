// Group sort keys: a string's sort key flattened into 16-bit units, stored most significant
// byte first, that order strings by plain byte comparison and are equal for equal strings.
#include <algorithm>

#include "collate/sort_key.h"
#include "frame/byte_swap.h"
#include "frame/memory.h"
#include "text/utf16.h"

namespace tvu::collate {

namespace {

// A sort key of up to this many words needs no allocation.
constexpr uint32_t work_key_words = 256;

constexpr uint16_t unaccented = 0x20;
constexpr uint16_t plain_tertiary_most = 2;
constexpr uint16_t tail_marker = 0x0001;

// The caller's units, filled against its capacity: a unit that would fill the last unit of
// the capacity fails, so that a finished key is always shorter than the capacity.
struct UnitWriter {
  uint16_t* units;
  uint32_t capacity;
  uint32_t written = 0;

  bool put(uint32_t unit) {
    if (written + 1 >= capacity) return false;
    units[written++] = static_cast<uint16_t>(unit);
    return true;
  }
  // Drops the units of the section begun at `start` after its last unit above `floor`.
  void cut_after_last_above(uint32_t start, uint16_t floor) {
    while (written > start && units[written - 1] <= floor) --written;
  }
};

enum class SecondaryKind { neutral, accent, plain };

SecondaryKind kind_of(uint16_t unit, const AccentSet& accents) {
  if (unit == unaccented || unit > 0xFF) return SecondaryKind::neutral;
  return is_member(accents, unit) ? SecondaryKind::accent : SecondaryKind::plain;
}

// Reverses every run of the secondary section that starts at an accent and goes on over
// accents and neutral units up to the next plain unit; the first run also takes the neutral
// units before it when no plain unit does.
void reverse_accent_runs(uint16_t* section, uint32_t length, const AccentSet& accents) {
  bool plain_seen = false;
  for (uint32_t i = 0; i < length;) {
    const SecondaryKind kind = kind_of(section[i], accents);
    if (kind != SecondaryKind::accent) {
      plain_seen = plain_seen || kind == SecondaryKind::plain;
      ++i;
      continue;
    }
    const uint32_t start = plain_seen ? i : 0;
    while (i < length && kind_of(section[i], accents) != SecondaryKind::plain) ++i;
    std::reverse(section + start, section + i);
  }
}

bool write_secondaries(const unisort_Handle& handle, const Weight* weights, uint32_t count,
                       UnitWriter& out) {
  const uint32_t start = out.written;
  const bool accent_rule = (handle.options & option_accent_rule) != 0;
  bool accented = false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t unit = static_cast<uint16_t>(weights[i] >> 5 & 0x7FF);
    // Under the accent rule the unaccented units before the first accent are left out.
    accented = accented || unit > unaccented;
    if (accent_rule && !accented) continue;
    if (!out.put(unit)) return false;
  }
  if (!accent_rule)
    out.cut_after_last_above(start, unaccented);
  else if (handle.accents != nullptr)
    reverse_accent_runs(out.units + start, out.written - start, *handle.accents);
  return true;
}

bool write_sections(const unisort_Handle& handle, const Weight* key, uint32_t length,
                    UnitWriter& out) {
  const uint32_t weights = weights_part(key, length);
  for (uint32_t i = 0; i < weights; ++i)
    if (!out.put(primary_of(key[i]))) return false;
  if (uses_secondary(handle.level_mask) && !write_secondaries(handle, key, weights, out))
    return false;
  if (uses_tertiary(handle.level_mask)) {
    const uint32_t start = out.written;
    for (uint32_t i = 0; i < weights; ++i)
      if (!out.put(tertiary_of(key[i]))) return false;
    out.cut_after_last_above(start, plain_tertiary_most);
  }
  if (weights == length) return true;
  if (!out.put(tail_marker)) return false;
  const bool reverse = (handle.options & option_reverse_tie_break) != 0;
  for (uint32_t i = weights + 1; i < length; ++i) {
    const uint32_t index = tail_index(key[i]);
    if (!out.put(reverse ? index : 0xFFFF - index) || !out.put(tail_unit(key[i]))) return false;
  }
  return true;
}

int32_t construct_group_key(const unisort_Handle& handle, const unichar* s, uint16_t* units,
                            uint32_t capacity, uint32_t* length) {
  const unichar* end = s + text::length(s);
  const uint32_t size = key_size(handle, s, end);
  Weight work[work_key_words];
  Weight* key = work;
  if (size > work_key_words) {
    key = frame::allocate_array<Weight>(size);
    if (key == nullptr) return UNIRC_NO_MEMORY;
  }
  uint32_t key_length = 0;
  int32_t result = construct_key(handle, s, end, key, size, &key_length);
  UnitWriter out{units, capacity};
  if (result == UNIRC_OK && !write_sections(handle, key, key_length, out))
    result = UNIRC_SORTKEY_TOO_SMALL;
  if (key != work) frame::release(key);
  if (result != UNIRC_OK) return result;
  for (uint32_t i = 0; i < out.written; ++i)
    frame::store_be16(reinterpret_cast<unsigned char*>(units + i), units[i]);
  *length = out.written;
  return UNIRC_OK;
}

}  // namespace

}  // namespace tvu::collate

// A null string has the empty group key.
extern "C" TVU_API int32_t TVU_CALL unisort_GroupSortkeyConstruct(const unisort_Handle* handle,
                                                                  const unichar* string,
                                                                  uint16_t* units,
                                                                  int32_t capacity,
                                                                  int32_t* length_out) {
  if (length_out != nullptr) *length_out = 0;
  if (handle == nullptr) return UNIRC_BAD_COLLATION_HANDLE;
  if (length_out == nullptr || (units == nullptr && capacity > 0)) return UNIRC_BAD_BUFFER;
  if (string == nullptr) return UNIRC_OK;
  uint32_t length = 0;
  const int32_t result = tvu::collate::construct_group_key(
      *handle, string, units, capacity < 0 ? 0 : static_cast<uint32_t>(capacity), &length);
  *length_out = static_cast<int32_t>(length);
  return result;
}
