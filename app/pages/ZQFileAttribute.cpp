/*
 * Keeps one input file's entry up to date: setting a path or password reloads its size, lock
 * state, name and picture. The page choice is worked out separately by fetchSelectPages, which
 * also writes the matching text back to the entry. A typed range is checked against the page count
 * of a second document object, from another PDF library class than the one used for the picture.
 */
#include "pages/ZQFileAttribute.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/pdf/PDFDocument.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageRangeTools.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// The row's picture of a file that its password does not open.
QImage lockIcon()
{
    QImage image(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. It
    // ends at y = 18, where the two lines carry the shackle down to the body at y = 22.
    painter.drawArc(QRectF(14, 6, 20, 24), 0, 180 * 16);
    painter.drawLine(QPointF(14, 18), QPointF(14, 22));
    painter.drawLine(QPointF(34, 18), QPointF(34, 22));
    painter.fillRect(QRectF(9, 22, 30, 22), QColor(0x80, 0x80, 0x80));
    return image;
}

}  // namespace

ZQFileAttribute::ZQFileAttribute() = default;
ZQFileAttribute::~ZQFileAttribute() = default;

void ZQFileAttribute::setFilePath(const QString& path)
{
    m_filePath = path;
    reloadData();
}

void ZQFileAttribute::setPassword(const QString& password)
{
    m_password = password;
    reloadData();
}

void ZQFileAttribute::reloadData()
{
    // Without a path the old values stay as they are.
    if (m_filePath.isEmpty())
        return;
    const QFileInfo info(m_filePath);
    m_fileSize = info.exists() ? double(info.size()) : 0;

    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(m_filePath);
    if (document && document->error() && !document->isLocked())
        document = nullptr;  // not a PDF the kit could read
    if (document) {
        // Tried even with an empty password; whether the document is still locked afterwards
        // decides between the lock picture and the first page.
        document->unlockWithPassword(m_password);
        m_isLocked = document->isLocked();
    } else {
        m_isLocked = false;
    }
    m_pdfDocument = document;

    // The original path, if set, gives the shown name. Setting it does not reload, so it has to
    // come before setFilePath or setPassword to take effect.
    m_fileName = QFileInfo(m_oriFilePath.value_or(m_filePath)).fileName();
    m_fileSizeString = fileSizeString(float(m_fileSize));

    if (m_isLocked) {
        m_fileImage = lockIcon();
    } else {
        std::shared_ptr<TPDFPage> page = m_pdfDocument ? m_pdfDocument->pageAtIndex(0) : nullptr;
        m_fileImage = page ? page->thumbnailOfSize(page->size()) : QImage();
    }
}

// Starts at K even for small files: 512 bytes give "0.5 K" and 5033165 bytes give 4915.2 K, shown
// as "4.8 M".
QString ZQFileAttribute::fileSizeString(float bytes)
{
    const float k = bytes / 1024.0f;
    float value = k;
    QChar unit = 'K';
    if (k >= 1024.0f) {
        if (k < 1048576.0f) {
            value = k / 1024.0f;
            unit = 'M';
        } else {
            value = k / 1048576.0f;
            unit = 'G';
        }
    }
    return localNumberText(double(value), 1) + QLatin1Char(' ') + unit;
}

// Opens the file anew on each call unless a document was set. A file that cannot be opened counts
// as one page.
int64_t ZQFileAttribute::rangePageCount() const
{
    std::shared_ptr<orlo::PDFDocument> document = m_myPDFDocument;
    if (!document)
        document = orlo::PDFDocument::open(m_filePath);
    if (!document)
        return 1;
    if (document->isLocked())
        document->unlockWithPassword(m_password);
    return document->pageCount();
}

// With bAllPage set the text is ignored and the range counts as valid.
bool ZQFileAttribute::isInvalidString(const QString& text)
{
    const int64_t pageCount = rangePageCount();
    if (m_bAllPage) {
        m_selectPages.clear();
        for (int64_t page = 1; page <= pageCount; ++page)
            m_selectPages.push_back(page);
        return false;
    }
    const QList<int64_t> pages = ZQPageRangeTools::pageIndexes(text, pageCount);
    m_selectPages.assign(pages.begin(), pages.end());
    return m_selectPages.empty();
}

std::vector<int64_t> ZQFileAttribute::fetchSelectPages()
{
    if (!m_pdfDocument)
        return {};
    if (m_pdfDocument->isLocked())
        m_pdfDocument->unlockWithPassword(m_password);
    m_selectPages.clear();
    const int64_t pageCount = int64_t(m_pdfDocument->pageCount());
    // Also overwrites the range text: with 5 pages, a start of 1 gives "1,3,5" and a start of 2
    // gives "2,4". A range typed earlier is lost.
    const auto every = [&](int64_t first) {
        QStringList numbers;
        for (int64_t page = first; page <= pageCount; page += 2) {
            m_selectPages.push_back(page);
            numbers << QString::number(page);
        }
        m_pagesString = numbers.join(',');
    };
    switch (m_pagesType) {
    case AllPages:
        for (int64_t page = 1; page <= pageCount; ++page)
            m_selectPages.push_back(page);
        m_pagesString = QStringLiteral("1-%1").arg(pageCount);
        break;
    case OddPages:
        every(1);
        break;
    case EvenPages:
        every(2);
        break;
    default:
        if (isInvalidString(m_pagesString))
            return {};
        // Pages come back in ascending order, however the range was typed.
        if (!m_bAllPage)
            std::sort(m_selectPages.begin(), m_selectPages.end());
        break;
    }
    return m_selectPages;
}
