/*
 * Checks how rows, reply views, page headers and the text editors of the annotation list draw
 * themselves and write back to their annotations. Most tests build a Pane, which joins a PDF, a
 * page view and the list, then change a model or call a handler directly and read the widgets.
 * Model flags such as isExpand or isContentEditing take effect when the row reloads, so a flag set
 * by hand is followed by reloadData or a layout call. The later tests cover rows whose texts
 * arrive from a background read kept in factsCache, and these must wait on the event loop before
 * they compare anything.
 */
#include "AnnotationPaneTestSupport.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "sidebar/annotationlist/ZQAnnotationListHeaderView.h"
#include "sidebar/annotationlist/ZQAnnotationListReplyItem.h"
#include "sidebar/annotationlist/ZQAnnotationListReplyView.h"
#include "sidebar/annotationlist/ZQAnnotationListText.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"

#include <QLabel>

using namespace annotpanetest;
namespace L = TPDFAnnotationListLookups;

namespace {

// Counts the reports a header sends to its delegate, which lets a test tell a click that toggled
// the page from one that did nothing.
struct HeaderRecorder : ZQAnnotationListHeaderViewDelegate {
    int updates = 0;
    void listHeaderViewDidModelUpdated(ZQAnnotationListHeaderView*) override { ++updates; }
};

// Replaces the whole text and then calls textDidChange directly, so the editor's reaction to a
// change has run by the time this returns. The tests read button states and heights straight after
// it.
void typeInto(ComponentTextarea* area, const QString& text)
{
    area->textView->setPlainText(text);
    area->textDidChange();
}

}  // namespace

// Each reply sits below the previous one with 8 points between them, and there is no gap before
// the first or after the last.
TEST(AnnotationPaneRows, RepliesStackFirstOnTopWithEightPointGaps)
{
    Pane pane;
    ZQAnnotationListItem* row = pane.row("Alice");
    ASSERT_TRUE(row);
    auto& model = *row->annotInfoModel;
    // The fixture's note has two plain replies; this adds a third to the annotation itself. The
    // row model does not take part in that, so its replyIndex is reset and the reply models are
    // reloaded before they are counted.
    model.annotation->createReplyAnnotation()->setContents(QStringLiteral("Reply three"));
    model.replyIndex.reset();
    model.reloadReplyAnnotationModels();
    ASSERT_EQ(model.replyAnnotationModels.size(), 3u);
    // With these heights the tops are 0, then 40 + 8 = 48, then 48 + 60 + 8 = 116. The last reply
    // ends at 116 + 50 = 166, which is the height expected of the container.
    const double heights[] = {40, 60, 50};
    for (size_t i = 0; i < 3; ++i)
        model.replyAnnotationModels[i]->itemHeight = heights[i];
    // The flag must be set before reloadData, since the reload decides from it whether the reply
    // container is shown.
    model.isExpand = true;
    row->reloadData();
    EXPECT_FALSE(row->replyContendView->isHidden());
    EXPECT_EQ(row->replyContendViewHeightConst, 166);
    const auto views = row->replyViews();
    ASSERT_EQ(views.size(), 3);
    EXPECT_EQ(views[0]->annotationReplyModel(), model.replyAnnotationModels[0]);
    EXPECT_EQ(views[0]->geometry().top(), 0);
    EXPECT_EQ(views[1]->geometry().top(), 48);
    EXPECT_EQ(views[2]->geometry().top(), 116);
    EXPECT_EQ(views[2]->geometry().height(), 50);
    EXPECT_EQ(views[0]->authorLabel->text(), "Bob");
    EXPECT_TRUE(views[1]->timeLabel->text().isEmpty()) << "a reply without date shows no time";

    // Without replies there is no expand strip, whatever isExpand says.
    ZQAnnotationListItem* square = pane.row("Gus");
    square->annotInfoModel->isExpand = true;
    square->reloadData();
    EXPECT_TRUE(square->expandContendView->isHidden());
    EXPECT_TRUE(square->replyContendView->isHidden());
}

