/* A program outside the project that uses the installed library: it checks that the header
 * and the loaded library agree on the version and converts a Shift-JIS text through the
 * installation tree's table, which needs TALVEK. */
#include <stdio.h>

#include "talvekuni.h"

int main(void) {
  uint16_t major = 0, minor = 0;
  universn_GetLibVersion(&major, &minor);
  if (major != TVU_VERSION_MAJOR || minor != TVU_VERSION_MINOR) {
    printf("header %s, library %u.%u\n", TVU_VERSION_STRING, major, minor);
    return 1;
  }
  uniconv_Handle *handle = NULL;
  int32_t result = uniconv_HandleGet(6, &handle);
  if (result != UNIRC_OK) {
    printf("no Shift-JIS handle: %d\n", (int)result);
    return 1;
  }
  unichar text[8];
  int32_t count = 0;
  result = uniconv_unistrFromS(handle, text, 8, "\x93\x8c\x8b\x9e", &count);
  uniconv_HandleFree(handle);
  if (result != UNIRC_OK || count != 3 || text[0] != 0x6771 || text[1] != 0x4EAC) {
    printf("Shift-JIS gave %d\n", (int)result);
    return 1;
  }
  printf("talvekuni %s: 93 8C 8B 9E is U+%04X U+%04X\n", TVU_VERSION_STRING, text[0], text[1]);
  return 0;
}
