#pragma once
// Process start-up: the shell's fixed configuration, built on a thread of its own, and `run`.
#include <cstddef>
#include <expected>
#include <functional>
#include <string>

#include "platform/assets.hpp"
#include "platform/shell.hpp"

namespace lgv {

inline constexpr std::size_t context_thread_stack_size = 0x800000;     // 8 MiB
inline constexpr const char* context_thread_name = "app-context-new";  // ≤ 15 characters (Linux limit)

// The shell's fixed configuration, from the build's constants and the embedded asset table. Performs
// no input or output; throws only on an internal fault (no memory).
ShellConfig build_shell_config();

// Runs `work` on a fresh thread with an 8 MiB stack named context_thread_name and waits for it.
// Fails with "unable to create thread with 8MiB stack", or with a line saying that the work ended
// abnormally (it threw).
std::expected<void, std::string> run_on_context_thread(const std::function<void()>& work);

// The application: builds the shell's configuration on the context thread, registers the start-up hook and
// the page-call handler, opens the window and runs its event loop until it closes; then ends the process
// (exit code 0, or 101 after a fatal start-up failure). `--automation` lets WebKitWebDriver attach.
[[noreturn]] void run(int argc, char** argv);

}  // namespace lgv