TEST(AnnotationPaneRows, MarkupTextAndStateFrameFollowTheAnnotation)
{
    Pane pane;
    ZQAnnotationListItem* highlight = pane.row("Dan");
    ASSERT_TRUE(highlight);
    // The label holds rich text, so the highlight's colour can be looked for as part of the
    // string.
    EXPECT_TRUE(highlight->contentLabel->text().contains("background-color:#ffff00"));
    // An accepted review shows while the row is not selected; no review only while it is.
    ZQAnnotationListItem* note = pane.row("Alice");
    EXPECT_FALSE(note->contentMarkView->isHidden());
    EXPECT_EQ(note->contentMarkImageName(), "ZQNImageNameBotaNoteStateAccepted");
    ZQAnnotationListItem* square = pane.row("Gus");
    EXPECT_TRUE(square->contentMarkView->isHidden());
    // The square has no review state, so its state frame was hidden until now. The press selects
    // the row, which brings up both the frame and the add-reply area.
    pane.press(int(pane.at("Gus").section), int(pane.at("Gus").item));
    EXPECT_FALSE(square->contentMarkView->isHidden());
    EXPECT_FALSE(square->addReplyContendView->isHidden());
    // Two rows selected: neither offers the add-reply area, and the state frame of None hides.
    pane.press(int(pane.at("Dan").section), int(pane.at("Dan").item), Qt::ControlModifier);
    // The row is reloaded by hand so that it reads the new selection of two before the checks.
    square->reloadData();
    EXPECT_TRUE(square->addReplyContendView->isHidden());
    EXPECT_TRUE(square->contentMarkView->isHidden());
}

TEST(AnnotationPaneRows, NoteEditorSavesOnLossOfFocusUnlessNothingIsActiveOrCancelled)
{
    // One way of ending an edit. activeCount is what the manager reports as active when the focus
    // leaves, cancel presses the Cancel button first, and saved says whether the typed text must
    // reach the annotation.
    struct Case {
        const char* name;
        int64_t activeCount;
        bool cancel;
        bool saved;
    };
    // The Cancel case keeps one active annotation. Its text would be saved if focus alone decided,
    // so the unchanged contents can only come from the cancelling.
    const Case cases[] = {
        {"focus leaves with an active annotation", 1, false, true},
        {"focus leaves with nothing active", 0, false, false},
        {"Cancel", 1, true, false},
    };
    for (const Case& c : cases) {
        Pane pane;
        const ZQIndexPath path = pane.at("Gus");
        pane.list.editNote({path});
        ZQAnnotationListItem* row = pane.rows().itemAtIndexPath(path);
        ASSERT_TRUE(row) << c.name;
        ASSERT_TRUE(row->annotInfoModel->isContentEditing) << c.name;
        EXPECT_FALSE(row->contentEditView->isHidden()) << c.name;
        EXPECT_TRUE(row->contentLabel->isHidden()) << c.name;
        // Set after editNote has opened the editor, so that the end of editing sees the count of
        // the case and not one left by opening the row.
        pane.list.annotManager.activeAnnotCount = c.activeCount;
        ComponentTextarea* area = row->contentEditView->editTextarea;
        typeInto(area, QStringLiteral("changed box"));
        if (c.cancel)
            row->componentButtonAction(row->contentEditView->editCancelBtn);
        // Called in the Cancel case as well: the end of editing that follows a cancel must not
        // save the text after all.
        row->componentTextareaTextDidEndEditing(area);
        const QString contents = row->annotInfoModel->annotation->contents();
        // "a box" is the text the fixture gave this annotation, so finding it again means nothing
        // was written.
        EXPECT_EQ(contents, c.saved ? QStringLiteral("changed box") : QStringLiteral("a box")) << c.name;
        EXPECT_FALSE(row->annotInfoModel->isContentEditing) << c.name;
        EXPECT_FALSE(row->contentLabel->isHidden()) << c.name;
        EXPECT_TRUE(row->contentLabel->text().contains(contents)) << c.name;
        // The cancel mark lasts for one edit. It has to be down again afterwards, or it would
        // carry over into the next edit of the same row.
        EXPECT_FALSE(row->isCancelEditing) << c.name;
    }
}

