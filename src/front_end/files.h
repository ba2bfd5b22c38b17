// Reading inputs and writing outputs. An output is built under a temporary name and gets its own
// only when it is complete, so that name never holds a damaged file.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "deflate_coding/allocators.h"
#include "platform/platform.h"

namespace vorlix {

struct InputFile {
  Owned<uint8_t[]> buffer;
  size_t size;
};

// The size of a file that has a first byte to read.
std::optional<uint64_t> probe_input_file(const char* path);

// Nothing if the file cannot be read whole. Neither function prints, or waits on a pipe.
std::optional<InputFile> load_input_file(const char* path);

Text str_concat(std::string_view first, std::string_view second);

// An output on its way to its name. Another run may take over the temporary name at any moment, so
// the file stays open from the first write, which makes it, until its rename.
struct TemporaryFile {
  explicit TemporaryFile(std::string_view destination)
      : final_path(destination), path(str_concat(destination, ".vorlix")) {}

  Text final_path;
  Text path;
  platform::File file;
};

// The first write replaces whatever has the temporary name. These two end the process with status 1
// if anything fails.
void write_output_at(TemporaryFile* temp, std::span<const uint8_t> bytes, uint64_t offset);
void write_stdout_binary(std::span<const uint8_t> bytes);

enum class Finalized { MOVED, DECLINED, FAILED };

// Gives a file that has been written its final name, asking first if that is taken. Ends the
// process with status 1 if the file does not close soundly, or has lost its temporary name.
Finalized finalize_output(TemporaryFile temp);

}  // namespace vorlix
