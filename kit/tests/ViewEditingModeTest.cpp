#include "EditCellTestSupport.h"
#include "EditPageCellDouble.h"
#include "EditingTestSupport.h"
#include "SignatureTestSupport.h"

#include "support/PdfPageBytes.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace editingtest;
using kittest::qpath;
using orlo::test::FixtureFolder;

namespace {

// A page's content, its streams decoded, and its resources, with every reference replaced by
// what it names, as qpdf reads them from the file: equal when the page was written unchanged,
// whatever numbers its objects got.
std::string pageAsWritten(const std::filesystem::path& file, int index)
{
    // Inline stream data puts the content into the JSON itself, and decoding the general filters
    // first makes two files equal even when their streams were compressed differently.
    const auto result = orlo::test::runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf",
                                             "--json-stream-data=inline", "--decode-level=generalized", file.string()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    // The "qpdf" entry is an array whose second element maps "obj:6 0 R" style keys to the file's
    // objects.
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    // A std::function rather than auto, because the lambda calls itself by name.
    const std::function<QJsonValue(const QJsonValue&, int)> resolve = [&](const QJsonValue& value, int depth) -> QJsonValue {
        // Each step into an array, a dictionary or a reference adds one to the depth. The limit
        // ends circular references; what lies deeper is returned as it stands, a reference with
        // its object number.
        if (depth > 8)
            return value;
        if (value.isString() && value.toString().endsWith(" R")) {
            const QJsonObject named = objects.value("obj:" + value.toString()).toObject();
            // A stream object keeps its dictionary and data under "stream", any other object its
            // content under "value".
            return resolve(named.contains("stream") ? named.value("stream") : named.value("value"), depth + 1);
        }
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue item : value.toArray())
                out.append(resolve(item, depth + 1));
            return out;
        }
        if (value.isObject()) {
            QJsonObject out;
            const QJsonObject in = value.toObject();
            // /Parent becomes null instead of being followed: it leads up to the page tree and
            // from there to the other pages, so a change elsewhere would show up in this page's
            // text.
            for (auto it = in.begin(); it != in.end(); ++it)
                out.insert(it.key(), it.key() == "/Parent" ? QJsonValue() : resolve(it.value(), depth + 1));
            return out;
        }
        return value;
    };
    // The list is in page order, so index counts from 0. Contents come from this list, resources
    // from the page's own dictionary.
    const QJsonObject page = root.value("pages").toArray().at(index).toObject();
    const QJsonObject dict = objects.value("obj:" + page.value("object").toString()).toObject().value("value").toObject();
    const QJsonObject parts{{"contents", resolve(page.value("contents"), 0)}, {"resources", resolve(dict.value("/Resources"), 0)}};
    // QJsonObject keeps its keys sorted, so equal contents give equal text whatever order the file
    // lists its entries in.
    return QJsonDocument(parts).toJson(QJsonDocument::Compact).toStdString();
}

// Counts how often the view reports a changed selection, so a test can tell a silent call from a
// reported one.
class EditingRecorder : public TPDFViewDelegate {
public:
    int areaChanges = 0;
    void PDFViewEditingAreaDidChanged(TPDFView*) override { ++areaChanges; }
};

// The view's editing mode over a view of the given kind: the real cells, or the stand-in that
// records what the view forwards.
template <class View>
class EditingModeFixture : public ::testing::Test {
protected:
    // The delegate is set before the document, so reports made while opening would be counted too.
    // Tests that start counting at 0 after begin() rely on there being none.
    void SetUp() override
    {
        document = TPDFDocument::createWithURL(qpath(twoPageFile(folder)));
        ASSERT_TRUE(document);
        view.setDelegate(recorder);
        view.resize(700, 900);
        view.show();
        view.setDocument(document);
        kittest::drainMainQueue();
    }
    // Starts the mode and runs the work it queued; without the drain the editing cells and page
    // editors need not be there yet. Call it after the wanted document is set.
    void begin(int64_t type = 7)
    {
        view.beginEditingLoadType(type);
        kittest::drainMainQueue();
    }
    // Asks the current document at each call, so it follows a test that puts another document into
    // the fixture.
    std::shared_ptr<TPDFPage> first() { return document->pageAtIndex(0); }

