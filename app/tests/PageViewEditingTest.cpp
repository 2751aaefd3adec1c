/*
 * Exercises the editing side of TPDFListView without a user: tool modes, the active annotations,
 * adding, changing and removing with undo, overlays, default sizes, labels and page utilities.
 * Most tests build a ShownView, call the view directly and compare the calls its owner received,
 * the pixels it painted or the file it saved, which the qpdf tool reads back independently.
 * Notifications, undo steps and alerts are finished only after control returns to the event loop,
 * so drain() stands between an action and its check; edits made without a drain() between them
 * undo together. Settings, the view configuration and the kit configuration are shared, so tests
 * set the values they rely on.
 */
#include "AnnotationTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"
#include "theme/Appearance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using annotest::PageImage;
using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::ShownView;
using pageviewtest::waitFor;

namespace {

// The owner: every call in order, as text; it may refuse selections.
class RecordingOwner : public TPDFListViewDelegate {
public:
    // Heard can append to this same list, which is what makes the order between the owner's calls
    // and the notifications testable.
    QStringList calls;
    bool allowSelection = true;
    // These are strong references. A test that wants an annotation to die has to clear this list
    // first, or the owner itself keeps it alive.
    std::vector<std::shared_ptr<TPDFAnnotation>> lastActive;
    void PDFListViewChangedSelectionOrMagnification(TPDFListView*) override { calls << "selection"; }
    void PDFListViewChangedToolMode(TPDFListView*, int64_t mode) override { calls << QString("mode %1").arg(mode); }
    void PDFListViewChangedAnnotationType(TPDFListView*, int64_t type) override { calls << QString("type %1").arg(type); }
    void PDFListViewAddAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                   const std::shared_ptr<TPDFPage>&) override
    {
        calls << "add";
    }
    void PDFListViewRemoveAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                      const std::shared_ptr<TPDFPage>&) override
    {
        calls << "remove";
    }
    void PDFListViewChangeatioActiveAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>& active,
                                                bool isRight) override
    {
        calls << (isRight ? "active right" : "active");
        lastActive = active;
    }
    void PDFListViewEditAnnotation(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) override { calls << "edit"; }
    void PDFListViewAnnotationAttributeHasChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) override
    {
        calls << "attribute";
    }
    // Notes the question and answers with allowSelection, so one flag turns this owner into one
    // that vetoes selections.
    bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView*) override
    {
        calls << "may select";
        return allowSelection;
    }
};

// Names of the view's notifications as they arrive, appended to the same list as the owner's.
struct Heard {
    std::vector<orlo::ObserverToken> tokens;
    // The list is captured by reference and has to outlive the observers; the name is copied,
    // because the loop variable is gone by the time a notification arrives.
    Heard(TPDFListView& view, QStringList& into)
    {
        for (const QString& name :
             {TPDFListView::kToolModeChangeNotification, TPDFListView::kAnnotationTypeChangeNotification,
              TPDFListView::kActiveAnnotationsChangeNotification, TPDFListView::kDidAddAnnotationNotification,
              TPDFListView::kDidRemoveAnnotationNotification, TPDFListView::kSelectionChangedNotification,
              TPDFListView::kAnnotationsAttributeHasChangeNotification})
            tokens.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
                name, &view, [&into, name](const orlo::Notification&) { into << ("posted " + name); }));
    }
};

bool contains(const std::vector<std::shared_ptr<TPDFAnnotation>>& list, const TPDFAnnotation* annotation)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.get() == annotation; });
}

// Creates the annotation for the document without putting it on a page (the false), so that the
// view's own addAnnotation() can do that. The tests call annotest::make without this argument when
// the annotation should be on the page at once.
template <class Kind>
std::shared_ptr<Kind> made(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds)
{
    return annotest::make<Kind>(document, bounds, false);
}

class EditingCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mode test checks that this key is stored on first use, so no value from an earlier
        // test may be there.
        annotest::store().remove(TPDFListView::kHighlightFormFiledKey);
        // The name that addAnnotation() writes into the annotations; the add test looks for it.
        annotest::store().setValue("settingsAuthorKey", "Ann");
    }
    void TearDown() override
    {
        annotest::store().remove(TPDFListView::kHighlightFormFiledKey);
        annotest::store().remove("settingsAuthorKey");
        // Tests change the border offset and colour on this shared object, so it is replaced by a
        // fresh one.
        TPDFListViewConfig::defaultManager() = TPDFListViewConfig();
    }
    FixtureFolder folder;
};

}  // namespace

TEST(PageViewGeometryTest, OneViewPointOnThePageAtEveryZoom)
{
    ShownView shown;
    for (const double scale : {1.0, 2.0, 0.5}) {
        shown.view.setScaleFactor(scale);
        waitFor(30);
        // The width on the page shrinks as the view grows: one view point covers 0.5 page points
        // at scale 2 and 2 page points at scale 0.5.
        EXPECT_NEAR(unitWidthOnPage(shown.view, shown.page()), 1 / scale, 1e-6) << scale;
        const QRectF rect(10, 20, 30.25, 40.5);
        // The rectangle lies off whole numbers on purpose. It has to come back unchanged at these
        // zooms, so no rounding may creep in.
        const QRectF back = integralRect(shown.view, rect, shown.page());
        EXPECT_NEAR(back.x(), rect.x(), 1e-6);
        EXPECT_NEAR(back.width(), rect.width(), 1e-6);
        EXPECT_NEAR(back.y(), rect.y(), 1e-6);
    }
    // Without a page there is no conversion to make: the width is 0 and the rectangle is empty,
    // with no crash.
    EXPECT_EQ(unitWidthOnPage(shown.view, nullptr), 0);
    EXPECT_EQ(integralRect(shown.view, QRectF(1, 2, 3, 4), nullptr), QRectF());

    EXPECT_EQ(TPDFListView::borderRecctForSavePoints({}), QRectF());
    // The smallest box around the points: x runs from 2 to 5 and y from 1 to 8, giving an origin
    // of (2, 1) and a size of 3 by 7.
    EXPECT_EQ(TPDFListView::borderRecctForSavePoints({{5, 1}, {2, 8}, {4, 4}}), QRectF(2, 1, 3, 7));
    TPDFListViewConfig::defaultManager().annotationBorderOffset = 5;
    // Even for an empty list the border offset is added on all sides: an empty rectangle at the
    // origin, grown by 5, is 10 by 10 starting at (-5, -5).
    EXPECT_EQ(TPDFListView::selectionMultipleBoundsWithAnnotations({}), QRectF(-5, -5, 10, 10));
}

TEST(PageViewGeometryTest, DisplayedPageRanges)
{
    FixtureFolder folder;
    ShownView shown(TPDFDocument::createWithURL(qs(folder.makePdf("seven.pdf", 7, 200, 200))));
    TPDFListView& view = shown.view;
    struct Case {
        int64_t mode;
        bool book;
        int64_t current;
        std::pair<uint64_t, uint64_t> range;
    };
    // Each range is the first page and a count. With mode 2 the seven pages go in pairs, so page 5
    // gives {4, 2} and the last page is alone at {6, 1}. As a book, page 0 stands alone and the
    // pairs start at 1. Mode 1 shows all seven and mode 0 just the current one.
    const Case cases[] = {
        {2, false, 4, {4, 2}}, {2, false, 5, {4, 2}}, {2, false, 6, {6, 1}}, {2, true, 0, {0, 1}},
        {2, true, 1, {1, 2}},  {2, true, 2, {1, 2}},  {1, false, 3, {0, 7}}, {0, false, 3, {3, 1}},
    };
    for (const Case& c : cases) {
        view.setDisplayViewMode(c.mode);
        view.setDisplaysAsBook(c.book);
        view.setCurrentPageIndex(c.current);
        EXPECT_EQ(view.displayedPageIndexRange(), c.range) << c.mode << " " << c.book << " " << c.current;
    }
}

// --- tool modes ---

