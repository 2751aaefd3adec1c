#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// What both extract sheets show around their writers: the target panel, the too-large alert and
// the place their waiting view covers.
namespace ZQNExtractSheetTools {

// A folder panel for one file per page, else a save panel for a file of `fileType` that proposes
// `proposedName`; a sheet on `parent`, opened in the folder of `documentPath` (the document the
// pages come from). `chosen` hears the path once the user confirmed.
void openTargetPanel(QWidget* parent, bool folder, const QString& fileType, const QString& proposedName,
                     const QString& documentPath, std::function<void(const QString&)> chosen);
// A file panel opens in the folder of the document it works on, when the document has a file.
void startInDocumentFolder(QFileDialog& dialog, const QString& documentPath);
// "Invalid page range": the page choice names no page.
void alertInvalidRange();
// "Extraction failed. The image exceeds 30 MB. Please try again."
void alertTooLarge();
// The content view of a base window, else the window itself.
QWidget* contentHost(QWidget* window);

}  // namespace ZQNExtractSheetTools
