/*
 * Walks a directory tree depth first and collects paths relative to its root. Directories are
 * compared by their file id and not by their path, which is how loops made by links are cut and
 * excluded entries are recognised by any route. One Walk carries the state through the recursion:
 * its ancestors grow on the way down and are cut back on the way up.
 */
#include "front_end/directory_listing.h"

#include <algorithm>

#include "platform/platform.h"

namespace vorlix {
namespace {

using platform::FileId;

// One name of a file, as opposed to the file with all its links.
struct Entry {
  // The id of the directory that holds the name. Another hard link to the same file, elsewhere or
  // under another name, is thus a different entry.
  FileId directory;
  Text name;
  bool operator==(const Entry&) const = default;
};

struct Walk {
  Text root;
  Vector<Entry> excluded;
  // The directory being listed and those that contain it, along the real parents and along the
  // links followed to reach it.
  Vector<FileId> ancestors;
  DirectoryListing listing;
};

std::optional<FileId> directory_id(const Text& path) {
  const auto status = platform::file_status(path.c_str());
  if (!status || status->kind != platform::FileKind::DIRECTORY) return std::nullopt;
  return status->id;
}

std::optional<Entry> entry_at(const Text& path) {
  // Without a separator, npos + 1 wraps to 0, so the whole path is the name and the directory
  // becomes ".". "out/a.zip" splits into "out/." and "a.zip".
  const size_t name_start = path.find_last_of(platform::PATH_SEPARATORS) + 1;
  const std::optional<FileId> directory = directory_id(path.substr(0, name_start) + ".");
  if (!directory) return std::nullopt;
  return Entry{*directory, path.substr(name_start)};
}

template <typename T>
bool contains(const Vector<T>& values, const T& value) {
  return std::ranges::find(values, value) != values.end();
}

// The directory and its real parents, which are not those on the way there if a link was followed.
void add_ancestors(Text path, Walk* walk) {
  // Climbs by appending "/.." until it meets an id that is already in the list. That ends it at
  // the top of the file system too, whose parent is itself.
  for (auto id = directory_id(path); id && !contains(walk->ancestors, *id);) {
    walk->ancestors.push_back(*id);
    id = directory_id(path += "/..");
  }
}

std::optional<Vector<Text>> names_in(const Text& path) {
  Vector<Text> names;
  // Captures nothing, so that it can be passed as a plain callback; the vector arrives through
  // `list`.
  const auto add_name = [](const char* name, void* list) {
    const std::string_view text = name;
    if (text != "." && text != "..") static_cast<Vector<Text>*>(list)->emplace_back(text);
  };
  if (!platform::list_directory(path.c_str(), add_name, &names)) return std::nullopt;
  return names;
}

// `prefix` is empty for the root, and otherwise ends in '/'.
bool descend(const Text& prefix, FileId id, Walk* walk) {
  const Text path = walk->root + "/" + prefix;
  const std::optional<Vector<Text>> names = names_in(path);
  if (!names) return false;
  const size_t outer_ancestors = walk->ancestors.size();
  add_ancestors(path + ".", walk);

  for (const Text& name : *names) {
    if (contains(walk->excluded, {id, name})) continue;
    const std::optional<FileId> child = directory_id(path + name);
    // What is not a directory, or has no readable status, such as a link to nowhere, is listed as
    // a file.
    if (!child) {
      walk->listing.files.push_back(prefix + name);
    } else if (!contains(walk->ancestors, *child) && !descend(prefix + name + "/", *child, walk)) {
      // Reached only if reading the child failed. A child that is an ancestor is skipped without a
      // record.
      walk->listing.unreadable.push_back(prefix + name);
    }
  }
  // Forgets this branch, so that a sibling linking to the same directory lists it again; only
  // loops are cut, not repeats.
  walk->ancestors.resize(outer_ancestors);
  return true;
}

}  // namespace

std::optional<DirectoryListing> list_directory_files(const Text& root,
                                                     std::span<const Text> excluded) {
  Walk walk = {.root = root, .excluded = {}, .ancestors = {}, .listing = {}};
  for (const Text& path : excluded) {
    if (std::optional<Entry> entry = entry_at(path)) walk.excluded.push_back(std::move(*entry));
  }
  const std::optional<FileId> id = directory_id(root);
  // An unreadable root fails the whole call, whereas one further down is merely recorded by its
  // parent's turn.
  if (!id || !descend("", *id, &walk)) return std::nullopt;
  // A member of a local is not moved by a plain return, so this spares a copy of both lists.
  return std::move(walk.listing);
}

}  // namespace vorlix