TEST_F(EditingCoreTest, ToolModeTransitions)
{
    ShownView shown(TPDFDocument::createWithURL(qs(folder.makePdf("text.pdf"))));
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    Heard heard(view, owner->calls);
    auto square = annotest::make<TPDFSquareAnnotation>(shown.document, {100, 100, 50, 50});
    // The text selection covers the whole page, so the document must contain text; otherwise the
    // test stops here.
    const auto selection = shown.page()->selectionForRect(shown.page()->bounds());
    ASSERT_TRUE(selection);

    struct Case {
        int64_t from, to;
        bool keepsTextSelection;
    };
    // The flag says whether a text selection survives the change. It does from 4 to 0, 3 to 6 and
    // 6 to 0, and is dropped on the way from 0 to 4, 4 to 3 and 0 to 1. The active annotations are
    // cleared in all six.
    const Case cases[] = {{0, 4, false}, {4, 0, true}, {4, 3, false}, {3, 6, true}, {6, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        // Brings the view to the starting mode and lets its announcements run out. The list is
        // cleared after that, so it holds nothing but what the change itself causes.
        view.setToolMode(c.from);
        drain();
        view.updateActiveAnnotations({square});
        view.setCurrentSelection(selection);
        drain();
        owner->calls.clear();
        view.setToolMode(c.to);
        // The new mode, the active annotations and the text selection are checked before drain():
        // the state changes within the call, and only the notifications come later.
        EXPECT_EQ(view.toolMode(), c.to);
        EXPECT_TRUE(view.activeAnnotations().empty());
        EXPECT_EQ(view.currentSelection() != nullptr, c.keepsTextSelection);
        drain();
        // The owner hears first; the notifications follow once the call has returned.
        const QStringList expected = {"may select", "active", "mode " + QString::number(c.to),
                                      "posted " + TPDFListView::kActiveAnnotationsChangeNotification,
                                      "posted " + TPDFListView::kToolModeChangeNotification};
        QStringList got = owner->calls;
        // How often the owner is asked for permission isn't part of this test, so the question is
        // taken out of both lists.
        got.removeAll("may select");
        // The kit announces a text selection it drops itself.
        got.removeAll("posted " + TPDFListView::kSelectionChangedNotification);
        QStringList want = expected;
        want.removeAll("may select");
        EXPECT_EQ(got, want);
    }
    // The same mode again: nothing.
    owner->calls.clear();
    view.setToolMode(1);
    drain();
    EXPECT_TRUE(owner->calls.isEmpty());

    // Leaving an area mode with an area: cleared, announced, the owner told.
    view.setToolMode(3);
    // The area belongs to the page with index 0. Leaving the mode has to reset
    // selectionPageIndex() to kNotFound and tell the owner.
    view.setAreaSelection({10, 10, 50, 50}, 0);
    drain();
    owner->calls.clear();
    view.setToolMode(0);
    drain();
    EXPECT_EQ(view.selectionPageIndex(), TPDFListView::kNotFound);
    EXPECT_TRUE(owner->calls.contains("selection"));
    EXPECT_TRUE(owner->calls.contains("posted " + TPDFListView::kSelectionChangedNotification));
    // The same change without an area: there is nothing to clear, so the owner must not hear of a
    // selection.
    view.setToolMode(3);
    drain();
    owner->calls.clear();
    view.setToolMode(0);
    drain();
    EXPECT_FALSE(owner->calls.contains("selection"));

    // Form highlighting: stored YES on first use, switched off (never on) around form mode.
    EXPECT_EQ(annotest::store().value(TPDFListView::kHighlightFormFiledKey).toBool(), true);
    // The stored setting and the kit's own switch are set to opposite values, which shows when one
    // is copied to the other: going to mode 4 leaves the switch on, and entering mode 6 turns it
    // off.
    annotest::store().setValue(TPDFListView::kHighlightFormFiledKey, false);
    TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(true);
    view.setToolMode(4);
    EXPECT_TRUE(TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
    view.setToolMode(6);
    EXPECT_FALSE(TPDFKitConfig::sharedInstance().enableFormFieldHighlight());
}

TEST_F(EditingCoreTest, AnnotationTypeTransitions)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    Heard heard(view, owner->calls);
    auto square = annotest::make<TPDFSquareAnnotation>(shown.document, {100, 100, 50, 50});

    view.setAnnotationType(6);
    drain();
    // The owner is told before the notification is posted, and nothing else is called.
    EXPECT_EQ(owner->calls, (QStringList{"type 6", "posted " + TPDFListView::kAnnotationTypeChangeNotification}));
    // The same type again still clears the active annotations.
    view.updateActiveAnnotations({square});
    view.setAnnotationType(6);
    EXPECT_TRUE(view.activeAnnotations().empty());

    // With continued adding off, a type falls back to 0 once it has been used, unless it is one of
    // those that stay.
    view.setContinueAddAnnotation(false);
    struct Case {
        int64_t type;
        int64_t after;
    };
    // Types 12, 1, 14 and 20 go back to 0, while 15, 16, 2, 102 and 201 are left as they are. A
    // new type needs a deliberate choice between the two groups.
    const Case cases[] = {{12, 0}, {1, 0}, {14, 0}, {20, 0}, {15, 15}, {16, 16}, {2, 2}, {102, 102}, {201, 201}};
    for (const Case& c : cases) {
        view.setAnnotationType(c.type);
        view.resetMarkupAnnotationType();
        EXPECT_EQ(view.annotationType(), c.after) << c.type;
    }
    // With continued adding on, type 6 stays selected as well, so several shapes can be placed in
    // a row.
    view.setContinueAddAnnotation(true);
    view.setAnnotationType(6);
    view.resetMarkupAnnotationType();
    EXPECT_EQ(view.annotationType(), 6);
}

// --- the active annotations ---

TEST_F(EditingCoreTest, ActiveAnnotations)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    Heard heard(view, owner->calls);
    auto a = annotest::make<TPDFSquareAnnotation>(shown.document, {10, 10, 20, 20});
    auto b = annotest::make<TPDFCircleAnnotation>(shown.document, {40, 10, 20, 20});
    auto note = annotest::make<TPDFTextAnnotation>(shown.document, {70, 10, 20, 20});
    // Tells whether the set was announced since the last call, and empties the list, so each check
    // below covers exactly the action in front of it.
    const auto posted = [&] {
        drain();
        const bool any = owner->calls.contains("posted " + TPDFListView::kActiveAnnotationsChangeNotification);
        owner->calls.clear();
        return any;
    };

    view.updateActiveAnnotations({a, b});
    EXPECT_TRUE(posted());
    // The single active annotation is the last one in the list.
    EXPECT_EQ(view.activeAnnotation(), b);
    view.updateActiveAnnotations({b, a});  // the same set in another order
    EXPECT_FALSE(posted());
    // Adding one that is already active is silent, like setting the same set in another order.
    view.addActiveAnnotations({a});
    EXPECT_FALSE(posted());
    // The note isn't active at this point, and the removal is announced all the same. Removing
    // therefore behaves differently from adding one that is already there.
    view.removeActiveAnnotations({note});
    EXPECT_TRUE(posted());
    view.addActiveAnnotations({note, a});
    EXPECT_TRUE(posted());
    // New entries go to the end and none is listed twice: a was already active, so only the note
    // is appended. The order of a and b also shows that the reordered set above was not taken
    // over.
    EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{a, b, note}));

    // A veto keeps the set; a single note is never refused; clearing is never refused.
    owner->allowSelection = false;
    view.updateActiveAnnotations({a});
    EXPECT_FALSE(posted());
    // After the refusal the old three stay active; the set isn't emptied or half changed.
    EXPECT_EQ(view.activeAnnotations().size(), 3u);
    view.updateActiveAnnotations({note});
    EXPECT_TRUE(posted());
    EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{note}));
    view.updateActiveAnnotations({});
    EXPECT_TRUE(posted());
    // Clearing a set that is already empty is not a change and posts nothing.
    view.updateActiveAnnotations({});
    EXPECT_FALSE(posted());
    owner->allowSelection = true;

    view.updateIsRightActiveAnnotations({a});
    drain();
    EXPECT_TRUE(owner->calls.contains("active right"));
    owner->calls.clear();
    // The set changes as usual, but the owner isn't called. It is for callers that handle the
    // owner themselves.
    view.updateActiveAnnotationsWithoutDelegate({b});
    EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{b}));
    drain();
    EXPECT_FALSE(owner->calls.contains("active"));

    // Active annotations are held weakly: one that goes drops out.
    {
        auto loose = made<TPDFSquareAnnotation>(shown.document, {1, 1, 5, 5});
        view.updateActiveAnnotations({b, loose});
        // The owner's list is the other strong reference to the loose annotation, which is on no
        // page. With it cleared, the annotation dies at the end of this block and drops out of the
        // active set.
        owner->lastActive.clear();
    }
    EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{b}));

    // Form fields and redaction marks go to the owner's editor.
    const auto forms = TPDFDocument::createWithData(annotest::pdfWithAnnotations(
        {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 30] >>"}));
    // A text field read from a document rather than made here, as editing has to recognise it by
    // its kind and pass it to the owner.
    const auto field = (*forms->pageAtIndex(0)->annotations()).front();
    owner->calls.clear();
    view.editAnnotation(field);
    EXPECT_EQ(owner->calls, QStringList{"edit"});
    // Without an argument the call returns the annotation being edited.
    EXPECT_EQ(view.editAnnotation(), field);
}

// Adding, selecting, changing modes and editing all have a step that informs the owner. This goes
// through them with no owner set, where those steps must be skipped and the undo registration must
// still happen.
TEST_F(EditingCoreTest, AViewWithoutOwnerWorks)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto square = made<TPDFSquareAnnotation>(shown.document, {10, 10, 20, 20});
    view.addAnnotation(square, shown.page());
    view.updateActiveAnnotations({square});
    view.setToolMode(4);
    view.setAnnotationType(6);
    square->setColor(QColor(255, 0, 0));
    drain();
    EXPECT_TRUE(view.undoManager().canUndo());
    view.removeAnnotation(square);
    // Removal also ends the observing that addAnnotation() began; otherwise later changes to a
    // removed annotation would still be registered for undo.
    EXPECT_FALSE(view.isObserving(*square));
    EXPECT_TRUE(shown.page()->annotations()->empty());
}

