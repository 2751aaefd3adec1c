#pragma once

#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "annotations/TPDFAnnotation.h"
#include "page/TPDFPage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kittest {

inline void expectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.x(), expected.x(), 1e-3);
    EXPECT_NEAR(got.y(), expected.y(), 1e-3);
    EXPECT_NEAR(got.width(), expected.width(), 1e-3);
    EXPECT_NEAR(got.height(), expected.height(), 1e-3);
}

// The numbers of a qpdf array.
inline std::vector<double> numbersOf(const QJsonValue& value)
{
    std::vector<double> out;
    for (const auto& v : value.toArray())
        out.push_back(v.toDouble());
    return out;
}

// One annotation dictionary of a file as qpdf reads it: its object ("obj:12 0 R") and entries.
struct FileAnnotation {
    std::string id;
    QJsonObject dict;
};

// qpdf's view of a written file's objects.
inline QJsonObject objectsInFile(const std::filesystem::path& file)
{
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", file.string()});
    const QJsonArray parts = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("qpdf").toArray();
    return parts.size() > 1 ? parts.at(1).toObject() : QJsonObject();
}

// The dictionaries that the pages' /Annots name, in page and list order.
inline std::vector<FileAnnotation> annotationsInFile(const std::filesystem::path& file)
{
    const QJsonObject objects = objectsInFile(file);
    std::vector<FileAnnotation> found;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject dict = it.value().toObject().value("value").toObject();
        if (dict.value("/Type").toString() != "/Page")
            continue;
        for (const auto& ref : dict.value("/Annots").toArray()) {
            const std::string id = "obj:" + ref.toString().toStdString();
            found.push_back({id, objects.value(QString::fromStdString(id)).toObject().value("value").toObject()});
        }
    }
    return found;
}

// The dictionary an entry refers to ("12 0 R").
inline QJsonObject referredDict(const std::filesystem::path& file, const QJsonValue& ref)
{
    return objectsInFile(file).value("obj:" + ref.toString()).toObject().value("value").toObject();
}

// A 612 × 792 page with the annotation dictionaries (objects 100 on), further page entries and
// further objects the annotations refer to (numbered on after them), opened.
struct BlankDocument {
    orlo::test::FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFPage> page;
    explicit BlankDocument(const std::vector<std::string>& annots = {}, const std::string& pageEntries = "",
                           const std::vector<std::string>& extra = {})
    {
        std::string list;
        std::vector<std::string> objects;
        for (size_t i = 0; i < annots.size(); ++i) {
            list += std::to_string(100 + i) + " 0 R ";
            objects.push_back("<</Type/Annot" + annots[i] + ">>");
        }
        objects.insert(objects.end(), extra.begin(), extra.end());
        const std::string entries =
            "/MediaBox[0 0 612 792]" + pageEntries + (annots.empty() ? std::string() : "/Annots[" + list + "]");
        document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {entries}, objects)));
        page = document ? document->pageAtIndex(0) : nullptr;
    }
    // Saved, checked by qpdf, and the dictionaries as qpdf reads them.
    std::vector<FileAnnotation> save(const std::string& name = "out.pdf")
    {
        const auto out = folder.file(name);
        EXPECT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        return annotationsInFile(out);
    }
    // The saved file opened again: its annotations wrapped anew.
    std::vector<std::shared_ptr<TPDFAnnotation>> reread(const std::string& name = "out.pdf")
    {
        reopened = TPDFDocument::createWithURL(qpath(folder.file(name)));
        return reopened ? reopened->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})
                        : std::vector<std::shared_ptr<TPDFAnnotation>>{};
    }
    std::shared_ptr<TPDFDocument> reopened;
};

// A page-space painter (y up) over a white 300 × 300 page at `scale` pixels per point.
struct Canvas {
    double scale;
    QImage image;
    QPainter painter;
    QRectF view;
    explicit Canvas(double s = 4, QColor background = Qt::white, QRectF shown = QRectF(0, 0, 300, 300))
        : scale(s), image(int(shown.width() * s), int(shown.height() * s), QImage::Format_ARGB32_Premultiplied),
          view(shown)
    {
        image.fill(background);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-view.x() * s, (view.y() + view.height()) * s);
        painter.scale(s, -s);
    }
    QColor at(QPointF p)
    {
        if (painter.isActive())
            painter.end();
        return image.pixelColor(int((p.x() - view.x()) * scale), int((view.y() + view.height() - p.y()) * scale));
    }
    // The page-space box of the pixels close to `ink`; empty when there are none.
    QRectF inkBounds(QColor ink, int tolerance = 150)
    {
        if (painter.isActive())
            painter.end();
        int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - ink.red()) + std::abs(c.green() - ink.green()) + std::abs(c.blue() - ink.blue()) >=
                    tolerance)
                    continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        if (x1 < 0)
            return {};
        return QRectF(view.x() + x0 / scale, view.y() + view.height() - (y1 + 1) / scale, (x1 - x0 + 1) / scale,
                      (y1 - y0 + 1) / scale);
    }
};

inline bool near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < tolerance;
}

inline std::string describe(QColor c) { return c.name(QColor::HexArgb).toStdString(); }

// What a drawing may not leave changed behind it.
struct PainterState {
    QTransform transform;
    QPen pen;
    QBrush brush;
    QPainter::CompositionMode mode;
    double opacity;
    QPainter::RenderHints hints;
    bool clipping;
    explicit PainterState(const QPainter& p)
        : transform(p.transform()), pen(p.pen()), brush(p.brush()), mode(p.compositionMode()), opacity(p.opacity()),
          hints(p.renderHints()), clipping(p.hasClipping())
    {
    }
    bool operator==(const PainterState& o) const
    {
        return transform == o.transform && pen == o.pen && brush == o.brush && mode == o.mode && opacity == o.opacity &&
               hints == o.hints && clipping == o.clipping;
    }
};

// Draws and checks that the painter comes back as it was.
inline void drawChecked(TPDFAnnotation& annotation, Canvas& canvas)
{
    const PainterState before(canvas.painter);
    annotation.drawWithBox(0, &canvas.painter);
    EXPECT_TRUE(PainterState(canvas.painter) == before) << "painter state changed";
}

}  // namespace kittest
