#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TPDFDocument;

// Saving a picture the user asked for (an area of a page, an image of a page, a stamp): as an
// image file or as a one-page PDF, offered through the save panel and shown in the file manager
// once written.
namespace ZQImageExport {

enum class Format { PNG, JPG, PDF };

// "png", "jpg" or "pdf".
QString extension(Format format);

// The picture as JPEG bytes: a see-through picture is laid on white first, as JPEG has no
// transparency. Empty for a null picture.
QByteArray jpegData(const QImage& image);

// A new document of one page showing the picture over the whole page. The picture goes in as
// JPEG through a file of its own in the app's private temporary folder, removed once the page
// is made. The page is `pageSize` points, the picture's size in pixels when that is empty. Null
// when the picture is null or the page cannot be made.
std::shared_ptr<TPDFDocument> documentWithImage(const QImage& image, const QSizeF& pageSize = {});

// Writes the picture in the format; the file at `path` is replaced only once the whole new file
// is written. False, and the old file kept, on any failure.
bool write(const QImage& image, Format format, const QString& path);

// Asks for a place in the save panel (a sheet of `window` opening in `folder`, offering only the
// format's extension, `suggestedName` filled in), writes there and shows the file in the file
// manager. `written` hears the path after a successful write; a cancelled panel or a failed write
// does nothing more.
void save(const QImage& image, Format format, QWidget* window, const QString& folder,
          const QString& suggestedName = {}, std::function<void(const QString& path)> written = {});

}  // namespace ZQImageExport
