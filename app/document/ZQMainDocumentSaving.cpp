/*
 * Saves, exports and archives the document. A menu command passes through the base class's save
 * panel to saveToURL, which settles content editing and signature consent, pauses the file watch
 * and lets the base class run the write; writeToURL then picks the writer for the type, and
 * afterSave reports the outcome and updates the tab. The export flags, the consent flag and the
 * pending security options are shared along this path, so each must be cleared only after its last
 * reader. Cancelling travels as an error with code 3072 and is not shown.
 */
#include "document/ZQMainDocument.h"

#include "document/TPDFDocument.h"
#include "document/ZQArchiveWriter.h"
#include "document/ZQMainViewController.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "platform/pdf/PDFContentReader.h"
#include "preferences/SettingsManager.h"
#include "shell/AutoSaveManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDataManager.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "tabs/HBBrowser.h"
#include "tools/ZQSmallUtilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
const QString kSKDocumentErrorDomain = QStringLiteral("SKDocumentErrorDomain");
constexpr int64_t kWriteFailedCode = 512;

// Write failures share this domain and code 512. afterSave stays quiet only for 3072, so errors
// made here reach the user.
orlo::DocumentError writeError(const QString& message)
{
    return {QStringLiteral("NSCocoaErrorDomain"), kWriteFailedCode, message};
}

// Why no file could be written at the path, as far as the file system tells.
QString writeFailureReason(const QString& path)
{
    // The first matching reason wins, so the order matters: a missing folder is also not writable
    // and would otherwise be reported as a permission problem.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return appLocalizedString(QStringLiteral("The folder \"%1\" does not exist.")).arg(folder.absoluteFilePath());
    if (target.isDir())
        return appLocalizedString(QStringLiteral("A folder of that name is in the way."));
    if (!folder.isWritable())
        return appLocalizedString(QStringLiteral("You do not have permission to write in the folder \"%1\"."))
            .arg(folder.absoluteFilePath());
    if (target.exists() && !target.isWritable())
        return appLocalizedString(QStringLiteral("The file is read-only."));
    return appLocalizedString(QStringLiteral("The PDF could not be written."));
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, orlo::DocumentError* error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure at
    // any step leaves the old file whole. Comparing the size catches a short write.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = writeError(file.errorString());
    return false;
}

// Text as RTF: the RTF control characters escaped, everything past ASCII as \uN with a "?"
// for readers that do not know it, lines as paragraphs and form feeds as page breaks.
QByteArray rtfOf(const QString& text)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0\\fs24 ";
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += char(c);
        } else if (c == '\n') {
            rtf += "\\par\n";
        } else if (c == 0x0C) {
            rtf += "\\page\n";
        } else if (c == '\t') {
            rtf += "\\tab ";
        } else if (c < 0x20) {
            // Other control characters are dropped. That includes the carriage return, so a CR LF
            // pair gives one paragraph and not two.
            continue;
        } else if (c < 0x80) {
            rtf += char(c);
        } else {
            rtf += "\\u" + QByteArray::number(int(int16_t(c))) + '?';
        }
    }
    rtf += "}\n";
    return rtf;
}

QString escapeXml(const QString& text)
{
    return text.toHtmlEscaped();
}

// The document information as an XML property list of strings and integers.
QByteArray plistOf(const QVariantMap& info)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n");
    // The map iterates in key order, so the list comes out sorted and the same information gives
    // the same bytes.
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        xml += QStringLiteral("\t<key>%1</key>\n").arg(escapeXml(it.key()));
        // Just these three types become integers. Dates go out in UTC, which makes Qt::ISODate end
        // in "Z" as property lists want, and other types, booleans included, are written as
        // strings.
        if (it.value().typeId() == QMetaType::Int || it.value().typeId() == QMetaType::LongLong
            || it.value().typeId() == QMetaType::ULongLong)
            xml += QStringLiteral("\t<integer>%1</integer>\n").arg(it.value().toLongLong());
        else if (it.value().typeId() == QMetaType::QDateTime)
            xml += QStringLiteral("\t<date>%1</date>\n").arg(it.value().toDateTime().toUTC().toString(Qt::ISODate));
        else
            xml += QStringLiteral("\t<string>%1</string>\n").arg(escapeXml(it.value().toString()));
    }
    xml += QStringLiteral("</dict>\n</plist>\n");
    return xml.toUtf8();
}

// What the information window shows of a document: its attributes, the file's dates, the
// version and the page count.
QVariantMap infoForDocument(const TPDFDocument& pdf, const QString& filePath)
{
    // The attributes go in first, so a file date, size, version or page count set below replaces
    // an attribute of the same key.
    QVariantMap info;
    if (const auto attributes = pdf.documentAttributes())
        for (auto it = attributes->cbegin(); it != attributes->cend(); ++it)
            info.insert(it.key(), it.value());
    const QFileInfo file(filePath);
    // Without a file on disk the dates and the size are left out; the version and page count come
    // from the open PDF and are still there.
    if (file.exists()) {
        info.insert(QStringLiteral("FileCreationDate"), file.birthTime());
        info.insert(QStringLiteral("FileModificationDate"), file.lastModified());
        info.insert(QStringLiteral("FileSize"), qlonglong(file.size()));
    }
    info.insert(QStringLiteral("Version"), QStringLiteral("%1.%2").arg(pdf.majorVersion()).arg(pdf.minorVersion()));
    info.insert(QStringLiteral("PageCount"), qlonglong(pdf.pageCount()));
    return info;
}

