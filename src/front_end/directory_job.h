// Compressing a directory tree into one ZIP archive.
#pragma once

#include "front_end/command_line.h"

namespace vorlix {

// False if anything is missing from the archive, which is made all the same if it has an entry.
// Ends the process with status 1 if the options do not go with a directory.
bool compress_directory(const Settings& settings, const char* directory, const Text& output_path);

}  // namespace vorlix
