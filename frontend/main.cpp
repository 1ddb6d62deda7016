// Entry point of the console UCI engine: builds the front end, runs the input
// loop until end of input and shuts down.
#include "frontend/uci.h"

int main() {
  CUci* uci = new CUci;
  uci->Loop();
  delete uci;
  return 0;
}
