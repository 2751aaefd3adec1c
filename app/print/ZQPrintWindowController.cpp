/*
 * Prints a document through a temporary copy of its current bytes. Control starts in the
 * two-argument printDocument, which goes to the print panel, by way of the owner password prompt
 * where one is needed. Confirming the panel calls back into the five-argument printDocument, which
 * writes the copy, checks the password on it and runs the print operation. Panel and prompt return
 * at once, so the callbacks hold the document by shared pointer and the window by a guarded one.
 */
#include "print/ZQPrintWindowController.h"

#include "document/TPDFDocument.h"
#include "document/TPDFPrintOperation.h"
#include "platform/DocumentController.h"
#include "print/ZQPrintAccessoryController.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "widgets/ZQPasswordInputWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <climits>

namespace {

// Why a printer did not start, in words the user can act on.
QString printerFailureReason(const QPrinter& printer)
{
    // Read from the printer's settings after a start has failed, with the PDF case first and the
    // named printer last. Each test rules out one cause, and the last message of each branch is
    // what remains when none of them applied.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QFileInfo file(printer.outputFileName());
        // Qt turns a printer it does not know into a PDF output without a file.
        if (printer.outputFileName().isEmpty())
            return appLocalizedString(QStringLiteral(
                "The printer chosen is not available on this computer. Choose another printer, or “Print to File (PDF)”."));
        // absolutePath() also resolves a relative file name, so the folder tested is the one the
        // message shows.
        if (!QFileInfo(file.absolutePath()).isDir())
            return appLocalizedString(QStringLiteral("The PDF file “%1” could not be written: the folder “%2” does not exist."))
                .arg(file.fileName(), file.absolutePath());
        return appLocalizedString(QStringLiteral("The PDF file “%1” could not be written: you may not have permission to write in “%2”."))
            .arg(file.fileName(), file.absolutePath());
    }
    if (printer.printerName().isEmpty())
        return appLocalizedString(
            QStringLiteral("No printer is set up on this computer. Choose “Print to File (PDF)” to print to a PDF file."));
    if (!QPrinterInfo::availablePrinterNames().contains(printer.printerName()))
        return appLocalizedString(QStringLiteral("The printer “%1” is not available: it is not set up on this computer."))
            .arg(printer.printerName());
    return appLocalizedString(QStringLiteral("The printer “%1” could not be started: check that it is switched on and connected."))
        .arg(printer.printerName());
}

// A copy of the document for one print, in a file of its own that only the user may read,
// inside the user's private temporary folder. Empty when it could not be written.
QString writePrintCopy(const QByteArray& bytes)
{
    // When the private folder cannot be had there is no copy at all: nothing falls back to a
    // shared temporary folder.
    const QString folder = ZQDataManager::tempFolderURL(true).toLocalFile();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    // The X's are replaced with characters that make the name unique, so two prints at once do not
    // share a file.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("print-XXXXXX.pdf")));
    // QTemporaryFile would otherwise delete the file when this function returns, while the caller
    // still needs the path. From here on the file's removal is up to the caller.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    // write() may only fill a buffer, so the flush is part of the test: a full disk can show up
    // there first. A partly written copy is removed below rather than printed.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

// The print copy opened as the print operation will open it.
std::shared_ptr<TPDFDocument> openPrintCopy(const QString& path, const std::optional<QString>& password)
{
    // The password is tried only when the copy is locked. Whether it worked is read from
    // isLocked() afterwards, so a wrong or absent password ends in null like an unreadable file.
    auto copy = TPDFDocument::createWithURL(path);
    if (copy && copy->isLocked() && password)
        copy->unlockWithPassword(*password);
    if (!copy || !copy->document() || copy->isLocked())
        return nullptr;
    return copy;
}

// Lets printDocument give up on a copy that is unreadable, still locked or without pages before
// the printer is started.
bool printCopyOpens(const QString& path, const std::optional<QString>& password)
{
    const std::shared_ptr<TPDFDocument> copy = openPrintCopy(path, password);
    return copy && copy->pageCount() > 0;
}

// Tests the password on a separately opened copy instead of the open document. A correct open
// password alone is not enough: checkOwnerPassword() has the last word. An empty password is
// refused before any file is opened.
bool ownerPasswordOpens(const QString& path, const std::optional<QString>& openPassword, const QString& owner)
{
    if (owner.isEmpty())
        return false;
    // The owner password also opens a file that has an open password.
    const std::shared_ptr<TPDFDocument> copy = openPrintCopy(path, openPassword ? openPassword : owner);
    return copy && copy->checkOwnerPassword(owner);
}


// The copy of the document as it is now; empty when it could not be written.
QString copyOf(const TPDFDocument& document)
{
    // Having no bytes and failing to write them both come back as an empty path, which is the one
    // failure sign callers test.
    const std::optional<QByteArray> bytes = document.dataRepresentation();
    return bytes ? writePrintCopy(*bytes) : QString();
}

}  // namespace

