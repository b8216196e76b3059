/*
 * Writes a prepared picture through a sink, to a file or into memory, closing it last, and words
 * the refusal of oversized mazes.
 */
#include "maze/writer.h"

#include <memory>

namespace maze {

void SavePrepared(PreparedPicture& picture, const Opener& open, const std::string& fileName) {
    const std::unique_ptr<Sink> sink = open(fileName);
    picture.WriteTo(*sink);
    sink->Close();
}

std::vector<std::uint8_t> EncodePrepared(PreparedPicture& picture) {
    std::vector<std::uint8_t> bytes;
    MemorySink sink(bytes);
    picture.WriteTo(sink);
    sink.Close();
    return bytes;
}

Message MaxSideRefusal(int rows, int columns) {
    // Columns come first in the text, unlike in the parameters.
    return Message("%1$s × %2$s の迷路は 1 辺が %3$s セルを超えます",
                   {std::to_string(columns), std::to_string(rows), std::to_string(MetafileMaxSide)});
}

}  // namespace maze
