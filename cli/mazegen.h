// mazegen's program, apart from the system's entry point.
#pragma once

// Runs mazegen on its arguments, all in UTF-8, and returns its exit status.
int MazegenMain(int argc, char** argv);
