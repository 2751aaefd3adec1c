/*
 * Drives the annotation list through its own handlers, then checks what an edit leaves on the
 * page, in a saved copy, on the undo stack or in the recorded alerts and panels. A Pane ties
 * together the document, its page view, the list, a folder for files and the prompts that answer
 * in the user's place. Those answers have to be set before the command that asks. Rows are found
 * by a name: Alice is the note with two replies, Gus the square, Eve the ink. The undo tests share
 * expectOneUndoStep, which compares page and saved file after the change, its undo and its redo.
 */
#include "AnnotationPaneTestSupport.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "sidebar/annotationlist/ZQAnnotationListItem.h"
#include "sidebar/annotationlist/ZQAnnotationListReplyView.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "tools/ZQTools.h"

#include "annotations/TPDFTextAnnotation.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QUrl>

#include <cstring>

using namespace annotpanetest;
namespace L = TPDFAnnotationListLookups;

namespace {

// A copy of the file that forbids the permission ("annotate" or "extract"), owner password "owner".
std::filesystem::path restricted(const orlo::test::FixtureFolder& folder, const std::string& forbid)
{
    folder.writeFile("plain.pdf", mixedPdf());
    const auto locked = folder.file("no-" + forbid + ".pdf");
    // The value of `forbid` goes into both the qpdf option and the file name: "annotate" gives
    // --annotate=n and no-annotate.pdf. EXPECT is used because a fatal assertion cannot stand in a
    // function that returns a value.
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--" + forbid + "=n", "--",
                                   folder.file("plain.pdf").string(), locked.string()})
                  .exitCode,
              0);
    return locked;
}

// Gives the first annotation with exactly these contents, or an empty object if there is none, so
// callers test isEmpty() before they read from the result or to prove a removal.
QJsonObject withContents(const QList<QJsonObject>& annots, const QString& contents)
{
    for (const auto& a : annots)
        if (text(a, "/Contents") == contents)
            return a;
    return {};
}

// The texts of Alice's note's replies on the page, sorted.
QStringList replyTexts(Pane& pane)
{
    QStringList texts;
    // The replies are asked of the annotation itself, not read from the row's
    // replyAnnotationModels. No value counts as no replies, and value_or returns a vector of its
    // own that lives as long as the loop.
    for (const auto& reply : L::plainReplies(pane.list.infoModelAt(pane.at("Alice"))->annotation.get())
                                 .value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        texts << reply->contents();
    // Sorting makes comparisons depend on which replies exist, not on their order, which an undo
    // may change. Expected lists have to be written sorted too.
    texts.sort();
    return texts;
}

// The texts of the replies in the document saved as `name`, sorted.
QStringList savedReplies(Pane& pane, const char* name)
{
    QStringList texts;
    // Marks and review states are saved with /IRT as well, and /State is what sets them apart from
    // written replies. The whole document is searched, so the result matches replyTexts only while
    // no other annotation has plain replies.
    for (const auto& a : savedAnnotations(*pane.document, pane.folder.file(name)))
        if (a.contains("/IRT") && !a.contains("/State"))
            texts << text(a, "/Contents");
    texts.sort();
    return texts;
}

// A change of the replies of the pane's Alice's note.
struct ReplyChange {
    const char* what;
    // Gets a fresh Pane and must leave exactly one undo step behind.
    std::function<void(Pane&)> change;
    // Has to be in sorted order, as it is compared with sorted lists: "Reply three" comes before
    // "Reply two".
    QStringList after;
    const char* actionName;
};

// The change is one undo step of that name: the page and the saved file have the replies `after`
// it, `before` once it is undone, `after` again once it is redone.
void expectOneUndoStep(Pane& pane, const ReplyChange& c, const QStringList& before)
{
    orlo::UndoManager& undo = pane.view.undoManager();
    // The stack must start empty, or the check after the undo could not tell a second step of this
    // change from an older one.
    ASSERT_FALSE(undo.canUndo());
    ASSERT_EQ(replyTexts(pane), before);
    c.change(pane);
    EXPECT_EQ(replyTexts(pane), c.after);
    // Ends the open group, so that the change stands as a finished step before the undo manager is
    // asked for its name and told to undo it.
    undo.closeEventGroupNow();
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), c.actionName);
    EXPECT_EQ(savedReplies(pane, "changed.pdf"), c.after);

    ASSERT_TRUE(undo.undo());
    // A change split over two steps would still leave something to undo here.
    EXPECT_FALSE(undo.canUndo()) << "one step";
    EXPECT_EQ(replyTexts(pane), before);
    EXPECT_EQ(savedReplies(pane, "undone.pdf"), before);

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(replyTexts(pane), c.after);
    EXPECT_EQ(savedReplies(pane, "redone.pdf"), c.after);
}

}  // namespace

