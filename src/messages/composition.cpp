// i18nstrb_Compose: a message template with its placeholders %1 to %9 replaced by the
// arguments of an argument list.
#include <cstring>

#include "chars/property_word.h"
#include "messages/argument_list.h"
#include "text/utf16.h"

namespace {

constexpr unichar percent = u'%';

// One step through the template: the units it writes and the template units it stands for.
// Every piece points into the template or into an argument, so nothing is copied twice.
struct Piece {
  const unichar* units;
  size_t count;     // an argument's length is measured only as far as the room left
  size_t consumed;  // template units
  bool divisible;   // literal text may be cut at any unit; other pieces fit whole or not at all
};

// The literal run at t: every unit up to the next "%" or the terminator.
Piece literal_run(const unichar* t) {
  size_t n = 0;
  while (t[n] != 0 && t[n] != percent) ++n;
  return {t, n, n, true};
}

// The piece that starts with the "%" at t; `left` is the room the output has left.
Piece percent_piece(const unichar* t, const i18nargs_List* list, size_t left) {
  const unichar d = t[1];
  if (d == 0) return {t, 1, 1, false};        // a "%" that ends the template stays
  if (d == percent) return {t, 1, 2, false};  // "%%" gives one "%"
  const int32_t digit = tvu::chars::decimal_digit_value(d);
  if (digit < 1) return {t, 2, 2, false};  // "%0" and "%" before any other unit stay as they are
  const unichar* argument = tvu::messages::argument_text(list, digit);
  if (argument == nullptr) return {t, 0, 2, false};  // a placeholder without argument is dropped
  return {argument, tvu::text::length_bounded(argument, left + 1), 2, false};
}

int32_t compose(unichar* out, size_t room, const unichar* t, const i18nargs_List* list) {
  size_t written = 0;
  int32_t result = UNIRC_OK;
  while (*t != 0) {
    const size_t left = room - written;
    const Piece piece = *t == percent ? percent_piece(t, list, left) : literal_run(t);
    if (piece.count > left) {
      // Literal text is kept as far as it fits; a whole piece that does not fit is left out.
      if (piece.divisible) {
        std::memcpy(out + written, piece.units, left * sizeof(unichar));
        written = room;
      }
      result = UNIRC_BUFFER_TOO_SMALL;
      break;
    }
    std::memcpy(out + written, piece.units, piece.count * sizeof(unichar));
    written += piece.count;
    t += piece.consumed;
  }
  out[written] = 0;
  return result;
}

}  // namespace

extern "C" TVU_API int32_t TVU_CALL i18nstrb_Compose(unichar* output, uint32_t output_size,
                                                     const unichar* template_text,
                                                     const i18nargs_List* list) {
  if (output == nullptr || output_size == 0 || template_text == nullptr) return UNIRC_BAD_BUFFER;
  return compose(output, output_size - 1u, template_text, list);
}
