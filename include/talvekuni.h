/*
 * talvekuni.h: the public interface of the TALVEK Unicode and internationalisation library.
 *
 * A flat C interface: every function takes its arguments in 32-bit slots (pointers widen on
 * 64-bit hosts), returns one 32-bit result and uses the calling convention TVU_CALL. Text is
 * UTF-16 (unichar); the result codes are the UNIRC_ values below.
 *
 * Conventions of every section:
 * - A "terminated" string ends with a 0 unit (UTF-16) or a 0 byte (8-bit); a "counted" one is
 *   a pointer and a length, and may hold 0s. Lengths, counts and output sizes are in the
 *   elements of their buffer (units for UTF-16, bytes for 8-bit text, values for UTF-32),
 *   never bytes of UTF-16; an output size counts the room for the terminator where one is
 *   written.
 * - Character data (properties, case, numeric values, decompositions) are those of the
 *   Unicode 3.1 character database, built into the library.
 * - Conversion tables, sort tables and message files are read from the installation tree
 *   named by the environment variable TALVEK (TALVEKTEST takes precedence): an absolute path
 *   such as <prefix>/share/talvek. Without it the current directory is the tree. Built-in
 *   converters (ASCII, Latin-1, UTF-8, the built-in EBCDIC sets) and built-in collations need
 *   no tree.
 * - Threads: every function may be called from any thread. Shared caches are guarded by four
 *   semaphores; a host that wants its own registers them (unisem_RegisterCallbacks) before
 *   the first call that locks, otherwise the library's own mutexes are used for the life of
 *   the process. Handles are not shared: one handle, one thread at a time.
 */
#ifndef TALVEKUNI_H
#define TALVEKUNI_H

#include <stddef.h>
#include <stdint.h>

/* The version of the library this header belongs to; universn_GetLibVersion reports the same
 * numbers at run time, so a program can tell a header from one library and a loaded library
 * from another apart. The build takes the project's version from these lines. */
#define TVU_VERSION_MAJOR 7
#define TVU_VERSION_MINOR 0
#define TVU_VERSION_STRING "7.0"

#if defined(_WIN32) && !defined(_WIN64)
#define TVU_CALL __stdcall
#else
#define TVU_CALL
#endif

#if defined(_WIN32)
#if defined(TVU_BUILDING_LIBRARY)
#define TVU_API __declspec(dllexport)
#elif defined(TVU_STATIC) /* linked with the library's objects, not through the DLL */
#define TVU_API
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

/* --- result codes ---
 * 1 is success; the failures say what went wrong (docs/guide.md has the full list with the
 * calls that give them). Functions of the UTF, compression and shaping families that return
 * counts use small negative results of their own, defined with them. */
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

/* Host memory routines: allocate(size) and reallocate(block, size) return a block of at least
 * size bytes or null; free(block) releases one. */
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

/* Registration is accepted only before the library's first allocation (memory routines) or
 * first lock (semaphore routines); an allocation or lock on another thread while a
 * registration is under way comes first and makes it refused. Without semaphore routines the
 * library guards its shared caches with process-internal locks of its own. */
/* Takes the three memory routines for every later allocation; all three must be non-null.
 * Refused without notice (no result) after the first allocation or a registration. */
TVU_API void TVU_CALL unimem_RegisterCallbacks(unimem_AllocateFn allocate,
                                               unimem_ReallocateFn reallocate,
                                               unimem_FreeFn release);
/* Takes the semaphore routines and makes the four semaphores with create, each into a
 * 32-bit word (a host whose semaphores are pointers keeps them in a table of its own and
 * stores the index: docs/guide.md). All five routines must be non-null. 1 when accepted and
 * all four were made; 0 when refused (after a lock, or registered before) or when a create
 * failed (what was made is destroyed again). */
TVU_API int32_t TVU_CALL unisem_RegisterCallbacks(unisem_CreateFn create, unisem_DestroyFn destroy,
                                                  unisem_LockFn lock, unisem_OtherFn fourth,
                                                  unisem_UnlockFn unlock);
/* Destroys the four semaphores; every lock after it fails (UNIRC_LOCK_FAILED and its kin). */
TVU_API void TVU_CALL unisem_Cleanup(void);
/* Stores the version, TVU_VERSION_MAJOR and _MINOR of this header; a null pointer is skipped. */
TVU_API void TVU_CALL universn_GetLibVersion(uint16_t *major, uint16_t *minor);
/* Reverse the bytes of the 16-bit or 32-bit value at value, in place. */
TVU_API void TVU_CALL i18nswap_SwapOneShort(void *value);
TVU_API void TVU_CALL i18nswap_SwapOneLong(void *value);

/* --- uniconv: host code-page conversion of names ---
 * File names between UTF-16 and the host's 8-bit code page (the locale's character set on
 * POSIX), with the terminator: input terminated, output_size in the output's elements.
 * Characters the code page lacks become its default character. 1, UNIRC_CVT_OUTPUT_TOO_SMALL
 * when the name and its terminator do not fit, UNIRC_CVT_BAD_INPUT for any other failure. */
TVU_API int32_t TVU_CALL uniconv_ToASCII(char *output, int32_t output_size, const unichar *input);
TVU_API int32_t TVU_CALL uniconv_FromASCII(unichar *output, int32_t output_size,
                                           const char *input);

/* --- unistr: UTF-16 string functions --- */

/* Counterparts of the C byte-string functions on terminated UTF-16 strings. Lengths and
 * counts are in code units, never counting the terminator; no function checks its pointers,
 * and every destination must have room for what is written. The comparisons give -1, 0 or
 * 1; the scalar comparisons order the first differing units by code point (a surrogate pair
 * after every unit of the basic plane). */
/* Copies src with its terminator; returns dest. */
TVU_API unichar *TVU_CALL unistrcpy(unichar *dest, const unichar *src);
/* Writes exactly n units: src, then 0s when it is shorter; no terminator when src has n or
 * more units. Returns dest. */
TVU_API unichar *TVU_CALL unistrncpy(unichar *dest, const unichar *src, uint32_t n);
/* Copies at most n units and one terminator after a shorter src, nothing more. */
TVU_API unichar *TVU_CALL unistrncpynozip(unichar *dest, const unichar *src, uint32_t n);
/* Appends src with its terminator at the end of dest; returns dest. */
TVU_API unichar *TVU_CALL unistrcat(unichar *dest, const unichar *src);
/* Appends at most n units, and a terminator only when fewer than n were appended. */
TVU_API unichar *TVU_CALL unistrncat(unichar *dest, const unichar *src, uint32_t n);
TVU_API int32_t TVU_CALL unistrcmp(const unichar *s1, const unichar *s2);
/* Looks at no more than n units; n = 0 gives 0. */
TVU_API int32_t TVU_CALL unistrncmp(const unichar *s1, const unichar *s2, uint32_t n);
TVU_API int32_t TVU_CALL unistrcmpscalar(const unichar *s1, const unichar *s2);
TVU_API int32_t TVU_CALL unistrncmpscalar(const unichar *s1, const unichar *s2, uint32_t n);
/* The first (last) unit equal to the low 16 bits of c, or null; c = 0 gives null. */
TVU_API unichar *TVU_CALL unistrchr(const unichar *s, uint32_t c);
TVU_API unichar *TVU_CALL unistrrchr(const unichar *s, uint32_t c);
/* The number of leading units of s that occur (do not occur) in set. */
TVU_API uint32_t TVU_CALL unistrspn(const unichar *s, const unichar *set);
TVU_API uint32_t TVU_CALL unistrcspn(const unichar *s, const unichar *set);
/* The first unit of s that occurs in set, or null (also for an empty set). */
TVU_API unichar *TVU_CALL unistrpbrk(const unichar *s, const unichar *set);
/* The first place of sub in s, or null; an empty sub is found at the start of s. */
TVU_API unichar *TVU_CALL unistrstr(const unichar *s, const unichar *sub);
/* The units before the terminator. */
TVU_API uint32_t TVU_CALL unistrlen(const unichar *s);

