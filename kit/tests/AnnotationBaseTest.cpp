/*
 * Checks the behaviour that annotation kinds share: reading properties, setters and flags, change
 * reports, dates, borders and appearance streams. The tests write a small PDF into a fixture
 * folder, open it, act on annotations of its first page, and then look at the object in memory,
 * the saved file or a rendering. Saved values are read with annotationsInFile instead of the kit's
 * own getters, so a mistake made the same way in writing and reading still shows. Time zone and
 * default locale belong to the whole process, so the tests that change them put them back.
 */
#include "AnnotationTestSupport.h"
#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "document/TPDFTemporaryFolder.h"

#include <QDir>
#include <QLocale>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

using namespace kittest;
using orlo::test::FixtureFolder;

namespace {

// Refers to object 100, the number pagesFile gives to the first extra object, so the annotation
// under test has to be the first one passed in. The page is 612 by 792 points.
constexpr const char* kPage = "/MediaBox[0 0 612 792]/Annots[100 0 R]";

}  // namespace

TEST(AnnotationBase, WrappingReadsTheCommonPropertiesOfEachKind)
{
    struct Case {
        const char* name;
        std::string dict;
        QString type;
        QString contents;
        double borderWidth;
        bool drawsAppearance;
        double opacity;
        std::optional<QColor> color;
    };
    // The rows pin the defaults as well as the values read: without /BS the width is 1, without
    // /CA the opacity is 1, and without /C there is no colour. A width of 0 stays 0 for the note
    // and the free text but reads as 1 for ink. A line whose /LE holds an arrow has the type
    // "Arrow" instead of "Line". The note's contents are UTF-16 with a byte order mark, where 00E9
    // is one accented letter.
    const Case cases[] = {
        {"square with a dashed border", "/Subtype/Square/Rect[100 100 150 140]/Contents(hello)/BS<</W 3/S/D/D[2 1]>>/CA 0.5/C[1 0 0]",
         "Square", "hello", 3, false, 0.5, QColor(255, 0, 0)},
        {"note", "/Subtype/Text/Rect[10 10 30 30]/Contents<FEFF00E9>/BS<</W 0>>", "Note", QString::fromUtf8("\xc3\xa9"), 0, false, 1,
         std::nullopt},
        {"line with an arrow", "/Subtype/Line/Rect[0 0 100 100]/L[0 0 100 100]/LE[/None/OpenArrow]/C[0 0 1]", "Arrow", "", 1, true, 1,
         QColor(0, 0, 255)},
        {"plain line", "/Subtype/Line/Rect[0 0 100 100]/L[0 0 100 100]", "Line", "", 1, true, 1, std::nullopt},
        {"ink with no width", "/Subtype/Ink/Rect[0 0 100 100]/InkList[[0 0 50 50]]/BS<</W 0>>", "Freehand", "", 1, false, 1,
         std::nullopt},
        {"free text", "/Subtype/FreeText/Rect[0 0 100 50]/DA(/Helv 12 Tf 0 g)/BS<</W 0>>", "FreeText", "", 0, true, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the document, so it is destroyed after it. A folder for each row also
        // keeps the files of the rows apart.
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {kPage}, {"<</Type/Annot" + c.dict + ">>"})));
        auto annotation = document->pageAtIndex(0)->annotations()->at(0);
        EXPECT_EQ(annotation->type(), c.type);
        EXPECT_EQ(annotation->contents(), c.contents);
        EXPECT_DOUBLE_EQ(annotation->borderWidth(), c.borderWidth);
        EXPECT_EQ(annotation->isDrawAppearanceStream(), c.drawsAppearance);
        EXPECT_NEAR(annotation->opacity(), c.opacity, 1e-6);
        EXPECT_EQ(annotation->color(), c.color);
    }
}

// Covers a copy twice: in memory, where it must match its source without belonging to a page, and
// in the file, where both must appear as separate objects.
TEST(AnnotationBase, ACopyIsANewDictionaryWithTheSourcesRectangle)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {kPage},
        {"<</Type/Annot/Subtype/Square/Rect[100 100 150 140]/Contents(box)/BS<</W 3/S/D/D[2 2]>>/CA 0.5/C[0 1 0]>>"})));
    auto page = document->pageAtIndex(0);
    auto source = page->annotations()->at(0);
    auto copy = source->copy();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(std::dynamic_pointer_cast<TPDFSquareAnnotation>(copy));
    // A copy belongs to no page until addAnnotation is called below.
    EXPECT_FALSE(copy->page());
    EXPECT_EQ(copy->annotationRotation(), 0);
    // The corners [100 100 150 140] become origin 100, 100 with width 50 and height 40. The border
    // of 3 must not grow the copy's rectangle, although placing a new annotation does add its
    // border.
    expectRect(copy->bounds(), QRectF(100, 100, 50, 40), "copy");
    expectRect(source->bounds(), QRectF(100, 100, 50, 40), "source");
    EXPECT_EQ(copy->contents(), "box");
    EXPECT_EQ(copy->border(), source->border());
    EXPECT_DOUBLE_EQ(copy->borderWidth(), 3);
    EXPECT_NEAR(copy->opacity(), 0.5, 1e-6);
    EXPECT_EQ(copy->color(), QColor(0, 255, 0));

    page->addAnnotation(copy);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 2u);
    // Different object ids show that the copy is not a second reference to the source's
    // dictionary.
    EXPECT_NE(annots[0].id, annots[1].id);
    for (const auto& a : annots) {
        EXPECT_EQ(a.dict.value("/Rect").toArray(), QJsonArray({100, 100, 150, 140}));
        // The "u:" in front is how qpdf's JSON marks a text string; it is not part of the
        // contents.
        EXPECT_EQ(a.dict.value("/Contents").toString(), "u:box");
        EXPECT_EQ(a.dict.value("/CA").toDouble(), 0.5);
    }
}

