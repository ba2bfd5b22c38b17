#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#if defined(__x86_64__)
#include <pmmintrin.h>
#endif

namespace vorlix::platform {
namespace {

constexpr int LOWEST_PRIORITY = 19;
constexpr mode_t NEW_FILE_MODE = 0666;  // Less the user's umask, as for any new file.
constexpr mode_t NEW_DIRECTORY_MODE = 0777;

// O_NONBLOCK keeps a pipe from holding up the open, and means nothing to a file that has a size.
constexpr int READING = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

void set_own_affinity(uint64_t mask) {
  cpu_set_t processors;
  CPU_ZERO(&processors);
  for (unsigned i = 0; i < 64; ++i) {
    if ((mask >> i) & 1) CPU_SET(i, &processors);
  }
  sched_setaffinity(0, sizeof processors, &processors);
}

// A thread pins itself: asked to pin one that has already ended, the C library pins the asker.
void* run_thread(void* record) {
  const Thread& thread = *static_cast<Thread*>(record);
  if (thread.affinity_mask) set_own_affinity(*thread.affinity_mask);
  thread.routine(thread.argument);
  return nullptr;
}

sem_t* as_semaphore(std::byte* storage) { return reinterpret_cast<sem_t*>(storage); }

timespec plus_ms(timespec time, uint32_t milliseconds) {
  constexpr int64_t NS_PER_SECOND = 1'000'000'000;
  const int64_t nanoseconds = time.tv_nsec + int64_t{milliseconds} * 1'000'000;
  return {.tv_sec = time.tv_sec + nanoseconds / NS_PER_SECOND,
          .tv_nsec = nanoseconds % NS_PER_SECOND};
}

bool has_a_size(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
}

// Takes over the descriptor, whether it succeeds or not.
File stream_of(int descriptor, const char* mode) {
  if (descriptor < 0) return nullptr;
  File file(fdopen(descriptor, mode));
  if (!file) close(descriptor);
  return file;
}

FileId id_of(const struct stat& status) { return {status.st_dev, status.st_ino}; }

// Some network file systems neither rename nor remove a file that is open, and hear of its close
// a few milliseconds late. The wait is short because a closed file is no longer pinned.
template <typename Call>
bool try_closing_if_busy(File* file, Call succeeds) {
  constexpr uint32_t LONGEST_PAUSE_MS = 64;
  for (uint32_t pause_ms = 1; !succeeds(); pause_ms *= 2) {
    if ((errno != EBUSY && errno != ETXTBSY) || pause_ms > LONGEST_PAUSE_MS) return false;
    file->reset();
    sleep_ms(pause_ms);
  }
  return true;
}

}  // namespace

bool start_thread(Thread* thread) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  if (thread->stack_size != 0) pthread_attr_setstacksize(&attributes, thread->stack_size);
  pthread_t handle{};
  const bool started = pthread_create(&handle, &attributes, run_thread, thread) == 0;
  pthread_attr_destroy(&attributes);
  thread->handle = handle;
  return started;
}

void join_thread(Thread* thread) { pthread_join(thread->handle, nullptr); }

Event::Event() {
  static_assert(sizeof(sem_t) <= sizeof native_ && alignof(sem_t) <= alignof(Event));
  sem_init(as_semaphore(native_.data()), 0, 0);
}

Event::~Event() { sem_destroy(as_semaphore(native_.data())); }

void Event::signal() { sem_post(as_semaphore(native_.data())); }

void Event::wait(uint32_t longest_ms) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec deadline = plus_ms(now, longest_ms);
  sem_timedwait(as_semaphore(native_.data()), &deadline);
}