QString notesText(const QList<orlo::PDFContentReader::Note>& notes)
{
    QString text;
    for (const orlo::PDFContentReader::Note& note : notes) {
        // Page indexes count from zero and readers from one: index 0 is written as "page 1". A
        // blank line closes each note, with or without contents.
        text += QStringLiteral("* %1, page %2\n").arg(note.type).arg(note.pageIndex + 1);
        if (!note.contents.isEmpty())
            text += note.contents + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

std::function<void(const QString&)>& revealHandler()
{
    // Held in a function so that it exists before its first use, whatever the order in which
    // statics are set up. It is empty until setRevealFileHandler fills it through the returned
    // reference.
    static std::function<void(const QString&)> handler;
    return handler;
}

void reveal(const QString& path)
{
    // Nothing happens without a handler, or when no file stands at the path.
    if (QFileInfo::exists(path) && revealHandler())
        revealHandler()(path);
}
}  // namespace

void ZQMainDocument::setRevealFileHandler(std::function<void(const QString&)> handler)
{
    // Replaces the handler for all documents; an empty function switches revealing off.
    revealHandler() = std::move(handler);
}

QString ZQMainDocument::exportTypeForTag(std::optional<int> tag)
{
    // No tag counts as 0, which like other unlisted tags means PDF. Tags 2 and 6 both mean notes.
    switch (tag.value_or(0)) {
    case 1:
        return kPDFBundleType;
    case 2:
    case 6:
        return kNotesType;
    case 3:
        return kTextType;
    case 4:
        return kRTFType;
    case 5:
        return kRTFDType;
    default:
        return kPDFType;
    }
}

QString ZQMainDocument::extensionForType(const QString& type)
{
    // Notes and plain text share "txt", so the type cannot be told back from the extension. An
    // unknown type falls through to "pdf".
    if (type == kPDFBundleType)
        return QStringLiteral("pdfd");
    if (type == kNotesType || type == kTextType)
        return QStringLiteral("txt");
    if (type == kRTFType)
        return QStringLiteral("rtf");
    if (type == kRTFDType)
        return QStringLiteral("rtfd");
    return QStringLiteral("pdf");
}

QStringList ZQMainDocument::writableTypes(orlo::SaveOperation operation) const
{
    // Other formats are offered only for an export, whose file does not become the document's own.
    if (operation != orlo::SaveOperation::SaveTo)
        return {kPDFType};
    QStringList types{kPDFType, kPDFBundleType, kNotesType, kTextType, kRTFType, kRTFDType};
    const QString last = orlo::SettingsStore::standard().value(kLastExportedTypeKey).toString();
    // The last exported type is moved to the front, not added twice: after a text export the list
    // runs text, PDF, bundle, notes, RTF, RTFD. A stored value that is not in the list is ignored.
    if (types.contains(last)) {
        types.removeAll(last);
        types.prepend(last);
    }
    return types;
}

void ZQMainDocument::saveDocument()
{
    // A true answer stops the command even for a new document, whereas
    // runModalSavePanelForSaveOperation and saveToURL let a new one through.
    if (needSaveWatermark())
        return;
    // Save on a new document is its first Save As: the tab takes the name chosen.
    if (m_isNewCreated) {
        saveDocumentAs();
        return;
    }
    // Nothing changed since the file was read or written: its bytes stay as they are.
    const bool pdfEdited = m_mainViewController && m_mainViewController->model().isPDFDocumentEdited;
    // The file must also still exist: if it was deleted or moved away, an unchanged document is
    // written again. The view model's own edited flag is checked too, because pending security
    // options are acted on only when it is set.
    if (!isDocumentEdited() && !pdfEdited && !fileURL().isEmpty() && QFileInfo::exists(fileURL())) {
        returnFocusToPage();
        return;
    }
    orlo::Document::saveDocument();
}

void ZQMainDocument::returnFocusToPage()
{
    // The menu or the key that saved leaves the keyboard where it was: on the page.
    if (m_mainViewController)
        if (TPDFListView* pages = m_mainViewController->listView(); pages && pages->isVisible())
            pages->setFocus(Qt::OtherFocusReason);
}

void ZQMainDocument::saveDocumentAs()
{
    if (needSaveWatermark())
        return;
    // Set before the panel runs: a panel that answers at once would otherwise save first.
    m_saveAsing = true;
    // The flag set above is used up in writeToURL, where a successful write gives the active tab
    // the new file name.
    orlo::Document::saveDocumentAs();
}

void ZQMainDocument::saveDocumentTo(std::optional<int> tag)
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    // Without a PDF there is nothing to export, so the command only beeps.
    if (!document) {
        prompts().beep();
        return;
    }
    // A PDF whose permissions forbid changes is not exported either, and the user is told why.
    if (!document->allowsDocumentChanges()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(QStringLiteral("This is a secured document. Editing is not permitted."));
        prompts().runAlert(this, alert, [](int) {});
        return;
    }
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Stored before the panel is built, because writableTypes reads it to put the chosen type
    // first: tag 4 makes RTF the first type.
    store.setValue(kLastExportedTypeKey, exportTypeForTag(tag));
    store.synchronize();
    orlo::Document::saveDocumentTo();
}

