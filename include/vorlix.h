/*
 * Vorlix: spends processor time to find the smallest Deflate (RFC 1951) stream it can.
 *
 * Memory. Arrays that cross this interface come from malloc() and go back with free(). No call
 * fails: when memory runs out, a line is written to standard error and the request is repeated
 * every minute until it succeeds.
 *
 * Threads. Any function may be called from several threads at once, each with an output and a
 * SplitPoints of its own. Threads that a call starts have ended when it returns. Signal handlers
 * and floating-point modes are left alone; the default rounding mode is assumed.
 *
 * Reproducibility. On one system, the same input and options give the same bytes whatever
 * `threads` is, except with MODE_CMWC, MODE_TEST_REC or MODE_STATS_DB (see each).
 */
#ifndef VORLIX_H
#define VORLIX_H

#include <stdint.h>

#if defined(_WIN32) && defined(VORLIX_BUILDING)
#define VORLIX_EXPORT __declspec(dllexport)
#elif defined(VORLIX_BUILDING)
#define VORLIX_EXPORT __attribute__((visibility("default")))
#else
#define VORLIX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Bits of CompressionOptions.mode_flags. The low four together are a block's mode, 0 to 15. */
#define MODE_LAZY 0x001u   /* Lazy matching in the greedy parses. */
#define MODE_OHH 0x002u    /* Try 20 encodings of a dynamic block's header instead of 8. */
#define MODE_RC 0x004u     /* Break ties between equally frequent symbols the other way round. */
#define MODE_BROTLI 0x008u /* Smooth the symbol counts by the alternative rule. */
#define MODE_BITS 0x00Fu

/* Optimise every block in all 16 modes and keep the cheapest. */
#define MODE_ALL 0x010u
/* Use the CMWC random generator. Its table index is shared by the whole process, so the result
 * depends on earlier calls and on how threads interleave. */
#define MODE_CMWC 0x020u
/* Do not split the optimised tokens a second time. */
#define MODE_NO_SPLIT_LAST 0x040u
/* Price every candidate fixed-code block by a parse of its own. */
#define MODE_SLOW_FIX 0x080u
/* Resume from, and save to, the directory "VorlixDB" under the working directory. The result
 * depends on what is there, and on `threads` even if nothing is: equal blocks share a record, which
 * one of them finds only if another has finished before it starts. */
#define MODE_STATS_DB 0x100u
/* The splitter probes one position in every `split_probe_count`. */
#define MODE_MAX_REC 0x200u
/* Search for the best probe count, `threads` counts at a time; the result depends on `threads`. */
#define MODE_TEST_REC 0x400u

/* The caller fills every field; the command line's default is given in brackets. The record is
 * only read, and only during the call. */
typedef struct CompressionOptions {
  /* [2] How much is written to standard error, 0 to 6. At 0, a carriage return for each block. */
  int32_t verbose;
  /* [15] Optimal parses of each block; 0 stands for 4294967294. */
  uint32_t iterations;
  /* [1] 0 makes one block of each part, whatever block starts are given. */
  int32_t block_splitting;
  /* [0] Not read. */
  int32_t reserved;
  /* [15] Most blocks that the splitter makes of one stretch; 0 for no limit. */
  int32_t max_blocks;
  /* [1024] A greedy parse rates a match beyond this distance one byte shorter. */
  int32_t length_score_distance;
  /* [0] For the command line alone: the functions below always use up `iterations`. */
  int32_t max_unsuccessful_iterations;
  /* [9] Positions that the splitter prices in each round of its search; 0 and 1 count as 2. */
  int32_t split_probe_count;
  /* [0x10002] Two 16-bit seeds of the random generator, W above Z. */
  uint32_t random_seeds;
  /* [3] A stalled search replaces one symbol count in this many; below 1 counts as 1. */
  int32_t random_modulo;
  /* [0] How often a part may be optimised again on the boundaries of its last split. */
  int32_t recompress_passes;
  /* [0] MODE_* bits. */
  uint32_t mode_flags;
  /* [1] Most threads at work at once; 0 does everything on the calling thread. */
  uint32_t threads;
  /* [100] Weight of new statistics against the last, out of 150; clamped to 1..149. */
  int32_t stats_weight;
  /* [NULL, 0] Processor masks, handed to the worker threads in turn. */
  const uint64_t* affinity_masks;
  uint64_t affinity_count;
  /* [1024] The splitter tries every position of a block that has fewer than this many. */
  uint64_t byte_search_threshold;
  /* [20] With MODE_TEST_REC, probe counts to try past the last that helped; 0 derives the number
   * from the cost. */
  uint64_t testrec_mui;
  /* [0] If not 0, the splitter prices each dynamic block by optimising it until more than this
   * many iterations in a row have brought nothing. Very slow. */
  uint64_t slowdyn_mui;
} CompressionOptions;

/* Block starts, as byte offsets into the input. The start of a part's first block is not listed.
 *
 * On entry, `points` is NULL to have the starts chosen automatically, or an array from malloc()
 * of the starts to begin with, in any order; those not strictly inside a part are ignored there.
 * The call frees that array and leaves the starts it finally used, in ascending order, in a new
 * one that the caller frees (NULL if there are none). */
typedef struct SplitPoints {
  uint64_t* points;
  uint64_t count;
  /* 1 splits automatically between the given starts as well. */
  int32_t auto_between;
} SplitPoints;

/* Appends the Deflate blocks of in[0, insize) to the output, one part (master block) at a time.
 * Parts are 128 MiB in the library. An `insize` of 0 appends nothing, not even a final block.
 *
 * btype       0 for stored blocks, 1 for one fixed-code block to a part, anything else for the
 *             full search.
 * final       Not 0 if the stream ends with this data.
 * bit_pos     Bits in use in the output's last byte, 0 to 7; 0 means that the byte is full.
 * out         The output, which the call may move and the caller frees. Begin with *out NULL and
 * out_size    *out_size and *bit_pos 0. No capacity is stored: a buffer that already holds bytes
 *             must come from malloc() with room for *out_size rounded up to a power of two, as
 *             every buffer that these functions return does.
 * split_list  May be NULL. */
VORLIX_EXPORT void VorlixDeflate(const CompressionOptions* options, int btype, int final,
                                 const uint8_t* in, uint64_t insize, uint8_t* bit_pos,
                                 uint8_t** out, uint64_t* out_size, SplitPoints* split_list);

/* The same for the one part in[instart, inend), which must be shorter than 2 GiB. Matches may
 * reach into the 32 KiB before `instart`, so a decoder must have seen those bytes. An empty part
 * gives an empty block. `verbose` takes the place of options->verbose for the progress lines and
 * the list of blocks. */
VORLIX_EXPORT void VorlixDeflatePart(const CompressionOptions* options, int btype, int final,
                                     const uint8_t* in, uint64_t instart, uint64_t inend,
                                     uint8_t* bit_pos, uint8_t** out, uint64_t* out_size,
                                     int verbose, SplitPoints* split_list);

/* Continues the CRC-32 in *crc (begin with 0) over `size` bytes, and returns it too. `data` may be
 * NULL if `size` is 0; `crc` may not. */
VORLIX_EXPORT uint32_t CRCu(const uint8_t* data, uint64_t size, uint32_t* crc);

/* Continues the Adler-32 in *adler (begin with 1) in the same way. */
VORLIX_EXPORT void adler32u(const uint8_t* data, uint64_t size, uint32_t* adler);

#ifdef __cplusplus
}
#endif

#endif /* VORLIX_H */
