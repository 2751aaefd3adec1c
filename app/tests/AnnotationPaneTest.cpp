/*
 * Checks the annotation list as a whole: its layout, selection, search, filter and menus, and its
 * ties to the page view and the sidebar. Selection travels both ways. A press in the list reaches
 * the page view after a delay, through the carry-over timer, while a selection in the page view is
 * taken over at once by selectActiveAnnotations and must not travel back. Menu choices are made by
 * handing an entry to componentGroupDidSelect, as the pop-up would, and are then checked on the
 * annotations themselves. The last test puts the list inside its sidebar host and follows the same
 * paths through the host's delegate.
 */
#include "AnnotationPaneTestSupport.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "sidebar/ZQNLeftSideViewController.h"

#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"

#include <QKeySequence>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStackedWidget>

using namespace annotpanetest;
namespace L = TPDFAnnotationListLookups;

namespace {

// One page of notes that differ in their contents alone. The count decides how far the list
// reaches beyond the visible area.
std::string notesPdf(int count)
{
    std::vector<std::string> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back("<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /T (A) /Contents (note " +
                        std::to_string(i) + ") /P @P >>");
    return pdfWithAnnotations({notes});
}

// Searches depth first: an entry is compared before its sub-entries, and the first match wins.
// Null means the identifier is nowhere in the tree, so callers test the result where an entry may
// be absent.
std::shared_ptr<ComponentMenuitemProperty> itemWithId(const MenuItems& items, const QString& id)
{
    for (const auto& item : items) {
        if (item->identifier == id)
            return item;
        if (auto sub = itemWithId(item->subPropertys, id))
            return sub;
    }
    return nullptr;
}

// Takes the top level only and does not go into sub-lists.
QStringList titles(const MenuItems& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item->text;
    return out;
}

}  // namespace

TEST(AnnotationPane, EmptyStateHidesTheListAndDisablesSearchAndFilterOnly)
{
    // One page without annotations. Sorting and searching have nothing to work on, but the more
    // button stays enabled because its menu still offers the import.
    Pane empty(pdfWithAnnotations({{}}));
    EXPECT_FALSE(empty.list.emptyBGView->isHidden());
    EXPECT_TRUE(empty.list.collectionView->isHidden());
    EXPECT_TRUE(empty.list.searchButton->properties()->isDisabled);
    EXPECT_TRUE(empty.list.sortButton->properties()->isDisabled);
    EXPECT_FALSE(empty.list.moreButton->properties()->isDisabled);

    Pane full;
    EXPECT_TRUE(full.list.emptyBGView->isHidden());
    EXPECT_FALSE(full.list.collectionView->isHidden());
    EXPECT_FALSE(full.list.searchButton->properties()->isDisabled);
    EXPECT_FALSE(full.list.sortButton->properties()->isDisabled);
}

TEST(AnnotationPane, FilterIconShowsWhetherTheFileHasAStoredFilter)
{
    Pane pane;
    EXPECT_EQ(pane.list.filterButtonImageName(), "ZQImagenameBotaAnnotationNoFilter");
    // Filter choices are stored under the document's URL, outside the pane. The icon follows them
    // when viewDidAppear runs, which is why that call comes after each write.
    ZQNoteOutlineFilterChoices choices;
    choices.authors = {"Alice"};
    choices.write(pane.document->documentURL());
    pane.list.viewDidAppear();
    EXPECT_EQ(pane.list.filterButtonImageName(), "ZQImagenameBotaAnnotationFilter");
    // Writing default choices takes the stored filter away again, so the icon must return to its
    // first state.
    ZQNoteOutlineFilterChoices{}.write(pane.document->documentURL());
    pane.list.viewDidAppear();
    EXPECT_EQ(pane.list.filterButtonImageName(), "ZQImagenameBotaAnnotationNoFilter");
}

