// The whole mazegen process against the plain program (plain_mazegen.cpp),
// each started as a process that writes one 1000 x 1000 maze into tmpfs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"

// POSIX leaves this declaration to the program. Spawn passes it on so that the child gets this
// process's environment.
extern char** environ;

namespace bench {

namespace {

constexpr int Side = 1000;

// Reads the file whole, as raw bytes. One that cannot be opened gives an empty vector, not an
// error.
std::vector<char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one file a program wrote into the folder.
std::filesystem::path OnlyFile(const std::string& folder) {
    // Anything left in the folder by an earlier run counts as well, and an empty folder also
    // throws, so the caller has to start with a clean one.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    if (files.size() != 1) throw std::runtime_error("expected one file in " + folder);
    return files.front();
}

// Removes what is in the folder but keeps the folder, which later repetitions of the benchmark
// still write to.
void Empty(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
}

}  // namespace

// Starts args[0] as a program, waits for it and returns true for exit status 0 alone; death by a
// signal counts as failure. args must not be empty, and its first entry must be a path, as
// posix_spawn does not search PATH.
bool Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow the strings in args, which stay alive until the child has ended. The
    // cast is needed because posix_spawn takes char* entries.
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the programs' messages out of the benchmark's own output. The error stream is still
    // inherited, so their complaints stay visible.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, and after an error there is no child to wait
    // for.
    if (started != 0) return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// --overwrite lets repeated runs in one folder replace the earlier file, and the fixed seed asks
// for the same maze each time.
std::vector<std::string> MazegenCommand(const std::string& folder, int side) {
    const std::string n = std::to_string(side);
    return {MAZEGEN_PATH, "--width", n, "--height", n, "--seed", "1", "--overwrite", "--output", folder};
}

// The arguments are positional: width, height, count, folder, seed. For side 37 they are 37 37 1
// folder 1.
std::vector<std::string> PlainCommand(const std::string& folder, int side) {
    const std::string n = std::to_string(side);
    return {PLAIN_MAZEGEN_PATH, n, n, "1", folder, "1"};
}

// Run at side 37, where a mismatch costs little time. The folders are removed on success; after a
// throw they stay behind.
void CheckPlainMatches(const std::string& scratch) {
    const std::string ours = scratch + "/check_mazegen";
    const std::string plain = scratch + "/check_plain";
    std::filesystem::create_directories(ours);
    std::filesystem::create_directories(plain);
    if (!Spawn(MazegenCommand(ours, 37)) || !Spawn(PlainCommand(plain, 37)))
        throw std::runtime_error("cannot run mazegen or plain_mazegen");
    const auto a = ReadFile(OnlyFile(ours));
    const auto b = ReadFile(OnlyFile(plain));
    // The mazes differ (other generators); the records before the first
    // cell, and the length, do not.
    constexpr std::size_t Fixed = 22 + 18 + 2 * (4 + 5 + 5 + 8 + 4 + 5 + 5);
    // Fixed comes to 22 + 18 + 2 * 36 = 112 bytes: the two headers and seven records of 36 words
    // together. Equal lengths then show that the wall records take the same space.
    if (a.size() != b.size() || !std::equal(a.begin(), a.begin() + Fixed, b.begin()))
        throw std::runtime_error("plain_mazegen does not write the records mazegen writes");
    std::filesystem::remove_all(ours);
    std::filesystem::remove_all(plain);
}

namespace {

// The timed part is the whole life of the child, from start to exit. The output is cleared once,
// after the loop, and also when a run failed.
void Process(benchmark::State& state, std::vector<std::string> command, std::string folder) {
    for (auto _ : state) {
        if (!Spawn(command)) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError(("cannot run " + command.front()).c_str());
            break;
        }
    }
    Empty(folder);
}

}  // namespace

void RegisterProcessBenchmarks(const Folders& folders) {
    const std::string size = std::to_string(Side) + "x" + std::to_string(Side);
    const std::string ours = folders.tmpfs + "/mazegen";
    const std::string plain = folders.tmpfs + "/plain";
    // The folders must exist before the first benchmark runs. They are separate because Process
    // empties the one it is given.
    std::filesystem::create_directories(ours);
    std::filesystem::create_directories(plain);
    benchmark::RegisterBenchmark(("Process/mazegen/" + size).c_str(), Process, MazegenCommand(ours, Side), ours)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("Process/plain/" + size).c_str(), Process, PlainCommand(plain, Side), plain)
        ->UseRealTime();
}

}  // namespace bench
