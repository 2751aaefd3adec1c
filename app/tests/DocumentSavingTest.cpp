/*
 * Runs saves, exports, archives, prints and signings on real documents and checks the files they
 * write, many of them with outside tools such as qpdf, tar and pdfsig. A test makes a PDF in the
 * fixture folder, opens it as a tab, queues the answers for panels, alerts and close questions,
 * and then calls the document; a panel without a queued answer counts as cancelled. The edited
 * state lives in the document's change count and in the tab model's flag. Verification, thumbnails
 * and redrawing finish through the event loop, so the signature tests wait for them before they
 * compare.
 */
#include "DocumentTestSupport.h"
#include "SignatureTestSupport.h"

#include "signatures/digitalid/DSignatureConstants.h"
#include "signatures/digitalid/DSignatureSigning.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "document/ZQArchiveWriter.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQNAlertTipViewController.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQDataManager.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSigner.h"
#include "support/PdfFromObjects.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

using namespace doctest;

namespace {

class DocumentSavingTest : public DocumentShellTest {
protected:
    void SetUp() override
    {
        DocumentShellTest::SetUp();
        // A remembered export type or option would carry over into the next test, where the export
        // test expects option 2 because none is stored.
        orlo::SettingsStore::standard().remove(ZQMainDocument::kLastExportedTypeKey);
        orlo::SettingsStore::standard().remove(ZQMainDocument::kLastExportedOptionKey);
    }
    std::shared_ptr<TPDFDocument> pdfOf(const std::shared_ptr<ZQMainDocument>& document)
    {
        return document->mainViewControllerObject()->document();
    }
    // An edit the kit keeps in memory: the first page turned a quarter.
    void edit(const std::shared_ptr<ZQMainDocument>& document)
    {
        pdfOf(document)->pageAtIndex(0)->setRotation(90);
        // A save has to clear this flag and the change count, and the tests look at both, so an
        // edit sets them together.
        document->mainViewControllerObject()->model().isPDFDocumentEdited = true;
        document->updateChangeCount(orlo::Document::ChangeDone);
    }
    // Asks qpdf, so the count does not rest on the code that wrote the file. A failed run gives
    // -1, which equals no expected count.
    int pageCountOf(const QString& file)
    {
        const orlo::test::ToolResult result = orlo::test::runTool({"qpdf", "--show-npages", file.toStdString()});
        return result.exitCode == 0 ? std::stoi(result.output) : -1;
    }
};

TEST_F(DocumentSavingTest, SaveWritesACheckedPdfAndClearsTheEditedState)
{
    const auto document = open(makePdf("doc.pdf", 2));
    ASSERT_TRUE(document);
    edit(document);
    QList<const void*> saved;
    orlo::ObserverToken observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQMainDocumentDidSaveNotification, nullptr, [&](const orlo::Notification& n) { saved << n.object; });
    document->saveDocument();
    // Comparing the whole list checks the sender and the number of notices at once.
    EXPECT_EQ(saved, QList<const void*>{document.get()}) << "told once, by the document";
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->mainViewControllerObject()->model().isPDFDocumentEdited);
    EXPECT_TRUE(orlo::test::qpdfCheck(document->fileURL().toStdString()));
    // Read into a new document, so the 90 degrees come from the file and not from the pages in
    // memory.
    const auto reread = TPDFDocument::createWithURL(document->fileURL());
    EXPECT_EQ(reread->pageAtIndex(0)->rotation(), 90);
    EXPECT_TRUE(eventActions().contains("FileSave_Success"));
    EXPECT_TRUE(eventActions().contains("FileTab_Save"));
    EXPECT_TRUE(revealed.isEmpty()) << "a plain save shows nothing";
}

TEST_F(DocumentSavingTest, SaveOfAnUntouchedDocumentLeavesTheFileAlone)
{
    const auto document = open(makePdf("doc.pdf", 2));
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->isDocumentEdited()) << "opened and not touched";
    const QString file = document->fileURL();
    // Bytes and modification time are both kept: a rewrite with equal bytes would pass the
    // comparison of contents but not that of the time.
    const QByteArray before = readAll(file);
    const QDateTime written = QFileInfo(file).lastModified();
    QList<const void*> saved;
    orlo::ObserverToken observer = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQMainDocumentDidSaveNotification, nullptr, [&](const orlo::Notification& n) { saved << n.object; });
    // The untouched round has to come first, while the file is still as it was made. The edited
    // round then shows that the same checks do notice a real save. The list of notices runs on
    // through both: 0, then 1.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "untouched");
        if (edited)
            edit(document);
        document->saveDocument();
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_TRUE(prompts->errors.isEmpty());
        EXPECT_EQ(readAll(file) == before, !edited);
        EXPECT_EQ(saved.size(), edited ? 1 : 0);
        if (!edited) {
            EXPECT_EQ(QFileInfo(file).lastModified(), written);
        }
    }
}

TEST_F(DocumentSavingTest, AFailedSaveIsReportedAndLosesNothing)
{
    const QString file = makePdf("keep.pdf");
    const QByteArray original = readAll(file);
    const auto document = open(file);
    ASSERT_TRUE(document);
    edit(document);
    // Passwords that wait for the next save are among the things a failed save must keep; dropped
    // here, they would be missing from the save that follows.
    QVariantMap pending{{TPDFDocumentUserPasswordOption, "pw"}};
    document->mainViewControllerObject()->setSecureOptions(pending);
    // Set to see that a failed write does not end the new state, which belongs to a document
    // without a chosen place.
    document->setIsNewCreated(true);

    // Nothing makes this folder, so the write fails at its target while the document's own file
    // stays out of it.
    prompts->panels.push_back(orlo::SavePanelResult{path("missing/folder/out.pdf"), ZQMainDocument::kPDFType});
    document->saveDocumentAs();
    ASSERT_EQ(prompts->errors.size(), 1) << "the user is told";
    // ... and why.
    EXPECT_EQ(prompts->errors[0].message, QString("The document \"out.pdf\" could not be saved. The folder \"%1\" does "
                                                  "not exist.").arg(path("missing/folder")));
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->mainViewControllerObject()->model().isPDFDocumentEdited);
    EXPECT_EQ(document->mainViewControllerObject()->secureOptions(), std::optional<QVariantMap>(pending));
    EXPECT_EQ(document->fileURL(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(document->isNewCreated());
    EXPECT_FALSE(eventActions().contains("FileSave_Success"));
    EXPECT_EQ(readAll(file), original);

    // Closing with a failed save keeps the document open (one with its own file: a new one asks
    // where first).
    document->setIsNewCreated(false);
    // Answers the close question with Save, so the closing depends on a write that cannot succeed.
    prompts->choices.push_back(orlo::SaveChoice::Save);
    prompts->panels.clear();
    QDir().mkpath(path("blocked"));
    document->setFileURL(path("blocked"));  // a folder where the file should be: no write replaces it
    // Left empty until the callback comes, so the comparison with false tells a refusal from an
    // answer that was not given.
    std::optional<bool> closes;
    document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
    EXPECT_EQ(closes, std::optional<bool>(false));
    EXPECT_TRUE(document->isDocumentEdited());
    // The list still holds the error of the Save As above: 1 and 1 make 2, so the failed close was
    // reported once.
    ASSERT_EQ(prompts->errors.size(), 2) << "presented once";
    EXPECT_TRUE(prompts->errors[1].message.endsWith("A folder of that name is in the way.")) << prompts->errors[1].message.toStdString();
}

TEST_F(DocumentSavingTest, SaveAsRenamesTheTabRevealsTheFileAndEndsNewCreated)
{
    const auto document = open(makePdf("draft.pdf"));
    ASSERT_TRUE(document);
    document->setIsNewCreated(true);
    edit(document);

    // A cancelled Save As keeps the rename waiting for the next successful write.
    document->saveDocumentAs();
    EXPECT_TRUE(document->isSaveAsing());
    const QString target = path("final.pdf");
    // The first call found no queued answer and was cancelled; this one is given a target, and the
    // rename left waiting is carried out.
    prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFType});
    document->saveDocumentAs();
    EXPECT_FALSE(document->isSaveAsing());
    EXPECT_EQ(document->title(), "final.pdf");
    EXPECT_EQ(document->fileURL(), target);
    EXPECT_FALSE(document->isNewCreated());
    EXPECT_FALSE(document->isDocumentEdited());
    // Exactly one entry: the cancelled round must not have shown a file.
    EXPECT_EQ(revealed, QStringList{target});
    EXPECT_EQ(document->lastSaveToURL(), std::optional<QString>(target));
    EXPECT_TRUE(eventActions().contains("FileTab_Saveas"));
    EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
}

