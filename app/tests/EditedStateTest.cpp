/*
 * Checks when a tab and its platform document count as edited, and that saving, undo, opening and
 * quitting keep this in step with the file on disk. The edited state lives in two places, the
 * tab's model flag and the document's change count; needSaveDocument() is true when either reports
 * a change, and the window title shows a star. Tests compare file checksums or times around each
 * step to see whether something was written. Much of the visible result, such as titles and the
 * saving sheet, arrives through the event loop, so waits are part of the checks. The last tests
 * cover the AI window, which works on a copy of the file while changes are unsaved.
 */
#include "SavingTestSupport.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AIInfoInputView.h"
#include "ai/AINewConfigController.h"
#include "annotations/defaults/CAnnotationType.h"
#include "document/TPDFDocument.h"
#include "document/ZQReadingPosition.h"
#include "pages/ZQNPageEditViewController.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "view/TPDFView.h"
#include "widgets/SKProgressController.h"

#include <QTimer>

#include <thread>
#include <tuple>

using namespace savingtest;

namespace {

// A tab without a platform document has only its own flag, and that alone must be enough for
// needSaveDocument(). Marking and clearing must cope with the missing document.
TEST(EditedStateTest, MarkingWithoutAPlatformDocumentSetsTheTabsFlagOnly)
{
    ZQMainViewController tab;
    EXPECT_FALSE(tab.needSaveDocument());
    tab.recordIsPDFDocumentEdited();
    EXPECT_TRUE(tab.model().isPDFDocumentEdited);
    EXPECT_TRUE(tab.needSaveDocument());
    tab.clearIsPDFDocumentEdited();
    EXPECT_FALSE(tab.needSaveDocument());
    tab.saveDocumentWithOverlookDocumentIfEdited(true);  // no document: nothing is sent
}

TEST_F(SavingTest, MarkingChangesTheFlagAndTheChangeCountTogether)
{
    const auto document = open(makePdf("marked.pdf"));
    ASSERT_TRUE(document);
    ZQMainViewController& tab = *document->mainViewControllerObject();
    // The mark is made on the tab, yet both places must change; clearing has to take both back, or
    // the tab would still ask to be saved.
    tab.recordIsPDFDocumentEdited();
    EXPECT_TRUE(tab.model().isPDFDocumentEdited);
    EXPECT_TRUE(document->isDocumentEdited());
    tab.clearIsPDFDocumentEdited();
    EXPECT_FALSE(tab.model().isPDFDocumentEdited);
    EXPECT_FALSE(document->isDocumentEdited());
    // The platform document alone may know of a change.
    document->updateChangeCount(orlo::Document::ChangeDone);
    EXPECT_TRUE(tab.needSaveDocument());

    // Marking from other threads takes the two locks in one order; the title follows on the
    // main thread.
    tab.clearIsPDFDocumentEdited();
    // Half of the threads mark while the others ask, and they swap roles on each pass. If the two
    // calls took the locks in opposite order, this could hang. No thread clears the state, so it
    // must end as edited however the calls interleave.
    std::vector<std::thread> markers;
    for (int i = 0; i < 4; ++i)
        markers.emplace_back([&tab, i] {
            for (int n = 0; n < 200; ++n) {
                if ((n + i) % 2 == 0)
                    tab.recordIsPDFDocumentEdited();
                else
                    (void)tab.needSaveDocument();
            }
        });
    for (std::thread& marker : markers)
        marker.join();
    EXPECT_TRUE(tab.needSaveDocument());
    EXPECT_TRUE(document->isDocumentEdited());
    // The title is not set by the marking threads themselves, so the event loop has to run before
    // the star appears.
    EXPECT_TRUE(waitUntil([&] { return document->title() == "*marked.pdf"; }, 2000)) << document->title().toStdString();
}

// Saved, then undone past what was saved: a change made after that leaves the tab edited, since
// no undo or redo leads back to the saved file any more, and Save writes it. A redo back to the
// saved pages is the saved state.
TEST_F(SavingTest, AChangeAfterAnUndoPastTheSaveIsEdited)
{
    // Kept for the whole test, since the first case inserts its pages into one tab after another.
    const auto other = TPDFDocument::createWithURL(makePdf("other.pdf", 2));
    ASSERT_TRUE(other);
    // Enters page edit mode on the first use only. Each case makes its change twice, and the
    // second time it must find the same organiser.
    const auto organiser = [](ZQMainViewController& tab) {
        if (!tab.pageEditViewController())
            tab.enterPageEditMode();
        return tab.pageEditViewController();
    };
    struct Case {
        const char* name;
        std::function<void(ZQMainViewController&)> change;
    };
    const std::vector<Case> cases = {
        {"pages of another file inserted in the organiser",
         [&](ZQMainViewController& tab) {
             ZQNPageEditViewController* grid = organiser(tab);
             ASSERT_TRUE(grid);
             grid->insertPages({other->pageAtIndex(0), other->pageAtIndex(1)}, 1);
         }},
        {"a page deleted in the organiser",
         [&](ZQMainViewController& tab) {
             ZQNPageEditViewController* grid = organiser(tab);
             ASSERT_TRUE(grid);
             grid->deletePages(std::set<int64_t>{0});
         }},
        {"an annotation added",
         [](ZQMainViewController& tab) {
             ASSERT_TRUE(tab.listView()->addAnnotationWithType(kCAnnotationTypeSquare, nullptr, tab.document()->pageAtIndex(0),
                                                               {40, 40, 80, 60}));
         }},
    };
    // Each case gets a fresh document and its own file names, numbered by its position in the
    // list, so no save or undo history carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::to_string(&c - cases.data());
        const auto tab = openShown(makePdf("undo-" + name + ".pdf", 3));
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        orlo::UndoManager& undo = document->undoManager();
        // The document, the tab and the title must agree at every step; checking one of them could
        // miss a state that the others still show.
        const auto edited = [&](bool expected) {
            EXPECT_EQ(document->isDocumentEdited(), expected);
            EXPECT_EQ(tab->needSaveDocument(), expected);
            EXPECT_EQ(document->title().startsWith("*"), expected) << document->title().toStdString();
        };
        // The short wait lets work left for the event loop, such as the title, finish before the
        // state is read.
        const auto change = [&] {
            c.change(*tab);
            waitFor(20);
        };
        change();
        edited(true);
        const QString saved = QFileInfo(path("saved-" + name + ".pdf")).absoluteFilePath();
        // The panel's answer is queued first, because saveDocumentAs() takes it in place of a
        // user's choice.
        panels->panels.push_back(orlo::SavePanelResult{saved, ZQMainDocument::kPDFType});
        document->saveDocumentAs();
        ASSERT_EQ(document->fileURL(), saved);
        edited(false);

        // From the saved state, an undo leads away from what is on disk and the redo leads back to
        // it, so the state goes from edited to unedited.
        ASSERT_TRUE(undo.undo());
        edited(true);
        ASSERT_TRUE(undo.redo());
        edited(false);
        // This undo followed by a new change is the hard case. A bare counter would stand at 0
        // after the save, -1 after the undo and 0 again after the change, and so call the document
        // unedited although the file holds other pages. The new change also drops the redo that
        // led to the saved state, so the undo and redo below must both stay edited.
        ASSERT_TRUE(undo.undo());
        change();
        edited(true);
        // Back before the change is still not what was saved.
        ASSERT_TRUE(undo.undo());
        edited(true);
        ASSERT_TRUE(undo.redo());
        edited(true);

        // Taken just before Save, so that a different checksum afterwards proves the file was
        // written and not merely that the edited state was cleared.
        const QByteArray before = checksum(saved);
        document->saveDocument();
        EXPECT_TRUE(prompts->errors.isEmpty());
        edited(false);
        EXPECT_NE(checksum(saved), before);
        document->close();
    }
}

