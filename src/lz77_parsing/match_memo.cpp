/*
 * Stores the matches of a part in pages, and lets a block's memo add pages that the part's lacks.
 * Lookups go from the block's memo to its parent, and what neither holds is swept again into the
 * reader's own buffer. Filling reserves space in one shared array through an atomic counter, and
 * reader_seek turns a position into a cursor within its page.
 */
#include "lz77_parsing/match_memo.h"

namespace vorlix {
namespace {

// Room for a page, on average. Text takes under 4 words to a position, two random letters 11.
constexpr size_t WORDS_PER_PAGE = 16 * PAGE_POSITIONS;

size_t page_number(const MatchMemo& memo, size_t pos) {
  return (pos - memo.part.start) / PAGE_POSITIONS;
}

PageRange pages_covering(const MatchMemo& memo, ByteRange range) {
  // The end is rounded up: in a part that starts at 0, the range from 1000 to 3000 ends before
  // page 4023 / 1024 = 3, and so covers pages 0 to 2.
  return {page_number(memo, range.start), page_number(memo, range.end + PAGE_POSITIONS - 1)};
}

ByteRange page_positions(const MatchMemo& memo, size_t number) {
  const size_t start = memo.part.start + number * PAGE_POSITIONS;
  return {start, std::min(start + PAGE_POSITIONS, memo.part.end)};
}

MatchPage find_page(const MatchMemo& memo, size_t number) {
  // For a number below first_page this wraps to a huge index, which the size test rejects.
  const size_t index = number - memo.first_page;
  if (index < memo.pages.size() && !memo.pages[index].empty()) return memo.pages[index];
  return memo.parent != nullptr ? find_page(*memo.parent, number) : MatchPage{};
}

// The page lies in the sweeper's buffer, so the next sweep overwrites it.
MatchPage sweep_page(const MatchMemo& memo, size_t number, PageSweeper* sweeper) {
  if (!sweeper->tree) sweeper->tree = match_tree_alloc(memo.data, memo.part);
  return sweep_matches(sweeper->tree.get(), page_positions(memo, number), &sweeper->buffer);
}

void make_room(MatchMemo* memo, PageRange pages, size_t missing_pages, size_t bytes_left) {
  memo->first_page = pages.first;
  memo->pages.resize(pages.size());
  memo->storage_words = std::min(missing_pages * WORDS_PER_PAGE, bytes_left / sizeof(uint16_t));
  memo->storage = allocate_array<uint16_t>(memo->storage_words);
}

void open_page(MatchReader* reader, size_t number) {
  MatchPage page = find_page(*reader->memo, number);
  if (page.empty()) page = sweep_page(*reader->memo, number, &reader->sweeper);
  const ByteRange positions = page_positions(*reader->memo, number);
  reader->pos = positions.start;
  reader->page_end = positions.end;
  reader->cursor = {.header = page.data(), .words = page.data() + positions.size()};
}

}  // namespace

MatchMemo part_memo_init(const uint8_t* data, ByteRange part, size_t budget) {
  MatchMemo memo = {data, part, budget};
  const PageRange pages = pages_covering(memo, part);
  make_room(&memo, pages, pages.size(), budget);
  return memo;
}

void memo_fill(MatchMemo* memo, PageRange pages, std::atomic<size_t>* words_taken) {
  PageSweeper sweeper;
  for (size_t number = pages.first; number < pages.last; ++number) {
    if (*words_taken >= memo->storage_words) return;
    if (!find_page(*memo, number).empty()) continue;
    const MatchPage page = sweep_page(*memo, number, &sweeper);
    // Each page reserves its own stretch, so threads copy without a lock. One that does not fit
    // leaves the counter past the end, which stops the other calls too.
    const size_t place = words_taken->fetch_add(page.size());
    if (place + page.size() > memo->storage_words) return;
    std::ranges::copy(page, &memo->storage[place]);
    memo->pages[number - memo->first_page] = {&memo->storage[place], page.size()};
  }
}

MatchMemo block_memo_init(const MatchMemo& part_memo, ByteRange block, bool add_pages) {
  MatchMemo memo = {part_memo.data, part_memo.part, part_memo.budget, &part_memo};
  if (!add_pages) return memo;

  const PageRange pages = pages_covering(part_memo, block);
  size_t missing_pages = 0;
  size_t borrowed_bytes = 0;
  for (size_t number = pages.first; number < pages.last; ++number) {
    const MatchPage page = find_page(part_memo, number);
    missing_pages += page.empty() ? 1U : 0U;
    borrowed_bytes += page.size_bytes();
  }
  // Borrowed pages count against the block's budget. The minimum keeps the difference from
  // wrapping when they exceed it.
  make_room(&memo, pages, missing_pages, memo.budget - std::min(borrowed_bytes, memo.budget));
  std::atomic<size_t> words_taken = 0;
  memo_fill(&memo, pages, &words_taken);
  return memo;
}

bool memo_holds(const MatchMemo& memo, size_t pos) {
  return !find_page(memo, page_number(memo, pos)).empty();
}

void reader_seek(MatchReader* reader, size_t pos) {
  // page_end begins at 0, so the first seek opens a page. In a part that starts at 0, position
  // 2050 opens page 2 at 2048, and the cursor advances twice.
  if (pos >= reader->page_end) open_page(reader, page_number(*reader->memo, pos));
  MatchCursor cursor = reader->cursor;
  for (size_t skipped = reader->pos; skipped < pos; ++skipped) cursor.advance();
  reader->cursor = cursor;
  reader->pos = pos;
}

}  // namespace vorlix
