// The best-statistics database: one small file for each block and mode, under "VorlixDB" in the
// working directory. It is only a cache, so nothing here prints, and no failure stops the work.
//
// A file holds, little-endian: the bytes 1 and 8; a width W; the iterations done in 4 bytes; the
// 288 + 32 counts in W bytes each; and the 288 + 32 costs as doubles.
#pragma once

#include "lz77_parsing/iterated_parse.h"

namespace vorlix {

struct StatsDbRecord {
  // The key.
  uint32_t mode = 0;
  uint64_t block_size = 0;
  uint32_t crc = 0;

  std::optional<RestorePoint> restore_point{};
};

// Replaces the key's file in one step. False, with the old file kept, if there is no restore
// point, after CTRL+C, or if the file cannot be written.
bool statsdb_save(const StatsDbRecord& record);

// Sets `restore_point`, to nothing if the key has no file or the file is not a sound record.
bool statsdb_load(StatsDbRecord* record);

}  // namespace vorlix
