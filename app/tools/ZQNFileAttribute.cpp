/*
 * Keeps one file's details and its page choice in step with the file on disk. Setting the path or
 * the password reloads everything: the document is opened, unlocked if the password fits, and its
 * name, size and thumbnail are derived. The page choice is worked out later, on request, from the
 * kind of choice, the range text and the document's page count. Both the validity check and the
 * fetch rewrite the same page list, so it reflects whichever ran last.
 */
#include "tools/ZQNFileAttribute.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "tools/ZQFileUtilities.h"
#include "tools/ZQPageRangeTools.h"

#include <QFileInfo>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// The row's picture of a file that its password does not open.
QImage lockIcon()
{
    // The angles of drawArc are sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. Its ends lie at (14, 18) and (34, 18), where the two lines carry on down to the
    // body's top edge at 22.
    QImage image(QSize(48, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
    painter.drawArc(QRectF(14, 6, 20, 24), 0, 180 * 16);
    painter.drawLine(QPointF(14, 18), QPointF(14, 22));
    painter.drawLine(QPointF(34, 18), QPointF(34, 22));
    painter.fillRect(QRectF(9, 22, 30, 22), QColor(0x80, 0x80, 0x80));
    return image;
}

}  // namespace

void ZQNFileAttribute::setFilePath(const QString& path)
{
    filePath = path;
    reloadData();
}

void ZQNFileAttribute::setPassword(const QString& text)
{
    password = text;
    reloadData();
}

void ZQNFileAttribute::reloadData()
{
    // Without a path nothing is touched, so a password may be set before the path and is used once
    // the path arrives.
    if (filePath.isEmpty())
        return;
    const QFileInfo info(filePath);
    fileSize = info.exists() ? double(info.size()) : 0;

    std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(filePath);
    // A locked document may report an error too. It is kept, so that a password set later can
    // still open it.
    if (document && document->error() && !document->isLocked())
        document = nullptr;  // not a PDF the kit could read
    if (document) {
        document->unlockWithPassword(password.value_or(QString()));
        isLocked = document->isLocked();
    } else {
        isLocked = false;
    }
    pdfDocument = document;

    // A converted entry shows its source's name. `oriFilePath` is read only here, so a change to
    // it reaches `fileName` at the next reload.
    fileName = QFileInfo(oriFilePath.value_or(filePath)).fileName();
    fileSizeString = shortFileSizeString(float(fileSize));

    if (isLocked) {
        fileImage = lockIcon();
    } else {
        // Page indexes of the document start at 0, unlike the 1-based `selectPages`. Without a
        // document or a first page the image is null.
        std::shared_ptr<TPDFPage> page = pdfDocument ? pdfDocument->pageAtIndex(0) : nullptr;
        fileImage = page ? page->thumbnailOfSize(page->size()) : QImage();
    }
}

int64_t ZQNFileAttribute::rangePageCount() const
{
    // The entry's document, else one opened from the file for this check alone.
    std::shared_ptr<TPDFDocument> document = pdfDocument;
    if (!document && !filePath.isEmpty())
        document = TPDFDocument::createWithURL(filePath);
    // A count of 0 makes every typed range invalid, since any page number lies past it.
    if (!document)
        return 0;
    if (document->isLocked())
        document->unlockWithPassword(password.value_or(QString()));
    return int64_t(document->pageCount());
}

bool ZQNFileAttribute::isInvalidString(const QString& text)
{
    const int64_t count = rangePageCount();
    selectPages.clear();
    // With `bAllPage` the text is not looked at, and the answer is "valid" whatever it holds.
    if (bAllPage) {
        for (int64_t page = 1; page <= count; ++page)
            selectPages << page;
        return false;
    }
    selectPages = ZQPageRangeTools::pageIndexes(text, count);
    return selectPages.isEmpty();
}

QList<int64_t> ZQNFileAttribute::fetchSelectPages()
{
    if (!pdfDocument)
        return {};
    if (pdfDocument->isLocked())
        pdfDocument->unlockWithPassword(password.value_or(QString()));
    selectPages.clear();
    const int64_t count = int64_t(pdfDocument->pageCount());
    // The fixed kinds also overwrite `pagesString` with the pages they stand for: all of 12 pages
    // give "1-12", the even ones of 5 give "2,4".
    switch (pagesType) {
    case allPage:
        for (int64_t page = 1; page <= count; ++page)
            selectPages << page;
        pagesString = QStringLiteral("1-") + QString::number(count);
        break;
    case oddPage:
    case evenPage: {
        QStringList numbers;
        for (int64_t page = pagesType == oddPage ? 1 : 2; page <= count; page += 2) {
            selectPages << page;
            numbers << QString::number(page);
        }
        pagesString = numbers.join(QLatin1Char(','));
        break;
    }
    default:
        // Here `pagesString` is the input, and isInvalidString fills `selectPages` in typed order.
        // Sorting turns "5,1-2" from 5, 1, 2 into 1, 2, 5; a refused text leaves the list empty.
        if (!isInvalidString(pagesString) && !bAllPage)
            std::sort(selectPages.begin(), selectPages.end());
        break;
    }
    return selectPages;
}
