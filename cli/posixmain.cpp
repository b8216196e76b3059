// The arguments arrive in the locale's encoding, which is UTF-8 wherever file names are.
#include <csignal>

#include "mazegen.h"

int main(int argc, char** argv) {
    // A file that reaches the file-size limit is then a write error with its
    // message, not a silent end by the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    return MazegenMain(argc, argv);
}
