/*
 * Drives the slide show options sheet through its own controls and checks what it keeps, shows and
 * finally writes. The sheet copies the transition controller's settings when it is built, and
 * edits change only those copies and the sheet's own undo manager. OK writes the copies to the
 * controller as one step on the document's undo, while Cancel drops them. In per-page mode the
 * edits go to the records of the selected table rows instead of the document's record. Most tests
 * build an Opened first, which wires a recording delegate, a beep counter and a close counter
 * around the sheet.
 */
#include "PageViewTestSupport.h"
#include "PresentationTestSupport.h"

#include "platform/Document.h"
#include "presentation/SKPresentationOptionsSheetController.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "support/DefaultLocale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using presentationtest::pages;
using presentationtest::Reports;
using presentationtest::styleOf;

using Sheet = SKPresentationOptionsSheetController;
using pageviewtest::drain;
using pageviewtest::ShownView;

// A page view of four pages, its document's undo, and the sheet over it.
struct Opened {
    ShownView shown{pages(4)};
    orlo::UndoManager documentUndo;
    // Takes the place of the delegate that the controller had before the sheet came, and records
    // the keys reported to it.
    Reports previous;
    int beeps = 0;
    int closes = 0;
    // Declared last so that it is destroyed first: the sheet is given pointers to the view and the
    // undo manager above, and its callbacks count into this struct.
    std::unique_ptr<Sheet> sheet;
    SKTransitionController& controller() { return transitionController(shown.view); }
    // The order matters. The recording delegate is set first so that the sheet finds it and can
    // pass reports on, and the hook runs before the sheet exists because the sheet reads the
    // controller's settings when it is built.
    explicit Opened(const std::function<void(SKTransitionController&)>& before = {})
    {
        controller().setDelegate(&previous);
        if (before)
            before(controller());
        // Drops what the hook's own changes reported, so that tests see only the keys reported
        // from the sheet's creation on.
        previous.changes.clear();
        sheet = std::make_unique<Sheet>(&shown.view, &documentUndo, nullptr, &shown.view);
        sheet->setBeeper([this] { ++beeps; });
        sheet->closeCallBack = [this](Sheet*) { ++closes; };
        sheet->show();
        drain();
    }
    // Leaves exactly the given rows selected. Each row is added with Select, which keeps the
    // earlier ones, so the old selection has to be cleared first.
    void selectRows(std::initializer_list<int> rows)
    {
        sheet->tableView->clearSelection();
        for (int row : rows)
            sheet->tableView->selectionModel()->select(sheet->tableView->model()->index(row, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST(PresentationOptionsSheetTest, StartsFromTheControllerAndCollapsed)
{
    Opened opened([](SKTransitionController& c) {
        c.setTransitionStyle(styleOf("CIFlashTransition"));
        c.setDuration(2.5);
    });
    Sheet& sheet = *opened.sheet;
    EXPECT_FALSE(sheet.separate());
    EXPECT_FALSE(sheet.tableView->isVisible());
    EXPECT_EQ(sheet.transition()->transitionStyle, styleOf("CIFlashTransition"));
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 2.5f);
    EXPECT_TRUE(sheet.transition()->shouldRestrict);
    EXPECT_EQ(sheet.effectPopUpButton->count(), SKTransitionController::transitionNames().size());
    // The entry's index is also the style number, with 0 for no transition. Later tests rely on
    // this when they pass int(styleOf(...)) as the index.
    EXPECT_EQ(sheet.effectPopUpButton->itemText(0), "No Transition");
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    // The sheet stands in as the controller's delegate and passes reports on.
    opened.controller().setDuration(2.5);
    EXPECT_EQ(opened.previous.keys(), QStringList{"duration"});
}

TEST(PresentationOptionsSheetTest, APageListOpensPerPageModeAsNoUndoStep)
{
    // One entry for four pages is enough to open the sheet in per-page mode; the sheet fills in
    // the three rows that the list lacks.
    Opened opened([](SKTransitionController& c) {
        c.setPageTransitions(QVariantList{QVariantMap{{"styleName", "CISwipeTransition"}, {"duration", 0.5}}});
    });
    Sheet& sheet = *opened.sheet;
    EXPECT_TRUE(sheet.separate());
    EXPECT_TRUE(sheet.separateCheckButton->isChecked());
    EXPECT_FALSE(sheet.undoRedoManager().canUndo());
    // The list is tested before its size because it can be absent, as it is for a controller
    // without page transitions.
    ASSERT_TRUE(sheet.transitions());
    ASSERT_EQ(sheet.transitions()->size(), 4u);
    // Row 0 comes from the controller's entry, the others copy the document's setting.
    EXPECT_EQ((*sheet.transitions())[0]->transitionStyle, styleOf("CISwipeTransition"));
    EXPECT_FLOAT_EQ((*sheet.transitions())[0]->duration, 0.5f);
    EXPECT_EQ((*sheet.transitions())[1]->transitionStyle, 0u);
    // The label is the page's printed name and the thumbnail index counts from 0, so row 2 is
    // labelled 3 and row 3 has index 3.
    EXPECT_EQ((*sheet.transitions())[2]->label, "3");
    EXPECT_EQ((*sheet.transitions())[3]->thumbnailPageIndex, 3u);
    // Each row shows its page's label and, once the engine has drawn it, its picture.
    ZQPresentTableViewCell* cell = sheet.cellAtRow(2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->label->text(), "3");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cell->iv->pixmap().isNull(); }, 3000));
    EXPECT_EQ(cell->iv->pixmap().width(), 32);
}

