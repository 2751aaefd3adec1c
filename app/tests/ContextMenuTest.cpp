// The tab's right-click menus on real documents: the rows of every situation (beside the pages,
// the slide show, each kind of annotation alone and several together, text and picture
// selections, form and redaction tools, split display), the content-editing lists over stand-in
// editing areas, what the chosen rows do to the page view, the owner-password prompt of a
// restricted document, and the page view's link, annotation and permission answers.
#include "AnnotationTestSupport.h"
#include "ContentEditTestSupport.h"
#include "DocumentTestSupport.h"

#include "annotations/TPDFAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "navigation/TPDFBookmark.h"
#include "navigation/TPDFOutline.h"
#include "editing/model/TPDFEditArea.h"
#include "document/ZQDocumentPageView.h"
#include "menus/ComponentGroup.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "view/ZQDrawView.h"
#include "shell/ZQWindowInteractionState.h"
#include "text/TPDFSelection.h"
#include "controls/ComponentButton.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQRedactToolbarController.h"
#include "feedback/ComponentMessage.h"
#include "contentedit/ZQEditPDFTextManager.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "search/ZQBotaSearchViewController.h"
#include "search/ZQSearchReplaceWindowController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "ai/AIChatInfoModel.h"
#include "ai/AIInfoInputView.h"
#include "ai/AINewConfigController.h"
#include "ai/AITipIconView.h"
#include "ai/AITypeChooseView.h"
#include "widgets/ZQButtons.h"
#include "ai/ZQNAIToolInputView.h"
#include "document/ZQNAlertTipViewController.h"
#include "widgets/ZQShortcutText.h"

#include <QKeySequence>
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

using orlo::test::FixtureFolder;
using Item = std::shared_ptr<ComponentMenuitemProperty>;

// Keeps the event loop turning until at least ms milliseconds of real time have passed, even when
// nothing is pending, so that timers and posted calls get their turn. Each pass is capped at 10
// ms. It doesn't return early, so a wait for a condition is built from short calls in a loop.
void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A PDF whose pages each show "Page N" and whose first page lists the annotation dictionaries.
std::filesystem::path annotatedPdf(const FixtureFolder& folder, const std::string& name, int pages,
                                   const std::vector<std::string>& annotations)
{
    // Object numbers are fixed before any object is written, because pages refer forward to their
    // contents and annotations. Objects 1 to 3 are the catalog, the page tree and the font. With 2
    // pages and 2 annotations the pages are 4 and 5, the contents 6 and 7, the annotations 8 and
    // 9. The pushes below must keep exactly this order.
    const int firstPage = 4;
    const int firstContent = firstPage + pages;
    const int firstAnnot = firstContent + pages;
    std::string kids, annots, fields;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + i) + " 0 R ";
    for (size_t i = 0; i < annotations.size(); ++i) {
        const std::string ref = std::to_string(firstAnnot + int(i)) + " 0 R ";
        annots += ref;
        // A form field has to be listed in the catalog's AcroForm as well as on its page. The
        // choice is a plain text search, so a dictionary that contains "/Widget" anywhere is
        // listed as a field.
        if (annotations[i].find("/Widget") != std::string::npos)
            fields += ref;
    }
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    // Only the first page gets an /Annots entry. With no annotations it is still written, as an
    // empty array.
    for (int i = 0; i < pages; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(firstContent + i) + " 0 R" + (i == 0 ? " /Annots [" + annots + "]" : std::string()) + " >>");
    // /Length has to be the exact byte count of the stream, hence the text is built first and
    // measured. The line starts at (72, 600) in 36 point type, which is what the rectangle in
    // selectText() and the highlight's quad are placed over.
    for (int i = 0; i < pages; ++i) {
        const std::string stream = "BT /F1 36 Tf 72 600 Td (Page " + std::to_string(i + 1) + " of the sample) Tj ET";
        objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    }
    // The annotations come last, in the caller's order, which is what makes firstAnnot + i the
    // right number for each of them.
    objects.insert(objects.end(), annotations.begin(), annotations.end());
    folder.writeFile(name, orlo::test::pdfFromObjects(objects));
    return folder.file(name);
}

// The default click point of rightClick(), (300, 500), lies in none of the rectangles of these
// dictionaries. A test that wants an annotation's list therefore makes the annotation active
// itself and does not rely on the click hitting it. Keep that point free when adding another one.
const std::string kHighlight = "<< /Type /Annot /Subtype /Highlight /Rect [72 590 300 640] /QuadPoints [72 640 300 640 72 590 300 590] /C [1 1 0] >>";
const std::string kRedact = "<< /Type /Annot /Subtype /Redact /Rect [100 300 200 350] >>";
const std::string kLink = "<< /Type /Annot /Subtype /Link /Rect [100 200 200 230] /A << /S /URI /URI (https://example.com) >> >>";
const std::string kNote = "<< /Type /Annot /Subtype /Text /Rect [400 700 420 720] /Contents (a note) >>";
const std::string kFreeText = "<< /Type /Annot /Subtype /FreeText /Rect [300 400 450 450] /DA (/Helv 12 Tf 0 g) /Contents (words) >>";
// The two text fields share their left edge and width, 100 and 150, and differ in height on the
// page: lower edges at 100 and 50. The alignment test counts on these numbers.
const std::string kWidget = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [100 100 250 130] >>";
const std::string kWidget2 = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (second) /Rect [100 50 250 80] >>";
const std::string kStamp = "<< /Type /Annot /Subtype /Stamp /Name /Approved /Rect [350 100 500 150] >>";
const std::string kSquare = "<< /Type /Annot /Subtype /Square /Rect [300 200 400 260] /C [1 0 0] >>";
const std::string kInk = "<< /Type /Annot /Subtype /Ink /Rect [50 450 150 500] /InkList [[60 460 100 490 140 460]] >>";

// The rows of a list as keys: the identifier without its prefix, "—" for a divider, with "!"
// after a disabled row.
QStringList rows(const QList<Item>& items)
{
    // Only the top level is listed. Rows inside submenus do not show up here; findItem() is the
    // way to reach them. A null item turns into "?" so that it makes a comparison fail visibly and
    // is not dropped.
    QStringList keys;
    for (const Item& item : items) {
        if (!item)
            keys.append("?");
        else if (item->type == MenuItemType::divider)
            keys.append("—");
        else
            keys.append(item->identifier.mid(ZQMainViewController::kMenuPrefix.size()) + (item->isDisabled ? "!" : ""));
    }
    return keys;
}

// Splits an expected list written as one string. The divider is a key of its own, so it needs a
// space on both sides: "Normal_Copy — Normal_Export" gives three keys. Empty parts are skipped, so
// a doubled space where two literals join does no harm.
QStringList keys(const char* list)
{
    return QString::fromUtf8(list).split(' ', Qt::SkipEmptyParts);
}

// Searches depth first, an item before its submenu, and returns the first match or null. The key
// is the short form used by rows(); the prefix is put back for the comparison.
Item findItem(const QList<Item>& items, const QString& key)
{
    for (const Item& item : items) {
        if (!item)
            continue;
        if (item->identifier == ZQMainViewController::kMenuPrefix + key)
            return item;
        if (Item inner = findItem(item->subPropertys, key))
            return inner;
    }
    return nullptr;
}

// One scripted reply to the owner-password prompt, handed to the prompt's callback as it stands.
// The tests use result 0 to submit the password and result 1 to cancel.
struct Answer {
    int result;
    QString password;
};

