// Text boxes: what each setter writes, what a wrap reads back, and how the box draws itself.
#include "AnnotationTestSupport.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// A qpdf text value without its "u:" or "b:" prefix.
QString text(const QJsonObject& dict, const char* key) { return dict.value(key).toString().mid(2); }

// The box joins the page before its bounds are set, so setBounds runs on an annotation that
// already has a page. The init check is an EXPECT because a fatal ASSERT returns without a value,
// which a function with a result cannot do; after a failed init the remaining steps still run.
std::shared_ptr<TPDFFreeTextAnnotation> newTextBox(BlankDocument& file, const QRectF& bounds)
{
    auto box = std::make_shared<TPDFFreeTextAnnotation>();
    EXPECT_TRUE(box->initWithDocument(file.document));
    file.page->addAnnotation(box);
    box->setBounds(bounds);
    return box;
}

// A missing colour counts as different, so it cannot pass for black. Channels run from 0 to 1 and
// may differ by less than 0.01: two steps of 8 bits (2/255, about 0.008) pass, three (about 0.012)
// fail. The alpha of the expected colour is not looked at; what was read must simply be opaque.
bool sameColor(const std::optional<QColor>& got, const QColor& expected)
{
    return got && std::abs(got->redF() - expected.redF()) < 0.01 && std::abs(got->greenF() - expected.greenF()) < 0.01 &&
           std::abs(got->blueF() - expected.blueF()) < 0.01 && got->alphaF() > 0.99;
}

}  // namespace

