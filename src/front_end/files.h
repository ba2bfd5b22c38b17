// Reading inputs and writing outputs. An output is built under a temporary name and gets its own
// only when it is complete, so that name never holds a damaged file.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "deflate_coding/allocators.h"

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
Text temporary_name(std::string_view final_path);

// At offset 0 a new file takes the place of whatever has the name; otherwise the file is one that
// was made so. These two end the process with status 1 if anything fails.
void write_output_at(const char* path, std::span<const uint8_t> bytes, uint64_t offset);
void write_stdout_binary(std::span<const uint8_t> bytes);

enum class Finalized { MOVED, DECLINED, FAILED };

// Gives the temporary file its final name, asking first if that is taken.
Finalized finalize_output(const char* temp_path, const char* final_path);

}  // namespace vorlix
