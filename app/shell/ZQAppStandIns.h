#pragma once

// The least the later subsystems' services give the shell until those subsystems are built.
// The usage-event recorder and the in-app string lookup come with them for the screens that
// reach them through this header.

#include "shell/AppLocalizedString.h"
#include "shell/ZQEventManager.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

