/* A front-end in C: the handshake results, then one run in the current folder. */
#include <stdio.h>

#include <korvu/korvu.h>

int main(void) {
  int wrong_first = IKORVU(korvu_handshake_first ^ 1, korvu_handshake_second);
  int wrong_second = IKORVU(korvu_handshake_first, korvu_handshake_second ^ 1);
  int run = IKORVU(korvu_handshake_first, korvu_handshake_second);
  printf("results %d %d %d\n", wrong_first, wrong_second, run);
  return run;
}
