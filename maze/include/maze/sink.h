// Where a writer's bytes go: a file, or memory. Writers never open files
// themselves; the run hands them an opener that gives the sink of a name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "maze/platform.h"

namespace maze {

class Sink {
public:
    virtual ~Sink() = default;
    // Takes all the bytes, or throws (EWriteError for a file).
    virtual void Write(const void* data, std::size_t size) = 0;
    // Ends the sink's bytes; throws when the system reports a failure.
    virtual void Close() = 0;
    // From now until the sink is destroyed, no other run can take its name,
    // also after Close. Only while it is open. Nothing to do for memory.
    virtual void KeepLock() {}
};

// Gives the sink of a file name, created afresh.
using Opener = std::function<std::unique_ptr<Sink>(const std::string& fileName)>;

// The file of that name, as OutputFile opens it, replacing one already there:
// throws EFCreateError when it cannot be created. Defined apart from the
// writers (save_file.cpp), so that a build without files links the writers
// without it.
std::unique_ptr<Sink> OpenFile(const std::string& fileName);
// Files opened so, a file already there replaced or refused as replace says.
Opener FileOpener(Replace replace);

// Files kept in memory in place of the file system: each name's bytes, in
// the order the files were opened; a name opened again starts afresh.
class MemoryFiles {
public:
    // An opener whose sinks write here; it refers to this object.
    Opener Open();

    struct File {
        std::string name;
        std::vector<std::uint8_t> bytes;
        bool closed = false;
    };
    const std::vector<File>& Files() const { return files_; }
    // The file of that name, or nullptr.
    const File* Find(const std::string& name) const;

private:
    std::vector<File> files_;
};

}  // namespace maze