TEST_F(SavingTest, TwoSavingRequestsShowOneSheet)
{
    const auto tab = openShown(makePdf("sheet.pdf", 3));
    ASSERT_TRUE(tab);
    // Finishing without a sheet must do nothing, since a save can end without one having been
    // shown.
    tab->savePdfFinishAlertView();  // nothing to close
    EXPECT_FALSE(tab->progressSheet());

    // A save over within the same pass shows no sheet.
    tab->savePdfAlertView();
    tab->savePdfFinishAlertView();
    waitFor(50);
    EXPECT_FALSE(tab->isSavingIndicatorShown());

    tab->savePdfAlertView();
    // The flag is set at once, while the sheet waits for the event loop. Code that asks whether a
    // save is announced must not rely on the sheet being there.
    EXPECT_TRUE(manager().isSaveNoti);
    ASSERT_TRUE(waitUntil([&] { return tab->isSavingIndicatorShown(); }, 2000));
    SKProgressController* sheet = tab->progressSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->progressField->text(), "Saving PDF...");
    // The progress runs to the number of pages, 3 in this file.
    EXPECT_EQ(sheet->_maxValue, 3);
    tab->savePdfAlertView();
    EXPECT_EQ(tab->progressSheet(), sheet) << "the second request is ignored";

    // A request from another thread is answered on the main thread.
    tab->savePdfFinishAlertView();
    EXPECT_FALSE(tab->isSavingIndicatorShown());
    // The thread is joined before the event loop runs again, so the request must not block waiting
    // for the main thread. The flag is already set after the join; the sheet follows once events
    // are handled.
    std::thread([&] { tab->savePdfAlertView(); }).join();
    EXPECT_TRUE(manager().isSaveNoti);
    EXPECT_TRUE(waitUntil([&] { return tab->isSavingIndicatorShown(); }, 2000));
    tab->savePdfFinishAlertView();
    EXPECT_FALSE(manager().isSaveNoti);

    // While an autosave copy is written no sheet shows.
    manager().isSaving = true;
    tab->savePdfAlertView();
    EXPECT_FALSE(manager().isSaveNoti);
    EXPECT_FALSE(tab->isSavingIndicatorShown());
    manager().isSaving = false;
}