// A locked document answers false here, so false alone does not mean that printing may go ahead;
// callers test isLocked() first. Status 2 settles the question whatever allowsPrinting() says.
bool ZQPrintWindowController::needsOwnerPassword(const TPDFDocument& document)
{
    return !document.isLocked() && document.isEncrypted() && document.permissionsStatus() != 2
           && !document.allowsPrinting();
}

// Writes a copy for this one check and removes it whether or not the password fits. A copy that
// cannot be written counts as a refusal, so false does not always mean a wrong password.
bool ZQPrintWindowController::acceptsOwnerPassword(const std::shared_ptr<TPDFDocument>& document, const QString& password)
{
    if (!document || document->isLocked())
        return false;
    const QString copy = copyOf(*document);
    if (copy.isEmpty())
        return false;
    const bool accepted = ownerPasswordOpens(copy, document->password(), password);
    QFile::remove(copy);
    return accepted;
}

// Tests that need no file come first, then the copy is written and opened, and only then is the
// printer started. `failure` is written only when false is returned; a missing document or a copy
// that cannot be made or opened leaves it with an empty message.
bool ZQPrintWindowController::printDocument(const std::shared_ptr<TPDFDocument>& document, const QString& name,
                                            QPrinter& printer, const ZQPrintOptions& options, QString* failure)
{
    auto fail = [failure](const QString& message) {
        if (failure)
            *failure = message;
        return false;
    };
    if (!document)
        return fail(QString());
    if (document->isLocked())
        return fail(appLocalizedString(QStringLiteral("The document is locked.")));
    const bool needsOwner = needsOwnerPassword(*document);
    if (needsOwner && !options.ownerPassword)
        return fail(appLocalizedString(QStringLiteral("This document does not allow printing.")));

    // Taken from the document in memory, not from its file, so the print shows the pages as they
    // are now.
    const QString copy = copyOf(*document);
    if (copy.isEmpty())
        return fail(QString());
    // Where printing is forbidden the copy is opened with the owner password, as the document's
    // own one would leave the restriction in force.
    const std::optional<QString> password = needsOwner ? options.ownerPassword : document->password();
    // The operation removes the copy when it goes.
    TPDFPrintOperation operation(copy, password, options.scalingMode, options.autoRotate);
    // The operation is created before these checks on purpose: each early return below also ends
    // its life and with it the copy's. The password is checked even if a prompt has already done
    // so, since callers may fill in the options themselves.
    if (needsOwner && !ownerPasswordOpens(copy, document->password(), *options.ownerPassword))
        return fail(appLocalizedString(QStringLiteral("The owner password is not correct.")));
    if (!printCopyOpens(copy, password))
        return fail(QString());

    // Set here as well as in openPanel, because a caller may bring a printer that never went
    // through the panel.
    printer.setDocName(name);
    if (!operation.runOperation(printer))
        return fail(printerFailureReason(printer));
    return true;
}