TEST(AnnotationPaneEdits, EveryListEditIsInTheSavedFile)
{
    // This author name ends up as /T of the reply added below. It has to be set before that reply
    // is made.
    orlo::SettingsStore::standard().setValue(QStringLiteral("settingsAuthorKey"), QStringLiteral("Tester"));
    Pane pane;
    // The index paths are taken once and used through all the edits below, so the ink, the one row
    // that is removed, goes last: no path is used after rows may have moved up.
    const ZQIndexPath note = pane.at("Alice");
    const ZQIndexPath square = pane.at("Gus");
    const ZQIndexPath ink = pane.at("Eve");
    // A note edited in place, a reply added, a mark, a review state, a reply removed and an
    // annotation removed.
    pane.list.editNote({square});
    ZQAnnotationListItem* row = pane.rows().itemAtIndexPath(square);
    ASSERT_TRUE(row);
    // The editor is worked by direct calls: the new text goes in, the editor is told of it, and
    // only then is the confirm button handed to the row's action.
    row->contentEditView->editTextarea->textView->setPlainText(QStringLiteral("boxed in"));
    row->contentEditView->editTextarea->textDidChange();
    row->componentButtonAction(row->contentEditView->editConfirmBtn);
    pane.list.listItemViewDidAddReplyClicked(pane.row("Gus"), true, QStringLiteral("Answer"));
    pane.list.toggleMark({square});
    // State 4 is the one saved as "Cancelled", as the list of states below shows.
    pane.list.setReviewState({square}, 4);
    ZQAnnotationListItem* noteRow = pane.rows().itemAtIndexPath(note);
    // Index 1 is "Reply two" and the last item of a reply's menu deletes it. The checks at the end
    // confirm both: "Reply two" is gone from the file and "Reply one" is still there.
    const auto deleteReply = ZQAnnotationListItem::replyMenuItems(noteRow->annotInfoModel->replyAnnotationModels[1]).last();
    pane.list.listItemViewDidSelectMenuItemProperty(noteRow, deleteReply);
    pane.list.removeAnnotations({ink});

    const auto annots = savedAnnotations(*pane.document, pane.folder.file("saved.pdf"));
    const QJsonObject boxed = withContents(annots, "boxed in");
    ASSERT_FALSE(boxed.isEmpty());
    const QJsonObject answer = withContents(annots, "Answer");
    ASSERT_FALSE(answer.isEmpty());
    // "ref" is the saved annotation's own reference, in the same form as /IRT, so equal strings
    // mean that the answer hangs on the square.
    EXPECT_EQ(answer.value("/IRT").toString(), boxed.value("ref").toString());
    EXPECT_EQ(text(answer, "/T"), "Tester");
    // The mark and the review state are separate replies to the square, each with its own
    // /StateModel. The plain answer has no /State and is not counted, so exactly two entries are
    // expected.
    QStringList states;
    for (const auto& a : annots)
        if (a.value("/IRT").toString() == boxed.value("ref").toString() && a.contains("/State"))
            states << text(a, "/StateModel") + "=" + text(a, "/State");
    states.sort();
    EXPECT_EQ(states, (QStringList{"Marked=Marked", "Review=Cancelled"}));
    EXPECT_TRUE(withContents(annots, "Reply two").isEmpty());
    EXPECT_FALSE(withContents(annots, "Reply one").isEmpty());
    for (const auto& a : annots)
        EXPECT_NE(a.value("/Subtype").toString(), "/Ink");
}