// Each row makes one change and compares the saved /Rect, because several setters adjust the
// rectangle as a side effect. The optional check looks at another entry of the same dictionary.
TEST(AnnotationBase, SetterRulesAsSaved)
{
    struct Case {
        const char* name;
        std::string dict;  // an empty one makes a new annotation of the kind
        std::function<void(TPDFAnnotation&)> change;
        QJsonArray rect;
        std::function<void(const QJsonObject&)> check;
    };
    // How the rectangles come about: a new line placed at 10 to 30 gains its border of 1 on each
    // side, giving 9 to 31. A border of 2 makes 4 the smallest side, so an empty size at 20 ends
    // at 24. The free text's left edge moves from -50 to 5 with its width of 100 kept, while its
    // top may stay at 900, above the page. Going from border 1 to 3 moves each side out by the
    // difference, so 10 becomes 8 and 110 becomes 112.
    const Case cases[] = {
        {"a new line grows by its border on first placement", "",
         [](TPDFAnnotation& a) { a.setBounds(QRectF(10, 10, 20, 20)); }, {9, 9, 31, 31}, nullptr},
        {"no side below twice the border", "/Subtype/Square/Rect[10 10 50 50]/BS<</W 2>>",
         [](TPDFAnnotation& a) { a.setBounds(QRectF(20, 20, 0, 0)); }, {20, 20, 24, 24}, nullptr},
        {"a free text keeps its origin on the page", "/Subtype/FreeText/Rect[10 10 110 60]/DA(/Helv 12 Tf 0 g)",
         [](TPDFAnnotation& a) { a.setBounds(QRectF(-50, 700, 100, 200)); }, {5, 700, 105, 900}, nullptr},
        {"a wider border grows the rectangle", "/Subtype/Square/Rect[10 10 110 60]/BS<</W 1>>",
         [](TPDFAnnotation& a) { a.setBorderWidth(3); }, {8, 8, 112, 62},
         [](const QJsonObject& d) { EXPECT_EQ(d.value("/BS").toObject().value("/W").toDouble(), 3); }},
        {"a redaction keeps its rectangle", "/Subtype/Redact/Rect[10 10 110 60]/BS<</W 1>>",
         [](TPDFAnnotation& a) { a.setBorderWidth(3); }, {10, 10, 110, 60}, nullptr},
        {"one dash length is dash and gap", "/Subtype/Square/Rect[10 10 110 60]/BS<</W 1>>",
         [](TPDFAnnotation& a) { a.setBorder(TPDFBorder{1, 1, std::vector<double>{4}}); }, {10, 10, 110, 60},
         [](const QJsonObject& d) { EXPECT_EQ(d.value("/BS").toObject().value("/D").toArray(), QJsonArray({4, 4})); }},
        {"a nearly clear colour clears /C", "/Subtype/Square/Rect[10 10 110 60]/C[1 0 0]",
         [](TPDFAnnotation& a) {
             // An alpha of 0.005 counts as no colour, so the getter must be empty and the /C from
             // the file must go.
             a.setColor(QColor::fromRgbF(0, 0, 1, 0.005));
             EXPECT_FALSE(a.color());
         },
         {10, 10, 110, 60}, [](const QJsonObject& d) { EXPECT_FALSE(d.contains("/C")); }},
        {"a half clear colour is written opaque", "/Subtype/Square/Rect[10 10 110 60]",
         [](TPDFAnnotation& a) {
             // Alpha is dropped from a visible colour: the getter already gives the opaque blue
             // that is saved.
             a.setColor(QColor::fromRgbF(0, 0, 1, 0.5));
             EXPECT_EQ(a.color(), QColor::fromRgbF(0, 0, 1));
         },
         {10, 10, 110, 60}, [](const QJsonObject& d) { EXPECT_EQ(d.value("/C").toArray(), QJsonArray({0, 0, 1})); }},
        {"empty contents", "/Subtype/Square/Rect[10 10 110 60]/Contents(x)",
         [](TPDFAnnotation& a) {
             // A null string is stored as an empty one. The entry stays in the file as "u:", with
             // no text behind the marker, and the document counts as modified.
             a.setContents(QString());
             EXPECT_EQ(a.contents(), "");
             EXPECT_TRUE(a.page()->document()->isNewModified());
         },
         {10, 10, 110, 60}, [](const QJsonObject& d) { EXPECT_EQ(d.value("/Contents").toString(), "u:"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // The row for a new annotation starts from a page without /Annots, so that exactly one
        // annotation is in the saved file in both branches.
        const bool fresh = c.dict.empty();
        auto document = TPDFDocument::createWithURL(
            qpath(fresh ? pagesFile(folder, "in.pdf", {"/MediaBox[0 0 612 792]"})
                        : pagesFile(folder, "in.pdf", {kPage}, {"<</Type/Annot" + c.dict + ">>"})));
        auto page = document->pageAtIndex(0);
        std::shared_ptr<TPDFAnnotation> annotation;
        if (fresh) {
            annotation = std::make_shared<TPDFLineAnnotation>();
            // The line is bound to the document first, then put on the page, and only then changed
            // by the row.
            ASSERT_TRUE(annotation->initWithDocument(document));
            page->addAnnotation(annotation);
        } else {
            annotation = page->annotations()->at(0);
        }
        c.change(*annotation);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        const auto annots = annotationsInFile(out);
        ASSERT_EQ(annots.size(), 1u);
        EXPECT_EQ(annots[0].dict.value("/Rect").toArray(), c.rect);
        // A row that passes nullptr has an empty function here, and calling that would throw.
        if (c.check)
            c.check(annots[0].dict);
    }
}

// Each row starts from the /F in the file, makes one call and expects the whole resulting word, so
// a setter that disturbs a neighbouring bit fails as well.
TEST(AnnotationBase, FlagSettersChangeOneBitAsSaved)
{
    struct Case {
        const char* name;
        std::string flags;  // the /F entry, or none
        std::function<void(TPDFAnnotation&)> change;
        int expected;
    };
    // Worked sums: 38 is 32 + 4 + 2, and showing clears both 32 and 2, leaving 4. Read-only adds
    // 64 to 4, giving 68, and locking adds 128, giving 132. Hiding sets 32 and not 2, which is why
    // hiding without flags gives 32. Taking printing out of 36 leaves 32. setFlags replaces the
    // word instead of merging, so 4 becomes 2.
    const Case cases[] = {
        {"hide without flags", "", [](TPDFAnnotation& a) { a.setHidden(true); }, 32},
        {"show without flags writes nothing", "", [](TPDFAnnotation& a) { a.setHidden(false); }, 0},
        {"show clears the file's Hidden bit too", "/F 38", [](TPDFAnnotation& a) { a.setHidden(false); }, 4},
        {"read-only keeps the others", "/F 4", [](TPDFAnnotation& a) { a.setReadOnly(true); }, 68},
        {"lock", "/F 4", [](TPDFAnnotation& a) { a.setLocked(true); }, 132},
        {"unlock", "/F 132", [](TPDFAnnotation& a) { a.setLocked(false); }, 4},
        {"the whole word", "/F 4", [](TPDFAnnotation& a) { a.setFlags(2); }, 2},
        {"print without flags", "", [](TPDFAnnotation& a) { a.setShouldPrint(true); }, 4},
        {"print again", "/F 4", [](TPDFAnnotation& a) { a.setShouldPrint(true); }, 4},
        {"no printing keeps the rest", "/F 36", [](TPDFAnnotation& a) { a.setShouldPrint(false); }, 32},
        {"shown", "/F 34", [](TPDFAnnotation& a) { a.setShouldDisplay(true); }, 0},
        {"not shown", "/F 4", [](TPDFAnnotation& a) { a.setShouldDisplay(false); }, 36},
        {"read-only by its other name", "/F 4", [](TPDFAnnotation& a) { a.setIsReadOnly(true); }, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(
            qpath(pagesFile(folder, "in.pdf", {kPage}, {"<</Type/Annot/Subtype/Square/Rect[10 10 50 50]" + c.flags + ">>"})));
        auto annotation = document->pageAtIndex(0)->annotations()->at(0);
        c.change(*annotation);
        EXPECT_EQ(annotation->flags(), c.expected);
        // 34 is 32 + 2: either bit alone makes the annotation hidden, and shouldDisplay is the
        // exact opposite.
        EXPECT_EQ(annotation->isHidden(), (c.expected & 34) != 0);
        EXPECT_EQ(annotation->isReadOnly(), (c.expected & 64) != 0);
        EXPECT_EQ(annotation->isLocked(), (c.expected & 128) != 0);
        EXPECT_EQ(annotation->shouldPrint(), (c.expected & 4) != 0);
        EXPECT_EQ(annotation->shouldDisplay(), (c.expected & 34) == 0);
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        // An absent /F reads as 0 here, which suits the row that must write nothing.
        EXPECT_EQ(annotationsInFile(out).at(0).dict.value("/F").toInt(), c.expected);
    }
}

TEST(AnnotationBase, EitherHiddenBitKeepsAnAnnotationFromBeingDrawn)
{
    // No flag, then each of the two hidden bits alone. Only the first round may leave paint on the
    // image.
    for (const int flags : {0, 2, 32}) {
        SCOPED_TRACE(flags);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(pagesFile(
            folder, "in.pdf", {kPage},
            {"<</Type/Annot/Subtype/Square/Rect[0 0 100 100]/F " + std::to_string(flags) +
             "/C[1 0 0]/IC[1 0 0]/BS<</W 10>>/AP<</N 101 0 R>>>>",
             "<</Type/XObject/Subtype/Form/BBox[0 0 100 100]/Length 29>>stream\n1 0 0 rg 0 0 100 100 re f\nendstream"})));
        auto annotation = document->pageAtIndex(0)->annotations()->at(0);
        EXPECT_EQ(annotation->isHidden(), flags != 0);
        // Asks for the file's appearance stream, object 101, which fills the whole box with red.
        annotation->setIsDrawAppearanceStream(true);
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is read below.
            QPainter painter(&image);
            // PDF coordinates grow upwards and image rows downwards, so the painter is flipped:
            // page point (x, y) lands on pixel (x, 100 - y).
            painter.translate(0, 100);
            painter.scale(1, -1);
            annotation->drawWithBox(0, &painter);
        }
        // The middle of the box must still be white when the annotation is hidden, and must not be
        // white otherwise.
        EXPECT_EQ(image.pixelColor(50, 50) == QColor(Qt::white), flags != 0);
    }
}

// Sets properties by key and counts the calls of the hook. Setting a value that is already there
// must be accepted without a call.
TEST(AnnotationBase, TheChangeHookTellsEachRealChangeOnce)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {kPage}, {"<</Type/Annot/Subtype/Square/Rect[10 10 110 60]/BS<</W 1>>/C[1 0 0]/T(ann)>>"})));
    auto annotation = document->pageAtIndex(0)->annotations()->at(0);
    struct Change {
        QString key;
        QVariant before, after;
    };
    std::vector<Change> changes;
    annotation->setChangeHook([&](TPDFAnnotation&, const QString& key, const QVariant& before, const QVariant& after) {
        changes.push_back({key, before, after});
    });
    struct Case {
        QString key;
        QVariant value;
        bool changes;
    };
    // The rows share one annotation, so their order matters: each depends on what the rows before
    // it left. The second "a" is no change only because the first was set, and the red colour, the
    // author "ann" and the first bounds are no change because the file already has them. An
    // invalid QVariant removes the colour, which is a change once and not a second time.
    const Case cases[] = {
        {"contents", QString("a"), true},
        {"contents", QString("a"), false},
        {"opacity", 0.5, true},
        {"opacity", 0.5, false},
        {"color", QColor(255, 0, 0), false},
        {"color", QColor(0, 0, 255), true},
        {"color", QVariant(), true},
        {"color", QVariant(), false},
        {"userName", QString("ann"), false},
        {"userName", QString("bob"), true},
        {"bounds", QRectF(10, 10, 100, 50), false},
        {"bounds", QRectF(20, 20, 100, 50), true},
        {"borderWidth", 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.value.toString().toStdString());
        // Read before the change, so that it can be compared with the old value the hook reports.
        const QVariant before = annotation->value(c.key);
        changes.clear();
        // True means the key is known and the value was taken, not that something changed.
        EXPECT_TRUE(annotation->setValue(c.key, c.value));
        ASSERT_EQ(changes.size(), c.changes ? 1u : 0u);
        if (c.changes) {
            EXPECT_EQ(changes[0].key, c.key);
            EXPECT_EQ(changes[0].before, before);
            // The hook must report what the getter now returns, which need not be the value passed
            // in if a setter adjusts it.
            EXPECT_EQ(changes[0].after, annotation->value(c.key));
        }
    }
    changes.clear();
    annotation->setBorderWidth(2);
    // The wider border grows the rectangle: two changes, each told once.
    ASSERT_EQ(changes.size(), 2u);
    // The rectangle is told before the width that caused it, and the test fixes this order.
    EXPECT_EQ(changes[0].key, "bounds");
    EXPECT_EQ(changes[1].key, "borderWidth");
    EXPECT_EQ(changes[1].before, 1.0);
    // An unknown key is refused when set and gives an invalid value when read.
    EXPECT_FALSE(annotation->setValue("noSuchKey", 1));
    EXPECT_FALSE(annotation->value("noSuchKey").isValid());
}

