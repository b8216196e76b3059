// The arguments arrive in the locale's encoding, which is UTF-8 wherever file names are.
#include "mazegen.h"

int main(int argc, char** argv) { return MazegenMain(argc, argv); }