void ZQMainDocument::runModalSavePanelForSaveOperation(orlo::SaveOperation operation, SaveCompletion completion)
{
    // The completion is still called, with the cancel code and no text, so that a caller waiting
    // for the outcome is not left hanging.
    if (needSaveWatermark() && !m_isNewCreated) {
        if (completion)
            completion(orlo::DocumentError{QStringLiteral("NSCocoaErrorDomain"), 3072, QString()});
        return;
    }
    if (m_mdFlags) {
        // The flag tells prepareSavePanel to load the export option and afterSave to reveal the
        // file. Both fields are set afresh on each run, so nothing from an earlier panel carries
        // over.
        m_mdFlags->exportUsingPanel = operation == orlo::SaveOperation::SaveTo ? 1 : 0;
        m_mdFlags->exportOption = 0;
    }
    orlo::Document::runModalSavePanelForSaveOperation(operation, std::move(completion));
}

bool ZQMainDocument::prepareSavePanel(orlo::SavePanelRequest& request)
{
    // If the base class refuses the panel, none of the changes below are made.
    if (!orlo::Document::prepareSavePanel(request))
        return false;
    // File > Export writes a file that does not become the document's: the panel says so.
    if (request.operation == orlo::SaveOperation::SaveTo)
        request.title = appLocalizedString(QStringLiteral("Export"));
    if (request.operation == orlo::SaveOperation::SaveTo && request.formatTitles.isEmpty())
        request.formatTitles = {QStringLiteral("PDF"), QStringLiteral("PDF Bundle"), QStringLiteral("Notes as Text"),
                                appLocalizedString(QStringLiteral("Text")), QStringLiteral("RTF"),
                                QStringLiteral("RTFD")};
    // Taken before the titles are filtered, so a list that loses entries below still counts as
    // having had a choice of formats.
    const bool hasPopUp = !request.formatTitles.isEmpty();
    static const QStringList unwanted{QStringLiteral("Notes as Text"),
                                      QStringLiteral("Notes as FDF"),
                                      QStringLiteral("Notes as RTFD"),
                                      appLocalizedString(QStringLiteral("Text")),
                                      appLocalizedString(QStringLiteral("text")),
                                      QStringLiteral("Paxilo Edition Notes"),
                                      QStringLiteral("XDV"),
                                      QStringLiteral("DVI"),
                                      QStringLiteral("Images"),
                                      QStringLiteral("Encapsulated PostScript")};
    // From the default titles filled in above, this leaves PDF, PDF Bundle, RTF and RTFD.
    for (const QString& title : unwanted)
        request.formatTitles.removeAll(title);
    if (m_mdFlags && m_mdFlags->exportUsingPanel != 0 && hasPopUp) {
        const qlonglong stored = orlo::SettingsStore::standard().value(kLastExportedOptionKey).toLongLong();
        // A stored value outside the field's range counts as none.
        const uint32_t option = stored > 0 && stored <= qlonglong(UINT32_MAX) ? uint32_t(stored) : 0;
        // Zero stands for no choice and becomes 2, so a missing, negative or too large stored
        // value also ends as 2, while a stored 3 stays 3.
        m_mdFlags->exportOption = option != 0 ? option : 2;
    }
    return true;
}

void ZQMainDocument::changeExportOption(std::optional<int> selectedTag)
{
    // No selection and negative tags both become 0, since the field is unsigned.
    if (m_mdFlags)
        m_mdFlags->exportOption = uint32_t(std::max(0, selectedTag.value_or(0)));
}

namespace {

// Does nothing for an empty key, which is what saveToURL passes for a document without a view
// controller.
void dropAutoSaveCopy(const QString& key)
{
    AutoSaveManager& manager = AutoSaveManager::manager();
    // While the recovery sheet is up its copies are the user's to choose about.
    if (!key.isEmpty() && manager.autoSaveDidEndAction)
        manager.removeAutoSavePath(key);
}

}  // namespace

