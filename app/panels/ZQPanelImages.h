#pragma once

#include <QImage>
#include <QString>

// The panels' icons: the toolbar's image of the name where the app ships one, otherwise a small
// picture drawn here (line styles, text alignments, note icons, line endings, the clear button).
namespace ZQPanelImages {
QImage image(const QString& name);
}
