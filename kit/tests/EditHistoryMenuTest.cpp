// Undo, redo and delete in content editing, and the context menu with the validation of the
// edit actions.
#include "EditImagesTestSupport.h"

#include "platform/MenuValidation.h"

#include <QAction>
#include <QMenu>
#include <QTranslator>

using namespace editingtest;

namespace {

class EditHistory : public EditImagesFixture {};

// The area typed into is selected once, with the frame the undo left it and the caret at its
// end: not once a key of the run, each with the frame that key gave it.
TEST_F(EditHistory, UndoOfTypingSelectsTheAreaAnewWithTheCaretAtItsEnd)
{
    struct Case {
        const char* name;
        QStringList keys;  // each an insertion of its own
        bool wraps;
    };
    const Case cases[] = {
        {"one insertion", {QStringLiteral("Oh ")}, false},
        {"a run of keys that wraps the paragraph, its last space where the line breaks",
         QStringLiteral("Oh so many more words are typed here now ").split(QString(), Qt::SkipEmptyParts), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        caretInFirstParagraph();
        const auto typedInto = view.editingArea();
        const qreal lineHeight = paragraph()->bounds().height();
        for (const QString& key : c.keys) {
            text->insertText(key);
            endAction();
        }
        ASSERT_EQ(firstParagraphText(), c.keys.join(QString()) + QStringLiteral("Hello world"));
        ASSERT_EQ(paragraph()->bounds().height() > 1.5 * lineHeight, c.wraps);
        const int operations = recorder->operations;
        text->undo();
        EXPECT_EQ(firstParagraphText(), QStringLiteral("Hello world"));
        ASSERT_EQ(view.editingAreas().size(), 1u);
        const auto again = view.editingArea();
        EXPECT_NE(again, typedInto);
        EXPECT_EQ(again->editArea(), typedInto->editArea());
        EXPECT_EQ(again->bounds(), paragraph()->bounds());
        ASSERT_TRUE(text->selectCharItem());
        VTQPDFEditCharItem end;
        onEngine([&] { end = again->editArea()->AsTextArea()->GetEndCharPlace(); });
        EXPECT_TRUE(text->selectCharItem()->place == end.place);
        EXPECT_EQ(recorder->operations, operations + 1);

        text->redo();
        EXPECT_EQ(firstParagraphText(), c.keys.join(QString()) + QStringLiteral("Hello world"));
    }
}

TEST_F(EditHistory, OneUndoTakesBackExactlyTheLastAction)
{
    // Three unrelated actions, then three areas selected: one Undo takes back only the last.
    const auto image = picture(), path = rectangle(), words = paragraph(1);
    text->moveEditArea(image, QPointF(10, 0));
    endAction();
    text->moveEditArea(path, QPointF(0, 10));
    endAction();
    text->horizontalMirrorWithEditImageArea(image);
    endAction();
    const size_t position = undoPosition();
    select({image, path, words});
    text->undo();
    EXPECT_EQ(undoPosition(), position - 1);

    // Several areas moved by one action come back in one step.
    const QRectF imageBefore = picture()->bounds(), pathBefore = rectangle()->bounds();
    select({picture(), rectangle()});
    for (const auto& area : TPDFEditAreaList(view.editingAreas()))
        text->moveEditArea(area, QPointF(20, 20));
    endAction();
    ASSERT_FALSE(near(picture()->bounds(), imageBefore));
    text->undo();
    EXPECT_TRUE(near(picture()->bounds(), imageBefore));
    EXPECT_TRUE(near(rectangle()->bounds(), pathBefore));
    EXPECT_EQ(view.editingAreas().size(), 2u);
    text->redo();
    EXPECT_TRUE(near(picture()->bounds(), imageBefore.translated(20, 20)));
    EXPECT_TRUE(near(rectangle()->bounds(), pathBefore.translated(20, 20)));
}

TEST_F(EditHistory, NothingToUndoOrRedoBeepsAndChangesNothing)
{
    const auto area = paragraph();
    select({area});
    const int operations = recorder->operations;
    for (bool back : {true, false}) {
        SCOPED_TRACE(back);
        const int before = beeps;
        back ? text->undo() : text->redo();
        EXPECT_EQ(beeps, before + 1);
        ASSERT_EQ(view.editingAreas().size(), 1u);
        EXPECT_EQ(view.editingArea(), area);
        EXPECT_EQ(recorder->operations, operations);
        EXPECT_FALSE(page()->isEdited());
    }
}

TEST_F(EditHistory, UndoOfARemovalSelectsThePictureAgain)
{
    const auto image = picture();
    const QRectF bounds = image->bounds();
    select({image});
    text->deleteSelection();
    endAction();
    EXPECT_EQ(pictures(), 0u);
    EXPECT_TRUE(view.editingAreas().empty());
    text->undo();
    EXPECT_EQ(pictures(), 1u);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_TRUE(view.editingArea()->IsImageArea());
    EXPECT_TRUE(near(view.editingArea()->bounds(), bounds));
}

TEST_F(EditHistory, DeleteTakesTheRangeOrEverySelectedArea)
{
    // Nothing selected: nothing, silently.
    text->deleteSelection();
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(paragraphs(), 2u);

    // A range in the only selected text area goes; the area stays selected with the caret.
    selectCharacters(0, 6);
    text->deleteSelection();
    EXPECT_EQ(firstParagraphText(), QStringLiteral("world"));
    EXPECT_EQ(view.editingAreas().size(), 1u);
    EXPECT_TRUE(text->selectCharItem());
    EXPECT_FALSE(text->selectCharRange());
    endAction();

    // With two areas selected the range is not looked at: both areas go, and come back together.
    selectCharacters(0, 2);
    select({view.editingArea(), picture()});
    text->deleteSelection();
    endAction();
    EXPECT_EQ(paragraphs(), 1u);
    EXPECT_EQ(pictures(), 0u);
    EXPECT_TRUE(view.editingAreas().empty());
    text->undo();
    EXPECT_EQ(paragraphs(), 2u);
    EXPECT_EQ(pictures(), 1u);
    EXPECT_EQ(beeps, 0);
}

// --- the session's order across pages ---

class EditSession : public EditImagesFixture {
public:
    void SetUp() override { open(0, 6); }
    void show(int index)
    {
        view.goToPageIndex(index, false);
        kittest::drainMainQueue();
    }
    // The page's first paragraph, with the editor the page opened when it was shown.
    QString wordsOf(int index)
    {
        auto area = std::dynamic_pointer_cast<TPDFEditTextArea>(areaOf(&TPDFEditAreaRecord::text, 0, index));
        return area ? area->editTextAreaString() : QString();
    }
    // Whether the middle of the page is on screen.
    bool inView(int index)
    {
        TPDFScrollView* scroll = view.pdfScrollView();
        return scroll->documentVisibleRect().contains(scroll->rectForCellAtIndex(index).center());
    }
    // One typed action on the page, brought into view as a user would.
    void edit(int index)
    {
        show(index);
        ASSERT_TRUE(shownEditCell(view, page(index))) << index;
        const auto area = areaOf(&TPDFEditAreaRecord::text, 0, index);
        ASSERT_TRUE(area) << index;
        onEngine([&] {
            VTQPDFEditTextArea* words = area->editArea()->AsTextArea();
            words->InsertText(words->GetBeginCharPlace().place, "x", 1, true);
        });
        endAction();
    }
    // How many "x" stand before each page's first paragraph; a page never shown has none.
    std::vector<int> typed()
    {
        std::vector<int> counts;
        for (int i = 0; i < 6; ++i) {
            const QString words = wordsOf(i);
            counts.push_back(words.isEmpty() ? 0 : int(words.size()) - int(QStringLiteral("Hello world").size()));
        }
        return counts;
    }
};

TEST_F(EditSession, UndoTakesBackTheLastEditWhateverPageIsShownAndRedoGoesForwardAgain)
{
    struct Case {
        const char* name;
        std::vector<int> edits;  // pages, in the order edited
        int shown;               // the page in view when the steps begin
    };
    const std::vector<Case> cases = {
        {"third page then fifth, back on the third", {2, 4}, 2},
        {"fifth then third, back on the fifth", {4, 2}, 4},
        {"first, sixth, first, on the sixth", {0, 5, 0}, 5},
        {"one page twice, another in view", {3, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case in a new session over the pages as they were.
        view.endOfEditing();
        view.beginEditingLoadType(7);
        endAction();
        std::vector<std::vector<int>> states{typed()};
        for (int index : c.edits) {
            edit(index);
            states.push_back(typed());
        }
        show(c.shown);
        // Each Undo puts back the state before the last edit left, last first.
        for (size_t step = c.edits.size(); step-- > 0;) {
            ASSERT_TRUE(view.canEditTextUndo()) << step;
            view.editTextUndo();
            EXPECT_EQ(typed(), states[step]) << step;
            EXPECT_TRUE(inView(c.edits[step])) << step;
        }
        EXPECT_FALSE(view.canEditTextUndo());
        for (size_t step = 1; step < states.size(); ++step) {
            ASSERT_TRUE(view.canEditTextRedo()) << step;
            view.editTextRedo();
            EXPECT_EQ(typed(), states[step]) << step;
        }
        EXPECT_FALSE(view.canEditTextRedo());
    }
}

TEST_F(EditSession, ANewEditAfterAnUndoEndsWhatCouldBeRedone)
{
    edit(2);
    edit(4);
    view.editTextUndo();
    view.editTextUndo();
    ASSERT_EQ(typed(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    edit(0);
    // The page edited anew has nothing to redo, and the others' undone edits came before it.
    EXPECT_FALSE(view.canEditTextRedo());
    const int before = beeps;
    view.editTextRedo();
    EXPECT_EQ(beeps, before + 1);
    EXPECT_EQ(typed(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    view.editTextUndo();
    EXPECT_EQ(typed(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(view.canEditTextRedo());
}

TEST_F(EditSession, ThePagesMenuStepsTheSession)
{
    edit(4);
    show(0);
    TPDFEditPageTextWidget* first = textOf(0);
    ASSERT_TRUE(first);
    QAction undo;
    orlo::MenuValidation::setItem(undo, QStringLiteral("undo:"));
    const QList<orlo::Responder*> chain{first};
    ASSERT_TRUE(orlo::ResponderChain::validate(chain, undo));
    EXPECT_TRUE(orlo::ResponderChain::perform(chain, undo));
    EXPECT_EQ(typed(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(orlo::ResponderChain::validate(chain, undo));
}

// --- the context menu ---

class EditMenu : public EditImagesFixture {
public:
    // The titles of the items at a page point, "-" for a separator; the actions are freed.
    QStringList itemsAt(const QPointF& point)
    {
        QStringList titles;
        for (QAction* item : text->menuItemsEditingAtPoint(point)) {
            titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
            delete item;
        }
        return titles;
    }
    QPointF centreOf(const std::shared_ptr<TPDFEditArea>& area) { return area->bounds().center(); }
};

TEST_F(EditMenu, TheItemsFollowWhatIsSelectedAndWhatCouldBePasted)
{
    const QPointF blank(350, 200);
    const QStringList areaItems{"Cut", "Copy", "Delete", "-"};
    // Nothing to paste, nothing selected.
    EXPECT_EQ(itemsAt(blank), QStringList());
    // Text from another program.
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(itemsAt(blank), QStringList{"Paste"});
    // A picture copied here.
    select({picture()});
    text->copy();
    EXPECT_EQ(itemsAt(blank), (QStringList{"Paste", "Paste and Match Style"}));
    EXPECT_TRUE(view.editingAreas().empty());

    // A right click on a picture or a path selects it.
    EXPECT_EQ(itemsAt(centreOf(picture())), areaItems);
    EXPECT_TRUE(view.editingArea()->IsImageArea());
    EXPECT_EQ(itemsAt(centreOf(rectangle())), areaItems);
    EXPECT_TRUE(view.editingArea()->IsPathArea());

    // A click on a text area not selected selects it and drops the caret: no Paste.
    caretInFirstParagraph();
    EXPECT_EQ(itemsAt(centreOf(paragraph(1))), (QStringList{"Cut", "Copy", "Delete"}));
    EXPECT_FALSE(text->selectCharItem());
    // With the caret in the clicked text area, Paste is offered too.
    caretInFirstParagraph();
    EXPECT_EQ(itemsAt(centreOf(paragraph())), (QStringList{"Cut", "Copy", "Delete", "Paste"}));

    // A click inside a group keeps the group.
    select({picture(), rectangle()});
    const QRectF group = picture()->bounds().united(rectangle()->bounds());
    EXPECT_EQ(itemsAt(group.center()), areaItems);
    EXPECT_EQ(view.editingAreas().size(), 2u);

    // Just outside the one selected area, within its margin, it stays selected.
    const auto image = picture();
    select({image});
    itemsAt(QPointF(image->bounds().right() + text->editAreaOffset() / 2, image->bounds().center().y()));
    EXPECT_EQ(view.editingArea(), image);
}

// The application's string table, with one title translated.
class FrenchCut : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1String(context) == QLatin1String("Localizable") && QLatin1String(source) == QLatin1String("Cut")
                   ? QStringLiteral("Couper")
                   : QString();
    }
};

TEST_F(EditMenu, TitlesComeFromTheApplicationsStringTable)
{
    FrenchCut french;
    QCoreApplication::installTranslator(&french);
    const QStringList titles = itemsAt(picture()->bounds().center());
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(titles, (QStringList{"Couper", "Copy", "Delete", "-"}));
}

TEST_F(EditMenu, PasteItemsCarryTheClickPoint)
{
    select({picture()});
    text->copy();
    select({});
    const QPointF at(200, 300);
    std::unique_ptr<QMenu> menu(text->menuForEvent(text->pageTransform().map(at)));
    QAction* paste = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == QStringLiteral("Paste and Match Style"))
            paste = item;
    ASSERT_TRUE(paste) << menu->actions().size() << " " << view.editCopyAreas().size();
    const size_t before = pictures();
    paste->trigger();
    EXPECT_EQ(pictures(), before + 1);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    // The group's top-left corner is the click point.
    EXPECT_NEAR(view.editingArea()->bounds().left(), 200, 1);
    EXPECT_NEAR(view.editingArea()->bounds().bottom(), 300, 1);
}

TEST_F(EditMenu, ValidationAnswersByAction)
{
    const auto valid = [&](const char* action) { return text->validateMenuItem(orlo::MenuItemRef{action, 0}); };
    for (const char* always : {"copy:", "cut:", "paste:", "pasteMatchStyle:", "selectAll:", "delete:",
                               "cutEditTextItemAction:", "deleteEditTextItemAction:"})
        EXPECT_TRUE(valid(always)) << always;
    EXPECT_FALSE(valid("undo:"));
    EXPECT_FALSE(valid("redo:"));
    EXPECT_FALSE(valid("toggleContinuousSpellChecking:"));
    text->moveEditArea(picture(), QPointF(5, 5));
    EXPECT_TRUE(valid("undo:"));
    EXPECT_FALSE(valid("redo:"));
    text->undo();
    EXPECT_FALSE(valid("undo:"));
    EXPECT_TRUE(valid("redo:"));

    // Through the responder chain, from the view's focus.
    QAction undo;
    orlo::MenuValidation::setItem(undo, QStringLiteral("undo:"));
    const QList<orlo::Responder*> chain{text};
    EXPECT_TRUE(orlo::ResponderChain::target(chain, orlo::MenuValidation::itemOf(undo)) == text);
    EXPECT_FALSE(orlo::ResponderChain::validate(chain, undo));
    QAction redo;
    orlo::MenuValidation::setItem(redo, QStringLiteral("redo:"));
    EXPECT_TRUE(orlo::ResponderChain::perform(chain, redo));
    EXPECT_FALSE(orlo::ResponderChain::validate(chain, redo));
}

}  // namespace
