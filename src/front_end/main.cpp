// Reads the options, then runs one job for each other argument. A job that fails does not stop the
// later ones, but makes the exit status 1.
#include "front_end/directory_job.h"
#include "front_end/file_job.h"
#include "front_end/files.h"
#include "front_end/help_text.h"
#include "front_end/interrupt.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

// True if the file was compressed and its output did not fail to get its name. A user who declines
// to overwrite an existing file also gets true, since DECLINED is not FAILED.
bool compress_single_file(const Settings& settings, const char* path, const Text& output_path) {
  reset_iteration_limit(settings.options);
  TemporaryFile temp(output_path);
  const FileJob job = {.path = path, .target = settings.to_stdout ? nullptr : &temp, .name = path};
  ZipDirectory archive;
  const JobResult result = compress_file(settings, job, &archive);
  // Leaves before finalize_output, which expects a file that has been written.
  if (result == JobResult::REJECTED) return false;
  // With --c the left side is already true, so finalize_output is not called for a temporary file
  // that the job was never given.
  const bool in_place = settings.to_stdout || finalize_output(std::move(temp)) != Finalized::FAILED;
  return in_place && result == JobResult::WRITTEN;
}

bool run_job(const Settings& settings, const char* path) {
  const Text output_path = str_concat(path, container_extension(settings.container));
  if (settings.options.verbose != 0 && !settings.to_stdout) {
    std::fprintf(stderr, "Saving to: %s\n\n", output_path.c_str());
  }
  return settings.manual.directory_mode ? compress_directory(settings, path, output_path)
                                        : compress_single_file(settings, path, output_path);
}

void introduce(const CompressionOptions& options) {
  if (options.verbose == 0) return;
  print_banner();
  if (has_mode(options, MODE_STATS_DB)) {
    std::fputs("Info: Using Best Stats database (VorlixDB directory)\n", stderr);
  }
}

bool run(const char* program, std::span<const char* const> arguments) {
  // Parsing comes first because the verbose level decides whether the banner appears.
  const Settings settings = parse_command_line(arguments);
  introduce(settings.options);
  if (settings.files.empty()) {
    std::fprintf(stderr, "Error: Please provide filename to compress.\nFor help, type: %s --h\n",
                 program);
    return false;
  }
  bool all_done = true;
  // run_job has to stand to the left of &&. The other way round, the first failure would make
  // all_done false and the remaining files would be skipped.
  for (const char* path : settings.files) all_done = run_job(settings, path) && all_done;
  return all_done;
}

}  // namespace
}  // namespace vorlix

int main(int argc, char** argv) {
  vorlix::platform::flush_denormals_to_zero();
  vorlix::install_interrupt_handler();
  std::setvbuf(stderr, nullptr, _IONBF, 0);  // Some C libraries buffer it for a pipe or a file.
  const auto arguments = vorlix::platform::program_arguments(argc, argv);
  // Both arguments[0] and subspan(1) need at least one element.
  if (arguments.empty()) return EXIT_FAILURE;
  return vorlix::run(arguments[0], arguments.subspan(1)) ? EXIT_SUCCESS : EXIT_FAILURE;
}