// Every row of the table takes the same path: a change on a new box, a new appearance, a save, a
// look at the saved dictionary, and a look at the object made from the saved file. A new setter is
// covered by adding a row.
TEST(AnnotationTextBox, EachSetterWritesTheWholeStyleAndReadsBack)
{
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const struct {
        const char* name;
        std::function<void(TPDFFreeTextAnnotation&)> change;
        // Gets the dictionary as qpdf reports it, so the file is checked without the kit's own
        // reader.
        std::function<void(const QJsonObject&)> saved;
        // Gets the annotation built anew from the saved file, which shows that the reader
        // understands what the setter wrote.
        std::function<void(const TPDFFreeTextAnnotation&)> reread;
    } cases[] = {
        {"contents keep the rich text",
         [](auto& b) { b.setContents("Hello"); },
         [](const QJsonObject& d) {
             EXPECT_EQ(text(d, "/Contents"), "Hello");
             // Every character as a character reference: H e l l o.
             EXPECT_TRUE(text(d, "/RC").contains("&#72;&#101;&#108;&#108;&#111;")) << text(d, "/RC").toStdString();
             // This row sets no size, so 12 is the size the new box began with.
             EXPECT_TRUE(text(d, "/DA").contains("12 Tf")) << text(d, "/DA").toStdString();
         },
         [](const auto& b) { EXPECT_EQ(b.contents(), "Hello"); }},
        {"font size",
         [](auto& b) { b.setContents("Hi"); b.setFontSize(20); },
         [](const QJsonObject& d) {
             // The size is stored twice, in the default appearance and in the default style
             // string, and both have to follow the setter.
             EXPECT_TRUE(text(d, "/DA").contains("20 Tf")) << text(d, "/DA").toStdString();
             EXPECT_TRUE(text(d, "/DS").contains("font-size:20")) << text(d, "/DS").toStdString();
             // The text was set before the size, so this catches a size change that rewrites the
             // box without its text.
             EXPECT_EQ(text(d, "/Contents"), "Hi");
         },
         [](const auto& b) {
             EXPECT_DOUBLE_EQ(b.fontSize(), 20);
             EXPECT_DOUBLE_EQ(b.font().pointSizeF(), 20);
             EXPECT_EQ(b.contents(), "Hi");
         }},
        {"font colour", [&](auto& b) { b.setFontColor(QColor(0, 0, 255, 128)); },
         [](const QJsonObject& d) { EXPECT_TRUE(text(d, "/RC").contains("#0000ff", Qt::CaseInsensitive)); },
         [&](const auto& b) { EXPECT_TRUE(sameColor(b.fontColor(), blue)); }},
        {"right", [](auto& b) { b.setAlignment(1); },
         [](const QJsonObject& d) { EXPECT_EQ(d.value("/Q").toInt(), 2); },
         [](const auto& b) { EXPECT_EQ(b.alignment(), 1); }},
        {"centre", [](auto& b) { b.setAlignment(2); },
         [](const QJsonObject& d) { EXPECT_EQ(d.value("/Q").toInt(), 1); },
         [](const auto& b) { EXPECT_EQ(b.alignment(), 2); }},
        {"justified is held and written as left, /Q as it was",
         [](auto& b) {
             // The kit and the file number the sides differently: 1 is right and is saved as /Q 2,
             // while 2 is centre and is saved as /Q 1. Setting 1 first puts a 2 into /Q, which the
             // later 3 must leave alone. The reread box still gives 0, although /Q 2 by itself
             // would read as 1, so the reader does not go by /Q here.
             b.setAlignment(1);
             b.setAlignment(3);
             EXPECT_EQ(b.alignment(), 3);
         },
         [](const QJsonObject& d) { EXPECT_EQ(d.value("/Q").toInt(), 2); },
         [](const auto& b) { EXPECT_EQ(b.alignment(), 0); }},
        {"kit font", [](auto& b) { b.setCFont(TPDFFont(QString("Courier"), QString())); },
         [](const QJsonObject& d) { EXPECT_TRUE(text(d, "/DA").contains("/Courier 12 Tf")) << text(d, "/DA").toStdString(); },
         [](const auto& b) {
             // A failed ASSERT inside a lambda leaves only the lambda. It keeps the next line from
             // using a font that is not there, and the loop goes on with the next row.
             ASSERT_TRUE(b.cFont());
             EXPECT_EQ(b.cFont()->familyName().value_or(""), "Courier");
         }},
        {"border colour", [&](auto& b) { b.setBorderColor(QColor(255, 0, 0, 128)); },
         [](const QJsonObject& d) { EXPECT_TRUE(text(d, "/DA").contains("1 0 0 rg")) << text(d, "/DA").toStdString(); },
         [&](const auto& b) { EXPECT_TRUE(sameColor(b.borderColor(), red)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row keeps styles from leaking between rows and lets the checks
        // below count on exactly one annotation.
        BlankDocument file;
        ASSERT_TRUE(file.page);
        auto box = newTextBox(file, QRectF(100, 100, 200, 50));
        c.change(*box);
        // Called after the change and before the save, so that the saved appearance is made from
        // the new style.
        box->updateAppearanceStream();
        const auto saved = file.save();
        // Fatal, because the next line indexes the list; the same holds for the reread list below.
        ASSERT_EQ(saved.size(), 1u);
        c.saved(saved[0].dict);
        const auto again = file.reread();
        ASSERT_EQ(again.size(), 1u);
        // The reread list holds base class pointers. The cast gives null if the file came back as
        // another kind of annotation.
        auto reread = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(again[0]);
        ASSERT_TRUE(reread);
        c.reread(*reread);
    }
}

TEST(AnnotationTextBox, NewBoxesTakeTheTypewriterDefaults)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto box = newTextBox(file, QRectF(100, 100, 200, 50));
    const TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    // Compared with the shared configuration and not with fixed numbers, so the test still holds
    // if the configured defaults change.
    EXPECT_DOUBLE_EQ(box->fontSize(), config.typeWriteFontSize);
    EXPECT_TRUE(sameColor(box->fontColor(), config.typeWriteColor));
    EXPECT_DOUBLE_EQ(box->borderWidth(), 0);
    // Never given a border colour: none is held, and the stored colour is black.
    EXPECT_FALSE(box->borderColor());
    // The save comes before the reread, as in the other tests that read the file again. Here the
    // saved list itself is not needed.
    file.save();
    auto reread = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(file.reread().at(0));
    ASSERT_TRUE(reread);
    // The object held no border colour, but the reread one does: after a trip through the file,
    // "none" has turned into black.
    EXPECT_TRUE(sameColor(reread->borderColor(), QColor(0, 0, 0)));
}

// An alpha of 0.005 clears the colour held by the object while the file keeps the earlier red. So
// the object and the file differ on purpose after this call.
TEST(AnnotationTextBox, AnAlmostTransparentBorderColourWritesNothing)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto box = newTextBox(file, QRectF(100, 100, 200, 50));
    box->setBorderColor(QColor(255, 0, 0));
    // Lowered after the red was set, so that only the next setter could raise it again.
    file.document->setIsNewModified(false);
    // Green, so that a write would replace the red in /DA and be seen by the last check.
    box->setBorderColor(QColor::fromRgbF(0, 1, 0, 0.005));
    EXPECT_FALSE(box->borderColor());
    EXPECT_FALSE(file.document->isNewModified());
    const auto saved = file.save();
    EXPECT_TRUE(text(saved.at(0).dict, "/DA").contains("1 0 0 rg"));
}

// Each row gives the raw entries of a text box and the style expected from wrapping it. Where rich
// text exists, it decides the size, font and text colour; otherwise the default appearance does.
TEST(AnnotationTextBox, WrappingReadsRichTextThenDefaultAppearance)
{
    const struct {
        const char* name;
        std::string dict;
        // In the second row the 14 comes from the first span, and neither the 9 in /DA nor the 8
        // of the second span replaces it.
        double size;
        // Null skips the font check. The second row expects Helvetica although /DA names /Cour:
        // once there is rich text, a span without a font gets the fallback and not the font of
        // /DA.
        const char* family;
        QColor color;
        // The border colour follows the colour operator in /DA in each row, even where the text
        // does not: the second row has black text and a red border.
        QColor border;
        // In the kit's numbering, so /Q 2 in the first row gives 1. The second row has no /Q and
        // gets its 2 from the text-align of the second span, although size and colour come from
        // the first.
        int64_t alignment;
        // The second row has no /Contents, so its text is that of the spans joined without a
        // separator. The third is UTF-16 with a byte order mark: after FEFF, the units 0041 to
        // 0044 are A to D.
        const char* contents;
    } cases[] = {
        {"no rich text: the default appearance", "/DA(/Helv 12 Tf 0 0 1 rg)/Q 2/Contents(plain)", 12, nullptr,
         QColor(0, 0, 255), QColor(0, 0, 255), 1, "plain"},
        {"first span without a font or colour",
         "/DA(/Cour 9 Tf 1 0 0 rg)/RC(<body><p><span style=\"font-size:14pt\">one</span>"
         "<span style=\"font-size:8pt;text-align:center\">two</span></p></body>)",
         14, "Helvetica", QColor(0, 0, 0), QColor(255, 0, 0), 2, "onetwo"},
        {"UTF-16 contents only", "/DA(/Helv 10 Tf 0 g)/Contents<FEFF0041004200430044>", 10, nullptr, QColor(0, 0, 0),
         QColor(0, 0, 0), 0, "ABCD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlankDocument file({"/Subtype/FreeText/Rect[100 100 300 150]" + c.dict});
        ASSERT_TRUE(file.page);
        auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(file.page->annotations()->at(0));
        ASSERT_TRUE(box);
        EXPECT_DOUBLE_EQ(box->fontSize(), c.size);
        if (c.family) {
            ASSERT_TRUE(box->cFont());
            EXPECT_EQ(box->cFont()->familyName().value_or(""), c.family);
        }
        // The fallback colour only serves the failure message, which must also work when no colour
        // was read.
        EXPECT_TRUE(sameColor(box->fontColor(), c.color)) << box->fontColor().value_or(QColor()).name().toStdString();
        EXPECT_TRUE(sameColor(box->borderColor(), c.border));
        EXPECT_EQ(box->alignment(), c.alignment);
        EXPECT_EQ(box->contents(), c.contents);
    }
}

// The kit holds one style for the whole box, so rich text with several spans is reduced to the
// first span's style when it is written again. The words of all the spans must survive that.
TEST(AnnotationTextBox, ThreeSpansBecomeOneAndOtherReadersShowTheText)
{
    BlankDocument file({"/Subtype/FreeText/Rect[100 600 400 650]/DA(/Helv 12 Tf 0 g)"
                        "/RC(<body><p><span style=\"color:#ff0000\">Red,</span><span style=\"color:#00ff00\">Green,"
                        "</span><span style=\"color:#0000ff\">Blue</span></p></body>)/Contents(Red,Green,Blue)"});
    ASSERT_TRUE(file.page);
    auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(file.page->annotations()->at(0));
    ASSERT_TRUE(box);
    EXPECT_TRUE(sameColor(box->fontColor(), QColor(255, 0, 0)));
    // A change of style that has nothing to do with colour, which shows that the red comes from
    // reading the first span.
    box->setFontSize(14);
    box->updateAppearanceStream();
    const auto saved = file.save();
    const QString rc = text(saved.at(0).dict, "/RC");
    // Only opening tags are counted, since a closing tag has a slash after its bracket.
    EXPECT_EQ(rc.count("<span"), 1) << rc.toStdString();
    EXPECT_TRUE(rc.contains("#ff0000", Qt::CaseInsensitive)) << rc.toStdString();
    EXPECT_FALSE(rc.contains("#00ff00", Qt::CaseInsensitive));
    // An independent reader extracts the page text from the file just saved; the "-" sends it to
    // standard output. The three words must come out in one piece, as one run would give them.
    const auto shown = orlo::test::runTool({"pdftotext", file.folder.file("out.pdf").string(), "-"});
    EXPECT_NE(shown.output.find("Red,Green,Blue"), std::string::npos) << shown.output;
}

// The copy is compared before it joins a page, so its style can only come from copying. It is then
// added and saved to show that it also writes its own entries.
TEST(AnnotationTextBox, ACopyKeepsTheStyle)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto box = newTextBox(file, QRectF(100, 100, 200, 50));
    box->setContents("copied");
    box->setFontSize(18);
    box->setFontColor(QColor(0, 128, 0));
    box->setAlignment(2);
    box->setBorderColor(QColor(0, 0, 255));
    auto copy = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(box->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->contents(), "copied");
    EXPECT_DOUBLE_EQ(copy->fontSize(), 18);
    EXPECT_TRUE(sameColor(copy->fontColor(), QColor(0, 128, 0)));
    EXPECT_EQ(copy->alignment(), 2);
    EXPECT_TRUE(sameColor(copy->borderColor(), QColor(0, 0, 255)));
    file.page->addAnnotation(copy);
    const auto saved = file.save();
    // The original comes first and the added copy second, hence index 1 below.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(text(saved[1].dict, "/Contents"), "copied");
    // Alignment 2 is centre, which the file writes as /Q 1.
    EXPECT_EQ(saved[1].dict.value("/Q").toInt(), 1);
}

TEST(AnnotationTextBox, StyleChangesReachTheChangeHookOnce)
{
    BlankDocument file;
    ASSERT_TRUE(file.page);
    auto box = newTextBox(file, QRectF(100, 100, 200, 50));
    std::vector<std::pair<QString, QVariant>> told;
    // Records the key and the old value of each report; the new value is ignored. The list is
    // captured by reference and fills up as the setters below run.
    box->setChangeHook([&](TPDFAnnotation&, const QString& key, const QVariant& old, const QVariant&) {
        told.emplace_back(key, old);
    });
    // Read before any change, as the value the first report must carry as its old one.
    const double size = box->fontSize();
    box->setValue("fontSize", 30.0);
    // The same value again: it must not produce a second report, which the list of keys below
    // would show.
    box->setValue("fontSize", 30.0);
    box->setValue("fontColor", QColor(255, 0, 0));
    box->setValue("alignment", 1);
    box->setValue("borderColor", QColor(0, 0, 255));
    std::vector<QString> keys;
    // Reports under "font" are left out, so the test does not fix whether or how often a style
    // change sends them. The other keys must appear once each and in the order of the calls.
    for (const auto& [key, old] : told)
        if (key != "font")
            keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<QString>{"fontSize", "fontColor", "alignment", "borderColor"}));
    // Undo puts the old value back through the same key.
    const auto first = std::find_if(told.begin(), told.end(), [](const auto& t) { return t.first == "fontSize"; });
    ASSERT_NE(first, told.end());
    EXPECT_DOUBLE_EQ(first->second.toDouble(), size);
    box->setValue("fontSize", first->second);
    EXPECT_DOUBLE_EQ(box->fontSize(), size);
}

