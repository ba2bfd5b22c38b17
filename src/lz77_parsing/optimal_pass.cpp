#include "lz77_parsing/optimal_pass.h"

#include "lz77_parsing/relaxation.h"

namespace vorlix {
namespace {

// A cell's cost is of no more use once the cell has been a source, so the costs are kept in a
// window that slides along the block and stays in the cache.
constexpr size_t WINDOW_CELLS = PAGE_POSITIONS + CELLS_AHEAD + 1;

struct CostWindow {
  double* costs;
  size_t first_cell;
  size_t end_cell;  // The costs from here on are not set yet.
};

// Makes the costs ready that a stretch of sources can reach, and returns its first.
double* prepare_costs(CostWindow* window, size_t cell, size_t sources) {
  const auto cost_of = [&](size_t which) { return window->costs + (which - window->first_cell); };
  const size_t end_cell = cell + sources + CELLS_AHEAD + 1;
  if (end_cell - window->first_cell > WINDOW_CELLS) {
    std::copy(cost_of(cell), cost_of(window->end_cell), window->costs);
    window->first_cell = cell;
  }
  std::fill(cost_of(window->end_cell), cost_of(end_cell), UNREACHED_COST);
  window->end_cell = end_cell;
  return cost_of(cell);
}

void take_run_shortcut(const CostModel& model, Cells cells) {
  const double cost = match_cost(model, MAX_MATCH, dist_symbol(1));
  for (size_t i = 0; i < MAX_MATCH; ++i) {
    cells.path_costs[MAX_MATCH + i] = cells.path_costs[i] + cost;
    cells.last_steps[MAX_MATCH + i] = match_step(MAX_MATCH, 1);
  }
}

}  // namespace

PassScratch pass_scratch_for(ByteRange block) {
  return {.last_steps = allocate_array<Step>(block.size() + CELLS_AHEAD + 1),
          .path_costs = allocate_array<double>(WINDOW_CELLS)};
}

// Matches that run past the block's end need no cutting: they only reach cells that nobody reads.
void cheapest_steps_search(const BlockContext& ctx, const CostModel& model, PassScratch* scratch) {
  const Relaxation relax = relaxations_for(model).back();
  MatchReader reader = {.memo = &ctx.memo};
  CostWindow window = {.costs = scratch->path_costs.get(), .first_cell = 0, .end_cell = 1};
  window.costs[0] = 0;

  size_t pos = ctx.block.start;
  const auto next_cells = [&](size_t sources) {
    const size_t cell = pos - ctx.block.start;
    return Cells{prepare_costs(&window, cell, sources), &scratch->last_steps[cell]};
  };
  const auto relax_up_to = [&](size_t end) {
    while (pos < end) {
      reader_seek(&reader, pos);
      const size_t sources = std::min(end, reader.page_end) - pos;
      reader.cursor =
          relax(model, ctx.data, {pos, pos + sources}, reader.cursor, next_cells(sources));
      reader.pos = pos += sources;
    }
  };

  for (const size_t shortcut : ctx.run_shortcuts) {
    relax_up_to(shortcut);
    take_run_shortcut(model, next_cells(MAX_MATCH));
    pos += MAX_MATCH;
  }
  relax_up_to(ctx.block.end);
}

void lz77_optimal_pass(const BlockContext& ctx, const CostModel& model, PassScratch* scratch,
                       Parse* parse) {
  cheapest_steps_search(ctx, model, scratch);
  const uint8_t* bytes = ctx.data + ctx.block.start;
  Step* last_steps = scratch->last_steps.get();
  SymbolCounts counts{};

  // The path is traced from its end, and gathered in the cells that the trace has left behind.
  Step* const path_end = last_steps + ctx.block.size() + 1;
  Step* path = path_end;
  for (size_t cell = ctx.block.size(); cell > 0;) {
    const Step step = last_steps[cell];
    cell -= step.length;
    count_step(step, bytes[cell], &counts);
    *--path = step;
  }
  parse->data = ctx.data;
  parse->start = ctx.block.start;
  parse->steps.assign(path, path_end);
  parse->counts = counts;
}

Parse lz77_optimal_fixed_tree(const MatchMemo& part_memo, ByteRange block) {
  const BlockContext ctx = block_context_init(part_memo, block, false);
  PassScratch scratch = pass_scratch_for(block);
  Parse parse;
  lz77_optimal_pass(ctx, fixed_tree_cost(), &scratch, &parse);
  return parse;
}

Vector<int64_t> fixed_tree_prefix_costs(const MatchMemo& part_memo, ByteRange range) {
  const CostModel& model = fixed_tree_cost();
  BlockContext ctx = block_context_init(part_memo, range, false);
  ctx.run_shortcuts.clear();  // They can miss the cheapest path by a few bits.
  PassScratch scratch = pass_scratch_for(range);
  cheapest_steps_search(ctx, model, &scratch);

  Vector<int64_t> costs(range.size() + 1);
  for (size_t cell = 1; cell < costs.size(); ++cell) {
    const Step step = scratch.last_steps[cell];
    const double bits = step == LITERAL ? model.literal[ctx.data[range.start + cell - 1]]
                                        : match_cost(model, step.length, dist_symbol(step.dist));
    costs[cell] = costs[cell - step.length] + static_cast<int64_t>(bits);
  }
  return costs;
}

}  // namespace vorlix
