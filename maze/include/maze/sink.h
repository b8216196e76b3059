// Where a writer's bytes go: a file, or memory. Writers never open files
// themselves; the run hands them an opener that gives the sink of a name.
// The file's sink is the file layer's (save_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Bytes gathered in memory: each write appended to the vector, which the
// sink refers to; onClose, when given, is called when the sink is closed.
class MemorySink : public Sink {
public:
    explicit MemorySink(std::vector<std::uint8_t>& bytes, std::function<void()> onClose = {})
        : bytes_(bytes), onClose_(std::move(onClose)) {}
    void Write(const void* data, std::size_t size) override;
    void Close() override;

private:
    std::vector<std::uint8_t>& bytes_;
    std::function<void()> onClose_;
};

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
    const std::deque<File>& Files() const { return files_; }
    // The file of that name, or nullptr.
    const File* Find(const std::string& name) const;

private:
    std::deque<File> files_;  // a file's place never moves, so its sink can refer to it
};

}  // namespace maze
