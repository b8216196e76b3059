// The page's run natively: the same RunWebMazes that the page's module
// runs, its WMF bytes kept in memory, timed for the web benchmark's native
// side. Prints the median of the repetitions in milliseconds.
// Usage: web_run_native COUNT SIDE REPETITIONS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "web_run.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_run_native COUNT SIDE REPETITIONS\n");
        return 2;
    }
    maze::web::WebSettings settings;
    settings.run.count = std::atoi(argv[1]);
    settings.run.width = settings.run.height = std::atoi(argv[2]);
    const int repetitions = std::atoi(argv[3]);
    settings.moment = {2026, 12, 18, 12, 0, 0};
    std::vector<double> times;
    std::size_t bytes = 0;
    for (int i = 0; i < repetitions; ++i) {
        settings.seed = static_cast<std::uint64_t>(i + 1);
        const auto start = std::chrono::steady_clock::now();
        maze::web::RunWebMazes(settings, [&bytes](const maze::web::WebFile& file) { bytes += file.bytes.size(); });
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + repetitions / 2, times.end());
    std::printf("{\"medianMs\": %.3f, \"bytes\": %zu}\n", times[static_cast<std::size_t>(repetitions / 2)], bytes);
    return 0;
}