// A failed write must leave the user able to try again: the edit, both edited marks and the old
// file contents are kept, and the sheet must not stay over the window.
TEST_F(SavingTest, AFailedWriteClosesTheSheetAndLeavesTheTabEditedAndTheFileAsItWas)
{
    const QString file = makePdf("full.pdf", 2);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    edit(*tab);
    const QByteArray before = checksum(file);
    {
        // A full disk: not a byte more than the file has now.
        const FileSizeLimit full(100);
        tab->saveDocumentWithOverlookDocumentIfEdited(false);
    }
    EXPECT_EQ(prompts->errors.size(), 1) << "the user is told";
    EXPECT_TRUE(tab->model().isPDFDocumentEdited);
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    EXPECT_TRUE(tab->needSaveDocument());
    EXPECT_EQ(checksum(file), before);
    EXPECT_FALSE(manager().isSaveNoti);
    EXPECT_FALSE(tab->isSavingIndicatorShown());

    // The same save with room on the disk.
    tab->saveDocumentWithOverlookDocumentIfEdited(false);
    EXPECT_FALSE(tab->needSaveDocument());
    // The turn found in the file shows that the edit outlived the failed attempt and was written
    // by the second one.
    EXPECT_EQ(rotationOf(file), 90);
    EXPECT_TRUE(orlo::test::qpdfCheck(file.toStdString()));
}

// Asked to save whatever its edited state, an unchanged document still has nothing to write:
// its file keeps its bytes.
TEST_F(SavingTest, SavingWithoutEditsLeavesTheFileAlone)
{
    const QString file = makePdf("plain.pdf");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    // The wait that follows puts some time between this stamp and a possible rewrite; without it,
    // a file written again at once could show the same time.
    const QDateTime written = QFileInfo(file).lastModified();
    waitFor(20);
    // The flag decides whether the edited state is looked at, and neither value may cause a write.
    // No successful save is recorded either.
    for (const bool overlook : {false, true}) {
        SCOPED_TRACE(overlook);
        tab->saveDocumentWithOverlookDocumentIfEdited(overlook);
        EXPECT_EQ(QFileInfo(file).lastModified(), written);
        EXPECT_TRUE(eventActions().filter("FileSave_Success").isEmpty());
    }
}

