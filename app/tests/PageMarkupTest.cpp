// Text markup and redaction on a page of three lines of text, with synthetic mouse events; the
// app's redaction marks and their defaults.
#include "PageViewTestSupport.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "fonts/TPDFFont.h"
#include "navigation/TPDFDestination.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "support/FixtureFolder.h"
#include "text/TPDFSelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace pageviewtest;
using orlo::test::FixtureFolder;
using Redact = TPDFRedactAnnotationExtension;

namespace {

// Three lines of 12-point Helvetica on a 300 × 400 page, baselines at 350, 330 and 310.
std::string threeLines()
{
    const std::string content = "BT /F1 12 Tf 40 350 Td (Alpha beta gamma delta) Tj 0 -20 Td (Epsilon zeta eta theta) Tj "
                                "0 -20 Td (Iota kappa lambda mu) Tj ET";
    return orlo::test::pdfFromObjects(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
}

struct TextPage {
    FixtureFolder folder;
    std::unique_ptr<ShownView> shown;
    std::unique_ptr<PagePointer> pointer;

    TextPage()
    {
        folder.writeFile("lines.pdf", threeLines());
        shown = std::make_unique<ShownView>(TPDFDocument::createWithURL(qs(folder.file("lines.pdf"))));
        pointer = std::make_unique<PagePointer>(PagePointer{shown->view, shown->page()});
    }
    TPDFListView& view() { return shown->view; }
    std::shared_ptr<TPDFPage> page() { return shown->page(); }
    std::vector<std::shared_ptr<TPDFAnnotation>> annotations()
    {
        return page()->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>());
    }
    // From the first letter of the first line to the last letter of the third.
    void dragOverThreeLines() { pointer->drag({41, 354}, {150, 314}); }
    // The annotations of the saved file as qpdf reads them, after `qpdf --check` passed.
    QJsonArray savedAnnotations()
    {
        const auto saved = folder.file("saved.pdf");
        EXPECT_TRUE(shown->document->writeToURL(qs(saved)));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        const auto json = QJsonDocument::fromJson(
            QByteArray::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output));
        const QJsonObject objects = json.object().value("qpdf").toArray().at(1).toObject();
        QJsonArray found;
        for (const auto& pageRef : json.object().value("pages").toArray()) {
            const QJsonObject dict =
                objects.value("obj:" + pageRef.toObject().value("object").toString()).toObject().value("value").toObject();
            for (const auto& ref : dict.value("/Annots").toArray())
                found.append(objects.value("obj:" + ref.toString()).toObject().value("value").toObject());
        }
        return found;
    }
};

QRectF boundsOfQuad(const std::vector<QPointF>& points, size_t quad)
{
    if (points.size() < 4 * quad + 4)
        return {};
    double x0 = points[4 * quad].x(), x1 = x0, y0 = points[4 * quad].y(), y1 = y0;
    for (size_t i = 4 * quad; i < 4 * quad + 4; ++i) {
        x0 = std::min(x0, points[i].x());
        x1 = std::max(x1, points[i].x());
        y0 = std::min(y0, points[i].y());
        y1 = std::max(y1, points[i].y());
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

struct ClearedRedactionDefaults {
    const QStringList keys{"CAnnotationRedactBorderColor", "ZQPDFAnnotationRedactFillColor", "ZQPDFAnnotationRedactFontColor",
                           "CAnnotationRedactOverlayString", "ZQPDFAnnotationRedactFontSize",
                           "ZQPDFAnnotationRedactTextAlignment"};
    ClearedRedactionDefaults() { annotest::clearKeys(keys); }
    ~ClearedRedactionDefaults() { annotest::clearKeys(keys); }
};

// The one mark the redaction tool makes over the three lines, in white-out or not; none when it
// made another number of annotations.
std::shared_ptr<TPDFRedactAnnotation> redactionOverThreeLines(TextPage& shown, bool white)
{
    shown.view().setToolMode(9);
    shown.view().setIsRedactWhite(white);
    shown.dragOverThreeLines();
    drain();
    const auto annotations = shown.annotations();
    EXPECT_EQ(annotations.size(), 1u);
    return annotations.size() == 1 ? std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotations.front()) : nullptr;
}

}  // namespace