    // Members are destroyed in reverse order: the view goes first, then the recorder and the
    // document, and the folder with the files last.
    FixtureFolder folder;
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<EditingRecorder> recorder = std::make_shared<EditingRecorder>();
    View view;
};

using ViewEditingMode = EditingModeFixture<EditingView>;
using ViewEditingModeCells = EditingModeFixture<TPDFView>;

}  // namespace

TEST_F(ViewEditingModeCells, BeginShowsEditingCellsWhosePagesOpenTheirEditors)
{
    EXPECT_FALSE(view.isEditing());
    EXPECT_FALSE(view.pdfScrollView()->visibleCells().empty());
    EXPECT_FALSE(shownEditCell(view, first()));
    begin(3);
    EXPECT_TRUE(view.isEditing());
    EXPECT_EQ(view.editingPDFLoadType(), 3);
    // The same page had a visible cell before, but not an editing one. Starting the mode replaces
    // it and opens the page's editor without a further call.
    ASSERT_TRUE(shownEditCell(view, first()));
    EXPECT_TRUE(first()->editPage());
    EXPECT_TRUE(view.editCopyAreas().empty());

    // A second begin changes nothing, not even the kinds.
    view.editCopyAreas().push_back(areaAt(first(), 0));
    // Type 1 is asked for while 3 is in force. The area put straight into the copy list just
    // before shows whether the lists were emptied.
    view.beginEditingLoadType(1);
    EXPECT_EQ(view.editingPDFLoadType(), 3);
    EXPECT_EQ(view.editCopyAreas().size(), 1u);
}

TEST_F(ViewEditingModeCells, OnlyThePagesOnScreenOpenAnEditor)
{
    // Six pages do not fit into a view 900 pixels high, so some stay off screen and can show that
    // they got no editor.
    document = TPDFDocument::createWithURL(qpath(kittest::makeDocument(folder, "six.pdf", 6)));
    view.setDocument(document);
    kittest::drainMainQueue();
    begin();
    size_t opened = 0;
    // A page that is not loaded comes back as null and counts as having no editor.
    for (uint64_t i = 0; i < document->pageCount(); ++i)
        if (const auto page = document->loadedPageAtIndex(i); page && page->editPage()) {
            ++opened;
            EXPECT_TRUE(shownEditCell(view, page)) << i;
        }
    EXPECT_GE(opened, 1u);
    // One open editor for one visible cell: together with the check in the loop this rules out an
    // editor on a page without an editing cell.
    EXPECT_EQ(opened, view.pdfScrollView()->visibleCells().size());
    EXPECT_LT(opened, 6u);
}

TEST_F(ViewEditingMode, ChangingTheKindsClearsTheSelectionAndAnotherMaskTheCopyList)
{
    begin(1);
    view.updateEditingArea(areaAt(first(), 0));
    view.editCopyAreas().push_back(areaAt(first(), 0));
    // Setting the type already in force still clears the selection but keeps the copied areas;
    // going from 1 to 7 below empties the copy list as well.
    view.changeEditingLoadType(1);
    EXPECT_TRUE(view.editingAreas().empty());
    EXPECT_EQ(view.editCopyAreas().size(), 1u);
    view.changeEditingLoadType(7);
    EXPECT_EQ(view.editingPDFLoadType(), 7);
    EXPECT_TRUE(view.editCopyAreas().empty());
}

