/*
 * talvekuni.h: the public interface of the TALVEK Unicode and internationalisation library.
 *
 * A flat C interface: every function takes its arguments in 32-bit slots (pointers widen on
 * 64-bit hosts), returns one 32-bit result and uses the calling convention TVU_CALL. Text is
 * UTF-16 (unichar); the result codes are the UNIRC_ values below.
 */
#ifndef TALVEKUNI_H
#define TALVEKUNI_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define TVU_CALL __stdcall
#else
#define TVU_CALL
#endif

#if defined(_WIN32)
#if defined(TVU_BUILDING_LIBRARY)
#define TVU_API __declspec(dllexport)
#else
#define TVU_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TVU_API __attribute__((visibility("default")))
#else
#define TVU_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit. */
typedef uint16_t unichar;

/* --- result codes --- */
#define UNIRC_OK 1
#define UNIRC_BAD_HANDLE (-456)
#define UNIRC_NO_MEMORY (-457)
#define UNIRC_CANNOT_CREATE (-458)
#define UNIRC_FILE_EXISTS (-459)
#define UNIRC_BAD_KEY (-460)
#define UNIRC_BAD_SECTION (-461)
#define UNIRC_NOT_OPEN (-462)
#define UNIRC_FILE_TOO_SHORT (-463)
#define UNIRC_BAD_FILE_FORMAT (-464)
#define UNIRC_ALREADY_OPEN (-465)
#define UNIRC_KEY_BUFFER_SMALL (-467)
#define UNIRC_BUFFER_TOO_SMALL (-468)
#define UNIRC_KEY_NOT_FOUND (-469)
#define UNIRC_SECTION_NOT_FOUND (-470)
#define UNIRC_KEY_EXISTS (-471)
#define UNIRC_SECTION_EXISTS (-472)
#define UNIRC_NO_MORE_KEYS (-473)
#define UNIRC_WRITE_FAILED (-474)
#define UNIRC_INCONSISTENT (-475)
#define UNIRC_NO_ROOM (-476)
#define UNIRC_BAD_VALUE (-477)
#define UNIRC_BAD_FILE_NAME (-478)
#define UNIRC_CANNOT_READ_FILE (-479)
#define UNIRC_CANNOT_WRITE_FILE (-480)
#define UNIRC_BAD_LOCATION (-481)
#define UNIRC_CANNOT_MAKE_DIRECTORY (-482)
#define UNIRC_BAD_REQUEST (-483)
#define UNIRC_BAD_BUFFER (-484)
#define UNIRC_NOT_CACHED (-485)
#define UNIRC_IN_USE (-486)
#define UNIRC_BAD_MODE (-488)
#define UNIRC_LOCK_FAILED (-489)
#define UNIRC_NULL_POINTER (-491)
#define UNIRC_OUTPUT_TOO_SMALL (-600)
#define UNIRC_BAD_RADIX (-601)
#define UNIRC_BAD_WIDTH (-602)
#define UNIRC_NOT_A_DIGIT (-603)
#define UNIRC_DIGIT_TOO_LARGE (-604)
#define UNIRC_BAD_OPTION (-605)
#define UNIRC_FALLBACK_FULL (-650)
#define UNIRC_NO_BUILTIN_COLLATION (-700)
#define UNIRC_BAD_COLLATION (-701)
#define UNIRC_BAD_COLLATION_HANDLE (-702)
#define UNIRC_SORTKEY_TOO_SMALL (-703)
#define UNIRC_CVT_OUTPUT_TOO_SMALL (-1327)
#define UNIRC_CVT_SUBSTITUTED (-1328)
#define UNIRC_CVT_CHAR_TOO_LONG (-1329)
#define UNIRC_CVT_BAD_HANDLE (-1330)
#define UNIRC_CVT_NO_MEMORY (-1331)
#define UNIRC_CVT_BAD_CHARSET (-1332)
#define UNIRC_CVT_BAD_INPUT (-1333)
#define UNIRC_CVT_NONCHARACTER (-1334)
#define UNIRC_CVT_NO_BUILTIN (-1335)
#define UNIRC_CVT_LOCK_FAILED (-1337)
#define UNIRC_CVT_IN_USE (-1338)
#define UNIRC_CVT_NO_TABLE (-1339)
#define UNIRC_CVT_BAD_BUFFER (-1340)
#define UNIRC_CVT_NO_CONVERTER (-1341)
#define UNIRC_CVT_SUBSTITUTED_AND_SHORT (-1342)

/* --- unimem, unisem, universn, i18nswap: host callbacks, version, byte order --- */