// Each markup tool over three lines gives one annotation with a quadrilateral a line, left
// inactive, and the tool goes back to selecting text unless it keeps adding.
TEST(PageMarkupTest, MarkupToolsMakeOneAnnotationOverTheLines)
{
    struct Case {
        int64_t type;
        const char* subtype;
    } cases[] = {{8, "/Highlight"}, {9, "/Underline"}, {10, "/Squiggly"}, {11, "/StrikeOut"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        TextPage shown;
        shown.view().setToolMode(4);
        shown.view().setContinueAddAnnotation(false);
        shown.view().setAnnotationType(c.type);
        shown.dragOverThreeLines();
        drain();
        const auto annotations = shown.annotations();
        ASSERT_EQ(annotations.size(), 1u);
        auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(annotations.front());
        ASSERT_TRUE(markup);
        ASSERT_TRUE(markup->quadrilateralPoints());
        EXPECT_EQ(markup->quadrilateralPoints()->size(), 12);
        EXPECT_TRUE(markup->contents().startsWith(QLatin1String("Alpha"))) << markup->contents().toStdString();
        EXPECT_TRUE(shown.view().activeAnnotations().empty());
        EXPECT_FALSE(shown.view().currentSelection());
        EXPECT_EQ(shown.view().annotationType(), 0);

        const QJsonArray saved = shown.savedAnnotations();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved.at(0).toObject().value("/Subtype").toString(), c.subtype);
        EXPECT_EQ(saved.at(0).toObject().value("/QuadPoints").toArray().size(), 24);
    }
}

// A rectangle or an ellipse drawn over text leaves the text out of its contents: that is what
// the text markups are for.
TEST(PageMarkupTest, ShapesOverTextKeepNoContents)
{
    for (const int64_t type : {6, 7}) {
        for (const bool byDrag : {true, false}) {
            SCOPED_TRACE(std::to_string(type) + (byDrag ? " drag" : " click"));
            TextPage shown;
            shown.view().setToolMode(4);
            shown.view().setAnnotationType(type);
            if (byDrag)
                shown.dragOverThreeLines();
            else
                shown.pointer->press({80, 330}), shown.pointer->release({80, 330});
            drain();
            const auto annotations = shown.annotations();
            ASSERT_EQ(annotations.size(), 1u);
            EXPECT_EQ(annotations.front()->contents(), "");
            const QJsonArray saved = shown.savedAnnotations();
            ASSERT_EQ(saved.size(), 1);
            EXPECT_TRUE(saved.at(0).toObject().value("/Contents").toString().isEmpty());
        }
    }
}

// Outside the markup tools a drag over text is the kit's text selection: no mark, no area.
TEST(PageMarkupTest, DragOverTextSelectsTextInTheSelectingTools)
{
    for (const int64_t mode : {0, 4}) {
        SCOPED_TRACE(mode);
        TextPage shown;
        shown.view().setToolMode(mode);
        shown.view().setAnnotationType(0);
        shown.dragOverThreeLines();
        drain();
        EXPECT_TRUE(shown.annotations().empty());
        ASSERT_TRUE(shown.view().currentSelection());
        EXPECT_TRUE(shown.view().currentSelection()->string().value_or(QString()).startsWith(QLatin1String("Alpha")))
            << shown.view().currentSelection()->string().value_or(QString()).toStdString();
        EXPECT_TRUE(shown.view().selectionRect().isNull());
    }
}

// With no menu item taking the shortcut, Ctrl+C on the view copies the selected text.
TEST(PageMarkupTest, CopyKeyCopiesTheSelection)
{
    TextPage shown;
    QGuiApplication::clipboard()->clear();
    shown.view().setCurrentSelection(shown.page()->selectionForRect(QRectF(38, 345, 200, 16)));
    ASSERT_TRUE(shown.view().currentSelection());
    QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QCoreApplication::sendEvent(&shown.view(), &copyKey);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QLatin1String("Alpha")))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST(PageMarkupTest, ContinuousAddingKeepsTheMarkupTool)
{
    TextPage shown;
    shown.view().setToolMode(4);
    shown.view().setContinueAddAnnotation(true);
    shown.view().setAnnotationType(8);
    shown.dragOverThreeLines();
    shown.pointer->drag({41, 314}, {100, 314});
    EXPECT_EQ(shown.annotations().size(), 2u);
    EXPECT_EQ(shown.view().annotationType(), 8);
}