TEST_F(ViewEditingMode, FreshWrappersOfTheSelectedAreasAreNoRealChange)
{
    begin();
    auto* cell = view.cellOf(first());
    ASSERT_TRUE(cell);
    const auto area = areaAt(first(), 0);
    VTQPDFEditArea* second = nullptr;
    // The page needs a second area for the steps with two. Direct engine calls in these tests go
    // through onEngine.
    onEngine([&] {
        _VTQ_RECT frame {20, 20, 120, 40};
        second = first()->editPage()->CreateNewTextArea(frame, "Helvetica", 12, 0, 0, 0, 1, 0, 0,
                                                        VTQPDFEditTextSection::AlignLeft, 1);
    });
    // wrap() gives a wrapper for the engine's area; the steps below wrap the same area again to
    // get different objects that mean the same thing.
    const auto other = TPDFEditArea::wrap(first(), second);
    ASSERT_TRUE(other);

    struct Step {
        const char* name;
        TPDFEditAreaList areas;
        int removeChecks;  // how many times the empty-block check ran, in all
    };
    // The expected counts run on from step to step: 1, 1, 2, 2, 3, 4, 4. The check runs when the
    // set of engine areas differs from the one before, so new wrappers, another order or going
    // from none to none do not raise it.
    const std::vector<Step> steps = {
        {"select one", {area}, 1},
        {"the same area, a new wrapper", {areaAt(first(), 0)}, 1},
        {"two", {area, other}, 2},
        {"the same two, new wrappers, other order", {TPDFEditArea::wrap(first(), second), areaAt(first(), 0)}, 2},
        {"one of them", {other}, 3},
        {"none", {}, 4},
        {"none again", {}, 4},
    };
    int told = 0;
    for (const auto& step : steps) {
        const int redraws = cell->textLayerRedraws;
        // The delegate is told once and the text layer redrawn once at each call, also when the
        // selection is the same as before; just the block check depends on a real change.
        view.updateEditingAreas(step.areas);
        EXPECT_EQ(cell->text().removeBlockChecks, step.removeChecks) << step.name;
        EXPECT_EQ(recorder->areaChanges, ++told) << step.name;
        EXPECT_EQ(cell->textLayerRedraws, redraws + 1) << step.name;
        EXPECT_EQ(view.editingAreas().size(), step.areas.size()) << step.name;
    }
    // The single-area call replaces the whole selection, and null empties it. Sameness is judged
    // by sameEditArea, not by comparing pointers.
    view.updateEditingArea(area);
    EXPECT_TRUE(sameEditArea(view.editingArea(), area));
    view.updateEditingArea(nullptr);
    EXPECT_FALSE(view.editingArea());
}

TEST_F(ViewEditingMode, CallsWithoutACellAnswerTheirDefaults)
{
    // Not editing: no cell shows any page.
    const auto page = first();
    // Opens the editor on the page itself, without the view's mode: there is an area to ask about,
    // yet no editing cell to answer.
    page->beginEditing();
    const auto area = areaAt(page, 0);
    view.updateEditingArea(area);
    // -1 stands for "no answer" here, for an area whose page has no cell as well as for a null
    // area.
    EXPECT_EQ(view.opacityForEditArea(area), -1);
    EXPECT_EQ(view.opacityByRangeForEditArea(area), -1);
    EXPECT_EQ(view.opacityForEditArea(nullptr), -1);
    EXPECT_FALSE(view.isEditable());
    EXPECT_FALSE(view.isSelecteditAreaNotEdit());
    EXPECT_FALSE(view.isSelectEditCharRange());
    EXPECT_FALSE(view.isSelecteditAreaWithPoint(QPointF(50, 305)));
    EXPECT_EQ(view.editingSelectionString(), QString());
    EXPECT_EQ(view.editStatus(), 0);
    EXPECT_FALSE(view.canEditTextUndo());
    EXPECT_FALSE(view.canEditTextRedo());
    EXPECT_TRUE(view.menuItemsEditingAtPoint(QPointF(10, 10), page).isEmpty());
    EXPECT_FALSE(view.currentEditPageViewWithEditingArea(area));
    // An image area answers 2 before its cell is looked for.
    view.updateEditingAreas({std::make_shared<TPDFEditImageArea>(page, nullptr), area});
    EXPECT_EQ(view.editStatus(), 2);
    // Commands do nothing and the selection stays.
    view.moveEditArea(area, QPointF(10, 0));
    view.editTextUndo();
    view.selectAllAreaAction();
    // Both areas are still selected: a command that finds no cell must not empty or replace the
    // selection on its way out.
    EXPECT_EQ(view.editingAreas().size(), 2u);
}