TEST(AnnotationPane, SearchFieldIsReusedAndClosingItBringsBackTheFullList)
{
    Pane pane;
    pane.list.componentButtonAction(pane.list.searchButton);
    ZQNBotaHeaderSearchView* field = pane.list.searchView;
    ASSERT_TRUE(field);
    EXPECT_FALSE(pane.list.searchBGView->isHidden());
    EXPECT_TRUE(pane.list.titleLabel->isHidden());
    // Setting the text filters the list at once. Only the second page has a match, so its section
    // is the one left and moves up to index 0.
    field->input_->setText(QStringLiteral("box"));
    EXPECT_EQ(pane.rows().numberOfSections(), 1);
    EXPECT_EQ(pane.rows().numberOfItemsInSection(0), 1);
    EXPECT_EQ(pane.model(0, 0)->annotation->contents(), "a box");

    // Leaving the search empties the field and restores both pages, with four rows on the first.
    field->itemClick(2, {});
    EXPECT_FALSE(pane.list.annotManager.isSearchMode);
    EXPECT_TRUE(field->input_->text().isEmpty());
    EXPECT_EQ(pane.rows().numberOfSections(), 2);
    EXPECT_EQ(pane.rows().numberOfItemsInSection(0), 4);

    // The second press must show the field made by the first one and not build another, which the
    // equal pointers prove.
    pane.list.componentButtonAction(pane.list.searchButton);
    EXPECT_EQ(pane.list.searchView, field);
}

TEST(AnnotationPane, LayoutFollowsOrderExpansionAndSelection)
{
    Pane pane;
    ZQAnnotationListCollectionView& rows = pane.rows();
    // By page: a 40-high header per page, the 24-high footer after the last page only.
    ASSERT_EQ(rows.numberOfSections(), 2);
    EXPECT_EQ(rows.frameForHeader(0).height(), 40);
    EXPECT_EQ(rows.frameForHeader(1).height(), 40);
    EXPECT_EQ(rows.frameForFooter(0).height(), 0);
    EXPECT_EQ(rows.frameForFooter(1).height(), 24);
    // The first row starts below the 40-high header and the 8-point top inset, at 48.
    EXPECT_EQ(rows.frameForItem(zqIndexPath(0, 0)).top(), 40 + 8);
    EXPECT_EQ(rows.frameForItem(zqIndexPath(0, 1)).top(), rows.frameForItem(zqIndexPath(0, 0)).bottom() + 8);

    // A collapsed page has no rows and no top inset, and keeps its header.
    pane.list.annotManager.allPageModes[0]->isExpand = false;
    // The flag was changed directly on the page model, so the list must be reloaded before the
    // collection view counts rows again.
    pane.list.reloadList();
    EXPECT_EQ(rows.numberOfItemsInSection(0), 0);
    EXPECT_EQ(pane.list.insetForSection(0).first, 0);
    // With no rows and no top inset, 8 points still follow the 40-high header, which puts the next
    // header at 48.
    EXPECT_EQ(rows.frameForHeader(1).top(), 40 + 8);
    pane.list.annotManager.allPageModes[0]->isExpand = true;

    // By time: one section, neither header nor footer.
    pane.list.setSortType(ZQAnnotSortType::timeAscending);
    ASSERT_EQ(rows.numberOfSections(), 1);
    // The four rows of the first page and the one of the second come together in a single section.
    EXPECT_EQ(rows.numberOfItemsInSection(0), 5);
    EXPECT_EQ(rows.frameForHeader(0).height(), 0);
    EXPECT_EQ(rows.frameForFooter(0).height(), 0);
    EXPECT_EQ(pane.model(0, 0)->annotation->userName(), "Dan");

    // Two rows selected: a selected row is shorter by its add-reply content height.
    const auto second = pane.model(0, 1);
    // Selection is set on the models by hand, without a press, so heightForItem can be compared
    // for the same row with just the selection count changed.
    second->isSelected = true;
    second->addReplyContentHeight = 50;
    // Measured while selectedInfoModels does not yet hold two rows; taken after the next line it
    // would already lack the 50 points.
    const double alone = pane.list.heightForItem(zqIndexPath(0, 1));
    pane.list.annotManager.selectedInfoModels = {pane.model(0, 0), second};
    EXPECT_DOUBLE_EQ(pane.list.heightForItem(zqIndexPath(0, 1)), alone - 50);
    // Outside the lists: an empty row.
    EXPECT_DOUBLE_EQ(pane.list.heightForItem(zqIndexPath(0, 99)), 0.1);
}

