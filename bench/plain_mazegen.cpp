// A maze metafile program as it is commonly first written, kept only to
// measure the whole mazegen process against: the recursive baseline carving
// with std::mt19937, then the file written record by record through a
// buffered std::ofstream, one write() call of the stream per record. It
// writes the same records as mazegen, so the files have the same size.
//
//   plain_mazegen WIDTH HEIGHT COUNT FOLDER SEED
#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>

#include "baseline.h"
#include "maze/metafile.h"

namespace {

struct Job {
    int width = 0, height = 0, count = 0;
    std::string folder;
    std::uint32_t seed = 0;
    int status = 0;
};

void Put16(char* p, unsigned value) {
    p[0] = static_cast<char>(value & 0xFF);
    p[1] = static_cast<char>((value >> 8) & 0xFF);
}

// One record: its size in words, its function and its 16-bit fields.
void WriteRecord(std::ofstream& out, unsigned function, std::initializer_list<unsigned> fields) {
    char record[32];
    const unsigned words = 3 + static_cast<unsigned>(fields.size());
    Put16(record, words);
    Put16(record + 2, words >> 16);
    Put16(record + 4, function);
    char* p = record + 6;
    for (const unsigned field : fields) {
        Put16(p, field);
        p += 2;
    }
    out.write(record, p - record);
}

bool WriteMaze(const bench::BaselineGrid& g, const std::string& name) {
    const int rows = static_cast<int>(g.size());
    const int cols = static_cast<int>(g[0].size());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const auto header = maze::EncodePlaceableHeader(cols * 15, rows * 15, maze::ReferenceDevice{});
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    const std::uint32_t words = 9 + 34 + 5 * (3 * static_cast<std::uint32_t>((rows - 2) * (cols - 2)) + 4);
    char meta[18];
    Put16(meta, 1);
    Put16(meta + 2, 9);
    Put16(meta + 4, 0x0300);
    Put16(meta + 6, words & 0xFFFF);
    Put16(meta + 8, words >> 16);
    Put16(meta + 10, 1);
    Put16(meta + 12, 8);
    Put16(meta + 14, 0);
    Put16(meta + 16, 0);
    out.write(meta, sizeof meta);
    WriteRecord(out, 0x0103, {8});
    WriteRecord(out, 0x020B, {0, 0});
    WriteRecord(out, 0x020C, {static_cast<unsigned>(rows * 15), static_cast<unsigned>(cols * 15)});
    WriteRecord(out, 0x02FA, {0, 1, 0, 0, 0});
    WriteRecord(out, 0x012D, {0});
    WriteRecord(out, 0x0104, {13, 0});
    WriteRecord(out, 0x0214, {0, 0});
    for (int i = 1; i <= rows - 2; ++i) {
        for (int j = 1; j <= cols - 2; ++j) {
            const unsigned x = static_cast<unsigned>(j * 15), y = static_cast<unsigned>(i * 15);
            const std::uint8_t cell = g[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            WriteRecord(out, 0x0214, {y, x});
            WriteRecord(out, (cell & maze::WallTop) ? 0x0213 : 0x0214, {y, x + 15});
            WriteRecord(out, (cell & maze::WallRight) ? 0x0213 : 0x0214, {y + 15, x + 15});
        }
    }
    WriteRecord(out, 0x0214, {30, 15});
    WriteRecord(out, 0x0213, {static_cast<unsigned>((rows - 1) * 15), 15});
    WriteRecord(out, 0x0213, {static_cast<unsigned>((rows - 1) * 15), static_cast<unsigned>((cols - 1) * 15)});
    WriteRecord(out, 0x0000, {});
    out.close();
    return static_cast<bool>(out);
}

void* Run(void* argument) {
    auto* job = static_cast<Job*>(argument);
    std::mt19937 engine(job->seed);
    std::uniform_int_distribution<int> direction(0, 3);
    auto draw = [&] { return direction(engine); };
    bench::BaselineGrid grid;
    for (int i = 1; i <= job->count; ++i) {
        bench::BaselineMakeMaze(grid, job->height, job->width, draw);
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "/plain_%02d.wmf", i);
        if (!WriteMaze(grid, job->folder + suffix)) {
            std::fprintf(stderr, "plain_mazegen: cannot write %s%s\n", job->folder.c_str(), suffix);
            job->status = 1;
            return nullptr;
        }
    }
    std::puts("作成しました。");
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: plain_mazegen WIDTH HEIGHT COUNT FOLDER SEED\n");
        return 2;
    }
    Job job{std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), argv[4],
            static_cast<std::uint32_t>(std::strtoul(argv[5], nullptr, 10)), 0};
    // The recursion goes as deep as the maze's longest path: a stack large
    // enough for it (reserved, touched only as deep as needed).
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, std::size_t{1} << 30);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, Run, &job) != 0) return 1;
    pthread_join(thread, nullptr);
    return job.status;
}
