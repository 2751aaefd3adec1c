#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QTextDocumentFragment>

#include <optional>

// Three helpers with no state: texts laid out as PDF pages, where a window lies on its screen,
// and a text without the white space around it.
class ZQOCTool {
public:
    // A4 pages (595 × 842 points) with 20 points round the text; each text starts on a page of
    // its own and runs over as many as it needs. The document's creator is "OrloPDF". No texts
    // give a document without pages.
    static QByteArray convertStringsToPDFWithString(const QList<QTextDocumentFragment>& strings);
    // The window's frame in its screen's coordinates (origin at the screen's top left), found
    // through the window system (X11); `bounds` when the window is not found or the platform
    // gives no frames of other programs' windows (Wayland).
    static QRectF localCropRectForWindow(quint32 windowNumber, const QRectF& bounds);
    // The text without leading and trailing white space and line breaks; none when nothing is
    // left.
    static std::optional<QTextDocumentFragment> transformAttr(const QTextDocumentFragment& text);
};