/* --- uniutf8, uniutf32: UTF-8 and UTF-32 --- */

/* Results: 0 or more for success (units written, terminator not counted; bytes written or
 * read by the single-character UTF-8 functions; 0 for the single-character UTF-32
 * functions), and these failures: */
#define UNIUTF_ILL_FORMED (-1)
#define UNIUTF_OUTPUT_TOO_SMALL (-2)
#define UNIUTF_NO_SUCCESSOR_IN_PLANE (-3)
#define UNIUTF_NO_SUCCESSOR (-4)
/* An overlong form was decoded and stored all the same, and the conversion went on past it:
 * the output is complete, unless the stop is short of the input's end, where the output
 * filled and the caller goes on. */
#define UNIUTF_OVERLONG (-5)

/* Output sizes are in the output's units and include the terminator. `stop` (may be null)
 * receives the input position where the conversion stopped: the terminator on success, the
 * character that was not converted on failure, the input itself for a size below 1.
 * UTF-8 bytes travel as char and are read as unsigned values. A null output or input (or p
 * of uniutf8_synchUTF8) gives UNIRC_NULL_POINTER, and nothing is read or written.
 * Room rules: a character is written only with room for it and the terminator (a surrogate
 * pair needs three units, a UTF-32 value two). On UNIUTF_ILL_FORMED or _OUTPUT_TOO_SMALL
 * the output holds the characters before the stop, terminated by the UTF-8 readers and
 * writers, not by the UTF-32 ones. Surrogate pairs are taken as one character; the UTF-8
 * writers write an unpaired surrogate as three bytes and refuse U+FFFE and U+FFFF. */
/* The character at in (a unit, or a pair) as one value; UNIUTF_ILL_FORMED for an unpaired
 * surrogate (out untouched). */
TVU_API int32_t TVU_CALL uniutf32_unicodeToUTF32(uint32_t *out, const unichar *in);
/* A terminated UTF-16 string to UTF-32; the values written, or UNIUTF_ILL_FORMED (an
 * unpaired surrogate) or UNIUTF_OUTPUT_TOO_SMALL. */
TVU_API int32_t TVU_CALL uniutf32_unistrToUTF32(uint32_t *out, int32_t outSize,
                                                const unichar *in, const unichar **stop);
/* One value as one unit or a pair and a 0 unit (out has room for three units); values up
 * to 0xFFFF, surrogates included, are copied. UNIUTF_ILL_FORMED above 0x10FFFF. */
TVU_API int32_t TVU_CALL uniutf32_unicodeFromUTF32(unichar *out, uint32_t value);
/* A 0-terminated UTF-32 string to UTF-16; the units written, or UNIUTF_ILL_FORMED (a value
 * above 0x10FFFF) or UNIUTF_OUTPUT_TOO_SMALL. */
TVU_API int32_t TVU_CALL uniutf32_unistrFromUTF32(unichar *out, int32_t outSize,
                                                  const uint32_t *in, const uint32_t **stop);
/* One unit as 1 to 3 bytes, no terminator (out has room for three bytes); the bytes
 * written, UNIUTF_ILL_FORMED for U+FFFE and U+FFFF. A surrogate is written as itself. */
TVU_API int32_t TVU_CALL uniutf8_unicodeToUTF8(char *out, uint32_t unit);
/* A terminated UTF-16 string to UTF-8; the bytes written, or UNIUTF_ILL_FORMED (U+FFFE,
 * U+FFFF) or UNIUTF_OUTPUT_TOO_SMALL. The N form stops, successfully, after count characters
 * (a pair counts once). */
TVU_API int32_t TVU_CALL uniutf8_unistrToUTF8(char *out, int32_t outSize, const unichar *in,
                                              const unichar **stop);
TVU_API int32_t TVU_CALL uniutf8_unistrNToUTF8(char *out, int32_t outSize, const unichar *in,
                                               int32_t count, const unichar **stop);
/* One sequence of 1 to 3 bytes at in as one unit; the bytes read, UNIUTF_OVERLONG (the
 * value is stored), or UNIUTF_ILL_FORMED (also for a 4-byte lead byte). */
TVU_API int32_t TVU_CALL uniutf8_unicodeFromUTF8(unichar *out, const char *in);
/* Terminated UTF-8 to UTF-16; the N form reads at most inSize bytes (a sequence cut by
 * inSize is ill-formed), and both stop at a 0 byte. The units written, UNIUTF_ILL_FORMED,
 * UNIUTF_OUTPUT_TOO_SMALL, or UNIUTF_OVERLONG in place of the count (see above). */
TVU_API int32_t TVU_CALL uniutf8_unistrFromUTF8(unichar *out, int32_t outSize, const char *in,
                                                const char **stop);
TVU_API int32_t TVU_CALL uniutf8_unistrNFromUTF8(unichar *out, int32_t outSize, const char *in,
                                                 int32_t inSize, const char **stop);
/* The bytes from p to the next character start (0 at one), or UNIUTF_ILL_FORMED when a
 * byte that cannot be in UTF-8 comes first. */
TVU_API int32_t TVU_CALL uniutf8_synchUTF8(const char *p);
/* The UTF-8 form of the code point after that of the first character at in (terminated,
 * one character); the bytes written, UNIUTF_ILL_FORMED, UNIUTF_OUTPUT_TOO_SMALL,
 * UNIUTF_NO_SUCCESSOR_IN_PLANE (U+FFFD and above) or UNIUTF_NO_SUCCESSOR (U+10FFFF). */
TVU_API int32_t TVU_CALL uniutf8_nextChar(char *out, int32_t outSize, const char *in);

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
 * 0, 0, 0, 0, 0, 1, 0 and give 1, UNIRC_NULL_POINTER for a null record, UNIRC_LOCK_FAILED. */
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

/* A conversion handle: a private copy of a converter for one character set. */
typedef struct uniconv_Handle uniconv_Handle;

/* Routines of a custom handle (uniconv_HandleGetCustom): convert the NUL-terminated input
 * into output (output_size elements), store the elements written, terminator included, in
 * *count_out and return a UNIRC_ code. context is the value given at creation. */
typedef int32_t(TVU_CALL *uniconv_FromUnicodeFn)(char *output, int32_t output_size,
                                                 const unichar *input, int32_t *count_out,
                                                 void *context);
typedef int32_t(TVU_CALL *uniconv_ToUnicodeFn)(unichar *output, int32_t output_size,
                                               const char *input, int32_t *count_out,
                                               void *context);

/* Option byte (uniconv_SetProperties): stop at the first character that cannot be converted
 * instead of writing the substitution character. */
#define UNICONV_OPTION_STOP_AT_UNMAPPED 0x01

/* A handle for a character set id: a built-in converter needs nothing else; a table-driven
 * one reads charsets/unicode/NAME.uct of the installation tree (TALVEK) once and shares it
 * through the conversion cache. The R form takes a request record (where the table lies);
 * the U form also a directory (location kind 2) and a table name (terminated, at most 31
 * units, a base name), which selects the table read by the generic single-byte converter.
 * *handle_out is set to null first. 1, or UNIRC_CVT_BAD_HANDLE (null handle_out),
 * UNIRC_CVT_BAD_CHARSET (an id without a converter or table), UNIRC_BAD_REQUEST (null request
 * where a table is read), UNIRC_CVT_NO_MEMORY, UNIRC_CVT_LOCK_FAILED, the table-file
 * search's UNIRC_BAD_LOCATION and UNIRC_BAD_FILE_NAME, and the loader's
 * UNIRC_CANNOT_READ_FILE (no such table: is TALVEK set?), UNIRC_FILE_TOO_SHORT,
 * UNIRC_BAD_FILE_FORMAT, UNIRC_NO_MEMORY. */