// An edited document saved under another name: its tab takes the new name without the edited
// mark, and keeps it once the save's own changes (its modification date) have been seen.
TEST_F(DocumentSavingTest, SaveAsOfAnEditedFileNamesTheTabAfterTheNewFileUnmarked)
{
    const auto document = open(makePdf("first.pdf"));
    ASSERT_TRUE(document);
    edit(document);
    // The asterisk in front marks an edited document's title, and the save has to take it away.
    EXPECT_EQ(document->title(), "*first.pdf");
    const QString target = path("second.pdf");
    prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFType});
    document->saveDocumentAs();
    EXPECT_EQ(document->fileURL(), target);
    QElapsedTimer settled;
    settled.start();
    // Runs the event loop for 300 ms, so that late notices about the written file are handled
    // first. A title read right after the save would miss a mark that comes back.
    while (settled.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(document->title(), "second.pdf");
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
}

// Save As of a document nobody changed copies its file byte for byte, signed or not.
TEST_F(DocumentSavingTest, SaveAsOfAnUntouchedDocumentCopiesItsFile)
{
    for (const bool isSigned : {false, true}) {
        SCOPED_TRACE(isSigned ? "signed" : "unsigned");
        const QString source = isSigned ? QString::fromStdString(sigapp::signedPdf(fixtures, "signed.pdf").string())
                                        : makePdf("plain.pdf", 2);
        const QByteArray before = readAll(source);
        const auto document = open(source);
        ASSERT_TRUE(document);
        // An edit would make the save write the PDF anew, so the comparison of bytes below needs a
        // document that opening left unmarked.
        ASSERT_FALSE(document->isDocumentEdited());
        const QString target = path(isSigned ? "signed-copy.pdf" : "plain-copy.pdf");
        prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFType});
        document->saveDocumentAs();
        EXPECT_TRUE(prompts->errors.isEmpty());
        EXPECT_EQ(document->fileURL(), target);
        // Equal bytes also keep a signed copy valid, since a PDF signature covers ranges of the
        // file by their offsets.
        EXPECT_EQ(readAll(target), before);
        document->close();
    }
}