// Files as they come from other programs, each with something a reader may be tempted to mend
// or fill in on open; their objects are numbered from 1.
struct UntouchedCase {
    const char* name;
    // The position in the list gives the object number: the first entry is object 1, the
    // catalogue, and "4 0 R" means the fourth. An object put in the middle shifts the ones after
    // it, so references to them have to be changed as well.
    std::vector<std::string> objects;
};

// Length counts the content alone, without the line break before "endstream": the text with
// "Allegro" below has 38 bytes. The extra entries go straight after the number, so they must begin
// with a space.
std::string stream(const std::string& content, const std::string& extra = std::string())
{
    return "<< /Length " + std::to_string(content.size()) + extra + " >>\nstream\n" + content + "\nendstream";
}

// Helvetica is one of the standard PDF fonts, so the files need no embedded font data.
const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A reader could change these files without being asked. The form asks for appearances to be made
// and its widgets have none; the stored total is 1 while its script adds 2 and 3 to 5; the
// annotations, too, leave their looks to the reader. Filling these in for display must not count
// as an edit.
std::vector<UntouchedCase> untouchedCases()
{
    // Shared by two of the cases. Both must offer the font under the name F1 in the resources of
    // the page or of a parent node.
    const std::string text = stream("BT /F1 24 Tf 72 700 Td (Allegro) Tj ET");
    // In the page tree case, the first two pages take their turn of 270 from the nearer node and
    // the third takes 90 from the root; writing those values into the pages would be a change. In
    // the optional content case, the Chords layer is off, and it governs both text on the page and
    // the square annotation.
    return {
        {"a form whose appearances are to be made",
         {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 8 0 R] /NeedAppearances true"
          " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 7 0 R >> >> >> >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 8 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /Rect [100 700 300 720] /P 3 0 R /F 4"
          " /DA (/Helv 12 Tf 0 g) >>",
          "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes /Rect [100 650 115 665] /P 3 0 R /F 4 >>",
          "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (size) /Opt [(S) (M) (L)] /V (M)"
          " /Rect [100 600 200 620] /P 3 0 R /F 4 /DA (/Helv 10 Tf 0 g) >>",
          kHelvetica,
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (empty) /Rect [100 550 300 570] /P 3 0 R /F 4 /DA (/Helv 0 Tf 0 g) >>"}},
        {"calculated fields whose total is out of date",
         {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R] /CO [6 0 R]"
          " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 7 0 R >> >> >> >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /V (2) /Rect [100 700 200 720] /P 3 0 R /F 4"
          " /DA (/Helv 12 Tf 0 g) /AA << /F << /S /JavaScript /JS (AFNumber_Format\\(2, 0, 0, 0, \"\", true\\);) >> >> >>",
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (b) /V (3) /Rect [100 650 200 670] /P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) >>",
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (total) /V (1) /Ff 1 /Rect [100 600 200 620] /P 3 0 R /F 4"
          " /DA (/Helv 12 Tf 0 g) /AA << /C << /S /JavaScript"
          " /JS (AFSimple_Calculate\\(\"SUM\", new Array \\(\"a\", \"b\"\\)\\);) >> >> >>",
          kHelvetica}},
        {"annotations without appearances",
         {"<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R"
          " /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>",
          text,
          kHelvetica,
          "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [1 0 0] /Border [0 0 2] >>",
          "<< /Type /Annot /Subtype /FreeText /Rect [300 100 500 150] /DA (/Helv 12 Tf 0 0 1 rg) /Contents (tempo) >>",
          "<< /Type /Annot /Subtype /Ink /Rect [100 300 200 400] /InkList [[100 300 150 380 200 320]] /C [0 0 1] >>",
          "<< /Type /Annot /Subtype /Highlight /Rect [72 690 180 730] /QuadPoints [72 730 180 730 72 690 180 690] /C [1 1 0] >>",
          "<< /Type /Annot /Subtype /Text /Rect [400 700 420 720] /Contents (breathe here) /Popup 12 0 R >>",
          "<< /Type /Annot /Subtype /Line /Rect [100 500 300 520] /L [100 510 300 510] /C [0 0 0] /LE [/None /OpenArrow] >>",
          "<< /Type /Annot /Subtype /Popup /Rect [420 600 600 700] /Parent 10 0 R >>"}},
        {"a page tree of inherited boxes and turns",
         {"<< /Type /Catalog /Pages 2 0 R >>",
          "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 792 612] /Rotate 90"
          " /Resources << /Font << /F1 9 0 R >> >> >>",
          "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /Rotate 270 >>",
          "<< /Type /Page /Parent 3 0 R /Contents 8 0 R /Annots [10 0 R 11 0 R] >>",
          "<< /Type /Page /Parent 3 0 R /Contents 8 0 R /CropBox [10 10 700 600] >>",
          "<< /Type /Page /Parent 2 0 R /Contents 8 0 R /Annots [7 0 R] >>",
          "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [1 0 0] >>",
          text,
          kHelvetica,
          "<< /Type /Annot /Subtype /FreeText /Rect [300 100 500 150] /DA (/Helv 12 Tf 0 g) /Contents (turned) >>",
          "<< /Type /Annot /Subtype /Stamp /Name /Approved /Rect [300 300 450 350] >>"}},
        {"optional content switched off",
         {"<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R 7 0 R] /D << /Order [6 0 R 7 0 R] /OFF [7 0 R] >> >> >>",
          "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [8 0 R]"
          " /Resources << /Font << /F1 5 0 R >> /Properties << /L1 6 0 R /L2 7 0 R >> >> >>",
          stream("/OC /L1 BDC BT /F1 24 Tf 72 700 Td (Melody) Tj ET EMC /OC /L2 BDC BT /F1 24 Tf 72 650 Td (Chords) Tj ET EMC"),
          kHelvetica,
          "<< /Type /OCG /Name (Melody) >>",
          "<< /Type /OCG /Name (Chords) >>",
          "<< /Type /Annot /Subtype /Square /Rect [100 100 200 200] /C [0 1 0] /OC 7 0 R >>"}},
    };
}

