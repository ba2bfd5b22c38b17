// Finding all the files below a directory.
#pragma once

#include <optional>
#include <span>

#include "deflate_coding/allocators.h"

namespace vorlix {

// Paths relative to the listed directory, with '/' between their levels.
struct DirectoryListing {
  Vector<Text> files;       // Whatever is not a directory; depth first, in the system's order.
  Vector<Text> unreadable;  // Directories.
};

// Follows links to directories, but never to one that the link lies in. Leaves out the entries
// that `excluded` name, by whichever path they are reached. Nothing if `root` cannot be read.
std::optional<DirectoryListing> list_directory_files(const Text& root,
                                                     std::span<const Text> excluded);

}  // namespace vorlix