TEST_F(DocumentSavingTest, SaveOnANewDocumentAsksWhereAndThenSavesThere)
{
    // A new document's file sits in the app's own folder until the user picks a place.
    const QString draft = makePdf("Untitled.pdf");
    const QByteArray original = readAll(draft);
    const auto document = open(draft);
    ASSERT_TRUE(document);
    document->setIsNewCreated(true);
    edit(document);
    QList<orlo::SavePanelRequest> asked;
    // Records each panel, the cancelled ones too, so the length of the list counts how often the
    // user was asked: 2 after the cancelled rounds, 3 after the chosen place, and still 3 after
    // the save in place.
    prompts->onPanel = [&](const orlo::SavePanelRequest& request) { asked.append(request); };

    // Save and the close question's Save both ask; a cancelled panel writes nothing anywhere.
    document->saveDocument();
    std::optional<bool> closes;
    prompts->choices.push_back(orlo::SaveChoice::Save);
    document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
    ASSERT_EQ(asked.size(), 2);
    // Save was chosen in the close question, but its panel was cancelled, so the document must
    // stay open.
    EXPECT_EQ(closes, std::optional<bool>(false));
    // The panel opens in the user's documents folder and not in the folder where the draft lies.
    EXPECT_EQ(asked.first().directory, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(asked.first().nameFieldValue, "Untitled.pdf");
    EXPECT_EQ(readAll(draft), original);
    EXPECT_TRUE(document->isDocumentEdited());

    const QString target = path("chosen.pdf");
    prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFType});
    document->saveDocument();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(document->fileURL(), target);
    EXPECT_EQ(document->title(), "chosen.pdf");
    EXPECT_FALSE(document->isNewCreated());
    EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
    // The first real save writes to the chosen file alone; the draft keeps the bytes it was made
    // with.
    EXPECT_EQ(readAll(draft), original);
    const QStringList recent = orlo::DocumentController::shared().recentDocumentURLs();
    EXPECT_TRUE(recent.contains(target)) << "Open Recent lists the chosen file";
    EXPECT_FALSE(recent.contains(QFileInfo(draft).absoluteFilePath())) << "and not the draft";

    // Saved once, it saves in place.
    edit(document);
    document->saveDocument();
    EXPECT_EQ(asked.size(), 3);
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentSavingTest, EachExportWritesItsOwnFormatAndKeepsTheDocumentEdited)
{
    fixtures.writeFile("noted.pdf", pdfWithNote());
    const auto document = open(path("noted.pdf"));
    ASSERT_TRUE(document);
    // Raises the change count before the exports, so that each of them has an edited state to
    // leave in place.
    document->updateChangeCount(orlo::Document::ChangeDone);

    struct Case {
        // The menu tag that picks the format: 2 for notes, 3 for text, 4 for RTF, 5 for RTFD. No
        // tag means PDF.
        std::optional<int> tag;
        const char* name;
        std::function<void(const QString&)> check;
    };
    const Case cases[] = {
        {3, "out.txt", [](const QString& file) { EXPECT_TRUE(readAll(file).contains("Hello notes")); }},
        {4, "out.rtf",
         [](const QString& file) {
             const QByteArray rtf = readAll(file);
             EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
             EXPECT_TRUE(rtf.contains("Hello notes"));
             EXPECT_TRUE(rtf.trimmed().endsWith('}'));
             // An independent reader gets the text back.
             const orlo::test::ToolResult text = orlo::test::runTool({"unrtf", "--text", file.toStdString()});
             EXPECT_EQ(text.exitCode, 0);
             EXPECT_NE(text.output.find("Hello notes"), std::string::npos) << text.output;
         }},
        {5, "out.rtfd", [](const QString& file) { EXPECT_TRUE(readAll(file + "/TXT.rtf").contains("Hello notes")); }},
        {2, "notes.txt",
         [](const QString& file) {
             const QByteArray notes = readAll(file);
             EXPECT_TRUE(notes.contains("Check this"));
             EXPECT_TRUE(notes.contains("Text, page 1"));
         }},
        {std::nullopt, "copy.pdf",
         [](const QString& file) {
             EXPECT_TRUE(readAll(file).startsWith("%PDF"));
             EXPECT_TRUE(orlo::test::qpdfCheck(file.toStdString()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path(c.name);
        std::optional<MDFlags> duringPanel;
        // Reads the flags while the panel is up, because exportUsingPanel is 1 during the export
        // and back at 0 once it is done.
        prompts->onPanel = [&](const orlo::SavePanelRequest&) { duringPanel = document->mdFlags(); };
        // The answer carries the type that belongs to the tag, and the same type must afterwards
        // be stored as the last one exported.
        prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::exportTypeForTag(c.tag)});
        document->saveDocumentTo(c.tag);
        ASSERT_TRUE(QFileInfo::exists(target));
        c.check(target);
        ASSERT_TRUE(duringPanel.has_value());
        EXPECT_EQ(duringPanel->exportUsingPanel, 1u);
        EXPECT_EQ(duringPanel->exportOption, 2u) << "no stored option";
        EXPECT_EQ(document->mdFlags()->exportUsingPanel, 0u);
        // value() gives an empty string when the list is empty, so an export that reveals nothing
        // fails the check instead of reading out of range.
        EXPECT_EQ(revealed.value(revealed.size() - 1), target) << "an export shows the written file";
        EXPECT_EQ(orlo::SettingsStore::standard().value(ZQMainDocument::kLastExportedTypeKey).toString(),
                  ZQMainDocument::exportTypeForTag(c.tag));
        EXPECT_TRUE(document->isDocumentEdited()) << "an export is no save of the document";
        // An export leaves the tab with its source file, unlike a Save As, which moves the tab to
        // the new one.
        EXPECT_EQ(document->fileURL(), QFileInfo(path("noted.pdf")).absoluteFilePath());
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
}

TEST_F(DocumentSavingTest, TheSavePanelOffersNoUnwantedFormats)
{
    const auto document = open(makePdf("p.pdf"));
    // The request is kept from the callback. No answer is queued, so the export ends at the panel
    // and no file is written.
    orlo::SavePanelRequest seen;
    prompts->onPanel = [&](const orlo::SavePanelRequest& request) { seen = request; };
    document->saveDocumentTo(4);
    EXPECT_FALSE(seen.formatTitles.contains("Notes as Text"));
    EXPECT_FALSE(seen.formatTitles.contains("Text"));
    EXPECT_TRUE(seen.formatTitles.contains("PDF"));
    EXPECT_EQ(seen.fileTypes.value(0), ZQMainDocument::kRTFType) << "the chosen export comes first";
}

// The export's panel carries the export's title; a Save As keeps the panel's own.
TEST_F(DocumentSavingTest, TheExportPanelIsTitledExport)
{
    const auto document = open(makePdf("titled.pdf"));
    ASSERT_TRUE(document);
    QStringList titles;
    prompts->onPanel = [&](const orlo::SavePanelRequest& request) { titles.append(request.title); };
    // Both calls are cancelled at their panels, which is enough, since the titles are taken from
    // the requests.
    document->saveDocumentTo(std::nullopt);
    document->saveDocumentAs();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Export"), QString()}));
}

TEST_F(DocumentSavingTest, BundlesHoldThePdfTheTextAndTheInformation)
{
    const QString file = makePdf("source.pdf");
    const auto document = open(file);
    ASSERT_TRUE(document);
    struct Case {
        const char* bundle;
        const char* pdfMember;
    };
    // The PDF takes the bundle's name, except where that is "data" in either spelling: the bundle
    // also holds data.txt and data.plist, so a 1 is added. Data.pdfd gives Data1.pdf and data.pdfd
    // gives data1.pdf.
    for (const Case& c : {Case{"Report.pdfd", "Report.pdf"}, Case{"Data.pdfd", "Data1.pdf"}, Case{"data.pdfd", "data1.pdf"}}) {
        SCOPED_TRACE(c.bundle);
        const QString target = path(c.bundle);
        prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFBundleType});
        document->saveDocumentTo(1);
        // The document is untouched, so the PDF inside the bundle has the same bytes as the source
        // file.
        EXPECT_EQ(readAll(target + "/" + c.pdfMember), readAll(file));
        EXPECT_TRUE(readAll(target + "/data.txt").contains("Page 1"));
        const QByteArray plist = readAll(target + "/data.plist");
        EXPECT_TRUE(plist.contains("<key>PageCount</key>"));
        EXPECT_TRUE(plist.startsWith("<?xml"));
    }
    // Writing a bundle again replaces the old one whole.
    prompts->panels.push_back(orlo::SavePanelResult{path("Report.pdfd"), ZQMainDocument::kPDFBundleType});
    // Planted in the bundle that the loop has already written: a merge into the old folder would
    // keep this file, a replacement drops it.
    fixtures.writeFile("Report.pdfd/stale.txt", "old");
    document->saveDocumentTo(1);
    EXPECT_FALSE(QFileInfo::exists(path("Report.pdfd/stale.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("Report.pdfd/Report.pdf")));
    // Names that begin with a dot are listed only with QDir::Hidden; without it the check would
    // pass with a staging folder still there.
    EXPECT_EQ(QDir(fixtures.path().c_str()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(".Report").size(), 0)
        << "no staging folder is left";
}

TEST_F(DocumentSavingTest, SecuredDocumentsAndTabsWithoutPdfAreNotExported)
{
    // The empty user password lets the file open without a question, while --modify=none withholds
    // the right to change it. That pair gives a tab that reads well but must not export.
    const QString secured = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("s.pdf"), "secured.pdf", "", "owner", 256, {"--modify=none"}).string());
    const auto document = open(secured);
    ASSERT_TRUE(document);
    ASSERT_FALSE(pdfOf(document)->allowsDocumentChanges());
    document->saveDocumentTo(3);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "This is a secured document. Editing is not permitted.");

    const auto home = ZQMainDocument::createWithBaseTabContents(nullptr);
    home->saveDocumentTo(3);
    // A home tab has no PDF to export, so the answer is a beep.
    EXPECT_EQ(prompts->beeps, 1);
}

TEST_F(DocumentSavingTest, ArchivesHoldTheSavedFile)
{
    const QString file = makePdf("archived.pdf", 2);
    const auto document = open(file);
    ASSERT_TRUE(document);

    document->saveArchive(std::nullopt);
    EXPECT_EQ(prompts->beeps, 1) << "not a menu item";

    document->updateChangeCount(orlo::Document::ChangeDone);
    // An archive packs the file on disk, which does not hold the unsaved changes, so an edited
    // document is turned away.
    document->saveArchive(0);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "You must save this file first");
    // Cleared by hand and not by a save, so the file stays as it was made and can be compared with
    // the unpacked one.
    document->updateChangeCount(orlo::Document::ChangeCleared);

    orlo::SavePanelRequest asked;
    prompts->onPanel = [&](const orlo::SavePanelRequest& request) { asked = request; };
    const QString target = path("out.tgz");
    prompts->panels.push_back(orlo::SavePanelResult{target, "tgz"});
    document->saveArchive(0);
    // The suggested name is the document's own with its extension changed: archived.pdf becomes
    // archived.tgz.
    EXPECT_EQ(asked.nameFieldValue, "archived.tgz");
    ASSERT_TRUE(QFileInfo::exists(target));
    const orlo::test::ToolResult list = orlo::test::runTool({"tar", "-tzf", target.toStdString()});
    EXPECT_EQ(list.exitCode, 0) << list.output;
    // The listing has to be this one line: the bare file name, with no folder of the source path
    // in front of it.
    EXPECT_EQ(list.output, "archived.pdf\n");
    QDir().mkpath(path("unpacked"));
    ASSERT_EQ(orlo::test::runTool({"tar", "-xzf", target.toStdString(), "-C", path("unpacked").toStdString()}).exitCode, 0);
    EXPECT_EQ(readAll(path("unpacked/archived.pdf")), readAll(file));
    EXPECT_EQ(revealed.value(revealed.size() - 1), target);

    // Disk images cannot be made here: nothing is written under that name.
    prompts->panels.push_back(orlo::SavePanelResult{path("out.dmg"), "dmg"});
    // Tag 1 asks for a disk image; the panel is answered as usual, so a file under that name could
    // only come from the writing step.
    document->saveArchive(1);
    EXPECT_FALSE(QFileInfo::exists(path("out.dmg")));
}

TEST_F(DocumentSavingTest, ArchivesOfFilesLargerThanOneReadAreWhole)
{
    // The length is 2,097,929 bytes, which is 265 more than a multiple of 512, the block size of
    // tar. The last block therefore needs 247 bytes of padding, and the header's length must keep
    // them out of the unpacked file.
    std::string big(2 * 1024 * 1024 + 777, '\0');
    // The factor spreads the index over the bits, so the bytes keep changing through the file and
    // a lost, doubled or swapped piece shows in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char((i * 2654435761u) >> 13);
    fixtures.writeFile("big.bin", big);
    QString error;
    ASSERT_TRUE(writeTgzArchive(path("big.bin"), path("big.tgz"), &error)) << error.toStdString();
    QDir().mkpath(path("x"));
    ASSERT_EQ(orlo::test::runTool({"tar", "-xzf", path("big.tgz").toStdString(), "-C", path("x").toStdString()}).exitCode, 0);
    EXPECT_EQ(readAll(path("x/big.bin")), QByteArray::fromStdString(big));
    // A source that is not there must fail without leaving a started archive under the target
    // name.
    EXPECT_FALSE(writeTgzArchive(path("missing.bin"), path("none.tgz"), &error));
    EXPECT_FALSE(QFileInfo::exists(path("none.tgz")));
}

TEST_F(DocumentSavingTest, MenuValidation)
{
    const auto home = ZQMainDocument::createWithBaseTabContents(nullptr);
    const auto file = open(makePdf("m.pdf"));
    struct Case {
        const char* action;
        int tag;
        bool home;
        bool file;
    };
    // The last two values are the answers of the home tab and of the file tab. saveDocument: is
    // off for the file because nothing has changed yet. addBookmark: depends on its tag: 3 works
    // without a PDF, 0 needs one.
    const Case cases[] = {
        {"saveDocument:", 0, false, false}, {"saveDocumentAs:", 0, false, true}, {"saveDocumentTo:", 0, false, true},
        {"saveArchive:", 0, false, true},   {"addBookmark:", 3, true, true},     {"addBookmark:", 0, false, true},
        {"batchRemovPrivatySecurity:", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(home->validateMenuItem({c.action, c.tag}), c.home);
        EXPECT_EQ(file->validateMenuItem({c.action, c.tag}), c.file);
    }
    // With a change made the same file tab must offer Save, so the false in the table came from
    // the unedited state.
    file->updateChangeCount(orlo::Document::ChangeDone);
    EXPECT_TRUE(file->validateMenuItem({"saveDocument:", 0}));
}

TEST_F(DocumentSavingTest, PrintingPrintsTheDocumentInMemory)
{
    const QString file = makePdf("print.pdf", 3);
    const auto document = open(file);
    ASSERT_TRUE(document);
    edit(document);
    // The file on disk is gone: what prints is the document as it is in memory.
    ASSERT_TRUE(QFile::remove(file));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString out = path("printed.pdf");
    printer.setOutputFileName(out);
    // At 72 dots per inch one device unit equals one PDF point.
    printer.setResolution(72);
    orlo::DocumentError error;
    ASSERT_TRUE(document->printDocument(printer, &error)) << error.message.toStdString();
    EXPECT_TRUE(orlo::test::qpdfCheck(out.toStdString()));
    // Three pages although the source file was removed, so the count comes from the document held
    // in memory.
    EXPECT_EQ(pageCountOf(out), 3);
}

TEST_F(DocumentSavingTest, APrinterThatDoesNotStartIsNamedWithTheReason)
{
    const auto document = open(makePdf("reason.pdf", 2));
    ASSERT_TRUE(document);
    struct Case {
        const char* name;
        QPrinter::OutputFormat format;
        QString target;  // the file of a PDF output, else the printer's name
        QStringList said;
    };
    const QString missing = path("no/such/folder/out.pdf");
    const Case cases[] = {
        {"a PDF file in a folder that is not there", QPrinter::PdfFormat, missing, {"out.pdf", "does not exist"}},
        {"a printer the system does not have", QPrinter::NativeFormat, "OrloNoSuchPrinter", {"not available", "Print to File"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer;
        printer.setOutputFormat(c.format);
        if (c.format == QPrinter::PdfFormat)
            printer.setOutputFileName(c.target);
        else
            printer.setPrinterName(c.target);
        orlo::DocumentError error;
        EXPECT_FALSE(document->printDocument(printer, &error));
        // Both failures carry code 4, so it is the message that tells them apart; each listed part
        // has to occur in it.
        EXPECT_EQ(error.code, 4);
        for (const QString& part : c.said)
            EXPECT_TRUE(error.message.contains(part)) << error.message.toStdString();
    }
    // The failed print must create neither the file nor the folders that lead to it.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(DocumentSavingTest, PrintingPrintsThePrintersPageRangeWithTheChosenScaling)
{
    const auto document = open(makePdf("range.pdf", 5));
    ASSERT_TRUE(document);
    struct Case {
        const char* name;
        int from, to;  // 0: the printer names no range
        int64_t scaling;
        int pages;
    };
    // Pages 2 to 4 are 4 - 2 + 1 = 3 pages. The range 4 to 9 is cut at the end of the five-page
    // document, which leaves pages 4 and 5.
    const Case cases[] = {
        {"every page at actual size", 0, 0, 0, 5},
        {"pages 2 to 4 scaled to fit", 2, 4, 1, 3},
        {"a range past the end stops at the last page", 4, 9, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        // The expected counts 5, 3 and 2 all differ, so each case writes a file of its own.
        const QString out = path("range-" + std::to_string(c.pages) + ".pdf");
        printer.setOutputFileName(out);
        if (c.from > 0) {
            // QPrinter counts pages from 1 and prints all of them unless a range is set, so the
            // first case leaves both calls out.
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        orlo::DocumentError error;
        ZQPrintOptions options;
        options.scalingMode = c.scaling;
        ASSERT_TRUE(document->printDocument(printer, &error, options)) << error.message.toStdString();
        EXPECT_TRUE(orlo::test::qpdfCheck(out.toStdString()));
        EXPECT_EQ(pageCountOf(out), c.pages);
    }
}

TEST_F(DocumentSavingTest, PrintingRespectsThePrintPermission)
{
    // No user password, so the tab opens without a question; the printing right is withheld and
    // needs the owner password.
    const QString noPrint = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("np.pdf", 2), "noprint.pdf", "", "owner", 256, {"--print=none"}).string());
    const auto document = open(noPrint);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->printNeedsOwnerPassword());
    const QDir temporary(ZQDataManager::tempFolderURL(true).toLocalFile());
    // Listed before the first print and compared after every case, the refused ones included,
    // since printing with the owner's rights must not leave an unlocked copy behind.
    const QStringList before = temporary.entryList(QDir::Files);

    struct Case {
        const char* name;
        std::optional<QString> owner;
        bool prints;
        QString said;
    };
    const Case cases[] = {
        {"no owner password", std::nullopt, false, "does not allow printing"},
        {"a wrong owner password", QStringLiteral("guess"), false, "not correct"},
        {"the owner password", QStringLiteral("owner"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both refused cases use permission-0.pdf, which must be missing after each; the allowed
        // one writes permission-1.pdf.
        const QString out = path(std::string("permission-") + (c.prints ? "1" : "0") + ".pdf");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        // The check made beforehand and the print itself have to agree: both refuse "guess" and
        // both take "owner".
        if (c.owner) {
            EXPECT_EQ(document->acceptsPrintOwnerPassword(*c.owner), c.prints);
        }
        orlo::DocumentError error;
        ZQPrintOptions options;
        options.ownerPassword = c.owner;
        EXPECT_EQ(document->printDocument(printer, &error, options), c.prints);
        if (c.prints) {
            EXPECT_EQ(pageCountOf(out), 2);
        } else {
            EXPECT_EQ(error.domain, "SKDocumentErrorDomain");
            EXPECT_EQ(error.code, 4);
            EXPECT_TRUE(error.message.contains(c.said)) << error.message.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));
        }
        // No copy of the document stays behind in the temporary folder.
        EXPECT_EQ(temporary.entryList(QDir::Files), before);
    }
    EXPECT_EQ(pdfOf(document)->permissionsStatus(), 1) << "the open document keeps its rights";

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path("home.pdf"));
    orlo::DocumentError error;
    const auto home = ZQMainDocument::createWithBaseTabContents(nullptr);
    // There is no PDF behind this tab, so the call has to return false and not reach for a
    // document.
    EXPECT_FALSE(home->printDocument(printer, &error)) << "a home tab prints nothing";
}

TEST_F(DocumentSavingTest, DamageTest)
{
    const QString good = makePdf("good.pdf");
    // A file that needs a password cannot be read yet, but it is not damaged and must not be
    // reported so.
    const QString locked =
        QString::fromStdString(fixtures.encrypt(fixtures.makePdf("l.pdf"), "locked.pdf", "pw", "owner", 128).string());
    fixtures.writeFile("bad.pdf", "%PDF-1.4 nothing here");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("pic.PNG"), "PNG"));
    ASSERT_TRUE(image.save(path("photo.jpg"), "JPEG"));
    fixtures.writeFile("broken.png", "not an image");
    fixtures.writeFile("anything.webp", "not tested");
    struct Case {
        QString file;
        bool damaged;
    };
    // The webp file holds no image and still counts as whole, because the contents of that kind
    // are not examined. A missing file counts as damaged for the same extension.
    const Case cases[] = {
        {good, false},          {locked, false},           {path("bad.pdf"), true},
        {path("pic.PNG"), false}, {path("photo.jpg"), false}, {path("broken.png"), true},
        {path("anything.webp"), false}, {path("missing.webp"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQMainDocument::isDamageWithUrl(c.file), c.damaged) << c.file.toStdString();

    // The second argument asks for the alert. The calls in the loop left it out, also for damaged
    // files, so this is the first alert.
    EXPECT_TRUE(ZQMainDocument::isDamageWithUrl(path("bad.pdf"), true));
    EXPECT_EQ(prompts->alerts.size(), 1);
    const QDir scratch(ZQDataManager::tempFolderURL(false).toLocalFile());
    EXPECT_TRUE(scratch.entryList({"*.png"}, QDir::Files).isEmpty()) << "no scratch file is left";
}

}  // namespace

// Signing a field into a new file leaves the tab's document as it was: nothing to save.
TEST_F(DocumentSavingTest, SigningIntoANewFileLeavesTheTabClean)
{
    const auto form = sigapp::formPdf(fixtures, "form.pdf");
    const auto document = open(QString::fromStdString(form.string()));
    ASSERT_TRUE(document);
    const auto pdf = pdfOf(document);
    const auto field = sigapp::fieldNamed(pdf, "Approval");
    ASSERT_TRUE(field);
    ASSERT_FALSE(document->isDocumentEdited());
    const QString target = path("signed.pdf");
    // Document and field serve as input, and the signature goes into the target. The checks at the
    // end hold the open document to that: unmodified, with its field still unsigned.
    ASSERT_TRUE(DSignatureSigning::signWidgetToFile(pdf, field, sigapp::digitalId(fixtures), "pw", TPDFSignatureConfig{},
                                                    target));
    EXPECT_NE(orlo::test::runTool({"pdfsig", target.toStdString()}).output.find("Signature is Valid."), std::string::npos);
    // What the signing posted to the main queue has been handled.
    QElapsedTimer settle;
    settle.start();
    // A notice that arrives late could still mark the document as edited, so the checks wait until
    // 300 ms of events have been handled.
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The document, the tab and the PDF each keep an edited state of their own, and all three have
    // to stay clear.
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->mainViewControllerObject()->needSaveDocument());
    EXPECT_FALSE(pdf->isModified());
    EXPECT_FALSE(field->isSigned());
}

// The date line the signed appearance shows is the signature's own time, not the one the
// preview was drawn at a while before.
TEST_F(DocumentSavingTest, TheSignedAppearanceShowsTheSignaturesTime)
{
    const auto form = sigapp::formPdf(fixtures, "form.pdf");
    const auto pdf = TPDFDocument::createWithURL(sigapp::qpath(form));
    const auto field = sigapp::fieldNamed(pdf, "Approval");
    ASSERT_TRUE(field);
    TPDFSignatureConfig config;
    // Turns on the drawn text with the name and date lines given below, so the appearance has a
    // date line to read back.
    config.isDrawKey = true;
    config.isDrawOnlyContent = true;
    // A date in 2001 cannot equal the time of signing. If it were drawn as given, the comparison
    // with the signature's date would fail.
    config.contents = {{DSignatureConstants::NAME_KEY(), "Ada"},
                       {DSignatureConstants::DATE_KEY(), "2001-02-03 04:05:06"}};
    const QString target = path("signed.pdf");
    ASSERT_TRUE(DSignatureSigning::signWidgetToFile(pdf, field, sigapp::digitalId(fixtures), "pw", config, target));

    const auto reopened = TPDFDocument::createWithURL(target);
    // Read from the written file, so the date is the one stored in the signature and not a value
    // kept from signing.
    const auto signatures = reopened->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    ASSERT_EQ(signatures.size(), 1u);
    const std::optional<QDateTime> signedAt = signatures[0]->date();
    ASSERT_TRUE(signedAt);
    // Prints the text of page 1 to standard output, where the line after "Date: " is cut out up to
    // its end.
    const std::string shown = orlo::test::runTool({"mutool", "draw", "-q", "-F", "txt", "-o", "-", target.toStdString(), "1"}).output;
    const std::string line = sigapp::entryAfter(shown, "Date: ", "\n");
    EXPECT_EQ(line, signedAt->toLocalTime().toString("yyyy-MM-dd HH:mm:ss").toStdString()) << shown;
    // poppler reads the same time from the signature.
    const std::string said = orlo::test::runTool({"pdfsig", "-nocert", "-no-ocsp", target.toStdString()}).output;
    // The C locale gives English month names whatever the user's language, to match the form in
    // which pdfsig prints the time.
    EXPECT_NE(said.find(QLocale::c().toString(signedAt->toLocalTime(), "MMM dd yyyy HH:mm:ss").toStdString()),
              std::string::npos)
        << said;
}

// A signed document's save appends an update, so its signature stays valid and nothing is asked;
// a save that must rewrite the file (new passwords) asks first, and its Cancel writes nothing.
TEST_F(DocumentSavingTest, ASignedDocumentIsSavedByAnUpdateAndARewriteAsksFirst)
{
    const auto file = sigapp::signedPdf(fixtures, "signed.pdf");
    const std::string signedBytes = sigapp::readBytes(file);
    const auto document = open(QString::fromStdString(file.string()));
    ASSERT_TRUE(document);
    edit(document);
    document->saveDocument();
    EXPECT_TRUE(prompts->alerts.isEmpty());
    EXPECT_TRUE(prompts->errors.isEmpty());
    EXPECT_FALSE(document->isDocumentEdited());
    const std::string updated = sigapp::readBytes(file);
    // The signature covers these bytes at their offsets, so the old file must be the unchanged
    // beginning of the new one, with the edit appended behind it.
    EXPECT_EQ(updated.compare(0, signedBytes.size(), signedBytes), 0) << "the signed bytes stay";
    EXPECT_GT(updated.size(), signedBytes.size());
    const auto verdicts = sigapp::pdfsigVerdicts(file);
    ASSERT_FALSE(verdicts.empty()) << "\"Approval\", then the unsigned \"Second\"";
    EXPECT_TRUE(verdicts[0].valid);
    // Valid but not whole is the right pair after an update: the signed ranges still match, and
    // the file goes on beyond them.
    EXPECT_FALSE(verdicts[0].whole);
    EXPECT_TRUE(orlo::test::qpdfCheck(file));

    edit(document);
    // Encryption reaches the strings and streams of the whole file, so new passwords cannot be
    // appended as an update and force a rewrite.
    document->mainViewControllerObject()->setSecureOptions(QVariantMap{{TPDFDocumentUserPasswordOption, "pw"}});
    // The cancelled round comes first and has to leave the edit and the file alone, so the second
    // round meets the same save again and can carry it out.
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed ? "agreed" : "cancelled");
        prompts->alerts.clear();
        // Answer 0 agrees to the rewrite, answer 1 is Cancel.
        prompts->alertAnswers = {agreed ? 0 : 1};
        document->saveDocument();
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, "Saving rewrites the file and invalidates its signature.");
        EXPECT_TRUE(prompts->errors.isEmpty()) << "a cancel is no failure";
        EXPECT_EQ(document->isDocumentEdited(), !agreed);
        // Compared with the file after the first save, which already holds the appended update,
        // and not with the bytes first signed.
        EXPECT_EQ(sigapp::readBytes(file) == updated, !agreed);
    }
    EXPECT_TRUE(orlo::test::qpdfCheck(file, "pw"));
}