TVU_API int32_t TVU_CALL uniconv_HandleGet(int32_t charset_id, uniconv_Handle **handle_out);
TVU_API int32_t TVU_CALL uniconv_HandleGetR(int32_t charset_id, const i18nuni_Request *request,
                                            uniconv_Handle **handle_out);
TVU_API int32_t TVU_CALL uniconv_HandleGetU(int32_t charset_id, const i18nuni_Request *request,
                                            const unichar *directory, const unichar *table_name,
                                            uniconv_Handle **handle_out);
/* A handle whose two directions are the caller's routines (either may be null: the entry
 * points then give UNIRC_CVT_NO_CONVERTER); context is passed to them. 1,
 * UNIRC_CVT_BAD_HANDLE, UNIRC_CVT_NO_MEMORY. */
TVU_API int32_t TVU_CALL uniconv_HandleGetCustom(int32_t charset_id,
                                                 uniconv_FromUnicodeFn from_routine,
                                                 uniconv_ToUnicodeFn to_routine, void *context,
                                                 int32_t expansion_factor,
                                                 uniconv_Handle **handle_out);
/* Frees a handle; its table stays cached (uniconv_CvtCacheClear releases it). 1,
 * UNIRC_CVT_BAD_HANDLE for null, UNIRC_CVT_LOCK_FAILED (the handle is kept). */
TVU_API int32_t TVU_CALL uniconv_HandleFree(uniconv_Handle *handle);
/* The handle's own settings: the single-byte substitution (low 8 bits of byte), the
 * double-byte one (low 16 bits of unit, written high byte first), the option byte (low 8
 * bits of options). 1, UNIRC_CVT_BAD_HANDLE, UNIRC_CVT_NO_CONVERTER. */
TVU_API int32_t TVU_CALL uniconv_SetSubstituteChar(uniconv_Handle *handle, uint32_t byte);
TVU_API int32_t TVU_CALL uniconv_SetDBCSSubstituteChar(uniconv_Handle *handle, uint32_t unit);
TVU_API int32_t TVU_CALL uniconv_SetProperties(uniconv_Handle *handle, uint32_t options);
/* The encoding type (1 single-byte, 2 double-byte, 3 multibyte, 4 UTF-8, 5 EBCDIC mixed with
 * shift-out and shift-in, -1 custom) and the most bytes a UTF-16 unit may take. 1,
 * UNIRC_CVT_BAD_HANDLE, UNIRC_CVT_NO_CONVERTER, UNIRC_NULL_POINTER for a null output. */
TVU_API int32_t TVU_CALL uniconv_GetEncodingType(const uniconv_Handle *handle, int32_t *type_out);
TVU_API int32_t TVU_CALL uniconv_GetExpansionFactor(const uniconv_Handle *handle,
                                                    int32_t *factor_out);

/* Conversion entry points. The input is terminated (a 0 unit or byte ends it, so a text
 * holding 0s is converted in parts); output sizes are in bytes for 8-bit output and in code
 * units for UTF-16 output, terminator included, and the output is always terminated;
 * *count_out receives the elements written with the terminator. The stream forms also
 * return where the conversion stopped (the terminator when all was converted, else the
 * first character not converted), so that long text converts in pieces: give the next call
 * the input from the stop on. A character cut at the end of a piece stops as
 * UNIRC_CVT_BAD_INPUT with the stop at its first byte; a mixed EBCDIC set starts every call
 * in single-byte mode and ends its output in it (docs/guide.md shows the loop).
 * Results: 1; UNIRC_CVT_SUBSTITUTED (a character had no mapping and was substituted, or with
 * UNICONV_OPTION_STOP_AT_UNMAPPED the conversion stopped before it); UNIRC_CVT_OUTPUT_TOO_SMALL
 * (the output filled before the input's end, at a character boundary);
 * UNIRC_CVT_SUBSTITUTED_AND_SHORT (both); UNIRC_CVT_BAD_INPUT (an ill-formed or cut sequence,
 * U+FFFE or U+FFFF; the stop is at it); UNIRC_CVT_NO_TABLE (the table lacks the direction);
 * UNIRC_CVT_BAD_HANDLE (null handle), UNIRC_CVT_BAD_BUFFER (null output or input),
 * UNIRC_CVT_NO_CONVERTER; an output size below 1 gives UNIRC_CVT_OUTPUT_TOO_SMALL and writes
 * nothing. A custom handle's routine result is returned as it is. UTF-8 input with an
 * overlong form is decoded all the same and reported as UNIRC_CVT_BAD_INPUT at the input's
 * end, or as UNIRC_CVT_SUBSTITUTED_AND_SHORT when the output filled after it. */
TVU_API int32_t TVU_CALL uniconv_unistrToS(const uniconv_Handle *handle, char *output,
                                           int32_t output_size, const unichar *input,
                                           int32_t *count_out);
TVU_API int32_t TVU_CALL uniconv_unistrFromS(const uniconv_Handle *handle, unichar *output,
                                             int32_t output_size, const char *input,
                                             int32_t *count_out);
TVU_API int32_t TVU_CALL uniconv_unistreamToS(const uniconv_Handle *handle, char *output,
                                              int32_t output_size, const unichar *input,
                                              const unichar **stop_out, int32_t *count_out);
TVU_API int32_t TVU_CALL uniconv_unistreamFromS(const uniconv_Handle *handle, unichar *output,
                                                int32_t output_size, const char *input,
                                                const char **stop_out, int32_t *count_out);
/* One UTF-16 unit (low 16 bits of unit) to one byte, and one byte (low 8 bits) to one unit:
 * 1 or UNIRC_CVT_SUBSTITUTED as the string calls, UNIRC_CVT_CHAR_TOO_LONG when the character
 * takes more than one byte or unit; U+FFFE gives UNIRC_CVT_NONCHARACTER, U+FFFF
 * UNIRC_CVT_BAD_INPUT; 0 gives 0 and 1. */
TVU_API int32_t TVU_CALL uniconv_unicodeToC(const uniconv_Handle *handle, char *output,
                                            uint32_t unit);
TVU_API int32_t TVU_CALL uniconv_unicodeFromC(const uniconv_Handle *handle, unichar *output,
                                              uint32_t byte);
/* Printable ASCII rendering of terminated UTF-16 text into output_size bytes, terminated:
 * U+0020..U+007E as themselves, every other unit as U+XXXX; escapes != 0 writes \b \t \n
 * \v \f \r (and \n for U+2028, U+2029). 1 (also when the output filled at a character),
 * UNIRC_CVT_OUTPUT_TOO_SMALL when an escape or U+XXXX does not fit, UNIRC_CVT_BAD_BUFFER for a
 * null output or a size below 1. */
TVU_API int32_t TVU_CALL uniconv_ToPrintable(char *output, int32_t output_size,
                                             const unichar *input, int32_t escapes);
/* The largest number of output bytes per input byte from one character set to another (ids,
 * -4 UTF-8): 1 with *factor_out set, UNIRC_CVT_BAD_CHARSET when either id has no encoding
 * type or the pair cannot be converted (factor 0). */
TVU_API int32_t TVU_CALL uniconv_GetExpansion(int32_t from_id, int32_t to_id,
                                              int32_t *factor_out);

/* --- unicset: character set names --- */

/* Encoding classes returned by unicset_GetIdFromName. */
#define UNICSET_CLASS_UNDETERMINED (-1)
#define UNICSET_CLASS_UCS2 0
#define UNICSET_CLASS_SINGLE_BYTE 1
#define UNICSET_CLASS_MULTIBYTE 2
#define UNICSET_CLASS_UTF8 4
#define UNICSET_CLASS_UTF16 8

