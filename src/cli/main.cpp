#include <cstdio>

#include "korvu/korvu.h"

int main() { return IKORVU(korvu_handshake_first, korvu_handshake_second); }