TEST(AnnotationPaneEdits, ARestrictedFileAsksOnceAndRunsOnce)
{
    struct Case {
        const char* forbid;
        const char* what;
        std::function<void(Pane&)> act;
        // Polled while waiting, from before the command has taken effect, so it must only look and
        // must cope with a result that is not there yet, hence the null checks on the state
        // replies.
        std::function<bool(Pane&)> done;
    };
    const Case cases[] = {
        {"annotate", "mark", [](Pane& p) { p.list.toggleMark({p.at("Gus")}); },
         [](Pane& p) {
             const auto r = L::markedStateReply(p.list.infoModelAt(p.at("Gus"))->annotation.get());
             return r && r->getAnnotState() == 0;
         }},
        {"annotate", "review state from the row's pop-up",
         [](Pane& p) {
             ZQAnnotationListItem* row = p.row("Gus");
             // The row's handler comes first, since the choice is then made from the group view's
             // items. Item 2, counted from 0, is expected to give review state 3.
             p.list.listItemViewDidChangeContentMarkState(row);
             p.list.componentGroupDidSelect(p.list.groupView, p.list.groupView->menuItemArr.value(2));
         },
         [](Pane& p) {
             const auto r = L::reviewStateReply(p.list.infoModelAt(p.at("Gus"))->annotation.get());
             return r && r->getAnnotState() == 3;
         }},
        {"annotate", "reply", [](Pane& p) { p.list.listItemViewDidAddReplyClicked(p.row("Gus"), true, "Late"); },
         [](Pane& p) { return L::plainReplies(p.list.infoModelAt(p.at("Gus"))->annotation.get())->size() == 1; }},
        {"annotate", "Edit menu delete",
         [](Pane& p) {
             // The delete command takes no argument and works on what is active in the page view,
             // so the square is made active first. It is alone on page(1), so an empty page means
             // it was deleted.
             p.view.updateActiveAnnotationsWithoutDelegate({p.list.infoModelAt(p.at("Gus"))->annotation});
             p.list.deleteMenuItemAciton();
         },
         [](Pane& p) { return p.page(1)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).empty(); }},
        {"extract", "copy text",
         [](Pane& p) {
             // The clipboard outlives the Pane. Text left there from before could make the check
             // pass without a copy.
             QGuiApplication::clipboard()->clear();
             p.list.copyText({p.at("Alice")});
         },
         [](Pane&) { return QGuiApplication::clipboard()->text() == "First note"; }},
    };
    for (const Case& c : cases) {
        // A new folder and Pane for each case, so that a document unlocked in one case does not
        // spare the next one its password prompt.
        orlo::test::FixtureFolder folder;
        Pane pane(restricted(folder, c.forbid));
        // Checks that the file really forbids what the case needs. One side is made a std::string
        // so that the characters are compared, not the pointers.
        ASSERT_FALSE(c.forbid == std::string("annotate") ? pane.document->allowsCommenting()
                                                         : pane.document->allowsCopying())
            << c.what;
        // The effect may come after the call returns, so prompt and result are polled for up to
        // two seconds. The poll's own answer is dropped, because the two checks after it tell
        // which half is lacking.
        c.act(pane);
        (void)QTest::qWaitFor([&] { return pane.passwordPrompts > 0 && c.done(pane); }, 2000);
        EXPECT_EQ(pane.passwordPrompts, 1) << c.what;
        EXPECT_TRUE(c.done(pane)) << c.what;
        // Unlocked now: the same command runs without asking again.
        QTest::qWait(50);
        // The event loop has run for another 50 ms, so a second prompt that was merely queued
        // would be counted by now.
        EXPECT_EQ(pane.passwordPrompts, 1) << c.what;
    }
}

TEST(AnnotationPaneEdits, CopyingIsAskedOnlyWhereCopyingIsForbidden)
{
    orlo::test::FixtureFolder folder;
    Pane pane(restricted(folder, "extract"));
    ASSERT_TRUE(pane.document->allowsCommenting());
    pane.list.toggleMark({pane.at("Gus")});
    pane.list.cutMenuItemAciton();
    // Must still be 0 here, so that the single prompt counted at the end belongs to the copy
    // command.
    EXPECT_EQ(pane.passwordPrompts, 0);
    pane.list.copyMenuItemAciton();
    (void)QTest::qWaitFor([&] { return pane.passwordPrompts > 0; }, 2000);
    EXPECT_EQ(pane.passwordPrompts, 1);
}

