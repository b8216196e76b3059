// The mask makers of maze/cairo (mask_makers.h): PNG files read by libpng,
// words set by cairo in the captions' font.
#pragma once

#include "maze/mask_makers.h"

namespace maze {

MaskMakers CairoMaskMakers();

}  // namespace maze