TEST(PresentationOptionsSheetTest, TheSameEffectAgainIsNoStepAndOKThenWritesNothing)
{
    Opened opened;
    Sheet& sheet = *opened.sheet;
    // Index 0 is already current, so the combo box sends no change signal, and the action has to
    // be called directly to act out choosing the same entry again.
    sheet.effectPopUpButton->setCurrentIndex(0);
    sheet.effectButtonAction();
    drain();
    EXPECT_FALSE(sheet.undoRedoManager().canUndo());
    sheet.okAction();
    EXPECT_EQ(opened.closes, 1);
    EXPECT_TRUE(opened.previous.keys().isEmpty());
    EXPECT_FALSE(opened.documentUndo.canUndo());
}

// The slider counts tenths of a second, so 35 stands for 3.5 and the starting 1.0 is 10. Each undo
// or redo must move the record, the slider and the text field together. The locale is fixed
// because the text is compared with a decimal point.
TEST(PresentationOptionsSheetTest, EffectAndSliderUndoAndRedoThroughTheControls)
{
    const orlo::test::DefaultLocale english("en_US");
    Opened opened;
    Sheet& sheet = *opened.sheet;
    const int dissolve = int(styleOf("CIDissolveTransition"));
    sheet.effectPopUpButton->setCurrentIndex(dissolve);
    drain();
    EXPECT_EQ(sheet.transition()->transitionStyle, uint64_t(dissolve));
    sheet.durationSlider->setValue(35);
    drain();
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 3.5f);
    EXPECT_EQ(sheet.durationTF->text(), "3.5");

    ASSERT_TRUE(sheet.undoRedoManager().undo());
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 1.0f);
    EXPECT_EQ(sheet.durationSlider->value(), 10);
    EXPECT_EQ(sheet.durationTF->text(), "1.0");
    ASSERT_TRUE(sheet.undoRedoManager().redo());
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 3.5f);
    EXPECT_EQ(sheet.durationSlider->value(), 35);
    EXPECT_EQ(sheet.durationTF->text(), "3.5");

    // The effect and the slider are separate steps: the first undo takes back only the duration,
    // the second the effect, and one redo then restores the effect alone.
    sheet.undoRedoManager().undo();
    ASSERT_TRUE(sheet.undoRedoManager().undo());
    EXPECT_EQ(sheet.transition()->transitionStyle, 0u);
    EXPECT_EQ(sheet.effectPopUpButton->currentIndex(), 0);
    ASSERT_TRUE(sheet.undoRedoManager().redo());
    EXPECT_EQ(sheet.effectPopUpButton->currentIndex(), dissolve);
}

