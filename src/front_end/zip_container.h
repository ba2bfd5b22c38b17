// ZIP archives, without ZIP64. Each entry is written over the central directory of the one before
// and is followed by a new one, so the archive is complete after every entry.
#pragma once

#include "deflate_coding/output_buffer.h"
#include "front_end/member.h"

namespace vorlix {

struct ZipDirectory {
  OutputBuffer central_dir;
  uint32_t next_local_offset = 0;
  uint16_t entry_count = 0;
  uint64_t total_input_size = 0;
};

// The path with '/' between its levels, less whatever would take it outside the directory into
// which it is extracted: a drive, leading separators, and everything up to its last "..". May be
// empty.
Text zip_entry_name(std::string_view path);

// Whether one more entry, with its two headers and the end record, would end below 4 GiB if the
// archive had no central records yet. This much can be told before compressing.
bool zip_may_fit(const ZipDirectory& directory, size_t name_length, uint64_t data_size);

// Whether every field of the archive would still hold its value.
bool zip_fits(const ZipDirectory& directory, size_t name_length, uint64_t deflate_size);

void write_zip_local_header(const Member& member, OutputBuffer* output);

// `output` holds the local header and the stream. Brings the header up to date, adds the entry to
// the directory, and appends that and the end record.
void finish_zip_entry(const Member& member, ZipDirectory* directory, OutputBuffer* output);

}  // namespace vorlix