TEST(AnnotationPaneRows, AddReplyEditorSendsItsTextOrCancels)
{
    Pane pane;
    const ZQIndexPath path = pane.at("Gus");
    pane.list.addReply({path});
    ZQAnnotationListItem* row = pane.rows().itemAtIndexPath(path);
    ASSERT_TRUE(row);
    // Opening the reply editor through the list also selects the row, replacing whatever was
    // selected before.
    EXPECT_EQ(pane.rows().selectionIndexPaths(), ZQIndexPathSet{path});
    EXPECT_TRUE(row->annotInfoModel->isAddReplyEditing);
    // The empty editor needs 44 + 36 = 80 points. Typing three lines further down pushes
    // addReplyContentHeight above that 44.
    EXPECT_EQ(row->annotInfoModel->addReplyViewHeight, 44 + 36);
    ZQAnnotItemEditBaseView* editor = row->addReplyEditView;
    EXPECT_TRUE(editor->editConfirmBtn->properties()->isDisabled) << "empty text";
    typeInto(editor->editTextarea, QStringLiteral("line one\nline two\nline three"));
    EXPECT_FALSE(editor->editConfirmBtn->properties()->isDisabled);
    EXPECT_GT(row->annotInfoModel->addReplyContentHeight, 44);
    row->componentButtonAction(editor->editConfirmBtn);
    // Read from the annotation and not from the row's models, so the check covers what was really
    // written. The result may be absent, hence the assertion before it is used.
    const auto replies = L::plainReplies(row->annotInfoModel->annotation.get());
    ASSERT_TRUE(replies);
    ASSERT_EQ(replies->size(), 1u);
    EXPECT_EQ(replies->front()->contents(), "line one\nline two\nline three");
    EXPECT_TRUE(editor->text().isEmpty());
    // Changes are gathered in an undo group. It is closed here so that canUndo is asked about a
    // finished step.
    pane.view.undoManager().closeEventGroupNow();
    EXPECT_TRUE(pane.view.undoManager().canUndo());

    // Cancel empties the field and adds nothing.
    typeInto(editor->editTextarea, QStringLiteral("half typed"));
    row->componentButtonAction(editor->editCancelBtn);
    EXPECT_TRUE(editor->text().isEmpty());
    EXPECT_EQ(L::plainReplies(row->annotInfoModel->annotation.get())->size(), 1u);
    // Deselecting a row empties a half-typed reply.
    typeInto(editor->editTextarea, QStringLiteral("again"));
    // Calls the row directly instead of pressing another one, so the emptied field can be put down
    // to the deselection alone.
    row->setSelected(false);
    EXPECT_TRUE(editor->text().isEmpty());
}

TEST(AnnotationPaneRows, ReplyEditingSavesOnConfirmAndKeepsTheTextOnCancel)
{
    Pane pane;
    ZQAnnotationListItem* row = pane.row("Alice");
    ASSERT_TRUE(row);
    row->annotInfoModel->isExpand = true;
    row->reloadData();
    const auto reply = row->annotInfoModel->replyAnnotationModels[0];
    // The entry is taken by position, and the assertion on its identifier stops the test if the
    // menu order changes.
    const auto edit = ZQAnnotationListItem::replyMenuItems(reply)[0];
    ASSERT_EQ(edit->identifier, "BOTAMenuIdentifier_Annotation_EditNote");

    pane.list.listItemViewDidSelectMenuItemProperty(row, edit);
    EXPECT_TRUE(reply->isReplyEditing);
    // While a reply is being edited the row gives no room to the add-reply area, so two editors
    // are not open in it at once.
    EXPECT_EQ(row->annotInfoModel->addReplyViewHeight, 0);
    ZQAnnotationListReplyView* view = row->replyViews().value(0);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->editBGView->isHidden());
    EXPECT_TRUE(view->infoLabel->isHidden());
    typeInto(view->contentEditView->editTextarea, QStringLiteral("Reply one, revised"));
    // The revised text is still in the field at this point; Cancel must drop it and bring the
    // label back in place of the editor.
    view->componentButtonAction(view->contentEditView->editCancelBtn);
    EXPECT_EQ(reply->annotation->contents(), "Reply one");
    EXPECT_FALSE(reply->isReplyEditing);
    EXPECT_FALSE(view->infoLabel->isHidden());

    pane.list.listItemViewDidSelectMenuItemProperty(row, edit);
    // The view is fetched from the row again because choosing the menu entry may have laid the
    // replies out anew, and the earlier pointer need not be the one now shown.
    view = row->replyViews().value(0);
    ASSERT_TRUE(view);
    typeInto(view->contentEditView->editTextarea, QStringLiteral("Reply one, revised"));
    // The focus leaving saves what was typed.
    view->componentTextareaTextDidEndEditing(view->contentEditView->editTextarea);
    EXPECT_EQ(reply->annotation->contents(), "Reply one, revised");
    pane.view.undoManager().closeEventGroupNow();
    EXPECT_TRUE(pane.view.undoManager().canUndo());

    // Collapsing the row ends the reply's editing; expanding does not restart it.
    reply->isReplyEditing = true;
    // The row was expanded at the start of the test, so the first toggle closes it and the second
    // opens it. The path is looked up for each call, since toggling lays out the list again.
    pane.list.toggleExpand({pane.at("Alice")});
    EXPECT_FALSE(reply->isReplyEditing);
    pane.list.toggleExpand({pane.at("Alice")});
    EXPECT_FALSE(reply->isReplyEditing);
}

