// The searchable PDF of recognised page images.

#include "ocr/engine/ZQGOCRManager.h"

#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace {

bool hasWideScript(const QString& text)
{
    for (const QChar c : text) {
        const auto script = c.script();
        if (script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana ||
            script == QChar::Script_Hangul)
            return true;
    }
    return false;
}

}  // namespace

QString ZQGOCRManager::searchableFontFamily(const QString& text)
{
    // Installed faces that the engine embeds with their ToUnicode maps; a Han text takes a face
    // that holds its characters.
    static const QStringList families = QFontDatabase::families();
    if (hasWideScript(text)) {
        for (const char* wide : {"WenQuanYi Zen Hei", "Droid Sans Fallback", "Noto Sans CJK SC"})
            if (families.contains(QLatin1String(wide)))
                return QLatin1String(wide);
    }
    return families.contains(QLatin1String("DejaVu Sans")) ? QStringLiteral("DejaVu Sans") : QFont().family();
}

int ZQGOCRManager::fittingFontSize(const QString& text, const QSizeF& box, const QString& family)
{
    int low = 1, high = 127, best = 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        QFont font(family);
        font.setPixelSize(mid);  // one pixel a point
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(text) <= box.width() && metrics.height() <= box.height()) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return best;
}

bool ZQGOCRManager::createPDFFile(const QString& path, const QList<ZQSearchablePage>& pages, double scale,
                                  uint64_t type) const
{
    if (pages.isEmpty() || !(scale > 0))
        return false;
    auto document = TPDFDocument::create();
    if (!document)
        return false;
    for (const ZQSearchablePage& entry : pages) {
        const QImage image(entry.imagePath);
        // A page whose image cannot be read would be blank: the file is refused instead.
        if (image.isNull())
            return false;
        const double pw = image.width(), ph = image.height();
        const double qw = imageSizeInPoints(image).width();
        const double k = (pw > 1.5 * qw ? 2.0 : 1.0) * scale;
        const QSizeF pageSize(pw / k, ph / k);
        const uint64_t index = document->pageCount();
        // With an alpha channel the kit places the picture at its own pixels over the page.
        if (!document->insertPage(pageSize, image.convertToFormat(QImage::Format_ARGB32), index))
            return false;
        auto page = document->pageAtIndex(index);
        if (!page)
            return false;
        if (!entry.results || entry.results->isEmpty())
            continue;
        const ZQGOCRResultList& runs = *entry.results;
        const double d = type == 1 ? 1.0 : k;
        for (qsizetype i = runs.size() == 1 ? 0 : 1; i < runs.size(); ++i) {
            const ZQGOCRResult& run = runs.at(i);
            const QString text = run.text.trimmed();
            const QRectF& b = run.textBounds;
            if (text.isEmpty() || b.width() <= 0 || b.height() <= 0)
                continue;
            const QRectF box(b.x() / d, pageSize.height() - (b.y() + b.height()) / d, b.width() / d, b.height() / d);
            const QString family = searchableFontFamily(text);
            QFont font(family);
            // The kit spreads the characters over the box's width: a size fitted to the box's
            // height alone leaves gaps that split the words for search and copy. A recognised
            // box is as high as the glyphs (a line of capitals: their cap height), well under
            // the face's line height, so the height may grow to twice the box's.
            font.setPointSizeF(fittingFontSize(text, QSizeF(box.width(), 2 * box.height()), family));
            page->addStringBounds(box, text, font);
        }
    }
    document->setDocumentAttributes({{QString::fromLatin1(TPDFDocumentCreatorAttribute),
                                      QCoreApplication::applicationName()}});
    QFile::remove(path);
    return document->writeToFile(path);
}