// Base of the tests that need a real tab. A test opens one or more documents, sets the selection
// or active annotations directly on the page view, asks for a menu with rightClick() and acts on
// it with choose(). Menu group, prompts and page view all belong to the current tab, so pointers
// taken from them do not outlive the next open().
class ContextMenuTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::unique_ptr<ZQMainViewController> tab;
    // Replies not used yet. The prompt takes them from the front; open() does not empty the queue,
    // so a test assigns it anew before each step that may ask.
    std::deque<Answer> answers;
    // Counts the prompts that came up, not the passwords tried: a wrong password followed by the
    // right one is still one prompt. open() sets it back to 0.
    int promptsShown = 0;

    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        // The clipboard belongs to the whole process, and text on it puts a Paste row at the top
        // of the lists. Clearing it keeps the expected first rows independent of earlier tests.
        QGuiApplication::clipboard()->clear();
    }
    // The tab goes here, before the fixture's members do. Members of a derived fixture are
    // destroyed ahead of those of this class, and callbacks installed on the tab may refer to
    // them.
    void TearDown() override { tab.reset(); }

    // Opens the file in a fresh tab, replacing the one before. The new tab is built before the old
    // one is destroyed, so for a moment both exist. A failed ASSERT leaves only this helper; the
    // calling test carries on.
    void open(const std::filesystem::path& file)
    {
        promptsShown = 0;
        tab = std::make_unique<ZQMainViewController>();
        tab->setDocument(TPDFDocument::createWithURL(QString::fromStdString(file.string())));
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        // Plays the user at the password prompt: replies are fed to the callback until it returns
        // true or none are left. With {0, "wrong"} and {0, "owner"} the first call returns false,
        // so the second reply follows within the same prompt. Replies after an accepted one stay
        // queued for the next prompt.
        tab->setOwnerPasswordPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
            ++promptsShown;
            while (!answers.empty()) {
                const Answer next = answers.front();
                answers.pop_front();
                if (answer(next.result, next.password))
                    return;
            }
        });
        // The view needs a real size and has to be shown before page points can be converted to
        // view points, as rightClick() does. The wait lets layout and loading settle before the
        // document is checked.
        tab->view()->resize(900, 700);
        tab->view()->show();
        runEventsFor(200);
        ASSERT_TRUE(tab->listView()->document());
    }
    // The file is written while the previous tab still has its own document open, so tests that
    // call this in a loop put a counter in the name.
    void openWith(const std::string& name, int pages, const std::vector<std::string>& annotations)
    {
        open(annotatedPdf(fixtures, name, pages, annotations));
    }
    TPDFListView& view() { return *tab->listView(); }
    std::shared_ptr<TPDFPage> page(uint64_t index = 0) { return view().document()->pageAtIndex(index); }
    // Returns a copy of the page's list, and the shared pointers in it keep the annotations alive.
    // Tests can therefore still name an annotation after it was taken off the page. A page without
    // a list gives an empty vector.
    std::vector<std::shared_ptr<TPDFAnnotation>> annotations(uint64_t index = 0)
    {
        // The local variable hides the method of the same name, so the method has to be called
        // through this.
        const auto page = this->page(index);
        return page && page->annotations() ? *page->annotations() : std::vector<std::shared_ptr<TPDFAnnotation>>{};
    }

    // A right click on the page point (or on a view point when `beside`), and the list it shows.
    QStringList rightClick(const QPointF& onPage = {300, 500}, bool isMoveSelectAnno = true, TPDFListView* asking = nullptr,
                           std::optional<QPointF> viewPoint = std::nullopt)
    {
        TPDFListView& v = asking ? *asking : view();
        ComponentGroup* group = tab->groupListMenuGroup();
        EXPECT_TRUE(group);
        // Emptied first, so that an empty answer means this click produced no list and not that
        // rows of the previous one were left standing.
        group->menuItemArr.clear();
        // A given view point wins over the page point. The page point is always read in the
        // coordinates of the first page of the asking view, whichever page is current, so that
        // view needs a document in either case.
        const QPointF at = viewPoint.value_or(v.convertPointFromPage(onPage, v.document()->pageAtIndex(0)));
        QMouseEvent event(QEvent::MouseButtonPress, at, v.mapToGlobal(at), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // The tab's handler is called directly with a built event; no mouse event travels through
        // the widgets. The rows are read after a short run of the event loop, which also covers a
        // list filled only then.
        tab->PDFListViewMenuForEvent(&v, &event, isMoveSelectAnno);
        runEventsFor(30);
        return rows(group->menuItemArr);
    }
    // Works on the list the menu group holds at the moment, submenus included, so a rightClick()
    // has to come first. The list stays after a choice, which lets a test choose several rows in a
    // row. Marks such as a check show the state at the time the list was built.
    void choose(const QString& key)
    {
        const Item item = findItem(tab->groupListMenuGroup()->menuItemArr, key);
        ASSERT_TRUE(item) << key.toStdString();
        tab->componentGroupDidSelectWithGroup(tab->groupListMenuGroup(), item);
        runEventsFor(30);
    }
    // The rectangle spans x 60 to 560 and y 580 to 660 in page space, which takes in the page's
    // single line of text. The menu reads the selection from the view, so setting it there is
    // enough.
    void selectText()
    {
        const auto selection = page()->selectionForRect(QRectF(60, 580, 500, 80));
        ASSERT_TRUE(selection);
        view().setCurrentSelection(selection);
    }
};