TEST(AnnotationPaneRows, PageHeaderShowsPageAndCountAndToggles)
{
    ZQAnnotationListHeaderView header;
    HeaderRecorder recorder;
    header.delegate = &recorder;
    // A header without a page model still has a text, but no count, and a click on it reports
    // nothing to the delegate.
    EXPECT_EQ(header.pageLabel->text(), "Page 0");
    EXPECT_TRUE(header.countLabel->text().isEmpty());
    header.contendClicked();
    EXPECT_EQ(recorder.updates, 0);

    auto page = std::make_shared<ZQAnnotationPageModel>();
    // The header prints pageIndex as it stands: 3 gives "Page 3", with no one added.
    page->pageIndex = 3;
    page->isExpand = true;
    for (int i = 0; i < 12; ++i)
        page->annotationModels.push_back(std::make_shared<ZQAnnotationInfoModel>());
    header.setAnnotPageModel(page);
    EXPECT_EQ(header.pageLabel->text(), "Page 3");
    EXPECT_EQ(header.countLabel->text(), "12");
    EXPECT_EQ(header.expandImage->property("imageName").toString(), "annotationList_arrowDown");
    // The header works on the same page model that the test holds, so the flipped flag is visible
    // through page, and the delegate hears of it once.
    header.contendClicked();
    EXPECT_FALSE(page->isExpand);
    EXPECT_EQ(recorder.updates, 1);
}

TEST(AnnotationPaneRows, CollapsingAPageSectionReloadsAndScrollsItsHeaderToTheTop)
{
    // Two pages of thirty notes make the list much taller than the pane, so the second header can
    // be scrolled to the upper edge.
    std::vector<std::string> notes;
    for (int i = 0; i < 30; ++i)
        notes.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (n) /P @P >>");
    Pane pane(pdfWithAnnotations({notes, notes}));
    ZQAnnotationListCollectionView& rows = pane.rows();
    // Taken before the collapse. It stays valid afterwards because closing the second section
    // moves nothing that lies above its header.
    const double secondHeader = rows.frameForHeader(1).top();
    // The header is partly above the visible area.
    rows.scrollToPoint(QPointF(0, secondHeader + 10));
    ZQAnnotationListHeaderView* header = nullptr;
    // The header is found by its page model, as more than one may be in view and their order is
    // not something to rely on.
    for (ZQAnnotationListHeaderView* shown : rows.visibleHeaders())
        if (shown->annotPageModel() == pane.list.annotManager.allPageModes[1])
            header = shown;
    ASSERT_TRUE(header);
    header->contendClicked();
    EXPECT_EQ(rows.numberOfItemsInSection(1), 0);
    // The row count changes at once, but the scroll position is read only after pending events
    // have run.
    QCoreApplication::processEvents();
    // Collapsing shortens the list, so the header may be unable to reach the top. With a header at
    // 2000, content ending at 2080 and 500 points visible, the view can go no further than 1580,
    // and min picks that.
    EXPECT_NEAR(rows.visibleRect().top(), std::min(secondHeader, rows.contentHeight() - rows.visibleRect().height()), 1);
}