TEST(PageMarkupTest, ReleaseWithoutSelectionMakesNothing)
{
    TextPage shown;
    shown.view().setToolMode(4);
    shown.view().setAnnotationType(8);
    shown.pointer->press({41, 354});
    shown.pointer->release({41, 354});
    EXPECT_TRUE(shown.annotations().empty());
}

// The redaction tool over text: one mark with a quadrilateral a line, made the active one; the
// white one grows each line by 2 points left and right and 3 above and below.
TEST(PageMarkupTest, RedactionOfSelectedText)
{
    ClearedRedactionDefaults cleared;
    std::vector<QRectF> blackLines;
    for (bool white : {false, true}) {
        SCOPED_TRACE(white ? "white" : "black");
        TextPage shown;
        const auto mark = redactionOverThreeLines(shown, white);
        ASSERT_TRUE(mark);
        const auto points = mark->quadrilateralPoints();
        ASSERT_EQ(points.size(), 12u);
        EXPECT_EQ(shown.view().activeAnnotations(), (TPDFListView::AnnotationList{mark}));
        EXPECT_EQ(Redact::isWhiteType(*mark), white ? "1" : "0");
        // Lines come in reading order, top first.
        EXPECT_GT(boundsOfQuad(points, 0).center().y(), boundsOfQuad(points, 1).center().y());
        EXPECT_GT(boundsOfQuad(points, 1).center().y(), boundsOfQuad(points, 2).center().y());
        if (!white) {
            for (size_t line = 0; line < 3; ++line)
                blackLines.push_back(boundsOfQuad(points, line));
            EXPECT_EQ(mark->interiorColor(), QColor(Qt::black));
        } else {
            for (size_t line = 0; line < 3 && line < blackLines.size(); ++line) {
                const QRectF r = boundsOfQuad(points, line);
                EXPECT_NEAR(r.width(), blackLines[line].width() + 4, 0.01);
                EXPECT_NEAR(r.height(), blackLines[line].height() + 6, 0.01);
            }
            EXPECT_EQ(mark->interiorColor(), QColor(Qt::white));
            EXPECT_EQ(mark->fontColor(), QColor(Qt::white));
            EXPECT_EQ(mark->borderColor(), QColor(Qt::red));
        }
        const QJsonArray saved = shown.savedAnnotations();
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved.at(0).toObject().value("/Subtype").toString(), "/Redact");
    }
}

// Marks drawn in either redaction tool take the stored defaults of new marks, or the fixed ones
// with an empty store; the white-out tool then puts its own colours over them.
TEST(PageMarkupTest, RedactionMarksCarryTheStoredDefaults)
{
    ClearedRedactionDefaults cleared;
    struct Expected {
        QColor border, fill, text;
        QString overlay;
        double size;
        int64_t alignment;
    };
    const Expected fixed{QColor::fromRgbF(0.98824f, 0.12157f, 0.12157f, 1), Qt::black, Qt::red, QString(), 12, 0};
    const Expected stored{QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90), QStringLiteral("CONFIDENTIAL"), 18, 2};
    for (const bool filled : {false, true}) {
        annotest::clearKeys(cleared.keys);
        if (filled) {
            setUserDefaultsColor(stored.border, QStringLiteral("CAnnotationRedactBorderColor"));
            setUserDefaultsColor(stored.fill, QStringLiteral("ZQPDFAnnotationRedactFillColor"));
            setUserDefaultsColor(stored.text, QStringLiteral("ZQPDFAnnotationRedactFontColor"));
            orlo::SettingsStore& store = orlo::SettingsStore::standard();
            store.setValue(QStringLiteral("CAnnotationRedactOverlayString"), stored.overlay);
            store.setValue(QStringLiteral("ZQPDFAnnotationRedactFontSize"), stored.size);
            store.setValue(QStringLiteral("ZQPDFAnnotationRedactTextAlignment"), qlonglong(stored.alignment));
        }
        const Expected& want = filled ? stored : fixed;
        for (const bool white : {false, true}) {
            SCOPED_TRACE(std::string(filled ? "stored" : "empty store") + (white ? ", white" : ", black"));
            TextPage shown;
            const auto mark = redactionOverThreeLines(shown, white);
            ASSERT_TRUE(mark);
            EXPECT_EQ(mark->overlayText(), want.overlay);
            EXPECT_EQ(mark->fontSize(), want.size);
            EXPECT_EQ(mark->alignment(), want.alignment);
            EXPECT_EQ(mark->borderColor()->rgb(), (white ? QColor(Qt::red) : want.border).rgb());
            EXPECT_EQ(mark->interiorColor()->rgb(), (white ? QColor(Qt::white) : want.fill).rgb());
            EXPECT_EQ(mark->fontColor()->rgb(), (white ? QColor(Qt::white) : want.text).rgb());
        }
    }
}