TEST(AnnotationPane, OnlyTheVisibleRowsHaveWidgets)
{
    Pane pane(notesPdf(400));
    // The number of widgets at the start is the yardstick: scrolling must reuse these and add no
    // more than four.
    const int pooled = pane.rows().pooledWidgetCount();
    EXPECT_LT(pooled, 40);
    // The steps go down to 49 * 500 = 24500 points, far past the first screen, so widgets made per
    // row would show up in the count.
    for (int step = 0; step < 50; ++step)
        pane.rows().scrollToPoint(QPointF(0, step * 500));
    EXPECT_LE(pane.rows().pooledWidgetCount(), pooled + 4);
    ASSERT_FALSE(pane.rows().visibleItems().isEmpty());
    // A row that comes into view shows its own annotation.
    for (ZQAnnotationListItem* item : pane.rows().visibleItems()) {
        const auto path = pane.rows().indexPathForItem(item);
        ASSERT_TRUE(path);
        EXPECT_EQ(item->annotInfoModel, pane.list.infoModelAt(*path));
    }
}

TEST(AnnotationPane, ListSelectionReachesThePageViewOnce)
{
    Pane pane;
    pane.view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane.view));
    // The view is put on the second page first. The rows pressed next belong to the first page, so
    // a jump caused by them would change the page index.
    pane.view.goToPageAtIndex(1, QPointF(0, 700));
    ASSERT_EQ(pane.view.currentPageIndex(), 1);

    // Two rows chosen quickly: one carry-over, 0.35 s after the last click; the view stays.
    EXPECT_EQ(pane.list.carryOverTimer().interval(), 350);
    pane.press(0, 1);
    EXPECT_TRUE(pane.list.isCarryOverPending());
    EXPECT_TRUE(pane.view.activeAnnotations().empty());
    // After this pause an undisturbed timer would have at most 350 - 100 = 250 ms left. More than
    // 300 after the second click therefore means that the wait began anew.
    QTest::qWait(100);
    pane.press(0, 2, Qt::ControlModifier);
    EXPECT_GT(pane.list.carryOverTimer().remainingTime(), 300) << "the second click starts the wait again";
    EXPECT_TRUE(pane.view.activeAnnotations().empty());
    // The host has heard nothing yet, although two rows have been pressed; a single report is
    // expected when the timer has run out.
    EXPECT_EQ(pane.host.selectionChanges, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.list.isCarryOverPending(); }, 2000));
    EXPECT_EQ(pane.host.selectionChanges, 1);
    EXPECT_EQ(pane.view.activeAnnotations().size(), 2u);
    // With two rows chosen the view stays where it is, even though both annotations are on the
    // other page.
    EXPECT_EQ(pane.view.currentPageIndex(), 1);
    EXPECT_EQ(pane.list.annotManager.activeAnnotCount, 2);

    // One row: the view goes to its page.
    pane.press(1, 0);
    // A plain press replaces the earlier selection of two rows.
    EXPECT_EQ(pane.rows().selectionIndexPaths(), ZQIndexPathSet{zqIndexPath(1, 0)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.list.isCarryOverPending(); }, 2000));
    EXPECT_EQ(pane.view.activeAnnotations(), TPDFListView::AnnotationList{pane.model(1, 0)->annotation});
    pane.view.goToPageAtIndex(0, QPointF(0, 700));
    pane.press(0, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.list.isCarryOverPending(); }, 2000));
    EXPECT_EQ(pane.view.currentPageIndex(), 0);
    EXPECT_TRUE(pane.model(0, 3)->isExpand) << "a single selected row opens its replies";

    // Deselecting the last row empties the view's selection.
    pane.press(0, 3, Qt::ControlModifier);
    // Control on the one selected row takes it out of the selection. The empty selection is
    // carried over after the same delay as any other.
    EXPECT_TRUE(pane.rows().selectionIndexPaths().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pane.list.isCarryOverPending(); }, 2000));
    EXPECT_TRUE(pane.view.activeAnnotations().empty());
    EXPECT_EQ(pane.list.annotManager.activeAnnotCount, 0);
}

TEST(AnnotationPane, APlainPressOnOneOfSeveralSelectedRowsKeepsOnlyIt)
{
    Pane pane;
    // Two rows are selected first, and the plain press then lands on one of them. It must drop the
    // other row and not leave the selection alone because the pressed row was already in it.
    pane.press(0, 0);
    pane.press(0, 1, Qt::ControlModifier);
    ASSERT_EQ(pane.rows().selectionIndexPaths().size(), 2u);
    pane.press(0, 1);
    EXPECT_EQ(pane.rows().selectionIndexPaths(), ZQIndexPathSet{zqIndexPath(0, 1)});
}

