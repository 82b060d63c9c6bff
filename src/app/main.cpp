// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures and sounds come and go in pieces of a megabyte or more. Left to itself the C
  // library raises the size it maps on its own after the first such free, and then keeps what
  // later ones free in the heap, resident for good; a fixed threshold gives it back at once.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
#if defined(__cpp_exceptions)
  // Nothing is meant to throw past the frame loop; should something all the same, the player
  // gets a sentence and a usage-error code rather than an abort and a core file.
  try {
    return pp::app::runApp(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pieceplay: stopped by an unexpected error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "pieceplay: stopped by an unexpected error\n");
  }
  return 2;
#else
  return pp::app::runApp(args);  // the web page is built without exceptions
#endif
}
