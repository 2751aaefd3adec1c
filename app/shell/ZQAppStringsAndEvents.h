#pragma once

// The two services nearly every screen uses together: the in-app string lookup and the
// usage-event recorder.

#include "shell/AppLocalizedString.h"
#include "shell/ZQEventManager.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