TEST(AnnotationPane, PageViewSelectionSelectsScrollsAndDoesNotEcho)
{
    Pane pane(notesPdf(40));
    ZQAnnotationListCollectionView& rows = pane.rows();
    // Looks the annotation up at the time of the call, so it follows the models the list holds at
    // that moment.
    const auto annotation = [&](int item) { return pane.model(0, item)->annotation; };

    // A row above the visible area comes in 48 points under the top.
    rows.scrollToPoint(QPointF(0, rows.contentHeight()));
    // The page view changes its selection without telling its delegate, so the list learns of it
    // through the direct call that follows and the test controls the moment.
    pane.view.updateActiveAnnotationsWithoutDelegate({annotation(10)});
    pane.list.selectActiveAnnotations();
    EXPECT_EQ(rows.selectionIndexPaths(), ZQIndexPathSet{zqIndexPath(0, 10)});
    // The 48 points leave the row a little below the upper edge instead of flush with it. A
    // tolerance of one allows for rounding.
    EXPECT_NEAR(rows.visibleRect().top(), rows.frameForItem(zqIndexPath(0, 10)).top() - 48, 1);
    EXPECT_FALSE(pane.list.isCarryOverPending()) << "nothing goes back to the page view";

    // A row below it is scrolled to the top.
    pane.view.updateActiveAnnotationsWithoutDelegate({annotation(30)});
    pane.list.selectActiveAnnotations();
    EXPECT_EQ(rows.selectionIndexPaths(), ZQIndexPathSet{zqIndexPath(0, 30)});
    // The top of the row is the aim, but the view cannot scroll further than the content height
    // less its own height, so the smaller of the two is expected.
    EXPECT_NEAR(rows.visibleRect().top(), std::min(rows.frameForItem(zqIndexPath(0, 30)).top(),
                                                   rows.contentHeight() - rows.visibleRect().height()),
                1);
    // A pending carry-over here would send the selection back to the page view it came from.
    EXPECT_FALSE(pane.list.isCarryOverPending());

    // Clearing the view's selection deselects the list without a carry-over.
    pane.view.updateActiveAnnotationsWithoutDelegate({});
    pane.list.selectActiveAnnotations();
    EXPECT_TRUE(rows.selectionIndexPaths().empty());
    EXPECT_FALSE(pane.list.isCarryOverPending());
    EXPECT_TRUE(pane.list.deSelectedContinue);

    // Annotations of a collapsed page are not selected.
    pane.list.annotManager.allPageModes[0]->isExpand = false;
    // After the reload the page has no rows, so there is no index path that could stand for the
    // annotation.
    pane.list.reloadList();
    pane.view.updateActiveAnnotationsWithoutDelegate({annotation(0)});
    pane.list.selectActiveAnnotations();
    EXPECT_TRUE(rows.selectionIndexPaths().empty());
}

TEST(AnnotationPane, MarkToggleCyclesOneMarkedReply)
{
    Pane pane;
    ZQAnnotationListItem* row = pane.row(1, 0);
    ASSERT_TRUE(row);
    const auto square = row->annotInfoModel->annotation;
    EXPECT_EQ(row->markImageName(), "ZQNImageNameBotaNoteMarkup");
    // The annotation starts without a marked-state reply. The first toggle must create one with
    // state 0, and the next two turn that into 1 and back to 0.
    for (const int64_t expected : {0, 1, 0}) {
        pane.list.listItemViewDidChangeMarkState(row);
        const auto reply = L::markedStateReply(square.get());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->getAnnotState(), expected);
    }
    // Three toggles leave one reply, so the state is changed in place or replaced and does not
    // pile up on the annotation.
    EXPECT_EQ(L::repliesOfKind(*square->replyAnnotations(), L::kMarkedStateReply).size(), 1u);
    EXPECT_EQ(row->markImageName(), "ZQNImageNameBotaNoteMarkSelected");
}

