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

Opener MemoryFiles::Open() {
    return [this](const std::string& name) -> std::unique_ptr<Sink> {
        auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
        if (it == files_.end()) {
            files_.push_back({name, {}, false});
            it = files_.end() - 1;
        } else {
            it->bytes.clear();
            it->closed = false;
        }
        File& file = *it;
        return std::make_unique<MemorySink>(file.bytes, [&file] { file.closed = true; });
    };
}

const MemoryFiles::File* MemoryFiles::Find(const std::string& name) const {
    const auto it = std::find_if(files_.begin(), files_.end(), [&](const File& f) { return f.name == name; });
    return it == files_.end() ? nullptr : &*it;
}

}  // namespace maze
