#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// A new mail of the desktop's mail program (xdg-email, run with an argument list).
class ZQMailHelper {
public:
    // Every file attached, the subject their names joined by three spaces; nothing for no paths.
    static void sendFileWithPaths(const QStringList& paths);
    static void newEmailWithContacts(const QString& recipient, const QString& subject);
    // "A.pdf   B.pdf".
    static QString subjectForPaths(const QStringList& paths);
};

// What a dragged page thumbnail puts on the clipboard besides itself: the document's file URL
// and the dragged item's archived index path under "dav.local.draggedtypes".
class ZQFilePromiseProvider {
public:
    static inline const QString kDraggedType = QStringLiteral("dav.local.draggedtypes");

    // The user info: "url" (the document's file URL) and "indexPath" (archived).
    explicit ZQFilePromiseProvider(const QVariant& userInfo) : m_userInfo(userInfo) {}
    // The file-URL type, then the dragged type.
    static QStringList zqSupportTypes();
    QStringList writableTypes() const { return zqSupportTypes(); }
    // The data for a type: the file URL for "text/uri-list", the archived index path for the
    // dragged type; none otherwise or when the user info holds no such entry.
    std::optional<QByteArray> pasteboardPropertyListForType(const QString& type) const;
    // A drag's data with every type that has data.
    QMimeData* mimeData() const;

private:
    QVariant m_userInfo;
};

namespace ZQSmallUtilities {

// A picture of the file at the size: a PDF's first page, else the desktop's icon for its type
// (the generic one for a missing file).
QImage previewForFileWithPath(const QString& path, const QSizeF& size, bool asIcon);
// A new empty folder in the app's private temporary folder (mode 0700); its path in any case.
QString uniqueFolderURL();
// Asks where to save, writes a one-page blank A4 document there and opens it.
void createBlankPDFDocument();

bool isNSNULL(const QVariant& value);
// Lists and dictionaries without null entries (nested ones too); anything else as it is.
QVariant filterNullObject(const QVariant& value);
// Type 0 keeps the elements at even positions, type 1 those at odd ones; any other leaves all.
void subArrayWithType(QVariantList& list, int type);
// "zh_CN" or "zh-Hans" first among the app's preferred languages.
bool currentisLanguageHans(const QStringList& preferredLanguages);
bool currentisLanguageHans();
// Two lower-case hexadecimal digits per byte.
QStringList hexStrings(const QByteArray& data);

}  // namespace ZQSmallUtilities

class SKInspectPublicTool {
public:
    static bool currentisLanguageHans() { return ZQSmallUtilities::currentisLanguageHans(); }
};

// A generic marker class; nothing makes one.
template <class T>
class ZQMemorandumPattern {};

class ZQGeometry {
public:
    static QPointF centerPoint(const QRectF& rect) { return rect.center(); }
};