namespace {

// A one-page form with the unsigned signature field "Approval" and the empty text field "Name".
std::filesystem::path formWithTextField(const orlo::test::FixtureFolder& dir, const std::string& name)
{
    // The objects are numbered by their place in the list, starting at 1: the page is 3, the
    // signature field 5, the text field 6 and the font 7. An object put in between shifts these
    // numbers and breaks the references.
    dir.writeFile(name, orlo::test::pdfFromObjects({
                            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] /DA (/Helv 0 Tf 0 g) "
                            "/DR << /Font << /Helv 7 0 R >> >> >> >>",
                            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
                            "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /DA (/Helv 12 Tf 0 g) /Rect [20 100 220 130] "
                            "/F 4 /P 3 0 R >>",
                            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                        }));
    return dir.file(name);
}

// Puts the tab in a window of its own with its page view and shows it; false when it cannot.
bool showInWindow(ZQMainViewController& tab, QWidget& host)
{
    host.resize(900, 700);
    (new QVBoxLayout(&host))->addWidget(tab.view());
    // The page view is attached before the window shows, and a failure is returned for the caller
    // to assert on.
    if (!ZQDocumentPageView::attach(tab))
        return false;
    host.show();
    // show() merely asks for the window. This runs the event loop until the window is exposed and
    // returns false when it does not come in time.
    return QTest::qWaitForWindowExposed(&host);
}

}  // namespace

