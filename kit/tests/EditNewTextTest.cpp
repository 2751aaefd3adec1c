// New text areas made ready for typing, on upright and turned pages, and a page of changed and
// new text saved and read back by independent tools.
#include "EditTypingTestSupport.h"

#include "document/TPDFPrintOperation.h"
#include "editing/model/CEditAttributes.h"

#include "core/document/VTQLibrary.h"
#include "core/fonts/VTQPDFFont.h"

#include "edit/VTQPDFEditTextArea.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <fstream>

using namespace editingtest;

namespace {

using Area = std::shared_ptr<TPDFEditArea>;

// What the engine holds for a new area. Rotation and red start at -1, which no expected value
// uses, so a check against 0 cannot pass on a field that was never filled.
struct Made {
    int rotation = -1;
    int32_t alignment = 0;
    std::string fontName;
    float size = 0;
    int32_t red = -1;
};

// Reads the engine's values rather than the kit's own. The lambda fills made by reference, so
// onEngine has to finish it before the return.
Made madeOf(const Area& area)
{
    Made made;
    onEngine([&] {
        VTQPDFEditTextArea* text = area->editArea()->AsTextArea();
        made.rotation = text->GetRotation();
        // The area may still be empty, so the place ends in -1 instead of the index of a
        // character.
        made.alignment = text->GetSectionAlignType(VTQPDFEditCharPlace(0, 0, 0, -1));
        const auto cur = text->GetCurProperty();
        made.fontName = cur.fontName;
        made.size = cur.style.font_size;
        made.red = cur.style.color_red;
    });
    return made;
}

}  // namespace

class EditNewText : public EditTypingFixture, public ::testing::WithParamInterface<int> {
protected:
    // The parameter is the page's rotation, handed on to the fixture, so each test here runs once
    // for every angle in the instantiation below.
    void SetUp() override { open(GetParam()); }
};