TEST_F(ContextMenuTest, OneAnnotationShowsTheListOfItsKind)
{
    struct Case {
        const std::string* annotation;
        int pages;
        const char* list;
    };
    // The page count matters for two rows only: Redact_Multipage and Apply_ToPages are present but
    // disabled on a single page and enabled with two. A highlight offers CopyText in place of Copy
    // and Cut, and the note is the kind with neither a Content nor a ShowPopUI row, apart from the
    // redaction mark's own list.
    const Case cases[] = {
        {&kHighlight, 1, "Normal_CopyText Normal_Delete — Normal_Content — Normal_ShowPopUI — Normal_SortAnnotation"},
        {&kRedact, 1, "Normal_Delete — Redact_Apply Redact_Multipage! — Normal_RedactProperties Redact_Default"},
        {&kRedact, 2, "Normal_Delete — Redact_Apply Redact_Multipage — Normal_RedactProperties Redact_Default"},
        {&kLink, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_ShowPopUI"},
        {&kNote, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_SortAnnotation"},
        {&kFreeText, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_ShowPopUI — Normal_SortAnnotation"},
        {&kWidget, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_ShowPopUI — Normal_SortAnnotation"},
        {&kStamp, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_Content — Apply_ToPages! — Normal_SortAnnotation"},
        {&kStamp, 2, "Normal_Copy Normal_Cut Normal_Delete — Normal_Content — Apply_ToPages — Normal_SortAnnotation"},
        {&kSquare, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_Content — Normal_ShowPopUI — Normal_SortAnnotation"},
        {&kInk, 1, "Normal_Copy Normal_Cut Normal_Delete — Normal_Content — Normal_ShowPopUI — Normal_SortAnnotation"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.annotation + " on " + std::to_string(c.pages) + " pages");
        openWith("one-" + std::to_string(n++) + ".pdf", c.pages, {*c.annotation});
        ASSERT_EQ(annotations().size(), 1u);
        // Made active by hand. The click then passes isMoveSelectAnno as true, and that flag, not
        // the position of the click, selects the annotation's list.
        view().updateActiveAnnotations(annotations());
        EXPECT_EQ(rightClick(), keys(c.list));
        // Outside the annotation's bounds the page's own list applies.
        EXPECT_EQ(rightClick({300, 500}, false).value(0), "Normal_SelectAllText");
    }
}

TEST_F(ContextMenuTest, SeveralAnnotationsShowTheListTheFirstDecides)
{
    struct Case {
        std::vector<std::string> annotations;
        const char* list;
    };
    // Pairs of one kind come first, mixed pairs last. In the mixed pairs a highlight in second
    // place is enough to replace Copy and Cut by CopyText. Normal_Aligning appears when the first
    // is a widget and for two links, but not for a square with a highlight. Mixed lists have no
    // divider between Normal_SortAnnotation and Normal_Aligning.
    const Case cases[] = {
        {{kHighlight, kHighlight}, "Normal_CopyText Normal_Delete — Normal_ShowPopUI — Normal_SortAnnotation"},
        {{kRedact, kRedact}, "Normal_Delete — Redact_Apply Redact_Multipage!"},
        {{kLink, kLink}, "Normal_Copy Normal_Cut Normal_Delete — Normal_SortAnnotation — Normal_Aligning"},
        {{kNote, kNote}, "Normal_Copy Normal_Cut Normal_Delete — Normal_SortAnnotation"},
        {{kSquare, kSquare}, "Normal_Copy Normal_Cut Normal_Delete — Normal_ShowPopUI — Normal_SortAnnotation"},
        {{kWidget, kWidget2}, "Normal_Copy Normal_Cut Normal_Delete — Normal_ShowPopUI — Normal_SortAnnotation — Normal_Aligning"},
        {{kWidget, kSquare}, "Normal_Copy Normal_Cut Normal_Delete — Normal_SortAnnotation Normal_Aligning"},
        {{kWidget, kHighlight}, "Normal_CopyText Normal_Delete — Normal_SortAnnotation Normal_Aligning"},
        {{kSquare, kHighlight}, "Normal_CopyText Normal_Delete — Normal_SortAnnotation"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        openWith("several-" + std::to_string(n++) + ".pdf", 1, c.annotations);
        ASSERT_EQ(annotations().size(), c.annotations.size());
        view().updateActiveAnnotations(annotations());
        // Checked before the menu is asked for: if one of the annotations had not become active,
        // the list for a single annotation would come up and the comparison would mislead.
        ASSERT_EQ(view().activeAnnotations().size(), c.annotations.size());
        EXPECT_EQ(rightClick(), keys(c.list));
    }
}

TEST_F(ContextMenuTest, NothingSelectedShowsTheListOfTheToolAndTheDisplay)
{
    openWith("plain.pdf", 2, {});
    // The full list of a page in plain reading. The later lists in this test are variations of it,
    // so a row added for every situation has to be added to each of them.
    const char* reading = "Normal_SelectAllText Normal_SelectAllAnnotation — Normal_ShowAnnotation — Normal_AddBook — Normal_ViewTools — "
                          "Normal_PageView Normal_ReadMode — Normal_Scale — Normal_PageRotate — Normal_PageNum — Normal_AutoScroll — "
                          "Normal_HightLink Normal_HightForm Normal_RestForm — Normal_Search Normal_Print Normal_Properties";
    EXPECT_EQ(rightClick(), keys(reading));

    // Something to paste puts Paste first.
    QGuiApplication::clipboard()->setText("pasted");
    // Only the first two rows are compared, since the clipboard changes nothing but the start of
    // the list. It is emptied again because the form tool's list below is expected without Paste.
    EXPECT_EQ(rightClick().mid(0, 2), keys("Normal_Past Normal_SelectAllText"));
    QGuiApplication::clipboard()->clear();

    // The form tool's list starts with a divider when nothing can be pasted.
    view().setToolMode(6);
    EXPECT_EQ(rightClick(), keys("— Normal_SelectAllForm — Normal_HightForm Normal_ShowFormName Normal_RestForm — Normal_AddBook — "
                                 "Normal_ViewTools — Normal_PageView — Normal_Scale — Normal_PageRotate — Normal_PageNum — "
                                 "Normal_Search Normal_Print Normal_Properties"));
    // Tool mode 9 is the redaction tool. With no mark active it has no list at all, so the click
    // must leave the cleared group empty. Mode 0 is restored before the split display is tried.
    view().setToolMode(9);
    EXPECT_TRUE(rightClick().isEmpty());
    view().setToolMode(0);

    // In split display the three split commands lead. The select-all rows, Normal_ShowAnnotation,
    // Normal_AddBook and Normal_ReadMode of the reading list are gone, and the rest keeps its
    // order.
    view().setViewSplitMode(1);
    EXPECT_EQ(rightClick(), keys("Split_ViewMode Split_Sync Split_ShowBar — Normal_ViewTools — Normal_PageView — Normal_Scale — "
                                 "Normal_PageRotate — Normal_PageNum — Normal_AutoScroll — Normal_HightLink Normal_HightForm "
                                 "Normal_RestForm — Normal_Search Normal_Print Normal_Properties"));
}

TEST_F(ContextMenuTest, SelectionsBesideThePagesAndTheSlideShowHaveTheirLists)
{
    openWith("selection.pdf", 1, {});
    selectText();
    EXPECT_EQ(rightClick(), keys("Normal_Copy — Normal_AITool — Normal_Hight Normal_Underline Normal_Squiggly Normal_StrikeOut "
                                 "Normal_Square Normal_Circle — Normal_AddOutLine Normal_AddBook — Normal_TTS Normal_SearchText"));
    // Another view asking about a text selection gets no menu.
    TPDFListView other;
    // The second view gets the same document and the same selection, so the only thing that
    // differs from the click before is which view asks.
    other.resize(400, 400);
    other.setDocument(view().document());
    other.setCurrentSelection(view().currentSelection());
    EXPECT_TRUE(rightClick({300, 500}, false, &other).isEmpty());

    // A copy is changed to selection type 1, which the menu treats as a picture. The original
    // object stays a text selection, since the other view still holds it.
    auto picture = std::make_shared<TPDFSelection>(*view().currentSelection());
    picture->setSelectionType(1);
    view().setCurrentSelection(picture);
    EXPECT_EQ(rightClick(), keys("Normal_Copy — Normal_Export — Normal_Square Normal_Circle"));
    view().setCurrentSelection(nullptr);

    // Beside the pages: the view options, with the split commands in split display.
    view().setAutoScales(false);
    // At a scale of 0.3 the 612 x 792 page shrinks to roughly 184 x 238, so it no longer fills the
    // view and a corner is left beside it. Automatic scaling is switched off first so that the
    // chosen factor applies.
    view().setScaleFactor(0.3);
    runEventsFor(50);
    // Three pixels in from the lower left corner, in view coordinates. It goes in as the view
    // point, so the empty page point in the calls below has no effect.
    const QPointF beside(3, view().height() - 3);
    EXPECT_EQ(rightClick({}, false, nullptr, beside),
              keys("Normal_PageView Normal_ReadMode — Normal_Scale — Normal_HightLink Normal_HightForm Normal_RestForm"));
    view().setViewSplitMode(2);
    EXPECT_EQ(rightClick({}, false, nullptr, beside), keys("Split_ViewMode Split_Sync Split_ShowBar — Normal_PageView — Normal_Scale — "
                                                            "Normal_HightLink Normal_HightForm Normal_RestForm"));
    view().setViewSplitMode(0);

    // The slide show: its own list, Laser Pointer checked until the pen canvas shows.
    ZQWindowInteractionState::setInteractionMode(view().window(), ZQInteractionMode::presentation);
    EXPECT_EQ(rightClick(), keys("PageNext PagePrevious PageFirst PageLast — Presentation_LaserPoint Presentation_Brush — Presentation_Exit"));
    // This is a reference to the group's own array, not a copy. The numbers below index the list
    // with its dividers counted: 2 is PageFirst, 5 the laser pointer, 6 the brush and 8 the exit
    // row.
    const auto& items = tab->groupListMenuGroup()->menuItemArr;
    EXPECT_TRUE(items[5]->righticon.has_value());
    EXPECT_FALSE(items[6]->righticon.has_value());
    EXPECT_EQ(items[8]->keyEquivalent.value_or(""), ZQShortcutText::nativeText("ESC"));
    // The expected text is built from the key sequence in the platform's native form and not
    // written out, because the modifier is shown differently from one platform to another.
    EXPECT_EQ(items[2]->keyEquivalent.value_or(""), QKeySequence(Qt::CTRL | Qt::Key_Left).toString(QKeySequence::NativeText));
    EXPECT_EQ(tab->presentationMenuItems().second, 276);
    choose("Presentation_Brush");
    ASSERT_TRUE(presentationDrawView(view()));
    EXPECT_TRUE(isEnterPresentationDrawMode(view()));
    // The check mark is set when the list is built. The list has to be asked for again after the
    // brush was chosen, or the mark would still be on the laser pointer.
    rightClick();
    EXPECT_FALSE(items.isEmpty());
    EXPECT_FALSE(tab->groupListMenuGroup()->menuItemArr[5]->righticon.has_value());
    EXPECT_TRUE(tab->groupListMenuGroup()->menuItemArr[6]->righticon.has_value());
    choose("Presentation_LaserPoint");
    EXPECT_FALSE(isEnterPresentationDrawMode(view()));
}

// Needs no tab and no document: the list is a pure function of the state passed in. The fields
// are, in order, the areas, whether the text area is selected as a whole, the number of selected
// characters, and whether a normal and a plain-style paste are possible.
TEST(ContentEditingMenuTest, TheEditingAreasDecideTheList)
{
    using State = ZQMainViewController::EditingMenuState;
    const auto text = [] { return std::make_shared<TPDFEditTextArea>(); };
    // The crop flag is the only property of an area these cases set. Apart from it, the kinds of
    // the areas and how many there are decide the list.
    const auto image = [](bool crop = false) {
        auto area = std::make_shared<TPDFEditImageArea>();
        area->setIsCropMode(crop);
        return area;
    };
    const auto path = [] { return std::make_shared<TPDFEditPathArea>(); };
    struct Case {
        const char* name;
        State state;
        const char* list;
    };
    // For a single text area with both pastes possible only Edit_NoStylePaste is listed;
    // Edit_Paste shows when it is the only one possible. Empty space and several texts list both.
    // Copy, Cut and Delete need the area selected as a whole. Areas of mixed kinds keep just those
    // three and Normal_Aligning.
    const Case cases[] = {
        {"empty space, both pastes", {{}, false, 0, true, true},
         "Edit_Paste Edit_NoStylePaste Edit_SelectAll — Edit_AddText Edit_AddImage Edit_AddLink — Normal_AddBook — Normal_ViewTools — "
         "Normal_PageView — Normal_Scale — Normal_PageNum — Normal_Search Normal_Print Normal_Properties"},
        {"empty space, nothing to paste", {{}, false, 0, false, false},
         "Edit_SelectAll — Edit_AddText Edit_AddImage Edit_AddLink — Normal_AddBook — Normal_ViewTools — "
         "Normal_PageView — Normal_Scale — Normal_PageNum — Normal_Search Normal_Print Normal_Properties"},
        {"text area as a whole, characters selected", {{text()}, true, 3, true, true},
         "Normal_Copy Normal_Cut Edit_NoStylePaste Edit_SelectAll Normal_Delete — Edit_Font Edit_FontName Edit_FontAlight — Normal_ShowPopUI"},
        {"text area as a whole", {{text()}, true, 0, true, false},
         "Normal_Copy Normal_Cut Edit_Paste Edit_SelectAll Normal_Delete — Edit_Font Edit_FontName Edit_FontAlight — Normal_ShowPopUI"},
        {"text area being typed in", {{text()}, false, 0, true, true},
         "Edit_NoStylePaste Edit_SelectAll — Edit_Font Edit_FontName Edit_FontAlight — Normal_ShowPopUI"},
        {"image in crop mode", {{image(true)}, false, 0, true, true}, "Edit_RestImage Edit_SureImage"},
        {"image", {{image()}, false, 0, true, true},
         "Normal_Copy Normal_Cut Normal_Delete — Edit_RotateLeft Edit_RotateRight Edit_VerticalMirror Edit_HorizontalMirror — Edit_Crop "
         "Edit_Replace Normal_Export — Normal_ShowPopUI"},
        {"path", {{path()}, false, 0, true, true}, "Normal_Copy Normal_Cut Normal_Delete"},
        {"several texts", {{text(), text()}, false, 0, true, true},
         "Normal_Copy Normal_Cut Edit_Paste Edit_NoStylePaste Normal_Delete — Edit_Font Edit_FontName Edit_FontAlight — Normal_ShowPopUI — "
         "Normal_Aligning"},
        {"several images", {{image(), image()}, false, 0, true, true},
         "Normal_Copy Normal_Cut Normal_Delete — Edit_RotateLeft Edit_RotateRight Edit_VerticalMirror Edit_HorizontalMirror — Normal_Export "
         "— Normal_ShowPopUI — Normal_Aligning"},
        {"two texts and an image", {{text(), text(), image()}, false, 0, true, true}, "Normal_Copy Normal_Cut Normal_Delete — Normal_Aligning"},
        {"several paths", {{path(), path()}, false, 0, true, true}, "Normal_Copy Normal_Cut Normal_Delete — Normal_Aligning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        // The function returns full identifiers, with a special one for the divider. Both are
        // brought to the form that keys() gives, as rows() does for real menu items.
        for (const QString& identifier : ZQMainViewController::contentEditingMenuIdentifiers(c.state))
            got.append(identifier == QStringLiteral("PDFViewMenuIdentifier_Space") ? QStringLiteral("—")
                                                                                   : identifier.mid(ZQMainViewController::kMenuPrefix.size()));
        EXPECT_EQ(got, keys(c.list));
    }
}

TEST_F(ContextMenuTest, ContentEditingAnswersNoNativeItemsAndShowsItsList)
{
    openWith("editing.pdf", 1, {});
    tab->groupListMenuGroup()->menuItemArr.clear();
    // The page view asks the tab for items for its own menu. The tab answers with none and fills
    // its own menu group instead, which is read after the event loop has run.
    EXPECT_TRUE(tab->PDFListViewMenuItemsEditingAtPoint({300, 500}, page()).empty());
    runEventsFor(30);
    // With the clipboard cleared in SetUp() there is nothing to paste, so Select All is the first
    // row.
    EXPECT_EQ(rows(tab->groupListMenuGroup()->menuItemArr).value(0), "Edit_SelectAll");
}

TEST_F(ContextMenuTest, ChosenRowsChangeThePageView)
{
    openWith("rows.pdf", 3, {});
    // One click supplies the list for all choices up to the split display. Rows such as PageNext
    // or Normal_TwoPages sit in submenus, where choose() finds them.
    rightClick();
    choose("PageNext");
    EXPECT_EQ(view().currentPageIndex(), 1);
    choose("PageLast");
    EXPECT_EQ(view().currentPageIndex(), 2);
    // Already on the last of three pages, index 2: going further must leave the page as it is and
    // not wrap round.
    choose("PageNext");
    EXPECT_EQ(view().currentPageIndex(), 2);
    choose("PageFirst");
    EXPECT_EQ(view().currentPageIndex(), 0);

    choose("Normal_TwoPages");
    EXPECT_TRUE(view().displayTwoUp());
    choose("Normal_SingleContinuous");
    EXPECT_FALSE(view().displayTwoUp());

    struct Zoom {
        const char* row;
        double from;
        double to;
    };
    // The step depends on the starting factor. Zooming in adds 0.25 at 0.25 and still at exactly
    // 3.0, but 1.0 at 3.05 and 0.4 at 5.0. Zooming out takes 0.4 at 3.1 and 0.25 at 1.0. The pair
    // 3.0 and 3.05 pins the limit: 3.0 belongs to the small steps.
    const Zoom zooms[] = {
        {"Normal_ScaleZoomIn", 0.25, 0.5},  {"Normal_ScaleZoomIn", 3.0, 3.25}, {"Normal_ScaleZoomIn", 3.05, 4.05},
        {"Normal_ScaleZoomIn", 5.0, 5.4},   {"Normal_ScaleZoomOut", 3.1, 2.7}, {"Normal_ScaleZoomOut", 1.0, 0.75},
        {"Normal_ScaleOrg", 2.0, 1.0},
    };
    for (const Zoom& z : zooms) {
        SCOPED_TRACE(std::string(z.row) + " from " + std::to_string(z.from));
        view().setScaleFactor(z.from);
        choose(z.row);
        EXPECT_NEAR(view().scaleFactor(), z.to, 1e-9);
        EXPECT_FALSE(view().autoScales());
    }
    // The rows above leave a fixed factor with automatic scaling off; fitting the width is the one
    // that turns it on again.
    choose("Normal_ScaleWidth");
    EXPECT_TRUE(view().autoScales());

    // The page view and the tab's state number the tools differently: moving is 1 in both,
    // magnifying is 2 in the view but 3 in the state. A row has to set both.
    choose("Normal_MoveTool");
    EXPECT_EQ(view().toolMode(), 1);
    EXPECT_EQ(tab->viewManager()->viewToolsType(), ZQPDFViewToolsType(1));
    choose("Normal_MagnifyTool");
    EXPECT_EQ(view().toolMode(), 2);
    EXPECT_EQ(tab->viewManager()->viewToolsType(), ZQPDFViewToolsType(3));
    choose("Normal_SelectTool");
    EXPECT_EQ(view().toolMode(), 4);

    // Toggles are compared with the value read just before, not with an assumed default, because
    // these states may have been changed or stored earlier. Reading mode is toggled a second time
    // to put it back for the steps that follow.
    const bool reading = tab->viewManager()->isPDFReadMode();
    choose("Normal_ReadMode");
    EXPECT_NE(tab->viewManager()->isPDFReadMode(), reading);
    choose("Normal_ReadMode");

    const bool links = orlo::SettingsStore::standard().value("kPDFViewHighlightLinkKey").toBool();
    choose("Normal_HightLink");
    EXPECT_NE(orlo::SettingsStore::standard().value("kPDFViewHighlightLinkKey").toBool(), links);
    const bool fields = orlo::SettingsStore::standard().value(TPDFListView::kHighlightFormFiledKey).toBool();
    choose("Normal_HightForm");
    EXPECT_NE(orlo::SettingsStore::standard().value(TPDFListView::kHighlightFormFiledKey).toBool(), fields);

    view().setViewSplitMode(1);
    // A new click is needed here, since the split rows exist only in a list built while the
    // display is split.
    rightClick();
    choose("Split_ViewVerticalMode");
    EXPECT_EQ(view().viewSplitMode(), 2);
    const bool sync = tab->viewManager()->splitSyncScroll();
    choose("Split_Sync");
    EXPECT_NE(tab->viewManager()->splitSyncScroll(), sync);
    const bool bar = tab->viewManager()->splitShowBottomBar();
    choose("Split_ShowBar");
    EXPECT_NE(tab->viewManager()->splitShowBottomBar(), bar);
    choose("Split_ViewSingleMode");
    EXPECT_EQ(view().viewSplitMode(), 0);

    // An identifier no family answers does nothing.
    tab->componentGroupDidSelectWithGroup(nullptr, nullptr);
    // A copy of a real row with only its identifier changed, so nothing else about the item can be
    // the reason it is ignored. The check is that both calls return without effect or crash, with
    // a null group and a null item as well.
    auto unknown = std::make_shared<ComponentMenuitemProperty>(*findItem(tab->groupListMenuGroup()->menuItemArr, "Normal_Print"));
    unknown->identifier = "PDFViewMenuIdentifier_Normal_NoSuchRow";
    tab->componentGroupDidSelectWithGroup(nullptr, unknown);
}

// The default click lands on the first page, so only that page turns. Right takes it from 0 to 90;
// two turns left take it to 0 and then round to 270, never to a negative angle. The two left turns
// share one click.
TEST_F(ContextMenuTest, RotateTurnsThePageUnderTheClickAndAutoScrollFlows)
{
    openWith("turns.pdf", 2, {});
    rightClick();
    choose("Normal_RotateRight");
    EXPECT_EQ(page(0)->rotation(), 90);
    EXPECT_EQ(page(1)->rotation(), 0);
    rightClick();
    choose("Normal_RotateLeft");
    choose("Normal_RotateLeft");
    EXPECT_EQ(page(0)->rotation(), 270);

    rightClick();
    // Looks the row up in the list as it is now on every call. The mark changes only when the list
    // is rebuilt, hence the click between switching the flow and asking.
    const auto marked = [&] { return findItem(tab->groupListMenuGroup()->menuItemArr, "Normal_AutoScroll")->righticon.has_value(); };
    EXPECT_FALSE(marked());
    choose("Normal_AutoScroll");
    EXPECT_TRUE(tab->isAutoFlowOn());
    rightClick();
    EXPECT_TRUE(marked());
    choose("Normal_AutoScroll");
    EXPECT_FALSE(tab->isAutoFlowOn());
}

TEST_F(ContextMenuTest, SelectAllRowsTakeTheKindOfThePageUnderTheClick)
{
    // Seven annotations on one page, so that each select-all row has something to leave out. The
    // general row takes the highlight, the note and the square and passes over the redaction mark,
    // the link and the two fields; the form row takes only the fields.
    openWith("kinds.pdf", 1, {kHighlight, kRedact, kLink, kNote, kWidget, kWidget2, kSquare});
    const auto subtypes = [&] {
        QStringList kinds;
        for (const auto& annotation : view().activeAnnotations())
            kinds << annotation->type();
        // Sorted because the test is about which kinds are taken, not about their order. The
        // expected lists are written in sorted order too. An annotation of subtype Text reports
        // its type as "Note".
        kinds.sort();
        return kinds;
    };
    struct Case {
        const char* row;
        QStringList kinds;
    };
    for (const Case& c : {Case{"Normal_SelectAllAnnotation", {"Highlight", "Note", "Square"}},
                          Case{"Normal_SelectAllForm", {"Widget", "Widget"}}}) {
        // Without this the selection made in the round before would bring up the annotations' list
        // in place of the page's.
        view().updateActiveAnnotations({});
        // Normal_SelectAllForm belongs to the form tool's list. The mode is set in the tab's state
        // and then passed on by toolbarToolModeChanged(), the way the toolbar does it.
        if (QByteArrayView(c.row) == "Normal_SelectAllForm") {
            tab->viewManager()->setToolMode(ZQPDFToolsMode::form);
            tab->toolbarToolModeChanged();
        }
        rightClick();
        choose(c.row);
        EXPECT_EQ(subtypes(), c.kinds) << c.row;
    }
}

TEST_F(ContextMenuTest, AddBookmarkTogglesTheCurrentPagesBookmarkWithUndo)
{
    openWith("marks.pdf", 2, {});
    const auto document = view().document();
    rightClick();
    // The row toggles: the first choice adds a bookmark labelled with the one-based page number,
    // so index 0 becomes "Page 1", and shows the bookmark pane. The second removes it. One undo
    // takes back the removal alone, so the bookmark is there again.
    choose("Normal_AddBook");
    ASSERT_TRUE(document->bookmarkForPageIndex(0));
    EXPECT_EQ(document->bookmarkForPageIndex(0)->label().value_or(QString()), QString("Page 1"));
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::bookmark);
    rightClick();
    choose("Normal_AddBook");
    EXPECT_FALSE(document->bookmarkForPageIndex(0)) << "a second time takes it away";
    view().undoManager().undo();
    EXPECT_TRUE(document->bookmarkForPageIndex(0));
}

TEST_F(ContextMenuTest, MarkupOverTheSelectionAsksARestrictedDocumentsOwnerOnce)
{
    const auto source = annotatedPdf(fixtures, "source.pdf", 1, {});
    // The user password is empty, so the file opens without asking, while adding annotations is
    // denied until the owner password "owner" is given.
    const auto restricted = fixtures.encrypt(source, "restricted.pdf", "", "owner", 256, {"--annotate=n"});

    // Cancel: nothing added, the selection stays.
    open(restricted);
    selectText();
    rightClick();
    answers = {{1, ""}};
    choose("Normal_Hight");
    runEventsFor(100);
    EXPECT_EQ(promptsShown, 1);
    EXPECT_TRUE(annotations().empty());
    EXPECT_TRUE(view().currentSelection());

    // A wrong password asks again; the owner's adds one highlight over the selection of the
    // menu and clears it.
    answers = {{0, "wrong"}, {0, "owner"}};
    promptsShown = 0;
    // Chosen from the list of the earlier click, without a new one. The cancelled attempt must
    // have left both the menu's selection and the page untouched for this to add a highlight.
    choose("Normal_Hight");
    runEventsFor(100);
    EXPECT_EQ(promptsShown, 1);
    ASSERT_EQ(annotations().size(), 1u);
    EXPECT_EQ(annotations()[0]->type(), "Highlight");
    EXPECT_FALSE(view().currentSelection());
    // Unlocking through the prompt must not by itself switch on keeping the password in the key
    // chain.
    EXPECT_FALSE(tab->model().isSaveKeyChain);

    // Now the document grants it: no prompt.
    selectText();
    rightClick();
    // The unlocked state belongs to the open document, so a second kind of markup goes through at
    // once. The counter is reset to show that it is this step that asks nothing.
    promptsShown = 0;
    choose("Normal_Underline");
    EXPECT_EQ(promptsShown, 0);
    EXPECT_EQ(annotations().size(), 2u);
}

TEST_F(ContextMenuTest, AnUnlockThatGivesNoPermissionRunsNothingAndAsksNoMore)
{
    const auto source = annotatedPdf(fixtures, "source.pdf", 1, {});
    const auto restricted = fixtures.encrypt(source, "restricted.pdf", "", "owner", 256, {"--annotate=n"});
    open(restricted);
    // The file on disk is now plain: the gate grants without a password, but the document on
    // screen stays restricted.
    std::filesystem::copy_file(source, restricted, std::filesystem::copy_options::overwrite_existing);
    selectText();
    rightClick();
    choose("Normal_Hight");
    runEventsFor(100);
    // No prompt and no highlight together: the action is given up after the one unlock that
    // brought no permission, and is neither run anyway nor started over with a question.
    EXPECT_EQ(promptsShown, 0);
    EXPECT_TRUE(annotations().empty());
}

// --- the page view's answers -------------------------------------------------------------------

struct LinkAsker : TPDFViewDelegate {
    // Records the addresses the opener wanted confirmed. The answer is a definite false, not an
    // empty optional, so a link that asks is never opened in these tests.
    QList<QUrl> asked;
    std::optional<bool> PDFViewShouldOpenURL(TPDFView*, const QUrl& url) override
    {
        asked.append(url);
        return false;
    }
};

TEST_F(ContextMenuTest, LinksAndURLActionsGoThroughTheLinkOpener)
{
    openWith("links.pdf", 1, {});
    // A separate view with its own delegate and opener, so that addresses are only recorded and
    // nothing is handed to the system.
    TPDFListView links;
    auto asker = std::make_shared<LinkAsker>();
    links.setDelegate(asker);
    QList<QUrl> opened;
    links.setURLOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    struct Case {
        const char* address;
        bool opens;
        bool asks;
        bool invalidAlert;
    };
    // Web and mail addresses open straight away. Other schemes ask the delegate first, which
    // refuses here. An empty or malformed address neither opens nor asks.
    const Case cases[] = {
        {"https://example.com/a", true, false, false},
        {"http://example.com", true, false, false},
        {"mailto:someone@example.com", true, false, false},
        {"file:///etc/passwd", false, true, false},
        {"smb://server/share/file.pdf", false, true, false},
        {"zotero://select/items/1", false, true, false},
        {"", false, false, true},
        {"http://exa mple.com", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Every address is tried both as a clicked link and as an action. They differ only for
        // invalid addresses: the action raises an alert, the click is ignored without a word.
        for (const bool action : {false, true}) {
            opened.clear();
            asker->asked.clear();
            prompts->alerts.clear();
            if (action)
                tab->PDFViewPerformURL(&links, QString::fromUtf8(c.address));
            else
                tab->PDFViewDidClickOnLink(&links, QString::fromUtf8(c.address));
            EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
            EXPECT_EQ(asker->asked.size(), c.asks ? 1 : 0);
            EXPECT_EQ(prompts->alerts.size(), action && c.invalidAlert ? 1 : 0);
        }
    }
    prompts->alerts.clear();
    tab->PDFViewDidClickOnLink(&links, std::nullopt);
    tab->PDFViewPerformURL(&links, std::nullopt);
    // Two calls without an address, one alert: the click stays silent as above and only the action
    // reports it.
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].informativeText, "The hyperlink is invalid.");
    EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Critical);
    EXPECT_TRUE(opened.isEmpty());

    // The tab's page view hands its URL actions to the tab.
    const auto ownDelegate = view().delegate();
    ASSERT_TRUE(ownDelegate);
    EXPECT_TRUE(ownDelegate->PDFViewPerformURL(&view(), "not a url"));
    EXPECT_EQ(prompts->alerts.size(), 2);
}

TEST_F(ContextMenuTest, SelectingAndClickingOnARestrictedDocumentAskForTheOwner)
{
    struct Case {
        const char* name;
        std::vector<std::string> denied;
        int64_t toolMode;
        bool selects;
        bool clicksFields;
    };
    // Each case denies one permission and states which of the two questions it affects. Denied
    // changes block selecting annotations in the form tool, mode 6, but not while reading; denied
    // comments block it while reading. Only denied form entry blocks clicking into fields.
    const Case cases[] = {
        {"open", {}, 0, true, true},
        {"no comments", {"--annotate=n"}, 0, false, true},
        {"no changes, form tool", {"--modify=annotate"}, 6, false, true},
        {"no changes, reading", {"--modify=annotate"}, 0, true, true},
        {"no form entry", {"--form=n"}, 0, true, false},
    };
    const auto source = annotatedPdf(fixtures, "source.pdf", 1, {kWidget});
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.denied.empty() ? source : fixtures.encrypt(source, "q" + std::to_string(n++) + ".pdf", "", "owner", 256, c.denied));
        view().setToolMode(c.toolMode);
        // Two cancels, one for each question that may be asked. The assignment also discards
        // replies left from the case before.
        answers = {{1, ""}, {1, ""}};
        EXPECT_EQ(tab->PDFListViewIsSupportSelectActiveAnnotations(&view()), c.selects);
        runEventsFor(50);
        EXPECT_EQ(tab->PDFListViewIsSupportClickFormAnnotations(&view()), c.clicksFields);
        runEventsFor(50);
        // One prompt for each refused question, none for a granted one. In the case without
        // comments that is 1 + 0 = 1. The count is read after the event loop has run, so a prompt
        // raised late is included.
        EXPECT_EQ(promptsShown, (c.selects ? 0 : 1) + (c.clicksFields ? 0 : 1));
    }
    TPDFListView empty;
    EXPECT_FALSE(tab->PDFListViewIsSupportClickFormAnnotations(&empty));
}

TEST_F(ContextMenuTest, SelectionQueriesFollowTheToolbarsTool)
{
    openWith("tools.pdf", 1, {});
    ZQPDFViewManager& state = *tab->viewManager();
    struct Case {
        ZQPDFToolsMode mode;
        int64_t tool;
        int64_t mouseType;
        bool answer;
    };
    // Each case is a toolbar mode, a sub tool and a mouse type. The first two differ only in the
    // sub tool: in edit mode 0 answers false and 37 answers true. The same 37 answers false in the
    // tools mode with mouse type 1.
    const Case cases[] = {
        {ZQPDFToolsMode::edit, 0, 0, false}, {ZQPDFToolsMode::edit, 37, 0, true}, {ZQPDFToolsMode::tools, 37, 1, false},
        {ZQPDFToolsMode::scan, 38, 2, false}, {ZQPDFToolsMode::none, 0, 1, true},  {ZQPDFToolsMode::markup, 0, 0, true},
    };
    for (const Case& c : cases) {
        state.setToolMode(c.mode);
        state.setSubToolMode(ZQPDFSubToolMode(c.tool));
        EXPECT_EQ(tab->PDFListViewIsSupportSelecton(c.mouseType), c.answer) << int(c.mode) << " " << c.tool << " " << c.mouseType;
    }
}

TEST_F(ContextMenuTest, ColourChangesTellTheToolbarAndRemovalsCloseTheMenu)
{
    openWith("colour.pdf", 1, {kSquare});
    // Counts the notices and not merely whether one came, so that a colour change reported twice
    // would be noticed.
    int posted = 0;
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(ZQMainViewController::kToolbarImageColorChangedName, nullptr,
                                                                       [&posted](const orlo::Notification&) { ++posted; });
    tab->PDFListViewAnnotationChangeColor(annotations()[0]);
    EXPECT_EQ(posted, 1);

    view().updateActiveAnnotations(annotations());
    rightClick();
    // Has to hold first, otherwise the check after the removal would pass with a menu that was
    // never open.
    ASSERT_TRUE(tab->groupListMenuGroup()->isShown());
    tab->PDFListViewRemoveAnnotations(&view(), annotations(), page());
    EXPECT_FALSE(tab->groupListMenuGroup()->isShown());
    // Reports without a page of the document do nothing.
    tab->PDFListViewAddAnnotations(&view(), annotations(), nullptr);
    tab->PDFListViewRemoveAnnotations(&view(), annotations(), nullptr);
}

}  // namespace

namespace {

// The tab is told of changes through direct calls; the page itself is not altered. The first half
// checks that many reports lead to one reload, the second which reports raise the form banner's
// flag.
TEST_F(ContextMenuTest, AddedAndRemovedAnnotationsRefreshTheLeftPaneOnceAfterABurst)
{
    openWith("burst.pdf", 2, {kSquare, kWidget});
    tab->PDFViewDocumentDidLoaded();
    // The left pane is created some time after the document was loaded. This waits for it in steps
    // of 20 ms, at most about 2 seconds.
    for (int i = 0; i < 100 && !tab->botaViewController(); ++i)
        runEventsFor(20);
    ZQNLeftSideViewController* pane = tab->botaViewController();
    ASSERT_TRUE(pane);
    pane->leftsideType = ZQPDFSidebarType::thumbnail;
    // Reloads caused by opening the document must be over before the count is taken, or they would
    // be mistaken for the burst's.
    runEventsFor(800);
    const int before = pane->reloadCount();
    const auto square = std::vector<std::shared_ptr<TPDFAnnotation>>{annotations()[0]};
    // Three additions 100 ms apart and then a removal, about 300 ms in all. No reload may happen
    // during that time, and exactly one within the 450 ms after it. A shorter delay before the
    // reload would break the first check, a longer one the second.
    for (int i = 0; i < 3; ++i) {
        tab->PDFListViewAddAnnotations(&view(), square, page());
        runEventsFor(100);
    }
    tab->PDFListViewRemoveAnnotations(&view(), square, page());
    EXPECT_EQ(pane->reloadCount(), before);
    runEventsFor(450);
    EXPECT_EQ(pane->reloadCount(), before + 1);

    // Only an added form field raises the form banner's flag.
    ZQNAlertTipViewController* banners = tab->alertTipViewController();
    ASSERT_TRUE(banners);
    banners->isShowFormAlert = false;
    tab->PDFListViewAddAnnotations(&view(), square, page());
    EXPECT_FALSE(banners->isShowFormAlert);
    // The page's whole list includes the text field, and that one field is what raises the flag;
    // the square alone did not.
    tab->PDFListViewAddAnnotations(&view(), annotations(), page());
    EXPECT_TRUE(banners->isShowFormAlert);
}

TEST_F(ContextMenuTest, TheHighlightNoticeShowsOrRemovesTheFormBannerAndRetitlesItsButton)
{
    openWith("fields.pdf", 1, {kWidget});
    tab->PDFViewDocumentDidLoaded();
    for (int i = 0; i < 100 && !tab->alertTipViewController(); ++i)
        runEventsFor(20);
    ZQNAlertTipViewController* banners = tab->alertTipViewController();
    ASSERT_TRUE(banners);
    const auto formBannerShown = [banners] { return banners->shownAlerts().contains(banners->formComponentAlert); };
    // The banner depends on a count of the form fields that runs on after the notice. Waits for it
    // to finish, for at most about 2 seconds.
    const auto settle = [banners] {
        for (int i = 0; i < 200 && banners->isCensusPending(); ++i)
            runEventsFor(10);
    };
    const auto notice = [] {
        orlo::NotificationCenter::defaultCenter().post(ZQMainViewController::kHighlightFormFiledUpdateNotiName, nullptr);
    };
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // The setting is shared by the whole process. The loop below tries the opposite value first
    // and this one last, so the original setting is back in place at the end.
    const bool highlighting = config.enableFormFieldHighlight();

    // The banner was closed: the notice takes it away at once.
    banners->isShowFormAlert = false;
    // Checked without settle(): taking the banner away must not wait for the count of the fields.
    notice();
    EXPECT_FALSE(formBannerShown());

    // Open again with highlighting switched: the notice brings it back, its button saying what a click does now.
    banners->isShowFormAlert = true;
    for (const bool on : {!highlighting, highlighting}) {
        config.setEnableFormFieldHighlight(on);
        notice();
        settle();
        EXPECT_TRUE(formBannerShown()) << on;
        // The button names what a click will do, so its text is the opposite of the present state:
        // "Disable Highlight Effect" while highlighting is on.
        const auto record = banners->formComponentAlert->properties();
        ASSERT_TRUE(record && record->detailButtonString);
        EXPECT_EQ(*record->detailButtonString,
                  on ? QStringLiteral("Disable Highlight Effect") : QStringLiteral("Highlight Form Fields"));
    }
}

// The form banner goes when the Delete key takes the document's last field, whatever its kind
// or the annotations left beside it, and Undo brings it back with the field.
TEST_F(ContextMenuTest, TheFormBannerGoesWithTheLastFieldAndComesBackOnUndo)
{
    const std::string check = "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /AS /Off /Rect [100 100 120 120] >>";
    const std::string signature = "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sign) /Rect [100 150 250 180] >>";
    // The fields to delete stand first in each list, because the test selects the first "deleted"
    // annotations of the page. The two-field case needs both gone before the banner may go; the
    // check box case leaves a square behind, which must not keep it.
    const struct {
        const char* name;
        std::vector<std::string> annotations;
        size_t deleted;  // the fields, first on the page
    } cases[] = {
        {"the only text field", {kWidget}, 1},
        {"two fields at once", {kWidget, kWidget2}, 2},
        {"a check box beside a square", {check, kSquare}, 1},
        {"a signature field", {signature}, 1},
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWith("last field " + std::to_string(opened++) + ".pdf", 2, c.annotations);
        tab->PDFViewDocumentDidLoaded();
        for (int i = 0; i < 100 && !tab->alertTipViewController(); ++i)
            runEventsFor(20);
        ZQNAlertTipViewController* banners = tab->alertTipViewController();
        ASSERT_TRUE(banners);
        // First gives the tab 30 ms to start a new count of the fields, then waits for the count
        // to end. Asking isCensusPending() at once could find no count running yet and read the
        // old state.
        const auto formBannerShown = [banners] {
            runEventsFor(30);
            for (int i = 0; i < 200 && banners->isCensusPending(); ++i)
                runEventsFor(10);
            return banners->shownAlerts().contains(banners->formComponentAlert);
        };
        ASSERT_TRUE(formBannerShown());
        const auto all = annotations();
        view().updateActiveAnnotations({all.begin(), all.begin() + std::ptrdiff_t(c.deleted)});
        view().setFocus();
        // Goes through the page view's own key handling, so the deletion is recorded for undo. All
        // selected fields form one step: the single undo below has to bring back both fields of
        // the second case.
        QTest::keyClick(&view(), Qt::Key_Delete);
        ASSERT_EQ(annotations().size(), all.size() - c.deleted);
        EXPECT_FALSE(formBannerShown());
        ASSERT_TRUE(view().undoManager().undo());
        ASSERT_EQ(annotations().size(), all.size());
        EXPECT_TRUE(formBannerShown());
    }
}

TEST_F(ContextMenuTest, ARefusedBookmarkShowsAToastAndThePagesAreLaidOutAgain)
{
    openWith("bookmark.pdf", 1, {});
    QWidget* host = view().parentWidget();
    ASSERT_TRUE(host);
    const auto toasts = [host] { return host->findChildren<ComponentMessage*>().size(); };
    const qsizetype before = toasts();
    // None of these may raise a message: no result at all, a true result, and an integer 0, which
    // is not taken for false. Only a boolean false counts as a refusal.
    tab->addBookmarkForLeftC({});
    tab->addBookmarkForLeftC({{"result", true}});
    tab->addBookmarkForLeftC({{"result", 0}});
    EXPECT_EQ(toasts(), before);
    tab->addBookmarkForLeftC({{"result", false}});
    EXPECT_EQ(toasts(), before + 1);
}

}  // namespace

namespace {

TEST_F(ContextMenuTest, TheViewDroppingItsToolPutsTheToolbarBack)
{
    openWith("tool.pdf", 1, {});
    ZQPDFViewManager& state = *tab->viewManager();
    struct Case {
        const char* name;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode tool;
        bool autoExpand;
        bool rightSideAfter;
    };
    // Every case starts with the right side open. It stays open only for the highlight with the
    // panel setting off. The stamp closes it even so, and with the setting on the highlight closes
    // it too.
    const Case cases[] = {
        {"stamp, panel setting off", ZQPDFToolsMode::markup, ZQPDFSubToolMode::stamp, false, false},
        {"highlight, panel setting off", ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight, false, true},
        {"highlight, panel setting on", ZQPDFToolsMode::markup, ZQPDFSubToolMode::highlight, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orlo::SettingsStore::standard().setValue("settingsPanelOpenTypeKey", c.autoExpand);
        state.setToolMode(c.mode);
        state.setSubToolMode(c.tool);
        state.setMarkup_ContinueEnable(true);
        state.setShowRightSide(true);
        // Type 0 reports that the page view has dropped its tool. The tab must then clear the sub
        // tool and the continuous mode, which the view does not know about.
        tab->PDFListViewChangedAnnotationType(0);
        EXPECT_EQ(state.subToolMode(), ZQPDFSubToolMode::none);
        EXPECT_FALSE(state.markup_ContinueEnable());
        EXPECT_EQ(state.showRightSide(), c.rightSideAfter);
    }
    orlo::SettingsStore::standard().remove("settingsPanelOpenTypeKey");

    // Measuring: only the polygon and polyline areas show how to finish.
    for (const auto& [type, tip] : std::vector<std::pair<int64_t, bool>>{{18, false}, {17, false}, {19, true}, {20, true}}) {
        SCOPED_TRACE(type);
        // A message left over from the type before would make the next check pass or fail for the
        // wrong reason, so it is deleted first.
        if (ComponentMessage* shown = tab->componentMessageView())
            delete shown;
        state.setSubToolMode(ZQPDFSubToolMode::measure);
        tab->PDFListViewChangedAnnotationType(type);
        EXPECT_EQ(tab->componentMessageView() != nullptr, tip);
        EXPECT_EQ(state.subToolMode(), ZQPDFSubToolMode::measure);
    }
}

}  // namespace

namespace {

TEST_F(ContextMenuTest, AnnotationRowsAlignAndOpenTheSelectedAnnotations)
{
    // The third field stands apart from the other two, with its left edge at 300 and its lower
    // edge at 200, so both alignments have something to move. The outermost edge wins: left gives
    // 100, bottom gives 50, the lower edge of the second field.
    const std::string third = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (third) /Rect [300 200 380 230] >>";
    openWith("align.pdf", 1, {kWidget, kWidget2, third, kSquare});
    const auto all = annotations();
    ASSERT_EQ(all.size(), 4u);
    // The square comes last on the page and is left out here, so the selection holds fields only
    // and the alignment rows are offered.
    const auto fields = std::vector<std::shared_ptr<TPDFAnnotation>>(all.begin(), all.begin() + 3);
    view().setToolMode(6);
    view().updateActiveAnnotations(fields);
    rightClick();
    choose("Normal_LeftAlight");
    // Page space: y grows upwards, so a rectangle's top() is its lower edge.
    for (const auto& a : fields)
        EXPECT_NEAR(a->bounds().left(), 100, 0.01);
    rightClick();
    choose("Normal_BottomAlight");
    for (const auto& a : fields)
        EXPECT_NEAR(a->bounds().top(), 50, 0.01);

    view().setToolMode(0);
    view().updateActiveAnnotations({all[3]});
    rightClick();
    choose("Normal_Content");
    // The row opens the editor on exactly the annotation that was active, compared by identity and
    // not by content.
    EXPECT_EQ(view().editAnnotation(), all[3]);
}

}  // namespace

namespace {

TEST_F(ContextMenuTest, TheRedactionApplyButtonFollowsTheMarksLeft)
{
    openWith("redact.pdf", 2, {kRedact, kSquare});
    tab->initToolbar();
    runEventsFor(50);
    ComponentButton* apply = tab->pdfToolbarController()->redactToolbar.button(ZQRedactToolbarController::apply);
    ASSERT_TRUE(apply);
    // Keeps the annotations alive after they leave the page, so that they can still be named in
    // the reports.
    const auto all = annotations();
    view().setToolMode(9);
    // The annotation is taken off the page before the removal is reported, since the tab looks at
    // what is left. Without the square the mark remains and the button stays enabled; without the
    // mark nothing is left to apply and it is disabled.
    page()->removeAnnotation(all[1]);
    tab->PDFListViewRemoveAnnotations(&view(), {all[1]}, page());
    EXPECT_FALSE(apply->properties()->isDisabled);
    page()->removeAnnotation(all[0]);
    tab->PDFListViewRemoveAnnotations(&view(), {all[0]}, page());
    EXPECT_TRUE(apply->properties()->isDisabled);
    // Only reported, not put back on the page: a reported redaction mark is enough to enable the
    // button again.
    tab->PDFListViewAddAnnotations(&view(), {all[0]}, page());
    EXPECT_FALSE(apply->properties()->isDisabled);
    // Outside the redaction tool the button is left alone.
    view().setToolMode(0);
    tab->PDFListViewRemoveAnnotations(&view(), {all[0]}, page());
    EXPECT_FALSE(apply->properties()->isDisabled);
}

}  // namespace

namespace {

TEST_F(ContextMenuTest, SearchOutlineAndRedactionRowsReachTheirPanesAndSettings)
{
    const std::string mark = "<< /Type /Annot /Subtype /Redact /Rect [100 300 200 350] /OC [1 0 0] /IC [0 0 1] /OverlayText (Hidden) >>";
    openWith("panes.pdf", 2, {mark});

    // The sidebar's search moves into the find-and-replace window, which goes on with it.
    tab->toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::search));
    runEventsFor(30);
    ASSERT_TRUE(tab->botaViewController());
    const auto engine = tab->botaViewController()->searchViewC()->handdler();
    ASSERT_TRUE(engine);
    // The event log is shared, so it is emptied to make the first entry the one this choice
    // records.
    ZQEventManager::shared().clearEvents();
    rightClick();
    choose("Normal_Search");
    EXPECT_EQ(ZQEventManager::shared().events().value(0).action, QString("RClick_Reading_Search"));
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::none);
    EXPECT_TRUE(tab->isLeftPaneCollapsed());
    ASSERT_TRUE(tab->searchReplaceWinC());
    // Must be the same engine object as in the sidebar. That is how the window goes on with the
    // running search and does not begin a new one.
    EXPECT_EQ(tab->searchReplaceWinC()->handdler, engine);
    // The closed window is still waiting to go when the tab goes at the end: it must not touch
    // its rows, which went with the document window.
    tab->closeSearchReplaceWindow();

    // Add Outline Item opens the outline pane with a new item for the page, one undo step.
    const auto document = view().document();
    selectText();
    rightClick();
    choose("Normal_AddOutLine");
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::outline);
    EXPECT_FALSE(tab->isLeftPaneCollapsed());
    ASSERT_TRUE(document->outlineRoot());
    // Adding the item creates the root of the outline if need be. Undo removes the item but the
    // root stays, now with no children.
    ASSERT_EQ(document->outlineRoot()->numberOfChildren(), 1u);
    view().undoManager().undo();
    EXPECT_EQ(document->outlineRoot()->numberOfChildren(), 0u);

    // Searching the web for the selection opens the search address with the text as "wd",
    // encoded; an address that names no host opens nothing.
    QList<QUrl> opened;
    // The opener is shared by the whole process and refers to the local list above. It has to be
    // replaced before this test ends, which is done after the loop.
    ZQTools::setURLOpener([&](const QUrl& url) { opened.append(url); });
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    selectText();
    const QString selected = view().currentSelection()->string().value_or(QString());
    ASSERT_FALSE(selected.isEmpty());
    // Three cases: an empty string means the setting is removed and the default address applies, a
    // proper address is used as it is, and one without a host opens nothing.
    for (const QString& address : {QString(), QString("https://search.example/s"), QString("not an address")}) {
        SCOPED_TRACE(address.toStdString());
        address.isEmpty() ? store.remove(ZQMainViewController::kWebSearchAddressKey)
                          : store.setValue(ZQMainViewController::kWebSearchAddressKey, address);
        opened.clear();
        rightClick();
        choose("Normal_SearchText");
        if (address == QLatin1String("not an address")) {
            EXPECT_TRUE(opened.isEmpty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1);
        const QString base = address.isEmpty() ? ZQMainViewController::kDefaultWebSearchAddress : address;
        EXPECT_EQ(opened[0].toString(QUrl::RemoveQuery), base);
        // The query is decoded before it is compared, to show that the selected text arrives
        // whole. The check after it looks at the encoded address instead, where the spaces between
        // the words must no longer appear as such.
        EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("wd", QUrl::FullyDecoded), selected);
        EXPECT_FALSE(opened[0].toString(QUrl::FullyEncoded).contains(' '));
    }
    store.remove(ZQMainViewController::kWebSearchAddressKey);
    ZQTools::setURLOpener({});

    // The AI entries hand the selection to the sidebar's AI pane with their function.
    for (const auto& [key, type] : {std::pair{"Normal_AIRewrite", AIConfigType::rewrite},
                                    std::pair{"Normal_AIProofread", AIConfigType::proofread},
                                    std::pair{"Normal_AITranslate", AIConfigType::translate}}) {
        SCOPED_TRACE(key);
        selectText();
        rightClick();
        choose(key);
        ASSERT_TRUE(tab->botaViewController());
        EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::aiTools);
        ZQNAIToolInputView* input = tab->botaViewController()->aiViewC()->inputView();
        EXPECT_TRUE(input->isVisibleTo(tab->botaViewController()->aiViewC()));
        EXPECT_EQ(input->type(), type);
        EXPECT_EQ(input->text(), selected);
        EXPECT_EQ(tab->botaViewController()->bottomBox()->currentWidget(), tab->botaViewController()->aiViewC());
    }
    // The chat data is shared by all tabs, so what the pane was given here is cleared before the
    // AI window is tried.
    AIChatInfoManager::defaultManager().clearData();

    // The same functions in the AI tools window: it opens on the tool with the selection as its
    // input, and what the user starts there counts as started from the document. A closed window
    // goes; the next one is new.
    for (const auto& [key, type] : {std::pair{"Normal_AIWindowSummarize", AIConfigType::summarize},
                                    std::pair{"Normal_AIWindowRewrite", AIConfigType::rewrite},
                                    std::pair{"Normal_AIWindowProofread", AIConfigType::proofread},
                                    std::pair{"Normal_AIWindowTranslate", AIConfigType::translate}}) {
        SCOPED_TRACE(key);
        selectText();
        rightClick();
        choose(key);
        AINewConfigWindowController* window = AINewConfigWindowController::currentWindowController();
        ASSERT_TRUE(window && window->isVisible());
        EXPECT_EQ(window->eventLabel, "AITools_Start");
        EXPECT_EQ(window->inputView()->aiConfigType, type);
        EXPECT_EQ(window->inputView()->text(), selected);
        EXPECT_EQ(AIChatInfoManager::defaultManager().currentFilePath(), tab->document()->documentURL().value_or(QString()));
        // The last window, on translate, is left open on purpose: the toolbar step below needs an
        // open window to show that its tool is kept and only the event label changes.
        if (type != AIConfigType::translate)
            window->close();
    }
    // From the toolbar the open window keeps its tool and counts as the toolbar's.
    tab->showAITools();
    AINewConfigWindowController* window = AINewConfigWindowController::currentWindowController();
    EXPECT_EQ(window->eventLabel, "AITools_Tbr");
    EXPECT_EQ(window->inputView()->aiConfigType, AIConfigType::translate);
    window->close();
    AIChatInfoManager::defaultManager().setCurrentFilePath(QString());

    // A redaction mark's properties become the defaults of the next ones.
    orlo::SettingsStore& settings = orlo::SettingsStore::standard();
    settings.remove(ZQMainViewController::kRedactOverlayKey);
    // A text selection left from the steps above would bring up its own list, so it is dropped
    // before the mark is made active. The click at (150, 325) is the centre of the mark.
    view().setCurrentSelection(nullptr);
    view().updateActiveAnnotations({annotations().at(0)});
    rightClick({150, 325});
    choose("Redact_Default");
    EXPECT_EQ(settings.value(ZQMainViewController::kRedactOverlayKey).toString(), QString("Hidden"));
    settings.remove(ZQMainViewController::kRedactOverlayKey);
}

