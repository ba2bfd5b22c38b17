#include "front_end/interrupt.h"

#include <csignal>
#include <cstdlib>

#include "lz77_parsing/early_stop.h"
#include "platform/platform.h"

namespace vorlix {
namespace {

// The blanks wipe out a progress line.
constexpr std::string_view NOTICE =
    "                                                              \n"
    " (!!) CTRL+C detected! Setting --mui to 1 to finish work ASAP!\n"
    " (!!) Restore points won't be saved from now on!              \n"
    " (!!) Press it again to abort work.\n";

// May interrupt any thread anywhere, so it takes no lock and allocates nothing.
void on_interrupt(int signal_number) {
  if (signal_number != SIGINT) return;
  if (g_max_unsuccessful == 1) std::_Exit(EXIT_FAILURE);
  g_interrupted = true;
  g_max_unsuccessful = 1;
  platform::write_stderr_now(NOTICE);
}

}  // namespace

void install_interrupt_handler() { platform::handle_one_interrupt(on_interrupt); }

void reset_iteration_limit(const CompressionOptions& options) {
  g_max_unsuccessful = static_cast<uint32_t>(options.max_unsuccessful_iterations);
}

}  // namespace vorlix