// --- adding and removing with undo ---

namespace {

// The /Subtype of each annotation the saved file's pages list, page by page.
std::vector<QStringList> subtypesInFile(const std::filesystem::path& file)
{
    // In this JSON format the "qpdf" value is an array whose second entry holds the objects, hence
    // at(1) below.
    const auto result = orlo::test::runTool({"qpdf", "--json=2", file.string()});
    const QJsonObject objects = QJsonDocument::fromJson(QByteArray::fromStdString(result.output))
                                    .object().value("qpdf").toArray().at(1).toObject();
    const QJsonArray pages = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object().value("pages").toArray();
    std::vector<QStringList> found;
    for (const auto& page : pages) {
        const QString id = page.toObject().value("object").toString();
        // A page is listed by its reference, such as "3 0 R", and the object table uses that text
        // with "obj:" in front as its key.
        const QJsonObject dict = objects.value("obj:" + id).toObject().value("value").toObject();
        QStringList kinds;
        // Expects /Annots as an array inside the page dictionary. If it were stored by reference,
        // toArray() would give an empty array and the page would seem to have no annotations.
        for (const auto& ref : dict.value("/Annots").toArray())
            kinds << objects.value("obj:" + ref.toString()).toObject().value("value").toObject().value("/Subtype").toString();
        found.push_back(kinds);
    }
    return found;
}

}  // namespace

TEST_F(EditingCoreTest, AddRemoveUndoRedoOnTurnedPages)
{
    const auto file = folder.makePdfFromPages(
        "turned.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n%%Rotate 90\n",
                       "%%MediaBox 0 0 300 400\n%%Rotate 180\n", "%%MediaBox 0 0 300 400\n%%Rotate 270\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    orlo::UndoManager& undo = view.undoManager();

    std::vector<std::shared_ptr<TPDFAnnotation>> added;
    for (uint64_t p = 0; p < 4; ++p) {
        const auto page = shown.page(p);
        // Page p is turned by p times 90 degrees, so the four pages cover all the rotations.
        ASSERT_EQ(page->rotation(), int64_t(p * 90));
        const std::vector<std::shared_ptr<TPDFAnnotation>> kinds = {
            made<TPDFSquareAnnotation>(shown.document, {20, 20, 60, 40}),
            made<TPDFCircleAnnotation>(shown.document, {100, 20, 60, 40}),
            made<TPDFTextAnnotation>(shown.document, {20, 100, 20, 20}),
            made<TPDFLineAnnotation>(shown.document, {60, 100, 80, 10}),
            made<TPDFFreeTextAnnotation>(shown.document, {20, 200, 120, 30}),
        };
        for (const auto& annotation : kinds) {
            ASSERT_TRUE(annotation);
            // Set before adding, to show below that addAnnotation() fills in author and date but
            // leaves the opacity alone.
            annotation->setOpacity(0.5);
            view.addAnnotation(annotation, page);
            EXPECT_EQ(annotation->userName(), "Ann");
            EXPECT_TRUE(annotation->modificationDate());
            EXPECT_DOUBLE_EQ(annotation->opacity(), 0.5);
            added.push_back(annotation);
        }
    }
    drain();
    EXPECT_EQ(undo.undoActionName(), "Add Note");
    // Four pages with five annotations each, and one call to the owner for each annotation.
    EXPECT_EQ(owner->calls.count("add"), 20);
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    // The order in the saved file must be the order of adding, on turned pages just as on the
    // upright one.
    const QStringList each = {"/Square", "/Circle", "/Text", "/Line", "/FreeText"};
    EXPECT_EQ(subtypesInFile(saved), (std::vector<QStringList>{each, each, each, each}));

    // One undo step takes the whole pass back; redo puts it back.
    ASSERT_TRUE(undo.undo());
    for (uint64_t p = 0; p < 4; ++p)
        EXPECT_TRUE(shown.page(p)->annotations()->empty());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(shown.page(3)->annotations()->size(), 5u);

    // Removing, and its undo.
    owner->calls.clear();
    // There are five annotations to a page, so index 0 is the square on page 0 and index 6 the
    // circle on page 1.
    view.removeAnnotation(added[0]);
    view.removeAnnotation(added[6]);
    drain();
    EXPECT_EQ(owner->calls.count("remove"), 2);
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(subtypesInFile(saved)[0], (QStringList{"/Circle", "/Text", "/Line", "/FreeText"}));
    EXPECT_EQ(subtypesInFile(saved)[1], (QStringList{"/Square", "/Text", "/Line", "/FreeText"}));
    // Both removals happened before one drain(), so a single undo brings both back.
    ASSERT_TRUE(undo.undo());
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    EXPECT_EQ(subtypesInFile(saved)[0].size(), 5);

    // Without a page: nothing, and nothing to undo.
    auto loose = made<TPDFSquareAnnotation>(shown.document, {1, 1, 5, 5});
    // The history isn't empty at this point, so the state is compared with the one before instead
    // of being expected to be false.
    const bool couldUndo = undo.canUndo();
    view.addAnnotation(loose, nullptr);
    view.removeAnnotation(loose);
    drain();
    EXPECT_EQ(undo.canUndo(), couldUndo);
}

// --- property undo ---

TEST_F(EditingCoreTest, PropertyChangesUndoAsOneEditNoteStep)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    Heard heard(view, owner->calls);
    auto square = made<TPDFSquareAnnotation>(shown.document, {10, 10, 40, 40});
    square->setColor(QColor(0, 0, 255));
    view.addAnnotation(square, shown.page());
    drain();
    // The view starts observing when it adds the annotation; that is how changes made directly on
    // the annotation reach the undo manager.
    EXPECT_TRUE(view.isObserving(*square));
    orlo::UndoManager& undo = view.undoManager();
    // Forgets the step for adding, so that the undo below meets nothing but the property changes.
    undo.removeAllActions();
    owner->calls.clear();

    // The colour is changed twice within one pass. Each change is reported, but they share one
    // undo step.
    square->setColor(QColor(255, 0, 0));
    square->setColor(QColor(0, 255, 0));
    square->setOpacity(0.25);
    drain();
    EXPECT_EQ(undo.undoActionName(), "Edit Note");
    EXPECT_EQ(owner->calls.count("attribute"), 3);
    EXPECT_EQ(owner->calls.count("posted " + TPDFListView::kAnnotationsAttributeHasChangeNotification), 3);
    ASSERT_TRUE(undo.undo());
    // Undo goes back to the blue from before the pass, not to the red in between; redo goes to the
    // final green.
    EXPECT_EQ(square->color(), QColor(0, 0, 255));
    EXPECT_DOUBLE_EQ(square->opacity(), 1);
    // All three changes were in that one step, so nothing is left to undo.
    EXPECT_FALSE(undo.canUndo());
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(square->color(), QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(square->opacity(), 0.25);

    // Equal values register nothing.
    undo.removeAllActions();
    square->setColor(QColor(0, 255, 0));
    drain();
    EXPECT_FALSE(undo.canUndo());

    // Undoing a colour of a note with no text leaves the note; undoing the text that was typed
    // into an empty note takes it away.
    auto note = made<TPDFTextAnnotation>(shown.document, {100, 100, 20, 20});
    view.addAnnotation(note, shown.page());
    drain();
    undo.removeAllActions();
    note->setColor(QColor(255, 255, 0));
    drain();
    ASSERT_TRUE(undo.undo());
    // The note still has no text, yet it stays: an undo of the colour alone must not be taken for
    // emptying the note.
    EXPECT_TRUE(note->page());
    EXPECT_EQ(shown.page()->annotations()->size(), 2u);
    // Here the undo brings back the empty text, and the view then removes the whole note. The
    // square is the one annotation left.
    note->setContents("typed");
    drain();
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(shown.page()->annotations()->size(), 1u);
}

TEST_F(EditingCoreTest, HidingNotesLeavesTheFileAlone)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto square = made<TPDFSquareAnnotation>(shown.document, {10, 10, 40, 40});
    auto note = made<TPDFTextAnnotation>(shown.document, {100, 100, 20, 20});
    view.addAnnotation(square, shown.page());
    view.addAnnotation(note, shown.page());
    // Hiding works on a display state in memory. The flags are what gets written to the file, so
    // they're compared before and after.
    const int flagsBefore = note->flags();
    view.setHideNotes(true);
    EXPECT_FALSE(note->annotationShouldDisplay());
    EXPECT_FALSE(square->annotationShouldDisplay());
    EXPECT_EQ(note->flags(), flagsBefore);
    const auto saved = folder.file("hidden.pdf");
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    const auto json = orlo::test::runTool({"qpdf", "--json=2", "--json-key=qpdf", saved.string()}).output;
    // In a PDF's /F entry, 2 means hidden and 32 means not shown on screen; 34 is both. None of
    // these may reach the file, or the notes would be hidden in other readers as well.
    EXPECT_EQ(QString::fromStdString(json).count("\"/F\": 34"), 0);
    EXPECT_EQ(QString::fromStdString(json).count("\"/F\": 32"), 0);
    view.setHideNotes(false);
    EXPECT_TRUE(note->annotationShouldDisplay());
}