TEST(AnnotationPane, ReviewStatePopUpChecksTheCurrentStateAndWritesTheChoice)
{
    Pane pane;
    // Collects the identifiers of the entries that carry a check mark, to compare them with the
    // one state that is expected.
    const auto checked = [](const MenuItems& items) {
        QStringList out;
        for (const auto& item : items)
            if (item->righticon)
                out << item->identifier;
        return out;
    };
    // State 6 puts the check on None. Further down, choosing Rejected is stored as 3.
    EXPECT_EQ(checked(pane.list.reviewStateItems(6)), QStringList{"None"});
    ZQAnnotationListItem* note = pane.row("Alice");
    ASSERT_TRUE(note);
    pane.list.listItemViewDidChangeContentMarkState(note);
    // Asking to change the state opens a pop-up and records it in groupView; the entries checked
    // and chosen below are taken from it.
    ASSERT_TRUE(pane.list.groupView);
    EXPECT_EQ(checked(pane.list.groupView->menuItemArr), QStringList{"Accepted"});
    EXPECT_EQ(pane.list.menuHeight(pane.list.groupView->menuItemArr), 188);
    EXPECT_TRUE(note->contentMarkGroupShow);
    pane.list.componentGroupDidSelect(pane.list.groupView, itemWithId(pane.list.groupView->menuItemArr, "Rejected"));
    const auto annotation = note->annotInfoModel->annotation;
    EXPECT_EQ(L::reviewStateReply(annotation.get())->getAnnotState(), 3);
    // The note already had an Accepted review. After the choice there is still a single review
    // reply, so the new state has taken the place of the old one.
    EXPECT_EQ(L::repliesOfKind(*annotation->replyAnnotations(), L::kReviewStateReply).size(), 1u);
    // The list remembers the row for which the pop-up was opened and must let go of it once the
    // choice is made.
    EXPECT_FALSE(pane.list.editedListItem);
    EXPECT_EQ(note->contentMarkImageName(), "ZQNImageNameBotaNoteStateRejected");
}

