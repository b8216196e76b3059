// mazegen: makes maze metafiles from the command line.
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "maze/errors.h"
#include "maze/metafile.h"
#include "maze/platform.h"
#include "maze/run.h"
#include "mazegen.h"

namespace {

constexpr int MinSide = 3;
// The picture's coordinates are signed 16-bit.
constexpr int MaxSide = 32767 / maze::CellSize;
constexpr const char* Version = MAZEGEN_VERSION;

struct Options {
    int width = 10;
    int height = 10;
    int count = 1;
    std::uint32_t colour = 0;
    std::string output;
    std::optional<std::uint64_t> seed;
};

class UsageError {
public:
    explicit UsageError(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "Usage: mazegen [options]\n"
                 "Makes random perfect mazes, one placeable Windows Metafile (.wmf) each.\n"
                 "\n"
                 "  --width N       columns per maze, border ring included (%d to %d; default 10)\n"
                 "  --height N      rows per maze, border ring included (%d to %d; default 10)\n"
                 "  --count N       number of mazes (0 or more; default 1)\n"
                 "  --color RRGGBB  wall colour in hex, red first, '#' allowed (default 000000)\n"
                 "  --output DIR    folder for the files (default: the current directory)\n"
                 "  --seed N        seed the generator with N instead of the clock\n"
                 "  --help          show this help\n"
                 "  --version       show the version\n"
                 "\n"
                 "Files are named after the local time and a running number: yyyymmddhhnnss_01.wmf, ...\n",
                 MinSide, MaxSide, MinSide, MaxSide);
}

template <class T>
T ParseNumber(std::string_view option, std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A type without a sign reads no "-", but "-1" is still a whole number,
    // one below the range.
    const bool negative = std::is_unsigned_v<T> && text.size() > 1 && text.front() == '-' &&
                          text.find_first_not_of("0123456789", 1) == std::string_view::npos;
    if (!negative && (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()))
        throw UsageError(std::string(option) + ": '" + std::string(text) + "' is not a whole number");
    if (negative || error == std::errc::result_out_of_range || value < low || value > high)
        throw UsageError(std::string(option) + ": " + std::string(text) + " is out of range (" +
                         std::to_string(low) + " to " + std::to_string(high) + ")");
    return value;
}

std::uint32_t ParseColour(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    const bool hex = digits.size() == 6 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    if (!hex) throw UsageError("--color: '" + std::string(text) + "' is not a colour RRGGBB in hex");
    std::uint32_t rgb = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    // RRGGBB as typed; the file wants 0x00BBGGRR.
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}

std::string OutputFolder(const std::string& dir) {
    // File names are UTF-8 throughout, also where the system's own code page differs.
    const std::u8string cwd = dir.empty() ? std::filesystem::current_path().u8string() : std::u8string();
    return maze::AsOutputFolder(dir.empty() ? std::string(cwd.begin(), cwd.end()) : dir);
}

// Output that cannot be written is an error too: standard output is flushed
// and checked at exit, a failure is told on standard error and the status
// becomes 1 (files already written stay).
int ExitStatus(int status) {
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (!flushed || std::ferror(stdout)) {
        if (flushed)
            std::fprintf(stderr, "mazegen: cannot write to standard output\n");
        else
            std::fprintf(stderr, "mazegen: cannot write to standard output (%s)\n", std::strerror(error));
        if (status == 0) status = 1;
    }
    if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && status == 0) status = 1;
    return status;
}

// Returns nothing when --help or --version was answered.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(stdout);
            return std::nullopt;
        }
        if (arg == "--version") {
            std::printf("mazegen %s\n", Version);
            return std::nullopt;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const bool known = name == "--width" || name == "--height" || name == "--count" || name == "--color" ||
                           name == "--output" || name == "--seed";
        if (!known) throw UsageError("unknown option '" + std::string(arg) + "'");
        if (!value) {
            if (i + 1 >= argc) throw UsageError(std::string(name) + ": missing value");
            value = argv[++i];
        }
        if (name == "--width") {
            options.width = ParseNumber<int>(name, *value, MinSide, MaxSide);
        } else if (name == "--height") {
            options.height = ParseNumber<int>(name, *value, MinSide, MaxSide);
        } else if (name == "--count") {
            options.count = ParseNumber<int>(name, *value, 0, std::numeric_limits<int>::max());
        } else if (name == "--color") {
            options.colour = ParseColour(*value);
        } else if (name == "--output") {
            if (value->empty()) throw UsageError("--output: missing value");
            options.output = std::string(*value);
        } else {
            options.seed = ParseNumber<std::uint64_t>(name, *value, 0, std::numeric_limits<std::uint64_t>::max());
        }
    }
    return options;
}

}  // namespace

int MazegenMain(int argc, char** argv) {
    std::optional<Options> options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "mazegen: %s\n\n", error.Text().c_str());
        PrintUsage(stderr);
        return ExitStatus(2);
    }
    if (!options) return ExitStatus(0);

    try {
        maze::RunEnvironment environment;
        if (options->seed) environment.seed = [seed = *options->seed] { return seed; };
        environment.showMessage = [](const std::string& text) { std::printf("%s\n", text.c_str()); };
        maze::CreateMazes(options->width, options->height, options->count, options->colour,
                          OutputFolder(options->output), maze::CurrentLocalMoment(), environment);
    } catch (const maze::EFCreateError& error) {
        // The run's own text, then why the system refused.
        if (*error.Reason() != '\0')
            std::fprintf(stderr, "mazegen: %s (%s)\n", error.what(), error.Reason());
        else
            std::fprintf(stderr, "mazegen: %s\n", error.what());
        return ExitStatus(1);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mazegen: %s\n", error.what());
        return ExitStatus(1);
    }
    return ExitStatus(0);
}