namespace {

// The free text drawn by itself on a page of the entries, as the view would with its appearance
// switched off.
struct DrawnBox {
    // Declared before the box, so it is destroyed after it: members go in reverse order.
    std::unique_ptr<BlankDocument> file;
    // Null if the page is missing or its first annotation is no text box, so tests assert it
    // before use.
    std::shared_ptr<TPDFFreeTextAnnotation> box;
    DrawnBox(const std::string& dict, const std::string& pageEntries = "")
        : file(std::make_unique<BlankDocument>(std::vector<std::string>{"/Subtype/FreeText" + dict}, pageEntries))
    {
        if (file->page)
            box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(file->page->annotations()->at(0));
        if (box)
            box->setIsDrawAppearanceStream(false);
    }
};

// Blue is used for nothing but the text in these fixtures, so the extent of blue ink is the extent
// of the text, whatever border or fill lies around it.
const char* kBlueText = "/RC(<body><p><span style=\"color:#0000ff;font-size:12pt\">WWW</span></p></body>)";

}  // namespace

TEST(AnnotationTextBox, DrawsFillBorderAndTextInsideItsInsets)
{
    const QColor red(255, 0, 0), yellow(255, 255, 0), white(Qt::white), blue(0, 0, 255);
    // In page space, with y growing upwards: x from 100 to 300 and y from 100 to 150.
    const std::string rect = "/Rect[100 100 300 150]";
    const struct {
        const char* name;
        std::string dict;
        // Points in page space and the colour expected there. In the first row a stroke 2 wide is
        // centred 1 inside the bounds and so covers x from 100 to 102: (101, 125) is red, (99,
        // 125) is still paper, and (250, 110) lies on the fill clear of the text. At half opacity
        // red over white gives 255, 128, 128.
        std::vector<std::pair<QPointF, QColor>> probes;
        // Where the blue text's ink must begin: its left and top edges (page space), or none.
        std::optional<QPointF> textStart;
    } cases[] = {
        {"border 2 strokes (101, 101, 198, 48), text from (102, 148)",
         rect + "/BS<</W 2>>/C[1 1 0]/DA(/Helv 12 Tf 1 0 0 rg)" + kBlueText,
         {{{101, 125}, red}, {{299, 125}, red}, {{200, 149}, red}, {{250, 110}, yellow}, {{99, 125}, white}},
         QPointF(102, 148)},
        {"half opacity strokes the border at half alpha",
         rect + "/BS<</W 4>>/CA 0.5/DA(/Helv 12 Tf 1 0 0 rg)", {{{102, 125}, QColor(255, 128, 128)}}, std::nullopt},
        {"dashes 5, 5 from phase 0", rect + "/BS<</W 2/S/D/D[5 5]>>/DA(/Helv 12 Tf 1 0 0 rg)",
         {{{102.5, 101}, red}, {{107.5, 101}, white}, {{112.5, 101}, red}}, std::nullopt},
        {"a dashed border without a pattern is solid", rect + "/BS<</W 2/S/D/D[]>>/DA(/Helv 12 Tf 1 0 0 rg)",
         {{{102.5, 101}, red}, {{107.5, 101}, red}}, std::nullopt},
        {"a border wider than the box lays the text into the bounds",
         "/Rect[100 100 140 200]/BS<</W 30>>/DA(/Helv 12 Tf 1 0 0 rg)" + std::string(kBlueText), {},
         QPointF(100, 200)},
        {"a box left of the page lays its text from x = 0", "/Rect[-50 100 150 150]" + std::string(kBlueText), {},
         QPointF(0, 150)},
        {"hidden by the file: nothing, not even the fill", rect + "/F 2/C[1 1 0]" + kBlueText,
         {{{200, 125}, white}, {{250, 110}, white}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnBox drawn(c.dict);
        ASSERT_TRUE(drawn.box);
        Canvas canvas;
        drawChecked(*drawn.box, canvas);
        // The dashed row follows the bottom edge, which starts at x = 101: ink to 106, a gap to
        // 111, ink again to 116. So 102.5 and 112.5 are red and 107.5 is white.
        for (const auto& [at, colour] : c.probes)
            EXPECT_TRUE(near(canvas.at(at), colour)) << at.x() << "," << at.y() << ": " << describe(canvas.at(at));
        const QRectF ink = canvas.inkBounds(blue);
        if (!c.textStart) {
            // Of the rows without a text start, only the hidden one is checked for blue. It does
            // carry blue text, so finding none means that the hidden flag stopped the drawing.
            if (c.dict.find("/F 2") != std::string::npos) {
                EXPECT_TRUE(ink.isEmpty());
            }
            continue;
        }
        ASSERT_FALSE(ink.isEmpty());
        // The slack allows for the space a glyph leaves at its left. With a border of 30 in a box
        // 40 wide the insets would leave 40 - 60 = -20, so that row expects the text at the
        // bounds, x = 100.
        EXPECT_NEAR(ink.left(), c.textStart->x(), 2.5);
        // With y growing upwards, bottom() is the larger y and so the upper edge of the ink. For a
        // start at 148 it must lie between 139 and 148.
        EXPECT_LT(ink.bottom(), c.textStart->y());
        // Below the line's top by the font's ascent over its capitals at most.
        EXPECT_GT(ink.bottom(), c.textStart->y() - 9);
    }
}

TEST(AnnotationTextBox, TextWrapsAtAnyCharacter)
{
    // The box is 100 wide and the text is a single word of 24 wide letters, so there is no space
    // to break at.
    DrawnBox drawn("/Rect[20 100 120 200]/RC(<body><p><span style=\"color:#0000ff;font-size:12pt\">"
                   "WWWWWWWWWWWWWWWWWWWWWWWW</span></p></body>)");
    ASSERT_TRUE(drawn.box);
    Canvas canvas;
    drawn.box->drawWithBox(0, &canvas.painter);
    const QRectF ink = canvas.inkBounds(QColor(0, 0, 255));
    // One word three lines long, all inside the box.
    EXPECT_GE(ink.left(), 19.5);
    EXPECT_LE(ink.right(), 120.5);
    // One line of 12 point capitals is lower than 12 points, so a height above 24 can only come
    // from several lines.
    EXPECT_GT(ink.height(), 2 * 12);
}

TEST(AnnotationTextBox, TextTurnsWithThePageAndItsAppearance)
{
    // The box (100, 100, 200, 50); where the first line starts, by the corner the text runs from.
    const struct {
        const char* name;
        std::string page;
        // Sets both the shared setting and the annotation's own flag, so the last row has both on
        // and the others have both off.
        bool keepsUpright;
        // The ink's box must touch these edges of the bounds (within a few points), and stay narrow
        // along the other axis when the text runs vertically.
        bool left, bottom, right, top, vertical;
    } cases[] = {
        {"unturned: from the top left", "", false, true, false, false, true, false},
        {"page 90: up the left edge", "/Rotate 90", false, true, true, false, false, true},
        {"page 180: from the bottom right", "/Rotate 180", false, false, true, true, false, false},
        {"page 270: down the right edge", "/Rotate 270", false, false, false, true, true, true},
        // Kept upright without an appearance of its own: turned again by the page's quarter.
        {"page 90 and kept upright: as 180", "/Rotate 90", true, false, true, true, false, false},
    };
    // The configuration is shared by the whole process, so the setting is remembered here and put
    // back after the loop.
    TPDFKitConfig& config = TPDFKitConfig::sharedInstance();
    const bool noRotate = config.enableAnnotationNoRotate();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config.setEnableAnnotationNoRotate(c.keepsUpright);
        // Two letters: shorter than the box is high, so a turned line touches one end only.
        BlankDocument file({"/Subtype/FreeText/Rect[100 100 300 150]/RC(<body><p><span "
                            "style=\"color:#0000ff;font-size:12pt\">WW</span></p></body>)"},
                           c.page);
        ASSERT_TRUE(file.page);
        auto box = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(file.page->annotations()->at(0));
        ASSERT_TRUE(box);
        // Makes the box draw its own text; a stored appearance would bypass the turning under
        // test.
        box->setIsDrawAppearanceStream(false);
        box->setIsNoRotate(c.keepsUpright);
        Canvas canvas;
        drawChecked(*box, canvas);
        const QRectF ink = canvas.inkBounds(QColor(0, 0, 255));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 99);
        EXPECT_LE(ink.right(), 301);
        EXPECT_GE(ink.top(), 99);
        EXPECT_LE(ink.bottom(), 151);
        // Equality of two booleans checks both ways: the ink must reach the marked edges and stay
        // away from the others. Unturned, the two letters are roughly 23 wide and 9 high, so they
        // start near x = 100 and end far short of 290.
        EXPECT_EQ(ink.left() < 110, c.left) << ink.left();
        // top() is the smaller y, so this is the lower edge of the box, and bottom() two lines on
        // is the upper one.
        EXPECT_EQ(ink.top() < 110, c.bottom) << ink.top();
        EXPECT_EQ(ink.right() > 290, c.right) << ink.right();
        EXPECT_EQ(ink.bottom() > 140, c.top) << ink.bottom();
        EXPECT_EQ(ink.height() > ink.width(), c.vertical);
    }
    config.setEnableAnnotationNoRotate(noRotate);
}