TEST(PresentationOptionsSheetTest, CtrlZInTheSheetUndoesTheSheetsEditNotTheDocuments)
{
    Opened opened;
    Sheet& sheet = *opened.sheet;
    // Gives the document a step of its own. It must still be there after the key press, which
    // shows that the shortcut reached the sheet's undo manager and not this one.
    opened.documentUndo.registerUndo(&opened, [] {});
    sheet.activateWindow();
    sheet.durationSlider->setFocus();
    sheet.durationSlider->setValue(50);
    drain();
    QTest::keyClick(sheet.durationSlider, Qt::Key_Z, Qt::ControlModifier);
    drain();
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 1.0f);
    EXPECT_TRUE(opened.documentUndo.canUndo());
}

TEST(PresentationOptionsSheetTest, UndoingPageClicksScreenAndRedoClicksPage)
{
    Opened opened;
    Sheet& sheet = *opened.sheet;
    sheet.screeBtn->click();
    drain();
    EXPECT_FALSE(sheet.transition()->shouldRestrict);
    sheet.pageBtn->click();
    drain();
    EXPECT_TRUE(sheet.transition()->shouldRestrict);
    // Page stands for shouldRestrict true and Screen for false. Undo has to switch the radio
    // buttons as well as the record, or the sheet would show one choice and write the other.
    ASSERT_TRUE(sheet.undoRedoManager().undo());
    drain();
    EXPECT_TRUE(sheet.screeBtn->isChecked());
    EXPECT_FALSE(sheet.transition()->shouldRestrict);
    ASSERT_TRUE(sheet.undoRedoManager().redo());
    drain();
    EXPECT_TRUE(sheet.pageBtn->isChecked());
    EXPECT_TRUE(sheet.transition()->shouldRestrict);
}

TEST(PresentationOptionsSheetTest, TypedDurations)
{
    const orlo::test::DefaultLocale english("en_US");
    struct Case {
        const char* text;
        bool accepted;
    };
    // Digits may be missing on one side of the point, as in "2." or ".00", but a sign, a leading
    // zero before another digit, letters and empty text are refused.
    const Case cases[] = {{"0.5", true}, {"1.0", true}, {"2.", true}, {"2", true},   {"12.25", true}, {"0", true},
                          {".00", true}, {"0.0", true}, {"abc", false}, {"-1", false}, {"01", false}, {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Sheet::isAcceptedDuration(c.text), c.accepted) << c.text;

    Opened opened;
    Sheet& sheet = *opened.sheet;
    // Setting the text from code does not emit editingFinished, so the end of editing is called by
    // hand. The typed value reaches the record and the slider but adds no undo step.
    sheet.durationTF->setText("2");
    sheet.controlTextDidEndEditing();
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 2.0f);
    EXPECT_EQ(sheet.durationSlider->value(), 20);
    EXPECT_FALSE(sheet.undoRedoManager().canUndo());
    // Refused text puts 1.0 in the field while the record keeps the last accepted 2.0, and it is
    // the record that OK writes.
    sheet.durationTF->setText("abc");
    sheet.controlTextDidEndEditing();
    EXPECT_EQ(sheet.durationTF->text(), "1.0");
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 2.0f);
    // A typed duration alone is a change that OK writes.
    sheet.okAction();
    EXPECT_EQ(opened.controller().duration(), 2.0);
}

