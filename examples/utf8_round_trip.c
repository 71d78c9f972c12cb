/* Converts a UTF-8 text to UTF-16 and back through the library and shows each step. */
#include <stdio.h>
#include <string.h>

#include "talvekuni.h"

int main(int argc, char **argv) {
  const char *text = argc > 1 ? argv[1] : "Grüße, 東京 😀";
  unichar wide[256];
  char back[1024];
  int32_t rc = uniconv_FromASCII(wide, 256, text);
  if (rc != UNIRC_OK) {
    printf("UTF-8 to UTF-16 failed: %d\n", (int)rc);
    return 1;
  }
  size_t units = 0;
  while (wide[units] != 0) ++units;
  printf("input (%zu UTF-8 bytes): %s\nUTF-16 (%zu units):", strlen(text), text, units);
  for (size_t i = 0; i < units; ++i) printf(" %04X", wide[i]);
  rc = uniconv_ToASCII(back, (int32_t)sizeof back, wide);
  if (rc != UNIRC_OK) {
    printf("\nUTF-16 to UTF-8 failed: %d\n", (int)rc);
    return 1;
  }
  printf("\nback to UTF-8: %s (%s)\n", back, strcmp(back, text) == 0 ? "identical" : "DIFFERENT");
  return strcmp(back, text) == 0 ? 0 : 1;
}