namespace {

// Sets the process's time zone for one test and puts the old one back.
class PinnedZone {
public:
    explicit PinnedZone(const char* zone)
    {
        // Copied into a string, because the pointer from getenv may no longer hold after setenv.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        // The C library takes up the new TZ only when told to.
        tzset();
    }
    ~PinnedZone()
    {
        // An unset TZ differs from an empty one, so the two are kept apart: a variable that was
        // not there is removed again.
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

}  // namespace

TEST(AnnotationBase, ModificationDatesReadInEveryForm)
{
    // POSIX zone strings count the hours to add to reach UTC, so the minus sign means a zone east
    // of it.
    const PinnedZone zone("CST-8");  // eight hours ahead of UTC
    struct Case {
        const char* text;
        const char* utc;  // ISO form, or none
    };
    // The time in the text minus its offset gives UTC. Without an offset the pinned zone applies:
    // 03:04:05 less 8 hours is 19:04:05 on the day before. With +05'30' it is 21:34:05 on the day
    // before, and with -05'00' it is 08:04:05 on the same day. Z means UTC, with or without zeros
    // after it. A bare year and an impossible month give no date.
    const Case cases[] = {
        {"D:20240102030405", "2024-01-01T19:04:05Z"},          // local wall-clock time
        {"D:20240102030405+05'30'", "2024-01-01T21:34:05Z"},
        {"D:20240102030405-05'00'", "2024-01-02T08:04:05Z"},
        {"D:20240102030405Z", "2024-01-02T03:04:05Z"},
        {"D:20240102030405Z00'00'", "2024-01-02T03:04:05Z"},
        {"D:202401020304", "2024-01-01T19:04:00Z"},            // the older form, to the minute
        {"D:2024", nullptr},
        {"D:20241302030405", nullptr},                         // no thirteenth month
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(qpath(pagesFile(
            folder, "in.pdf", {kPage}, {std::string("<</Type/Annot/Subtype/Square/Rect[0 0 10 10]/M(") + c.text + ")>>"})));
        const auto date = document->pageAtIndex(0)->annotations()->at(0)->modificationDate();
        // Stops the test on a mismatch, so the date is read below only when there is one.
        ASSERT_EQ(date.has_value(), c.utc != nullptr);
        if (c.utc) {
            // Compared in UTC, so that only the instant counts and not the zone the date carries.
            EXPECT_EQ(date->toUTC().toString(Qt::ISODate).toStdString(), c.utc);
        }
    }
}

TEST(AnnotationBase, ModificationDatesAreWrittenWithTheLocalOffset)
{
    struct Case {
        const char* zone;
        const char* stored;
    };
    // All rows store the same instant, 19:04:05 UTC on 1 January. Eight hours ahead that is
    // 03:04:05 on the 2nd, five hours behind it is 14:04:05 on the 1st, and five and a half hours
    // ahead it is 00:34:05 on the 2nd. The sign in the PDF string is the reverse of the one in the
    // zone string.
    const Case cases[] = {
        {"CST-8", "D:20240102030405+08'00"},
        {"EST+5", "D:20240101140405-05'00"},
        {"IST-5:30", "D:20240102003405+05'30"},
        {"UTC0", "D:20240101190405+00'00"},
    };
    // The stored date must keep plain ASCII digits whatever the default locale is, so one that
    // formats numbers with other digits is set.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // digits of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Lives for one round, so the old zone is back before the next row pins its own.
        const PinnedZone zone(c.zone);
        FixtureFolder folder;
        auto document = TPDFDocument::createWithURL(
            qpath(pagesFile(folder, "in.pdf", {kPage}, {"<</Type/Annot/Subtype/Square/Rect[0 0 10 10]>>"})));
        auto annotation = document->pageAtIndex(0)->annotations()->at(0);
        annotation->setModificationDate(QDateTime(QDate(2024, 1, 1), QTime(19, 4, 5), Qt::UTC));
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(out)));
        EXPECT_TRUE(orlo::test::qpdfCheck(out));
        const QString stored = annotationsInFile(out).at(0).dict.value("/M").toString();
        EXPECT_EQ(stored.mid(2).toStdString(), c.stored);  // after qpdf's "u:" or "b:"
        // And it reads back as the same instant.
        EXPECT_EQ(annotation->modificationDate()->toUTC(), QDateTime(QDate(2024, 1, 1), QTime(19, 4, 5), Qt::UTC));
    }
    QLocale::setDefault(QLocale::c());
}

