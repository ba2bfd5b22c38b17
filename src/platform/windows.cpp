#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <pmmintrin.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

// The runtime's own reader of the command line. It exports this, but no header declares it.
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment,
                              int expand_wildcards, int* new_mode);

namespace vorlix::platform {
namespace {

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD WINAPI run_thread(void* record) {
  const Thread& thread = *static_cast<Thread*>(record);
  if (thread.affinity_mask) SetThreadAffinityMask(GetCurrentThread(), *thread.affinity_mask);
  thread.routine(thread.argument);
  return 0;
}

HANDLE& as_handle(std::byte* storage) { return *reinterpret_cast<HANDLE*>(storage); }

uint64_t joined(DWORD high, DWORD low) { return uint64_t{high} << 32 | low; }

int64_t seconds_since_1970(FILETIME time) {
  constexpr uint64_t TICKS_PER_SECOND = 10'000'000;
  constexpr int64_t SECONDS_FROM_1601 = 11'644'473'600;
  const uint64_t ticks = joined(time.dwHighDateTime, time.dwLowDateTime);
  return static_cast<int64_t>(ticks / TICKS_PER_SECOND) - SECONDS_FROM_1601;
}

// The narrow calls put look-alikes in the place of characters outside the code page, even dots and
// slashes, and so reach other files. Only the wide ones are used.
constexpr DWORD PATH_ROOM = 32768;
using WidePath = std::array<wchar_t, PATH_ROOM>;

// Half a surrogate pair has no UTF-8 form. Its stand-in may be part of another file's name, so such
// a text also gets a byte that to_wide refuses.
std::string to_utf8(const wchar_t* text) {
  const auto convert = [=](DWORD flags, char* into, int room) {
    return WideCharToMultiByte(CP_UTF8, flags, text, -1, into, room, nullptr, nullptr);
  };
  const int size = convert(0, nullptr, 0);
  std::string utf8(static_cast<size_t>(size), '\0');
  convert(0, utf8.data(), size);
  utf8.pop_back();
  if (convert(WC_ERR_INVALID_CHARS, nullptr, 0) == 0) utf8 += '\xFF';
  return utf8;
}

// Windows drops the dots and blanks at the end of a name, although a file may have them.
bool would_be_trimmed(std::string_view path) {
  for (size_t start = 0, end = 0; start < path.size(); start = end + 1) {
    end = std::min(path.find_first_of(PATH_SEPARATORS, start), path.size());
    const std::string_view name = path.substr(start, end - start);
    if (name != "." && name != ".." && (name.ends_with('.') || name.ends_with(' '))) return true;
  }
  return false;
}

// Empty, which every call refuses, if the path would not reach Windows exactly as it is.
WidePath to_wide(const char* path) {
  WidePath wide;
  if (would_be_trimmed(path) ||
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), PATH_ROOM) == 0) {
    wide[0] = L'\0';
  }
  return wide;
}

HANDLE open_handle(const char* path, DWORD access, DWORD sharing, DWORD disposition, DWORD flags) {
  return CreateFileW(to_wide(path).data(), access, sharing, nullptr, disposition, flags, nullptr);
}

HANDLE handle_of(std::FILE* file) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

// These two take over what they are given, whether they succeed or not.
File stream_of(int descriptor, const char* mode) {
  if (descriptor < 0) return nullptr;
  File file(_fdopen(descriptor, mode));
  if (!file) _close(descriptor);
  return file;
}

File stream_of(HANDLE handle, const char* mode) {
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  const int descriptor = GetFileType(handle) == FILE_TYPE_DISK
                             ? _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY)
                             : -1;
  if (descriptor < 0) CloseHandle(handle);
  return stream_of(descriptor, mode);
}

// Not _stat64, which has no file index and does not follow links.
FileStatus status_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)) {
    return {FileKind::OTHER, {}, 0, 0};
  }
  const bool is_directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return {.kind = is_directory ? FileKind::DIRECTORY : FileKind::REGULAR,
          .id = {information.dwVolumeSerialNumber,
                 joined(information.nFileIndexHigh, information.nFileIndexLow)},
          .modified = seconds_since_1970(information.ftLastWriteTime),
          .size = joined(information.nFileSizeHigh, information.nFileSizeLow)};
}

std::optional<FileStatus> status_at(const char* path, DWORD flags) {
  const HANDLE handle = open_handle(path, FILE_READ_ATTRIBUTES, SHARE_ALL, OPEN_EXISTING, flags);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const FileStatus status = status_of(handle);
  CloseHandle(handle);
  return status;
}

int errno_for(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EACCES;
  }
}

}  // namespace

bool start_thread(Thread* thread) {
  const HANDLE handle = CreateThread(nullptr, thread->stack_size, run_thread, thread,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  thread->handle = reinterpret_cast<uintptr_t>(handle);
  return handle != nullptr;
}

void join_thread(Thread* thread) {
  const auto handle = reinterpret_cast<HANDLE>(thread->handle);
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
}

Event::Event() { as_handle(native_.data()) = CreateEventW(nullptr, FALSE, FALSE, nullptr); }

Event::~Event() { CloseHandle(as_handle(native_.data())); }

void Event::signal() { SetEvent(as_handle(native_.data())); }

// Without an event, which the system may have refused, waiting comes down to polling.
void Event::wait(uint32_t longest_ms) {
  if (WaitForSingleObject(as_handle(native_.data()), longest_ms) == WAIT_FAILED) Sleep(longest_ms);
}

void sleep_ms(uint32_t milliseconds) { Sleep(milliseconds); }

// The narrow arguments have been through the code page.
std::span<const char* const> program_arguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** wide = nullptr;
  wchar_t** environment = nullptr;
  int new_mode = 0;
  if (__wgetmainargs(&count, &wide, &environment, 0, &new_mode) < 0) return {};

  static std::vector<std::string> texts;
  static std::vector<const char*> arguments;
  std::transform(wide, wide + count, std::back_inserter(texts), to_utf8);
  for (const std::string& text : texts) arguments.push_back(text.c_str());
  return arguments;
}

