// The document's annotations and form data written to and read from XFDF and FDF files, through
// the engine's exchange; the entries that answer with an error do the file work so that a failure
// can say why.
#include "document/TPDFDocument.h"

#include "annotations/TPDFWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "fonts/TPDFFontManage.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/exchange/VTQXFDFExchange.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/page/VTQPDFPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Waits until the task has run on the engine's queue. Callers rely on that wait: their lambdas
// capture locals by reference, and the results are read on the very next line.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

int engineFormat(TPDFDocument::AnnotationExchangeFormat format)
{
    return format == TPDFDocument::AnnotationExchangeFormat::XFDF ? VTQ_FDFFORMAT_XFDF : VTQ_FDFFORMAT_FDF;
}

QString formatName(TPDFDocument::AnnotationExchangeFormat format)
{
    return format == TPDFDocument::AnnotationExchangeFormat::XFDF ? QStringLiteral("XFDF") : QStringLiteral("FDF");
}

// One domain covers all failures of these exchanges, so a caller tells them apart by code: no
// document, format, file or too large.
Error exchangeError(TPDFAnnotationExchangeError code, const QString& message)
{
    return Error{QString::fromLatin1(TPDFAnnotationExchangeErrorDomain), code, message};
}

}  // namespace

// Goes by the file name alone, never by the content. Only the last suffix counts and its case does
// not: "a.FDF" gives FDF, while "a.fdf.xml" and a name without a suffix give XFDF.
TPDFDocument::AnnotationExchangeFormat TPDFDocument::annotationExchangeFormatForPath(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("fdf"), Qt::CaseInsensitive) == 0
               ? AnnotationExchangeFormat::FDF
               : AnnotationExchangeFormat::XFDF;
}

qint64 TPDFDocument::maxAnnotationFileSize() { return static_cast<qint64>(kVTQExchangeFileLimit); }

// An empty result means success. The whole text is built in memory before the path is looked at,
// so a document the engine cannot write is reported as a format error even when the path is bad
// too.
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
    // Empty text is how a failed export shows here. Returning now, before the save file is opened,
    // leaves a file already at the path as it was.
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
    // A short write counts as a failure just as an outright error does, since the count must match
    // the size of the text exactly.
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        // The reason is copied first because cancelWriting puts its own message into errorString,
        // which would hide why the write failed.
        const QString error = file.errorString();
        file.cancelWriting();
        return fileError(error);
    }
    // Replacing the target can still fail after every byte was accepted, so success is decided
    // here and not by the write above.
    if (!file.commit())
        return fileError(file.errorString());
    return std::nullopt;
}

// Both formats pass the same checks for folder, opening and size, then part: XFDF goes to the
// engine as a path, FDF as bytes already in memory. An empty result means the file was understood,
// even if it added nothing new.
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
    // XFDF is opened here too, although the engine later reads it by path: a missing or unreadable
    // file then gives the system's reason, where the engine answers only true or false.
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file.errorString());
    // The size is known before anything is read: a file past the limit is refused unread, and
    // one that grows meanwhile is read no further than the limit.
    const qint64 limit = maxAnnotationFileSize();
    // A file of exactly the limit is still accepted.
    if (file.size() > limit) {
        const QLocale locale;
        return exchangeError(TPDFAnnotationExchangeErrorTooLarge,
                             QStringLiteral("%1 is not imported: at %2 it is larger than the %3 an annotation file "
                                            "may have.")
                                 .arg(QFileInfo(path).fileName(), locale.formattedDataSize(file.size()),
                                      locale.formattedDataSize(limit)));
    }
    bool imported = false;
    int added = 0;
    if (format == AnnotationExchangeFormat::XFDF) {
        // XFDF is read as a stream straight from the file, one record held at a time; the engine
        // keeps to the same limit should the file grow meanwhile.
        file.close();
        // The engine gets a bare pointer into this array, which stays valid because the call below
        // finishes before the array goes out of scope.
        const QByteArray local = QFile::encodeName(path);
        onEngine([&] {
            imported = VTQImportAnnotaitons(m_document, local.constData(), nullptr, VTQ_FDFFORMAT_XFDF, &added);
        });
    } else {
        // Asking for one byte more than the limit is what reveals growth. With a limit of 1000, up
        // to 1001 bytes are requested: 1000 back is acceptable, 1001 means the file grew after the
        // size check.
        const QByteArray bytes = file.read(limit + 1);
        // A failed read may just return fewer bytes, so the error state has to be asked for
        // separately.
        if (file.error() != QFileDevice::NoError)
            return fileError(file.errorString());
        // The INT_MAX bound keeps the cast to int in the engine call below from overflowing,
        // whatever the limit is set to.
        if (bytes.size() > limit || bytes.size() > INT_MAX)
            return exchangeError(TPDFAnnotationExchangeErrorTooLarge,
                                 QStringLiteral("%1 is not imported: it grew past the %2 an annotation file may have "
                                                "while it was read.")
                                     .arg(QFileInfo(path).fileName(), QLocale().formattedDataSize(limit)));
        onEngine([&] {
            imported = VTQImportAnnotaitons(m_document, bytes.constData(), static_cast<int>(bytes.size()),
                                            VTQ_FDFFORMAT_FDF, &added);
        });
    }
    if (!imported)
        return exchangeError(TPDFAnnotationExchangeErrorFormat,
                             QStringLiteral("%1 holds no annotations in %2 form.")
                                 .arg(QFileInfo(path).fileName(), formatName(format)));
    // A file whose annotations the document already holds changes nothing in it.
    if (added > 0) {
        // Page objects that already hold a list would otherwise go on showing the annotations from
        // before the import.
        reloadLoadedAnnotationLists();
        setIsNewModified(true);
    }
    return std::nullopt;
}