/* The id and encoding class of a terminated ASCII name of at most 39 characters, case
 * ignored: a built-in table of standard names ("utf-8", "shift_jis", "windows-31j",
 * "iso_8859-2:1987"), then "cp", "ibm" or "windows-" with a code page number 37..9999, then
 * "8859-1" anywhere. Id -1 stands for a Unicode form, -3 for a set the table names without
 * an id; most IANA names and aliases ("ISO-8859-2", "latin1", "Big5", "GB18030") are not
 * known (talvek-uni resolves them with a table of its own). 1 with both outputs set (a null
 * output is skipped), or UNIRC_CVT_BAD_CHARSET and nothing written. */
TVU_API int32_t TVU_CALL unicset_GetIdFromName(const char *name, int32_t *id_out,
                                               int32_t *class_out);
/* The table's name of an id, or "cpNNN" (37..1199) or "windows-NNNN" (1200..1999), with its
 * terminator into buffer_size bytes. 1, UNIRC_CVT_OUTPUT_TOO_SMALL (nothing written),
 * UNIRC_CVT_BAD_CHARSET. */
TVU_API int32_t TVU_CALL unicset_GetNameFromId(int32_t charset_id, char *buffer,
                                               int32_t buffer_size);

/* --- uniflbak: fallback conversion --- */

/* Fallback conversion: UTF-16 to plain 8-bit text, ASCII kept, other Latin letters, ligatures,
 * full-width ASCII and a few symbols as ASCII (or Latin-1) look-alikes ("e'" for e acute,
 * "ae" for a with diaeresis, "(C)"), anything else "?". Flags: keep Latin-1 (U+0080..U+00FF
 * copied as bytes), one character per character, and with the one-character flag only
 * letters. */
#define UNIFLBAK_LATIN1 0x1u
#define UNIFLBAK_ONE_CHARACTER 0x2u
#define UNIFLBAK_LETTERS_ONLY 0x4u

/* Transliterates input_length units (counted) into output_size bytes; returns the bytes
 * written (no NUL added) or UNIRC_FALLBACK_FULL when a look-alike does not fit or the size is
 * below 1. */
TVU_API int32_t TVU_CALL uniflbak_DataConvert(char *output, int32_t output_size,
                                              const unichar *input, uint32_t input_length,
                                              uint32_t flags);
/* The same for a NUL-terminated input; the output is always NUL-terminated. Returns the bytes
 * before the NUL or UNIRC_FALLBACK_FULL. */
TVU_API int32_t TVU_CALL uniflbak_Convert(char *output, int32_t output_size, const unichar *input,
                                          uint32_t flags);

/* --- unictype: character properties --- */

/* Property word (Unicode 3.1): bits 31..28 kind (0 unassigned, 1 control/format/space,
 * 2 graphic, 3 surrogate, 4 private use, 8 noncharacter), 27..24 bidi class (0 ON, 1 L, 2 R,
 * 3 EN, 4 ES, 5 ET, 6 AN, 7 CS, 8 B, 9 S, 10 WS, 11 AL, 12 NSM, 13 BN, 14 PDF, 15 LRE, RLE,
 * LRO and RLO), 23 delimiter, 22 non-break, 21 composing, 20 nonspacing mark, 19..0 flags of
 * the kind. Kind 1: 0 zero width, 1 space, 2 white space, 3 ISO control, 4 bidi control,
 * 5 join control, 6 format control, 8 ignorable in identifiers. Kind 2: 0 alphabetic,
 * 1 ideographic, 3 composite, 4 numeric, 5 decimal digit, 6 extender, 7 hexadecimal digit,
 * 8 paired, 9 left of pair, 10 dash, 11 hyphen, 12 punctuation, 13 quotation mark,
 * 14 terminal punctuation, 15 currency symbol, 16 diacritic, 17 identifier part,
 * 19 mathematical. Functions taking p read the character at p (a unit, or a surrogate pair
 * as one character; an unpaired surrogate is kind 3); those taking a unit look at the
 * basic plane only. None of them fails. */
TVU_API uint32_t TVU_CALL unictype_GetProperty(unichar unit);
TVU_API uint32_t TVU_CALL unictype_UTF16GetProperty(const unichar *p);
/* The bidi class, 1 (L) for unassigned characters and noncharacters. */
TVU_API int32_t TVU_CALL unictype_GetBidiProperty(unichar unit);
TVU_API int32_t TVU_CALL unictype_UTF16GetBidiProperty(const unichar *p);
/* 1 when every bit of mask is set in the word of the character at p (0 gives 1), else 0. */
TVU_API int32_t TVU_CALL unictype_HasProperty(const unichar *p, uint32_t mask);
TVU_API int32_t TVU_CALL unictype_HasBidiProperty(const unichar *p, int32_t bidi_class);
/* which = 0: SQL identifier start; any other value: identifier part. 1 or 0. */
TVU_API int32_t TVU_CALL unictype_HasSQLProperty(const unichar *p, int32_t which);
/* Units at the start of the terminated s whose characters match (Span) or do not match
 * (CSpan) mask: the same kind and a shared flag of bits 19..0, or a shared bit of 23..20. */
