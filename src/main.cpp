/*
 * Entry point that passes the command-line arguments straight to lgv::run.
 */
#include "lib/startup.hpp"

int main(int argc, char** argv) {
  lgv::run(argc, argv);
}
