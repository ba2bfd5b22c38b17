#include "front_end/files.h"

#include <cerrno>
#include <cstring>

namespace vorlix {
namespace {

// Leaves the file at its start.
std::optional<uint64_t> size_of(const platform::File& file) {
  if (!file) return std::nullopt;
  const std::optional<uint64_t> size = platform::seek_to_end(file.get());
  return platform::seek_to(file.get(), 0) ? size : std::nullopt;
}

bool write_all(std::span<const uint8_t> bytes, std::FILE* file) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
}

[[noreturn]] void terminate_on_write_error() {
  std::fputs("Error: Can't write to output file, terminating.\n", stderr);
  std::exit(EXIT_FAILURE);
}

bool user_agrees_to_overwrite(const char* path) {
  std::fprintf(stderr, "File %s already exists, overwrite? (y/N) ", path);
  const int answer = std::getchar();
  for (int c = answer; c != '\n' && c != '\0' && c != EOF;) c = std::getchar();
  return answer == 'y' || answer == 'Y';
}

}  // namespace

std::optional<uint64_t> probe_input_file(const char* path) {
  const platform::File file = platform::open_for_reading(path);
  const uint64_t size = size_of(file).value_or(0);
  if (size == 0 || std::fgetc(file.get()) == EOF) return std::nullopt;
  return size;
}

std::optional<InputFile> load_input_file(const char* path) {
  const platform::File file = platform::open_for_reading(path);
  const std::optional<uint64_t> size = size_of(file);
  if (!size) return std::nullopt;
  InputFile input = {allocate_array<uint8_t>(*size), *size};
  if (*size != 0 && std::fread(input.buffer.get(), 1, *size, file.get()) != *size) {
    return std::nullopt;
  }
  return input;
}

Text str_concat(std::string_view first, std::string_view second) {
  Text joined(first);
  joined += second;
  return joined;
}

void write_output_at(TemporaryFile* temp, std::span<const uint8_t> bytes, uint64_t offset) {
  if (!temp->file) {
    // The name is easy to guess, so a link may be lying in wait there.
    platform::remove_file(temp->path.c_str());
    temp->file = platform::create_new_file(temp->path.c_str());
  }
  std::FILE* file = temp->file.get();
  const bool written = file != nullptr && platform::seek_to(file, offset) && write_all(bytes, file);
  if (!written) terminate_on_write_error();
}

void write_stdout_binary(std::span<const uint8_t> bytes) {
  platform::set_stdout_binary(true);
  if (!write_all(bytes, stdout)) terminate_on_write_error();
  platform::set_stdout_binary(false);
}

Finalized finalize_output(TemporaryFile temp) {
  const char* temp_path = temp.path.c_str();
  const char* final_path = temp.final_path.c_str();

  // Some write errors show only in a close. But a file keeps its identity only while it is open.
  platform::File held = platform::duplicate(temp.file.get());
  if (!held || std::fclose(temp.file.release()) != 0) terminate_on_write_error();
  const std::optional<uint64_t> written = platform::seek_to_end(held.get());

  const bool declined = platform::name_exists(final_path) && !user_agrees_to_overwrite(final_path);
  platform::pin_name(held.get());
  if (!platform::has_name(held.get(), temp_path)) terminate_on_write_error();
  if (declined) {
    std::fprintf(stderr, "Info: File was not replaced and left as tempfile: %s\n", temp_path);
    return Finalized::DECLINED;
  }
  if (!platform::move_open_file(&held, temp_path, final_path)) {
    std::fprintf(stderr, "Error: %s\n", std::strerror(errno));
    return Finalized::FAILED;
  }
  // Not every program heeds the pin, nor does every file system offer one. Only the size can show
  // that another file slipped in: some mounts give a renamed file a new identity, or cannot find it
  // while it is open.
  const std::optional<uint64_t> published = platform::size_at(final_path);
  if (written && published && *published != *written) terminate_on_write_error();
  return Finalized::MOVED;
}

}  // namespace vorlix