// Signed with a self-signed ID made as the wizard makes one (signing puts its certificate in the
// user's trusted folder), a document keeps its signer trusted through the save of a highlight (or
// of a field filled in) and the verification that follows it. The banner then tells what followed
// the signature: a certification that permits annotations, or form fill-in, stays valid; after an approval every change shows, and
// the banner turns "unknown" for the change, with the signer still trusted.
TEST_F(DocumentSavingTest, AChangeSavedAfterSigningKeepsTheOwnIdTrustedAndTheBannerFollowsWhatTheSignaturePermits)
{
    // Begins without any trusted certificate, so the trust found later comes from what signing
    // itself puts into the folder.
    sigapp::trustOnly({});
    const QString id = path("own.p12");
    ASSERT_TRUE(TPDFSignature::generatePKCS12CertWithInfo(QMap<QString, QString>{{"CN", "Ada"}}, "pw", id,
                                                          TPDFCertUsageDigitalSignature));
    const auto highlighted = [](const std::shared_ptr<TPDFDocument>& pdf) {
        auto highlight = std::make_shared<TPDFMarkupAnnotation>();
        highlight->initWithDocument(pdf, TPDFMarkupTypeHighlight);
        // The corners go upper left, upper right, lower left, lower right: a band from 20 to 120
        // across and from 60 to 80 up the page.
        highlight->setQuadrilateralPoints({{20, 80}, {120, 80}, {20, 60}, {120, 60}});
        pdf->pageAtIndex(0)->addAnnotation(highlight);
    };
    const auto filledIn = [](const std::shared_ptr<TPDFDocument>& pdf) {
        for (const auto& annotation : pdf->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            if (auto text = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotation))
                text->setStringValue("Ada Lovelace");
    };
    const struct {
        const char* name;
        // 0 makes an approval signature. 2 and 3 make a certification that permits form fill-in,
        // with annotations added at 3.
        int64_t permissions;
        std::function<void(const std::shared_ptr<TPDFDocument>&)> change;
        TPDFSignatureDocumentState state;
        QString banner;
    } cases[] = {
        {"approval", 0, highlighted, TPDFSignatureDocumentStateChanged, "1 signature is unknown."},
        {"certification permitting annotations", 3, highlighted, TPDFSignatureDocumentStatePermittedChanges,
         "1 signature is valid."},
        {"certification permitting form fill-in, a field filled", 2, filledIn,
         TPDFSignatureDocumentStatePermittedChanges, "1 signature is valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The three permission values differ, so signed0.pdf, signed3.pdf and signed2.pdf do not
        // overwrite each other.
        const std::string name = "signed" + std::to_string(c.permissions) + ".pdf";
        {
            // Signed in a block of its own, so this document is gone before the tab opens the file
            // it wrote.
            const auto form = TPDFDocument::createWithURL(sigapp::qpath(formWithTextField(fixtures, name + ".form.pdf")));
            ASSERT_TRUE(form->writeSignatureToURL(path(name), sigapp::fieldNamed(form, "Approval"), id, "pw",
                                                  QString("Berlin"), QString("Because"), c.permissions));
        }
        const auto document = open(path(name));
        ASSERT_TRUE(document);
        ZQMainViewController& tab = *document->mainViewControllerObject();
        QWidget host;
        ASSERT_TRUE(showInWindow(tab, host));
        // The banners come once the pages have loaded, so the test makes that call itself before
        // it asks for them.
        tab.PDFViewDocumentDidLoaded();
        TPDFListView& view = *tab.listView();
        ZQNAlertTipViewController* banners = tab.alertTipViewController();
        ASSERT_TRUE(banners);
        // Reads the banner anew at each call and gives an empty string when it has no record or no
        // text yet.
        const auto bannerText = [&] {
            const auto record = banners->digitalComponentAlert->properties();
            return record ? record->subTitle.value_or(QString()) : QString();
        };
        // Looks in the view's present list at each call, because the verification after the save
        // can replace the signatures; a signer kept from before could show the old result.
        const auto signer = [&]() -> std::shared_ptr<TPDFSigner> {
            for (const auto& signature : view.signatures())
                if (signature && !signature->signers().empty())
                    return signature->signers().front();
            return nullptr;
        };
        // The counter tells that a round of verification has finished: 1 after opening, 2 after
        // the save. The signer's state before that may be incomplete.
        ASSERT_TRUE(waitUntil([&] { return tab.signatureVerificationCount() == 1; }, 5000));
        ASSERT_TRUE(signer());
        EXPECT_TRUE(signer()->isCertTrusted()) << "the signer's own ID";
        EXPECT_EQ(bannerText(), "1 signature is valid.");

        c.change(pdfOf(document));
        // The change was made directly on the PDF, so the tab and the document have to be told by
        // hand that there is something to save.
        tab.model().isPDFDocumentEdited = true;
        document->updateChangeCount(orlo::Document::ChangeDone);
        document->saveDocument();
        ASSERT_TRUE(prompts->alerts.isEmpty()) << "an update keeps the signature: nothing to ask";
        ASSERT_TRUE(waitUntil([&] { return tab.signatureVerificationCount() == 2; }, 5000))
            << "verified again after the save";

        const auto after = view.signatures();
        ASSERT_EQ(after.size(), 1u);
        ASSERT_TRUE(signer());
        EXPECT_TRUE(signer()->isSignVerified());
        EXPECT_TRUE(signer()->isCertTrusted()) << "still trusted after the save";
        EXPECT_EQ(after.front()->documentState(), c.state);
        EXPECT_EQ(bannerText(), c.banner);
        const auto verdicts = sigapp::pdfsigVerdicts(fixtures.file(name));
        ASSERT_FALSE(verdicts.empty());
        // pdfsig judges the signed bytes, so it says valid in the approval case too, where the
        // banner says unknown because of the later change.
        EXPECT_TRUE(verdicts[0].valid);
        EXPECT_FALSE(verdicts[0].whole);
        document->close();
    }
}

// A rewrite the user agreed to takes the signature out of the document. Once it is saved the tab
// shows what the file holds, as a reopened one would: the pages are drawn from a copy without the
// signature, the field counts as unsigned, and the pane's list and the banner have no signature.
TEST_F(DocumentSavingTest, ASignedDocumentRewrittenOnSaveShowsItsFieldUnsignedAtOnce)
{
    const struct {
        const char* name;
        // Makes the edit that only a complete file can carry; the answers the save then needs.
        std::function<void(const std::shared_ptr<ZQMainDocument>&)> rewrite;
        // The number of answers is also the number of alerts expected: none for the redaction, one
        // for the passwords.
        std::deque<int> answers;
    } cases[] = {
        {"redaction applied after the user agreed",
         [this](const std::shared_ptr<ZQMainDocument>& document) {
             const auto pdf = pdfOf(document);
             auto mark = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(pdf);
             ASSERT_TRUE(mark);
             mark->setBounds(QRectF(5, 5, 60, 60));
             pdf->pageAtIndex(0)->addAnnotation(mark);
             // Gives the user's agreement ahead of the redaction, so the save that follows has
             // nothing left to ask.
             pdf->setMayInvalidateSignatures(true);
             // An empty result would mean that nothing was redacted, and the case would then not
             // test a rewrite.
             ASSERT_FALSE(pdf->applyRedactions().empty());
             document->mainViewControllerObject()->model().isPDFDocumentEdited = true;
             document->updateChangeCount(orlo::Document::ChangeDone);
         },
         {}},
        {"new passwords agreed to on saving",
         [this](const std::shared_ptr<ZQMainDocument>& document) {
             edit(document);
             document->mainViewControllerObject()->setSecureOptions(QVariantMap{{TPDFDocumentUserPasswordOption, "pw"}});
         },
         {0}},
    };
    // Counts the entries that have a signer, so an unsigned field in the list does not count as a
    // signature.
    const auto signedShown = [](const TPDFListView& view) {
        return std::count_if(view.signatures().begin(), view.signatures().end(),
                             [](const auto& signature) { return !signature->signers().empty(); });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first three letters of the case's name make the file name: red.pdf and new.pdf.
        const auto file = sigapp::signedPdf(fixtures, std::string(c.name).substr(0, 3) + ".pdf");
        const auto document = open(QString::fromStdString(file.string()));
        ASSERT_TRUE(document);
        ZQMainViewController& tab = *document->mainViewControllerObject();
        // The tab in a window of its own with its page view; the banners come once the pages
        // loaded, which an offscreen window does not tell.
        QWidget host;
        ASSERT_TRUE(showInWindow(tab, host));
        tab.PDFViewDocumentDidLoaded();
        TPDFListView& view = *tab.listView();
        ASSERT_TRUE(waitUntil([&] { return view.currentPage() != nullptr; }, 5000));
        ZQNAlertTipViewController* banners = tab.alertTipViewController();
        ASSERT_TRUE(banners);
        const auto bannerShown = [&] { return banners->shownAlerts().contains(banners->digitalComponentAlert); };
        // The signatures are verified once the tab settled, and not again before the save.
        ASSERT_TRUE(waitUntil([&] { return tab.signatureVerificationCount() == 1; }, 5000));
        ASSERT_EQ(signedShown(view), 1);
        ASSERT_TRUE(bannerShown());
        // Holding the pointer keeps the old copy alive, so a new one cannot get the same address
        // and the later comparison shows a real exchange.
        const std::shared_ptr<orlo::PDFDocument> drawnBefore = view.pdfDocument();

        c.rewrite(document);
        prompts->alerts.clear();
        prompts->alertAnswers = c.answers;
        document->saveDocument();
        ASSERT_EQ(prompts->alerts.size(), qsizetype(c.answers.size()));
        ASSERT_TRUE(prompts->errors.isEmpty());
        ASSERT_FALSE(document->isDocumentEdited());
        // Searches for the key that a signature dictionary carries. Encryption leaves the names of
        // PDF keys readable, so the search also serves for the file saved with passwords.
        ASSERT_EQ(sigapp::readBytes(file).find("/ByteRange"), std::string::npos) << "the file holds no signature";

        // Taken from the view after the save, so this is the field that the tab shows now.
        const auto field = sigapp::fieldNamed(view.document(), "Approval");
        ASSERT_TRUE(field);
        EXPECT_FALSE(field->isSigned());
        EXPECT_FALSE(field->signature());
        // List and banner follow the save through the event loop, so both are awaited in one
        // condition.
        EXPECT_TRUE(waitUntil([&] { return signedShown(view) == 0 && !bannerShown(); }, 5000))
            << "the pane lists " << signedShown(view) << " signature, the banner is " << (bannerShown() ? "up" : "gone");
        // Also under the passwords the save set: the copy is encrypted with them.
        ASSERT_TRUE(waitUntil([&] { return view.pdfDocument() && view.pdfDocument() != drawnBefore; }, 5000));
        EXPECT_FALSE(view.pdfDocument()->dataRepresentation().contains("/ByteRange"))
            << "the pages are drawn from a copy without the signature";
        document->close();
    }
}

// File > Export of a signed document writes a copy. Unchanged, the copy is the file's bytes and
// edited, those bytes with an update: the signature verifies in both, with no question. Only
// new passwords must write the copy whole: the question then says that a copy is written without
// a valid signature, and a yes leaves the open document signed, its file as it was, and a later
// Save of its own file asking again.
TEST_F(DocumentSavingTest, ExportingASignedDocumentAsksOnlyWhenTheCopyCannotKeepTheSignature)
{
    struct Case {
        const char* name;
        std::function<void(const std::shared_ptr<ZQMainDocument>&)> change;
        bool asks;
        bool whole;  // pdfsig: the signature covers the whole copy
    };
    // The unchanged copy ends where the signature's cover ends, so it is whole; the edited one
    // goes on with its update and is not. For the passwords case the last value is not read.
    const Case cases[] = {
        {"unchanged", [](const std::shared_ptr<ZQMainDocument>&) {}, false, true},
        {"edited", [this](const std::shared_ptr<ZQMainDocument>& document) { edit(document); }, false, false},
        {"new passwords",
         [this](const std::shared_ptr<ZQMainDocument>& document) {
             edit(document);
             document->mainViewControllerObject()->setSecureOptions(QVariantMap{{TPDFDocumentUserPasswordOption, "pw"}});
         },
         true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = sigapp::signedPdf(fixtures, "signed-" + std::to_string(++n) + ".pdf");
        const std::string signedBytes = sigapp::readBytes(file);
        const auto document = open(QString::fromStdString(file.string()));
        ASSERT_TRUE(document);
        c.change(document);
        const QString target = path("export-" + std::to_string(n) + ".pdf");
        // A case that asks runs twice, cancelled first: the target must be missing after the first
        // round and there after the second. The others run once.
        for (const bool agreed : c.asks ? std::vector<bool>{false, true} : std::vector<bool>{true}) {
            SCOPED_TRACE(agreed ? "yes" : "cancelled");
            prompts->alerts.clear();
            // Set in every case, so an unexpected alert would get an answer; the count of alerts
            // is what reveals it.
            prompts->alertAnswers = {agreed ? 0 : 1};
            prompts->panels.push_back(orlo::SavePanelResult{target, ZQMainDocument::kPDFType});
            document->saveDocumentTo(std::nullopt);
            EXPECT_TRUE(prompts->errors.isEmpty()) << "a cancel is no failure";
            ASSERT_EQ(prompts->alerts.size(), c.asks ? 1 : 0);
            if (c.asks) {
                EXPECT_EQ(prompts->alerts[0].message,
                          "Export writes a copy without a valid signature; the open file and its signature stay as "
                          "they are.");
            }
            EXPECT_EQ(QFileInfo::exists(target), agreed);
        }
        EXPECT_EQ(sigapp::readBytes(file), signedBytes) << "the open file stays as it is";
        const std::shared_ptr<TPDFDocument> pdf = document->mainViewControllerObject()->document();
        EXPECT_EQ(pdf->signedSignatureCount(), 1) << "the open document keeps its signature";
        // The agreement was given for the copy. Left on the open document, it would let the next
        // save of its own file drop the signature without a question.
        EXPECT_FALSE(pdf->mayInvalidateSignatures());
        if (c.asks) {
            EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString(), "pw"));
            // The document's own file is still signed: saving it with the new passwords asks.
            prompts->alerts.clear();
            // Cancels the save, so that the file can still be compared with its signed bytes.
            prompts->alertAnswers = {1};
            document->saveDocument();
            ASSERT_EQ(prompts->alerts.size(), 1);
            EXPECT_EQ(prompts->alerts[0].message, "Saving rewrites the file and invalidates its signature.");
            EXPECT_EQ(sigapp::readBytes(file), signedBytes);
        } else {
            EXPECT_TRUE(orlo::test::qpdfCheck(target.toStdString()));
            const auto verdicts = sigapp::pdfsigVerdicts(target.toStdString());
            ASSERT_FALSE(verdicts.empty());
            EXPECT_TRUE(verdicts[0].valid);
            EXPECT_EQ(verdicts[0].whole, c.whole);
        }
        document->close();
    }
}