// --- overlays ---

namespace {

// Paints only what the view draws over the page, on a white sheet of 300 by 400 at one pixel per
// point, so a blank spot means that no overlay was drawn there.
PageImage paintOverlays(TPDFListView& view, const std::shared_ptr<TPDFPage>& page)
{
    return annotest::painted(300, 400, 1, [&](QPainter& painter) { view.drawPage(page, &painter); });
}

}  // namespace

TEST_F(EditingCoreTest, OverlaysOnThePage)
{
    // The appearance is fixed to one of the two so that the colours can be compared exactly; the
    // last line of the test hands the choice back.
    ComponentAppearance::setApplicationAppearance(false);
    TPDFListViewConfig::defaultManager().annotationBorderOffset = 5;
    TPDFListViewConfig::defaultManager().annotationBorderColor = QColor(48, 145, 255);
    FixtureFolder files;
    ShownView shown(TPDFDocument::createWithURL(qs(files.makePdf("two.pdf", 2, 300, 400))));
    TPDFListView& view = shown.view;
    // Handles and line widths are measured in view points. At scale 1 they equal page points, and
    // the positions below can be worked out by hand.
    view.setScaleFactor(1);
    waitFor(30);
    const QColor handle(0, 51, 204), frame(48, 145, 255);
    auto a = annotest::make<TPDFSquareAnnotation>(shown.document, {50, 50, 40, 40});
    auto b = annotest::make<TPDFSquareAnnotation>(shown.document, {150, 150, 40, 40});
    auto highlight = annotest::make<TPDFMarkupAnnotation>(shown.document, {50, 300, 100, 20});

    // Two active: the combined frame with its handles around both.
    view.updateActiveAnnotations({a, b});
    // The union of the two squares runs from 50 to 190 on both axes and is 45 to 195 after growing
    // by 5. Its middle is 120, which gives the handle positions (195, 120) and (120, 45).
    PageImage two = paintOverlays(view, shown.page(0));
    EXPECT_EQ(two.at({195, 120}), handle);  // middle of the union's max-x edge, grown by 5
    EXPECT_EQ(two.at({120, 45}), handle);   // middle of its min-y edge
    EXPECT_TRUE(two.near({120, 45}, frame, 10) || two.near({110, 45}, frame, 10));

    // One active and one markup: no combined frame.
    if (highlight) {
        // Only two or more annotations that can be framed get the combined frame. A markup doesn't
        // count, which leaves one, and the corner near (195, 195) stays blank.
        view.updateActiveAnnotations({a, highlight});
        PageImage one = paintOverlays(view, shown.page(0));
        EXPECT_TRUE(one.blank({195, 195}));
    }

    // Area selection in mode 3: the page is dimmed outside, both pages show it.
    view.updateActiveAnnotations({});
    view.setToolMode(3);
    view.setAreaSelection({100, 100, 100, 100}, 0);
    PageImage area = paintOverlays(view, shown.page(0));
    EXPECT_LT(area.at({20, 20}).red(), 230);         // dimmed
    EXPECT_EQ(area.at({150, 150}), QColor(Qt::white));  // inside stays
    EXPECT_EQ(area.at({102.5, 102.5}), handle);  // the corner handle, under the frame's line
    EXPECT_TRUE(area.near({150, 100}, frame, 10));
    PageImage other = paintOverlays(view, shown.page(1));
    EXPECT_LT(other.at({150, 150}).red(), 200);       // the other page fills it darker
    // The area is set again after the mode change, since leaving an area mode clears it. In mode
    // 12 only the area's own page is dimmed; in mode 3 the other pages are darkened too.
    view.setToolMode(12);
    view.setAreaSelection({100, 100, 100, 100}, 0);
    EXPECT_TRUE(paintOverlays(view, shown.page(1)).blank({20, 20}));
    EXPECT_LT(paintOverlays(view, shown.page(0)).at({20, 20}).red(), 230);

    // A rubber band in progress: dashed, on its own page only.
    view.setToolMode(0);
    view.setMultiplSelect({20, 20, 200, 100}, shown.page(0));
    PageImage band = paintOverlays(view, shown.page(0));
    int lit = 0, gaps = 0;
    // Walks along the band's lower edge at y = 20. Finding many points in the frame colour and
    // many without it is how a dashed line is told from a solid or a missing one.
    for (double x = 30; x < 200; x += 1) {
        if (band.near({x, 20}, frame, 10))
            ++lit;
        else
            ++gaps;
    }
    EXPECT_GT(lit, 20);
    EXPECT_GT(gaps, 10);
    EXPECT_TRUE(paintOverlays(view, shown.page(1)).blank({100, 20}));
    // Takes the band away, so its lines can't get into the picture of the hover frame.
    view.setMultiplSelect({}, nullptr);

    // Hovered and not active: the dashed frame only.
    view.setHoverAnnotation(b);
    PageImage hover = paintOverlays(view, shown.page(0));
    // A selected annotation would have a handle at this corner, 5 points outside b's (150, 150).
    // Hovering must not show one, because it would invite dragging.
    EXPECT_NE(hover.at({145, 145}), handle);
    ComponentAppearance::setApplicationAppearance(std::nullopt);
}

// --- default sizes, radio groups, permissions, form-field names and sizes ---

#include "annotations/drawing/TPDFListViewUtilities.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

