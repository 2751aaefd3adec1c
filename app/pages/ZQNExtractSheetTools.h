#pragma once

#include <QString>

#include <functional>

class QWidget;

// What both extract sheets show around their writers: the target panel, the too-large alert and
// the place their waiting view covers.
namespace ZQNExtractSheetTools {

// A folder panel for one file per page, else a save panel for a file of `fileType` that proposes
// `proposedName`; a sheet on `parent`. `chosen` hears the path once the user confirmed.
void openTargetPanel(QWidget* parent, bool folder, const QString& fileType, const QString& proposedName,
                     std::function<void(const QString&)> chosen);
// "Invalid page range": the page choice names no page.
void alertInvalidRange();
// "Extraction failed. The image exceeds 30 MB. Please try again."
void alertTooLarge();
// The content view of a base window, else the window itself.
QWidget* contentHost(QWidget* window);

}  // namespace ZQNExtractSheetTools
