/*
 * Turns zero-based page and image indexes into one-based file names.
 */
#include "conversion/PDFConvertObject.h"

#include "document/TPDFDocument.h"

#include <QFileInfo>

QString PDFConvertObject::imageFileName(int64_t pageIndex, int64_t imageIndex) const
{
    const QString base = document ? QFileInfo(document->documentURL().value_or(QString())).completeBaseName() : QString();
    // One arg() call fills all places together, so a "%2" inside the base name survives.
    return QStringLiteral("%1_Page%2_%3").arg(base, QString::number(pageIndex + 1), QString::number(imageIndex + 1));
}