TEST_F(EditingCoreTest, DefaultSizesTurnWithThePage)
{
    const auto file = folder.makePdfFromPages("turns.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n%%Rotate 90\n",
                                                            "%%MediaBox 0 0 300 400\n%%Rotate 270\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    TPDFListView& view = shown.view;
    const QStringList keys = {"CDefaultAnchoredNoteWidth", "CDefaultAnchoredNoteHeight", "SKDefaultNoteWidth",
                              "SKDefaultNoteHeight", "SKFreeTextNoteFontSize", "CDefaultAnnotionLineSizeWidth",
                              "CDefaultTextFieldNoteWidth", "CDefaultTextFieldNoteHeight"};
    // The sizes come from the stored settings, so old values have to go before the built-in 16 by
    // 16 can be seen.
    annotest::clearKeys(keys);
    EXPECT_EQ(view.defaultSizeWithAnnotationType(1, shown.page(0)), QSizeF(16, 16));
    annotest::store().setValue("CDefaultAnchoredNoteWidth", 20);
    annotest::store().setValue("CDefaultAnchoredNoteHeight", 30);
    // The stored 20 by 30 comes back as 30 by 20 on a page turned by 90 degrees: the sides are
    // swapped so that the note looks the same to the reader.
    EXPECT_EQ(view.defaultSizeWithAnnotationType(1, shown.page(1)), QSizeF(30, 20));
    annotest::store().setValue("SKDefaultNoteWidth", 120);
    annotest::store().setValue("SKDefaultNoteHeight", 40);
    // Page 2 is turned by 270 degrees, so the stored 40 is now the width. The other side is not
    // the stored 120 but 13, so for this type one side has a source of its own.
    EXPECT_EQ(view.defaultSizeWithAnnotationType(3, shown.page(2)), QSizeF(40, 13));
    annotest::store().setValue("SKFreeTextNoteFontSize", 18);
    // With a font size of 18 stored, the height on the upright page is 20 and the stored height of
    // 40 is not used; the width is the stored 120.
    EXPECT_EQ(view.defaultSizeWithAnnotationType(3, shown.page(0)), QSizeF(120, 20));
    EXPECT_EQ(view.defaultSizeWithAnnotationType(4, shown.page(0)), QSizeF(172, 172));
    EXPECT_EQ(view.defaultSizeWithAnnotationType(6, shown.page(0)), QSizeF(156, 156));
    EXPECT_EQ(view.defaultSizeWithAnnotationType(7, shown.page(1)), QSizeF(160, 160));
    EXPECT_EQ(view.defaultSizeWithAnnotationType(201, shown.page(0)), QSizeF(16, 16));
    EXPECT_EQ(view.defaultSizeWithAnnotationType(205, shown.page(0)), QSizeF(14, 14));
    annotest::store().setValue("CDefaultTextFieldNoteWidth", 150);
    annotest::store().setValue("CDefaultTextFieldNoteHeight", 25);
    // A text field of 150 by 25 is swapped in the same way, to 25 by 150 on the page turned by 90
    // degrees.
    EXPECT_EQ(view.defaultSizeWithAnnotationType(102, shown.page(1)), QSizeF(25, 150));
    annotest::clearKeys(keys);

    EXPECT_EQ(fetchFormMinSizeValueViaFormType(102), QSizeF(25, 15));
    EXPECT_EQ(fetchFormMinSizeValueViaFormType(100), QSizeF(20, 20));
    // A type without a minimum, known or not, gives an empty size instead of an error.
    EXPECT_EQ(fetchFormMinSizeValueViaFormType(106), QSizeF(0, 0));
    EXPECT_EQ(fetchFormMinSizeValueViaFormType(99), QSizeF(0, 0));
    // The name is made from the current time, so only its form can be tested: date, time and one
    // to four further digits.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\d{1,4}$").match(fetchFieldName()).hasMatch())
        << fetchFieldName().toStdString();
}

TEST_F(EditingCoreTest, RadioGroupsAndPermissions)
{
    // Writes a form button with the radio flag, 32768, set. The y position keeps the buttons
    // apart, each 20 points high.
    const auto radio = [](const char* name, int y) {
        return std::string("<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (") + name + ") /Rect [10 " +
               std::to_string(y) + " 30 " + std::to_string(y + 20) + "] >>";
    };
    struct Case {
        std::vector<std::string> fields;
        int64_t index;
    };
    // The results fit a single walk through the buttons in order, starting at 1 and stepping on
    // when a name equals "Group" plus the current number. Group2, Group1, Group3 gives 2, as
    // Group2 is passed before 1 has been found. The last row isn't a radio button, so its name
    // doesn't count.
    const Case cases[] = {
        {{radio("Group1", 10), radio("Group2", 40), radio("Group3", 70)}, 4},
        {{radio("Group2", 10), radio("Group1", 40), radio("Group3", 70)}, 2},
        {{radio("Group1", 10), radio("Group1", 40)}, 2},
        {{"<< /Type /Annot /Subtype /Widget /FT /Btn /T (Group1) /Rect [10 10 30 30] >>"}, 1},
    };
    for (const Case& c : cases) {
        ShownView shown(TPDFDocument::createWithData(annotest::pdfWithAnnotations(c.fields)));
        // The annotations are read first, as the count below works on the page's buttons.
        shown.page()->annotations();
        shown.view.reloadRadioButtonIndex();
        EXPECT_EQ(shown.view.radioButtonGroupIndex(), c.index);
    }

    // Changing tools loads no page: the groups are counted when the number is first asked for,
    // from the first page with a widget on. Thirty pages, radio groups only on the last one.
    for (const bool withRadios : {false, true}) {
        const int count = 30;
        std::string kids;
        for (int i = 0; i < count; ++i)
            kids += std::to_string(3 + i) + " 0 R ";
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>"};
        // Objects are numbered in the order they are added: 1 and 2 are the catalogue and the page
        // tree, 3 to 32 the thirty pages, so the two buttons have to be 33 and 34.
        const int firstAnnotation = 3 + count;
        for (int i = 0; i < count; ++i) {
            const bool last = i == count - 1 && withRadios;
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]" +
                              (last ? " /Annots [" + std::to_string(firstAnnotation) + " 0 R " +
                                          std::to_string(firstAnnotation + 1) + " 0 R]" : std::string()) + " >>");
        }
        if (withRadios) {
            objects.push_back(radio("Group1", 10));
            objects.push_back(radio("Group2", 40));
        }
        ShownView shown(TPDFDocument::createWithData(QByteArray::fromStdString(orlo::test::pdfFromObjects(objects))));
        // loadedPageAtIndex() gives null for a page that hasn't been loaded and doesn't load it,
        // so counting leaves the number unchanged.
        const auto loaded = [&] {
            int n = 0;
            for (uint64_t i = 0; i < shown.document->pageCount(); ++i)
                n += shown.document->loadedPageAtIndex(i) != nullptr;
            return n;
        };
        // Showing the view may already have loaded some pages, so the checks compare with this
        // number rather than with 0.
        const int before = loaded();
        shown.view.setAnnotationType(1);
        shown.view.setAnnotationType(0);
        EXPECT_EQ(loaded(), before) << withRadios;
        EXPECT_EQ(shown.view.radioButtonGroupIndex(), withRadios ? 3 : 1);
        // Asking for the number loads just the last page, the one with buttons. In the document
        // without any, not a single page is loaded to find that out.
        EXPECT_EQ(loaded(), before + (withRadios ? 1 : 0)) << withRadios;
    }

    // A document that forbids assembling: no page unless the check is off; the alert is queued.
    const auto plain = folder.makePdf("plain.pdf");
    // With an empty user password the document opens normally, but assembling and annotating are
    // forbidden for anyone without the owner password.
    const auto locked = folder.encrypt(plain, "locked.pdf", "", "owner", 128, {"--assemble=n", "--annotate=n"});
    ShownView shown(TPDFDocument::createWithURL(qs(locked)));
    QStringList alerts;
    shown.view.setAlertPresenter([&](const QString& message) { alerts << message; });
    EXPECT_FALSE(shown.view.insertPage({200, 200}, 0, true, true));
    // The call returns before the alert is shown, so a message box can't block the caller or run
    // events in the middle of the operation.
    EXPECT_TRUE(alerts.isEmpty());
    drain();
    EXPECT_EQ(alerts, QStringList{"This is a secured document. Editing is not permitted."});
    EXPECT_EQ(shown.document->pageCount(), 1u);
    // With both flags false, the page goes in although the document forbids it. Callers that pass
    // false take over the check themselves.
    EXPECT_TRUE(shown.view.insertPage({200, 200}, 0, false, false));
    EXPECT_EQ(shown.document->pageCount(), 2u);
    // A negative position is refused with the check off as well, so it is tested apart from the
    // permission.
    EXPECT_FALSE(shown.view.insertPage({200, 200}, -1, false, false));
    EXPECT_FALSE(shown.view.allowsNotes());
    ShownView open(TPDFDocument::createWithURL(qs(plain)));
    EXPECT_TRUE(open.view.allowsNotes());
    EXPECT_FALSE(open.view.isCropMode());
}

// --- selection and page utilities ---

