/* Builds one zlib stream from both compression functions of the shared library. */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "vorlix.h"

/* Unlike assert, this still evaluates its condition under NDEBUG, so calls made inside it are not
   lost. */
#define CHECK(condition)                            \
  if (!(condition)) {                               \
    fprintf(stderr, "line %d: failed\n", __LINE__); \
    exit(EXIT_FAILURE);                             \
  }

enum { SIZE = 6000, HALF = SIZE / 2 };

static void check_process_state_is_untouched(void) {
  volatile double denormal = 1e-310;
  struct sigaction action;
  /* 1e-310 is below the smallest normal double, so a thread left in denormals-are-zero mode would
     get 0 here. Volatile keeps the product from being computed at compile time. */
  CHECK(denormal * 0x1p100 != 0);
  CHECK(sigaction(SIGINT, NULL, &action) == 0 && action.sa_handler == SIG_IGN);
}

int main(void) {
  const CompressionOptions options = {.iterations = 3,
                                      .block_splitting = 1,
                                      .length_score_distance = 1024,
                                      .mode_flags = MODE_LAZY | MODE_NO_SPLIT_LAST,
                                      .threads = 2};
  uint8_t input[SIZE];
  for (int i = 0; i < SIZE; ++i) input[i] = (uint8_t)(i * i / 7 % 23);
  /* Must precede the compression calls, so that a handler left behind by them would show up as a
     change from SIG_IGN. */
  signal(SIGINT, SIG_IGN);

  /* Both calls share the bit position, buffer and size, so the second continues where the first
     stopped. The size starts at 2 for the zlib header. */
  uint8_t bit_pos = 0;
  uint64_t size = 2;
  uint8_t* out = malloc(2);
  SplitPoints starts = {.points = malloc(sizeof(uint64_t)), .count = 1};
  CHECK(out != NULL && starts.points != NULL);
  memcpy(out, "\x78\xDA", 2);
  starts.points[0] = 4000;
  VorlixDeflate(&options, 2, 0, input, HALF, &bit_pos, &out, &size, NULL);
  VorlixDeflatePart(&options, 2, 1, input, HALF, SIZE, &bit_pos, &out, &size, 0, &starts);
  CHECK(starts.count == 1 && starts.points[0] == 4000);
  check_process_state_is_untouched();

  uint32_t adler = 1;
  adler32u(input, SIZE, &adler);
  uint8_t stream[SIZE];
  /* Also leaves room in the stream array for the four checksum bytes. */
  CHECK(size < SIZE / 4);
  memcpy(stream, out, size);
  /* Zlib stores the Adler-32 with its highest byte first. */
  for (int shift = 24; shift >= 0; shift -= 8) stream[size++] = (uint8_t)(adler >> shift);
  free(out);
  free(starts.points);

  uint8_t restored[SIZE];
  uLongf restored_size = SIZE;
  uint32_t crc = 0;
  /* Z_OK also confirms adler32u, since zlib compares the trailer with its own checksum. */
  CHECK(uncompress(restored, &restored_size, stream, size) == Z_OK);
  CHECK(restored_size == SIZE && memcmp(restored, input, SIZE) == 0);
  CHECK(CRCu(input, SIZE, &crc) == crc32(0, input, SIZE));
  return EXIT_SUCCESS;
}