void ZQMainDocument::saveToURL(const QString& path, const QString& type, orlo::SaveOperation operation,
                               SaveCompletion completion)
{
    if (needSaveWatermark() && !m_isNewCreated) {
        if (completion)
            completion(orlo::DocumentError{QStringLiteral("NSCocoaErrorDomain"), 3072, QString()});
        return;
    }
    // Content being edited on the page is part of what is saved.
    if (m_mainViewController)
        m_mainViewController->commitContentEditing();
    // A save that cannot keep the signed bytes asks first; a cancel writes nothing. An export
    // writes a copy: the open file and its signatures stay, and the answer holds for this copy.
    const bool exporting = operation == orlo::SaveOperation::SaveTo;
    // Committing the edits has to come before this count, as it can change what is written. An
    // export already agreed to skips the question, or the repeated call below would ask again
    // without end.
    if (const int64_t invalidated = m_signedExportAgreed ? 0 : signaturesInvalidatedByWrite(path, type); invalidated > 0) {
        std::weak_ptr<ZQMainDocument> asking = self();
        ZQSignatureRewritePrompt::ask(
            *this, appLocalizedString(exporting ? QStringLiteral("Export") : QStringLiteral("Saving")),
            exporting ? ZQSignatureRewritePrompt::Written::copy : ZQSignatureRewritePrompt::Written::ownFile, invalidated,
            [asking, path, type, operation, exporting, completion](bool agreed) {
                // The document may be closed while the prompt is up, hence the weak pointer; the
                // completion is then answered as a cancel.
                const std::shared_ptr<ZQMainDocument> document = asking.lock();
                if (agreed && document && document->pdf()) {
                    if (exporting) {
                        // Raised only around the nested call, in which writePDF reads it to pick
                        // writeSignedExport. Lowering it afterwards makes the next export ask
                        // again.
                        document->m_signedExportAgreed = true;
                        document->saveToURL(path, type, operation, completion);
                        document->m_signedExportAgreed = false;
                        return;
                    }
                    // Consent for the document's own file is put on the PDF itself, and the save
                    // then starts again from the top.
                    document->pdf()->setMayInvalidateSignatures(true);
                    document->saveToURL(path, type, operation, completion);
                } else if (completion) {
                    // Reached on a refusal, and also when the document or its PDF has gone in the
                    // meantime; the caller hears a cancel.
                    completion(orlo::DocumentError{QStringLiteral("NSCocoaErrorDomain"), 3072, QString()});
                }
            });
        return;
    }
    m_saveToURL = path;
    // Writing its own file is no outside change.
    const bool ownFile = operation == orlo::SaveOperation::Save || operation == orlo::SaveOperation::SaveAs;
    // Each pause is ended by didWriteOwnFile in the completion below, which either takes the new
    // file as known or resumes the watch after a failure.
    if (ownFile)
        willWriteOwnFile();
    // The autosave copy is kept under the name the document had before this save.
    const QString copyKey = m_mainViewController ? m_mainViewController->autoSaveKey() : QString();
    // The signed fields as they are before the write: a rewrite takes their signatures out.
    const std::shared_ptr<TPDFDocument> written = m_mainViewController ? pdf() : nullptr;
    // Copied into the completion by value, since afterSave needs the state from before the write
    // to see which signatures went.
    const SignedFields signedBefore{written ? written->signedSignatureCount() : 0,
                                    written ? written->pagesOfSignedFields() : std::vector<uint64_t>{}};
    std::weak_ptr<ZQMainDocument> weak = self();
    orlo::Document::saveToURL(path, type, operation,
                              [weak, path, operation, ownFile, copyKey, signedBefore,
                               completion](std::optional<orlo::DocumentError> error) {
                                  // Saved, the document has nothing left to recover.
                                  if (ownFile && !error)
                                      dropAutoSaveCopy(copyKey);
                                  // The recovery copy is dropped and the caller is answered even
                                  // if the document has gone; only the steps in between need it.
                                  // The error is marked as presented after afterSave has dealt
                                  // with it, so that the caller can tell.
                                  if (const std::shared_ptr<ZQMainDocument> document = weak.lock()) {
                                      if (ownFile)
                                          document->didWriteOwnFile(!error);
                                      document->afterSave(path, operation, error, signedBefore);
                                      if (error)
                                          error->presented = true;
                                  }
                                  // The caller hears the real outcome: a close waits on it.
                                  if (completion)
                                      completion(error);
                              });
}