// Returns as soon as the panel is shown; the answer arrives later through `print`. The panel
// deletes itself on closing, so a caller that keeps the returned pointer must guard it.
QPrintDialog* ZQPrintWindowController::openPanel(QWidget* window, const QString& name, const QString& fileBase,
                                                 int pageCount, const std::optional<QString>& ownerPassword,
                                                 PanelAnswer print, std::function<void()> closed,
                                                 const QSizeF& pageSize)
{
    // QPrintDialog keeps only a plain pointer to the printer. The finished handler below shares
    // ownership, which keeps the printer alive for as long as the panel's connection exists.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(name);
    // Printing to a PDF file is always there; the printers the system has (CUPS's, where it
    // runs) come with it. Without any printer the PDF file is what the panel starts on.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        printer->setOutputFileName(QDir(folder).filePath(fileBase + QStringLiteral(".pdf")));
        // The file takes the document's paper unless the user picks another.
        if (pageSize.isValid() && !pageSize.isEmpty()) {
            // QPageSize wants the upright size, with the direction given apart. A page of 842 x
            // 595 points becomes 595 x 842 with Landscape; passing 842 x 595 together with
            // Landscape would turn it twice. A square page counts as Portrait.
            const QSizeF upright(std::min(pageSize.width(), pageSize.height()), std::max(pageSize.width(), pageSize.height()));
            printer->setPageSize(QPageSize(upright, QPageSize::Point));
            printer->setPageOrientation(pageSize.width() > pageSize.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
    }
    auto* panel = new QPrintDialog(printer.get(), window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    panel->setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
    // A count of 0 would give the range 1 to 0, so the panel's limits are then left alone.
    if (pageCount > 0)
        panel->setMinMax(1, pageCount);
    // The panel owns its options page.
    auto* accessory = new ZQPrintAccessoryController(panel);
    panel->setOptionTabs({accessory});
    // finished comes for confirming and cancelling alike, which is why `closed` runs before the
    // result is looked at. The accessory is a child of the panel and is read here, while the panel
    // still exists.
    QObject::connect(panel, &QDialog::finished, panel, [printer, accessory, ownerPassword, print, closed](int result) {
        if (closed)
            closed();
        if (result != QDialog::Accepted || !print)
            return;
        // `print` runs inside this handler and gets a reference to a printer the handler owns, so
        // it must not keep that reference after it returns.
        print(*printer, ZQPrintOptions{accessory->printScalingMode(), accessory->autoRotate(), ownerPassword});
    });
    panel->open();
    return panel;
}

// Answers whichever window was opened first. The password prompt opens the panel itself later on,
// so a caller that got the prompt does not receive the panel.
QWidget* ZQPrintWindowController::printDocument(const std::shared_ptr<TPDFDocument>& document, QWidget* window)
{
    if (!document || document->isLocked())
        return nullptr;
    const std::optional<QString> url = document->documentURL();
    const QString name = url && !url->isEmpty() ? QFileInfo(*url).fileName() : QStringLiteral("text.pdf");
    // completeBaseName() drops only the last suffix: "report.v2.pdf" gives "report.v2", to which
    // openPanel adds ".pdf" again. A document without a path goes by "text".
    const QString base = url && !url->isEmpty() ? QFileInfo(*url).completeBaseName() : QStringLiteral("text");
    // The panel takes an int; clamping keeps a larger 64-bit count from turning negative.
    const int pages = int(std::min<uint64_t>(document->pageCount(), INT_MAX));
    // The window may be closed while the prompt or panel is open. The pointer then reads null, and
    // the panel or alert opens without a parent.
    QPointer<QWidget> owner = window;
    auto print = [document, name, owner](QPrinter& printer, const ZQPrintOptions& options) {
        QString failure;
        // An empty reason means there is nothing useful to tell, so such a failure ends without an
        // alert.
        if (printDocument(document, name, printer, options, &failure) || failure.isEmpty())
            return;
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = failure;
        alert.buttons = {appLocalizedString(QStringLiteral("OK"))};
        alert.window = owner.data();
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
    };
    // No restriction to lift: the panel opens at once and its options carry no owner password.
    if (!needsOwnerPassword(*document))
        return openPanel(window, name, base, pages, std::nullopt, print);
    // The prompt answers only with a password that gives the owner's rights on the file.
    return ZQPasswordInputWindow::openWindowWithWindow(
        window, int(ZQPasswordInputWindowType::owner), url.value_or(QString()),
        [document, name, base, pages, owner, print](int result, const QString& password) {
            // The prompt's answer is checked again on a fresh copy, and one that does not pass
            // ends here without a panel. An accepted password travels on in the print options.
            if (result == ZQPasswordInputWindow::kResultCancel || !acceptsOwnerPassword(document, password))
                return;
            openPanel(owner.data(), name, base, pages, password, print);
        });
}