// A rectangle dragged in the redaction tool off text: a few points become an 8 by 8 mark from the
// press, down and right or up and left; with an annotation active the release only deselects.
TEST(PageMarkupTest, AreaRedaction)
{
    ClearedRedactionDefaults cleared;
    struct Case {
        const char* what;
        QPointF to;
        QRectF expected;
    } cases[] = {
        {"down and right", {203, 97}, {200, 92, 8, 8}},
        {"up and left", {197, 103}, {192, 100, 8, 8}},
        {"a real rectangle", {260, 40}, {200, 40, 60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextPage shown;
        shown.view().setToolMode(9);
        shown.pointer->press({200, 100});
        shown.pointer->moveTo({200, 100}, c.to);
        ASSERT_TRUE(shown.view().feedbackShape());
        EXPECT_EQ(shown.view().feedbackShape()->fill, QColor(Qt::black));
        shown.pointer->release(c.to);
        EXPECT_FALSE(shown.view().feedbackShape());
        const auto annotations = shown.annotations();
        ASSERT_EQ(annotations.size(), 1u);
        auto mark = std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotations.front());
        ASSERT_TRUE(mark);
        const QRectF r = boundsOfQuad(mark->quadrilateralPoints(), 0);
        EXPECT_NEAR(r.x(), c.expected.x(), 0.01);
        EXPECT_NEAR(r.y(), c.expected.y(), 0.01);
        EXPECT_NEAR(r.width(), c.expected.width(), 0.01);
        EXPECT_NEAR(r.height(), c.expected.height(), 0.01);
        EXPECT_EQ(shown.view().activeAnnotations(), (TPDFListView::AnnotationList{mark}));

        // Active now: the next drag shows nothing and only deselects.
        shown.pointer->press({100, 60});
        shown.pointer->moveTo({100, 60}, {150, 20});
        EXPECT_FALSE(shown.view().feedbackShape());
        shown.pointer->release({150, 20});
        EXPECT_EQ(shown.annotations().size(), 1u);
        EXPECT_TRUE(shown.view().activeAnnotations().empty());
    }
}

// A click of the redaction tool off text, or a press that only trembles, makes no mark.
TEST(PageMarkupTest, AreaRedactionClickMarksNothing)
{
    for (const QPointF to : {QPointF(200, 100), QPointF(201, 99)}) {
        TextPage shown;
        shown.view().setToolMode(9);
        shown.pointer->press({200, 100});
        if (to != QPointF(200, 100))
            shown.pointer->moveTo({200, 100}, to);
        EXPECT_FALSE(shown.view().feedbackShape());
        shown.pointer->release(to);
        drain();
        EXPECT_TRUE(shown.annotations().empty()) << to.x();
    }
}

TEST(PageMarkupTest, ErasureIsNotAvailable)
{
    TextPage shown;
    shown.view().setToolMode(10);
    shown.pointer->drag({100, 100}, {160, 40});
    EXPECT_TRUE(shown.annotations().empty());
    EXPECT_FALSE(shown.view().feedbackShape());
}

// A link made from selected text is the only active annotation.
TEST(PageMarkupTest, LinkFromSelectedText)
{
    TextPage shown;
    shown.view().setToolMode(8);
    shown.view().setAnnotationType(2);
    shown.pointer->drag({41, 354}, {100, 354});
    const auto annotations = shown.annotations();
    ASSERT_EQ(annotations.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotations.front()));
    EXPECT_EQ(shown.view().activeAnnotations(), annotations);
}