// --- the plain exchanges over the engine's files ---

namespace {

// The folder the engine is handed beside each path; it is made before every exchange.
QByteArray exchangeWorkFolder()
{
    const QString folder = TPDFKitConfig::cacheFolder() + QStringLiteral("/PDF/xfdf");
    // mkpath also succeeds when the folder exists, so repeating it for every exchange does no
    // harm.
    QDir().mkpath(folder);
    return QFile::encodeName(folder);
}

}  // namespace

// Reduces the error to false, so the reason is lost; call exportAnnotations where it matters. The
// scope argument is left to its declared default.
bool TPDFDocument::exportAnnotationToXFDFPath(const QString& path) const
{
    return !path.isEmpty() && m_document && !exportAnnotations(path, AnnotationExchangeFormat::XFDF);
}

// True also covers a file whose annotations were all in the document already, as importAnnotations
// reports no error for it.
bool TPDFDocument::importAnnotationFromXFDFPath(const QString& path)
{
    if (path.isEmpty() || !m_document)
        return false;
    return !importAnnotations(path, AnnotationExchangeFormat::XFDF);
}

bool TPDFDocument::exportToXFDFPath(const QString& path) const
{
    if (path.isEmpty() || !m_document)
        return false;
    const QByteArray work = exchangeWorkFolder();
    const QByteArray local = QFile::encodeName(path);
    bool written = false;
    onEngine([&] { written = m_document->ExportWidgets(local.constData(), work.constData(), std::wstring(), VTQ_FDFFORMAT_XFDF); });
    return written;
}

bool TPDFDocument::exportCustomWidget(const QStringList& names, const QString& path) const
{
    if (path.isEmpty() || !m_document)
        return false;
    const QByteArray work = exchangeWorkFolder();
    const QByteArray local = QFile::encodeName(path);
    // The list handed to the engine holds bare pointers into these arrays, so they must live until
    // the export has returned. Null names are dropped, while empty ones are passed on.
    std::vector<QByteArray> utf8;
    for (const QString& name : names)
        if (!name.isNull())
            utf8.push_back(name.toUtf8());
    std::vector<const char*> list;
    for (const QByteArray& name : utf8)
        list.push_back(name.constData());
    bool written = false;
    onEngine([&] { written = m_document->ExprotCustomWidgets(local.constData(), work.constData(), list, VTQ_FDFFORMAT_XFDF); });
    return written;
}

bool TPDFDocument::importFormFromXFDFPath(const QString& path)
{
    return importExchangeFile(path, [this](const char* local, const char* work) {
        return m_document->ImportWidgets(local, work, VTQ_FDFFORMAT_XFDF);
    });
}

