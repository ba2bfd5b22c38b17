/*
 * Turns the user's choice of block starts into a list of offsets, and writes such a list back as
 * text. Command line and file input share one parser, which drops the leading number because the
 * start of the input is implied. Saving puts that number back as "0", so a dumped file can be read
 * in again.
 */
#include "front_end/manual_splits.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "deflate_coding/output_buffer.h"
#include "front_end/files.h"

namespace vorlix {
namespace {

// from_chars leaves the value untouched when it fails, so the initial 0 is the result for any
// other character.
unsigned digit_or_zero(char letter, unsigned base) {
  unsigned value = 0;
  std::from_chars(&letter, &letter + 1, value, static_cast<int>(base));
  return value;
}

// The first point is given even if it lies at the end, which keeps the splitter off the input.
Offsets multiples_below(uint64_t step, uint64_t end) {
  // The step must not be 0 when end is above 0, or the loop would not finish. manual_block_starts
  // rules out a block size of 0, and its rounded-up division gives at least 1 for a non-empty
  // input.
  Offsets points = {step};
  while (points.back() + step < end) points.push_back(points.back() + step);
  return points;
}

}  // namespace

Vector<uint64_t> parse_number_list(std::string_view text, unsigned base) {
  Vector<uint64_t> numbers = {0};
  for (const char letter : text) {
    if (letter == ',') {
      numbers.push_back(0);
    } else {
      // In base 16, "1f" gives 1 and then 1 * 16 + 15 = 31.
      numbers.back() = numbers.back() * base + digit_or_zero(letter, base);
    }
  }
  return numbers;
}

Offsets parse_split_points_hex(std::string_view text) {
  Offsets points = parse_number_list(text, 16);
  // The list has at least one element even for empty text, so there is a first one to erase.
  points.erase(points.begin());
  return points;
}

Offsets read_split_points_file(const char* path) {
  const std::optional<InputFile> file = load_input_file(path);
  if (!file || file->size == 0) {
    std::fprintf(stderr, "Error: CBS file %s %s.\n", path, file ? "seems empty" : "doesn't exist");
    std::exit(EXIT_FAILURE);
  }
  std::string_view text(reinterpret_cast<const char*>(file->buffer.get()), file->size);
  text = text.substr(0, text.find('\0'));
  // The line end that an editor adds would count as one more digit.
  return parse_split_points_hex(text.substr(0, text.find_last_not_of(" \t\r\n") + 1));
}

Offsets manual_block_starts(const ManualSplitOptions& manual, uint64_t input_size) {
  // A list that is set but empty still wins over the count and the size.
  if (manual.start_points) return *manual.start_points;
  if (manual.block_count == 1) return {};
  if (manual.block_count != 0) {
    // Rounding up keeps the number of blocks from exceeding the count: 10 bytes in 3 blocks give a
    // step of 4 and starts at 4 and 8, where a step of 3 would add a fourth block at 9.
    return multiples_below((input_size + manual.block_count - 1) / manual.block_count, input_size);
  }
  if (manual.block_size == 0 || manual.block_size >= input_size) return {};
  return multiples_below(manual.block_size, input_size);
}

bool dump_split_points(const char* path, std::span<const uint64_t> points) {
  OutputBuffer text;
  text.append("0");
  for (const uint64_t point : points) {
    // Sixteen hexadecimal digits hold any 64-bit value, so the conversion cannot run out of room.
    std::array<char, 16> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), point, 16).ptr;
    text.append(",");
    text.append(std::string_view(digits.data(), end));
  }
  TemporaryFile temp(path);
  write_output_at(&temp, text.bytes(), 0);
  const Finalized outcome = finalize_output(std::move(temp));
  if (outcome == Finalized::MOVED) {
    std::fprintf(stderr, "Hex split points successfully saved to file: %s\n", path);
  }
  return outcome != Finalized::FAILED;
}

}  // namespace vorlix