// Besides the hand-written files, this takes a file with a damaged cross-reference, three kinds of
// encryption and object streams. Opening and drawing any of them must leave the document as
// unedited as a plain one.
TEST_F(SavingTest, AFileOpenedAndNotTouchedIsNotEdited)
{
    std::vector<std::pair<std::string, QString>> files;
    for (const UntouchedCase& c : untouchedCases()) {
        // The number of files so far makes the name unique; the readable case name is kept for the
        // trace.
        const std::string name = "untouched-" + std::to_string(files.size()) + ".pdf";
        fixtures.writeFile(name, orlo::test::pdfFromObjects(c.objects));
        files.emplace_back(c.name, path(name));
    }
    // Damaged files are repaired in memory as they are read; the file is the user's to save.
    const std::filesystem::path whole = fixtures.makePdf("whole.pdf", 2);
    files.emplace_back("a cross-reference to repair", QString::fromStdString(fixtures.damageXref(whole, "repair.pdf").string()));
    // Locked against changes by an owner password alone: opened without a question, and the
    // permissions are the file's, not an edit.
    const std::vector<std::string> locked = {"--modify=none", "--extract=n", "--annotate=n"};
    for (const auto& [name, bits, aes] : {std::tuple{"changes forbidden, RC4", 128, "--use-aes=n"},
                                          std::tuple{"changes forbidden, AES-128", 128, "--use-aes=y"},
                                          std::tuple{"changes forbidden, AES-256", 256, ""}}) {
        // Copied afresh for each cipher, so an AES option added for one does not reach the next.
        std::vector<std::string> options = locked;
        if (*aes)
            options.push_back(aes);
        files.emplace_back(name, QString::fromStdString(
                                     fixtures.encrypt(whole, "locked-" + std::to_string(files.size()) + ".pdf", "", "owner", bits, options).string()));
    }
    files.emplace_back("object streams", QString::fromStdString(fixtures.withObjectStreams(whole, "streams.pdf").string()));
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        // Taken before the file is opened, so that a write during opening would show as well.
        const QByteArray before = checksum(file);
        const auto tab = openShown(file);
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        ASSERT_TRUE(document);
        // Long enough for the pages to be drawn and their annotations and fields read.
        TPDFListView* view = tab->listView();
        ASSERT_TRUE(view);
        // Goes to each page in turn, since a page that is never shown might never have its
        // annotations read, and an edit caused by that would be missed.
        for (uint64_t page = 0; page < view->document()->pageCount(); ++page) {
            view->goToPageIndex(int64_t(page), false);
            waitFor(150);
        }
        waitFor(300);
        EXPECT_FALSE(document->isDocumentEdited());
        EXPECT_FALSE(tab->needSaveDocument()) << "quitting would ask to save";
        EXPECT_FALSE(document->title().startsWith("*")) << document->title().toStdString();
        // An edit that was made and then marked as saved would still leave an undo step, so the
        // undo history is checked apart from the flags.
        EXPECT_FALSE(document->undoManager().canUndo());
        EXPECT_EQ(checksum(file), before);
    }
}