void ZQMainDocument::afterSave(const QString& path, orlo::SaveOperation operation,
                               const std::optional<orlo::DocumentError>& error, const SignedFields& signedBefore)
{
    // Code 3072 means the user cancelled, so nothing is shown for it; other errors are presented
    // on this document.
    if (error && error->code != 3072)
        prompts().presentError(this, *error);
    ZQEventManager& events = ZQEventManager::shared();
    switch (operation) {
    case orlo::SaveOperation::Save:
        events.trackEventWithEventName(QStringLiteral("TopMenu"), QStringLiteral("FileTab"),
                                       QStringLiteral("FileTab_Save"), 2);
        break;
    case orlo::SaveOperation::SaveAs:
        reveal(path);
        events.trackEventWithEventName(QStringLiteral("TopMenu"), QStringLiteral("FileTab"),
                                       QStringLiteral("FileTab_Saveas"), 2);
        break;
    case orlo::SaveOperation::SaveTo:
        // An export is revealed only if it came through the panel. The flag has to be read here,
        // before the reset below.
        if (m_mdFlags && m_mdFlags->exportUsingPanel == 1)
            reveal(path);
        break;
    default:
        break;
    }
    // Reset after success and failure alike, so that a later save made without a panel does not
    // pass for an export.
    if (m_mdFlags) {
        m_mdFlags->exportUsingPanel = 0;
        m_mdFlags->exportOption = 0;
    }
    // After a failure the title stays, as the document still belongs to its former file.
    if (!error)
        refreshTitle();
    // The signatures are judged again against the file just written: a rewrite the user agreed
    // to took them out of the document, failed or not, and the tab shows the fields unsigned at
    // once; an update shows what followed them.
    const int64_t signedNow = m_mainViewController && pdf() ? pdf()->signedSignatureCount() : 0;
    // With two signed fields before and none now, the pages noted before the write are passed on,
    // because the document can no longer name them. If the count has not dropped, a successful
    // Save or Save As verifies the remaining signatures again, and an export does not.
    if (m_mainViewController && signedNow < signedBefore.count)
        m_mainViewController->signaturesTakenOut(signedBefore.pages);
    else if (!error && (operation == orlo::SaveOperation::Save || operation == orlo::SaveOperation::SaveAs)
             && signedNow > 0)
        m_mainViewController->verifyDigitalSignatures();
    returnFocusToPage();
    // Posted last, when the title and the signature state are up to date, and only for a
    // successful write of the document's own file; exports post nothing.
    if (!error && (operation == orlo::SaveOperation::Save || operation == orlo::SaveOperation::SaveAs))
        orlo::NotificationCenter::defaultCenter().post(ZQMainDocumentDidSaveNotification, this);
}

std::optional<QByteArray> ZQMainDocument::currentPDFBytes() const
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    // nullopt means there is no PDF. writeExport then reports an error, while writeBundle goes on
    // without the text file.
    if (!document)
        return std::nullopt;
    return document->dataRepresentation();
}

bool ZQMainDocument::writeToURL(const QString& path, const QString& type, orlo::SaveOperation operation,
                                const QString& original, orlo::DocumentError* error)
{
    // Bundles are handled before the checks for the home tab and the view controller, and skip the
    // bookkeeping below: no tab title, recent entry or save count changes for them.
    if (type == kPDFBundleType)
        return writeBundle(path, error);
    // The home tab has no file of its own: nothing is written and the save counts as done.
    if (isHome()) {
        if (m_mainViewController)
            m_mainViewController->savePdfFinishAlertView();
        return true;
    }

    bool written = true;
    if (m_mainViewController) {
        // Matched by savePdfFinishAlertView further down, which is reached after a failed write as
        // well.
        m_mainViewController->savePdfAlertView();
        if (pdf()) {
            const bool exported = type == kTextType || type == kRTFType || type == kRTFDType || type == kNotesType;
            // Text, RTF, RTFD and notes go through writeExport; what is left is written as PDF.
            written = exported ? writeExport(path, type, error) : writePDF(path, operation, error);
            // Saved as another file, the document is that file: what the tab's commands read.
            if (written && !exported && operation == orlo::SaveOperation::SaveAs)
                pdf()->setDocumentURL(path);
            // Pending options belong to the document's own file: an export or a failed save
            // keeps them, and keeps the document edited.
            if (written && (operation == orlo::SaveOperation::Save || operation == orlo::SaveOperation::SaveAs)) {
                // These may be cleared only after writePDF has run, since it reads them to choose
                // how to write. Cleared earlier, a new password would be missing from the file.
                m_mainViewController->clearIsPDFDocumentEdited();
                m_mainViewController->contentEditingSaved();
                m_mainViewController->clearSecureOptions();
                m_mainViewController->clearRemoveSecureFlag();
            }
        }
    }

    if (written) {
        if (m_saveAsing) {
            // The title goes to the browser's active tab, using the file name with its suffix.
            if (const std::shared_ptr<HBBrowser> b = browser())
                if (const std::shared_ptr<HBTabContents> active = b->activeTabContents())
                    active->setTitle(QFileInfo(path).fileName());
            m_saveAsing = false;
        }
        if (operation == orlo::SaveOperation::SaveAs) {
            // Open Recent lists the file the user chose now; a draft the app kept goes from it.
            orlo::DocumentController& documents = orlo::DocumentController::shared();
            // The first successful Save As ends the new state, so the next saveDocument writes
            // straight to the file instead of asking for a name.
            if (m_isNewCreated) {
                m_isNewCreated = false;
                documents.removeRecentDocumentURL(original);
            }
            documents.noteNewRecentDocumentURL(path);
        }
    }
    if (m_mainViewController)
        m_mainViewController->savePdfFinishAlertView();
    if (written) {
        // Exports count as well as saves; bundles and the home tab have returned before this
        // point.
        ZQEventManager& events = ZQEventManager::shared();
        events.trackEventWithEventName(QStringLiteral("File"), QStringLiteral("FileSave"),
                                       QStringLiteral("FileSave_Success"), 1);
        events.recordSaveDocumentCount();
    }
    return written;
}

