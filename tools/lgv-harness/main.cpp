// lgv-harness: drives the command table without a window, for tests.
//
//   lgv-harness stdio
//     Opens the record store in the data folder the environment names (XDG_DATA_HOME), then
//     reads one request a line, {"cmd": NAME, "args": ARGS}, and writes one envelope a line,
//     {"ok":true,"value":...} or {"ok":false,"error":"..."}, through the same page-call path as
//     the window. Blank lines are skipped. The start-up hook's own lines go to stderr.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "base/large_block.hpp"
#include "lib/page_call.hpp"
#include "lib/setup_hook.hpp"

namespace {

int usage() {
  std::cerr << "usage: lgv-harness stdio\n";
  return 2;
}

int run_stdio() {
  auto db = lgv::setup_hook();
  if (!db) {
    std::cerr << db.error() << "\n";
    return 1;
  }
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::cout << lgv::page_call_text(db->get(), line) << '\n' << std::flush;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  lgv::keep_freed_heap();
  if (argc == 2 && std::string_view(argv[1]) == "stdio") return run_stdio();
  return usage();
}
