/*
 * Turns the arguments into Settings. An argument with two dashes is tried as a switch, as a number
 * and as a text in turn, mostly against tables, and one that matches nothing passes silently. What
 * has no leading dash is collected as a file name. Later options overwrite the values of earlier
 * ones, while mode flags add up. The limits are applied once, after the last argument.
 */
#include "front_end/command_line.h"

#include <charconv>
#include <limits>

#include "front_end/help_text.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

// The tables give each option without its two dashes.
template <typename Value>
struct Option {
  std::string_view word;
  Value value;
};

// Matched as whole words. The bits are ORed in, so switches combine and none of them can be taken
// back.
constexpr Option<uint32_t> MODE_SWITCHES[] = {
    {"lazy", MODE_LAZY},
    {"ohh", MODE_OHH},
    {"rc", MODE_RC},
    {"brotli", MODE_BROTLI},
    {"all", MODE_ALL},
    {"cmwc", MODE_CMWC},
    {"nosplitlast", MODE_NO_SPLIT_LAST},
    {"slowfix", MODE_SLOW_FIX},
    {"statsdb", MODE_STATS_DB},
    {"maxrec", MODE_MAX_REC},
};

// If several are given, the last one on the command line wins.
constexpr Option<ContainerKind> CONTAINERS[] = {
    {"gzip", CONTAINER_GZIP}, {"gzipname", CONTAINER_GZIP_NAME},
    {"zlib", CONTAINER_ZLIB}, {"deflate", CONTAINER_RAW},
    {"zip", CONTAINER_ZIP},
};

// A number is never negative and never above the largest int32_t, so it fits every field.
template <auto FIELD>
void set_option(Settings* settings, uint32_t number) {
  auto& field = settings->options.*FIELD;
  // decltype(field) is a reference, which has to be stripped before the cast can name the field's
  // own type.
  field = static_cast<std::remove_reference_t<decltype(field)>>(number);
}

template <unsigned SHIFT>
void set_seed(Settings* settings, uint32_t number) {
  uint32_t& seeds = settings->options.random_seeds;
  // The two seeds share one word, --rw in the upper half and --rz in the lower. A seed is cut to
  // 16 bits and then raised to at least 1, so --rz65536, whose low 16 bits are 0, is stored as 1.
  seeds = (seeds & ~(0xFFFFU << SHIFT)) | std::max(number & 0xFFFF, 1U) << SHIFT;
}

// A word may begin another one, because digits must follow it at once: for --testrec5, the entry
// "t" is left with "estrec5" and does not match.
constexpr Option<void (*)(Settings*, uint32_t)> NUMBERS[] = {
    {"v", set_option<&CompressionOptions::verbose>},
    {"i", set_option<&CompressionOptions::iterations>},
    {"t", set_option<&CompressionOptions::threads>},
    {"mb", set_option<&CompressionOptions::max_blocks>},
    {"mls", set_option<&CompressionOptions::length_score_distance>},
    {"mui", set_option<&CompressionOptions::max_unsuccessful_iterations>},
    {"bsr", set_option<&CompressionOptions::split_probe_count>},
    {"rm", set_option<&CompressionOptions::random_modulo>},
    {"pass", set_option<&CompressionOptions::recompress_passes>},
    {"si", set_option<&CompressionOptions::stats_weight>},
    {"sb", set_option<&CompressionOptions::byte_search_threshold>},
    {"testrec", set_option<&CompressionOptions::testrec_mui>},
    {"slowdyn", set_option<&CompressionOptions::slowdyn_mui>},
    {"rw", set_seed<16>},
    {"rz", set_seed<0>},
    {"b", [](Settings* settings, uint32_t number) { settings->manual.block_size = number; }},
    {"n", [](Settings* settings, uint32_t number) { settings->manual.block_count = number; }},
};

constexpr uint64_t DEFAULT_SLOWDYN_MUI = 5;

// What follows the word, if the option begins with it and goes on. It ends where the argument does,
// so its data() is a C string.
std::optional<std::string_view> text_after(std::string_view option, std::string_view word) {
  // An option that equals the word gives nothing, not an empty text, so a bare --cbd is ignored.
  if (!option.starts_with(word) || option.size() == word.size()) return std::nullopt;
  return option.substr(word.size());
}