TEST_F(EditingCoreTest, SelectionUtilities)
{
    // "Hello" stands on the baseline y = 200 and "World" 40 points lower at 160, so the two lines
    // can be selected separately by rectangle.
    const auto file = folder.makePdfFromPages(
        "lines.pdf", {"%%MediaBox 0 0 300 300\nBT /Helv 20 Tf 20 200 Td (Hello) Tj 0 -40 Td (World) Tj ET\n",
                      "%%MediaBox 0 0 300 300\n"});
    const auto document = TPDFDocument::createWithURL(qs(file));
    const auto page = document->pageAtIndex(0);
    const auto both = page->selectionForRect(page->bounds());
    ASSERT_TRUE(both);
    // The line break between the two words becomes one space.
    EXPECT_EQ(PDFListViewCleanedString(*both), "Hello World");
    EXPECT_EQ(safeFirstPage(*both), page);
    EXPECT_TRUE(hasCharacters(*both));
    // A page the selection doesn't touch gives null, which lets the call serve as a test as well.
    EXPECT_EQ(safePageWithPage(*both, document->pageAtIndex(1)), nullptr);

    TPDFSelection empty;
    EXPECT_FALSE(hasCharacters(empty));
    EXPECT_EQ(PDFListViewCleanedString(empty), "");
    // An empty selection has no last character. The answer is the largest signed 64-bit value, so
    // callers have to compare with it before using the index.
    EXPECT_EQ(safeIndexOfLastCharacterOnPage(empty, page), uint64_t(std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(selectionByAddingSelections({}), nullptr);
    const auto hello = page->selectionForRect({10, 190, 100, 40});
    const auto world = page->selectionForRect({10, 150, 100, 40});
    ASSERT_TRUE(hello && world);
    const auto joined = selectionByAddingSelections({hello, world});
    // Joining changes the first selection and returns that same object, so `hello` covers both
    // words from here on. Callers that still need the first part alone have to copy it before.
    EXPECT_EQ(joined, hello);
    EXPECT_EQ(PDFListViewCleanedString(*joined), "Hello World");
    const uint64_t last = safeIndexOfLastCharacterOnPage(*hello, page);
    EXPECT_LT(last, 20u);
    EXPECT_TRUE(isEditable(*page));
    // An empty rectangle means the whole page. A partial one, as below, isn't supported and gives
    // no data.
    const auto data = pdfDataFor(*page, QRectF());
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->startsWith("%PDF"));
    EXPECT_FALSE(pdfDataFor(*page, {0, 0, 10, 10}));
}

TEST_F(EditingCoreTest, PageRegionsAsTIFF)
{
    // The left half of the page, x from 0 to 100, is blue and the rest white. The second page has
    // the same contents but is turned by 90 degrees.
    const auto file = folder.makePdfFromPages(
        "box.pdf", {"%%MediaBox 0 0 200 100\n0 0 1 rg 0 0 100 100 re f\n",
                    "%%MediaBox 0 0 200 100\n%%Rotate 90\n0 0 1 rg 0 0 100 100 re f\n"});
    const auto document = TPDFDocument::createWithURL(qs(file));
    const auto read = [](const QByteArray& data) {
        QBuffer buffer;
        buffer.setData(data);
        // The format is named, so the data must really be TIFF and isn't guessed. The reader opens
        // the buffer itself.
        QImageReader reader(&buffer, "TIFF");
        return reader.read();
    };
    auto page = document->pageAtIndex(0);
    // In contrast to pdfDataFor(), an empty rectangle gives no data here; the whole page has to be
    // asked for by its box.
    EXPECT_TRUE(PDFListViewTIFFDataFor(*page, QRectF()).isEmpty());
    const QImage whole = read(PDFListViewTIFFDataFor(*page, page->boundsForBox(kTPDFDisplayBoxCropBox)));
    ASSERT_FALSE(whole.isNull());
    // The picture has one pixel per point, so page positions can be used as pixel positions below.
    EXPECT_EQ(whole.size(), QSize(200, 100));
    EXPECT_EQ(whole.pixelColor(50, 50).blue(), 255);
    EXPECT_EQ(whole.pixelColor(150, 50), QColor(Qt::white));
    // The right half only: white.
    const QImage right = read(PDFListViewTIFFDataFor(*page, {100, 0, 100, 100}));
    EXPECT_EQ(right.size(), QSize(100, 100));
    EXPECT_EQ(right.pixelColor(50, 50), QColor(Qt::white));

    // A turned page is shown 100 wide and 200 high; page space maps onto it.
    auto turned = document->pageAtIndex(1);
    const QTransform toShown = PDFListViewRotationTransform(*turned);
    // Turning the page clockwise moves its lower right corner to the lower left, so (200, 0)
    // becomes the origin of the page as shown.
    EXPECT_EQ(toShown.map(QPointF(200, 0)), QPointF(0, 0));
    EXPECT_EQ(PDFListViewImageForBox(*turned, kTPDFDisplayBoxMediaBox).size(), QSize(100, 200));
    // The rectangle is in the page's own space, before turning. All blue in the result means it
    // was carried through the rotation; taken as shown coordinates it would cover another part.
    const QImage blue = read(PDFListViewTIFFDataFor(*turned, {0, 0, 100, 100}));
    ASSERT_FALSE(blue.isNull());
    EXPECT_EQ(blue.size(), QSize(100, 100));
    EXPECT_EQ(blue.pixelColor(50, 50).blue(), 255);
    EXPECT_LT(blue.pixelColor(50, 50).red(), 10);
}

TEST_F(EditingCoreTest, RestackingMovesTheEntryAndKeepsReplies)
{
    // Objects 4 to 8: a square with a reply (5), a circle, a square and a note.
    const QByteArray pdf = annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /NM (first) >>",
        "<< /Type /Annot /Subtype /Text /Rect [10 60 30 80] /IRT 4 0 R /Contents (reply) >>",
        "<< /Type /Annot /Subtype /Circle /Rect [60 10 100 50] >>",
        "<< /Type /Annot /Subtype /Square /Rect [110 10 150 50] /NM (second) >>",
        "<< /Type /Annot /Subtype /Text /Rect [160 10 180 30] >>",
    });
    folder.writeFile("replies.pdf", pdf.toStdString());
    ShownView shown(TPDFDocument::createWithURL(qs(folder.file("replies.pdf"))));
    TPDFListView& view = shown.view;
    const auto page = shown.page();
    ASSERT_TRUE(page->annotations());
    const auto list = *page->annotations();
    // Five entries are in the file but four in the list: the reply isn't counted as an annotation
    // of its own. Positions in this list therefore differ from those in the file.
    ASSERT_EQ(list.size(), 4u);
    const auto first = list[0];

    const auto saved = folder.file("restacked.pdf");
    // Saves, lets qpdf check the structure and returns the kinds in file order, so the order is
    // tested as another program would read it.
    const auto order = [&] {
        EXPECT_TRUE(shown.document->writeToURL(qs(saved)));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        return subtypesInFile(saved).front();
    };
    // Position 2 counts in the list of four: circle, square, first, note. The reply keeps its
    // place in the file and now comes first there, which explains the leading /Text below.
    view.moveAnnotationOnPage(page, first, 2);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 2);
    EXPECT_EQ(order(), (QStringList{"/Text", "/Circle", "/Square", "/Square", "/Text"}));
    // The reply is still there and still answers the square.
    const auto json = QString::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output);
    // The reply points at the square by its object number, so moving must shift the existing entry
    // and not create a new object.
    EXPECT_TRUE(json.contains("\"/IRT\": \"4 0 R\""));
    // The JSON output may write the text in either of these two forms.
    EXPECT_TRUE(json.contains("(reply)") || json.contains("u:reply"));

    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 0);
    // The square is under the circle again; the reply's entry stays where the moves left it.
    const QStringList back = order();
    EXPECT_EQ(back.size(), 5);
    // Only the relative order is checked after the undo, as the square needn't return to its exact
    // place around the reply.
    EXPECT_LT(back.indexOf("/Square"), back.indexOf("/Circle"));

    // Forward, backward, front and back; the top one forward changes nothing but is undoable.
    view.bringAnnotationFront(first, page);
    // The top is the last place, index 3 of four, because later entries are painted over earlier
    // ones.
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 3);
    drain();
    view.bringAnnotationForward(first, page);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 3);
    drain();
    EXPECT_TRUE(view.undoManager().canUndo());
    view.sendAnnotationBackward(first, page);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 2);
    view.sendAnnotationBack(first, page);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 0);
    // A negative position is ignored and the order stays as it is. The count below shows that no
    // move lost or doubled an entry.
    view.moveAnnotationOnPage(page, first, -1);
    EXPECT_EQ(page->getHierarchyIndexWithAnnotation(first), 0);
    EXPECT_EQ(page->annotations()->size(), 4u);
}

namespace {

// Paints only what the view adds on top for one annotation, at two pixels per point on white, so
// inkBox() can measure it.
PageImage paintLabel(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return annotest::painted(300, 300, 2, [&](QPainter& painter) { view.drawTopAnnotation(annotation, &painter); });
}

// The box holding every pixel that is not white, in page points.
QRectF inkBox(const PageImage& image)
{
    // Starts with the limits crossed over, so the first coloured pixel sets all four. If none is
    // found, maxX is still -1 and the box is null.
    int minX = image.image.width(), minY = image.image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.image.height(); ++y)
        for (int x = 0; x < image.image.width(); ++x)
            if (image.image.pixelColor(x, y) != QColor(Qt::white)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // Pixel rows count downwards and page points upwards, so the lower edge comes from the largest
    // row. With 600 rows at scale 2, ink in rows 480 to 559 gives y = (600 - 559 - 1) / 2 = 20 and
    // a height of 40.
    const double s = image.scale, h = image.image.height();
    return QRectF(minX / s, (h - maxY - 1) / s, (maxX - minX + 1) / s, (maxY - minY + 1) / s);
}

}  // namespace

TEST_F(EditingCoreTest, LabelsOverFieldsAndLinks)
{
    const auto document = TPDFDocument::createWithData(annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name#1) /Rect [20 200 220 230] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (turned) /Rect [20 20 50 180] /MK << /R 90 >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 20 260 60] /Dest [3 0 R /XYZ 0 792 0] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 80 260 120] >>",
    }));
    ShownView shown(document);
    TPDFListView& view = shown.view;
    const auto list = *shown.page()->annotations();
    ASSERT_EQ(list.size(), 4u);
    // Colour for required fields would be counted as ink, so it's off and the label is all there
    // is to measure.
    TPDFKitConfig::sharedInstance().setIsShowFormRequiredFlagColor(false);

    // Outside form mode, or with names off, no label.
    EXPECT_TRUE(inkBox(paintLabel(view, list[0])).isNull());
    view.setToolMode(6);
    // Two conditions must hold for a field label: form mode 6 and this switch.
    view.setShowFormFieldName(true);
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    const QRectF flat = inkBox(paintLabel(view, list[0]));
    ASSERT_FALSE(flat.isNull());
    // Only the part before "#", centred in the field, wider than high.
    EXPECT_NEAR(flat.center().x(), 120, 3);
    EXPECT_NEAR(flat.center().y(), 215, 3);
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_LT(flat.width(), 60);
    // A field turned by 90 degrees: its label runs up the field.
    EXPECT_EQ(list[1]->annotationRotation(), 90);
    const QRectF turned = inkBox(paintLabel(view, list[1]));
    ASSERT_FALSE(turned.isNull());
    EXPECT_GT(turned.height(), turned.width());
    // The turned field is 30 wide and 160 high with its centre at (35, 100); the label is centred
    // there and taller than wide.
    EXPECT_NEAR(turned.center().x(), 35, 3);
    EXPECT_NEAR(turned.center().y(), 100, 3);

    // Links while links are edited: the tinted area and its target.
    EXPECT_TRUE(inkBox(paintLabel(view, list[2])).isNull());
    view.setToolMode(8);
    view.setAnnotationType(2);
    const PageImage link = paintLabel(view, list[2]);
    // The tint covers exactly the link's rectangle, so the target's text must stay within it; a
    // longer one mustn't run out over the page.
    EXPECT_EQ(inkBox(link), QRectF(100, 20, 160, 40));
    int whitish = 0;
    // Half a point is one pixel at this scale, so the row through the middle is read without gaps.
    // Blue is tested along with red so that the tint itself isn't taken for white.
    for (double x = 100; x < 260; x += 0.5)
        whitish += link.at({x, 40}).red() > 240 && link.at({x, 40}).blue() > 240 ? 1 : 0;
    EXPECT_GT(whitish, 5);  // the text, white over the tint
    // This link has no target. It gets the same tint, so it can still be found and edited.
    EXPECT_EQ(inkBox(paintLabel(view, list[3])), QRectF(100, 80, 160, 40));
}

