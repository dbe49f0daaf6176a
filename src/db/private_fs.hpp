// The OS helpers live in base; this name stays for the backup pass, which includes it.
#pragma once

#include "base/files.hpp"
