/*
 * Packs the files below a directory into one ZIP archive. Options that clash end the process
 * before anything is touched. The listing leaves out the archive's own two names, then the files
 * are compressed in turn into one temporary file, with a shared ZipDirectory keeping track of
 * where the next entry goes. A file that cannot be added is reported and passed over; it makes the
 * result false but does not stop the rest.
 */
#include "front_end/directory_job.h"

#include <array>
#include <cstdio>
#include <set>

#include "deflate_coding/message_numbers.h"
#include "front_end/directory_listing.h"
#include "front_end/file_job.h"
#include "front_end/files.h"
#include "front_end/interrupt.h"

namespace vorlix {
namespace {

// Returns the message for the first conflict, or null if there is none. Block starts are offsets
// into a single input, so they cannot serve a whole tree.
const char* conflicting_options(const Settings& settings) {
  if (settings.to_stdout) {
    return "Error: Can't output to stdout when compressing multiple files (--dir and --c).\n";
  }
  if (settings.container != CONTAINER_ZIP) {
    return "Error: --dir will only work with ZIP container (--zip).\n";
  }
  if (settings.manual.start_points || settings.manual.dump_file != nullptr) {
    return "Error: --cbs and --cbd work only in single file compression (no --dir).\n";
  }
  return nullptr;
}

void report_adding(const Settings& settings, const Vector<Text>& names, size_t index) {
  if (settings.options.verbose > 1) {
    std::fputs("--------------------------------------------\n", stderr);
  }
  if (settings.options.verbose > 0) {
    std::fprintf(stderr, "[%d / %d] Adding file: %s\n", signed_low32(index + 1),
                 signed_low32(names.size()), names[index].c_str());
  }
}

void report_left_out(const Text& name) {
  std::fprintf(stderr, "Error: couldn't add %s to archive -- next.\n", name.c_str());
}

// Returns how many were added.
size_t add_files(const Settings& settings, const Text& directory, const Vector<Text>& names,
                 TemporaryFile* temp) {
  ZipDirectory archive;
  // Holds views into `names`, which must therefore stay unchanged while the loop runs.
  std::set<std::string_view, std::less<>, RetryingAllocator<std::string_view>> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    report_adding(settings, names, i);
    const Text path = directory + "/" + names[i];
    // The job borrows `path`, which lives until the end of this turn.
    const FileJob job = {.path = path.c_str(), .target = temp, .name = names[i]};
    // A name that had to be made safe might be that of another file in the tree. So is one
    // that comes twice, from a system that had to translate it.
    const bool added = zip_entry_name(names[i]) == names[i] && seen.insert(names[i]).second &&
                       compress_file(settings, job, &archive) != JobResult::REJECTED;
    // The tests stop at the first that fails, so a refused name is not compressed. A rejected file
    // leaves the archive as it was, and the next one takes its place.
    if (!added) report_left_out(names[i]);
  }
  return archive.entry_count;
}

}  // namespace

bool compress_directory(const Settings& settings, const char* directory, const Text& output_path) {
  // Comes before the temporary file is set up, since exit() runs no destructors of local objects.
  if (const char* error = conflicting_options(settings)) {
    std::fputs(error, stderr);
    std::exit(EXIT_FAILURE);
  }

  TemporaryFile temp(output_path);
  // For an argument such as "d/", both lie inside the tree.
  const auto listing = list_directory_files(directory, std::array{temp.final_path, temp.path});
  if (!listing) {
    std::fprintf(stderr, "Error: %s is not a directory or doesn't exist.\n", directory);
    return false;
  }
  // A tree without files is a success, though no archive is made. If there were unreadable
  // directories, the code goes on to report them, adds nothing and returns false.
  if (listing->files.empty() && listing->unreadable.empty()) {
    std::fprintf(stderr, "Directory %s seems empty.\n", directory);
    return true;
  }
  std::ranges::for_each(listing->unreadable, report_left_out);

  reset_iteration_limit(settings.options);
  const size_t added = add_files(settings, directory, listing->files, &temp);
  // Leaves before finalize_output, so the user is not asked about replacing a file when there is
  // nothing to replace it with.
  if (added == 0) return false;
  // The move comes first, so with 3 of 4 files added the archive is still put in place and the
  // result is false. A user who declines to overwrite does not count as a failure.
  return finalize_output(std::move(temp)) != Finalized::FAILED && added == listing->files.size() &&
         listing->unreadable.empty();
}

}  // namespace vorlix