TEST_F(ViewEditingMode, ForwardedCallsReachTheCellOfTheAreasPage)
{
    begin();
    auto* cell = view.cellOf(first());
    ASSERT_TRUE(cell);
    const auto area = areaAt(first(), 0);
    // The page is not turned, so the offset reaches the cell unchanged, and one move asks for one
    // redraw of the page.
    view.moveEditArea(area, QPointF(10, 0));
    ASSERT_EQ(cell->text().moves.size(), 1u);
    EXPECT_EQ(cell->text().moves[0], QPointF(10, 0));
    EXPECT_EQ(cell->text().pageRedraws, 1);
    // The engine answers whether the page's history can go back.
    EXPECT_FALSE(view.canEditTextUndo());
    area->setBounds(area->bounds().translated(0, -20));
    area->updateEditingAreasBounds();
    view.updateEditingArea(area);
    EXPECT_TRUE(view.canEditTextUndo());
    EXPECT_FALSE(view.canEditTextRedo());
    // The page's cell answers its own state: the stand-in answers the neutral values.
    EXPECT_EQ(view.editStatus(), 2);
}

TEST_F(ViewEditingMode, MovesAreTurnedBackByThePageRotation)
{
    document = TPDFDocument::createWithURL(qpath(twoPageFile(folder, "turned.pdf", 90)));
    view.setDocument(document);
    kittest::drainMainQueue();
    begin();
    struct Case {
        int rotation;
        QPointF expected;
    };
    const auto page = document->pageAtIndex(1);
    view.goToPageIndex(1, false);
    kittest::drainMainQueue();
    auto* cell = view.cellOf(page);
    ASSERT_TRUE(cell);
    const auto area = areaAt(page, 0);
    ASSERT_TRUE(area);
    // The offset is given as seen on screen and must arrive in the page's own directions. Ten to
    // the right becomes (0, 10) on a page turned by 90, (-10, 0) by 180 and (0, -10) by 270. The
    // rotation is changed between calls, so it has to be read at the time of the move.
    for (const Case c : {Case{90, {0, 10}}, Case{180, {-10, 0}}, Case{270, {0, -10}}, Case{0, {10, 0}}}) {
        page->setRotation(c.rotation);
        // Emptied for each rotation, so the one recorded move belongs to this case.
        cell->text().moves.clear();
        view.moveEditArea(area, QPointF(10, 0));
        ASSERT_EQ(cell->text().moves.size(), 1u) << c.rotation;
        EXPECT_EQ(cell->text().moves[0], c.expected) << c.rotation;
    }
}

TEST_F(ViewEditingMode, RemovingAreasDropsOnlyThoseOfShownPages)
{
    begin();
    auto* cell = view.cellOf(first());
    ASSERT_TRUE(cell);
    const auto shown = areaAt(first(), 0);
    // A page without a cell: its area is neither removed nor dropped.
    const auto hidden = std::make_shared<TPDFEditTextArea>(std::make_shared<TPDFPage>(), nullptr);
    view.updateEditingAreas({shown, hidden});
    const int told = recorder->areaChanges;
    // The shown area is passed in a new wrapper, not the selected object, so the view must match
    // it by the engine's area to drop it from the selection.
    view.removeWithEditAreas({areaAt(first(), 0), hidden});
    EXPECT_EQ(cell->text().removed.size(), 1u);
    ASSERT_EQ(view.editingAreas().size(), 1u);
    EXPECT_EQ(view.editingAreas().front(), hidden);
    // One report for the whole call, though two areas were passed and one of them was left in
    // place.
    EXPECT_EQ(recorder->areaChanges, told + 1);
    // Nothing to remove: the selection is left alone.
    view.removeWithEditAreas({});
    EXPECT_EQ(recorder->areaChanges, told + 1);
}

