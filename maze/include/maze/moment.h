#pragma once

namespace maze {

// A local date and time to the second; the hour runs 0 to 23.
struct Moment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

}  // namespace maze