TEST(PresentationOptionsSheetTest, AGermanSheetShowsAndTakesTheDecimalComma)
{
    // Set before any text is checked or the sheet is built, since both the accepted separator and
    // the displayed one follow the default locale. A decimal point is accepted here as well, and
    // refused text falls back to "1,0".
    const orlo::test::DefaultLocale german("de_DE");
    for (const char* text : {"0,5", "12,25", "2,", "2.5"})
        EXPECT_TRUE(Sheet::isAcceptedDuration(text)) << text;
    EXPECT_FALSE(Sheet::isAcceptedDuration("1,2,3"));
    Opened opened;
    Sheet& sheet = *opened.sheet;
    sheet.durationTF->setText("2,5");
    sheet.controlTextDidEndEditing();
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 2.5f);
    EXPECT_EQ(sheet.durationSlider->value(), 25);
    sheet.durationTF->setText("abc");
    sheet.controlTextDidEndEditing();
    EXPECT_EQ(sheet.durationTF->text(), "1,0");
}

TEST(PresentationOptionsSheetTest, PerPageModeEditsTheSelectedRows)
{
    Opened opened;
    Sheet& sheet = *opened.sheet;
    // Kept to check both directions: opening the table widens the sheet by the table's width plus
    // a gap of 8, and closing it must give back this exact rectangle.
    const QRect start = sheet.geometry();
    sheet.separateCheckButton->click();
    drain();
    EXPECT_TRUE(sheet.separate());
    EXPECT_TRUE(sheet.tableView->isVisible());
    EXPECT_EQ(sheet.geometry().width(), start.width() + sheet.tableView->width() + 8);
    // Nothing selected: nothing to edit.
    sheet.durationSlider->setValue(40);
    EXPECT_EQ(opened.beeps, 1);

    // With one row selected the controls edit that page only, and its label is appended to the box
    // title without a space.
    opened.selectRows({2});
    EXPECT_EQ(sheet.pageTransitionBox->title(), "Page Transition3");
    sheet.effectPopUpButton->setCurrentIndex(int(styleOf("CISwipeTransition")));
    EXPECT_EQ((*sheet.transitions())[2]->transitionStyle, styleOf("CISwipeTransition"));
    EXPECT_EQ((*sheet.transitions())[1]->transitionStyle, 0u);

    // Several rows show the document's record and no page in the title.
    opened.selectRows({0, 2});
    EXPECT_EQ(sheet.pageTransitionBox->title(), "Page Transition");
    EXPECT_EQ(sheet.effectPopUpButton->currentIndex(), int(sheet.transition()->transitionStyle));
    // The rows start as copies of the document's setting, which restricts.
    sheet.screeBtn->click();
    // One click changes both selected rows, and row 1 between them stays as it was.
    EXPECT_FALSE((*sheet.transitions())[0]->shouldRestrict);
    EXPECT_FALSE((*sheet.transitions())[2]->shouldRestrict);
    EXPECT_TRUE((*sheet.transitions())[1]->shouldRestrict);

    // One row drags out as a transition record; two rows do not.
    QMimeData data;
    EXPECT_FALSE(sheet.writeRowsToPasteboard({0, 2}, data));
    EXPECT_FALSE(data.hasFormat(ZQTransitionInfo::kPasteboardType));
    ASSERT_TRUE(sheet.writeRowsToPasteboard({2}, data));
    const std::optional<ZQTransitionInfo> dragged = ZQTransitionInfo::readFrom(data);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->transitionStyle, styleOf("CISwipeTransition"));
    // The table's drag asks the same of its rows, and nothing drops on it.
    QAbstractItemModel& rows = *sheet.tableView->model();
    // Qt hands ownership of the mime data to the caller, hence the unique_ptr. For two rows the
    // model returns null, so no drag has anything to carry.
    const std::unique_ptr<QMimeData> one(rows.mimeData({rows.index(2, 0)}));
    ASSERT_TRUE(one);
    EXPECT_EQ(ZQTransitionInfo::readFrom(*one)->transitionStyle, styleOf("CISwipeTransition"));
    EXPECT_FALSE(std::unique_ptr<QMimeData>(rows.mimeData({rows.index(0, 0), rows.index(2, 0)})));
    EXPECT_EQ(sheet.tableView->dragDropMode(), QAbstractItemView::DragOnly);
    EXPECT_FALSE(rows.flags(rows.index(2, 0)) & Qt::ItemIsDropEnabled);

    sheet.separateCheckButton->click();
    drain();
    EXPECT_EQ(sheet.geometry(), start);
}

