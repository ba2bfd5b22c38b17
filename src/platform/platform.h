// Everything that Vorlix asks of the operating system beyond the standard library.
//
// Arguments and names are the system's own bytes on POSIX, and UTF-8 on Windows. There, a name that
// cannot be converted exactly, in either direction, is the name of no file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace vorlix::platform {

// ---- Threads ----

// Must stay in place from start_thread to join_thread.
struct Thread {
  void (*routine)(void* argument) = nullptr;
  void* argument = nullptr;
  size_t stack_size = 0;                  // 0 for the system's default.
  std::optional<uint64_t> affinity_mask;  // A mask that the system refuses is ignored.
  uintptr_t handle = 0;
};

[[nodiscard]] bool start_thread(Thread* thread);
void join_thread(Thread* thread);

// Cuts another thread's sleep short. It carries no data: a wait may end for no reason, so the
// waiter looks at its own atomic word again afterwards.
class Event {
 public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Ends the wait in progress, or else the next one.
  void signal();
  void wait(uint32_t longest_ms);

 private:
  alignas(8) std::array<std::byte, 32> native_{};
};

void sleep_ms(uint32_t milliseconds);

// ---- The process ----

// What main was given, the program's name first. Call it once; the result lasts.
std::span<const char* const> program_arguments(int argc, char** argv);

// Also holds for the threads started afterwards.
[[nodiscard]] bool set_idle_priority();

// Flush-to-zero and denormals-are-zero for the calling thread.
void flush_denormals_to_zero();

// The handler serves one CTRL+C, which makes no other call fail; the next ends the process.
void handle_one_interrupt(void (*handler)(int signal_number));

// Unbuffered, and safe in a signal handler.
void write_stderr_now(std::string_view text);

// A hint, for a block of memory that will be used from end to end.
void prefer_large_pages(void* block, size_t size);

void set_stdout_binary(bool binary);
uint32_t process_id();

// ---- Files ----

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
// Always binary. A writer closes it with `fclose(file.release())`, to see the result.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Equal for all the names of one file.
struct FileId {
  uint64_t device;
  uint64_t index;
  bool operator==(const FileId&) const = default;
};

enum class FileKind { REGULAR, DIRECTORY, OTHER };

struct FileStatus {
  FileKind kind;
  FileId id;
  int64_t modified;  // Seconds since 1970, UTC.
  uint64_t size;
};

// The characters that separate the levels of a path.
extern const std::string_view PATH_SEPARATORS;

// The one that the system itself puts after a directory.
extern const char NATIVE_SEPARATOR;

// Follows links.
std::optional<FileStatus> file_status(const char* path);

// Whether anything at all has this name, be it a link to nowhere.
bool name_exists(const char* path);

// The size of whatever has this name: of a link, its own.
std::optional<uint64_t> size_at(const char* path);

// Null, without blocking, for whatever has no size: a pipe, a socket, a terminal, a directory.
File open_for_reading(const char* path);

// Null if the name is taken, so it never writes through a link. It never stands in for a standard
// stream that was closed.
File create_new_file(const char* path);

// Keeps a file of create_new_file's making open when its first stream is closed. Null if it cannot.
File duplicate(std::FILE* file);

// From now until the file is closed, remove_file in another process does not remove it. On Windows
// that holds from the moment of create_new_file.
void pin_name(std::FILE* file);

// Whether the path names this very file, and not another or a link.
bool has_name(std::FILE* file, const char* path);

[[nodiscard]] bool seek_to(std::FILE* file, uint64_t offset);

// Leaves the file at its end.
std::optional<uint64_t> seek_to_end(std::FILE* file);

// One step, so `to` is always either the old file or the new. Sets errno when it fails.
[[nodiscard]] bool replace_file(const char* from, const char* to);

// The same for a file of create_new_file's making that is still open. Closes it first where the
// file system renames no open file.
[[nodiscard]] bool move_open_file(File* file, const char* from, const char* to);

// Removes a file or a link, never a directory, if it can.
void remove_file(const char* path);

// Makes the directory, if it can.
void make_directory(const char* path);

// Calls `visit` with every name in the directory, "." and ".." too, in the system's order. False
// if the directory could not be opened or read to its end.
[[nodiscard]] bool list_directory(const char* path, void (*visit)(const char* name, void* context),
                                  void* context);

// ---- Time ----

std::optional<std::tm> local_calendar_time(int64_t seconds);

}  // namespace vorlix::platform