int64_t ZQMainDocument::signaturesInvalidatedByWrite(const QString& path, const QString& type) const
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    // Zero means there is nothing to ask. The text formats and bundles are left out because they
    // do not go through writePDF.
    if (!document || !m_mainViewController || isHome() || type == kPDFBundleType || type == kTextType
        || type == kRTFType || type == kRTFDType || type == kNotesType)
        return 0;
    // The same branches as writePDF: new passwords and their removal rewrite the file.
    const ZQMainViewController& controller = *m_mainViewController;
    // Options or a removal flag count only while the model says the document is edited, just as in
    // writePDF. If the two conditions drift apart, the question no longer matches what the write
    // does.
    const bool securityChange = controller.model().isPDFDocumentEdited
                                && ((controller.secureOptions() && !controller.secureOptions()->isEmpty())
                                    || controller.removeSecureFlag());
    // A security change rewrites the whole file, so its count needs no path; an ordinary save is
    // judged for the given path and font setting.
    return securityChange ? document->signaturesInvalidatedByRewrite()
                          : document->signaturesInvalidatedBySave(path, SettingsManager::sharedInstance().embedFonts);
}

bool ZQMainDocument::writeSignedExport(const QString& path, bool subset)
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    const ZQMainViewController& controller = *m_mainViewController;
    const bool secured =
        controller.model().isPDFDocumentEdited && controller.secureOptions() && !controller.secureOptions()->isEmpty();
    const bool unsecured = controller.model().isPDFDocumentEdited && controller.removeSecureFlag();
    // Without a security change a single copy is enough, and the open document keeps its
    // signatures.
    if (!secured && !unsecured)
        return document->writeCopyToURL(path, subset);
    // A security change is made on a copy: a plain one is written to a scratch folder, opened as a
    // document of its own and written from there to the path. The open PDF is not the one
    // rewritten.
    const QString folder = ZQSmallUtilities::uniqueFolderURL();
    const QString plain = QDir(folder).filePath(QFileInfo(path).fileName());
    bool written = false;
    if (!folder.isEmpty() && document->writeCopyToURL(plain, subset)) {
        const std::shared_ptr<TPDFDocument> copy = TPDFDocument::createWithURL(plain);
        const std::optional<QString> password = document->password();
        // The copy can be locked like its source, so the source's password is tried on it. If that
        // fails, written stays false and writePDF reports the error.
        if (copy && (!copy->isLocked() || (password && copy->unlockWithPassword(*password)))) {
            // Consent is given to the copy alone, so the open document asks again before its own
            // file is rewritten.
            copy->setMayInvalidateSignatures(true);
            if (secured) {
                // With no attributes on the controller, an empty map is set. The removal branch
                // below leaves the copy's attributes alone.
                copy->setDocumentAttributes(controller.documentAttribute().value_or(QMap<QString, QString>()));
                written = copy->writeToURL(path, *controller.secureOptions(), subset);
            } else {
                written = copy->writeDecryptToURL(path, subset);
            }
        }
    }
    // The scratch folder goes whether or not the write worked. The check must stay: a QDir made
    // from an empty string means the current directory, which would then be deleted.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
    return written;
}

bool ZQMainDocument::writePDF(const QString& path, orlo::SaveOperation operation, orlo::DocumentError* error)
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    const bool subset = SettingsManager::sharedInstance().embedFonts;
    const ZQMainViewController& controller = *m_mainViewController;
    bool written = false;
    // The branches run from the most special to the plainest, and the first match wins: if both
    // new passwords and their removal are pending, the passwords are written.
    // signaturesInvalidatedByWrite has to be kept in step with them.
    if (operation == orlo::SaveOperation::SaveTo && m_signedExportAgreed) {
        written = writeSignedExport(path, subset);
    } else if (controller.model().isPDFDocumentEdited && controller.secureOptions() && !controller.secureOptions()->isEmpty()) {
        // The attributes are set on the open PDF itself, before the write, so they go into the
        // file together with the passwords.
        document->setDocumentAttributes(controller.documentAttribute().value_or(QMap<QString, QString>()));
        written = document->writeToURL(path, *controller.secureOptions(), subset);
    } else if (controller.model().isPDFDocumentEdited && controller.removeSecureFlag()) {
        written = document->writeDecryptToURL(path, subset);
    } else if (!isDocumentEdited() && !controller.model().isPDFDocumentEdited) {
        // What the engine made while showing the pages (appearances a form asks for) is no change.
        written = document->writeUnchangedToURL(path, subset);
    } else {
        written = document->writeToURL(path, subset);
    }
    // The general message names the file and the reason follows it, worked out from the file
    // system after the failure.
    if (!written && error)
        *error = writeError(appLocalizedString(QStringLiteral("The document \"%1\" could not be saved."))
                                .arg(QFileInfo(path).fileName())
                            + QLatin1Char(' ') + writeFailureReason(path));
    return written;
}

