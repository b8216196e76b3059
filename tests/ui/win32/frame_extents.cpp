// Prints the frame that a window of the main window's style has around its
// client area at this system's settings: left, right, top and bottom widths.
#include <windows.h>

#include <cstdio>

int main() {
    RECT r{0, 0, 100, 100};
    AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, 0);
    std::printf("%ld %ld %ld %ld\n", -r.left, r.right - 100, -r.top, r.bottom - 100);
    return 0;
}
