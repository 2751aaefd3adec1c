// The document's annotations written to and read from XFDF and FDF files, through the engine's
// exchange; the kit does the file work so that a failure can say why.
#include "document/TPDFDocument.h"

#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <climits>

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

int engineFormat(TPDFDocument::AnnotationExchangeFormat format)
{
    return format == TPDFDocument::AnnotationExchangeFormat::XFDF ? VTQ_FDFFORMAT_XFDF : VTQ_FDFFORMAT_FDF;
}

QString formatName(TPDFDocument::AnnotationExchangeFormat format)
{
    return format == TPDFDocument::AnnotationExchangeFormat::XFDF ? QStringLiteral("XFDF") : QStringLiteral("FDF");
}

Error exchangeError(TPDFAnnotationExchangeError code, const QString& message)
{
    return Error{QString::fromLatin1(TPDFAnnotationExchangeErrorDomain), code, message};
}

}  // namespace

TPDFDocument::AnnotationExchangeFormat TPDFDocument::annotationExchangeFormatForPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("fdf"), Qt::CaseInsensitive) == 0
               ? AnnotationExchangeFormat::FDF
               : AnnotationExchangeFormat::XFDF;
}

qint64 TPDFDocument::maxAnnotationFileSize() { return static_cast<qint64>(kVTQExchangeFileLimit); }

std::optional<Error> TPDFDocument::exportAnnotations(const QString& path, AnnotationExchangeFormat format,
                                                     bool allAnnotations) const
{
    if (!m_document)
        return exchangeError(TPDFAnnotationExchangeErrorNoDocument, QStringLiteral("No document is open."));
    std::string text;
    onEngine([&] {
        text = VTQExprotAnnotaitons(m_document, nullptr, engineFormat(format),
                                    allAnnotations ? VTQ_EXCHANGE_ALL : VTQ_EXCHANGE_MARKUPS);
    });
    if (text.empty())
        return exchangeError(TPDFAnnotationExchangeErrorFormat,
                             QStringLiteral("The annotations could not be written as %1.").arg(formatName(format)));
    // A temporary file beside the target takes the text and replaces the target only when all
    // of it is on disk.
    QSaveFile file(path);
    const auto fileError = [&](const QString& error) {
        return exchangeError(TPDFAnnotationExchangeErrorFile,
                             QStringLiteral("%1 could not be written: %2").arg(QFileInfo(path).fileName(), error));
    };
    if (path.isEmpty())
        return fileError(QStringLiteral("No file was chosen."));
    if (QFileInfo(path).isDir())
        return fileError(QStringLiteral("A folder of that name is in the way."));
    if (!file.open(QIODevice::WriteOnly))
        return fileError(file.errorString());
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return fileError(error);
    }
    if (!file.commit())
        return fileError(file.errorString());
    return std::nullopt;
}

std::optional<Error> TPDFDocument::importAnnotations(const QString& path, AnnotationExchangeFormat format)
{
    if (!m_document)
        return exchangeError(TPDFAnnotationExchangeErrorNoDocument, QStringLiteral("No document is open."));
    QFile file(path);
    const auto fileError = [&](const QString& error) {
        return exchangeError(TPDFAnnotationExchangeErrorFile,
                             QStringLiteral("%1 could not be read: %2").arg(QFileInfo(path).fileName(), error));
    };
    if (QFileInfo(path).isDir())
        return fileError(QStringLiteral("It is a folder."));
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file.errorString());
    // The size is known before anything is read: a file past the limit is refused unread, and
    // one that grows meanwhile is read no further than the limit.
    const qint64 limit = maxAnnotationFileSize();
    if (file.size() > limit) {
        const QLocale locale;
        return exchangeError(TPDFAnnotationExchangeErrorTooLarge,
                             QStringLiteral("%1 is not imported: at %2 it is larger than the %3 an annotation file "
                                            "may have.")
                                 .arg(QFileInfo(path).fileName(), locale.formattedDataSize(file.size()),
                                      locale.formattedDataSize(limit)));
    }
    bool imported = false;
    if (format == AnnotationExchangeFormat::XFDF) {
        // XFDF is read as a stream straight from the file, one record held at a time; the engine
        // keeps to the same limit should the file grow meanwhile.
        file.close();
        const QByteArray local = QFile::encodeName(path);
        onEngine([&] { imported = VTQImportAnnotaitons(m_document, local.constData(), nullptr, VTQ_FDFFORMAT_XFDF); });
    } else {
        const QByteArray bytes = file.read(limit + 1);
        if (file.error() != QFileDevice::NoError)
            return fileError(file.errorString());
        if (bytes.size() > limit || bytes.size() > INT_MAX)
            return exchangeError(TPDFAnnotationExchangeErrorTooLarge,
                                 QStringLiteral("%1 is not imported: it grew past the %2 an annotation file may have "
                                                "while it was read.")
                                     .arg(QFileInfo(path).fileName(), QLocale().formattedDataSize(limit)));
        onEngine([&] {
            imported = VTQImportAnnotaitons(m_document, bytes.constData(), static_cast<int>(bytes.size()),
                                            VTQ_FDFFORMAT_FDF);
        });
    }
    if (!imported)
        return exchangeError(TPDFAnnotationExchangeErrorFormat,
                             QStringLiteral("%1 holds no annotations in %2 form.")
                                 .arg(QFileInfo(path).fileName(), formatName(format)));
    for (const auto& [index, page] : m_pages)
        if (page && page->annotations())
            page->reloadAnnotations();
    setIsNewModified(true);
    return std::nullopt;
}