TEST(PresentationOptionsSheetTest, ThePageTableIsASidebarListOfThePages)
{
    Opened opened;
    Sheet& sheet = *opened.sheet;
    sheet.separateCheckButton->click();
    drain();
    ZQBotaTableView& table = *sheet.tableView;
    ASSERT_TRUE(table.typeSelectHelper());
    EXPECT_EQ(table.typeSelectHelper()->matchOption(), SKTypeSelectMatchOption::fullString);
    EXPECT_EQ(table.typeSelectHelper()->delegate, &table);

    // The pointer resting on a row hands its page to the image tool tip.
    ASSERT_TRUE(table.trackedRows());
    EXPECT_EQ(*table.trackedRows(), (std::vector<int>{0, 1, 2, 3}));
    const QPoint overRow2 = table.visualRect(table.model()->index(2, 0)).center();
    // Item views receive mouse moves on their viewport, so the event is sent there, with the
    // position in the viewport's coordinates.
    QMouseEvent move(QEvent::MouseMove, overRow2, table.viewport()->mapToGlobal(overRow2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(table.viewport(), &move);
    // The tool tip window is shared by the whole process. The Leave event below must clear its
    // context, or it would outlast this sheet and its document.
    auto* preview = dynamic_cast<ZQPresentPageToolTipContext*>(ZQImageToolTipWindow::shared().context.get());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->page, opened.shown.view.document()->pageAtIndex(2));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&table, &leave);
    EXPECT_FALSE(ZQImageToolTipWindow::shared().context);
    // Past the pages there is nothing to preview.
    EXPECT_FALSE(*sheet.tableViewImageContextForRow(&table, 4));

    // Rows are not copied or pasted, and typing a page's label selects nothing: type-select is
    // given no labels to match.
    opened.selectRows({0});
    EXPECT_FALSE(table.validateMenuItem("copy:"));
    EXPECT_FALSE(table.validateMenuItem("paste:"));
    EXPECT_TRUE(table.typeSelectHelperSelectionStrings(table.typeSelectHelper()).isEmpty());
    table.setFocus();
    // 3 is the label of row 2, so a working match would move the selection away from row 0.
    QTest::keyClick(&table, Qt::Key_3, Qt::NoModifier);
    EXPECT_EQ(table.selectedRowIndexes(), (std::set<int>{0}));
}

TEST(PresentationOptionsSheetTest, OKWritesOneDocumentStepThatPutsTheOldSettingsBack)
{
    // 0.8 has no exact binary form, and the sheet keeps durations as float. The undo check at the
    // end compares as double, so it passes only if the controller's own old value is put back and
    // not the sheet's rounded copy.
    Opened opened([](SKTransitionController& c) { c.setDuration(0.8); });
    Sheet& sheet = *opened.sheet;
    sheet.effectPopUpButton->setCurrentIndex(int(styleOf("CIDissolveTransition")));
    // Switched on after the effect was chosen, so both the document's setting and one differing
    // page have to be written.
    sheet.separateCheckButton->click();
    opened.selectRows({1});
    sheet.effectPopUpButton->setCurrentIndex(int(styleOf("CISwipeTransition")));
    drain();
    // An unrelated step already on the document's undo must keep its own name.
    opened.documentUndo.registerUndo(&opened, [] {});
    opened.documentUndo.setActionName("Add Note");
    drain();
    sheet.okAction();
    drain();
    EXPECT_EQ(opened.closes, 1);
    SKTransitionController& controller = opened.controller();
    EXPECT_EQ(controller.transitionStyle(), styleOf("CIDissolveTransition"));
    ASSERT_TRUE(controller.pageTransitions());
    // All four pages are written, not just the edited one, so an entry's position in the list is
    // its page index.
    ASSERT_EQ(controller.pageTransitions()->size(), 4);
    EXPECT_EQ(controller.pageTransitions()->at(1).toMap().value("styleName"), "CISwipeTransition");
    // OK reports each of the four settings once and in this order, including the duration and the
    // restriction that were not edited.
    EXPECT_EQ(opened.previous.keys(),
              (QStringList{"transitionStyle", "duration", "shouldRestrict", "pageTransitions"}));
    EXPECT_EQ(opened.documentUndo.undoActionName(), "Change Transitions");

    ASSERT_TRUE(opened.documentUndo.undo());
    EXPECT_EQ(controller.transitionStyle(), 0u);
    EXPECT_DOUBLE_EQ(controller.duration(), 0.8);
    // The controller had no page list before, and undo must return it to having none, not to an
    // empty list.
    EXPECT_FALSE(controller.pageTransitions());
    EXPECT_EQ(opened.documentUndo.undoActionName(), "Add Note");
    ASSERT_TRUE(opened.documentUndo.redo());
    EXPECT_EQ(controller.transitionStyle(), styleOf("CIDissolveTransition"));
    EXPECT_TRUE(controller.pageTransitions());
}