bool ZQMainDocument::writeExport(const QString& path, const QString& type, orlo::DocumentError* error)
{
    const std::shared_ptr<TPDFDocument> document = pdf();
    // The reader works on bytes taken from the open PDF, not on the file on disk. They may be
    // encrypted, so the document's password goes along, or an empty string if there is none.
    const std::optional<QByteArray> bytes = currentPDFBytes();
    const std::unique_ptr<orlo::PDFContentReader> reader =
        bytes ? orlo::PDFContentReader::open(*bytes, document->password().value_or(QString())) : nullptr;
    if (!reader) {
        if (error)
            *error = writeError(QStringLiteral("The text of \"%1\" could not be read.").arg(displayName()));
        return false;
    }
    // Each single-file format is written whole or not at all by writeFileAtomically, which also
    // fills in the error.
    if (type == kTextType)
        return writeFileAtomically(path, reader->text().toUtf8(), error);
    if (type == kNotesType)
        return writeFileAtomically(path, notesText(reader->notes()).toUtf8(), error);
    if (type == kRTFType)
        return writeFileAtomically(path, rtfOf(reader->text()), error);
    // RTFD is a folder holding the text as RTF.
    if (!QDir().mkpath(path)) {
        if (error)
            *error = writeError(QStringLiteral("The folder \"%1\" could not be made.").arg(path));
        return false;
    }
    // mkpath accepts a folder that already exists, so exporting again replaces this file and
    // leaves others in the folder alone.
    return writeFileAtomically(QDir(path).filePath(QStringLiteral("TXT.rtf")), rtfOf(reader->text()), error);
}

bool ZQMainDocument::writeBundle(const QString& path, orlo::DocumentError* error)
{
    // The bundle is a folder built in stages: fill a hidden staging folder, move an old bundle
    // aside, rename the staging folder to the target, then delete the old one. Until the renames,
    // a failure leaves the old bundle untouched.
    const QFileInfo target(path);
    const QString name = target.fileName();
    if (name.isEmpty() || target.absolutePath().isEmpty()) {
        if (error)
            *error = writeError(QStringLiteral("The bundle has no name."));
        return false;
    }
    QString base = target.completeBaseName();
    // The text and property list are named after kBundleDataFilename, so a PDF of the same name
    // gets a "1" at its end to stand apart. Case is ignored because some file systems do not tell
    // such names apart.
    if (base.compare(kBundleDataFilename, Qt::CaseInsensitive) == 0)
        base += QLatin1Char('1');

    // Built beside the target and moved into place whole.
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + name + QStringLiteral("-XXXXXX"));
    if (!staging.isValid()) {
        if (error)
            *error = writeError(staging.errorString());
        return false;
    }
    const QDir dir(staging.path());
    bool ok = true;
    // The file as read; a document opened from its file reads those bytes only now, so that
    // opening never holds a second copy of a large file in memory.
    std::optional<QByteArray> original = m_pdfData;
    if (!original && !fileURL().isEmpty()) {
        QFile source(fileURL());
        if (source.open(QIODevice::ReadOnly))
            original = source.readAll();
    }
    if (original)
        ok = writeFileAtomically(dir.filePath(base + QStringLiteral(".pdf")), *original, error);
    const std::shared_ptr<TPDFDocument> document = pdf();
    if (ok && document) {
        // The text comes from the open PDF, while the PDF placed in the bundle is the file as
        // read. No reader or no text means no text file, which is not a failure.
        const std::optional<QByteArray> bytes = currentPDFBytes();
        if (const auto reader = bytes ? orlo::PDFContentReader::open(*bytes, document->password().value_or(QString()))
                                      : nullptr) {
            const QString text = reader->text();
            if (!text.isEmpty())
                ok = writeFileAtomically(dir.filePath(kBundleDataFilename + QStringLiteral(".txt")), text.toUtf8(), error);
        }
    }
    if (ok && document)
        ok = writeFileAtomically(dir.filePath(kBundleDataFilename + QStringLiteral(".plist")),
                                 plistOf(infoForDocument(*document, fileURL())), error);
    // Returning here lets the QTemporaryDir destructor remove the half-built folder.
    if (!ok)
        return false;

    QString aside;
    if (target.exists()) {
        // QFile::rename does not overwrite, so the old bundle has to leave the path first. Its
        // temporary name adds ".old" to the unique staging name, which keeps it in the same
        // folder.
        aside = staging.path() + QStringLiteral(".old");
        if (!QFile::rename(path, aside)) {
            if (error)
                *error = writeError(QStringLiteral("\"%1\" could not be replaced.").arg(name));
            return false;
        }
    }
    // Staging was made in the target's own folder, so this is a plain rename within one file
    // system. If it fails, the old bundle is moved back before the error is reported.
    if (!QFile::rename(staging.path(), path)) {
        if (!aside.isEmpty())
            QFile::rename(aside, path);
        if (error)
            *error = writeError(QStringLiteral("\"%1\" could not be written.").arg(name));
        return false;
    }
    // The folder now lives at the target, so QTemporaryDir must no longer remove anything under
    // its former path.
    staging.setAutoRemove(false);
    if (!aside.isEmpty()) {
        // Only the old bundle moved aside a moment ago, under the staging folder's unique name.
        if (QFileInfo(aside).isDir())
            QDir(aside).removeRecursively();
        else
            QFile::remove(aside);
    }
    return true;
}

