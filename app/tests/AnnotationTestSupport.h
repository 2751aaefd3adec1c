#pragma once

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStringList>

namespace annotest {

inline orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

// What a new process reads: the settings file is written out, read back by a fresh reader, and
// the values it gives replace the ones held in memory.
inline void reopenStore(const QStringList& keys)
{
    store().synchronize();
    QSettings fresh(store().fileName(), QSettings::IniFormat);
    for (const QString& key : keys)
        store().setValue(key, fresh.value(key));
}

inline QStringList defaultKeys()
{
    QStringList keys;
    for (const auto& row : TPDFAnnotationDefaults::table())
        if (!keys.contains(row.key))
            keys.append(row.key);
    return keys;
}

inline void clearKeys(const QStringList& keys)
{
    for (const QString& key : keys)
        store().remove(key);
}

}  // namespace annotest

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>

namespace annotest {

// A new document with one page of the given size.
inline std::shared_ptr<TPDFDocument> documentWithPage(double width = 612, double height = 792)
{
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(width, height), 0);
    return document;
}

// A bound annotation of the class, on the document's first page when `onPage`.
template <class Kind>
std::shared_ptr<Kind> make(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds, bool onPage = true)
{
    auto annotation = std::make_shared<Kind>();
    if (!annotation->initWithDocument(document))
        return nullptr;
    // A first placement grows the rectangle by the border width: the second puts it exactly.
    annotation->setBounds(bounds);
    annotation->setBounds(bounds);
    if (onPage)
        document->pageAtIndex(0)->addAnnotation(annotation);
    return annotation;
}

// An image whose painter draws page points (y up) at `scale` pixels each.
struct PageImage {
    QImage image;
    double scale;
    PageImage(int width, int height, double s) : image(int(width * s), int(height * s), QImage::Format_ARGB32), scale(s)
    {
        image.fill(Qt::white);
    }
    // The painter maps page space onto the image.
    void begin(QPainter& painter)
    {
        painter.begin(&image);
        painter.translate(0, image.height());
        painter.scale(scale, -scale);
    }
    QColor at(const QPointF& page) const
    {
        const int x = int(std::floor(page.x() * scale)), y = int(std::floor(image.height() - page.y() * scale));
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() ? image.pixelColor(x, y) : QColor();
    }
    // Whether a pixel within one pixel of the page point has the colour (within a small
    // tolerance on each channel).
    bool near(const QPointF& page, const QColor& color, int tolerance = 40) const
    {
        const int cx = int(std::floor(page.x() * scale)), cy = int(std::floor(image.height() - page.y() * scale));
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x) {
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                    continue;
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance &&
                    std::abs(c.blue() - color.blue()) <= tolerance)
                    return true;
            }
        return false;
    }
    // Whether every pixel within one pixel of the page point is still white.
    bool blank(const QPointF& page) const
    {
        const int cx = int(std::floor(page.x() * scale)), cy = int(std::floor(image.height() - page.y() * scale));
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                    image.pixelColor(x, y) != QColor(Qt::white))
                    return false;
        return true;
    }
};

// A white page image of the size with what `draw` paints into it in page space.
inline PageImage painted(int width, int height, double scale, const std::function<void(QPainter&)>& draw)
{
    PageImage image(width, height, scale);
    QPainter painter;
    image.begin(painter);
    draw(painter);
    painter.end();
    return image;
}

}  // namespace annotest

#include "support/FixtureFolder.h"

#include <string>
#include <vector>

namespace annotest {

// A one-page PDF (612 by 792) whose page lists the given annotation dictionaries, numbered from
// object 4 on, with a correct cross-reference table.
inline QByteArray pdfWithAnnotations(const std::vector<std::string>& annotations)
{
    std::string annots;
    for (size_t i = 0; i < annotations.size(); ++i)
        annots += std::to_string(4 + i) + " 0 R ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>",
    };
    objects.insert(objects.end(), annotations.begin(), annotations.end());
    return QByteArray::fromStdString(orlo::test::pdfFromObjects(objects));
}

}  // namespace annotest
