// The application icon MAINICON, in 32 x 32 and 16 x 16 pixels.
#pragma once

#include <QIcon>

QIcon LoadMainIcon();