void ZQMainDocument::saveArchive(std::optional<int> tag)
{
    // Without a tag or a file there is nothing to choose or to pack.
    if (!tag || fileURL().isEmpty()) {
        prompts().beep();
        return;
    }
    // The archive is made from the file on disk, so changes that exist only in memory would be
    // missing from it.
    if (!QFileInfo::exists(fileURL()) || isDocumentEdited()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(QStringLiteral("You must save this file first"));
        alert.informativeText = appLocalizedString(
            QStringLiteral("The document has unsaved changes, or has not previously been saved to disk."));
        prompts().runAlert(this, alert, [](int) {});
        return;
    }
    // The tag carries two choices. Tags 1 and 3 mean a disk image and others a tgz; tags 2 and 3
    // write to the application support folder and others ask with a panel. "report.v2.pdf" with
    // tag 2 becomes "report.v2.tgz" in that folder.
    const bool diskImage = *tag == 1 || *tag == 3;
    const QString extension = diskImage ? QStringLiteral("dmg") : QStringLiteral("tgz");
    const QString archiveName = QFileInfo(fileURL()).completeBaseName() + QLatin1Char('.') + extension;
    if (*tag == 2 || *tag == 3) {
        const QString folder = ZQDataManager::appSupportFolderURL(true).toLocalFile();
        // An empty folder means it could not be had, and nothing is written.
        if (!folder.isEmpty())
            newSaveArchiveToURL(QDir(folder).filePath(archiveName), true);
        return;
    }
    orlo::SavePanelRequest request;
    request.operation = orlo::SaveOperation::SaveTo;
    request.directory = QFileInfo(fileURL()).absolutePath();
    request.nameFieldValue = archiveName;
    request.fileTypes = {extension};
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<ZQMainDocument> weak = self();
    prompts().runSavePanel(*this, request, [weak, endSheet](std::optional<orlo::SavePanelResult> result) {
        // The sheet ends first, also on a cancel or when the document has gone, so an error from
        // the archiving is not raised while it still counts as open.
        endSheet();
        if (const std::shared_ptr<ZQMainDocument> document = weak.lock(); document && result)
            document->newSaveArchiveToURL(result->path, false);
    });
}

void ZQMainDocument::newSaveArchiveToURL(const QString& target, bool email)
{
    Q_UNUSED(email)  // no mail program is driven from here: the archive is left where it was written
    // Disk images cannot be made on this system: nothing is written under that name.
    if (QFileInfo(target).suffix().compare(QLatin1String("dmg"), Qt::CaseInsensitive) == 0) {
        // The target's suffix decides and not the tag, so a name ending in .dmg typed into the
        // panel is refused as well.
        prompts().beep();
        return;
    }
    QString message;
    // On failure the writer's own message is shown and nothing is revealed.
    if (!writeTgzArchive(fileURL(), target, &message)) {
        prompts().presentError(this, writeError(message));
        return;
    }
    reveal(target);
}

bool ZQMainDocument::validateMenuItem(const orlo::MenuItemRef& item)
{
    const QString& action = item.action;
    if (action == QLatin1String("saveDocument:")) {
        if (isHome())
            return false;
        // An edited document can be saved without asking the base class; an unedited one with a
        // view controller is left to the base class to decide.
        if (isDocumentEdited())
            return true;
        if (!m_mainViewController)
            return false;
        return orlo::Document::validateMenuItem(item);
    }
    if (action == QLatin1String("saveDocumentAs:"))
        return !isHome();
    if (action == QLatin1String("batchRemovPrivatySecurity:")) {
        const std::shared_ptr<TPDFDocument> document = pdf();
        // Offered only for a PDF whose permissions forbid changes, as there is otherwise no
        // restriction to remove.
        return !isHome() && document && !document->allowsDocumentChanges();
    }
    if (action == QLatin1String("saveArchive:") || action == QLatin1String("saveDocumentTo:")
        || action == QLatin1String("batchRemovePassWord:"))
        return !isHome();
    // Tag 3 opens the bookmarks window, which needs no page, so it works on the home tab too; the
    // other tags bookmark what is open.
    if (action == QLatin1String("addBookmark:"))
        return item.tag == 3 || !isHome();
    return orlo::Document::validateMenuItem(item);
}
