// Package-merge has one level for each permitted bit of code length. A level merges the leaves
// with the packages of the level below, and packs them in pairs. The first n - 1 packages of the
// top level make an optimal code: a leaf gets a bit for every level at which they contain it.
//
// A level's lighter packages are those of the level below over again, so each level begins where
// the two below it first differ. That still makes several times the work of plain Huffman coding,
// which is the better choice whenever it fits the limit.
#include "deflate_coding/package_merge.h"

#include <cassert>

namespace vorlix {

LeavesDeeperThan package_merge(const NodeRow& leaves, size_t leaf_count, unsigned maxbits) {
  assert(leaf_count >= 2 && leaf_count <= size_t{1} << maxbits);
  std::array<PackagesUsed, MAX_CODE_BITS> used_by_depth;
  PackagesUsed used_before{};
  NodeRow below;
  NodeRow packages;
  below.fill(SENTINEL);
  size_t count = 0;
  size_t settled = 0;  // The packages that this level has in common with the one below.

  for (size_t depth = maxbits; depth-- > 0;) {
    count = (leaf_count + count) / 2;
    size_t used = used_before[settled];
    for (size_t made = settled; made < count; ++made) {
      packages[made] = pack_lightest(leaves, below, made, &used);
      used_before[made + 1] = static_cast<uint16_t>(used);
    }
    used_by_depth[depth] = used_before;

    size_t unchanged = settled;
    while (unchanged < count && packages[unchanged] == below[unchanged]) ++unchanged;
    std::copy(packages.data() + unchanged, packages.data() + count, below.data() + unchanged);
    // Making a package looks at the next two of the level below.
    while (settled < count && used_before[settled] + size_t{2} <= unchanged) ++settled;
  }

  LeavesDeeperThan deeper_than{};
  size_t chosen = leaf_count - 1;
  for (size_t depth = 0; depth < maxbits; ++depth) {
    deeper_than[depth] = static_cast<uint16_t>(leaves_used(used_by_depth[depth], chosen));
    chosen = used_by_depth[depth][chosen];
  }
  return deeper_than;
}

}  // namespace vorlix
