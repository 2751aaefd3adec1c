#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Asks for one PDF file: through `chooser` when set (tests script it), else a window-modal
// file panel on `window`, starting in `directory` when one is given. `chosen` hears the path, or
// nothing when the user cancels.
using ZQPdfFileChooser = std::function<void(QWidget* window, std::function<void(std::optional<QString>)> answer)>;
void choosePdfFile(QWidget* window, const ZQPdfFileChooser& chooser, std::function<void(std::optional<QString>)> chosen,
                   const QString& directory = QString());