// The contents of every row of the list, page after page.
static QStringList exchangedRowContents(Pane& pane)
{
    // Goes by the rows the list shows and keeps their order, so comparing two results also notices
    // rows that moved.
    QStringList texts;
    for (int section = 0; section < pane.rows().numberOfSections(); ++section)
        for (int i = 0; i < pane.rows().numberOfItemsInSection(section); ++i)
            texts << pane.model(section, i)->annotation->contents();
    return texts;
}

TEST(AnnotationPaneEdits, ExportAndImportCarryTheAnnotationsThroughXFDFAndFDF)
{
    QList<QUrl> revealed;
    // Takes the place of opening the URL on the desktop. The opener holds a reference to
    // `revealed`, which is why it is replaced again before the test ends.
    ZQTools::setURLOpener([&](const QUrl& url) { revealed.append(url); });
    Pane pane(mixedPdf(), "Contract.pdf");

    // Cancelled panels change nothing and show nothing.
    pane.list.exportNotes();
    pane.list.importNotes();
    EXPECT_TRUE(pane.prompts->alerts.isEmpty());
    // Panels are recorded in the order they were asked for: 0 is the export's, 1 the import's.
    ASSERT_EQ(pane.prompts->panels.size(), 2);
    EXPECT_EQ(pane.prompts->panels[0].allowedExtensions, (QStringList{"xfdf", "fdf"}));
    EXPECT_EQ(pane.prompts->panels[1].allowedExtensions, (QStringList{"xfdf", "fdf"}));
    // The proposed name is the document's base name plus "_xfdf", without an extension:
    // Contract.pdf gives Contract_xfdf, next to the document.
    EXPECT_EQ(QFileInfo(pane.prompts->panels[0].nameFieldValue).fileName(), "Contract_xfdf");
    EXPECT_EQ(QFileInfo(pane.prompts->panels[0].nameFieldValue).absolutePath(),
              QFileInfo(*pane.document->documentURL()).absolutePath());

    for (const char* name : {"notes.xfdf", "notes.fdf"}) {
        SCOPED_TRACE(name);
        const QString out = QString::fromStdString(pane.folder.file(name).string());
        pane.prompts->savePath = out;
        // The document controller is shared, and the second Pane built in the previous round
        // brought its own prompts. This pane's are put back so that its savePath answers the
        // export.
        orlo::DocumentController::shared().setPrompts(pane.prompts);
        pane.list.exportNotes();
        ASSERT_TRUE(QFileInfo::exists(out));
        EXPECT_FALSE(revealed.isEmpty());

        // Into a copy without annotations: the exported ones come in as rows, and the file is edited.
        Pane other(pdfWithAnnotations({{}, {}}), "Other.pdf");
        other.prompts->openPaths = QStringList{out};
        other.list.importNotes();
        const QStringList texts = exchangedRowContents(other);
        EXPECT_TRUE(texts.contains("First note")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains("a box")) << texts.join('|').toStdString();
        EXPECT_TRUE(other.list.emptyBGView->isHidden());
        EXPECT_TRUE(other.document->isNewModified());
        EXPECT_TRUE(other.prompts->alerts.isEmpty());
    }
    ZQTools::setURLOpener({});
}

TEST(AnnotationPaneEdits, TheExportedFileGetsTheExtensionOfTheChosenType)
{
    ZQTools::setURLOpener([](const QUrl&) {});
    Pane pane(mixedPdf(), "Contract.pdf");
    // An extension already typed wins over the chosen type, in capitals too: Typed.FDF with "xfdf"
    // chosen stays FDF. "Contract_xfdf" has no dot, so it gets the chosen type's extension, and
    // with no type chosen "Plain" becomes Plain.xfdf.
    const struct {
        const char* typed;
        const char* type;  // the file type chosen in the panel
        const char* written;
        // The first bytes of the file, which show that the content follows the extension and not
        // just the name.
        const char* start;
    } cases[] = {
        {"Contract_xfdf", "xfdf", "Contract_xfdf.xfdf", "<?xml"},
        {"Contract_xfdf", "fdf", "Contract_xfdf.fdf", "%FDF"},
        {"Plain", "", "Plain.xfdf", "<?xml"},
        {"Typed.FDF", "xfdf", "Typed.FDF", "%FDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pane.prompts->savePath = QString::fromStdString(pane.folder.file(c.typed).string());
        pane.prompts->chosenExtension = QString::fromLatin1(c.type);
        pane.list.exportNotes();
        EXPECT_EQ(pane.prompts->panels.last().accessoryCheckBoxTitle, "Export links too");
        const QString written = QString::fromStdString(pane.folder.file(c.written).string());
        ASSERT_TRUE(QFileInfo::exists(written));
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
        // Where an extension was added, nothing may be left under the bare typed name. Typed.FDF
        // is skipped, since there the typed name is the written file.
        if (std::strcmp(c.typed, c.written)) {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pane.folder.file(c.typed).string())));
        }
        EXPECT_TRUE(pane.prompts->alerts.isEmpty());
    }
    ZQTools::setURLOpener({});
}

