/*
 * Gathers output in memory, or holds a group of files back until they can be put in place
 * together. A group keeps the sinks it opens and hands out wrappers around them; PutInPlace then
 * closes the real ones in the order they were opened. Memory files are entries found by name,
 * which their sinks fill and mark closed.
 */
#include "maze/sink.h"

#include <algorithm>

namespace maze {

void MemorySink::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void MemorySink::Close() {
    if (onClose_) onClose_();
}

namespace {

// A sink of a group: closing it only finishes it, as the group puts it in
// place with the others.
class GroupedSink : public Sink {
public:
    explicit GroupedSink(Sink& sink) : sink_(sink) {}
    void Write(const void* data, std::size_t size) override { sink_.Write(data, size); }
    void Close() override { sink_.Finish(); }
    void Finish() override { sink_.Finish(); }
    void KeepLock() override { sink_.KeepLock(); }

private:
    Sink& sink_;
};

}  // namespace

Opener FileGroup::Open() {
    // The opener holds the group's address, so the group must outlive it.
    return [this](const std::string& name) -> std::unique_ptr<Sink> {
        sinks_.push_back(open_(name));
        return std::make_unique<GroupedSink>(*sinks_.back());
    };
}

void FileGroup::PutInPlace() {
    for (const std::unique_ptr<Sink>& sink : sinks_) sink->Close();
    // Destroys the sinks that the wrappers refer to, so no wrapper may be used after this.
    sinks_.clear();
}

Opener MemoryFiles::Open() {
    return [this](const std::string& name) -> std::unique_ptr<Sink> {
        auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
        if (it == files_.end()) {
            files_.push_back({name, {}, false});
            it = files_.end() - 1;
        } else {
            // Opening a name again empties its entry, so each name has one.
            it->bytes.clear();
            it->closed = false;
        }
        File& file = *it;
        return std::make_unique<MemorySink>(file.bytes, [&file] { file.closed = true; });
    };
}

const MemoryFiles::File* MemoryFiles::Find(const std::string& name) const {
    const auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
    // A file opened but not yet closed is found too; its closed flag tells the difference.
    return it == files_.end() ? nullptr : &*it;
}

}  // namespace maze