// The link tool off text: a dragged rectangle above 10 points a side, a click's default size
// hanging from the press, a click beside the page nothing; picking a destination takes the
// pressed point.
TEST(PageMarkupTest, LinksByDragClickAndDestination)
{
    struct Case {
        const char* what;
        QPointF from, to;
        std::optional<QRectF> expected;
    } cases[] = {
        {"dragged", {100, 100}, {160, 40}, QRectF(100, 40, 60, 60)},
        {"10.5 by 10.5 is made", {100, 100}, {110.5, 89.5}, QRectF(100, 89.5, 10.5, 10.5)},
        {"10 by 50 is not", {100, 100}, {110, 50}, std::nullopt},
        {"a click", {100, 100}, {100, 100}, QRectF(100, 60, 120, 40)},
        {"a click right of the page", {330, 200}, {330, 200}, std::nullopt},
        {"a click below the page", {150, -15}, {150, -15}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextPage shown;
        shown.view().setToolMode(8);
        shown.view().setAnnotationType(2);
        // At full size the page leaves grey around it in the view.
        shown.view().setScaleFactor(1);
        pageviewtest::waitFor(20);
        // The press lands in the view, on the page or in the grey beside it, as the case says.
        const QPointF pressed = shown.pointer->at(c.from);
        ASSERT_TRUE(QRectF(shown.view().rect()).contains(pressed));
        ASSERT_EQ(shown.view().pageForPoint(pressed, false) != nullptr, QRectF(0, 0, 300, 400).contains(c.from));
        shown.pointer->press(c.from);
        if (c.to != c.from)
            shown.pointer->moveTo(c.from, c.to);
        shown.pointer->release(c.to);
        const auto annotations = shown.annotations();
        if (!c.expected) {
            EXPECT_TRUE(annotations.empty());
            continue;
        }
        ASSERT_EQ(annotations.size(), 1u);
        auto link = std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotations.front());
        ASSERT_TRUE(link);
        EXPECT_NEAR(link->bounds().x(), c.expected->x(), 0.01);
        EXPECT_NEAR(link->bounds().y(), c.expected->y(), 0.01);
        EXPECT_NEAR(link->bounds().width(), c.expected->width(), 0.01);
        EXPECT_NEAR(link->bounds().height(), c.expected->height(), 0.01);
        EXPECT_EQ(shown.view().activeAnnotations(), annotations);

        if (std::string(c.what) != "a click")
            continue;
        // The destination: the pressed point even though a rectangle was dragged.
        shown.view().setIsSetLinkDestinationArea(true);
        shown.pointer->drag({50, 200}, {90, 150});
        ASSERT_TRUE(link->destination());
        EXPECT_NEAR(link->destination()->point().x(), 50, 0.01);
        EXPECT_NEAR(link->destination()->point().y(), 200, 0.01);
        EXPECT_FALSE(shown.view().isSetLinkDestinationArea());
        EXPECT_FALSE(shown.view().feedbackShape());
    }
}

// Delete removes the selected annotations with undo; Escape deselects, then leaves the tool.
TEST(PageMarkupTest, DeleteAndEscapeKeys)
{
    TextPage shown;
    auto square = annotest::make<TPDFSquareAnnotation>(shown.shown->document, QRectF(100, 100, 40, 40), false);
    shown.view().addAnnotation(square, shown.page());
    drain();
    shown.view().updateActiveAnnotations({square});
    QTest::keyClick(&shown.view(), Qt::Key_Delete);
    drain();
    EXPECT_TRUE(shown.annotations().empty());
    EXPECT_TRUE(shown.view().activeAnnotations().empty());
    shown.view().undoManager().undo();
    drain();
    EXPECT_EQ(shown.annotations().size(), 1u);
    // Nothing selected: a beep, nothing removed.
    QTest::keyClick(&shown.view(), Qt::Key_Backspace);
    EXPECT_EQ(shown.annotations().size(), 1u);

    shown.view().setToolMode(4);
    shown.view().setAnnotationType(6);
    shown.view().updateActiveAnnotations({shown.annotations().front()});
    QTest::keyClick(&shown.view(), Qt::Key_Escape);
    EXPECT_TRUE(shown.view().activeAnnotations().empty());
    EXPECT_EQ(shown.view().annotationType(), 6);
    QTest::keyClick(&shown.view(), Qt::Key_Escape);
    EXPECT_EQ(shown.view().annotationType(), 0);
}