TEST(AnnotationPaneEdits, AFailedExportOrImportSaysWhyAndChangesNothing)
{
    Pane pane(mixedPdf(), "Contract.pdf");
    // A folder that is not there: the export fails and the alert gives the reason.
    pane.prompts->savePath = QString::fromStdString((pane.folder.path() / "missing" / "notes.xfdf").string());
    pane.list.exportNotes();
    (void)QTest::qWaitFor([&] { return !pane.prompts->alerts.isEmpty(); }, 1000);
    ASSERT_EQ(pane.prompts->alerts.size(), 1);
    EXPECT_EQ(pane.prompts->alerts[0].message, "Export Failure!");
    EXPECT_TRUE(pane.prompts->alerts[0].informativeText.contains("notes.xfdf"))
        << pane.prompts->alerts[0].informativeText.toStdString();

    // A file that holds no XFDF: the list stays as it was and the alert says so.
    pane.folder.writeFile("junk.xfdf", "not xml at all");
    // Without this the wait below would end at once on the export's alert, and alerts[0] would be
    // that one.
    pane.prompts->alerts.clear();
    const QStringList before = exchangedRowContents(pane);
    pane.prompts->openPaths = QStringList{QString::fromStdString(pane.folder.file("junk.xfdf").string())};
    pane.list.importNotes();
    (void)QTest::qWaitFor([&] { return !pane.prompts->alerts.isEmpty(); }, 1000);
    ASSERT_EQ(pane.prompts->alerts.size(), 1);
    EXPECT_EQ(pane.prompts->alerts[0].message, "Import Failure!");
    EXPECT_TRUE(pane.prompts->alerts[0].informativeText.contains("XFDF"));
    EXPECT_EQ(exchangedRowContents(pane), before);
    // A successful import marks the document as modified; a failed one must not.
    EXPECT_FALSE(pane.document->isNewModified());
}

