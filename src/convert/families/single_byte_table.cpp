#include "convert/families/single_byte_table.h"

#include <cstring>

#include "convert/routine_outcome.h"
#include "convert/table_of_handle.h"

namespace tvu::convert {
namespace {

// One page of a table: targets for the low bytes first..first + span - 1. A missing page has
// a span of 0. The loader checked that every page lies inside its block.
template <class Element>
struct Page {
  const unsigned char* targets;
  uint32_t first;
  uint32_t span;

  Element target(uint32_t low) const {
    const uint32_t k = low - first;  // wraps for low < first
    if (k >= span) return 0;
    Element value;
    std::memcpy(&value, targets + sizeof(Element) * k, sizeof value);
    return value;
  }
};

template <class Element>
Page<Element> page_at(const TablePages& pages, uint32_t high) {
  const uint32_t offset = pages.index[high];
  if (offset == missing_page) return {nullptr, 0, 0};
  Element bounds[2];
  std::memcpy(bounds, pages.data + offset, sizeof bounds);
  const uint32_t first = bounds[0];
  const uint32_t last = bounds[1];
  return {pages.data + offset + sizeof bounds, first, last >= first ? last - first + 1 : 0};
}

// From UTF-16. Text mostly stays on one page, so the page of the previous unit is kept and
// the common case costs one comparison and one lookup.
template <class Element>
int32_t narrow_through(const TablePages& pages, uint8_t* output, int32_t output_size,
                       const unichar* input, const unichar** stop, int32_t* count,
                       const Converter& converter) {
  uint8_t* out = output;
  uint8_t* const end = output + (output_size - 1);
  const unichar* in = input;
  bool substituted = false;
  uint32_t page_high = 0x100;  // no page yet
  Page<Element> page{nullptr, 0, 0};
  while (out < end) {
    const unichar c = *in;
    if (c == 0) break;
    const uint32_t high = c >> 8;
    if (high != page_high) {
      page = page_at<Element>(pages, high);
      page_high = high;
    }
    const uint32_t target = page.target(c & 0xFFu);
    // A single-byte set writes one byte; a wider target is no mapping here.
    if (target != 0 && target <= 0xFF) {
      *out++ = static_cast<uint8_t>(target);
      ++in;
      continue;
    }
    substituted = true;
    if (converter.stops_at_unmapped())
      return finish(output, out, in, stop, count, true, Ending::stopped_unmapped);
    *out++ = converter.substitution_byte();
    ++in;
  }
  return finish(output, out, in, stop, count, substituted, ending_at(in));
}

// To UTF-16: every byte goes through the page of high byte 0.
template <class Element>
int32_t widen_through(const TablePages& pages, unichar* output, int32_t output_size,
                      const uint8_t* input, const uint8_t** stop, int32_t* count,
                      const Converter& converter) {
  const Page<Element> page = page_at<Element>(pages, 0);
  const auto room = static_cast<size_t>(output_size - 1);
  const void* nul = std::memchr(input, 0, room);
  const size_t length = nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - input)
                                       : room;
  bool substituted = false;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t target = page.target(input[i]);
    if (target != 0 && target <= 0xFFFF) {
      output[i] = static_cast<unichar>(target);
      continue;
    }
    substituted = true;
    if (converter.stops_at_unmapped())
      return finish(output, output + i, input + i, stop, count, true, Ending::stopped_unmapped);
    output[i] = 0xFFFD;
  }
  return finish(output, output + length, input + length, stop, count, substituted,
                ending_at(input + length));
}

int32_t no_table(unichar* output, const uint8_t* input, const uint8_t** stop, int32_t* count) {
  finish(output, output, input, stop, count, false, Ending::input_done);
  return UNIRC_CVT_NO_TABLE;
}

int32_t no_table(uint8_t* output, const unichar* input, const unichar** stop, int32_t* count) {
  finish(output, output, input, stop, count, false, Ending::input_done);
  return UNIRC_CVT_NO_TABLE;
}

}  // namespace

int32_t single_byte_table_from_unicode(uint8_t* output, int32_t output_size,
                                       const unichar* input, const unichar** stop,
                                       int32_t* count, const Converter& converter) {
  TablePages pages{};
  if (handle_pages(converter, TableDirection::from_unicode, pages) != UNIRC_OK)
    return no_table(output, input, stop, count);
  return pages.wide ? narrow_through<uint16_t>(pages, output, output_size, input, stop, count,
                                               converter)
                    : narrow_through<uint8_t>(pages, output, output_size, input, stop, count,
                                              converter);
}

int32_t single_byte_table_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                     const uint8_t** stop, int32_t* count,
                                     const Converter& converter) {
  TablePages pages{};
  if (handle_pages(converter, TableDirection::to_unicode, pages) != UNIRC_OK ||
      pages.index[0] == missing_page)
    return no_table(output, input, stop, count);
  return pages.wide ? widen_through<uint16_t>(pages, output, output_size, input, stop, count,
                                              converter)
                    : widen_through<uint8_t>(pages, output, output_size, input, stop, count,
                                             converter);
}

}  // namespace tvu::convert
