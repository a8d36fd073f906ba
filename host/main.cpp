#include <iostream>

#include "cli.h"

int main(int argc, char** argv) {
  int rc = kvhost::Main(argc, argv, std::cout, std::cerr);
  std::cout.flush();
  return rc;
}
