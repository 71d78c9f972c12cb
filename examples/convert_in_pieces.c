/* Converts the standard input from one character set to another in pieces of a fixed size,
 * through UTF-16, with the stream entry points: any size of input in the same memory.
 *
 *   convert_in_pieces FROM_ID TO_ID < in > out        (ids: 6 Shift-JIS, -4 UTF-8, ...)
 *
 * The entry points read terminated input, so each piece gets a 0 after it; a 0 byte of the
 * text itself stops a call early and is written by the loop. A character cut at the end of a
 * piece stops the call with UNIRC_CVT_BAD_INPUT and its first bytes go on with the next
 * piece. (The mixed EBCDIC sets also start every call in single-byte mode; talvek-uni convert
 * carries their shift state over as well.) Substituted characters are counted as the entry
 * points report them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talvekuni.h"

#define PIECE 65536
#define CARRY 8 /* room for the first bytes of a cut character */

static unsigned char bytes[PIECE + CARRY + 1];
static unichar units[PIECE + CARRY + 1];  /* a byte gives at most one unit */
static char out[4 * (PIECE + CARRY) + 1]; /* a unit takes at most four bytes */

static uniconv_Handle *handle_of(int id) {
  uniconv_Handle *handle = NULL;
  const int32_t result = uniconv_HandleGet(id, &handle);
  if (result != UNIRC_OK) fprintf(stderr, "no handle for %d: %d (TALVEK?)\n", id, (int)result);
  return handle;
}

/* UTF-16 units[0..count) to the target and out; a 0 unit of the text is written as 0. */
static int write_units(uniconv_Handle *to, size_t count) {
  size_t at = 0;
  units[count] = 0;
  while (at < count) {
    const unichar *stop = NULL;
    int32_t written = 0;
    const int32_t result =
        uniconv_unistreamToS(to, out, (int32_t)sizeof out, units + at, &stop, &written);
    if (result != UNIRC_OK && result != UNIRC_CVT_SUBSTITUTED) return (int)result;
    fwrite(out, 1, (size_t)(written - 1), stdout);
    at = (size_t)(stop - units);
    if (at < count) { /* the text's own U+0000 */
      fputc(0, stdout);
      ++at;
    }
  }
  return UNIRC_OK;
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s FROM_ID TO_ID < in > out\n", argv[0]);
    return 2;
  }
  uniconv_Handle *from = handle_of(atoi(argv[1]));
  uniconv_Handle *to = handle_of(atoi(argv[2]));
  if (from == NULL || to == NULL) return 1;
  size_t carry = 0;
  int final = 0;
  int status = 0;
  while (!final && status == 0) {
    const size_t got = fread(bytes + carry, 1, PIECE, stdin);
    const size_t size = carry + got;
    size_t at = 0, count = 0;
    final = got < PIECE;
    bytes[size] = 0;
    while (at < size) {
      const char *stop = NULL;
      int32_t written = 0;
      const int32_t result = uniconv_unistreamFromS(
          from, units + count, (int32_t)(sizeof units / sizeof units[0] - count),
          (const char *)bytes + at, &stop, &written);
      count += (size_t)(written - 1);
      at = (size_t)((const unsigned char *)stop - bytes);
      if (result == UNIRC_CVT_BAD_INPUT && !final && size - at < 4) break; /* cut: carry it */
      if (result != UNIRC_OK && result != UNIRC_CVT_SUBSTITUTED) {
        fprintf(stderr, "input byte %zu: result %d\n", at, (int)result);
        status = 1;
        break;
      }
      if (at < size) { /* the text's own 0 byte */
        units[count++] = 0;
        ++at;
      }
    }
    if (write_units(to, count) != UNIRC_OK) status = 1;
    carry = size - at;
    memmove(bytes, bytes + at, carry);
  }
  uniconv_HandleFree(from);
  uniconv_HandleFree(to);
  return status;
}
