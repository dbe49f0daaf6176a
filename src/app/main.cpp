#include "app/startup.hpp"

int main(int argc, char** argv) {
  lgv::run(argc, argv);
}
