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
    // Ends the sink's bytes; throws when the system reports a failure. A
    // file is then in place under its name.
    virtual void Close() = 0;
    // Makes the bytes whole where they go without showing them under the
    // sink's name yet (a file whole and flushed under its temporary name),
    // so that Close then only puts them in place. Throws as Close does.
    // Nothing to do for memory.
    virtual void Finish() {}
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
// Files opened so, a file already there replaced or refused as replace says;
// made, when given, is told each file's name once it is in place.
Opener FileOpener(Replace replace, std::function<void(const std::string& fileName)> made = {});

// Files that go in place together or not at all, such as a maze and its
// answer: the sinks of Open take their bytes as the opener's own do, but
// closing one only finishes it; PutInPlace then closes them all, in the
// order they were opened, once every one is whole. Sinks not put in place
// go with the group, a file's temporary removed and its name left as it was.
class FileGroup {
public:
    explicit FileGroup(Opener open) : open_(std::move(open)) {}

    // An opener whose sinks belong to the group; it refers to this object.
    Opener Open();
    void PutInPlace();

private:
    Opener open_;
    std::vector<std::unique_ptr<Sink>> sinks_;
};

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