// Three annotations cover a cloudy effect in range, one out of range and none at all. Their
// effects and borders are then changed and checked in the saved file.
TEST(AnnotationBase, BordersAndBorderEffectsCrossAsValues)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(
        folder, "in.pdf", {"/MediaBox[0 0 612 792]/Annots[100 0 R 101 0 R 102 0 R]"},
        {"<</Type/Annot/Subtype/Square/Rect[0 0 50 50]/BE<</S/C/I 2>>>>",
         "<</Type/Annot/Subtype/Circle/Rect[100 0 150 50]/BE<</S/C/I 7>>>>",
         "<</Type/Annot/Subtype/Circle/Rect[200 0 250 50]>>"})));
    auto page = document->pageAtIndex(0);
    auto square = std::dynamic_pointer_cast<TPDFSquareAnnotation>(page->annotations()->at(0));
    auto circle = std::dynamic_pointer_cast<TPDFCircleAnnotation>(page->annotations()->at(1));
    auto plain = std::dynamic_pointer_cast<TPDFCircleAnnotation>(page->annotations()->at(2));
    ASSERT_TRUE(square && circle && plain);
    // The first number is the intensity and the second the style, where 1 stands for /S/C in the
    // file.
    EXPECT_EQ(square->borderEffect(), (TPDFBorderEffect{2, 1}));
    // An intensity of 7 becomes 0; it is not cut down to 2.
    EXPECT_EQ(circle->borderEffect(), (TPDFBorderEffect{0, 1}));  // no intensity above 2
    // Without /BE: solid, intensity 0.
    EXPECT_EQ(plain->borderEffect(), TPDFBorderEffect{});

    // The same rule holds for writing: 5 is accepted, but the file checked below has /I 0 and
    // keeps the style /C.
    EXPECT_TRUE(square->setBorderEffect(TPDFBorderEffect{5, 1}));
    EXPECT_TRUE(circle->setBorderEffect(TPDFBorderEffect{1, 2}));
    // The annotation keeps its own copy of a border: changing the caller's leaves it be.
    TPDFBorder border{1, 2, std::vector<double>{3}};
    plain->setBorder(border);
    border.lineWidth = 9;
    EXPECT_EQ(plain->border(), (TPDFBorder{1, 2, std::vector<double>{3}}));

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto annots = annotationsInFile(out);
    ASSERT_EQ(annots.size(), 3u);
    EXPECT_EQ(annots[0].dict.value("/BE").toObject().value("/I").toInt(), 0);
    EXPECT_EQ(annots[0].dict.value("/BE").toObject().value("/S").toString(), "/C");
    EXPECT_EQ(annots[1].dict.value("/BE").toObject().value("/I").toInt(), 1);
    // Style 2 is saved as /S, the solid style, which replaces the cloudy one from the file.
    EXPECT_EQ(annots[1].dict.value("/BE").toObject().value("/S").toString(), "/S");
    // The single dash length 3 is saved as dash and gap, and the line width of 9 given to the
    // caller's copy has no part in it.
    EXPECT_EQ(annots[2].dict.value("/BS").toObject().value("/D").toArray(), QJsonArray({3, 3}));
    EXPECT_EQ(annots[2].dict.value("/BS").toObject().value("/S").toString(), "/D");
}

