// Whether a file already at a name is replaced or refused: what a run asks
// of the file layer, apart from the file layer itself.
#pragma once

namespace maze {

enum class Replace { No, Yes };

}  // namespace maze