// Inside the private keyring runner only (app_saving_private_keyring). Opening a file that needs
// a password asks the keyring for a stored one, and the event loop runs while the answer comes:
// pages turned meanwhile in another tab are no edit of the tab being opened.
TEST_F(SavingTest, KeyringLookUpWhileAnotherTabTurnsPagesLeavesTheOpenedFileUnedited)
{
    // The test stores a password, which must not end up in the keyring of whoever runs it.
    if (!qEnvironmentVariableIsSet("ORLO_TEST_PRIVATE_KEYRING"))
        GTEST_SKIP() << "needs the private keyring runner";
    const QString file = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain.pdf", 3), "music.pdf", "user-pw", "owner-pw", 256).string());
    {
        // Its password was stored on an earlier open.
        const auto earlier = open(file);
        ASSERT_TRUE(earlier);
        const std::shared_ptr<TPDFDocument> pdf = earlier->mainViewControllerObject()->document();
        // The document has to be unlocked before its password is stored, as it would be after a
        // user typed it.
        ASSERT_TRUE(pdf->unlockWithPassword("user-pw"));
        earlier->savePasswordToKeychain("user-pw", pdf);
        earlier->close();
        // The document is taken out of the controller too, so that the second open starts anew and
        // has to look for the stored password.
        controller().removeDocument(earlier.get());
    }
    const auto other = openShown(makePdf("other.pdf", 4));
    ASSERT_TRUE(other);
    TPDFListView* view = other->listView();
    ASSERT_TRUE(view);
    int turned = 0;
    // With an interval of 0 the timer fires whenever the event loop runs. Each shot posts a page
    // change that names the other tab's view as its sender.
    QTimer turning;
    QObject::connect(&turning, &QTimer::timeout, [&] {
        ++turned;
        orlo::NotificationCenter::defaultCenter().postToMain(QString::fromLatin1(TPDFViewPageChangedNotification),
                                                             static_cast<TPDFView*>(view));
    });
    turning.start(0);
    const auto opened = open(file);
    // Read straight after open() returns, before the wait below runs the loop again, so it counts
    // the turns made during the opening alone.
    const int duringOpen = turned;
    waitFor(100);
    turning.stop();
    ASSERT_TRUE(opened);
    // These two conditions make the test worth something: the password really came from the
    // keyring, and the event loop really ran meanwhile. Without them the checks below could pass
    // with nothing tested.
    ASSERT_TRUE(opened->isUnlockFromKeychain());
    ASSERT_GT(duringOpen, 0);
    const auto tab = show(opened);
    waitFor(100);
    EXPECT_FALSE(opened->isDocumentEdited());
    EXPECT_FALSE(tab->needSaveDocument()) << "quitting would ask to save";
    EXPECT_EQ(opened->title().toStdString(), "music.pdf");
    // A page turn is no edit for the tab in which it happens either.
    EXPECT_FALSE(other->needSaveDocument());
}

