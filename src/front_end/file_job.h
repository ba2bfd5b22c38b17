// Compressing one file into one container, or into one entry of an archive.
#pragma once

#include "front_end/command_line.h"
#include "front_end/files.h"

namespace vorlix {

struct FileJob {
  const char* path;
  TemporaryFile* target;  // Null for standard output.
  std::string_view name;  // As the container is to record it, if it does and the name is safe.
};

enum class JobResult {
  WRITTEN,
  WRITTEN_WITHOUT_DUMP,  // The block starts that were asked for could not be saved.
  REJECTED,              // Nothing was written, and the archive is as it was.
};

// A ZIP entry is added to `archive`; no other container touches that.
JobResult compress_file(const Settings& settings, const FileJob& job, ZipDirectory* archive);

}  // namespace vorlix