// Draws with values that differ from the annotation's own, so that the rendering shows where the
// colours came from.
TEST(AnnotationBase, AppearanceBuildersDrawWhatTheyAreGiven)
{
    FixtureFolder folder;
    const std::string square = "<</Type/Annot/Subtype/Square/Rect[100 100 300 300]/C[0 0 1]/BS<</W 2>>>>";
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {kPage}, {square})));
    auto annotation = document->pageAtIndex(0)->annotations()->at(0);
    EXPECT_FALSE(annotation->hasAppearanceStream());
    EXPECT_EQ(annotation->appearanceStreamRotation(), 0);

    // The dictionary has a border of 2 and no fill colour, so the red fill can come only from
    // these arguments. The rectangle covers 100 to 300 in both directions.
    annotation->updateAppearanceStreamWithRect(QRectF(100, 100, 200, 200), 4, QColor(0, 0, 255), QColor(255, 0, 0));
    EXPECT_TRUE(annotation->hasAppearanceStream());
    EXPECT_EQ(annotation->appearanceStreamRotation(), 0);
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    // Page y 200 is image row 592 at 72 dpi: the fill in the middle, the stroke on the edge.
    const auto png = folder.file("out.png");
    // At 72 dpi one point is one pixel, so the page coordinates can be used directly below.
    ASSERT_EQ(orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o", png.string(), out.string()}).exitCode, 0);
    const QImage drawn(QString::fromStdString(png.string()));
    EXPECT_EQ(QColor(drawn.pixel(200, 592)), QColor(255, 0, 0));
    // One point inside the left edge at 100, which the stroke of width 4 covers.
    EXPECT_EQ(QColor(drawn.pixel(101, 592)), QColor(0, 0, 255));

    // Runs the arc builder without its first colour and the path builder with an empty second
    // path; neither may fail on what is left out.
    annotation->updateAppearanceStreamWithArc(QRectF(100, 100, 200, 200), 2, std::nullopt, QColor(0, 255, 0));
    annotation->updateAppearanceStreamWithPaths({{QPointF(120, 120), QPointF(280, 280)}, {}}, 3, QColor(0, 0, 0));
    EXPECT_TRUE(annotation->hasAppearanceStream());
    EXPECT_TRUE(annotation->removeAppearanceStream());
    EXPECT_FALSE(annotation->hasAppearanceStream());

    // An annotation that was never bound to a document has no dictionary to ask, and must answer
    // with false or 0.
    TPDFAnnotation unbound;
    EXPECT_FALSE(unbound.hasAppearanceStream());
    EXPECT_FALSE(unbound.removeAppearanceStream());
    EXPECT_EQ(unbound.appearanceStreamRotation(), 0);
}

