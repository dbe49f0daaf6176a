/*
 * Sets the allocator's heap policy before anything allocates, then runs the application.
 */
#include "app/startup.hpp"
#include "base/large_block.hpp"

int main(int argc, char** argv) {
  lgv::keep_freed_heap();
  lgv::run(argc, argv);
}
