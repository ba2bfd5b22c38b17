// Reading the options. Every argument that begins with '-' is one, wherever it stands.
#pragma once

#include "deflate_coding/options.h"
#include "front_end/containers.h"
#include "front_end/manual_splits.h"

namespace vorlix {

struct Settings {
  CompressionOptions options = DEFAULT_OPTIONS;
  Owned<uint64_t[]> affinity_masks;  // What `options` points to.
  ManualSplitOptions manual;
  ContainerKind container = CONTAINER_GZIP;
  bool to_stdout = false;
  Vector<const char*> files;
};

// `arguments` come without the program's name, and must outlive the result. An unknown option is
// ignored. --idle takes effect at once; help and a bad --cbsfile end the process with status 1.
Settings parse_command_line(std::span<const char* const> arguments);

}  // namespace vorlix
