/*
 * korvu.h - the one entry point of the pile-capacity engine.
 *
 * The caller writes names.dat and the input files into the current working
 * directory, then calls IKORVU with the two handshake values agreed between
 * the front-end program and the engine.
 *
 * Result codes:
 *   0  the run completed;
 *   1  the run stopped early with a message (soil profile too shallow, too
 *      many sublayers, an input error), or the second handshake value did
 *      not match (nothing is touched then);
 *   2  the first handshake value did not match (nothing is touched).
 *
 * The handshake values are fixed 32-bit constants of the interface. The
 * defaults below can be overridden when the engine is built (CMake cache
 * options KORVU_HANDSHAKE_FIRST and KORVU_HANDSHAKE_SECOND, which also pass
 * the chosen values to every target that includes this header).
 *
 * The engine is not reentrant: calls must not overlap.
 */
#ifndef KORVU_KORVU_H
#define KORVU_KORVU_H

#include <stdint.h>

/* 0x4B4F5256, the bytes "KORV". */
#ifndef KORVU_HANDSHAKE_FIRST
#define KORVU_HANDSHAKE_FIRST 1263489622
#endif

/* 0x2A2A0001. */
#ifndef KORVU_HANDSHAKE_SECOND
#define KORVU_HANDSHAKE_SECOND 707395585
#endif

/* 32-bit Windows callers use the standard calling convention (the callee
   removes its 8 bytes of arguments); elsewhere the platform's default. */
#if defined(_WIN32) && !defined(_WIN64)
#define KORVU_CALL __stdcall
#else
#define KORVU_CALL
#endif

#if defined(_WIN32)
#if defined(KORVU_BUILDING_LIBRARY)
#define KORVU_API __declspec(dllexport)
#else
#define KORVU_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define KORVU_API __attribute__((visibility("default")))
#else
#define KORVU_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  korvu_handshake_first = KORVU_HANDSHAKE_FIRST,
  korvu_handshake_second = KORVU_HANDSHAKE_SECOND
};

/* Runs one complete analysis of the files that names.dat points to. */
KORVU_API int32_t KORVU_CALL IKORVU(int32_t first, int32_t second);

#ifdef __cplusplus
}
#endif

#endif /* KORVU_KORVU_H */
