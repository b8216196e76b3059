// The create button's run, as both windows start it.
#pragma once

#include <cstdint>
#include <functional>

#include "maze/save_file.h"

// The window's settings as a run takes them.
struct FormSettings {
    int width = 0;
    int height = 0;
    int count = 0;
    std::uint32_t wallColour = 0;
};

// Reads the moment first, then the running executable's folder, then the
// window's settings through readSettings, and runs CreateMazes with them
// into that folder.
void RunFromForm(const std::function<FormSettings()>& readSettings, const maze::RunEnvironment& environment);