// The digits that follow the word at once.
std::optional<uint32_t> number_after(std::string_view option, std::string_view word) {
  constexpr uint32_t LARGEST = std::numeric_limits<int32_t>::max();
  const std::optional<std::string_view> text = text_after(option, word);
  if (!text) return std::nullopt;
  // from_chars leaves the number alone on overflow, so --i4294967296 yields 2147483647. A value
  // such as 3000000000 still fits uint32_t and is cut by the min below.
  uint32_t number = LARGEST;  // Stays if the digits are too many.
  const auto result = std::from_chars(text->data(), text->data() + text->size(), number);
  // Only a missing first digit is an error. --i15x reads as 15, while --i-5 is ignored because an
  // unsigned number takes no minus sign.
  if (result.ec == std::errc::invalid_argument) return std::nullopt;
  return std::min(number, LARGEST);
}

// The settings own the array and the options merely point into it, so a copy of the options must
// not outlive the settings. A second --aff replaces the array, which is why pointer and count are
// set again together.
void set_affinity_masks(std::string_view list, Settings* settings) {
  if (list.ends_with(',')) list.remove_suffix(1);
  const Vector<uint64_t> masks = parse_number_list(list, 10);
  settings->affinity_masks = allocate_array<uint64_t>(masks.size());
  std::ranges::copy(masks, settings->affinity_masks.get());
  settings->options.affinity_masks = settings->affinity_masks.get();
  settings->options.affinity_count = masks.size();
}

void enter_idle_priority() {
  // Goes to stderr, since stdout may be carrying the compressed data.
  std::fputs(platform::set_idle_priority() ? "INFO: Idle priority successfully set.\n\n"
                                           : "ERROR! Failed setting priority!\n\n",
             stderr);
}

// Compares the whole option, so --lazyx sets nothing.
void apply_switch(std::string_view option, Settings* settings) {
  for (const auto& [word, bit] : MODE_SWITCHES) {
    if (option == word) settings->options.mode_flags |= bit;
  }
  for (const auto& [word, kind] : CONTAINERS) {
    if (option == word) settings->container = kind;
  }
  if (option == "c") settings->to_stdout = true;
  if (option == "dir") settings->manual.directory_mode = true;
  if (option == "aas") settings->manual.auto_between_manual = true;
  if (option == "idle") enter_idle_priority();
}

void apply_number(std::string_view option, Settings* settings) {
  // These two take effect without their number as well.
  if (option.starts_with("testrec")) settings->options.mode_flags |= MODE_TEST_REC;
  // Set before the table is read, so that a number can replace it: --slowdyn gives 5 and
  // --slowdyn8 gives 8.
  if (option.starts_with("slowdyn")) settings->options.slowdyn_mui = DEFAULT_SLOWDYN_MUI;
  for (const auto& [word, store] : NUMBERS) {
    if (const auto number = number_after(option, word)) store(settings, *number);
  }
}

void apply_text(std::string_view option, Settings* settings) {
  // Has to be tested before "cbs", which also begins this word; otherwise the rest, "file" and the
  // path, would be parsed as a hex list.
  if (const auto path = text_after(option, "cbsfile")) {
    settings->manual.start_points = read_split_points_file(path->data());
  } else if (const auto list = text_after(option, "cbs")) {
    settings->manual.start_points = parse_split_points_hex(*list);
  } else if (const auto dump_path = text_after(option, "cbd")) {
    // Keeps a pointer into the argument itself, not a copy.
    settings->manual.dump_file = dump_path->data();
  } else if (number_after(option, "aff")) {
    // Drops the "aff". The test above has made sure that the list starts with a digit.
    set_affinity_masks(option.substr(3), settings);
  }
}

void apply_option(std::string_view argument, Settings* settings) {
  const bool two_dashes = argument.starts_with("--");
  const std::string_view option = argument.substr(two_dashes ? 2 : 1);
  // Works with one dash or two, and for whatever begins with these characters, such as -h and
  // --help.
  if (option.starts_with('h') || option.starts_with('?')) {
    print_banner();
    print_help();
    std::exit(EXIT_FAILURE);
  }
  // Other options with a single dash are dropped here and do not become file names: -i15 does
  // nothing.
  if (!two_dashes) return;
  apply_switch(option, settings);
  apply_number(option, settings);
  apply_text(option, settings);
}

}  // namespace

Settings parse_command_line(std::span<const char* const> arguments) {
  Settings settings;
  for (const char* argument : arguments) {
    // An empty argument has only its terminator here and so counts as a file name.
    if (argument[0] == '-') {
      apply_option(argument, &settings);
    } else {
      settings.files.push_back(argument);
    }
  }
  settings.options = clamped(settings.options);
  // Holds the distance at 1 or more, whatever clamped() gives back.
  settings.options.length_score_distance = std::max(settings.options.length_score_distance, 1);
  return settings;
}

}  // namespace vorlix
