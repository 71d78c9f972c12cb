/* Converts a UTF-8 text to UTF-16 and back through the library and shows each step. */
#include <stdio.h>
#include <string.h>

#include "talvekuni.h"

int main(int argc, char **argv) {
  const char *text = argc > 1 ? argv[1] : "Grüße, 東京 😀";
  unichar wide[256];
  char back[1024];
  const char *text_stop = NULL;
  const unichar *wide_stop = NULL;
  int32_t units = uniutf8_unistrFromUTF8(wide, 256, text, &text_stop);
  if (units == UNIUTF_OVERLONG) {
    /* Overlong forms are decoded all the same; the way back writes their shortest forms. */
    printf("note: the input holds overlong forms\n");
    units = (int32_t)unistrlen(wide);
  }
  if (units < 0) {
    printf("UTF-8 to UTF-16 failed with %d at byte %d\n", (int)units, (int)(text_stop - text));
    return 1;
  }
  printf("input (%zu UTF-8 bytes): %s\nUTF-16 (%d units):", strlen(text), text, (int)units);
  for (int32_t i = 0; i < units; ++i) printf(" %04X", wide[i]);
  int32_t bytes = uniutf8_unistrToUTF8(back, (int32_t)sizeof back, wide, &wide_stop);
  if (bytes < 0) {
    printf("\nUTF-16 to UTF-8 failed with %d at unit %d\n", (int)bytes, (int)(wide_stop - wide));
    return 1;
  }
  printf("\nback to UTF-8 (%d bytes): %s (%s)\n", (int)bytes, back,
         strcmp(back, text) == 0 ? "identical" : "DIFFERENT");
  return strcmp(back, text) == 0 ? 0 : 1;
}
