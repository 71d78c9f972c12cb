#pragma once
// The bytes of a message file made by the format's rules, independently of the library's
// writer: header, key blocks of 64 entries, section table and string pool, most significant
// byte first. Tests patch single fields afterwards to make broken files.
#include <cstdint>
#include <string>
#include <vector>

namespace message_file_bytes {

// Header offsets.
constexpr size_t version_at = 4, mark_at = 6, creation_at = 8, modification_at = 12,
                 notice_at = 16, inner_at = 48, owner_at = 64, owner_again_at = 80,
                 key_count_at = 96, block_count_at = 98, section_table_at = 100,
                 pool_offset_at = 104, pool_last_at = 108, separator_at = 112, escape_at = 114,
                 store_type_at = 116, first_entry_at = 118, module_id_at = 120;
constexpr size_t header_size = 128, entry_size = 12, block_size = 768;

inline void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}
inline void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  put16(bytes, at, value >> 16);
  put16(bytes, at + 2, value);
}
inline uint32_t get16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
}
inline uint32_t get32(const std::vector<uint8_t>& bytes, size_t at) {
  return get16(bytes, at) << 16 | get16(bytes, at + 2);
}

struct Key {
  uint16_t section;  // 0: none
  std::u16string key;
  std::u16string value;
};

struct Section {
  uint16_t number;
  std::u16string name;
};

// A file whose entry i holds keys[i] (texts stored in the pool in that order) and whose
// section table holds the sections in the order given.
struct File {
  std::vector<Key> keys;
  std::vector<Section> sections;

  size_t blocks() const { return (keys.size() + 63) / 64; }
  size_t section_table_bytes() const {
    size_t n = 0;
    for (const Section& s : sections) n += 6 + 2 * s.name.size();
    return n;
  }
  size_t pool_bytes() const {
    size_t n = 0;
    for (const Key& k : keys) n += 2 * (k.key.size() + k.value.size() + 2);
    return n;
  }
  // Where entry i, the section table and the pool start in the file.
  size_t entry_at(size_t i) const { return header_size + entry_size * i; }
  size_t section_table_start() const { return header_size + block_size * blocks(); }
  size_t pool_start() const { return section_table_start() + section_table_bytes(); }

  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out(pool_start() + pool_bytes(), 0);
    for (size_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>("LOCF"[i]);
    put16(out, version_at, 1);
    put16(out, mark_at, 0xFEFF);
    put16(out, key_count_at, static_cast<uint32_t>(keys.size()));
    put16(out, block_count_at, static_cast<uint32_t>(blocks()));
    const uint32_t table_offset = static_cast<uint32_t>(block_size * blocks());
    const uint32_t pool_offset = table_offset + static_cast<uint32_t>(section_table_bytes());
    put32(out, section_table_at, table_offset);
    put32(out, pool_offset_at, pool_offset);
    put32(out, pool_last_at,
          pool_bytes() == 0 ? pool_offset : pool_offset + static_cast<uint32_t>(pool_bytes()) - 1);
    put16(out, separator_at, ',');
    put16(out, escape_at, '\\');

    uint32_t pool_used = 0;
    size_t pool = pool_start();
    const auto put_text = [&](const std::u16string& text) {
      for (char16_t unit : text) put16(out, pool, unit), pool += 2;
      pool += 2;  // the NUL
    };
    for (size_t i = 0; i < 64 * blocks(); ++i) {
      const size_t at = entry_at(i);
      out[at + 10] = static_cast<uint8_t>(i % 64);
      if (i >= keys.size()) {
        put32(out, at, 0xF1F2F3F4);
        put16(out, at + 4, 0xFFFF);
        put16(out, at + 6, 0xFFFF);
        continue;
      }
      const Key& k = keys[i];
      put32(out, at, pool_used);
      put16(out, at + 4, static_cast<uint32_t>(k.key.size()));
      put16(out, at + 6, static_cast<uint32_t>(k.value.size()));
      put16(out, at + 8, k.section);
      out[at + 11] = 1;
      put_text(k.key);
      put_text(k.value);
      pool_used += static_cast<uint32_t>(2 * (k.key.size() + k.value.size() + 2));
    }
    size_t table = section_table_start();
    for (const Section& s : sections) {
      put16(out, table, s.number);
      put16(out, table + 2, static_cast<uint32_t>(s.name.size()));
      table += 4;
      for (char16_t unit : s.name) put16(out, table, unit), table += 2;
      table += 2;
    }
    return out;
  }
};

}  // namespace message_file_bytes
