/* Loads talvekuni.dll with LoadLibraryA and calls its functions through GetProcAddress under
 * each of their four names (name, _name, name@N, _name@N), as a program that binds the library
 * at run time does: a conversion through a table of the installation tree, a sort key of a
 * collation whose table is a file of the tree, and a message lookup in a file of the tree.
 * Every name must lead to the one function and give the same result. The installation tree
 * is the one TALVEK names. The program is linked with the import library as well and calls
 * one function through it. Prints what it saw; exits with 0 when everything held. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "talvekuni.h"

typedef int32_t(TVU_CALL *HandleGetFn)(int32_t, uniconv_Handle **);
typedef int32_t(TVU_CALL *FromBytesFn)(const uniconv_Handle *, unichar *, int32_t, const char *,
                                       int32_t *);
typedef int32_t(TVU_CALL *ConversionFreeFn)(uniconv_Handle *);
typedef int32_t(TVU_CALL *CollationGetFn)(int32_t, const i18nuni_Request *, const unichar *,
                                          const unichar *, unisort_Handle **);
typedef int32_t(TVU_CALL *SortkeyFn)(const unisort_Handle *, const unichar *, uint32_t *,
                                     int32_t, int32_t *);
typedef int32_t(TVU_CALL *CollationFreeFn)(unisort_Handle *);
typedef int32_t(TVU_CALL *LookupImmedFn)(const unichar *, const unichar *, const unichar *,
                                         const unichar *, unichar *, int32_t);

static HMODULE library;
static int failures;

static void fail(const char *what) {
  printf("FAILED: %s\n", what);
  ++failures;
}

/* The function `name` of `slots` arguments under its four names, in the order name, _name,
 * name@N, _name@N; a failure when one is missing or two lead to different addresses. */
static void resolve(const char *name, int slots, FARPROC functions[4]) {
  char names[4][96];
  snprintf(names[0], sizeof names[0], "%s", name);
  snprintf(names[1], sizeof names[1], "_%s", name);
  snprintf(names[2], sizeof names[2], "%s@%d", name, 4 * slots);
  snprintf(names[3], sizeof names[3], "_%s@%d", name, 4 * slots);
  for (int i = 0; i < 4; ++i) {
    functions[i] = GetProcAddress(library, names[i]);
    if (functions[i] == NULL) fail(names[i]);
    if (functions[i] != functions[0]) fail("the four names lead to different addresses");
  }
  printf("%s: found as %s, %s, %s and %s\n", name, names[0], names[1], names[2], names[3]);
}

/* Code page 1252 through its table: the euro sign and an e with acute. */
static void convert_under_each_name(void) {
  FARPROC get[4], from_bytes[4], release[4];
  resolve("uniconv_HandleGet", 2, get);
  resolve("uniconv_unistrFromS", 5, from_bytes);
  resolve("uniconv_HandleFree", 1, release);
  for (int i = 0; i < 4; ++i) {
    uniconv_Handle *handle = NULL;
    unichar out[8] = {0};
    int32_t count = 0;
    if (get[i] == NULL || from_bytes[i] == NULL || release[i] == NULL) return;
    if (((HandleGetFn)(void (*)(void))get[i])(1252, &handle) != UNIRC_OK) {
      fail("uniconv_HandleGet(1252)");
      continue;
    }
    if (((FromBytesFn)(void (*)(void))from_bytes[i])(handle, out, 8, "\x80 caf\xE9", &count) !=
            UNIRC_OK ||
        count != 7 || out[0] != 0x20AC || out[5] != 0x00E9 || out[6] != 0)
      fail("code page 1252 to UTF-16");
    if (((ConversionFreeFn)(void (*)(void))release[i])(handle) != UNIRC_OK)
      fail("uniconv_HandleFree");
  }
}

/* The Russian dictionary order (id 58, table rusdict.ust): the key of "ёж" sorts between
 * those of "еж" and "жук", and every name gives the same key. */
