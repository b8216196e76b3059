// Sizes and points in picture units, which every grid's geometry gives and
// every writer draws in.
#pragma once

namespace maze {

// A picture's size in picture units.
struct PictureSize {
    int width = 0;
    int height = 0;
};

// A point of the picture in picture units; cell centres lie on half units.
struct PicturePoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

}  // namespace maze
