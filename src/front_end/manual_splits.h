// Block starts that the user chooses, and the text form in which they are read and saved:
// hexadecimal offsets between commas, the first of which stands for the start of the input.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "deflate_coding/allocators.h"

namespace vorlix {

using Offsets = Vector<uint64_t>;

struct ManualSplitOptions {
  bool directory_mode = false;
  // The first of these three that is set decides.
  std::optional<Offsets> start_points;
  uint32_t block_count = 0;
  uint32_t block_size = 0;
  const char* dump_file = nullptr;
  bool auto_between_manual = false;
};

// The numbers between the commas. A character that is no digit of the base (10 or 16) counts as 0.
Vector<uint64_t> parse_number_list(std::string_view text, unsigned base);

// Without the first number.
Offsets parse_split_points_hex(std::string_view text);

// Ends the process with status 1 if the file is empty or cannot be read.
Offsets read_split_points_file(const char* path);

// Empty to leave the choice to the splitter.
Offsets manual_block_starts(const ManualSplitOptions& manual, uint64_t input_size);

// False if the file could not be given its name; not if the user declined that.
bool dump_split_points(const char* path, std::span<const uint64_t> points);

}  // namespace vorlix