// Copied annotations stay in the view: plain pastes cascade 3 points a time on one page; a
// paste at a point puts the top-left corner there; a refused cut changes nothing.
TEST(PageMarkupTest, CopyCutAndPasteAnnotations)
{
    // Rectangles can be moved, so they can be copied.
    struct Movable : TPDFAnnotationExtension {
        bool isMovable(const TPDFAnnotation&) const override { return true; }
    };
    TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, std::make_shared<Movable>());
    struct Restore {
        ~Restore() { TPDFAnnotationExtension::setExtension(TPDFAnnotationExtension::Slot::Square, nullptr); }
    } restore;
    TextPage shown;
    auto square = annotest::make<TPDFSquareAnnotation>(shown.shown->document, QRectF(100, 100, 40, 40), false);
    shown.view().addAnnotation(square, shown.page());
    shown.view().updateActiveAnnotations({square});
    shown.view().copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    for (int n = 1; n <= 3; ++n) {
        shown.view().paste();
        const auto annotations = shown.annotations();
        ASSERT_EQ(annotations.size(), size_t(n + 1));
        const QRectF pasted = annotations.back()->bounds();
        EXPECT_NEAR(pasted.x(), 100 + 3 * n, 0.01) << n;
        EXPECT_NEAR(pasted.y(), 100 - 3 * n, 0.01) << n;
    }
    shown.view().menuPointPaste({50, 300}, shown.page(), true);
    const QRectF atPoint = shown.annotations().back()->bounds();
    EXPECT_NEAR(atPoint.x(), 50, 0.01);
    EXPECT_NEAR(atPoint.y() + atPoint.height(), 300, 0.01);

    struct Refusing : TPDFListViewDelegate {
        bool PDFListViewHaveDocumentAttribute(const QVariantMap&) override { return false; }
    };
    auto refusing = std::make_shared<Refusing>();
    shown.view().setPdfListViewDelegate(refusing);
    shown.view().updateActiveAnnotations({square});
    shown.view().cut();
    EXPECT_EQ(shown.annotations().size(), 5u);
    shown.view().setPdfListViewDelegate(nullptr);
    shown.view().cut();
    EXPECT_EQ(shown.annotations().size(), 4u);
}

// Copied page text pastes as a text box holding it; two highlights and a note copy the
// highlights' marked text and the note's text, a line each.
TEST(PageMarkupTest, TextThroughTheClipboard)
{
    TextPage shown;
    shown.view().setToolMode(4);
    shown.view().setAnnotationType(8);
    shown.view().setContinueAddAnnotation(true);
    shown.pointer->drag({41, 354}, {70, 354});
    shown.pointer->drag({41, 314}, {70, 314});
    auto highlights = shown.annotations();
    ASSERT_EQ(highlights.size(), 2u);
    auto note = annotest::make<TPDFSquareAnnotation>(shown.shown->document, QRectF(200, 200, 20, 20), false);
    note->setContents(QStringLiteral("a note"));
    shown.view().addAnnotation(note, shown.page());
    shown.view().updateActiveAnnotations({highlights[0], highlights[1], note});
    shown.view().copy();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Alph"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Iota"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("a note"));

    shown.view().setAnnotationType(0);
    shown.view().setToolMode(0);
    shown.view().updateActiveAnnotations({});
    shown.view().selectAll();
    // The document's text is read off the GUI thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.view().isSelectingAll(); }, 10000));
    ASSERT_TRUE(shown.view().currentSelection());
    EXPECT_TRUE(shown.view().currentSelection()->string().value_or(QString()).contains(QLatin1String("lambda")));
    shown.view().copy();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QLatin1String("Epsilon")));
    shown.view().setCurrentSelection(nullptr);
    const size_t before = shown.annotations().size();
    shown.view().clearCopyAnnotation();
    shown.view().menuPointPaste({40, 200}, shown.page(), true);
    ASSERT_EQ(shown.annotations().size(), before + 1);
    auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(shown.annotations().back());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->contents().contains(QLatin1String("Epsilon")));
    EXPECT_GT(box->bounds().height(), 20);
}