TEST_F(ViewEditingMode, ACopyListNeverOutlivesItsPagesEditor)
{
    begin();
    const auto page = first();
    const auto area = areaAt(page, 0);
    ASSERT_TRUE(area);
    VTQPDFEditAreaInfo* record = nullptr;
    // CopyArea returns a record that the wrapper then merely points to through setInfo. This is
    // what makes pasting with matching style possible until the editor is closed.
    onEngine([&] { record = page->editPage()->CopyArea(area->editArea()); });
    ASSERT_TRUE(record);
    area->setInfo(record);
    view.editCopyAreas().push_back(area);
    view.updateEditingArea(area);
    view.setMouseHoverEditArea(area);
    EXPECT_TRUE(view.isSupportPastMatchStyle());

    // Discarding closes the editor that owned the record: no wrapper of it may be left.
    view.discardEditing();
    // The page has an editor again right after discarding. The lists are therefore emptied because
    // the old editor went, not because the mode ended.
    EXPECT_TRUE(page->editPage());
    EXPECT_TRUE(view.editCopyAreas().empty());
    EXPECT_TRUE(view.editingAreas().empty());
    EXPECT_FALSE(view.mouseHoverEditArea());
    EXPECT_FALSE(view.isSupportPastMatchStyle());
    // A paste now has nothing of the old editor to read.
    view.pasteEditAreaMatchStyleAction();

    // The same for one page, and for leaving the mode.
    view.editCopyAreas().push_back(areaAt(page, 0));
    // One area is put back before each of the two calls, since the list was emptied by the call
    // before and would prove nothing.
    view.discardEditingForPage(page);
    EXPECT_TRUE(view.editCopyAreas().empty());
    view.editCopyAreas().push_back(areaAt(page, 0));
    view.endOfEditing();
    EXPECT_TRUE(view.editCopyAreas().empty());
    // The copy record is its maker's, here the test's, to destroy.
    onEngine([&] { VTQPDFEditPage::DestroyAreaInfo(record); });
}

TEST_F(ViewEditingMode, AnotherDocumentTakesNoWrapperOfTheOldOneAlong)
{
    begin();
    view.updateEditingArea(areaAt(first(), 0));
    view.editCopyAreas().push_back(areaAt(first(), 0));
    view.setMouseHoverEditArea(areaAt(first(), 0));
    // The fixture's document member still holds the old document, so its pages stay alive. The
    // three kinds of wrapper must go because of the switch itself.
    view.setDocument(TPDFDocument::createWithURL(qpath(twoPageFile(folder, "other.pdf"))));
    EXPECT_TRUE(view.editingAreas().empty());
    EXPECT_TRUE(view.editCopyAreas().empty());
    EXPECT_FALSE(view.mouseHoverEditArea());
}

TEST_F(ViewEditingMode, PasteNeedsTextAndTheTextKindOrCopiedAreas)
{
    begin(2);
    // Clipboard text alone is not enough: with type 2 it cannot be pasted, with type 1 it can.
    QGuiApplication::clipboard()->setText(QStringLiteral("words"));
    EXPECT_FALSE(view.isSupportPast());
    view.changeEditingLoadType(1);
    EXPECT_TRUE(view.isSupportPast());
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(view.isSupportPast());
    // A copied area makes pasting possible even with the clipboard cleared just before.
    view.editCopyAreas().push_back(areaAt(first(), 0));
    EXPECT_TRUE(view.isSupportPast());
}