TEST_F(EditingCoreTest, EachCreatableTypeOnTurnedPages)
{
    const auto file = folder.makePdfFromPages(
        "four.pdf", {"%%MediaBox 0 0 300 400\n", "%%MediaBox 0 0 300 400\n%%Rotate 90\n",
                     "%%MediaBox 0 0 300 400\n%%Rotate 180\n", "%%MediaBox 0 0 300 400\n%%Rotate 270\n"});
    ShownView shown(TPDFDocument::createWithURL(qs(file)));
    TPDFListView& view = shown.view;
    annotest::clearKeys({"CDefaultAnchoredNoteWidth", "CDefaultAnchoredNoteHeight"});
    // Several types can share one kind in the file: 4 and 5 are both lines, and 3 and 207 both
    // free text. The order of this table is the order expected in the saved file.
    const std::pair<int64_t, const char*> types[] = {{1, "/Text"},  {2, "/Link"},   {3, "/FreeText"}, {4, "/Line"},
                                                     {5, "/Line"},  {6, "/Square"}, {7, "/Circle"},   {19, "/Polygon"},
                                                     {20, "/PolyLine"}, {201, "/Stamp"}, {207, "/FreeText"}};
    QStringList expected;
    for (const auto& [type, subtype] : types)
        expected << subtype;
    for (uint64_t p = 0; p < 4; ++p) {
        for (const auto& [type, subtype] : types) {
            // The null argument means no text selection, so the rectangle alone decides the place.
            const auto annotation = view.addAnnotationWithType(type, nullptr, shown.page(p), {40, 40, 80, 60});
            EXPECT_TRUE(annotation) << type << " on page " << p;
        }
    }
    // Types placed by their own tools, and markups without a selection: none.
    for (const int64_t type : {0, 8, 12, 13, 14, 16, 100, 208})
        EXPECT_FALSE(view.addAnnotationWithType(type, nullptr, shown.page(0), {40, 40, 80, 60})) << type;

    // A note placed with a click gets its default size around the point; one near the corner is
    // moved inwards first.
    const auto note = view.addAnnotationWithType(1, nullptr, shown.page(0), {100, 100, 0, 0});
    ASSERT_TRUE(note);
    EXPECT_EQ(note->bounds().size(), QSizeF(16, 16));
    EXPECT_EQ(note->bounds().center(), QPointF(100, 100));
    const auto corner = view.addAnnotationWithType(1, nullptr, shown.page(0), {295, 395, 0, 0});
    // The click at (295, 395) is first moved in to 300 - 16 = 284 and 400 - 16 = 384. Centring
    // then takes off another 8, which gives (276, 376).
    EXPECT_EQ(corner->bounds(), QRectF(276, 376, 16, 16));  // (284, 384) and then centred
    // A rectangle that is too large is cut to the outer size before it is moved: the height goes
    // from 500 to 400 with y at 0, and x from 290 to 270 so that the width of 30 fits.
    EXPECT_EQ(TPDFListView::fitRectInsideRect({290, 10, 30, 500}, {0, 0, 300, 400}), QRectF(270, 0, 30, 400));

    const auto saved = folder.file("created.pdf");
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    const auto pages = subtypesInFile(saved);
    ASSERT_EQ(pages.size(), 4u);
    // Page 0 is left out because it also holds the two clicked notes, so its list is longer than
    // the table.
    for (uint64_t p = 1; p < 4; ++p)
        EXPECT_EQ(pages[p], expected) << p;

    // All of one pass is one undo step; undone, the file has none of them; redone, all again.
    ASSERT_TRUE(view.undoManager().undo());
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    for (const auto& kinds : subtypesInFile(saved))
        EXPECT_TRUE(kinds.isEmpty());
    ASSERT_TRUE(view.undoManager().redo());
    ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
    EXPECT_EQ(subtypesInFile(saved)[3], expected);
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
}

TEST_F(EditingCoreTest, TheNoteEditorAndTheKitHooks)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    std::vector<std::shared_ptr<TPDFAnnotation>> shownFor;
    // Takes the place of the editor window, so nothing opens during the test. The anchor is the
    // area the window would be attached to and may not be empty.
    view.setNoteEditorPresenter([&](TPDFListView&, const std::shared_ptr<TPDFAnnotation>& a, const QRectF& anchor) {
        shownFor.push_back(a);
        EXPECT_FALSE(anchor.isEmpty());
    });
    auto note = made<TPDFTextAnnotation>(shown.document, {50, 50, 20, 20});
    auto square = made<TPDFSquareAnnotation>(shown.document, {100, 50, 40, 40});
    view.addAnnotation(note, shown.page());
    view.addAnnotation(square, shown.page());
    drain();
    // Forgets the steps for adding, so the undo below belongs to the closing of the editor.
    view.undoManager().removeAllActions();

    view.editAnnotation(note);
    ASSERT_EQ(shownFor.size(), 1u);
    EXPECT_TRUE(view.isNoteEditorShown());
    // Made active first, to show that a note removed on closing also leaves the active set and no
    // dead entry is kept there.
    view.updateActiveAnnotations({note});
    // Closing a text note's editor with no text removes the note, and undo brings it back.
    view.noteEditorWillClose(note, "");
    EXPECT_FALSE(view.isNoteEditorShown());
    EXPECT_FALSE(note->page() && contains(*shown.page()->annotations(), note.get()));
    EXPECT_TRUE(view.activeAnnotations().empty());
    drain();
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(shown.page()->annotations()->size(), 2u);

    view.editAnnotation(note);
    view.noteEditorWillClose(note, "kept");
    EXPECT_EQ(note->contents(), "kept");
    view.editAnnotation(square);
    view.noteEditorWillClose(square, "");
    // The rule about empty text is for text notes. A square is worth keeping without any, so it
    // only gets the empty contents.
    EXPECT_EQ(square->contents(), "");
    EXPECT_EQ(shown.page()->annotations()->size(), 2u);
    // The view showed its own editor for both kinds, so the owner was never asked to edit.
    EXPECT_EQ(owner->calls.count("edit"), 0);

    // The kit's questions.
    EXPECT_TRUE(view.mouseDownIsClickAnnotationWithPoint({}, shown.page()));
    view.setAnnotationType(6);
    EXPECT_FALSE(view.mouseDownIsClickAnnotationWithPoint({}, shown.page()));
    EXPECT_FALSE(view.isSuportDrawHidenWidget());
    EXPECT_TRUE(view.isSupportSelSelectionWithEvent(nullptr));
    // This flag works once: the next question is answered with false and resets it, and the one
    // after that gets true again.
    view.setIsClickNotSelection(true);
    EXPECT_FALSE(view.isSupportSelSelectionWithEvent(nullptr));
    EXPECT_TRUE(view.isSupportSelSelectionWithEvent(nullptr));
    view.setToolMode(6);
    EXPECT_TRUE(view.isSuportDrawHidenWidget());
    // In form mode the answer is false without the flag, as dragging there is for the fields.
    EXPECT_FALSE(view.isSupportSelSelectionWithEvent(nullptr));
}

