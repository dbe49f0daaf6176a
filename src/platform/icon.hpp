#pragma once
#include <span>

namespace lgv {

// The emblem as a 32 × 32 PNG (icons/32x32.png, rendered from icons/emblem.svg), embedded at build time.
std::span<const unsigned char> default_window_icon_png();

}  // namespace lgv