TEST(AnnotationPaneRows, EditorBlockTitlesAndButtonState)
{
    ZQAnnotItemEditBaseView editor;
    EXPECT_EQ(editor.editString(), "Reply");
    EXPECT_EQ(*editor.editConfirmBtn->properties()->buttonText, "Reply");
    EXPECT_EQ(editor.editTextarea->properties()->placeholderString, "Add Reply");
    EXPECT_TRUE(editor.editConfirmBtn->properties()->isDisabled);
    // The text is not trimmed before the decision: three spaces leave the button enabled, and just
    // the empty string disables it.
    for (const auto& [text, disabled] : std::vector<std::pair<QString, bool>>{{"x", false}, {"", true}, {"   ", false}}) {
        editor.setText(text);
        editor.reloadButtonState();
        EXPECT_EQ(editor.editConfirmBtn->properties()->isDisabled, disabled) << text.toStdString();
    }
    editor.hideButtons(true);
    EXPECT_TRUE(editor.editCancelBtn->isHidden());
    // The constant drops from 40 to 4 once the buttons are gone, which hands 36 points to the text
    // area, and returns to 40 with them.
    EXPECT_EQ(editor.textareaBottomConst, 4);
    editor.hideButtons(false);
    EXPECT_EQ(editor.textareaBottomConst, 40);
    editor.setEditString(QStringLiteral("Done"));
    EXPECT_EQ(*editor.editConfirmBtn->properties()->buttonText, "Done");
}

TEST(AnnotationPaneRows, ReplyItemsCountEveryReplyAndAre64High)
{
    // An item that was given no model must answer with zero reply items instead of reading through
    // a null pointer.
    ZQAnnotationListItem bare;
    EXPECT_EQ(bare.numberOfReplyItems(), 0);
    Pane pane;
    ZQAnnotationListItem* row = pane.row("Alice");
    ASSERT_TRUE(row);
    // Two plain replies and the review state.
    EXPECT_EQ(row->numberOfReplyItems(), 3);
    ZQAnnotationListReplyItem item;
    row->configureReplyItem(&item, 0);
    EXPECT_EQ(item.authorLabel->text(), "Bob");
    EXPECT_EQ(item.infoLabel->text(), "Reply one");
    ZQAnnotationListReplyItem outside;
    // Index 7 lies beyond the three items, so the reply item must be left as it was, without an
    // annotation.
    row->configureReplyItem(&outside, 7);
    EXPECT_FALSE(outside.replyAnnotation);
    EXPECT_EQ(ZQAnnotationListItem::replyItemSize(250), QSizeF(250, 64));
}

namespace {

// One page of thirty notes, more than the pane shows at once; the last has a reply.
std::string longPagePdf()
{
    // The notes take indexes 0 to 29, and the reply added last points at its note with @29. It has
    // no date of its own, and it shows inside that note and not as a thirty-first row.
    std::vector<std::string> annots;
    for (int i = 0; i < 30; ++i)
        annots.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /T (Author " + std::to_string(i) +
                         ") /M (D:20240103100000Z) /Contents (note " + std::to_string(i) + ") /P @P >>");
    annots.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /IRT @29 /T (Replier) /Contents (the reply) /P @P >>");
    return pdfWithAnnotations({annots});
}

// What a row shows, to compare a row filled late with one read at once.
QStringList shownTexts(ZQAnnotationListItem* row)
{
    // The icon is reduced to present or absent, as comparing pixels is not the aim. Each reply
    // adds two texts, so a missing reply makes the lists differ in length.
    QStringList texts{row->authorLabel->text(), row->timeLabel->text(), row->contentLabel->text(),
                      row->markImageName(), row->contentMarkImageName(),
                      row->typeImage->pixmap().isNull() ? QStringLiteral("no icon") : QStringLiteral("icon")};
    for (ZQAnnotationListReplyView* reply : row->replyViews())
        texts << reply->authorLabel->text() << reply->infoLabel->text();
    return texts;
}

// Callers pass the content height to get to the end, which asks for more than the last position
// the view can take.
void scrollTo(Pane& pane, double y)
{
    pane.rows().scrollToPoint(QPointF(0, y));
}

}  // namespace