namespace {

// The decoded content of the normal appearance of an annotation in a written file.
std::string appearanceContent(const std::filesystem::path& file, const FileAnnotation& annot)
{
    // The entry is a reference such as "101 0 R", and the part before the first space is the
    // object number that qpdf wants.
    const QString ref = annot.dict.value("/AP").toObject().value("/N").toString();
    const std::string number = ref.section(u' ', 0, 0).toStdString();
    return orlo::test::runTool({"qpdf", "--show-object=" + number, "--filtered-stream-data", file.string()}).output;
}

// The signs of the first four numbers of the image's "cm" ("+00+" unturned).
std::string imageTurn(const std::string& content)
{
    // Looks for the first line of six numbers followed by "cm". "40 0 0 30 0 0 cm" gives "+00+"
    // and "0 30 -40 0 40 0 cm" gives "0+-0". Without such a line the result is empty. Signs are
    // enough to tell quarter turns apart, whatever the size of the image.
    const QStringList lines = QString::fromStdString(content).split(u'\n');
    for (const QString& line : lines) {
        const QStringList parts = line.simplified().split(u' ');
        if (parts.size() != 7 || parts.last() != QStringLiteral("cm"))
            continue;
        std::string signs;
        for (int i = 0; i < 4; ++i) {
            const double v = parts[i].toDouble();
            // The tolerance takes values such as 6e-17, left over from the cosine of 90 degrees,
            // as zero.
            signs += std::abs(v) < 1e-6 ? '0' : v > 0 ? '+' : '-';
        }
        return signs;
    }
    return {};
}

// Returned as a set, so that the listings before and after can be compared whatever order the
// folder gives.
std::set<QString> temporaryJpegs()
{
    const QDir folder(TPDFTemporaryFolder::path());
    const QStringList names = folder.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    return {names.begin(), names.end()};
}

}  // namespace