// The undo of an edit of a signed form puts the signed field's value back as the signature
// dictionary itself, not a copy of it: the save after it appends an update after the signed
// bytes in which the field still refers to that object, and the signature stays valid.
TEST_F(DocumentSavingTest, AFormResetUndoneAndSavedKeepsTheSignatureDictionaryItsFieldRefersTo)
{
    const auto file = sigapp::signedPdf(fixtures, "signed.pdf", 2);
    const std::string signedBytes = sigapp::readBytes(file);
    const std::string widget = "5";
    // The text between "/V " and the next ">" is the field's reference to its signature. Compared
    // as text after the save, it reveals a new object number as well as a dictionary written in
    // place.
    const std::string value = sigapp::entryAfter(sigapp::qpdfObject(file, widget), "/V ", ">");
    ASSERT_FALSE(value.empty());
    const auto document = open(QString::fromStdString(file.string()));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    QWidget host;
    ASSERT_TRUE(showInWindow(tab, host));
    TPDFListView& view = *tab.listView();

    tab.PDFViewPerformReset(&view);  // agreed: the signature goes with the field's value
    ASSERT_TRUE(view.undoManager().canUndo());
    // Undo brings back the field's value, and the save below then has to write the same reference
    // as before.
    ASSERT_TRUE(view.undoManager().undo());
    // Undone, the document is as saved: an edit elsewhere makes the save write the field.
    edit(document);
    prompts->alerts.clear();
    document->saveDocument();
    EXPECT_TRUE(prompts->alerts.isEmpty());
    const std::string saved = sigapp::readBytes(file);
    EXPECT_EQ(saved.compare(0, signedBytes.size(), signedBytes), 0) << "the signed bytes stay";
    EXPECT_TRUE(orlo::test::qpdfCheck(file));
    const std::string after = sigapp::entryAfter(sigapp::qpdfObject(file, widget), "/V ", ">");
    // Cut to 40 characters in the message, because a dictionary written in place of the reference
    // would be long.
    EXPECT_TRUE(after == value) << "the field's /V is " << after.substr(0, 40) << "..., not " << value;
    const auto verdicts = sigapp::pdfsigVerdicts(file);
    ASSERT_FALSE(verdicts.empty());
    EXPECT_TRUE(verdicts[0].valid);
    document->close();
}

