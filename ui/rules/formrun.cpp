#include "formrun.h"

#include <string>

#include "maze/platform.h"
#include "maze/save_file.h"

void RunFromForm(const std::function<FormSettings()>& readSettings, const maze::RunEnvironment& environment) {
    const maze::Moment moment = maze::CurrentLocalMoment();
    // Raises EExecutableFolderUnknown, before anything is written, when the
    // system cannot say where the executable is.
    const std::string folder = maze::ExecutableFolder();
    const FormSettings settings = readSettings();
    maze::CreateMazes(settings.width, settings.height, settings.count, settings.wallColour, folder, moment,
                      environment);
}