TEST_F(EditingCoreTest, ToolTipAreasAndSelectionColours)
{
    // One annotation for each outcome: a note, a link with an address and a link without a target.
    const auto document = TPDFDocument::createWithData(annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Text /Rect [20 300 40 320] >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 300 200 330] /A << /S /URI /URI (https://example.org) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [100 100 200 130] >>",
    }));
    ShownView shown(document);
    TPDFListView& view = shown.view;
    const auto list = *shown.page()->annotations();
    ASSERT_EQ(list.size(), 3u);
    // The areas are kept in view coordinates, so the middle of the bounds has to be converted
    // before asking.
    const auto centreOf = [&](const std::shared_ptr<TPDFAnnotation>& a) {
        return view.convertRectFromPage(a->bounds(), shown.page()).center();
    };
    struct Case {
        int64_t mode;
        bool link;
    };
    // The note has its area in all five modes and the link without a target in none. The other
    // link has one in modes 0, 1 and 4, but not in 3 and 6.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{4, true}, Case{3, false}, Case{6, false}}) {
        view.setToolMode(c.mode);
        // The areas aren't looked up from the current mode when asked; they are rebuilt here, so
        // this has to follow the change of mode.
        view.resetPDFToolTipRects();
        EXPECT_EQ(view.toolTipAnnotationAtPoint(centreOf(list[0])), list[0]) << c.mode;
        EXPECT_EQ(view.toolTipAnnotationAtPoint(centreOf(list[1])) == list[1], c.link) << c.mode;
        EXPECT_EQ(view.toolTipAnnotationAtPoint(centreOf(list[2])), nullptr) << c.mode;
    }
    view.removePDFToolTipRects();
    EXPECT_EQ(view.toolTipAnnotationAtPoint(centreOf(list[0])), nullptr);

    // The highlight tool shows a new text selection in the highlight colour at 70 %.
    annotest::store().setValue("SKHighlightNoteColor", "#FFE500FF");
    view.setToolMode(4);
    view.setAnnotationType(8);
    auto selection = std::make_shared<TPDFSelection>();
    // The colour is set on the selection object that is passed in, so the caller sees it there
    // afterwards.
    view.setCurrentSelection(selection);
    ASSERT_TRUE(selection->color());
    EXPECT_EQ(selection->color()->rgb(), QColor(255, 229, 0).rgb());
    EXPECT_NEAR(selection->color()->alphaF(), 0.7, 0.01);
    annotest::store().remove("SKHighlightNoteColor");

    // Highlighting search results drops the active annotations.
    view.updateActiveAnnotations({list[0]});
    view.setHighlightedSelections({});
    EXPECT_TRUE(view.activeAnnotations().empty());
}

TEST_F(EditingCoreTest, RedactionMarksRepeatedOverPages)
{
    // Objects are numbered by their place, from 1. The mark is object 6 and sits on the middle
    // page, object 4.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [6 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
        "<< /Type /Annot /Subtype /Redact /Rect [20 20 120 40] /QuadPoints [20 40 120 40 20 20 120 20]"
        " /IC [0 0 0] /OverlayText (gone) /T (Ann) >>",
    };
    folder.writeFile("redact.pdf", orlo::test::pdfFromObjects(objects));
    ShownView shown(TPDFDocument::createWithURL(qs(folder.file("redact.pdf"))));
    TPDFListView& view = shown.view;
    const auto template_ = (*shown.page(1)->annotations()).front();
    // Pages are counted from 1 here, unlike in shown.page(): 1, 2 and 3 are the indexes 0, 1 and
    // 2. Page 2 already holds the template and gets no copy, and page 9 doesn't exist and is
    // skipped.
    view.redactAddAnnotationPages({1, 2, 3, 9}, {template_});
    EXPECT_EQ(shown.page(0)->annotations()->size(), 1u);
    EXPECT_EQ(shown.page(1)->annotations()->size(), 1u);
    EXPECT_EQ(shown.page(2)->annotations()->size(), 1u);
    const auto saved = folder.file("redacted.pdf");
    // Checks the saved file rather than the list in memory. An ASSERT leaves just this function,
    // so the test goes on to its next step.
    const auto check = [&](const std::vector<QStringList>& expected) {
        ASSERT_TRUE(shown.document->writeToURL(qs(saved)));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        EXPECT_EQ(subtypesInFile(saved), expected);
    };
    check({{"/Redact"}, {"/Redact"}, {"/Redact"}});
    const auto json = QString::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output);
    // The copies have to carry the overlay text and the marked areas too, not just the rectangle:
    // one of each for the template and its two copies.
    EXPECT_EQ(json.count("\"/OverlayText\""), 3);
    EXPECT_EQ(json.count("\"/QuadPoints\""), 3);

    ASSERT_TRUE(view.undoManager().undo());
    // Undo takes the two copies away and leaves the template, which was in the file before. Doing
    // it again after a redo shows that the step can be repeated.
    check({{}, {"/Redact"}, {}});
    ASSERT_TRUE(view.undoManager().redo());
    check({{"/Redact"}, {"/Redact"}, {"/Redact"}});
    ASSERT_TRUE(view.undoManager().undo());
    check({{}, {"/Redact"}, {}});
}

#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "pdfview/TPDFListHoverAnnotationViewController.h"

#include <QLabel>

TEST_F(EditingCoreTest, HoverHintAndFinishingClickBuiltShapes)
{
    ShownView shown;
    TPDFListView& view = shown.view;
    auto owner = std::make_shared<RecordingOwner>();
    view.setPdfListViewDelegate(owner);
    auto note = made<TPDFTextAnnotation>(shown.document, {50, 50, 20, 20});
    view.addAnnotation(note, shown.page());
    QStringList lines;
    // Twenty lines, more than the hint shows, so that the cut after 16 lines can be seen.
    for (int i = 0; i < 20; ++i)
        lines << QString("line %1").arg(i);
    note->setContents(lines.join('\n'));

    view.showHUDHint(note);
    ASSERT_TRUE(view.hoverPopOver());
    auto* hint = qobject_cast<TPDFListHoverAnnotationViewController*>(view.hoverPopOver());
    ASSERT_TRUE(hint);
    // Sixteen lines have fifteen breaks between them; the first line below shows that the end was
    // cut and not the beginning.
    EXPECT_EQ(hint->contentLabel()->text().count('\n'), 15);  // 16 lines
    EXPECT_TRUE(hint->contentLabel()->text().startsWith("line 0\n"));
    view.hidenHUDHint();
    EXPECT_FALSE(view.hoverPopOver());
    // No hint while the note editor is up.
    view.setNoteEditorPresenter([](TPDFListView&, const std::shared_ptr<TPDFAnnotation>&, const QRectF&) {});
    view.editAnnotation(note);
    view.showHUDHint(note);
    EXPECT_FALSE(view.hoverPopOver());
    // Closes the editor again. Its open state would otherwise go on suppressing hints.
    view.noteEditorWillClose(note, "text");

    // A polygon finished without its three points goes; a polyline stays.
    auto polygon = made<TPDFPolygonAnnotation>(shown.document, {100, 100, 50, 50});
    auto polyline = made<TPDFPolylineAnnotation>(shown.document, {200, 100, 50, 50});
    // Both shapes go straight onto the page, as if they had been built up by clicks, and are then
    // handed to the view as unfinished.
    shown.page()->addAnnotation(polygon);
    shown.page()->addAnnotation(polyline);
    // The second argument is the number of points set so far. Two are too few for a polygon, so
    // finishing removes it and selects nothing.
    view.setClickPolygonAnnotation(polygon, 2);
    view.endMeasureModeAddAnnotation(true);
    // A negative index means that the annotation is no longer on the page.
    EXPECT_LT(shown.page()->getHierarchyIndexWithAnnotation(polygon), 0);
    EXPECT_TRUE(view.activeAnnotations().empty());
    EXPECT_FALSE(view.clickPolygonAnnotation());
    // A polyline has no such minimum: even with one point it stays, and it becomes the active
    // annotation.
    view.setClickPolylineAnnotation(polyline, 1);
    view.endMeasureModeAddAnnotation(true);
    EXPECT_GE(shown.page()->getHierarchyIndexWithAnnotation(polyline), 0);
    EXPECT_EQ(view.activeAnnotations(), (TPDFListView::AnnotationList{polyline}));
    // A type change finishes one without selecting it.
    view.setClickPolylineAnnotation(polyline, 3);
    // The unfinished shape has to be let go here, or later clicks would go on adding points to it
    // under the new type.
    view.setAnnotationType(20);
    EXPECT_FALSE(view.clickPolylineAnnotation());
    EXPECT_TRUE(view.activeAnnotations().empty());
}

#include <QKeyEvent>

TEST(PlatformExtensionsTest, BitmapsAndKeys)
{
    bool drawn = false;
    const QImage image = imagePDFListViewRepWithSize({10, 10}, 2, [&](QPainter* p, const QRectF& r) {
        drawn = true;
        // The drawing code is given points, 10 by 10, although the bitmap has 20 by 20 pixels. The
        // red in the last pixel, (19, 19), shows that the painter was scaled to match.
        EXPECT_EQ(r, QRectF(0, 0, 10, 10));
        p->fillRect(r, Qt::red);
    });
    EXPECT_TRUE(drawn);
    EXPECT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(10, 10));
    EXPECT_EQ(image.pixelColor(19, 19), QColor(Qt::red));
    drawn = false;
    // A size that isn't a number gives a null image, and the drawing code isn't called, so it
    // never sees such a rectangle.
    EXPECT_TRUE(imagePDFListViewRepWithSize({NAN, 10}, 2, [&](QPainter*, const QRectF&) { drawn = true; }).isNull());
    EXPECT_FALSE(drawn);

    const QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("é"));
    // The result is the first byte of the UTF-8 text, not the character: "é" is C3 A9 there, while
    // its code point would be E9. Comparisons with this value therefore work for ASCII keys.
    EXPECT_EQ(PDFListViewFirstCharacter(accented), 0xC3);
    const QKeyEvent none(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // A key that produces no text, such as Shift alone, gives 0.
    EXPECT_EQ(PDFListViewFirstCharacter(none), 0);
}