static void sort_key_under_each_name(void) {
  static const unichar words[3][4] = {{0x0435, 0x0436, 0}, {0x0451, 0x0436, 0},
                                      {0x0436, 0x0443, 0x043A, 0}};
  FARPROC get[4], construct[4], release[4];
  uint32_t first_keys[3][32];
  int32_t first_lengths[3] = {0};
  i18nuni_Request request;
  i18nuni_RequestSetDefaults(&request);
  resolve("unisort_HandleGetById", 5, get);
  resolve("unisort_SortkeyConstruct", 5, construct);
  resolve("unisort_HandleFree", 1, release);
  for (int i = 0; i < 4; ++i) {
    unisort_Handle *handle = NULL;
    if (get[i] == NULL || construct[i] == NULL || release[i] == NULL) return;
    if (((CollationGetFn)(void (*)(void))get[i])(58, &request, NULL, NULL, &handle) != UNIRC_OK) {
      fail("unisort_HandleGetById(58)");
      continue;
    }
    for (int w = 0; w < 3; ++w) {
      uint32_t key[32];
      int32_t length = 0;
      if (((SortkeyFn)(void (*)(void))construct[i])(handle, words[w], key, 32, &length) !=
          UNIRC_OK) {
        fail("unisort_SortkeyConstruct");
        continue;
      }
      if (i == 0) {
        memcpy(first_keys[w], key, sizeof key);
        first_lengths[w] = length;
      } else if (length != first_lengths[w] ||
                 memcmp(key, first_keys[w], (size_t)length * sizeof key[0]) != 0) {
        fail("the names give different sort keys");
      }
    }
    if (((CollationFreeFn)(void (*)(void))release[i])(handle) != UNIRC_OK)
      fail("unisort_HandleFree");
  }
  for (int w = 0; w + 1 < 3; ++w) {
    const int32_t shorter =
        first_lengths[w] < first_lengths[w + 1] ? first_lengths[w] : first_lengths[w + 1];
    int order = 0;
    for (int32_t k = 0; k < shorter && order == 0; ++k)
      order = first_keys[w][k] < first_keys[w + 1][k] ? -1 : first_keys[w][k] > first_keys[w + 1][k];
    if (order > 0 || (order == 0 && first_lengths[w] > first_lengths[w + 1]))
      fail("the sort keys are out of the dictionary's order");
  }
}

/* The banner line of the English messages, looked up in one call. */
static void lookup_under_each_name(void) {
  static const unichar eng[] = {'e', 'n', 'g', 0}, win32[] = {'w', 'i', 'n', '3', '2', 0},
                       dbmsgs[] = {'d', 'b', 'm', 's', 'g', 's', 0},
                       ready[] = {'r', 'e', 'a', 'd', 'y', 0};
  const char *expected = "Server ready for connections on port %1.";
  FARPROC lookup[4];
  resolve("i18nuni_LookupByKeyImmed", 6, lookup);
  for (int i = 0; i < 4; ++i) {
    unichar value[64];
    char narrow[64];
    size_t n = 0;
    if (lookup[i] == NULL) return;
    if (((LookupImmedFn)(void (*)(void))lookup[i])(eng, win32, dbmsgs, ready, value, 64) !=
        UNIRC_OK) {
      fail("i18nuni_LookupByKeyImmed");
      continue;
    }
    for (; value[n] != 0 && n + 1 < sizeof narrow; ++n) narrow[n] = (char)value[n];
    narrow[n] = '\0';
    if (strcmp(narrow, expected) != 0) fail(narrow);
  }
}

int main(void) {
  uint16_t major = 0, minor = 0;
  library = LoadLibraryA("talvekuni.dll");
  if (library == NULL) {
    printf("FAILED: LoadLibraryA(talvekuni.dll): error %lu\n", GetLastError());
    return 1;
  }
  universn_GetLibVersion(&major, &minor); /* through the import library */
  printf("talvekuni.dll %u.%u\n", major, minor);
  convert_under_each_name();
  sort_key_under_each_name();
  lookup_under_each_name();
  FreeLibrary(library);
  printf("%d failures\n", failures);
  return failures == 0 ? 0 : 1;
}