TEST(AnnotationPane, RepliesAreAddedCopiedAndDeletedFromTheRow)
{
    // The new reply takes its author from this setting, so it is stored before the pane is made
    // and compared with authorName further down.
    orlo::SettingsStore::standard().setValue(QStringLiteral("settingsAuthorKey"), QStringLiteral("Tester"));
    Pane pane;
    ZQAnnotationListItem* row = pane.row("Alice");
    ASSERT_TRUE(row);
    const auto note = row->annotInfoModel->annotation;
    ASSERT_EQ(row->annotInfoModel->replyAnnotationModels.size(), 2u);

    // Nothing for an empty text or a cancelled editor.
    pane.list.listItemViewDidAddReplyClicked(row, true, QString());
    pane.list.listItemViewDidAddReplyClicked(row, false, QStringLiteral("ignored"));
    orlo::UndoManager& undo = pane.view.undoManager();
    // Closing the group first makes sure that a change still being gathered would be noticed by
    // canUndo.
    undo.closeEventGroupNow();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(row->annotInfoModel->replyAnnotationModels.size(), 2u);
    // A reply added is an undo step of the page view, which marks the document.
    pane.list.listItemViewDidAddReplyClicked(row, true, QStringLiteral("Third reply"));
    undo.closeEventGroupNow();
    EXPECT_TRUE(undo.canUndo());
    ASSERT_EQ(row->annotInfoModel->replyAnnotationModels.size(), 3u);
    // A new reply comes last among the row's models, after the two of the fixture.
    const auto added = row->annotInfoModel->replyAnnotationModels.back()->annotation;
    EXPECT_EQ(added->contents(), "Third reply");
    EXPECT_EQ(added->userName(), TPDFListView::authorName());
    // Zero bounds given; the kit keeps a rectangle of at least its minimum size there.
    EXPECT_EQ(added->bounds().topLeft(), QPointF());
    EXPECT_LE(added->bounds().width(), 2);

    // Copy puts a reply's text on the clipboard; an empty reply leaves it alone.
    const auto replyItem = [&](int index, const char* id) {
        // The models are read on each call, because indexes shift as replies are added and
        // deleted.
        auto items = ZQAnnotationListItem::replyMenuItems(row->annotInfoModel->replyAnnotationModels[size_t(index)]);
        return itemWithId(items, QString::fromLatin1(id));
    };
    pane.list.listItemViewDidSelectMenuItemProperty(row, replyItem(0, "PDFViewMenuIdentifier_Normal_CopyText"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Reply one");
    // The third reply is emptied, and copying it must leave "Reply one" on the clipboard instead
    // of clearing it.
    added->setContents(QString());
    pane.list.listItemViewDidSelectMenuItemProperty(row, replyItem(2, "PDFViewMenuIdentifier_Normal_CopyText"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Reply one");

    // Delete takes the reply off its page and out of the row.
    const auto doomed = row->annotInfoModel->replyAnnotationModels[1]->annotation;
    // Index 1 is "Reply two". With the reply added above there were three, so two must remain.
    pane.list.listItemViewDidSelectMenuItemProperty(row, replyItem(1, "BOTAMenuIdentifier_Annotation_DeleteSignRep"));
    EXPECT_EQ(row->annotInfoModel->replyAnnotationModels.size(), 2u);
    // Asked of the annotation and not of the row, to make sure the reply is gone from the page as
    // well as from the list.
    const auto left = L::plainReplies(note.get());
    ASSERT_TRUE(left);
    EXPECT_EQ(left->size(), 2u);
    for (const auto& reply : *left)
        EXPECT_NE(reply->contents(), "Reply two");
    // The changes are undo steps of the page view, which mark the document; the host hears
    // nothing of them.
    EXPECT_EQ(pane.host.infoUpdates, 0);
}

TEST(AnnotationPane, ContextMenuEntriesAndHeightsFollowTheKind)
{
    Pane pane;
    // height is that of the whole menu, while edit and copy say whether the two entries that
    // depend on the kind are present.
    struct Case {
        const char* author;
        double height;
        bool edit, copy;
    };
    // The highlight has both entries and measures 276. The other kinds lack one of them and
    // measure 240, so such an entry accounts for 36 points.
    const Case cases[] = {
        {"Alice", 240, false, true},  // note
        {"Dan", 276, true, true},     // highlight
        {"Eve", 240, true, false},    // ink
        {"Finn", 240, true, false},   // stamp
    };
    for (const Case& c : cases) {
        const MenuItems items = pane.list.contextMenuItems({pane.at(c.author)});
        EXPECT_EQ(ZQAnnotationListController::menuHeight(items), c.height) << c.author;
        EXPECT_EQ(bool(itemWithId(items, "BOTAMenuIdentifier_Annotation_EditNote")), c.edit) << c.author;
        EXPECT_EQ(bool(itemWithId(items, "PDFViewMenuIdentifier_Normal_Copy")), c.copy) << c.author;
        // Shortcuts read in this desktop's notation, not the other desktop's signs.
        if (c.copy) {
            // Only looked up for kinds that have the entry, since itemWithId gives null for the
            // rest.
            EXPECT_EQ(itemWithId(items, "PDFViewMenuIdentifier_Normal_Copy")->keyEquivalent,
                      QKeySequence(Qt::CTRL | Qt::Key_C).toString(QKeySequence::NativeText))
                << c.author;
        }
        EXPECT_EQ(itemWithId(items, "PDFViewMenuIdentifier_Normal_Delete")->keyEquivalent,
                  QKeySequence(Qt::Key_Backspace).toString(QKeySequence::NativeText))
            << c.author;
    }
    // For more than one row the menu shrinks to the single entry that makes sense for them
    // together.
    const MenuItems several = pane.list.contextMenuItems({zqIndexPath(0, 0), zqIndexPath(0, 1)});
    EXPECT_EQ(ZQAnnotationListController::menuHeight(several), 44);
    EXPECT_EQ(titles(several), QStringList{"Delete"});

    // No state reply: "Marked" and the check on None; a marked reply in state 0: "Unmarked".
    const MenuItems square = pane.list.contextMenuItems({zqIndexPath(1, 0)});
    EXPECT_EQ(itemWithId(square, "BOTAMenuIdentifier_Annotation_AddMark")->text, "Marked");
    EXPECT_TRUE(itemWithId(square, "BOTAMenuIdentifier_Annotation_RepStateNone")->righticon);
    // The reply is made on the annotation directly. The menu has to be built again to show it, as
    // the entries in square keep the texts they were made with.
    pane.model(1, 0)->annotation->createReplyStateAnnotation(0);
    EXPECT_EQ(itemWithId(pane.list.contextMenuItems({zqIndexPath(1, 0)}), "BOTAMenuIdentifier_Annotation_AddMark")->text,
              "Unmarked");
    // There is no section 5, and the answer must be an empty menu.
    EXPECT_TRUE(pane.list.contextMenuItems({zqIndexPath(5, 0)}).isEmpty());
}

TEST(AnnotationPane, ContextMenuChoicesActOnTheRowsTheyWereBuiltFor)
{
    Pane pane;
    // Sorted by time, rows no longer sit under their pages, so a choice that confused page
    // positions with list positions would hit another annotation.
    pane.list.setSortType(ZQAnnotSortType::timeAscending);
    // By time the third row is the note (Dan, Eve, Alice ...).
    const auto third = pane.model(0, 2)->annotation;
    ASSERT_EQ(third->userName(), "Alice");
    // Kept before the deletion, because the check afterwards needs the page the annotation used to
    // be on.
    const auto page = third->page();
    pane.list.showContextMenu(QPoint(10, 10), {zqIndexPath(0, 2)});
    ASSERT_TRUE(pane.list.rightGroupView);
    const MenuItems items = pane.list.rightGroupView->menuItemArr;
    // The Status sub-list reports as a group of its own.
    pane.list.componentGroupDidSelect(nullptr, itemWithId(items, "BOTAMenuIdentifier_Annotation_RepStateCompleted"));
    EXPECT_EQ(L::reviewStateReply(third.get())->getAnnotState(), 5);
    // Uses the entries made before the state was changed: the menu must still act on the note
    // after the earlier choice.
    pane.list.componentGroupDidSelect(pane.list.rightGroupView, itemWithId(items, "PDFViewMenuIdentifier_Normal_Delete"));
    const auto left = page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    // Compared by annotation and not by row number, since another row moves up into the third
    // place.
    EXPECT_EQ(std::count(left.begin(), left.end(), third), 0) << "the annotation of the third row is removed";
    EXPECT_EQ(pane.view.undoManager().undoActionName(), "Remove Note");
}

TEST(AnnotationPane, MoreMenuStatesSortAndExpandOrCollapseAll)
{
    Pane empty(pdfWithAnnotations({{}}));
    const MenuItems none = empty.list.moreMenuItems();
    EXPECT_EQ(ZQAnnotationListController::menuHeight(none), 224);
    QStringList disabled, enabled;
    // A std::function because the lambda calls itself. A parent is noted before its sub-entries,
    // which gives the order of the expected lists.
    const std::function<void(const MenuItems&)> collect = [&](const MenuItems& items) {
        for (const auto& item : items) {
            (item->isDisabled ? disabled : enabled) << item->text;
            collect(item->subPropertys);
        }
    };
    collect(none);
    EXPECT_EQ(disabled, (QStringList{"Expand All", "By Page", "By Time - Ascending", "By Time - Descending",
                                     "Export Annotations", "Remove All Annotations", "Delete All Reply"}));
    // Sort itself stays enabled even though its three choices are disabled; it merely opens the
    // sub-list.
    EXPECT_EQ(enabled, (QStringList{"Sort", "Import Annotations"}));

    Pane pane;
    // One page closed and one open: a single open page is enough for the menu to offer "Collapse
    // All".
    pane.list.annotManager.allPageModes[1]->isExpand = false;
    const ZQIndexPath note = pane.at("Alice");
    const auto first = pane.model(int(note.section), int(note.item));
    ASSERT_FALSE(first->replyAnnotationModels.empty());
    // Both kinds of editing are switched on by hand, to show that collapsing the list ends them.
    first->isContentEditing = true;
    first->replyAnnotationModels[0]->isReplyEditing = true;
    const MenuItems items = pane.list.moreMenuItems();
    EXPECT_EQ(items[0]->text, "Collapse All");
    EXPECT_TRUE(itemWithId(items, "BOTAMenuIdentifier_Annotation_SortPage")->righticon);
    // The rows are closed along with their pages, so expanding a page later does not bring back
    // open replies.
    pane.list.componentGroupDidSelect(nullptr, items[0]);
    for (const auto& page : pane.list.annotManager.allPageModes) {
        EXPECT_FALSE(page->isExpand);
        for (const auto& model : page->annotationModels)
            EXPECT_FALSE(model->isExpand);
    }
    EXPECT_FALSE(first->isContentEditing);
    EXPECT_FALSE(first->replyAnnotationModels[0]->isReplyEditing);
    EXPECT_EQ(pane.list.moreMenuItems()[0]->text, "Expand All");

    // A sort choice rebuilds the model even when it is the current order.
    const auto sortDesc = itemWithId(items, "BOTAMenuIdentifier_Annotation_SortDesTime");
    // The entry comes from a menu built before the collapse, which still works because the choice
    // is recognised without a group.
    pane.list.componentGroupDidSelect(nullptr, sortDesc);
    EXPECT_EQ(pane.list.annotManager.noteSortType, ZQAnnotSortType::timeDescending);
    EXPECT_EQ(pane.rows().numberOfSections(), 1);
    // Holding the old model keeps its memory in use, so the rebuilt one cannot get the same
    // address and the comparison below is sound.
    const auto before = pane.model(0, 0);
    pane.list.componentGroupDidSelect(nullptr, sortDesc);
    EXPECT_NE(pane.model(0, 0), before);
    EXPECT_EQ(pane.model(0, 0)->annotation->userName(), "Gus");
}

TEST(AnnotationPane, ClosingAMenuClearsTheRowHighlights)
{
    Pane pane;
    ZQAnnotationListItem* row = pane.row(0, 1);
    ASSERT_TRUE(row);
    // A right click marks the row under the pointer and opens the menu without selecting the row;
    // the mark is what dismissing the menu has to clear.
    pane.list.rightMouseUp(row->geometry().center(), row->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(row->isRightMouseUp);
    EXPECT_TRUE(pane.rows().selectionIndexPaths().empty()) << "a right click leaves the selection";
    pane.list.componentGroupDidDismiss(pane.list.rightGroupView);
    EXPECT_FALSE(row->isRightMouseUp);
}

TEST(AnnotationPane, TheSidebarHostShowsTheListAndPassesItsReportsOn)
{
    // Stands at the far end of the chain from list to host to delegate and counts the two kinds of
    // report that pass through.
    struct HostDelegate : ZQNLeftSideViewControllerDelegate {
        int selections = 0, updates = 0;
        void leftSideViewControllerWithAnnotationListControllerDidSelectedChanged(ZQNLeftSideViewController*) override
        {
            ++selections;
        }
        void leftSideViewControllerWithAnnotationListControllerDidInfoUpdated(ZQNLeftSideViewController*) override
        {
            ++updates;
        }
    } hostDelegate;
    orlo::test::FixtureFolder folder;
    auto document = annotlisttest::openFile(folder, "doc.pdf", mixedPdf());
    // Clears a filter that may be stored for this URL, as it could hide rows and upset the section
    // counts below.
    ZQNoteOutlineFilterChoices{}.write(document->documentURL());
    TPDFListView view;
    view.setDocument(document);
    // The host shares the page view's undo manager and is given the view itself before the pane is
    // shown, so the list has it from the start.
    ZQNLeftSideViewController host(document, &view.undoManager());
    host.leftSideViewDelegate = &hostDelegate;
    host.pdfView = &view;
    EXPECT_TRUE(ZQNLeftSideViewController::hostsPane(ZQPDFSidebarType::annotation));
    // showPaneForLeftsideType goes by this value, so it has to be set first.
    host.leftsideType = ZQPDFSidebarType::annotation;
    host.showPaneForLeftsideType();
    ZQAnnotationListController* list = host.annotationListC();
    EXPECT_EQ(host.bottomBox()->currentWidget(), list->view());
    EXPECT_EQ(list->pdfView, &view);
    // The pages' lists are read in the background, and the list is made again once they are in.
    EXPECT_TRUE(document->isLoadingPageAnnotations());
    // The wait ends when both pages have arrived in the list; before that there are no rows to
    // address.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->numberOfSections() == 2; }, 5000));
    EXPECT_FALSE(document->isLoadingPageAnnotations());

    // The page view's selection reaches the list; the list's reports reach the host's delegate.
    const auto square = list->infoModelAt(zqIndexPath(1, 0))->annotation;
    view.updateActiveAnnotationsWithoutDelegate({square});
    // The view was changed without telling its delegate, so the host is told by hand that the
    // selection has settled.
    host.pdfViewActiveAnnotationsChangedFinish();
    EXPECT_EQ(list->collectionView->selectionIndexPaths(), ZQIndexPathSet{zqIndexPath(1, 0)});
    // Reports the selection directly, without waiting for the carry-over timer.
    list->updatePDFSelectionAfterCollectionViewItemChanged();
    EXPECT_EQ(hostDelegate.selections, 1);
    list->delegate->annotationListControllerDidItemInfoUpdated(list);
    EXPECT_EQ(hostDelegate.updates, 1);

    // The Edit menu's delete goes through the list to the page view.
    EXPECT_TRUE(host.deleteSelection());
    EXPECT_TRUE(document->pageAtIndex(1)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}).empty());
    // After the refresh the emptied page has no section, leaving that of the first page.
    host.refreshIfData();
    EXPECT_EQ(list->numberOfSections(), 1);
}