TEST(AnnotationPaneEdits, RemoveAllTakesWhatIsShownAndAsksFirst)
{
    Pane pane;
    pane.list.componentButtonAction(pane.list.searchButton);
    pane.list.searchView->input_->setText(QStringLiteral("note"));
    // The search leaves one of the five annotations shown, which is what tells "what is shown"
    // from "everything" in the counts below.
    ASSERT_EQ(pane.list.shownInfoModels().size(), 1u);
    // The answer is an index into the alert's buttons, "Yes" being 0 and "No" 1.
    pane.prompts->alertAnswer = 1;  // "No"
    pane.list.removeAllAnnotations();
    ASSERT_EQ(pane.prompts->alerts.size(), 1);
    EXPECT_EQ(pane.prompts->alerts[0].buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(pane.list.annotManager.documentAnnotations.size(), 5u);
    pane.prompts->alertAnswer = 0;  // "Yes"
    pane.list.removeAllAnnotations();
    EXPECT_EQ(pane.list.annotManager.documentAnnotations.size(), 4u) << "only the search result goes";

    // Every reply of what is shown goes; the annotations stay.
    Pane replies;
    replies.list.removeAllReplyAnnotations();
    const auto note = replies.list.infoModelAt(replies.at("Alice"))->annotation;
    EXPECT_TRUE(L::plainReplies(note.get())->empty());
    // Replies are not among the documentAnnotations, so the count stays at five.
    EXPECT_EQ(replies.list.annotManager.documentAnnotations.size(), 5u);
}

// Removing replies, one from its row's menu or all from the list's menu, is one undo step: undo
// brings every reply back to the page and the saved file, redo takes them out again.
TEST(AnnotationPaneEdits, RemovingRepliesIsOneUndoStep)
{
    const ReplyChange cases[] = {
        {"one reply from its row",
         [](Pane& p) {
             ZQAnnotationListItem* row = p.row("Alice");
             const auto items = ZQAnnotationListItem::replyMenuItems(row->annotInfoModel->replyAnnotationModels[1]);
             p.list.listItemViewDidSelectMenuItemProperty(row, items.last());
         },
         {"Reply one"}, "Delete Reply"},
        {"every reply from the list's menu",
         [](Pane& p) {
             p.prompts->alertAnswer = 0;  // "Yes"
             p.list.removeAllReplyAnnotations();
         },
         {}, "Delete All Reply"},
    };
    for (const ReplyChange& c : cases) {
        SCOPED_TRACE(c.what);
        Pane pane;
        // A fatal assertion inside the helper only leaves the helper; this wrapper makes it end
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(expectOneUndoStep(pane, c, {"Reply one", "Reply two"}));
        EXPECT_EQ(pane.list.annotManager.documentAnnotations.size(), 5u) << "the annotations stay";
    }
}

// Adding a reply from its row, or editing a reply's text in place, is one undo step: undo takes
// the change off the page and out of the saved file, redo brings it back.
TEST(AnnotationPaneEdits, AddingAndEditingRepliesAreUndoSteps)
{
    // The first reply's editor, opened from its menu, given the text and left by the button.
    const auto editFirstReply = [](Pane& p, const QString& text, bool confirm) {
        // The row is expanded and pending events are run before the row and its reply views are
        // looked up, so that the reply has a view to edit in.
        p.list.toggleExpand({p.at("Alice")});
        QCoreApplication::processEvents();
        ZQAnnotationListItem* row = p.row("Alice");
        const auto reply = row->annotInfoModel->replyAnnotationModels[0];
        const auto items = ZQAnnotationListItem::replyMenuItems(reply);
        // The item is found by its identifier, so its place in the menu does not matter.
        const auto edit = std::find_if(items.begin(), items.end(), [](const auto& item) {
            return item->identifier == QLatin1String("BOTAMenuIdentifier_Annotation_EditNote");
        });
        ASSERT_NE(edit, items.end());
        p.list.listItemViewDidSelectMenuItemProperty(row, *edit);
        for (ZQAnnotationListReplyView* view : row->replyViews()) {
            // The right view is the one that holds the very same model object; texts are not
            // compared.
            if (view->annotationReplyModel() != reply)
                continue;
            view->contentEditView->editTextarea->textView->setPlainText(text);
            view->contentEditView->editTextarea->textDidChange();
            view->componentButtonAction(confirm ? view->contentEditView->editConfirmBtn
                                                : view->contentEditView->editCancelBtn);
            return;
        }
        // Without this, a missing view would look like success in the cancelled case below, which
        // expects that nothing changed.
        ADD_FAILURE() << "no view of the reply";
    };
    const ReplyChange cases[] = {
        {"a reply added from the row",
         [](Pane& p) { p.list.listItemViewDidAddReplyClicked(p.row("Alice"), true, QStringLiteral("Reply three")); },
         {"Reply one", "Reply three", "Reply two"}, "Add Reply"},
        {"a reply's text edited in place",
         [&](Pane& p) { editFirstReply(p, QStringLiteral("Reply one, edited"), true); },
         {"Reply one, edited", "Reply two"}, "Edit Reply"},
    };
    const QStringList before{"Reply one", "Reply two"};
    for (const ReplyChange& c : cases) {
        SCOPED_TRACE(c.what);
        Pane pane;
        expectOneUndoStep(pane, c, before);
    }

    // An edit that keeps the text, or is cancelled, is no step.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "the text kept" : "cancelled");
        Pane pane;
        // Confirming passes the text the reply already has, cancelling passes a different one, so
        // both ways of making no change are covered.
        editFirstReply(pane, confirm ? QStringLiteral("Reply one") : QStringLiteral("not kept"), confirm);
        // Closes the group first, so that a step still being gathered would show up in canUndo.
        pane.view.undoManager().closeEventGroupNow();
        EXPECT_FALSE(pane.view.undoManager().canUndo());
        EXPECT_EQ(replyTexts(pane), before);
    }
}
