// The file layer of the web build. The page keeps every file in memory and
// the browser saves it, so no file is ever opened here; the core's writers
// that save to a file still name this class, and a call reaches only the
// refusal below.
#include "maze/errors.h"
#include "maze/platform.h"

namespace maze {

namespace {
constexpr const char* NoFiles = "the page keeps its files in memory";
}  // namespace

OutputFile::OutputFile(const std::string& name, Replace) : name_(name), fd_(-1) { throw EFCreateError(name, NoFiles); }
OutputFile::~OutputFile() = default;
// No file is ever open: the constructor refuses every one.
void OutputFile::Write(const void*, std::size_t) {
    if (fd_ < 0) throw EWriteError(name_, NoFiles);
}
void OutputFile::Close() {}

}  // namespace maze
