// Starting a helper program the host does not wait for (the desktop's opener).
#pragma once

#include <string>
#include <vector>

namespace lgv {

// Starts `program` (looked up on PATH) with `args` as its argument vector, never through a shell,
// with the standard handles inherited and a clean signal state whatever this process blocks or
// ignores. Returns at once: a background thread reaps the child when it ends, so it never lingers
// as a zombie and nobody looks at its status. 0, or the errno that kept it from starting.
int spawn_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace lgv