// A page of two paragraphs, three pictures and a rectangle in content editing.
class EditingRowsTest : public ContextMenuTest {
protected:
    void SetUp() override
    {
        // The base sets up first and installs its own prompts; they are then replaced by ones that
        // can also answer file panels. Both have to happen before the document is opened and
        // editing begins.
        ContextMenuTest::SetUp();
        orlo::DocumentController::shared().setPrompts(panels);
        open(contentedittest::contentFixture(fixtures, "editing-rows.pdf"));
        view().setScaleFactor(1);
        view().beginEditingLoadType(7);
        runEventsFor(30);
        // Collects the paths that would be shown in the file manager after an export, so that no
        // window of the system opens.
        view().setRevealFilesHandler([this](const QStringList& files) { revealed.append(files); });
    }
    // Finds the first editing record of the given kind that contains the point and wraps it as an
    // area, or returns null. Text is located by its frame, the other kinds by their clip. It is
    // looked up anew on every call, so a check made after an edit sees the present state of the
    // page.
    std::shared_ptr<TPDFEditArea> area(bool TPDFEditAreaRecord::*kind, const QPointF& inside)
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            if (record.*kind && (record.text ? record.frame : record.clip).contains(inside))
                return wrapEditAreaRecord(page(), record, record.text ? record.frame : record.clip);
        return nullptr;
    }
    // The largest picture, 100 x 50 about (100, 175), and the first paragraph.
    std::shared_ptr<TPDFEditArea> picture() { return area(&TPDFEditAreaRecord::image, {100, 175}); }
    std::shared_ptr<TPDFEditArea> paragraph() { return area(&TPDFEditAreaRecord::text, {60, 325}); }
    // The editing list over the areas, as a right click on them shows it.
    QStringList editingMenu(const TPDFEditAreaList& areas)
    {
        // The areas are made the selection of the view first; the list is then asked for at a
        // fixed point. The selection, not the point, is what the list follows.
        view().updateEditingAreas(areas);
        runEventsFor(20);
        tab->groupListMenuGroup()->menuItemArr.clear();
        tab->PDFListViewMenuItemsEditingAtPoint({100, 175}, page());
        runEventsFor(30);
        return rows(tab->groupListMenuGroup()->menuItemArr);
    }
    bool redOnTheRight()
    {
        // Tells the mirror state from the picture itself: the pixel 5 from the right edge at half
        // height has a strong red part once the picture is mirrored. Without a thumbnail the
        // answer is false.
        const auto image = std::dynamic_pointer_cast<TPDFEditImageArea>(picture());
        const QImage shown = image && image->thumbnailImage() ? *image->thumbnailImage() : QImage();
        return !shown.isNull() && shown.pixelColor(shown.width() - 5, shown.height() / 2).red() > 200;
    }
    std::shared_ptr<savingtest::PanelPrompts> panels = std::make_shared<savingtest::PanelPrompts>();
    QStringList revealed;
};

