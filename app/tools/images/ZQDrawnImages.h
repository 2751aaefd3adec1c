#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPicture>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// Draws into the destination rectangle (origin (0, 0), the image's size in points) with y up;
// answers whether it drew. A missing handler draws nothing.
using ZQDrawingHandler = std::function<bool(QPainter& painter, const QRectF& destination)>;

// An image drawn in code, of a fixed size in points: handler-backed (drawn whenever it is shown),
// bitmap (one representation per backing scale, drawn when made) or vector (a one-page PDF made
// when made). A template image is shown tinted: only its alpha counts.
class ZQDrawnImage {
public:
    enum class Form { handler, bitmap, vector };

    Form form() const { return m_form; }
    QSizeF size() const { return m_size; }
    const QList<QImage>& representations() const { return m_representations; }
    // The one-page PDF of a vector image.
    const QByteArray& pdfData() const { return m_pdfData; }
    bool isTemplate() const { return m_template; }
    void setTemplate(bool on) { m_template = on; }
    QString name() const { return m_name; }

    // A bitmap at the backing scale: the representation that suits it (a bitmap image), else the
    // image drawn afresh at that scale.
    QImage representation(qreal scale) const;
    // Draws the image into the rectangle (y down, as widgets draw); a template in `tint`.
    void draw(QPainter& painter, const QRectF& target, const QColor& tint = Qt::black) const;
    QIcon icon(const QColor& tint = Qt::black) const;

private:
    friend class ZQDrawnImages;
    Form m_form = Form::bitmap;
    QSizeF m_size;
    QList<QImage> m_representations;
    QByteArray m_pdfData;
    QPicture m_picture;
    ZQDrawingHandler m_handler;
    bool m_template = false;
    QString m_name;
};

using ZQDrawnImagePtr = std::shared_ptr<ZQDrawnImage>;

// The constructors and the catalogue of named images. Images drawn while the app runs (the
// text-alignment and sidebar-selector images, when a browser window loads) are made by their
// makers; every other family is made on the first lookup of one of its names. GUI thread.
class ZQDrawnImages {
public:
    static ZQDrawnImagePtr imageWithSize(const QSizeF& size, ZQDrawingHandler handler);
    static ZQDrawnImagePtr bitmapImageWithSize(const QSizeF& size, qreal scale, const ZQDrawingHandler& handler);
    // Representations at scale 1 and then 2: the handler runs twice, in that order.
    static ZQDrawnImagePtr bitmapImageWithSize(const QSizeF& size, const ZQDrawingHandler& handler);
    static ZQDrawnImagePtr PDFImageWithSize(const QSizeF& size, const ZQDrawingHandler& handler);
    static ZQDrawnImagePtr cursorImageWithSize(const QSizeF& size, const ZQDrawingHandler& handler)
    {
        return bitmapImageWithSize(size, handler);
    }
    // A 20-point line icon drawn at twice its size: the painter comes with the icons' grey round
    // pen of 2.5 and smoothing on, over a clear 40 x 40 picture.
    static QImage lineIcon(const std::function<void(QPainter&)>& draw);

    // Registers the image under the name; an earlier image of that name stays valid for whoever
    // holds it.
    static void setName(const ZQDrawnImagePtr& image, const QString& name);
    // The image registered under the name, making its family first when none is; null for a
    // name no family draws.
    static ZQDrawnImagePtr imageNamed(const QString& name);
    // Whether the name is registered now (no family is made for it).
    static bool isRegistered(const QString& name);

    // The makers: each draws its table and registers it by name, again on every run.
    static void makeToolbarImages();
    static void makeToolbarTemplateImages();
    static void makeOtherToolbarImages();
    static void makeNoteImages();
    static void makeNoteTemplateImages();
    static void makeAdornImages();
    static void makeTextAlignImages();
    static void makeCursorImages();
    static void makeRemoteStateImages();
    // Notes, toolbar, other toolbar, sidebar selectors, text alignment, cursors, remote states.
    static void makeImages();
    // The app's own drawn images: "ZQFileIcon", "ZQImageNameWhiteClose", "ZQImageNameHomePDFToExcel",
    // "ZQImageNameBookmarkIcon".
    static void makeAppImages();

    // The names each family registers, in registration order.
    static QStringList toolbarImageNames();
    static QStringList toolbarTemplateImageNames();
    static QStringList otherToolbarImageNames();
    static QStringList noteImageNames();
    static QStringList adornImageNames();
    static QStringList textAlignImageNames();
    static QStringList cursorImageNames();
    static QStringList remoteStateImageNames();
    static QStringList appImageNames();

    // The platform's open-hand cursor picture the hand-with-bar cursors are drawn over; tests
    // give one of another size. None restores the app's own.
    static void setOpenHandCursorImage(std::optional<QImage> image, std::optional<QImage> closed = std::nullopt);
};

// A shadow in force for what the drawing helpers below draw with the painter, until the state
// saved before it is restored through ZQShadow::save/restore (which also save and restore the
// painter). Offsets are in points, y up.
struct ZQShadow {
    QColor color;
    double blurRadius = 0;
    QPointF offset;

    static void setShadowWithColor(QPainter& painter, const QColor& color, double blurRadius, const QPointF& offset);
    static void setShadowWithColor(QPainter& painter, const QColor& color, double blurRadius, double yOffset)
    {
        setShadowWithColor(painter, color, blurRadius, QPointF(0, yOffset));
    }
    // The same under the name the path extensions use.
    static void setCurrentShadow(QPainter& painter, const QColor& color, double blurRadius, const QPointF& offset)
    {
        setShadowWithColor(painter, color, blurRadius, offset);
    }
    static void setCurrentShadow(QPainter& painter, const QColor& color, double blurRadius, double yOffset)
    {
        setShadowWithColor(painter, color, blurRadius, yOffset);
    }
    static std::optional<ZQShadow> current(QPainter& painter);
    static void clear(QPainter& painter);
    static void save(QPainter& painter);
    static void restore(QPainter& painter);
};

// Fill and stroke with the painter's current shadow, if any, under the shape.
void zqFillPath(QPainter& painter, const QPainterPath& path, const QBrush& brush);
void zqStrokePath(QPainter& painter, const QPainterPath& path, const QPen& pen);
// The shadow alone of a shape drawn by `draw`.
void zqDrawShadow(QPainter& painter, const ZQShadow& shadow, const std::function<void(QPainter&)>& draw);