TEST_F(ViewEditingMode, LeavingTheModeKeepsCommittedWork)
{
    struct Case {
        const char* name;
        bool commit;
        bool kept;
    };
    // Each case gets its own file and document, so text kept by the first cannot be found in the
    // second.
    for (const Case c : {Case{"committed", true, true}, Case{"dropped", false, false}}) {
        document = TPDFDocument::createWithURL(qpath(twoPageFile(folder, std::string(c.name) + ".pdf")));
        view.setDocument(document);
        kittest::drainMainQueue();
        begin();
        ASSERT_TRUE(typeAtStart(first(), "Kept ")) << c.name;
        // Typed text counts as an edit before it is committed; leaving the mode resets this
        // whether it was committed or dropped.
        EXPECT_TRUE(view.isEdited()) << c.name;
        if (c.commit)
            view.commitEditing();
        view.updateEditingArea(areaAt(first(), 0));
        view.endOfEditing();
        EXPECT_FALSE(view.isEditing()) << c.name;
        EXPECT_FALSE(view.isEdited()) << c.name;
        EXPECT_TRUE(view.editingAreas().empty()) << c.name;
        EXPECT_FALSE(first()->editPage()) << c.name;
        const auto file = folder.file(std::string(c.name) + "-saved.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(file))) << c.name;
        EXPECT_TRUE(orlo::test::qpdfCheck(file)) << c.name;
        // Text typed but not committed must not reach the file: leaving the mode does not commit
        // on its own.
        EXPECT_EQ(fileTexts(file).front().find("Kept") != std::string::npos, c.kept) << c.name;
        // Leaving twice does nothing more.
        view.endOfEditing();
    }
}

// Leaving the mode, a page whose edits were all undone is left as it was read, its content and
// resources as they stood, though the editor wrote it at every step; the page edited keeps its
// edit and is the one handed back for the undo step.
TEST_F(ViewEditingMode, APageWhoseEditsWereAllUndoneIsWrittenAsItWasRead)
{
    const auto file = twoPageFile(folder, "undone.pdf");
    document = TPDFDocument::createWithURL(qpath(file));
    view.setDocument(document);
    kittest::drainMainQueue();
    begin();
    const auto second = document->pageAtIndex(1);
    view.goToPageIndex(1, false);
    kittest::drainMainQueue();
    // Committing after each text makes three separate steps, which the three undos below take back
    // one at a time, each with a commit of its own.
    for (const char* typed : {"X", "P", "2"}) {
        ASSERT_TRUE(typeAtStart(second, typed));
        view.commitEditing();
    }
    for (int step = 0; step < 3; ++step) {
        onEngine([&] { second->editPage()->Undo(); });
        view.commitEditing();
    }
    ASSERT_TRUE(typeAtStart(first(), "Kept "));
    view.commitEditing();
    // The result pairs a page with its state before the edits. The second page ended where it
    // began, so the list holds the first page alone.
    const TPDFPageStates before = view.endOfEditing();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before.front().first, first());
    const auto saved = folder.file("undone-saved.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    EXPECT_EQ(pageAsWritten(saved, 1), pageAsWritten(file, 1));
    // The edited page must differ, which also shows that the comparison is able to notice a
    // change.
    EXPECT_NE(pageAsWritten(saved, 0), pageAsWritten(file, 0));
    const std::vector<std::string> texts = fileTexts(saved);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_NE(texts[0].find("Kept"), std::string::npos);
    EXPECT_EQ(texts[1].find("XP2"), std::string::npos);
}

// Still in the mode, a page whose edits were all undone is saved as it was read, also when the
// document was saved with the edits in between (the file then holds them, and the undone page
// is its page before the edits again): what the mode's commit writes is the page's own content
// and resources, not the editor's rewriting of them.
TEST_F(ViewEditingMode, APageWhoseEditsWereAllUndoneIsSavedAsReadWhileTheModeLasts)
{
    for (const bool savedBetween : {false, true}) {
        SCOPED_TRACE(savedBetween ? "saved in between" : "not saved in between");
        const auto source = twoPageFile(folder, "source.pdf");
        const auto own = folder.file(savedBetween ? "own-saved.pdf" : "own.pdf");
        // The document is later saved over its own file, so it works on a copy and the source
        // stays as the reference to compare with.
        std::filesystem::copy_file(source, own, std::filesystem::copy_options::overwrite_existing);
        document = TPDFDocument::createWithURL(qpath(own));
        view.setDocument(document);
        kittest::drainMainQueue();
        begin();
        const auto second = document->pageAtIndex(1);
        view.goToPageIndex(1, false);
        kittest::drainMainQueue();
        // Both are typed at the start of the text, so "Original" becomes "XOriginal" and then
        // "PXOriginal".
        for (const char* typed : {"X", "P"}) {
            ASSERT_TRUE(typeAtStart(second, typed));
            view.commitEditing();
        }
        if (savedBetween) {
            ASSERT_TRUE(document->writeToURL(qpath(own)));
            // Makes sure the edits really are in the file; otherwise the second pass would test
            // the same as the first.
            ASSERT_NE(fileTexts(own).at(1).find("PXOriginal"), std::string::npos);
        }
        for (int step = 0; step < 2; ++step) {
            onEngine([&] { second->editPage()->Undo(); });
            view.commitEditing();
        }
        const auto savedAs = folder.file(savedBetween ? "as-saved.pdf" : "as.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(savedAs)));
        EXPECT_TRUE(orlo::test::qpdfCheck(savedAs));
        EXPECT_EQ(orlo::test::pageContentAndResources(savedAs), orlo::test::pageContentAndResources(source));
        // "XOriginal" is part of the text after one edit and after two, so this catches a single
        // missed undo as well.
        EXPECT_EQ(fileTexts(savedAs).at(1).find("XOriginal"), std::string::npos);
        // Saving to another path comes first, then over the document's own file; both must give
        // back the source's pages.
        ASSERT_TRUE(document->writeToURL(qpath(own)));
        EXPECT_TRUE(orlo::test::qpdfCheck(own));
        EXPECT_EQ(orlo::test::pageContentAndResources(own), orlo::test::pageContentAndResources(source));
        view.endOfEditing();
    }
}

// A page whose every edit was undone is no change of the file: a save leaves the document's own
// file as it is, and poppler still finds a signed one signed whole and valid.
TEST_F(ViewEditingMode, APageWhoseEditsWereAllUndoneLeavesItsOwnFileAsItIs)
{
    for (const bool isSigned : {false, true}) {
        SCOPED_TRACE(isSigned ? "signed" : "unsigned");
        const auto plain = twoPageFile(folder, isSigned ? "to-sign.pdf" : "plain.pdf");
        const auto own = isSigned ? sigtest::signedByPoppler(folder, plain, "signed.pdf") : plain;
        // Taken before the document is opened, so the comparison covers the whole file, not just
        // its pages.
        const std::string bytes = signtest::fileBytes(own);
        document = TPDFDocument::createWithURL(qpath(own));
        ASSERT_EQ(document->signedSignatureCount(), isSigned ? 1 : 0);
        view.setDocument(document);
        kittest::drainMainQueue();
        begin();
        const auto second = document->pageAtIndex(1);
        view.goToPageIndex(1, false);
        kittest::drainMainQueue();
        for (const char* typed : {"X", "P"}) {
            ASSERT_TRUE(typeAtStart(second, typed));
            view.commitEditing();
        }
        for (int step = 0; step < 2; ++step) {
            onEngine([&] { second->editPage()->Undo(); });
            view.commitEditing();
        }
        // The save reports success although the file must come out byte for byte the same. Even a
        // harmless update added at the end would leave a signature covering part of the file.
        ASSERT_TRUE(document->writeToURL(qpath(own)));
        EXPECT_EQ(signtest::fileBytes(own), bytes);
        if (isSigned) {
            // Revocation and certificate checks are switched off, so the answer depends on the
            // signature and the bytes it covers.
            const std::string said = orlo::test::runTool({"pdfsig", "-no-ocsp", "-nocert", own.string()}).output;
            EXPECT_NE(said.find("Signature is Valid"), std::string::npos) << said;
            EXPECT_NE(said.find("Total document signed"), std::string::npos) << said;
        }
        view.endOfEditing();
    }
}

TEST_F(ViewEditingMode, TheOlderBorderColoursFollowTheConfiguration)
{
    EXPECT_EQ(view.editingBorderColor(), QColor::fromRgbF(0, 136 / 255.0, 1, 0.5));
    view.setEditingSelectionBorderColor(QColor(Qt::red));
    EXPECT_EQ(view.editingSelectionBorderColor(), QColor(Qt::red));
    // Setter and getter of the view work on the configuration while there is one, so a colour set
    // there shows through the view.
    view.editingConfig()->setEditingSelectionBorderColor(QColor(Qt::green));
    EXPECT_EQ(view.editingSelectionBorderColor(), QColor(Qt::green));
    // Without a configuration the view answers the colours last set on itself: red, not the green
    // that went to the configuration alone.
    view.setEditingConfig(nullptr);
    view.setEditingBorderColor(QColor(Qt::blue));
    EXPECT_EQ(view.editingBorderColor(), QColor(Qt::blue));
    EXPECT_EQ(view.editingSelectionBorderColor(), QColor(Qt::red));
}

TEST(EditDistance, PointToRectangle)
{
    struct Case {
        QPointF point;
        QRectF rect;
        double distance;
    };
    // From (13, 14) to the square 0 to 10 the gaps are 3 and 4, so the distance is 5. Points
    // inside or on the edge give 0, and a rectangle with negative sizes covers the same square as
    // its normal form.
    for (const Case c : {Case{{13, 14}, {0, 0, 10, 10}, 5}, Case{{5, 5}, {0, 0, 10, 10}, 0},
                         Case{{10, 3}, {0, 0, 10, 10}, 0}, Case{{13, 14}, {10, 10, -10, -10}, 5},
                         Case{{-3, 5}, {0, 0, 10, 10}, 3}})
        EXPECT_DOUBLE_EQ(CPointToRectEditDistance(c.point, c.rect), c.distance);
}