TEST(AnnotationTextBox, AnEditedBoxDrawsNothing)
{
    // Border, fill and text are all given, so there is something of each kind to leave out while
    // the box is being edited.
    DrawnBox drawn(std::string("/Rect[100 100 300 150]/BS<</W 2>>/C[1 1 0]/DA(/Helv 12 Tf 1 0 0 rg)") + kBlueText);
    ASSERT_TRUE(drawn.box);
    drawn.box->setIsEditingAnnotation(true);
    Canvas canvas;
    drawn.box->drawWithBox(0, &canvas.painter);
    EXPECT_TRUE(canvas.inkBounds(QColor(255, 255, 255), 30).contains(QRectF(0.5, 0.5, 299, 299)));
}

TEST(AnnotationTextBox, TextWithoutFontColourIsOpaqueBlack)
{
    // /DA names a font but no colour, and /CA asks for 30 percent opacity.
    DrawnBox drawn("/Rect[100 100 300 150]/CA 0.3/DA(/Helv 12 Tf)/Contents(WWW)");
    ASSERT_TRUE(drawn.box);
    EXPECT_FALSE(drawn.box->fontColor());
    Canvas canvas;
    drawn.box->drawWithBox(0, &canvas.painter);
    // At 30 percent, black on white would be a grey of about 178, far outside the tolerance of 60.
    // Finding ink here means that the opacity was not applied to the text.
    EXPECT_FALSE(canvas.inkBounds(QColor(0, 0, 0), 60).isEmpty());
}