TEST_F(EditingRowsTest, PictureRowsTurnMirrorCropAndExportTheSelectedPicture)
{
    ASSERT_TRUE(picture());
    const QRectF uncut = picture()->bounds();
    struct Case {
        const char* row;
        std::function<void()> check;
    };
    // The rows run in this order on one and the same picture, each starting from what the last one
    // left. The right turn undoes the left turn, the second mirror undoes the first, and crop
    // comes last because it changes the list.
    const Case cases[] = {
        {"Edit_RotateLeft", [&] { EXPECT_NEAR(std::abs(view().getRotateWithEditImageArea(picture())), 90, 0.01); }},
        {"Edit_RotateRight", [&] { EXPECT_NEAR(view().getRotateWithEditImageArea(picture()), 0, 0.01); }},
        {"Edit_HorizontalMirror", [&] { EXPECT_TRUE(redOnTheRight()); }},
        {"Edit_HorizontalMirror", [&] { EXPECT_FALSE(redOnTheRight()); }},
        {"Edit_Crop", [&] { EXPECT_TRUE(view().isEditImage()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(editingMenu({picture()}).contains(QString(c.row)));
        choose(c.row);
        runEventsFor(20);
        c.check();
    }
    // In crop mode the list offers leaving it, with or without the cut.
    tab->groupListMenuGroup()->menuItemArr.clear();
    tab->PDFListViewMenuItemsEditingAtPoint({100, 175}, page());
    runEventsFor(30);
    EXPECT_EQ(rows(tab->groupListMenuGroup()->menuItemArr), keys("Edit_RestImage Edit_SureImage"));
    choose("Edit_RestImage");
    EXPECT_FALSE(view().isEditImage());
    // Leaving the crop by Edit_RestImage must give back the area from before it. The bounds are
    // compared with a tolerance because the picture has been turned there and back.
    EXPECT_TRUE(contentedittest::near(picture()->bounds(), uncut));

    // Export while editing saves the picture itself, in the format of the row.
    const QString saved = QString::fromStdString(fixtures.file("picture.png").string());
    // The answer of the file panel has to be queued before the row is chosen, since choosing it
    // asks for the path.
    panels->filePanels.push_back(saved);
    editingMenu({picture()});
    choose("Normal_ExportPNG");
    EXPECT_EQ(revealed, QStringList{saved});
    // The picture's own 80 x 40 pixels, not the 100 x 50 it takes up on the page: the export does
    // not render it at its shown size.
    EXPECT_EQ(QImage(saved).size(), QSize(80, 40));
}

TEST_F(EditingRowsTest, TextRowsSelectEverythingAndTakeAFontPreset)
{
    // Nothing selected: Select All takes every area of the page.
    EXPECT_EQ(editingMenu({}).value(0), "Edit_SelectAll");
    choose("Edit_SelectAll");
    // Two paragraphs, three pictures and a rectangle make six areas, so Select All is not limited
    // to one kind.
    EXPECT_EQ(view().editingAreas().size(), 6u);

    const auto text = paragraph();
    ASSERT_TRUE(text);
    const double headline = ZQEditPDFTextManager::manager().fontObject(ZQEditPDFTextFontType::h1Headline)->fontSize;
    // Makes sure the preset has something to change; if the paragraph had the headline size
    // already, the last check would prove nothing.
    ASSERT_NE(view().editingSelectionFontSizeByRangeEditArea(text), headline);
    editingMenu({text});
    choose("Edit_FontH1Name");
    EXPECT_NEAR(view().editingSelectionFontSizeByRangeEditArea(paragraph()), headline, 0.01);
}

}  // namespace

TEST_F(ContextMenuTest, TheAIRobotBesideSelectedTextOffersTheFourFunctions)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The choice to hide the robot is stored in the settings, so a value left from elsewhere would
    // keep it away. It is removed again at the end for the same reason.
    store.remove(ZQMainViewController::kAITipIconHiddenKey);
    openWith("robot.pdf", 1, {});
    EXPECT_FALSE(tab->aiTipIcon() && tab->aiTipIcon()->isVisible()) << "nothing selected, no robot";
    selectText();
    const QString selected = view().currentSelection()->string().value_or(QString());
    // The robot appears some time after the selection, hence the wait for a condition in place of
    // a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->aiTipIcon() && tab->aiTipIcon()->isVisible(); }));
    AITipIconView* icon = tab->aiTipIcon();
    EXPECT_EQ(icon->parentWidget(), &view());
    EXPECT_TRUE(view().rect().contains(icon->geometry()));
    EXPECT_EQ(icon->hoverImageName(), "pop-btn");
    // The hover is simulated by calling the button's callback, true for entering and false for
    // leaving, so the test does not depend on where the real pointer is.
    icon->clickButton->mouseMoveCallback(true);
    EXPECT_EQ(icon->hoverImageName(), "pop-btn_hover");
    icon->clickButton->mouseMoveCallback(false);
    EXPECT_EQ(icon->hoverImageName(), "pop-btn");
    ASSERT_TRUE(icon->menu());
    ASSERT_EQ(icon->menu()->actions().size(), 1);
    EXPECT_EQ(icon->menu()->actions().at(0)->data().toInt(), AITipIconView::kHideItemTag);
    EXPECT_EQ(icon->menu()->actions().at(0)->text(), "Hide AI robot icon");

    // The robot opens the chooser; the entries light in their colours and report their function.
    icon->clickButton->click();
    AITypeChooseView* chooser = tab->aiTypeChooser();
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->aiSummaryLabel->text(), "AI Summarize");
    EXPECT_EQ(chooser->aiTranslateLabel->text(), "AI Translate");
    chooser->aiRewritingBtn->mouseMoveCallback(true);
    EXPECT_TRUE(chooser->aiRewritingLabel->styleSheet().contains(
        AITypeChooseView::hoverColor(AIConfigType::rewrite, ZQAppearance::isDarkMode()).name(QColor::HexArgb)));
    EXPECT_EQ(AITypeChooseView::hoverColor(AIConfigType::rewrite, false), QColor(240, 28, 155));
    chooser->aiRewritingBtn->mouseMoveCallback(false);
    EXPECT_TRUE(chooser->aiRewritingLabel->styleSheet().contains(ZQAppearance::ZQColor_Layout_H0().name(QColor::HexArgb)));
    // A sender that is none of the entries gives no function, even when it is the chooser itself.
    EXPECT_EQ(chooser->typeOfSender(chooser), AIConfigType::none);
    EXPECT_EQ(chooser->typeOfSender(chooser->aiProofreadingBtn), AIConfigType::proofread);
    // One click has to do three things: close the chooser, open the sidebar's AI pane, and give
    // that pane the function together with the selected text.
    chooser->aiRewritingBtn->click();
    runEventsFor(30);
    EXPECT_FALSE(chooser->isVisible());
    ASSERT_TRUE(tab->botaViewController());
    EXPECT_EQ(tab->viewManager()->pdfSideBarType(), ZQPDFSidebarType::aiTools);
    ZQNAIToolInputView* input = tab->botaViewController()->aiViewC()->inputView();
    EXPECT_EQ(input->type(), AIConfigType::rewrite);
    EXPECT_EQ(input->text(), selected);
    AIChatInfoManager::defaultManager().clearData();

    // No selection, no robot; hidden from its menu, it stays away from later selections.
    view().setCurrentSelection(nullptr);
    // The icon is hidden and later shown again, not replaced, so the pointer taken above stays in
    // use for the rest of the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !icon->isVisible(); }));
    selectText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->isVisible(); }));
    // Hiding works at once and is written to the settings. That stored value, not the state of the
    // icon, is what keeps it away when text is selected again below.
    icon->menu()->actions().at(0)->trigger();
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(store.value(ZQMainViewController::kAITipIconHiddenKey).toBool());
    view().setCurrentSelection(nullptr);
    selectText();
    // There is no event to wait for when something must not happen, so the test gives the robot a
    // fixed time in which it could have appeared.
    runEventsFor(50);
    EXPECT_FALSE(icon->isVisible());
    store.remove(ZQMainViewController::kAITipIconHiddenKey);
}
