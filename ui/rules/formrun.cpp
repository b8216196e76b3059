#include "formrun.h"

#include <string>

#include "maze/platform.h"

void RunFromForm(const std::function<FormSettings()>& readSettings, const maze::RunEnvironment& environment) {
    const maze::Moment moment = maze::CurrentLocalMoment();
    const std::string folder = maze::FolderOf(maze::ExecutablePath());
    const FormSettings settings = readSettings();
    maze::CreateMazes(settings.width, settings.height, settings.count, settings.wallColour, folder, moment,
                      environment);
}
