#include <iostream>

#include "cli.h"
#include "platform/threads.h"

int main(int argc, char** argv) {
  int rc = kvhost::Main(argc, argv, std::cout, std::cerr);
  std::cout.flush();
  // The platform's pending unloads finish and its service threads stop before the exit
  // handlers run, so that no module goes while its destructors are running.
  ExitProcess(static_cast<UINT>(rc));
}