TEST(PresentationOptionsSheetTest, CancelLeavesTheControllerAlone)
{
    Opened opened;
    opened.sheet->effectPopUpButton->setCurrentIndex(int(styleOf("CIFlashTransition")));
    // The chosen effect lives only in the sheet's record until OK, so Cancel has nothing to take
    // back in the controller or on the document's undo.
    opened.sheet->cancelAction();
    EXPECT_EQ(opened.closes, 1);
    EXPECT_EQ(opened.controller().transitionStyle(), 0u);
    EXPECT_FALSE(opened.documentUndo.canUndo());
}

TEST(PresentationOptionsSheetTest, NotesDocumentsHaveTheSamePageCountAndAreNotThisOne)
{
    ShownView shown(pages(4));
    auto mine = std::make_shared<orlo::Document>();
    auto same = std::make_shared<orlo::Document>();
    auto other = std::make_shared<orlo::Document>();
    auto longer = std::make_shared<orlo::Document>();
    // The page count comes from the candidate and not from the document, so empty documents will
    // do here. The names are out of order on purpose: the menu must sort them, after leaving out
    // the sheet's own document and the one with 7 pages.
    const auto candidates = [&] {
        return std::vector<Sheet::NotesCandidate>{
            {"Zeta", 4, same}, {"Mine", 4, mine}, {"Longer", 7, longer}, {"Alpha", 4, other}};
    };
    Sheet sheet(&shown.view, nullptr, mine, &shown.view, candidates);
    QStringList items;
    for (int i = 0; i < sheet.notesDocumentPopUpButton->count(); ++i)
        items << sheet.notesDocumentPopUpButton->itemText(i);
    EXPECT_EQ(items, (QStringList{"None", "Alpha", "Zeta"}));
    // Index 2 is Zeta. The notification makes the sheet refresh the menu, and the choice has to
    // survive that.
    sheet.notesDocumentPopUpButton->setCurrentIndex(2);
    sheet.handleDocumentsDidChangeNotification();
    EXPECT_EQ(sheet.notesDocumentPopUpButton->currentText(), "Zeta");
}

// Without a view there is no controller to copy from, so the record stays at zero and unrestricted
// instead of the usual 1.0 and restricted. OK must still close the sheet once, even after an edit.
TEST(PresentationOptionsSheetTest, WithoutAPageViewNothingIsWritten)
{
    int closes = 0;
    Sheet sheet(nullptr, nullptr, nullptr, nullptr, [] { return std::vector<Sheet::NotesCandidate>{}; });
    sheet.closeCallBack = [&](Sheet*) { ++closes; };
    EXPECT_EQ(sheet.transition()->transitionStyle, 0u);
    EXPECT_FLOAT_EQ(sheet.transition()->duration, 0.0f);
    EXPECT_FALSE(sheet.transition()->shouldRestrict);
    sheet.durationSlider->setValue(20);
    sheet.okAction();
    EXPECT_EQ(closes, 1);
}

}  // namespace
