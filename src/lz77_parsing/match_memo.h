// The matches of a part, found once and read by every parse of every block. They depend neither on
// the mode nor on the block: a block's end only cuts them short.
#pragma once

#include <atomic>

#include "lz77_parsing/match_tree.h"

namespace vorlix {

inline constexpr size_t MEMO_BUDGET = size_t{500} << 20;
inline constexpr size_t PAGE_POSITIONS = 1024;

// Half-open page numbers. Page 0 begins where the part does.
struct PageRange {
  size_t first;
  size_t last;
  size_t size() const { return last - first; }
};

// Any page may be missing; its matches are then searched for again whenever they are needed.
struct MatchMemo {
  const uint8_t* data;
  ByteRange part;
  size_t budget;  // For all the pages of one part or block, in bytes.

  // A block's memo has only those of its pages that the part's memo had no room for.
  const MatchMemo* parent = nullptr;
  size_t first_page = 0;
  Vector<MatchPage> pages{};  // Empty ones are missing.

  // One allocation for all the pages. What they leave of it is never touched.
  Owned<uint16_t[]> storage{};
  size_t storage_words = 0;
};

// With every page missing. Fill it with memo_fill.
MatchMemo part_memo_init(const uint8_t* data, ByteRange part, size_t budget = MEMO_BUDGET);

// Makes the missing ones of the pages, for as long as there is room. Threads may fill different
// pages of one memo at once; all the calls share `words_taken`, which begins at 0.
void memo_fill(MatchMemo* memo, PageRange pages, std::atomic<size_t>* words_taken);

// Refers to `part_memo`. With `add_pages`, holds as many more of the block's as the budget allows.
MatchMemo block_memo_init(const MatchMemo& part_memo, ByteRange block, bool add_pages);

bool memo_holds(const MatchMemo& memo, size_t pos);

// Makes pages in ascending order, and holds the latest.
struct PageSweeper {
  Owned<MatchTree> tree;
  Vector<uint16_t> buffer;
};

// Reads matches in order of position, whether or not the memo holds them.
struct MatchReader {
  const MatchMemo* memo = nullptr;
  size_t pos = 0;
  size_t page_end = 0;    // `cursor` is good for the positions from `pos` up to this.
  MatchCursor cursor{};   // Whoever advances it advances `pos` too.
  PageSweeper sweeper{};  // For missing pages.
};

// `pos` lies in the part, and not before the reader's.
void reader_seek(MatchReader* reader, size_t pos);

}  // namespace vorlix