/* Host memory routines: allocate(size), reallocate(block, size), free(block). */
typedef void *(TVU_CALL *unimem_AllocateFn)(uint32_t size);
typedef void *(TVU_CALL *unimem_ReallocateFn)(void *block, uint32_t size);
typedef void(TVU_CALL *unimem_FreeFn)(void *block);

/* Host semaphore routines. create stores the new semaphore's value in *semaphore and returns
 * 1 on success; lock returns 1 when the semaphore was taken. The fourth routine is required
 * at registration but never called. */
typedef int32_t(TVU_CALL *unisem_CreateFn)(int32_t *semaphore);
typedef int32_t(TVU_CALL *unisem_DestroyFn)(int32_t semaphore);
typedef int32_t(TVU_CALL *unisem_LockFn)(int32_t semaphore);
typedef int32_t(TVU_CALL *unisem_OtherFn)(int32_t semaphore);
typedef int32_t(TVU_CALL *unisem_UnlockFn)(int32_t semaphore);

TVU_API void TVU_CALL unimem_RegisterCallbacks(unimem_AllocateFn allocate,
                                               unimem_ReallocateFn reallocate,
                                               unimem_FreeFn release);
TVU_API int32_t TVU_CALL unisem_RegisterCallbacks(unisem_CreateFn create, unisem_DestroyFn destroy,
                                                  unisem_LockFn lock, unisem_OtherFn fourth,
                                                  unisem_UnlockFn unlock);
TVU_API void TVU_CALL unisem_Cleanup(void);
TVU_API void TVU_CALL universn_GetLibVersion(uint16_t *major, uint16_t *minor);
TVU_API void TVU_CALL i18nswap_SwapOneShort(void *value);
TVU_API void TVU_CALL i18nswap_SwapOneLong(void *value);

/* --- uniconv: host code-page conversion of names --- */
TVU_API int32_t TVU_CALL uniconv_ToASCII(char *output, int32_t output_size, const unichar *input);
TVU_API int32_t TVU_CALL uniconv_FromASCII(unichar *output, int32_t output_size,
                                           const char *input);

/* --- unistr: UTF-16 string functions --- */

/* --- uniutf8, uniutf32: UTF-8 and UTF-32 --- */

/* --- i18nuni: installation root and table-file requests --- */

/* Request record, passed to every handle request that may read a table file. */
typedef struct i18nuni_Request {
  uint32_t write_back;    /* 1 (default): part of the cache key; 0 forbids writing a message
                             file back at close */
  uint32_t reserved;      /* 0; kept with the cached table, read by nothing */
  uint32_t location_kind; /* 0 (default) installation tree, 1 current directory,
                             2 a directory given by the caller */
} i18nuni_Request;

/* Stores the defaults 1, 0, 0. UNIRC_BAD_REQUEST for a null pointer. */
TVU_API int32_t TVU_CALL i18nuni_RequestSetDefaults(i18nuni_Request *request);

/* --- unidebug: table-cache state --- */

/* Cache-state record. The library keeps no statistics: the state queries fill the words
 * 0, 0, 0, 0, 0, 1, 0. */
typedef struct unidebug_CacheState {
  uint32_t word[7];
} unidebug_CacheState;

TVU_API int32_t TVU_CALL unidebug_GetMsgCacheState(unidebug_CacheState *state);
TVU_API int32_t TVU_CALL unidebug_GetCvtCacheState(unidebug_CacheState *state);
TVU_API int32_t TVU_CALL unidebug_GetSrtCacheState(unidebug_CacheState *state);

/* --- uniconv: conversion tables, handles and entry points --- */

/* Releases every cached conversion table that no handle uses. UNIRC_CVT_IN_USE when some
 * stayed, UNIRC_LOCK_FAILED when the conversion-cache lock cannot be taken. */
TVU_API int32_t TVU_CALL uniconv_CvtCacheClear(void);
/* Turns the 128-byte header of a conversion table file between most-significant-first and
 * machine order (the 16-bit fields at 4, 6, 92, 94, 110 and the 32-bit fields at 8, 12, 80,
 * 84, 88, 96, 100, 104). */
TVU_API void TVU_CALL uniconv_ByteSwapHeader(void *header);

/* --- unicset: character set names --- */

/* --- uniflbak: fallback conversion --- */

/* --- unictype: character properties --- */

/* --- unictfrm: case, numeric values, normalisation, Soundex --- */

/* --- unisort, unicanon: collation --- */

/* --- i18nuni: message files --- */

/* --- i18nstrb, i18nargs: message composition --- */

/* --- unilang: language identifiers --- */

/* --- unircsu, unicmprs: compression --- */

/* --- uniarbsn: Arabic shaping --- */

#ifdef __cplusplus
}
#endif

#endif /* TALVEKUNI_H */