// The content selection tool draws a rectangle, moves it from inside, and a click outside
// clears it; the zoom tool's click zooms in a step and Option's zooms out.
TEST(PageMarkupTest, AreaSelectionAndZoomTool)
{
    TextPage shown;
    shown.view().setToolMode(3);
    shown.pointer->drag({50, 100}, {150, 40});
    QRectF rect = shown.view().selectionRect();
    EXPECT_NEAR(rect.x(), 50, 0.5);
    EXPECT_NEAR(rect.y(), 40, 0.5);
    EXPECT_NEAR(rect.width(), 100, 0.5);
    EXPECT_NEAR(rect.height(), 60, 0.5);
    EXPECT_EQ(shown.view().selectionPageIndex(), 0u);

    shown.pointer->drag({100, 70}, {120, 80});
    rect = shown.view().selectionRect();
    EXPECT_NEAR(rect.x(), 70, 0.5);
    EXPECT_NEAR(rect.y(), 50, 0.5);
    EXPECT_NEAR(rect.width(), 100, 0.5);

    shown.pointer->press({250, 300});
    shown.pointer->release({250, 300});
    EXPECT_TRUE(shown.view().selectionRect().isEmpty());
    EXPECT_EQ(shown.view().selectionPageIndex(), TPDFListView::kNotFound);

    shown.view().setToolMode(5);
    shown.view().setScaleFactor(1);
    shown.pointer->press({150, 200});
    shown.pointer->release({150, 200});
    EXPECT_NEAR(shown.view().scaleFactor(), 1.25, 1e-6);
    shown.pointer->press({150, 200}, Qt::AltModifier);
    shown.pointer->release({150, 200}, Qt::AltModifier);
    EXPECT_NEAR(shown.view().scaleFactor(), 1, 1e-6);
}

// --- the app's redaction marks ---

TEST(RedactExtensionTest, DefaultsAndTheirSettings)
{
    ClearedRedactionDefaults cleared;
    auto document = annotest::documentWithPage();
    auto mark = Redact::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->borderColor(), QColor(252, 31, 31));
    EXPECT_EQ(mark->interiorColor(), QColor(Qt::black));
    EXPECT_EQ(mark->fontColor(), QColor(Qt::red));
    EXPECT_EQ(mark->overlayText(), QString());
    EXPECT_DOUBLE_EQ(mark->fontSize(), 12);
    EXPECT_EQ(mark->alignment(), 0);
    ASSERT_TRUE(mark->cFont());
    EXPECT_EQ(mark->cFont()->familyName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(Redact::isWhiteType(*mark), "0");

    // A stored fill changes marks made afterwards only.
    setUserDefaultsColor(QColor(0, 0, 255), QStringLiteral("ZQPDFAnnotationRedactFillColor"));
    annotest::store().setValue(QStringLiteral("CAnnotationRedactOverlayString"), QStringLiteral("REDACTED"));
    annotest::store().setValue(QStringLiteral("ZQPDFAnnotationRedactFontSize"), 18);
    auto later = Redact::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->interiorColor(), QColor(0, 0, 255));
    EXPECT_EQ(later->overlayText(), QStringLiteral("REDACTED"));
    EXPECT_DOUBLE_EQ(later->fontSize(), 18);
    EXPECT_EQ(mark->interiorColor(), QColor(Qt::black));
}

TEST(RedactExtensionTest, MarkerKeysAndMoving)
{
    auto document = annotest::documentWithPage();
    auto mark = Redact::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(mark);
    Redact::setIsWhiteType(*mark, QStringLiteral("1"));
    EXPECT_EQ(Redact::isWhiteType(*mark), "1");
    // A marker stays with its object: a mark made after this one went starts ordinary.
    mark.reset();
    auto next = Redact::initWithPDFListViewNoteWith(document);
    ASSERT_TRUE(next);
    EXPECT_EQ(Redact::isWhiteType(*next), "0");

    auto& extension = TPDFAnnotationExtension::extensionFor(*next);
    EXPECT_FALSE(extension.isMovable(*next));
    EXPECT_FALSE(extension.isResizable(*next));
    const QStringList keys = extension.keysForValuesToObserveForUndo(*next);
    EXPECT_EQ(keys, extension.keysForValuesToObserveForUndo(*next));
    for (const char* key : {"bounds", "color", "font", "fontColor", "alignment", "overlayText", "interiorOpacity", "borderColor"})
        EXPECT_EQ(keys.count(QLatin1String(key)), 1) << key;
}
