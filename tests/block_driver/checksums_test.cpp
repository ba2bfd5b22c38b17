/*
 * Checks CRCu and adler32u against zlib by feeding each input in two calls, so that the sum
 * carried between them in the caller's variable must not show where the input was cut.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "support/inputs.h"
#include "vorlix.h"

namespace vorlix::test {
namespace {

TEST(Checksums, AgreeWithZlibWhereverTheInputIsDivided) {
  for (const Bytes& input : {noise(20000), Bytes(20000, 0xFF)}) {
    // Cuts of 0 and 20000 leave one of the two calls without bytes.
    for (const size_t cut : {0, 1, 7, 8, 9, 5550, 5551, 19999, 20000}) {
      uint32_t crc = 0;
      CRCu(input.data(), cut, &crc);
      EXPECT_EQ(CRCu(input.data() + cut, input.size() - cut, &crc), crc32(0, input.data(), 20000));
      uint32_t adler = 1;
      adler32u(input.data(), cut, &adler);
      adler32u(input.data() + cut, input.size() - cut, &adler);
      EXPECT_EQ(adler, adler32(1, input.data(), 20000));
    }
  }
}

}  // namespace
}  // namespace vorlix::test