TEST_F(SavingTest, QuittingRecordsThePageAndWritesNothing)
{
    const QString file = makePdf("quit.pdf", 3);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    edit(*tab);
    const QByteArray before = checksum(file);
    // Removed first, so that a position found afterwards must come from this quit, and removed
    // again at the end to leave nothing for other tests.
    store().remove(ZQReadingPosition::kSettingsKey);
    // Posting the notification stands for quitting. The tab only notes the reading position; its
    // unsaved change stays unsaved and still marked.
    orlo::NotificationCenter::defaultCenter().post(ZQMainViewController::kApplicationWillTerminateNotification);
    EXPECT_EQ(checksum(file), before);
    EXPECT_TRUE(tab->needSaveDocument()) << "the close question decides";
    EXPECT_TRUE(ZQReadingPosition::load(tab->documentFilePath()).has_value());
    store().remove(ZQReadingPosition::kSettingsKey);
}

}  // namespace

namespace {

TEST_F(SavingTest, TheAIToolsCurrentFileIsACopyWhileChangesAreUnsaved)
{
    // This local hides the fixture's path() helper for the rest of the test.
    const QString path = makePdf("ai-current.pdf", 3);
    const auto tab = openShown(path);
    ASSERT_TRUE(tab);
    const QByteArray saved = checksum(path);
    tab->showAITools();
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    // The tab gives the window this callback when it shows it; the window uses it to ask for the
    // current file.
    ASSERT_TRUE(window->chooseCurFileHandle);
    AIChatInfoManager& chat = AIChatInfoManager::defaultManager();
    // Saved: the document itself.
    window->chooseCurFileHandle(window);
    EXPECT_EQ(chat.currentFilePath(), path);
    // Unsaved: a copy as the document stands, the file on disk untouched.
    ASSERT_TRUE(tab->document()->insertPage(QSizeF(200, 200), 0));
    // The page was inserted directly on the PDF document, so the test marks the tab itself. The
    // callback can then tell that the file on disk is behind.
    tab->recordIsPDFDocumentEdited();
    window->chooseCurFileHandle(window);
    const QString copy = chat.currentFilePath();
    EXPECT_NE(copy, path);
    // The copy keeps the name the user knows, so it has to lie in another folder than the
    // original.
    EXPECT_EQ(QFileInfo(copy).fileName(), "ai-current.pdf");
    const std::shared_ptr<TPDFDocument> written = TPDFDocument::createWithURL(copy);
    ASSERT_TRUE(written && !written->error());
    // Three pages from the file and the one inserted: the copy holds the unsaved change, while the
    // original's checksum stays as it was.
    EXPECT_EQ(written->pageCount(), 4u);
    EXPECT_EQ(checksum(path), saved);
    // The window's "Current File" takes it.
    window->inputView()->aiConfigType = AIConfigType::summarize;
    window->inputView()->chooseCurFileAction();
    EXPECT_EQ(window->inputView()->filePath, copy);
    window->close();
    // The chat manager is shared, so the path to this test's file is cleared for the tests that
    // follow.
    chat.setCurrentFilePath(QString());
}

// The AI window shows beside the tab's window, flush with its right edge and 64 points below its
// top; shown again while it is up, it stays where the user moved it. Its events carry the
// toolbar's label.
TEST_F(SavingTest, TheAIWindowShowsBesideTheTabsWindow)
{
    const auto tab = openShown(makePdf("ai-place.pdf"));
    ASSERT_TRUE(tab);
    // The top-level window is what the AI window is placed against, not the tab's own view.
    QWidget* over = tab->view()->window();
    over->setGeometry(120, 80, 1000, 700);
    waitFor(20);
    tab->showAITools();
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->eventLabel, "AITools_Tbr") << "what it records is named after the toolbar";
    // Frames are compared, not contents, so title bars and borders count and the edges line up as
    // they look on the screen.
    EXPECT_EQ(window->frameGeometry().right(), over->frameGeometry().right());
    EXPECT_EQ(window->frameGeometry().top(), over->frameGeometry().top() + 64);
    // Moved 200 points to the left, clearly away from the computed place. If the second
    // showAITools() placed the window again, it would jump back and the positions would differ.
    const QPoint moved = window->pos() - QPoint(200, 0);
    window->move(moved);
    tab->showAITools();
    EXPECT_EQ(window->pos(), moved);
    window->close();
    AIChatInfoManager::defaultManager().setCurrentFilePath(QString());
}

}  // namespace