TVU_API int32_t TVU_CALL unictype_Span(const unichar *s, uint32_t mask);
TVU_API int32_t TVU_CALL unictype_CSpan(const unichar *s, uint32_t mask);
/* Predicates on one unit of the basic plane, after the flag of their name: 1 or 0. */
TVU_API int32_t TVU_CALL unictype_IsNonBreak(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsDelimiter(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsComposing(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsZeroWidth(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsSpace(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsWhiteSpace(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsISOControl(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsAlphabetic(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsIdeographic(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsComposite(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsNumeric(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsDecimalDigit(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsExtender(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsHexDigit(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsPaired(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsLeftOfPair(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsDash(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsHyphen(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsPunctuation(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsQuote(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsTerminal(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsCurrency(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsDiacritic(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsSQLIDStart(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsSQLIDPart(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsAlphaOrDigit(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsAlphaOrDiacritic(unichar unit);
TVU_API int32_t TVU_CALL unictype_IsAlphaOrApostrophe(unichar unit);

/* --- unictfrm: case, numeric values, normalisation, Soundex --- */

/* Case mapping and case kinds: the simple one-to-one mappings of Unicode 3.1 (the sharp s
 * keeps its case). A unit without a mapping, and a surrogate, maps to itself. The string
 * forms work in place on a terminated string, surrogate pairs (the Deseret letters)
 * included, and never change its length. The Is forms give 1 or 0. */
TVU_API unichar TVU_CALL unictfrm_ToUpper(unichar unit);
TVU_API unichar TVU_CALL unictfrm_ToLower(unichar unit);
TVU_API void TVU_CALL unictfrm_StrToUpper(unichar *s);
TVU_API void TVU_CALL unictfrm_StrToLower(unichar *s);
TVU_API int32_t TVU_CALL unictfrm_IsUpper(unichar unit);
TVU_API int32_t TVU_CALL unictfrm_IsLower(unichar unit);
TVU_API int32_t TVU_CALL unictfrm_IsTitle(unichar unit);
TVU_API int32_t TVU_CALL unictfrm_UTF16IsUpper(const unichar *p);
TVU_API int32_t TVU_CALL unictfrm_UTF16IsLower(const unichar *p);
TVU_API int32_t TVU_CALL unictfrm_UTF16IsTitle(const unichar *p);

/* Width folding: full-width ASCII (and U+3000) to ASCII; the CZone forms also the half-width
 * katakana and Hangul and the full-width signs of U+FF60..U+FFEE to their ordinary forms.
 * The string forms work in place on a terminated string. */
TVU_API unichar TVU_CALL unictfrm_FoldASCII(unichar unit);
TVU_API void TVU_CALL unictfrm_StrFoldASCII(unichar *s);
TVU_API unichar TVU_CALL unictfrm_FoldCZone(unichar unit);
TVU_API void TVU_CALL unictfrm_StrFoldCZone(unichar *s);

/* Numeric values: the whole value, -1 without value, -2 for a value that is not a whole
 * number (the Float forms give it; -1.0 without value). Hex values: 0..15 for 0-9, A-F, a-f
 * and their full-width forms, else -1. */
TVU_API int32_t TVU_CALL unictfrm_ToIntValue(unichar unit);
TVU_API int32_t TVU_CALL unictfrm_UTF16ToIntValue(const unichar *p);
TVU_API double TVU_CALL unictfrm_ToFloatValue(unichar unit);
TVU_API double TVU_CALL unictfrm_UTF16ToFloatValue(const unichar *p);
TVU_API int32_t TVU_CALL unictfrm_ToHexValue(unichar unit);
TVU_API int32_t TVU_CALL unictfrm_UTF16ToHexValue(const unichar *p);
/* Digit strings in radix 2..16. StrToInt reads the terminated s (full-width digits and
 * either case of letters too; no sign, no blanks) into *out, wrapping in 32 bits: 1,
 * UNIRC_BAD_RADIX (out untouched), UNIRC_NOT_A_DIGIT or UNIRC_DIGIT_TOO_LARGE (out holds the
 * digits before it). IntToStr writes the digits (upper case) and a terminator into out_size
 * units: width 0 as many as needed, 1..32 exactly width (zero-filled, or the lowest digits).
 * 1, UNIRC_OUTPUT_TOO_SMALL (out untouched), UNIRC_BAD_RADIX, UNIRC_BAD_WIDTH. */
TVU_API int32_t TVU_CALL unictfrm_StrToInt(uint32_t *out, const unichar *s, int32_t radix);
TVU_API int32_t TVU_CALL unictfrm_IntToStr(unichar *out, int32_t out_size, uint32_t value,
                                           int32_t radix, int32_t width);

/* Normalisation: form 1 C, 2 D, 3 KC, 4 KD (Unicode 3.1 decompositions and composition
 * exclusions, Hangul by rule). */
/* The canonical combining class 0..255 of the character at p (0 for an unpaired
 * surrogate). */
TVU_API int32_t TVU_CALL unictfrm_GetCombiningClass(const unichar *p);
/* 1 when no character of the counted data (IsFormC: terminated s) could keep the text from
 * form C, else 0; conservative: some text in form C gives 0. */
TVU_API int32_t TVU_CALL unictfrm_IsFormCData(const unichar *data, int32_t length);
TVU_API int32_t TVU_CALL unictfrm_IsFormC(const unichar *s);
/* The form of src_length units (DataNormalize, no terminator written) or of the terminated
 * src (Normalize, terminated output, which needs room for the terminator) into out_size
 * units; *out_length receives the units written, *stop (may be null) the source position
 * reached. 1; UNIRC_OUTPUT_TOO_SMALL when the output filled (out holds what fitted and the
 * stop is at the source character being written; when Normalize's terminator has to take
 * the last unit, the stop is the source's end), or for out_size below 1; UNIRC_BAD_OPTION
 * for a form outside 1..4. A decomposition can be 18 times longer than its character. */
TVU_API int32_t TVU_CALL unictfrm_DataNormalize(unichar *out, int32_t out_size,
                                                const unichar *src, int32_t src_length,
                                                int32_t *out_length, const unichar **stop,
                                                int32_t form);
TVU_API int32_t TVU_CALL unictfrm_Normalize(unichar *out, int32_t out_size, const unichar *src,
                                            int32_t *out_length, const unichar **stop,
                                            int32_t form);

/* Soundex of the terminated word: a letter and three digits and a NUL into output_size (at
 * least 5) bytes, "Z000" for a word without letters. Variants: 0 ASCII letters, 1 Latin-1
 * letters, 2 Latin-1 letters up to the first character that is none, 42 and 43 Thai and
 * Latin-1 letters (the first letter of a Thai word as its TIS-620 byte; 42 skips a leading
 * vowel). 1, UNIRC_OUTPUT_TOO_SMALL (output untouched), UNIRC_BAD_OPTION for another
 * variant. */
TVU_API int32_t TVU_CALL unictfrm_Soundex(char *output, int32_t output_size,
                                          const unichar *word, int32_t variant);

/* --- unisort, unicanon: collation --- */

/* A collation handle: a built-in collation, or the pages of a sort table file (.ust). */
typedef struct unisort_Handle unisort_Handle;

/* Makes a collation handle for a collation id (0 or more), or for the sort table file name
 * (without extension; the handle carries the id, -2 for none) found by the request's table-file
 * search in directory. Built-in ids need no request; the others share the file's loaded table
 * through the sort-table cache. *handle_out is set to null first. Result 1, or
 * UNIRC_BAD_COLLATION (unknown id, -2 without a name), UNIRC_BAD_REQUEST, UNIRC_NO_MEMORY,
 * UNIRC_LOCK_FAILED, UNIRC_BAD_FILE_NAME, UNIRC_CANNOT_READ_FILE, UNIRC_FILE_TOO_SHORT,
 * UNIRC_BAD_FILE_FORMAT (also for a page outside the data block), a code of the table-file
 * search, or UNIRC_BAD_COLLATION_HANDLE for a null handle_out. */
TVU_API int32_t TVU_CALL unisort_HandleGetById(int32_t id, const i18nuni_Request *request,
                                               const unichar *directory, const unichar *name,
                                               unisort_Handle **handle_out);
/* Releases a handle; its table stays cached. UNIRC_BAD_COLLATION_HANDLE for a null handle,
 * UNIRC_LOCK_FAILED when the sort-table-cache lock cannot be taken (the handle is kept). */
TVU_API int32_t TVU_CALL unisort_HandleFree(unisort_Handle *handle);
/* Turns the 128-byte header of a sort table file between most-significant-first and machine
 * order (the 16-bit fields at 4 and 6 and the 32-bit fields at 8, 12, 80, 84, 96, 100). */
TVU_API void TVU_CALL unisort_ByteSwapHeader(void *header);

/* Releases every cached sort table that no handle uses. UNIRC_IN_USE when some stayed,
 * UNIRC_LOCK_FAILED when the sort-table-cache lock cannot be taken. */
TVU_API int32_t TVU_CALL unisort_SrtCacheClear(void);

/* Comparison: -1 when the first string sorts before the second, 0 when they are equal under
 * the collation, 1 when it sorts after, 2 when it sorts after because the second string is a
 * prefix of it. Strings are pointer and length in code units (DataCompare, DataPrefix) or
 * terminated (StringCompare); a null string or a negative length is the empty string. A null
 * handle gives 0 (and DataPrefix 0): there is no order without a collation. */
TVU_API int32_t TVU_CALL unisort_DataCompare(const unisort_Handle *handle, const unichar *first,
                                             int32_t first_length, const unichar *second,
                                             int32_t second_length);
TVU_API int32_t TVU_CALL unisort_StringCompare(const unisort_Handle *handle,
                                               const unichar *first, const unichar *second);
/* 1 when DataCompare gives 0 or 2: the first string begins with the second. */
TVU_API int32_t TVU_CALL unisort_DataPrefix(const unisort_Handle *handle, const unichar *first,
                                            int32_t first_length, const unichar *second,
                                            int32_t second_length);

/* Sort keys: the weight words of a terminated string (and, for strings with ignorable
 * characters, the separator 3 and a word for each of them), in machine order, capacity and
 * lengths in words. *length_out is set to 0 first; UNIRC_SORTKEY_TOO_SMALL when the key needs
 * more than capacity words (nothing is written past them). A null string has the empty key;
 * UNIRC_BAD_COLLATION_HANDLE for a null handle, UNIRC_BAD_BUFFER for a null length_out or a
 * null key with a positive capacity. */
TVU_API int32_t TVU_CALL unisort_SortkeyConstruct(const unisort_Handle *handle,
                                                  const unichar *string, uint32_t *key,
                                                  int32_t capacity, int32_t *length_out);
/* The number of words SortkeyConstruct needs for the string; the same null rules. */
TVU_API int32_t TVU_CALL unisort_SortkeySize(const unisort_Handle *handle, const unichar *string,
                                             int32_t *size_out);
/* -1, 0 or 1: the order DataCompare gives the keys' strings (1 where it gives 2). A null key or
 * a negative length is the empty key; a null handle gives 0. */
TVU_API int32_t TVU_CALL unisort_SortkeyCompare(const unisort_Handle *handle,
                                                const uint32_t *key1, int32_t length1,
                                                const uint32_t *key2, int32_t length2);
/* Two key words as unsigned numbers: -1, 0 or 1; 0 for a null handle. */
TVU_API int32_t TVU_CALL unisort_SortkeyElmtCompare(const unisort_Handle *handle,
                                                    uint32_t element1, uint32_t element2);
/* The group sort key of a terminated string: 16-bit units stored most significant byte first,
 * to be compared byte by byte; equal strings have equal keys. A finished key is shorter than
 * capacity (units); UNIRC_SORTKEY_TOO_SMALL otherwise, UNIRC_NO_MEMORY when a key of more than
 * 256 words finds no memory for its work copy. A null string gives length 0; the other null
 * rules are those of SortkeyConstruct. */
TVU_API int32_t TVU_CALL unisort_GroupSortkeyConstruct(const unisort_Handle *handle,
                                                       const unichar *string, uint16_t *units,
                                                       int32_t capacity, int32_t *length_out);

/* The secondary of a combining mark followed by count (1 or 2) further marks: returns the
 * increment and writes the reference mark whose secondary it raises; a first mark with
 * sequences, none of them this one, gives 1 and itself; any other 0 and 0xFFFF. 0 and nothing
 * written for a null pointer. */
TVU_API uint16_t TVU_CALL unicanon_GetWeight(const unichar *marks, int32_t count, unichar *out);

/* --- i18nuni: message files --- */

/* A message handle: one caller's view of a cached message file (.lcu). Every handle on the
 * same path and write-back flag shares one loaded image of the file. */
typedef struct i18nuni_Handle i18nuni_Handle;

/* Open modes of i18nuni_FileOpen: read (shared with other readers), update (read the file,
 * allow changes, write it back at close), create (make the file empty, read nothing), probe
 * (UNIRC_FILE_EXISTS when the file can be read, else UNIRC_CANNOT_READ_FILE; the handle stays
 * closed). A file open for update or create admits no other open (UNIRC_NOT_OPEN). */
#define I18NUNI_MODE_READ 0
#define I18NUNI_MODE_UPDATE 1
#define I18NUNI_MODE_CREATE 2
#define I18NUNI_MODE_PROBE 3

/* A closed handle for the message file named by the three names and the request: in the
 * installation tree locales/unicode/<outer>/<inner>/<file_name>.lcu (levels cut to 8 units and
 * lower-cased), in the current directory, or in the directory given as `inner`. The file is
 * not touched. UNIRC_BAD_REQUEST for a null request, the table-file search's codes,
 * UNIRC_NO_MEMORY, UNIRC_LOCK_FAILED. */
TVU_API int32_t TVU_CALL i18nuni_HandleGet(const unichar *outer, const unichar *inner,
                                           const unichar *file_name,
                                           const i18nuni_Request *request,
                                           i18nuni_Handle **handle_out);
/* Frees the handle, closing it first when it is open (a changed file is written back and the
 * write-back's code returned). UNIRC_INCONSISTENT when the entry counted no handle. The loaded
 * file stays cached until the cache releases it. */
TVU_API int32_t TVU_CALL i18nuni_HandleFree(i18nuni_Handle *handle);

/* Opens the handle's file in one of the modes above. Loading checks the whole file: a wrong
 * magic or byte-order mark, or offsets, sections or keys that do not fit their blocks or the
 * file's size give UNIRC_BAD_FILE_FORMAT; a file cut short UNIRC_FILE_TOO_SHORT. */
TVU_API int32_t TVU_CALL i18nuni_FileOpen(i18nuni_Handle *handle, int32_t mode);
/* Makes a new, empty file (owner: ASCII, at most 15 bytes kept; may be null) and opens the
 * handle in create mode; an existing file is cut to nothing only when overwrite is non-zero
 * (else UNIRC_FILE_EXISTS). The contents are written at close. */
TVU_API int32_t TVU_CALL i18nuni_FileCreate(i18nuni_Handle *handle, int32_t overwrite,
                                            const char *owner);
/* Closes the handle. A file open for update or create that was changed is written back unless
 * the request's write_back was 0: through a new file flushed and renamed over the old one, so
 * that a failed or interrupted write-back leaves the old file whole. Its failures:
 * UNIRC_CANNOT_WRITE_FILE (the new file cannot be made), UNIRC_WRITE_FAILED, UNIRC_INCONSISTENT;
 * the handle is closed all the same. A closed handle gives UNIRC_OK. */
TVU_API int32_t TVU_CALL i18nuni_FileClose(i18nuni_Handle *handle);

/* Header settings of an open file, stored and returned as they are. UNIRC_NOT_OPEN for a
 * closed handle, UNIRC_BAD_VALUE for a null output; the setters give UNIRC_CANNOT_WRITE_FILE
 * while the file is open for reading. */
TVU_API int32_t TVU_CALL i18nuni_GetVersion(const i18nuni_Handle *handle, uint16_t *version);
TVU_API int32_t TVU_CALL i18nuni_GetStoreType(const i18nuni_Handle *handle, uint16_t *store_type);
TVU_API int32_t TVU_CALL i18nuni_SetStoreType(i18nuni_Handle *handle, uint16_t store_type);
TVU_API int32_t TVU_CALL i18nuni_GetListSeparator(const i18nuni_Handle *handle,
                                                  unichar *separator);
TVU_API int32_t TVU_CALL i18nuni_SetListSeparator(i18nuni_Handle *handle, unichar separator);
TVU_API int32_t TVU_CALL i18nuni_GetEscape(const i18nuni_Handle *handle, unichar *escape);
TVU_API int32_t TVU_CALL i18nuni_SetEscape(i18nuni_Handle *handle, unichar escape);
TVU_API int32_t TVU_CALL i18nuni_GetModuleId(const i18nuni_Handle *handle, uint32_t *module_id);
TVU_API int32_t TVU_CALL i18nuni_SetModuleId(i18nuni_Handle *handle, uint32_t module_id);

/* Releases every cached message file that no handle uses. UNIRC_IN_USE when some stayed,
 * UNIRC_LOCK_FAILED when the message-cache lock cannot be taken. */
TVU_API int32_t TVU_CALL i18nuni_MsgCacheClear(void);

/* Lookups on an open handle. Keys are found in the order of the slots they were stored in
 * (the first match wins); a search by key alone takes keys of every section. A value is
 * copied with its NUL when it has at most size - 1 units, else UNIRC_BUFFER_TOO_SMALL and
 * nothing is written; a null buffer it would fit gives UNIRC_BAD_BUFFER. A key number is the
 * key of its eight upper-case hexadecimal digits (26 is "0000001A"). Codes: UNIRC_BAD_HANDLE,
 * UNIRC_NOT_OPEN, UNIRC_BAD_SECTION and UNIRC_BAD_KEY for null names,
 * UNIRC_SECTION_NOT_FOUND, UNIRC_KEY_NOT_FOUND. */
TVU_API int32_t TVU_CALL i18nuni_LookupByKey(const i18nuni_Handle *handle, const unichar *key,
                                             unichar *buffer, int32_t size);
TVU_API int32_t TVU_CALL i18nuni_LookupByKeyNum(const i18nuni_Handle *handle, uint32_t number,
                                                unichar *buffer, int32_t size);
TVU_API int32_t TVU_CALL i18nuni_LookupBySection(const i18nuni_Handle *handle,
                                                 const unichar *section, const unichar *key,
                                                 unichar *buffer, int32_t size);
/* The value's length in units, without the NUL; UNIRC_NULL_POINTER for a null length. */
TVU_API int32_t TVU_CALL i18nuni_StrLenByKey(const i18nuni_Handle *handle, const unichar *key,
                                             uint32_t *length);
TVU_API int32_t TVU_CALL i18nuni_StrLenByKeyNum(const i18nuni_Handle *handle, uint32_t number,
                                                uint32_t *length);
TVU_API int32_t TVU_CALL i18nuni_StrLenBySection(const i18nuni_Handle *handle,
                                                 const unichar *section, const unichar *key,
                                                 uint32_t *length);
/* One call that gets a handle on the file named as for i18nuni_HandleGet (default request),
 * opens it for reading, looks up, closes and frees it; the codes of those calls too. */
TVU_API int32_t TVU_CALL i18nuni_LookupByKeyImmed(const unichar *outer, const unichar *inner,
                                                  const unichar *file, const unichar *key,
                                                  unichar *buffer, int32_t size);
TVU_API int32_t TVU_CALL i18nuni_LookupByKeyNumImmed(const unichar *outer, const unichar *inner,
                                                     const unichar *file, uint32_t number,
                                                     unichar *buffer, int32_t size);
TVU_API int32_t TVU_CALL i18nuni_LookupBySectionImmed(const unichar *outer,
                                                      const unichar *inner,
                                                      const unichar *file,
                                                      const unichar *section,
                                                      const unichar *key, unichar *buffer,
                                                      int32_t size);
/* The key text of a key number and its NUL: UNIRC_BAD_VALUE for a null buffer,
 * UNIRC_BUFFER_TOO_SMALL below 9 units. */
TVU_API int32_t TVU_CALL i18nuni_ConvertKeyNumToStr(uint32_t number, unichar *buffer,
                                                    int32_t size);

/* Iteration record: the caller sets the buffers, their sizes in units and, for the keys of
 * one section, filter and section; each call writes result and shortfall. */
typedef struct i18nuni_KeyIteration {
  const unichar *section; /* with filter != 0: only keys of the section of this name */
  unichar *key;           /* receives the key and a NUL */
  unichar *value;         /* receives the value and a NUL */
  uint32_t unused;        /* neither read nor written */
  int32_t key_size;
  int32_t value_size;
  int32_t filter;
  int32_t result;    /* 1, UNIRC_KEY_BUFFER_SMALL, UNIRC_BUFFER_TOO_SMALL or UNIRC_BAD_BUFFER */
  int32_t shortfall; /* units the too-small buffer lacked, its NUL included; else 0 */
} i18nuni_KeyIteration;

/* The first key, the last key, or the key after the handle's cursor, in slot order; the
 * cursor moves to it even when a buffer is too small. UNIRC_NO_MORE_KEYS when there is none
 * (then first and last empty the cursor); UNIRC_BAD_KEY for a null record;
 * UNIRC_BAD_SECTION, UNIRC_SECTION_NOT_FOUND for the filter's section. */
TVU_API int32_t TVU_CALL i18nuni_GetFirstKey(i18nuni_Handle *handle,
                                             i18nuni_KeyIteration *record);
TVU_API int32_t TVU_CALL i18nuni_GetNextKey(i18nuni_Handle *handle,
                                            i18nuni_KeyIteration *record);
TVU_API int32_t TVU_CALL i18nuni_GetLastKey(i18nuni_Handle *handle,
                                            i18nuni_KeyIteration *record);

/* Edits of a handle open for update or creation; the file is written back at close. Limits:
 * keys of 512 units, values of 8192, section names of 512, 65535 keys. Texts are appended to
 * the file's string pool, which never shrinks. A key may exist once without a section and
 * once in each section; AddKey refuses a key that exists in any. UpdateKey stores the key
 * without a section. A failed edit changes nothing. Codes: UNIRC_BAD_HANDLE, UNIRC_NOT_OPEN,
 * UNIRC_BAD_SECTION (null or too long name), UNIRC_BAD_KEY (null or too long key),
 * UNIRC_CANNOT_WRITE_FILE (open for reading), UNIRC_BAD_VALUE (null or too long value, null
 * new name), UNIRC_KEY_NOT_FOUND, UNIRC_SECTION_NOT_FOUND, UNIRC_KEY_EXISTS,
 * UNIRC_SECTION_EXISTS, UNIRC_NO_ROOM, UNIRC_NO_MEMORY. */
TVU_API int32_t TVU_CALL i18nuni_AddKey(i18nuni_Handle *handle, const unichar *key,
                                        const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_AddKeyNum(i18nuni_Handle *handle, uint32_t number,
                                           const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_UpdateKey(i18nuni_Handle *handle, const unichar *key,
                                           const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_UpdateKeyNum(i18nuni_Handle *handle, uint32_t number,
                                              const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_DeleteKey(i18nuni_Handle *handle, const unichar *key);
TVU_API int32_t TVU_CALL i18nuni_DeleteKeyNum(i18nuni_Handle *handle, uint32_t number);
/* In a section: an add makes the section when it does not exist. */
TVU_API int32_t TVU_CALL i18nuni_AddKeyBySection(i18nuni_Handle *handle, const unichar *section,
                                                 const unichar *key, const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_UpdateKeyBySection(i18nuni_Handle *handle,
                                                    const unichar *section, const unichar *key,
                                                    const unichar *value);
TVU_API int32_t TVU_CALL i18nuni_DeleteKeyBySection(i18nuni_Handle *handle,
                                                    const unichar *section, const unichar *key);
/* Sections are numbered 1, 2, ... as they are made, numbers never given twice. A rename
 * keeps the section's keys; a delete removes them. */
TVU_API int32_t TVU_CALL i18nuni_AddSection(i18nuni_Handle *handle, const unichar *name);
TVU_API int32_t TVU_CALL i18nuni_UpdateSection(i18nuni_Handle *handle, const unichar *old_name,
                                               const unichar *new_name);
TVU_API int32_t TVU_CALL i18nuni_DeleteSection(i18nuni_Handle *handle, const unichar *name);

/* --- i18nstrb, i18nargs: message composition --- */

/* Argument list, laid out by the caller and set up by i18nargs_init. The argument words are
 * 32 bits on 32-bit hosts and widen to pointers on 64-bit hosts, like the argument slots. */
#define I18NARGS_TAG 0xBEEFBEEFu
#define I18NARGS_MAX_ARGS 9
typedef struct i18nargs_List {
  uint32_t tag;        /* I18NARGS_TAG once initialised */
  int32_t last_index;  /* 0-based index of the last argument; -1 when empty */
  uintptr_t argument[I18NARGS_MAX_ARGS]; /* argument n in argument[n - 1]; the list does not
                                            interpret it or own what it points to */
} i18nargs_List;

/* The argument functions give 0 for a null list and for one without the tag or with a last
 * index outside -1..8; arguments are numbered from 1 and a zero value is never stored. */
/* Sets the tag and an empty list: 1. */
TVU_API int32_t TVU_CALL i18nargs_init(i18nargs_List *list);
/* Appends value: the new count, or 0 when nine are held already. */
TVU_API int32_t TVU_CALL i18nargs_add_arg(i18nargs_List *list, uintptr_t value);
TVU_API int32_t TVU_CALL i18nargs_arg_count(const i18nargs_List *list);
/* Argument n, or 0 when there is none. */
TVU_API uintptr_t TVU_CALL i18nargs_get_arg(const i18nargs_List *list, int32_t n);
/* Removes argument n and moves the later ones down by one: n. */
TVU_API int32_t TVU_CALL i18nargs_delete_arg(i18nargs_List *list, int32_t n);
/* Stores value as argument n: n. */
TVU_API int32_t TVU_CALL i18nargs_replace_arg(i18nargs_List *list, int32_t n, uintptr_t value);
/* Does nothing. */
TVU_API void TVU_CALL i18nargs_list_args(const i18nargs_List *list);

/* Copies the template into output (output_size units, terminator included), replacing %1 to
 * %9, whose digit may be a decimal digit of any script, by the arguments' terminated UTF-16
 * texts; a placeholder without its argument is dropped, "%%" gives "%", any other "%" stays.
 * An argument is written whole or not at all. UNIRC_BUFFER_TOO_SMALL when the text is cut
 * short (the output holds the pieces that fitted), UNIRC_BAD_BUFFER for a null output, size 0
 * or null template. */
TVU_API int32_t TVU_CALL i18nstrb_Compose(unichar *output, uint32_t output_size,
                                          const unichar *template_text,
                                          const i18nargs_List *list);

/* --- unilang: language identifiers --- */

/* Ids from the names of the built-in language table ("en_US", and the lower-case legacy name
 * such as "english"), compared byte for byte: 0 for a null or unknown name. */
TVU_API int32_t TVU_CALL unilang_GetLangIdFromISO(const char *iso_name);
TVU_API int32_t TVU_CALL unilang_GetLangIdFromTalvek(const char *legacy_name);
/* The table's own static names of an id; an empty text, never null, for an unknown id. */
TVU_API const char *TVU_CALL unilang_GetISONameFromLangID(int32_t language_id);
TVU_API const char *TVU_CALL unilang_GetTalvekNameFromLangID(int32_t language_id);

/* --- unircsu, unicmprs: compression --- */

/* RCSU: UTF-16 as bytes, ASCII and one window of 128 characters a byte each, anything else
 * quoted or in a Unicode mode of byte pairs. Results: a count, or one of these failures.
 * stop_out (may be null) receives the input position where the call stopped: the first
 * unit not encoded, the byte or value that failed, just past the input for a cut input, and
 * on success the end of the input (a string's terminator). */
#define UNIRCSU_NO_ROOM (-1)      /* output too small, or full with input left */
#define UNIRCSU_NONCHARACTER (-2) /* a unit or value 0xFFFE or 0xFFFF */
#define UNIRCSU_TRUNCATED (-3)    /* the input ends inside a quote or a pair */
#define UNIRCSU_BAD_BYTE (-4)     /* a byte 0x01..0x08, 0x0B or 0x10..0x1F in single-byte mode */

/* Compresses in_length units into at most out_size - 1 bytes; returns the bytes written.
 * When the stream does not fit, a buffer of at least 2 * in_length + 3 bytes receives the
 * plain form (0x0F and every unit as two bytes) instead, unless the input holds a character
 * U+E000..U+EFFF, which only the stream form carries. */
TVU_API int32_t TVU_CALL unircsu_dataCompress(uint8_t *out, int32_t out_size, const unichar *in,
                                              int32_t in_length, const unichar **stop_out);
/* The string with its terminator, then one byte 0x00; returns the bytes with that byte. */
TVU_API int32_t TVU_CALL unircsu_strCompress(uint8_t *out, int32_t out_size, const unichar *in,
                                             const unichar **stop_out);
/* Expands in_length bytes into at most out_size - 1 units (no terminator); returns the units
 * written. A 0x0E or 0x0F that is the last byte is ignored. */
TVU_API int32_t TVU_CALL unircsu_dataExpand(unichar *out, int32_t out_size, const uint8_t *in,
                                            int32_t in_length, const uint8_t **stop_out);
/* Expands a compressed string (ended by a 0x00 byte in single-byte mode or a 0x0000 value in
 * Unicode mode) and terminates the output, on failure too; returns the units with the NUL.
 * A quote of the value 0x0000 is the terminator cut into a quote: UNIRCSU_TRUNCATED, and
 * nothing after it is read. */
TVU_API int32_t TVU_CALL unircsu_strExpand(unichar *out, int32_t out_size, const uint8_t *in,
                                           const uint8_t **stop_out);
/* The units, with the NUL, that unircsu_strExpand writes for in given room enough. */
TVU_API int32_t TVU_CALL unircsu_strLength(const uint8_t *in);

/* Compact form: runs of 6..255 characters that share their high byte stored as the marker
 * 0xFFFF, the header (high byte << 8 | count) and the low bytes two to a unit; every other
 * unit as itself. Strings to compress must not hold 0xFFFF. stop_out (may be null) receives
 * where the call stopped: the failing unit or run, on success the terminator. */
#define UNICMPRS_FAILED (-1)        /* compressing: the input holds 0xFFFF, or no room */
#define UNICMPRS_BAD_CHARACTER (-1) /* expanding: a run yields 0xFFFF or 0x0000 */
#define UNICMPRS_OUTPUT_FULL (-2)   /* expanding: a character did not fit */
#define UNICMPRS_TRUNCATED (-3)     /* expanding: the terminator stands inside a run */

/* Compresses into out_size units with the terminator; returns the units written. On failure
 * out holds the compressed form of the input before stop_out, terminated. */
TVU_API int32_t TVU_CALL unicmprs_strCompress(unichar *out, int32_t out_size, const unichar *in,
                                              const unichar **stop_out);
/* The same in the string's own units (the compact form is never longer); stop_out receives
 * the new terminator. A string holding 0xFFFF is left unchanged. */
TVU_API int32_t TVU_CALL unicmprs_strCompressInPlace(unichar *string, unichar **stop_out);
/* Expands into out_size units, the last kept for the terminator, which is written on every
 * result; returns the units written with it. */
TVU_API int32_t TVU_CALL unicmprs_strExpand(unichar *out, int32_t out_size, const unichar *in,
                                            const unichar **stop_out);
/* The units, with the terminator, that unicmprs_strExpand writes for in given room enough. */
TVU_API int32_t TVU_CALL unicmprs_strLength(const unichar *in);
/* 1 when in holds the marker 0xFFFF before its terminator, else 0. */
TVU_API int32_t TVU_CALL unicmprs_strIsCompressed(const unichar *in);

/* --- uniarbsn: Arabic shaping --- */

/* Shaping writes each Arabic letter (U+0621..U+06FC) as the presentation form its neighbours
 * call for (no ligatures are formed); ZWJ and ZWNJ steer the joining and are not written. The
 * base form writes each presentation form (U+FB50..U+FBE9, U+FE70..U+FEFC) as its letters,
 * with the ZWJ and ZWNJ that make shaping give the same forms again. Every other unit is
 * copied. Sizes and lengths are in units; *output_length receives the units written, without
 * a terminator. Results: UNIRC_OK; UNIRC_OUTPUT_TOO_SMALL when output_size < 1
 * (*output_length 0) or when the output is full, even if the input ended there (what was
 * written stays valid); UNIRC_NULL_POINTER for a missing output, output length, or counted
 * input. The Data functions write no terminator; the others terminate the output, in its
 * last unit when it is full (the length then counts the units before it), and read a null
 * input as empty. */
TVU_API int32_t TVU_CALL uniarbsn_DataToPosShape(unichar *output, int32_t output_size,
                                                 const unichar *input, uint32_t input_length,
                                                 uint32_t *output_length);
TVU_API int32_t TVU_CALL uniarbsn_ToPosShape(unichar *output, int32_t output_size,
                                             const unichar *input, uint32_t *output_length);
TVU_API int32_t TVU_CALL uniarbsn_DataToBaseForm(unichar *output, int32_t output_size,
                                                 const unichar *input, uint32_t input_length,
                                                 uint32_t *output_length);
TVU_API int32_t TVU_CALL uniarbsn_ToBaseForm(unichar *output, int32_t output_size,
                                             const unichar *input, uint32_t *output_length);

#ifdef __cplusplus
}
#endif

#endif /* TALVEKUNI_H */