TEST(AnnotationPaneRows, ARowScrolledIntoViewBeforeItsFactsKeepsItsPlaceAndFillsLikeAReload)
{
    Pane pane(longPagePdf());
    ASSERT_EQ(pane.list.numberOfItemsInSection(0), 30);
    // The last note shows its reply.
    const auto first = pane.at("Author 29");
    // Set on the model without going through the list, so the layout has to be invalidated for the
    // row to get the height that includes its reply.
    pane.model(0, int(first.item))->isExpand = true;
    pane.rows().invalidateLayout();
    // Nothing read ahead: the rows at the end come into view with nothing to show yet.
    pane.list.factsCache().clear();
    scrollTo(pane, pane.rows().contentHeight());
    ZQAnnotationListItem* row = pane.row(0, int(first.item));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isWaitingForFacts());
    EXPECT_TRUE(row->authorLabel->text().isEmpty());
    EXPECT_TRUE(row->contentLabel->text().isEmpty());
    // The waiting row already has its final height, so nothing below it moves when the texts
    // arrive. Layout frames are fractional and widget geometry is whole, hence the rounding.
    EXPECT_EQ(row->geometry().height(), int(std::lround(pane.rows().frameForItem(first).height())));

    // qWaitFor keeps the event loop running, which the answer from the background needs in order
    // to reach the row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isWaitingForFacts(); }, 5000));
    EXPECT_EQ(row->authorLabel->text(), "Author 29");
    EXPECT_TRUE(row->contentLabel->text().contains("note 29"));
    ASSERT_EQ(row->replyViews().size(), 1);
    EXPECT_EQ(row->replyViews()[0]->infoLabel->text(), "the reply");
    // Filled late, the row shows what reading its annotation at once shows.
    for (ZQAnnotationListItem* shown : pane.rows().visibleItems()) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown->isWaitingForFacts(); }, 5000));
        // Must be captured before reloadData, which reads the annotation directly and overwrites
        // what the late answer filled in.
        const QStringList late = shownTexts(shown);
        shown->reloadData();
        EXPECT_EQ(late, shownTexts(shown));
    }
}

// Changes made while the rows' facts are being read ahead in the background: the answer read
// before the change must not bring the old text back when the row scrolls in again.
TEST(AnnotationPaneRows, AnEditedAnnotationsRowShowsTheNewTextAfterScrollingAwayAndBack)
{
    // edit makes the change, shown is a text the row must contain afterwards, and markImage
    // defaults to the picture of an unmarked row.
    struct Case {
        const char* name;
        std::function<void(Pane&, ZQAnnotationListItem*)> edit;
        QString shown;
        QString markImage = QStringLiteral("ZQNImageNameBotaNoteMarkup");
    };
    const std::vector<Case> cases = {
        {"the note edited in place",
         [](Pane&, ZQAnnotationListItem* row) {
             // Editing is switched on through the model and a reload, after which the editor holds
             // the new text and its confirm button saves it.
             row->annotInfoModel->isContentEditing = true;
             row->reloadData();
             row->contentEditView->setText(QStringLiteral("edited in place"));
             row->componentButtonAction(row->contentEditView->editConfirmBtn);
         },
         QStringLiteral("edited in place")},
        {"the contents set through the kit",
         [](Pane&, ZQAnnotationListItem* row) {
             row->annotInfoModel->annotation->setContents(QStringLiteral("set through the kit"));
         },
         QStringLiteral("set through the kit")},
        {"the mark toggled from the list",
         [](Pane& pane, ZQAnnotationListItem* row) { pane.list.toggleMark({*pane.rows().indexPathForItem(row)}); },
         QStringLiteral("note 0"), QStringLiteral("ZQNImageNameBotaNoteMarkSelected")},
    };
    for (const Case& c : cases) {
        Pane pane(longPagePdf());
        const auto path = pane.at("Author 0");
        ZQAnnotationListItem* row = pane.row(0, int(path.item));
        ASSERT_TRUE(row) << c.name;
        // A read of the row goes out; the edit runs after it on the engine queue.
        pane.list.factsCache().clear();
        pane.list.factsCache().prefetch({pane.model(0, int(path.item))});
        c.edit(pane, row);
        // Time for the read sent before the edit to come back, so that an outdated answer has had
        // its chance to be stored.
        QTest::qWait(50);
        scrollTo(pane, pane.rows().contentHeight());
        QTest::qWait(50);
        scrollTo(pane, 0);
        // Widgets are reused while scrolling, so the old pointer may by now stand for another
        // annotation; the row is looked up again.
        row = pane.row(0, int(path.item));
        ASSERT_TRUE(row) << c.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !row->isWaitingForFacts(); }, 5000)) << c.name;
        EXPECT_TRUE(row->contentLabel->text().contains(c.shown)) << c.name << ": " << row->contentLabel->text().toStdString();
        EXPECT_EQ(row->markImageName().toStdString(), c.markImage.toStdString()) << c.name;
    }
}