bool set_idle_priority() { return SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS) != 0; }

void flush_denormals_to_zero() {
  _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
}

// The runtime calls the handler on a thread of its own. It ought to restore the default action
// first, but Wine's does not.
void handle_one_interrupt(void (*handler)(int)) {
  static void (*installed)(int);
  installed = handler;
  std::signal(SIGINT, [](int signal_number) {
    std::signal(SIGINT, SIG_DFL);
    installed(signal_number);
  });
}

void write_stderr_now(std::string_view text) {
  _write(_fileno(stderr), text.data(), static_cast<unsigned>(text.size()));
}

// Large pages take a privilege that users seldom have.
void prefer_large_pages(void* /*block*/, size_t /*size*/) {}

void set_stdout_binary(bool binary) { _setmode(_fileno(stdout), binary ? _O_BINARY : _O_TEXT); }

uint32_t process_id() { return GetCurrentProcessId(); }

constexpr std::string_view PATH_SEPARATORS = "/\\:";
constexpr char NATIVE_SEPARATOR = '\\';

std::optional<FileStatus> file_status(const char* path) {
  return status_at(path, FILE_FLAG_BACKUP_SEMANTICS);
}

bool name_exists(const char* path) {
  return GetFileAttributesW(to_wide(path).data()) != INVALID_FILE_ATTRIBUTES ||
         errno_for(GetLastError()) != ENOENT;
}

std::optional<uint64_t> size_at(const char* path) {
  const std::optional<FileStatus> named = status_at(path, FILE_FLAG_OPEN_REPARSE_POINT);
  if (!named || named->kind == FileKind::OTHER) return std::nullopt;
  return named->size;
}

File open_for_reading(const char* path) {
  return stream_of(open_handle(path, GENERIC_READ, SHARE_ALL, OPEN_EXISTING, 0), "rb");
}

// Removal is not shared. A file that is removed while open may keep its name until it is closed,
// so a second run would doom the first one's file and still be unable to make its own.
File create_new_file(const char* path) {
  return stream_of(open_handle(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ,
                               CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT),
                   "wb");
}

File duplicate(std::FILE* file) { return stream_of(_dup(_fileno(file)), "wb"); }

void pin_name(std::FILE* /*file*/) {}

bool has_name(std::FILE* file, const char* path) {
  const std::optional<FileStatus> named = status_at(path, FILE_FLAG_OPEN_REPARSE_POINT);
  return named && named->kind == FileKind::REGULAR && named->id == status_of(handle_of(file)).id;
}

bool seek_to(std::FILE* file, uint64_t offset) {
  return _fseeki64(file, static_cast<int64_t>(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> seek_to_end(std::FILE* file) {
  const int64_t size = _fseeki64(file, 0, SEEK_END) == 0 ? _ftelli64(file) : -1;
  if (size < 0) return std::nullopt;
  return static_cast<uint64_t>(size);
}

bool replace_file(const char* from, const char* to) {
  if (MoveFileExW(to_wide(from).data(), to_wide(to).data(), MOVEFILE_REPLACE_EXISTING)) return true;
  errno = errno_for(GetLastError());
  return false;
}

// By its handle, the only one that may rename it.
bool move_open_file(File* file, const char* /*from*/, const char* to) {
  alignas(FILE_RENAME_INFO) std::array<std::byte, sizeof(FILE_RENAME_INFO) + sizeof(WidePath)>
      room{};
  auto* request = reinterpret_cast<FILE_RENAME_INFO*>(room.data());
  const DWORD length = GetFullPathNameW(to_wide(to).data(), PATH_ROOM, request->FileName, nullptr);
  request->ReplaceIfExists = TRUE;
  request->FileNameLength = length * DWORD{sizeof(wchar_t)};
  const DWORD size = DWORD{sizeof *request} + request->FileNameLength;
  if (length != 0 && length < PATH_ROOM &&
      SetFileInformationByHandle(handle_of(file->get()), FileRenameInfo, request, size)) {
    return true;
  }
  errno = errno_for(GetLastError());
  return false;
}

void remove_file(const char* path) { DeleteFileW(to_wide(path).data()); }

void make_directory(const char* path) { CreateDirectoryW(to_wide(path).data(), nullptr); }

bool list_directory(const char* path, void (*visit)(const char*, void*), void* context) {
  const std::string pattern = std::string(path) + "/*";
  WIN32_FIND_DATAW entry{};
  const HANDLE search = FindFirstFileW(to_wide(pattern.c_str()).data(), &entry);
  // The root of an empty drive has not even a ".".
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    visit(to_utf8(entry.cFileName).c_str(), context);
  } while (FindNextFileW(search, &entry));
  const bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return complete;
}

std::optional<std::tm> local_calendar_time(int64_t seconds) {
  const __time64_t time = seconds;
  std::tm fields{};
  if (_localtime64_s(&fields, &time) != 0) return std::nullopt;
  return fields;
}

}  // namespace vorlix::platform