void sleep_ms(uint32_t milliseconds) {
  timespec left = plus_ms({}, milliseconds);
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

std::span<const char* const> program_arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

bool set_idle_priority() { return setpriority(PRIO_PROCESS, 0, LOWEST_PRIORITY) == 0; }

void flush_denormals_to_zero() {
#if defined(__x86_64__)
  _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
#endif
}

void handle_one_interrupt(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void write_stderr_now(std::string_view text) {
  const int interrupted_errno = errno;
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  errno = interrupted_errno;
}

void prefer_large_pages(void* block, size_t size) {
  const size_t offset = reinterpret_cast<uintptr_t>(block) % static_cast<size_t>(getpagesize());
  madvise(static_cast<std::byte*>(block) - offset, offset + size, MADV_HUGEPAGE);
}

void set_stdout_binary(bool /*binary*/) {}

uint32_t process_id() { return static_cast<uint32_t>(getpid()); }

constexpr std::string_view PATH_SEPARATORS = "/";
constexpr char NATIVE_SEPARATOR = '/';

std::optional<FileStatus> file_status(const char* path) {
  struct stat status {};
  if (stat(path, &status) != 0) return std::nullopt;
  FileKind kind = FileKind::OTHER;
  if (S_ISREG(status.st_mode)) kind = FileKind::REGULAR;
  if (S_ISDIR(status.st_mode)) kind = FileKind::DIRECTORY;
  return FileStatus{kind, id_of(status), status.st_mtime, static_cast<uint64_t>(status.st_size)};
}

bool name_exists(const char* path) {
  struct stat status {};
  return lstat(path, &status) == 0;
}

std::optional<uint64_t> size_at(const char* path) {
  struct stat status {};
  if (lstat(path, &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

// Judges what was in fact opened, not what had the name a moment before.
File open_for_reading(const char* path) {
  File file = stream_of(open(path, READING), "rb");
  if (file && !has_a_size(fileno(file.get()))) file.reset();
  return file;
}

File create_new_file(const char* path) {
  File file = stream_of(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE), "wb");
  // With the number of a closed standard error, the file would receive every message.
  if (file && fileno(file.get()) <= STDERR_FILENO) file = duplicate(file.get());
  return file;
}

File duplicate(std::FILE* file) {
  return stream_of(fcntl(fileno(file), F_DUPFD_CLOEXEC, STDERR_FILENO + 1), "wb");
}

void pin_name(std::FILE* file) { flock(fileno(file), LOCK_EX); }

bool has_name(std::FILE* file, const char* path) {
  struct stat held {};
  struct stat named {};
  return fstat(fileno(file), &held) == 0 && lstat(path, &named) == 0 && id_of(held) == id_of(named);
}

bool seek_to(std::FILE* file, uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<uint64_t> seek_to_end(std::FILE* file) {
  const off_t size = fseeko(file, 0, SEEK_END) == 0 ? ftello(file) : -1;
  if (size < 0) return std::nullopt;
  return static_cast<uint64_t>(size);
}

bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool move_open_file(File* file, const char* from, const char* to) {
  return try_closing_if_busy(file, [=] { return replace_file(from, to); });
}

// Waits for whoever has pinned the file. By then, the name may be a newer file's, and that stays.
void remove_file(const char* path) {
  File file = stream_of(open(path, READING | O_NOFOLLOW), "rb");
  if (file) pin_name(file.get());
  if (file ? has_name(file.get(), path) : errno != ENOENT) {
    try_closing_if_busy(&file, [=] { return unlink(path) == 0; });
  }
}

void make_directory(const char* path) { mkdir(path, NEW_DIRECTORY_MODE); }

bool list_directory(const char* path, void (*visit)(const char*, void*), void* context) {
  DIR* directory = opendir(path);
  if (directory == nullptr) return false;
  for (;;) {
    errno = 0;  // The only difference between the end and an error.
    const dirent* entry = readdir(directory);
    if (entry == nullptr) break;
    visit(entry->d_name, context);
  }
  const bool complete = errno == 0;
  closedir(directory);
  return complete;
}

std::optional<std::tm> local_calendar_time(int64_t seconds) {
  const time_t time = seconds;
  std::tm fields{};
  tzset();
  if (localtime_r(&time, &fields) == nullptr) return std::nullopt;
  return fields;
}

}  // namespace vorlix::platform