// A form reset clears signed fields with the others, so it asks first, naming the signature as
// the Signatures pane does. Cancel leaves every field and the document unedited: saved after an
// edit elsewhere, the signature is valid. Agreed, the signed field is cleared with the others in
// one undo step, and Undo signs it again; the verified signatures the pane and banner show
// follow the reset, its Undo and its Redo.
TEST_F(DocumentSavingTest, AFormResetAsksBeforeItClearsASignedField)
{
    const struct {
        const char* answer;
        int button;
    } cases[] = {{"Cancel", 1}, {"Remove Signature", 0}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The signed form with a text field filled in after signing.
        const auto file = sigapp::signedPdf(fixtures, "reset" + std::to_string(++made) + ".pdf");
        // The text field gets the next free object number. Catalog and page are written again with
        // a reference to it, and all three are appended as an update, so the signed bytes in front
        // stay as they are.
        const int text = sigapp::nextObjectNumber(file);
        const std::string root = sigapp::entryAfter(sigapp::qpdfObject(file, "trailer"), "/Root ", " ");
        std::string catalog = sigapp::qpdfObject(file, root);
        std::string page = sigapp::qpdfObject(file, "3");
        const std::string field = std::to_string(text) + " 0 R ";
        // Checked first, because replace() throws when find() has found nothing.
        ASSERT_NE(catalog.find("/Fields [ "), std::string::npos) << catalog;
        // 10 is the length of the searched text, which is put back with the new reference behind
        // it; "/Annots [ " has the same length.
        catalog.replace(catalog.find("/Fields [ "), 10, "/Fields [ " + field);
        page.replace(page.find("/Annots [ "), 10, "/Annots [ " + field);
        sigapp::appendUpdate(file, {{std::stoi(root), catalog},
                                    {3, page},
                                    {text, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) "
                                           "/Rect [20 20 220 60] /F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) >>"}});
        // Both texts are taken before the tab opens the file: the value for the Cancel case, the
        // whole widget for the saved Undo.
        const std::string widget = sigapp::qpdfObject(file, "5");
        const std::string value = sigapp::entryAfter(widget, "/V ", ">");
        ASSERT_FALSE(value.empty());

        const auto document = open(sigapp::qpath(file));
        ASSERT_TRUE(document);
        ZQMainViewController& tab = *document->mainViewControllerObject();
        QWidget host;
        ASSERT_TRUE(showInWindow(tab, host));
        TPDFListView& view = *tab.listView();
        const auto pdf = view.document();
        const auto signedField = sigapp::fieldNamed(pdf, "Approval");
        ASSERT_TRUE(signedField && signedField->isSigned());
        std::shared_ptr<TPDFTextWidgetAnnotation> name;
        for (const auto& annotation : *pdf->pageAtIndex(0)->annotations())
            if (auto found = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotation))
                name = found;
        ASSERT_TRUE(name);
        ASSERT_EQ(name->stringValue(), "Ada");
        // The view's list of signatures follows a reset, an Undo or a Redo with a delay, so the
        // wanted count is waited for.
        const auto verified = [&](size_t count) {
            return waitUntil([&] { return view.signatures().size() == count; }, 10000);
        };
        ASSERT_TRUE(verified(1));
        const QString signer = pdf->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}).at(0)->name().value_or(QString());
        ASSERT_FALSE(signer.isEmpty());
        // The picture the thumbnail pane shows of the page: the one kept, or drawn when none is.
        const auto thumbnail = [&] {
            // Shared with the callback, which could still come after the wait has given up and
            // this function has returned; a plain local image would be gone by then.
            auto answer = std::make_shared<QImage>();
            ZQNThumbnail(pdf, 0).generateImage(false, [answer](const QImage& image, const std::shared_ptr<TPDFPage>&) {
                *answer = image;
            });
            ZQNThumbnailManager::waitForIdle();
            EXPECT_TRUE(waitUntil([&] { return !answer->isNull(); }, 10000));
            // Waits once more and runs the events, so that a second picture, if one follows the
            // first, has replaced it before the image is returned.
            ZQNThumbnailManager::waitForIdle();
            QCoreApplication::processEvents();
            return *answer;
        };
        const QImage signedThumbnail = thumbnail();

        prompts->alerts.clear();
        prompts->alertAnswers = {c.button};
        tab.PDFViewPerformReset(&view);
        ASSERT_EQ(prompts->alerts.size(), 1);
        EXPECT_EQ(prompts->alerts[0].message, QString::fromUtf8("The signature of \u201C%1\u201D will be removed.").arg(signer));
        // Button 1 is marked as the cancel button, in line with the table's answers: 1 keeps the
        // signature and 0 removes it.
        EXPECT_EQ(prompts->alerts[0].cancelButton, 1);

        if (c.button == 1) {
            EXPECT_TRUE(signedField->isSigned());
            EXPECT_EQ(name->stringValue(), "Ada") << "Cancel leaves every field";
            // A cancelled reset must leave no undo step either, since one would offer to take back
            // something that was not done.
            EXPECT_FALSE(view.undoManager().canUndo());
            EXPECT_FALSE(document->isDocumentEdited());
            edit(document);
            prompts->alerts.clear();
            document->saveDocument();
            EXPECT_TRUE(prompts->alerts.isEmpty());
            EXPECT_TRUE(orlo::test::qpdfCheck(file));
            // The field still has the same reference after the save, so the cancelled reset left
            // no trace in the file.
            EXPECT_EQ(sigapp::entryAfter(sigapp::qpdfObject(file, "5"), "/V ", ">"), value);
            const auto verdicts = sigapp::pdfsigVerdicts(file);
            ASSERT_FALSE(verdicts.empty());
            EXPECT_TRUE(verdicts[0].valid) << "Approval, signed";
        } else {
            EXPECT_FALSE(signedField->isSigned());
            EXPECT_EQ(name->stringValue(), "");
            EXPECT_TRUE(document->isDocumentEdited());
            EXPECT_TRUE(verified(0)) << "the pane and banner still show the signature";
            // Stops here when the picture did not change, because the comparison after Undo would
            // then prove nothing.
            ASSERT_NE(thumbnail(), signedThumbnail) << "the thumbnail shows the fields reset";
            ASSERT_TRUE(view.undoManager().canUndo());
            ASSERT_TRUE(view.undoManager().undo());
            EXPECT_TRUE(signedField->isSigned());
            EXPECT_EQ(name->stringValue(), "Ada");
            EXPECT_TRUE(verified(1));
            EXPECT_EQ(thumbnail(), signedThumbnail) << "the thumbnail shows the fields put back";
            // Both fields are back after a single undo and nothing is left to undo, so signature
            // and text were cleared as one step.
            EXPECT_FALSE(view.undoManager().canUndo()) << "one step";
            ASSERT_TRUE(view.undoManager().redo());
            EXPECT_FALSE(signedField->isSigned());
            EXPECT_TRUE(verified(0));
            EXPECT_NE(thumbnail(), signedThumbnail) << "the thumbnail shows the fields reset again";

            // Undone, then saved with another change: the signed widget is the file's own (without
            // an appearance, none made for it) and the signature holds.
            ASSERT_TRUE(view.undoManager().undo());
            edit(document);
            prompts->alerts.clear();
            document->saveDocument();
            EXPECT_TRUE(prompts->alerts.isEmpty());
            EXPECT_TRUE(orlo::test::qpdfCheck(file));
            // Compares the whole widget object and not just its value, so an entry added by the
            // reset or its Undo would show.
            EXPECT_EQ(sigapp::qpdfObject(file, "5"), widget);
            const auto verdicts = sigapp::pdfsigVerdicts(file);
            ASSERT_FALSE(verdicts.empty());
            EXPECT_TRUE(verdicts[0].valid) << "Approval, signed";
        }
        document->close();
    }
}