bool TPDFDocument::importCustomWidgetFromXFDFPath(const QString& path)
{
    // New widgets whose text no font of the document covers draw it with the installed fallback.
    const QByteArray font = QFile::encodeName(TPDFFontManage::callbackDownPath());
    return importExchangeFile(path, [this, &font](const char* local, const char* work) {
        // The counts before the import mark where the new annotations start on each page. If a
        // page held 3 and now holds 5, the loop below visits indexes 3 and 4. This depends on the
        // import appending to the end of a page's list.
        const int pages = m_document->GetPageCount();
        std::vector<int> before(static_cast<size_t>(std::max(pages, 0)));
        for (int i = 0; i < pages; ++i)
            before[size_t(i)] = VTQPDFPage(m_document, i).GetAnnotCount();
        // Font path and font name go together: without an installed fallback both are null.
        if (!m_document->ImportCustomWidgets(local, work, font.isEmpty() ? nullptr : font.constData(),
                                             font.isEmpty() ? nullptr : "DroidSans", VTQ_FDFFORMAT_XFDF))
            return false;
        // The import places the widgets on their pages; as with every widget placed on a page,
        // each is a field of the form too, or other readers fill and list nothing.
        for (int i = 0; i < pages; ++i) {
            VTQPDFPage page(m_document, i);
            for (int a = before[size_t(i)], count = page.GetAnnotCount(); a < count; ++a) {
                // The wrapper is released after each step. Annotations that are not widgets, or
                // that fail to load, give a null cast and are skipped.
                std::unique_ptr<VTQPDFAnnotation> added(VTQPDFAnnotation::LoadAnnotation(&page, a));
                if (auto* widget = dynamic_cast<VTQPDFWidget*>(added.get()))
                    widget->AddToAcroFormFields();
            }
        }
        return true;
    });
}

// Shared frame of the two form imports. The callback runs on the engine's queue and its two paths
// are valid only during that call; the reload follows once the engine task is over.
bool TPDFDocument::importExchangeFile(const QString& path, const std::function<bool(const char*, const char*)>& import)
{
    if (path.isEmpty() || !m_document)
        return false;
    const QByteArray work = exchangeWorkFolder();
    const QByteArray local = QFile::encodeName(path);
    bool imported = false;
    onEngine([&] { imported = import(local.constData(), work.constData()); });
    if (imported)
        reloadLoadedAnnotationLists();
    setIsNewModified(true);
    return imported;
}

// Touches only pages that exist and have a loaded list; the rest hold nothing that could be out of
// date.
void TPDFDocument::reloadLoadedAnnotationLists()
{
    for (const auto& [index, made] : m_pages)
        if (made.page && made.page->annotations())
            made.page->reloadAnnotations();
}

// Works through the page objects, creating or loading what is needed, so fields on pages nobody
// has opened are reset as well.
void TPDFDocument::resetForm()
{
    if (!m_document)
        return;
    for (uint64_t i = 0; i < m_pageCount; ++i) {
        const auto page = pageAtIndex(i);
        if (!page)
            continue;
        // Without this load, the widgets of a page whose list was never read would be passed over.
        if (!page->annotations())
            page->reloadAnnotations();
        // The load may still leave no list, and the loop below dereferences it.
        if (!page->annotations())
            continue;
        for (const auto& annotation : *page->annotations())
            if (auto* widget = dynamic_cast<TPDFWidgetAnnotation*>(annotation.get()))
                widget->reset();
    }
    setIsNewModified(true);
}

bool TPDFDocument::hasFormFields() const
{
    bool listed = false;
    if (m_document)
        onEngine([&] { listed = m_document->HasFormFields(); });
    return listed;
}

// Asks the engine page by page, each in its own task, and stops at the first page with an
// annotation. It builds no page objects and loads no lists, so it leaves m_pages alone.
bool TPDFDocument::hasAnnotations() const
{
    if (!m_document)
        return false;
    const uint64_t count = m_pageCount;
    for (uint64_t i = 0; i < count; ++i) {
        int annotations = 0;
        onEngine([&] {
            VTQPDFPage page(m_document, static_cast<int>(i));
            annotations = page.GetAnnotCount();
        });
        if (annotations > 0)
            return true;
    }
    return false;
}