// Goes through the three ways of creating text on one page, one after the other. The engine's
// values are read before typing, while the area is still empty, and the typed word is then
// compared whole, which shows that no placeholder text was there.
TEST_P(EditNewText, EachCreateLeavesAnEmptyAreaAtThePageRotationWithTheCaret)
{
    const int rotation = GetParam();
    CEditAttributes attributes;
    attributes.setFontSize(18);
    attributes.setFontColor(QColor(Qt::red));
    attributes.setAlignment(2);
    const QVariantMap dictionary{{"NSColor", QColor(Qt::red)}, {"NSParagraphStyle", 3}};
    struct Case {
        const char* name;
        std::function<bool()> create;
        // The engine's number, which differs from the one passed in: 2 in the attributes reads
        // back as 5 and 3 in the dictionary as 4, while a create without either gives 2.
        int32_t alignment;
    };
    // The lambdas run only inside the loop, so each area is made right before its checks. The
    // first two rectangles give just a position, with no width or height; the third gives a full
    // box.
    const Case cases[] = {
        {"default attributes", [&] { return view.createEmptyStringBounds(QRectF(100, 200, 0, 0), page()); }, 2},
        {"dictionary", [&] { return view.createEmptyStringBounds(QRectF(100, 150, 0, 0), dictionary, page()); }, 4},
        {"record", [&] { return view.createStringBounds(QRectF(100, 100, 120, 30), attributes, page()); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, because the earlier cases have already added their areas to
        // this page.
        const int before = areaCount(page());
        ASSERT_TRUE(c.create());
        EXPECT_EQ(areaCount(page()), before + 1);
        const Area made = view.editingArea();
        ASSERT_TRUE(made && made->IsTextArea());
        // Stops the case here if there is no caret, as type() below depends on it.
        ASSERT_TRUE(text->selectCharItem()) << "the caret is in the new area";
        const Made engine = madeOf(made);
        EXPECT_EQ(engine.rotation, rotation);
        EXPECT_EQ(engine.alignment, c.alignment);
        type("New");
        EXPECT_EQ(std::dynamic_pointer_cast<TPDFEditTextArea>(made)->editTextAreaString(), "New");
    }
}

TEST_P(EditNewText, TheEmptyCreateUsesThePreparedRectangleAndDefaultFont)
{
    ASSERT_TRUE(text->createEmptyStringBounds(QRectF(100, 200, 0, 0)));
    const Area made = view.editingArea();
    ASSERT_TRUE(made);
    // The left edge stays at 100, the top moves from 200 to 195 and the zero size becomes 20 by
    // 12. This is compared on the upright page only; the font checks below run at both angles.
    if (GetParam() == 0) {
        EXPECT_EQ(made->bounds(), QRectF(100, 195, 20, 12));
    }
    const Made engine = madeOf(made);
    EXPECT_EQ(engine.fontName, "Helvetica-Oblique");
    EXPECT_FLOAT_EQ(engine.size, 10);
    EXPECT_EQ(engine.red, 0);
}

INSTANTIATE_TEST_SUITE_P(Rotations, EditNewText, ::testing::Values(0, 90));

using EditNewTextRefusals = EditTypingFixture;

// A refused create must leave no trace: no new area, no edited mark and no recorded operation,
// only one beep.
TEST_F(EditNewTextRefusals, NothingMadeAnswersNoAndChangesNothing)
{
    const int before = areaCount(page());
    // Remembered instead of taken to be false, so the check holds whatever state the fixture left
    // the page in.
    const bool wasEdited = page()->isEdited();
    view.setEditingLoadType(2);  // pictures only: no text areas may be added
    // Both counters are cleared after the load type is set, so that only the refused create can
    // add to them.
    recorder->operations = 0;
    beeps = 0;
    EXPECT_FALSE(text->createEmptyStringBounds(QRectF(100, 200, 0, 0)));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(recorder->operations, 0);
    EXPECT_EQ(page()->isEdited(), wasEdited);
    EXPECT_EQ(areaCount(page()), before);
    // Leaves pictures-only mode first, so that the next refusal comes from the rectangle and not
    // from the load type.
    view.setEditingLoadType(7);
    EXPECT_FALSE(text->addEditTextWithRect(QRectF(), CEditAttributes())) << "a zero rectangle";
    EXPECT_EQ(areaCount(page()), before);
    // Here the rectangle has a size, and the null page alone is the reason to refuse.
    EXPECT_FALSE(view.createStringBounds(QRectF(1, 1, 5, 5), CEditAttributes(), nullptr));
}

TEST_F(EditNewTextRefusals, SelectionQueries)
{
    const Area first = area(0);
    // Selects the area without putting a caret in it; the first group of answers depends on that
    // state.
    view.updateEditingAreas({first});
    const QRectF bounds = first->bounds();
    // Three units past the right edge. The point still counts as the area while it is only
    // selected, and no longer once caretAtStart() has begun typing.
    const QPointF justOutside(bounds.right() + 3, bounds.center().y());
    EXPECT_TRUE(text->isSelecteditAreaWithPoint(justOutside));
    EXPECT_TRUE(text->isSelecteditAreaNotEdit());
    EXPECT_EQ(text->editingSelectionString(), "Hello world");
    caretAtStart();
    EXPECT_FALSE(text->isSelecteditAreaWithPoint(justOutside)) << "typing in the area";
    EXPECT_FALSE(text->isSelecteditAreaNotEdit());
    EXPECT_EQ(text->editingSelectionString(), "Hello world") << "the caret plays no part";
    EXPECT_FALSE(text->isSelectEditCharRange());
    // The caret is at the start, so the text goes in front of "Hello world", and the "\n" reads
    // back as "\r\n".
    commit("A\nB");
    EXPECT_EQ(view.editingSelectionString(), "A\r\nBHello world");
}

TEST_F(EditNewTextRefusals, ChangedAndNewTextIsSavedInItsNewLook)
{
    const Area first = area(0);
    text->setCurrentSelectionIsBold(true, first);
    text->setCurrentSelectionFontSize(28, first, false);
    text->setCurrentSelectionFontColor(QColor(Qt::red), first);
    CEditAttributes attributes;
    attributes.setCFont(TPDFFont(QStringLiteral("Helvetica"), {}));
    attributes.setFontSize(20);
    attributes.setFontColor(QColor(Qt::blue));
    // The create leaves its box ready for typing, so type() below fills the blue box and not the
    // red line.
    ASSERT_TRUE(view.createStringBounds(QRectF(40, 250, 250, 30), attributes, page()));
    type("Boxed words");

    // Typing is committed before the write, since the file is then searched for the typed words.
    view.commitEditing();
    const auto saved = folder.file("styled.pdf");
    ASSERT_TRUE(document->writeToURL(kittest::qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    const auto texts = fileTexts(saved);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("Hello world"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Boxed words"), std::string::npos) << texts[0];

    const auto png = folder.file("styled.png");
    // At 72 dots per inch one pixel is one point, so the row counts below can be compared with
    // font sizes.
    const auto drawn = orlo::test::runTool({"mutool", "draw", "-r", "72", "-o", png.string(), saved.string(), "1"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage shown(QString::fromStdString(png.string()));
    ASSERT_FALSE(shown.isNull());
    // The rows holding red, and those holding blue: the new colours, and 28 points of capitals
    // stand taller than the 16 the line had.
    int redTop = shown.height(), redBottom = -1, blue = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // The wide gap between 180 and 90 leaves out black text and the pale pixels at glyph
            // edges. redBottom stays -1 if no pixel passes, which the assertion after the loop
            // catches.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                redTop = std::min(redTop, y), redBottom = std::max(redBottom, y);
            if (c.blue() > 180 && c.red() < 90 && c.green() < 90)
                ++blue;
        }
    ASSERT_GE(redBottom, 0) << "no red text";
    // Capitals are roughly 0.7 of the font size high: about 20 rows at 28 points but only 11 at
    // 16, so 17 tells the two apart.
    EXPECT_GT(redBottom - redTop, 17);
    // Image rows count downwards from the top, so the first red row has to be among the first 100.
    EXPECT_LT(redTop, 500 - 400) << "the red line stays at the top of the page";
    EXPECT_GT(blue, 20) << "the new text box is drawn in blue";
}

namespace {

// A paragraph set by pdflatex: a Computer Modern Type 1 subset whose glyphs lack the capitals
// and a space, so pasted capitals reach a fallback face.
class EditSubsetSave : public EditTypingFixture {
protected:
    // Does not call the base SetUp, so the document and text that paste() and the test use are set
    // here.
    void SetUp() override
    {
        const auto tex = folder.file("paragraph.tex");
        // The stream is a temporary and closes at the end of the statement, so the source is fully
        // written before pdflatex reads it.
        std::ofstream(tex) << "\\documentclass{article}\\pagestyle{empty}\\begin{document}\n"
                              "Hello world of editing text in a paragraph.\n\\end{document}\n";
        const auto made = orlo::test::runTool(
            {"pdflatex", "-interaction=batchmode", "-output-directory", folder.path().string(), tex.string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        file = folder.file("paragraph.pdf");
        document = openInContentEditing(view, recorder, file);
        ASSERT_TRUE(document);
        text = shownEditCell(view, page())->textWidget();
        ASSERT_TRUE(text);
        // The installed faces, as the app reads them at launch: saving subsets them.
        onEngine([] { VTQLibrary::GetVTQPDFFont()->InitFont(); });
    }
    // Each call pastes at the very start of the text and commits, so two calls give "PASTED PASTED
    // Hello world".
    void paste(const QString& pasted)
    {
        QGuiApplication::clipboard()->setText(pasted);
        caretAtStart(0);
        text->paste(std::nullopt);
        view.commitEditing();
    }
};

// The dark pixels of a page image between two rows.
int darkIn(const QImage& image, int top, int bottom)
{
    // The bottom row is left out, so darkIn(image, y, y + 1) counts a single row.
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

}  // namespace

// Saving with subsets swaps the pasted text's face for a subset in the document itself; the
// paragraph goes on being edited in the face it had, which must still be whole: text pasted
// after the save, printed or saved again, reads and draws as typed.
TEST_F(EditSubsetSave, TextPastedAfterASubsetSaveIsSavedAndPrintedInAWholeFont)
{
    paste(QStringLiteral("PASTED "));
    ASSERT_TRUE(document->writeToURL(kittest::qpath(folder.file("first.pdf")), true));
    paste(QStringLiteral("PASTED "));
    auto operation = document->printOperationForPrintInfo(0, false);
    ASSERT_TRUE(operation);
    const auto printed = folder.file("printed.pdf");
    {
        // The block destroys the printer before the printed file is opened by the tools below.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(kittest::qpath(printed));
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        ASSERT_TRUE(operation->runOperation(printer));
    }
    const std::filesystem::path copy = operation->documentPath().toStdString();
    const auto saved = folder.file("second.pdf");
    ASSERT_TRUE(document->writeToURL(kittest::qpath(saved), true));
    for (const auto& written : {saved, copy, printed}) {
        SCOPED_TRACE(written.filename().string());
        EXPECT_TRUE(orlo::test::qpdfCheck(written));
        const auto fonts = orlo::test::runTool({"pdffonts", written.string()});
        // pdffonts names DescendantFonts when it complains of a broken composite font, and lists a
        // font whose type it cannot tell as unknown.
        EXPECT_EQ(fonts.output.find("DescendantFonts"), std::string::npos) << fonts.output;
        EXPECT_EQ(fonts.output.find("unknown"), std::string::npos) << fonts.output;
        // The fallback face that supplies the capitals the subset lacks.
        EXPECT_NE(fonts.output.find("NotoSans"), std::string::npos) << fonts.output;
        const auto texts = fileTexts(written);
        EXPECT_NE(texts[0].find("PASTED PASTED Hello world"), std::string::npos) << texts[0];
    }

    // The printed copy reopened draws the words through the kit as MuPDF draws them.
    auto reopened = TPDFDocument::createWithURL(kittest::qpath(copy));
    ASSERT_TRUE(reopened);
    const auto png = folder.file("second.png");
    const auto drawn = orlo::test::runTool({"mutool", "draw", "-r", "72", "-o", png.string(), copy.string(), "1"});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    const QImage mupdf(QString::fromStdString(png.string()));
    // Drawn at the size of MuPDF's image, as the two are compared pixel by pixel.
    const QImage kit = reopened->pageAtIndex(0)->renderPageOfRect(QRectF(QPointF(), mupdf.size()), TPDFPageDrawRectOptions{});
    ASSERT_EQ(kit.size(), mupdf.size());
    // The page's one line of text: the rows MuPDF darkens.
    int top = mupdf.height(), bottom = 0;
    // bottom ends one past the last dark row. On a blank page top keeps the full height and bottom
    // stays 0, which the assertion stops.
    for (int y = 0; y < mupdf.height(); ++y)
        if (darkIn(mupdf, y, y + 1) > 0)
            top = std::min(top, y), bottom = y + 1;
    ASSERT_LT(top, bottom);
    // Only a grey difference above 96 counts, so small differences in edge smoothing between the
    // two renderers pass.
    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < kit.width(); ++x)
            differing += std::abs(qGray(kit.pixel(x, y)) - qGray(mupdf.pixel(x, y))) > 96;
    const int dark = darkIn(mupdf, top, bottom);
    // Gives the next limit a meaning: with 400 dark pixels fewer than 40 may differ, but with none
    // the limit would be 0.
    EXPECT_GT(dark, 100);
    EXPECT_LT(differing, dark / 10) << "of " << dark << " dark pixels";
}