// Puts images on seven stamps with different rotations and checks three things: how the images are
// stored, how their matrices are turned, and what two independent renderers show.
TEST(AnnotationBase, ImageAppearancesShowTheImageAndKeepItsTransparency)
{
    FixtureFolder folder;
    const std::string stamp = "<</Type/Annot/Subtype/Stamp/Rect[%1 100 %2 160]>>";
    std::vector<std::string> annots;
    std::string refs;
    for (int i = 0; i < 7; ++i) {
        // Each stamp is 80 by 60 points, the same shape as the 40 by 30 images, so the image fills
        // it. The first spans x from 20 to 100, the second from 100 to 180, and so on.
        annots.push_back(QString::fromStdString(stamp).arg(20 + 80 * i).arg(100 + 80 * i).toStdString());
        refs += std::to_string(100 + i) + " 0 R ";
    }
    // The page is turned by 270 degrees; the stamps are objects 100 to 106.
    const std::string page = "/MediaBox[0 0 612 792]/Rotate 270/Annots[" + refs + "]";
    auto document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {page}, annots)));
    ASSERT_TRUE(document);
    auto list = document->pageAtIndex(0)->annotations();
    ASSERT_EQ(list->size(), 7u);

    // With alpha: the left half opaque red, the right half clear. Without: blue above, red below.
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The halves differ from left to right here and from top to bottom in the second image, so a
    // turned or mirrored drawing would show in the pixels checked at the end.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 20; ++x)
            clear.setPixel(x, y, qRgba(255, 0, 0, 255));
    QImage opaque(40, 30, QImage::Format_RGB32);
    opaque.fill(QColor(0, 0, 255));
    for (int y = 15; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            opaque.setPixel(x, y, qRgb(255, 0, 0));

    // Taken before the first image is set, so that files left by something else do not count.
    const auto before = temporaryJpegs();
    list->at(0)->updateAppearanceStreamWithImage(clear, 0);
    list->at(1)->updateAppearanceStreamWithImage(opaque, 0);
    // The opaque image ends up as JPEG in the document, and no .jpg file may stay in the kit's
    // temporary folder after the call.
    EXPECT_EQ(temporaryJpegs(), before);
    // Page rotation only for an annotation that keeps its orientation; 135 is one quarter turn.
    list->at(2)->setIsNoRotate(true);
    list->at(2)->updateAppearanceStreamWithImage(opaque);
    list->at(3)->updateAppearanceStreamWithImage(opaque);
    list->at(4)->updateAppearanceStreamWithImage(opaque, 135);
    // Had this replaced the appearance, the turn of this stamp would no longer match the one set
    // with 90 below.
    list->at(4)->updateAppearanceStreamWithImage(QImage(), 0);  // a null image changes nothing
    list->at(5)->updateAppearanceStreamWithImage(opaque, 90);
    list->at(6)->updateAppearanceStreamWithImage(opaque, 270);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_TRUE(list->at(i)->hasAppearanceStream()) << i;
    TPDFAnnotation unbound;
    // Without a document there is nowhere to put the image, and the call must simply return.
    unbound.updateAppearanceStreamWithImage(opaque);

    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    const auto images = orlo::test::runTool({"pdfimages", "-list", out.string()});
    ASSERT_EQ(images.exitCode, 0) << images.output;
    // The transparency is kept as a soft mask, while the image without alpha is stored as JPEG.
    EXPECT_NE(images.output.find(" smask "), std::string::npos) << images.output;
    EXPECT_NE(images.output.find(" jpeg "), std::string::npos) << images.output;

    const auto saved = annotationsInFile(out);
    ASSERT_EQ(saved.size(), 7u);
    std::vector<std::string> turns;
    for (const auto& annot : saved)
        turns.push_back(imageTurn(appearanceContent(out, annot)));
    // The second stamp, with rotation 0, is the unturned reference. The fourth must equal it,
    // since the page's turn is ignored without the no-rotate flag. The third has the flag and must
    // look like an explicit 270, the page's own rotation. 135 must look like 90. The last three
    // checks make sure that 0, 90 and 270 really differ, or the equalities would prove nothing.
    EXPECT_EQ(turns[1], "+00+");
    EXPECT_EQ(turns[3], turns[1]);
    EXPECT_EQ(turns[2], turns[6]);
    EXPECT_EQ(turns[4], turns[5]);
    EXPECT_NE(turns[5], turns[1]);
    EXPECT_NE(turns[6], turns[1]);
    EXPECT_NE(turns[6], turns[5]);

    // Drawn unturned (the page's turn is taken off by drawing with -R 90 back into portrait).
    for (const auto& tool : {std::string("mutool"), std::string("pdftoppm")}) {
        SCOPED_TRACE(tool);
        // pdftoppm adds ".png" to the name it is given below, so both tools end at this path.
        const auto png = folder.file(tool + ".png");
        const auto made = tool == "mutool"
                              ? orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-R", "90", "-o", png.string(),
                                                     out.string()})
                              : orlo::test::runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(),
                                                     folder.file("pdftoppm").string()});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        QImage drawn(QString::fromStdString(png.string()));
        ASSERT_FALSE(drawn.isNull());
        if (tool == "pdftoppm")
            drawn = drawn.transformed(QTransform().rotate(-270));
        // Portrait size confirms that the turn is off before single pixels are read.
        ASSERT_EQ(drawn.size(), QSize(612, 792));
        // Page point (x, y) is image pixel (x, 792 - y).
        auto at = [&](int x, int y) { return QColor(drawn.pixel(x, 792 - y)); };
        // JPEG loss and scaling shift colours a little, so each channel may differ by up to 59.
        auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) < 60 && std::abs(a.green() - b.green()) < 60 &&
                   std::abs(a.blue() - b.blue()) < 60;
        };
        // The first stamp's image changes at x 60: 35 is in the red half and 85 in the clear half,
        // where the white page shows. In the second stamp the colours meet at y 130, so 150 is in
        // the blue upper part and 110 in the red lower part.
        EXPECT_TRUE(near(at(35, 130), QColor(255, 0, 0))) << at(35, 130).name().toStdString();
        EXPECT_TRUE(near(at(85, 130), QColor(255, 255, 255))) << at(85, 130).name().toStdString();
        EXPECT_TRUE(near(at(110, 150), QColor(0, 0, 255))) << at(110, 150).name().toStdString();
        EXPECT_TRUE(near(at(110, 110), QColor(255, 0, 0))) << at(110, 110).name().toStdString();
    }
}

