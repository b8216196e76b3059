// What makes a mask from a picture's file or a word, beside the format
// table: the core decodes no image and sets no text, so whoever links
// maze/cairo registers its own (RegisterCairoFormats), and a front end
// without them (the page) hands the core the pixels it decoded itself.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "maze/grids/square_mask.h"
#include "maze/message.h"

namespace maze {

struct MaskMakers {
    // A PNG file's pixels, or why they cannot be had.
    std::variant<RgbaImage, Message> (*decodePng)(std::span<const std::uint8_t> bytes) = nullptr;
    // The text (UTF-8, not empty) set in the captions' font as large as
    // columns x rows cells hold it, centred: a cell is in the mask where the
    // text covers at least half of it.
    CellMask (*setText)(std::string_view text, int columns, int rows) = nullptr;
};

// The makers registered, those not registered null.
const MaskMakers& RegisteredMaskMakers();
void RegisterMaskMakers(const MaskMakers& makers);

}  // namespace maze
