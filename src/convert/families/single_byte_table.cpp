/*
 * Converts between UTF-16 and single bytes through a loaded table whose elements are 8 or 16 bits
 * wide. Each entry point gets the pages for its direction from the handle, chooses the element
 * width once, and passes a lookup to the shared run loops. The lookups answer 0 for a missing
 * mapping, and the loops then substitute or stop.
 */
#include "convert/families/single_byte_table.h"

#include "convert/families/family_handle.h"
#include "convert/families/single_byte_runs.h"

namespace tvu::convert {
namespace {

// From UTF-16, one unit at a time. Text mostly stays on one page, so the page of the
// previous unit is kept.
template <class Element>
class PageWalker {
 public:
  explicit PageWalker(const TablePages& pages) : pages_(pages) {}
  // The byte of `c`, or 0 when the table has none (a single-byte set writes one byte, so a
  // wider target is no mapping here either).
  uint32_t byte_of(unichar c) {
    const uint32_t high = c >> 8;
    if (high != page_high_) {
      page_ = page_at<Element>(pages_, high);
      page_high_ = high;
    }
    const uint32_t target = page_.target(c & 0xFFu);
    // Without this check a target of 0x141 would be cut to the byte 0x41 when stored.
    return target <= 0xFF ? target : 0;
  }

 private:
  const TablePages& pages_;
  // A 16-bit unit has a high byte of at most 0xFF, so the first call cannot match and loads a page
  // before page_ is used.
  uint32_t page_high_ = 0x100;  // no page yet
  TablePage<Element> page_{nullptr, 0, 0};
};

template <class Element>
int32_t narrow_through(const TablePages& pages, uint8_t* output, int32_t output_size,
                       const unichar* input, const unichar** stop, int32_t* count,
                       const Converter& converter) {
  PageWalker<Element> walker(pages);
  // Left unfilled here: narrow_runs fills it only if the conversion is still going after its first
  // 256 units.
  ByteMap first_page;
  return narrow_runs(output, output_size, input, stop, count, converter, first_page,
                     [&walker](unichar c) { return walker.byte_of(c); });
}

template <class Element>
int32_t widen_through(const TablePages& pages, unichar* output, int32_t output_size,
                      const uint8_t* input, const uint8_t** stop, int32_t* count,
                      const Converter& converter) {
  const TablePage<Element> page = page_at<Element>(pages, 0);
  const auto unit_of = [&page](uint32_t byte) {
    const uint32_t target = page.target(byte);
    // Zero marks the byte as unmapped, where the cast alone would turn 0x10041 into 0x41.
    return static_cast<unichar>(target <= 0xFFFF ? target : 0);
  };
  return widen_runs(output, output_size, input, stop, count, converter, unit_of);
}

}  // namespace

int32_t single_byte_table_from_unicode(uint8_t* output, int32_t output_size,
                                       const unichar* input, const unichar** stop,
                                       int32_t* count, const Converter& converter) {
  TablePages pages{};
  if (handle_pages(converter, TableDirection::from_unicode, pages) != UNIRC_OK)
    return without_table(output, input, stop, count);
  return pages.wide ? narrow_through<uint16_t>(pages, output, output_size, input, stop, count,
                                               converter)
                    : narrow_through<uint8_t>(pages, output, output_size, input, stop, count,
                                              converter);
}

int32_t single_byte_table_to_unicode(unichar* output, int32_t output_size, const uint8_t* input,
                                     const uint8_t** stop, int32_t* count,
                                     const Converter& converter) {
  TablePages pages{};
  // Every input byte has high byte 0, so a table without that page can map nothing and is handled
  // as if absent. The index is read only after handle_pages has succeeded.
  if (handle_pages(converter, TableDirection::to_unicode, pages) != UNIRC_OK ||
      pages.index[0] == missing_page)
    return without_table(output, input, stop, count);
  return pages.wide ? widen_through<uint16_t>(pages, output, output_size, input, stop, count,
                                              converter)
                    : widen_through<uint8_t>(pages, output, output_size, input, stop, count,
                                             converter);
}

}  // namespace tvu::convert