TEST(AnnotationPaneRows, EveryKindShowsItsDateInTheUsersLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept here to be put back at
    // the end.
    const QLocale before;
    // Has to come before the Pane fills its rows, since their dates are formatted with the default
    // locale. The expected texts use the same one.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The first date carries an offset: 10:30 at +01'00' is 09:30 UTC. "Made" has a creation date
    // and no modification date, and must show the former.
    const struct {
        const char* author;
        std::string dict;
        QDateTime shown;  // none: no date
    } cases[] = {
        {"Ink", "/Subtype /Ink /Rect [300 300 400 400] /InkList [[300 300 350 380 400 300]] /M (D:20240102103000+01'00')",
         QDateTime(QDate(2024, 1, 2), QTime(9, 30), Qt::UTC)},
        {"Square", "/Subtype /Square /Rect [50 50 150 150] /M (D:20240103110000Z)",
         QDateTime(QDate(2024, 1, 3), QTime(11, 0), Qt::UTC)},
        {"Distance", "/Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /IT /LineDimension /Measure << /Type /Measure >> "
                     "/M (D:20240104120000Z)",
         QDateTime(QDate(2024, 1, 4), QTime(12, 0), Qt::UTC)},
        {"Made", "/Subtype /Square /Rect [200 50 300 150] /CreationDate (D:20240105130000Z)",
         QDateTime(QDate(2024, 1, 5), QTime(13, 0), Qt::UTC)},
        {"Undated", "/Subtype /Text /Rect [10 700 30 720] /Contents (no date)", QDateTime()},
    };
    std::vector<std::string> annots;
    for (const auto& c : cases)
        annots.push_back("<< /Type /Annot " + c.dict + " /T (" + c.author + ") /P @P >>");
    Pane pane(pdfWithAnnotations({annots}));
    // Rows outside the visible area have no widget, so the pane is made tall enough for the five
    // rows to be found by author.
    pane.list.view()->resize(280, 1400);
    QApplication::processEvents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.author);
        ZQAnnotationListItem* row = pane.row(QString::fromLatin1(c.author));
        ASSERT_TRUE(row);
        // Converted to local time just as the row is expected to do, which makes the check
        // independent of the machine's time zone.
        const QString expected =
            c.shown.isValid() ? QLocale().toString(c.shown.toLocalTime(), QLocale::ShortFormat) : QString();
        EXPECT_EQ(row->timeLabel->text(), expected);
    }
    // The time alone on the day itself.
    const QDateTime noon(QDate(2024, 1, 3), QTime(12, 0));
    // The second argument plays the part of the present moment. It is 13:00 on the same day, so
    // the date is left out and 12:00 is shown alone.
    EXPECT_EQ(ZQAnnotationListText::timeText(noon, noon.addSecs(3600)), QLocale().toString(noon.time(), QLocale::ShortFormat));
    // The default locale belongs to the whole process, so tests that run later would otherwise
    // format in German.
    QLocale::setDefault(before);
}
