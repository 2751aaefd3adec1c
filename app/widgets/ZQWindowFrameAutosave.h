#pragma once

#include <QString>

class QWidget;

// A window that keeps its frame in the settings under a name of its own: it takes the frame
// stored there (fitted into the screen) at once, and stores its frame again whenever it moves,
// is resized or closes. Nothing is restored while no usable frame is stored.
namespace ZQWindowFrameAutosave {
void setFrameAutosaveName(QWidget& window, const QString& name);
}