TEST(AnnotationBase, ContentsAndAuthorsReadWhole)
{
    // Short texts, texts about as long as the read's first buffer and far longer ones, also
    // with characters beyond U+FFFF (two units each).
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // Writes the text as a PDF hex string in UTF-16, after a byte order mark. Going through it by
    // QChar writes the emoji as its two units, D83D and DE00.
    auto hex = [](const QString& text) {
        std::string out = "<FEFF";
        for (const QChar c : text)
            out += QString::asprintf("%04X", c.unicode()).toStdString();
        return out + ">";
    };
    // Lengths in UTF-16 units: 1, 254, 255, 256 and 600 for the plain letters, then 254, 257 and
    // 600 for the emoji, since each counts twice. A read that stops early or splits a pair at the
    // end of a buffer would change the text.
    const QString cases[] = {QStringLiteral("x"), QString(254, QLatin1Char('a')), QString(255, QLatin1Char('b')),
                             QString(256, QLatin1Char('c')), QString(600, QLatin1Char('d')), emoji.repeated(127),
                             emoji.repeated(128) + QLatin1Char('e'), emoji.repeated(300)};
    for (const QString& text : cases) {
        SCOPED_TRACE(text.size());
        FixtureFolder folder;
        // The same text goes into both entries, so the contents and the author are each read at
        // every length.
        const std::string dict = "<</Type/Annot/Subtype/Text/Rect[10 10 30 30]/Contents" + hex(text) + "/T" + hex(text) + ">>";
        auto document = TPDFDocument::createWithURL(qpath(pagesFile(folder, "in.pdf", {kPage}, {dict})));
        auto annotation = document->pageAtIndex(0)->annotations()->at(0);
        EXPECT_EQ(annotation->contents(), text);
        EXPECT_EQ(annotation->userName(), text);
    }
}
