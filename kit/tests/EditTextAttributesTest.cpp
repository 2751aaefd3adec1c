// Font, size, colour, styles, alignment and opacity of selected characters, of the caret and of
// whole text areas, read and changed through the page editing view.
#include "EditTypingTestSupport.h"

#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QImage>

#include <cmath>

using namespace editingtest;

namespace {

// Builds page content with two kinds of subject. One text object shows Small at 10 points and Big
// at 12, so a range within the first five characters is uniform and a longer one is mixed. The
// picture is scaled to 60 by 30 and placed at (250, 60). Its PNG is written first, because the
// content refers to it by path.
std::string mixedAndPicture(const orlo::test::FixtureFolder& folder)
{
    const std::string png = folder.file("blue.png").string();
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    blue.save(QString::fromStdString(png));
    return "%%Image Im0 " + png + "\nBT /F1 10 Tf 40 200 Td (Small) Tj /F1 12 Tf (Big) Tj ET\nq 60 0 0 30 250 60 cm /Im0 Do Q\n";
}

using Area = std::shared_ptr<TPDFEditArea>;

}  // namespace

class EditTextAttributes : public EditTypingFixture {
protected:
    void SetUp() override { open(0, mixedAndPicture(folder)); }

    // Looks the paragraph up by its text, so the tests do not depend on its position among the
    // page's paragraphs. If it is not found, the test is marked as failed and goes on with index
    // 0.
    size_t mixedIndex()
    {
        for (size_t i = 0; i < paragraphs().size(); ++i)
            if (textOf(i).startsWith("Small"))
                return i;
        ADD_FAILURE() << "no mixed paragraph";
        return 0;
    }
    Area mixed() { return area(mixedIndex()); }
    Area picture()
    {
        // Takes the first image record on the page and wraps it with its own clip; null if the
        // page has no image.
        for (const auto& record : editAreaRecords(page()))
            if (record.image)
                return wrapEditAreaRecord(page(), record, record.clip);
        return nullptr;
    }
    // The selected-range scope: from the start of the mixed text, `count` characters.
    Area selectMixed(int count)
    {
        // The caret must be placed first, as the selection grows from it. The view's current area
        // is returned because that is the one the range belongs to.
        caretAtStart(mixedIndex());
        selectRight(count);
        return view.editingArea();
    }
    bool canUndo()
    {
        // The answer leaves the callback through a captured variable, so this relies on onEngine()
        // having run the callback by the time it returns.
        bool can = false;
        onEngine([&] { can = page()->editPage()->CanUndo(); });
        return can;
    }
};

TEST_F(EditTextAttributes, SizeReadersTellAValueFromMixed)
{
    struct Case {
        const char* scope;
        int select;  // characters selected from the start; -1 for the whole text
        // The first reader settles on one character and gives its size even in mixed text; the
        // second answers -1 as soon as sizes differ. Six characters of SmallBig reach into Big, so
        // the readers give 12 and -1, while two characters give 10 from both.
        double oneCharacter, overRange;
    };
    const Case cases[] = {
        {"whole text", -1, 12, -1},
        {"two small characters", 2, 10, 10},
        {"small and big", 6, 12, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        Area subject = mixed();
        if (c.select >= 0)
            subject = selectMixed(c.select);
        else
            text->endEditing();
        EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeWithTextArea(subject), c.oneCharacter);
        EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeByRangeEditArea(subject), c.overRange);
        EXPECT_DOUBLE_EQ(view.editingSelectionFontSizeByRangeEditArea(subject), c.overRange);
    }
}

// Each row acts on the first area with neither caret nor range, so the change covers the whole
// text. Flags and alignments are read as numbers, which lets one comparison serve every row.
TEST_F(EditTextAttributes, EachSetterChangesTheWholeTextInOneUndoStep)
{
    // One row per attribute: the change, and a reader giving a number before and after.
    struct Case {
        const char* name;
        std::function<void(TPDFEditPageTextWidget*, const Area&)> set;
        std::function<double(TPDFEditPageTextWidget*, const Area&)> read;
        double before, after;
    };
    // Gives -1 for a missing colour, so that it cannot pass for black. The colour row sets 0.5,
    // which is 127.5 of 255, and expects 127: the fraction is lost on the way.
    const auto red = [](const std::optional<QColor>& c) { return c ? std::round(c->redF() * 255) : -1.0; };
    const Case cases[] = {
        {"size", [](auto* t, const Area& a) { t->setCurrentSelectionFontSize(20, a, false); },
         [](auto* t, const Area& a) { return t->currentSelectionFontSizeByRangeEditArea(a); }, 16, 20},
        {"colour", [](auto* t, const Area& a) { t->setCurrentSelectionFontColor(QColor::fromRgbF(0.5, 0.5, 0.5, 0.3), a); },
         [&](auto* t, const Area& a) { return red(t->currentSelectionFontColorByRangeEditArea(a)); }, 0, 127},
        {"bold", [](auto* t, const Area& a) { t->setCurrentSelectionIsBold(true, a); },
         [](auto* t, const Area& a) { return double(t->isBoldCurrentSelectionByRangeTextArea(a)); }, 0, 1},
        {"italic", [](auto* t, const Area& a) { t->setCurrentSelectionIsItalic(true, a); },
         [](auto* t, const Area& a) { return double(t->isItalicCurrentSelectionByRangeEditArea(a)); }, 0, 1},
        {"strikeout", [](auto* t, const Area& a) { t->setCurrentSelectionIsShowStrikeout(true, a); },
         [](auto* t, const Area& a) { return double(t->isStrikeoutCurrentSelectionByRangeEditArea(a)); }, 0, 1},
        {"alignment", [](auto* t, const Area& a) { t->setCurrentSelectionAlignment(2, a); },
         [](auto* t, const Area& a) { return double(t->currentSelectionAlignmentByRangeEditArea(a)); }, 0, 2},
        {"opacity", [](auto* t, const Area& a) { t->setOpacityEditArea(a, 0.4); },
         [](auto* t, const Area& a) { return t->opacityByRangeForEditArea(a); }, 1, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text->endEditing();
        const Area subject = area(0);
        // The starting value is asserted, because both the change and the undo are judged against
        // it.
        ASSERT_NEAR(c.read(text, subject), c.before, 1e-6);
        recorder->operations = 0;
        c.set(text, subject);
        EXPECT_NEAR(c.read(text, subject), c.after, 1e-6);
        EXPECT_GE(recorder->operations, 1);
        EXPECT_TRUE(page()->isEdited());
        // Undo runs once only. A setter that recorded its work in several steps would leave part
        // of the change in place.
        undo();
        EXPECT_NEAR(c.read(text, subject), c.before, 1e-6) << "one undo step";
    }
}

TEST_F(EditTextAttributes, FontNameChangesTheRangeAndMissingNamesAreRefused)
{
    // Five characters are exactly the word Small, so Big keeps its own font and the text as a
    // whole becomes mixed.
    const Area subject = selectMixed(5);
    text->setCurrentSelectionFontName(QStringLiteral("Courier"), subject);
    EXPECT_EQ(text->currentSelectionFontNameByRangeEditArea(subject).value_or(""), "Courier");
    EXPECT_FALSE(text->selectCharItem()) << "a range change of the font drops the caret";
    EXPECT_EQ(textOf(mixedIndex()), "SmallBig");
    // Mixed fonts have no common name.
    text->jumpLoction(3, true);
    EXPECT_FALSE(text->currentSelectionFontNameByRangeEditArea(view.editingArea()));
    beeps = 0;
    text->setCurrentSelectionFontName(std::nullopt, subject);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(text->setEditSelectionCFont(std::nullopt, subject));
    EXPECT_TRUE(text->setEditSelectionCFont(TPDFFont(QStringLiteral("Courier"), QStringLiteral("Regular")), subject));
}

TEST_F(EditTextAttributes, AChangeAtABareCaretStylesOnlyWhatIsTypedNext)
{
    caretAtStart();
    // Compared with its later value instead of being expected false, so the test does not depend
    // on what the fixture did before.
    const bool couldUndo = canUndo();
    recorder->operations = 0;
    recorder->attributes = 0;
    text->setCurrentSelectionFontSize(30, view.editingArea(), false);
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeWithTextArea(view.editingArea()), 30);
    EXPECT_EQ(recorder->operations, 0) << "a size at the caret changes no character";
    // The change is reported as one of attributes, although no operation on the document took
    // place.
    EXPECT_EQ(recorder->attributes, 1);
    EXPECT_EQ(canUndo(), couldUndo);
    EXPECT_TRUE(text->setCurrentSelectionIsBold(true, view.editingArea()));
    EXPECT_TRUE(text->isBoldCurrentSelectionWithTextArea(view.editingArea()));
    text->endEditing();
    // The first area was 16 points throughout, and the range reader would give -1 if even one
    // character had changed.
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeByRangeEditArea(area(0)), 16) << "no character changed";
    caretAtStart();
    // The style chosen at the earlier caret outlasts endEditing(), so this letter is typed at 30
    // points.
    type("N");
    text->endEditing();
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeByRangeEditArea(area(0)), -1) << "the new letter is 30 pt";
    // Still 16 for the whole text: this reader goes by the end of the text, and the 30 point
    // letter stands at its start.
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeWithTextArea(area(0)), 16);
}

TEST_F(EditTextAttributes, AlignmentMapsBothWays)
{
    struct Case {
        int64_t kit;
        int32_t engine;
        int64_t readBack;
    };
    // The kit values 0 to 3 become 2, 3, 5 and 4 in the engine and read back unchanged. Other
    // values, here 4 and -7, fall back to engine value 2 and therefore read back as 0.
    const Case cases[] = {{0, 2, 0}, {1, 3, 1}, {2, 5, 2}, {3, 4, 3}, {4, 2, 0}, {-7, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kit);
        text->endEditing();
        const Area subject = area(0);
        text->setCurrentSelectionAlignment(c.kit, subject);
        int32_t engine = 0;
        // The engine is asked directly, since an error made alike in both directions of the
        // mapping would cancel out in the kit's own reader.
        onEngine([&] { engine = subject->editArea()->AsTextArea()->GetSectionAlignType(VTQPDFEditCharPlace(0, 0, 0, -1)); });
        EXPECT_EQ(engine, c.engine);
        EXPECT_EQ(text->currentSelectionAlignmentWithTextArea(subject), c.readBack);
    }
}

TEST_F(EditTextAttributes, RefusalsWithoutEditPageForImagesAndEmptyText)
{
    // A picture passed as text: readers give no value, setters change nothing and do not beep.
    const Area image = picture();
    ASSERT_TRUE(image);
    // The beep count tells a loud refusal from a quiet one, so it is reset before each group of
    // calls.
    beeps = 0;
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeWithTextArea(image), -1);
    EXPECT_FALSE(text->currentSelectionFontColorByRangeEditArea(image));
    EXPECT_FALSE(text->currentSelectionFontNameWithTextArea(image));
    EXPECT_FALSE(text->setCurrentSelectionIsBold(true, image));
    text->setCurrentSelectionFontSize(30, image, false);
    EXPECT_EQ(beeps, 0);
    // The picture's own opacity.
    text->setOpacityEditArea(image, 0.25);
    EXPECT_NEAR(text->opacityForEditArea(image), 0.25, 1e-6);
    EXPECT_NEAR(view.opacityByRangeForEditArea(image), 0.25, 1e-6);

    // An empty new text area: size and colour beep, bold answers NO.
    ASSERT_TRUE(text->createEmptyStringBounds(QRectF(100, 120, 0, 0)));
    const Area empty = view.editingArea();
    // With the caret gone, the setters address the empty text itself. At a caret they would set
    // the typing style instead of refusing.
    text->endEditing();
    beeps = 0;
    text->setCurrentSelectionFontSize(30, empty, false);
    text->setCurrentSelectionFontColor(QColor(Qt::red), empty);
    EXPECT_EQ(beeps, 2);
    EXPECT_FALSE(text->setCurrentSelectionIsBold(true, empty));
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeByRangeEditArea(empty), -1);
    EXPECT_DOUBLE_EQ(text->opacityForEditArea(empty), -1);

    // No engine page: setters beep (bold and the kit font answer NO quietly), readers no value.
    const Area first = area(0);
    // The area was fetched while the editor was still open; from here on the kit's object has no
    // engine page behind it.
    page()->endEditing();
    beeps = 0;
    text->setCurrentSelectionFontSize(30, first, false);
    text->setCurrentSelectionFontColor(QColor(Qt::red), first);
    text->setCurrentSelectionAlignment(1, first);
    text->setOpacityEditArea(first, 0.5);
    // One beep each for size, colour, alignment and opacity. The count is checked again after the
    // bold and font calls to show that those two stay silent.
    EXPECT_EQ(beeps, 4);
    EXPECT_FALSE(text->setCurrentSelectionIsBold(true, first));
    EXPECT_FALSE(text->setEditSelectionCFont(TPDFFont(QStringLiteral("Courier"), {}), first));
    EXPECT_EQ(beeps, 4);
    EXPECT_DOUBLE_EQ(text->currentSelectionFontSizeWithTextArea(first), -1);
    EXPECT_EQ(text->currentSelectionAlignmentByRangeEditArea(first), 0);
}

TEST_F(EditTextAttributes, OpacityAtTheCaretIsTheTypingStyleOnly)
{
    caretAtStart();
    const bool couldUndo = canUndo();
    recorder->operations = 0;
    text->setOpacityEditArea(view.editingArea(), 0.3);
    EXPECT_NEAR(text->opacityForEditArea(view.editingArea()), 0.3, 1e-6);
    EXPECT_NEAR(text->opacityByRangeForEditArea(view.editingArea()), 0.3, 1e-6);
    EXPECT_EQ(canUndo(), couldUndo);
    EXPECT_EQ(recorder->operations, 0);
    // A range of mixed opacity has no common value; its end character still has one.
    type("x");
    // The x was typed at opacity 0.3 in front of text at 1. Two characters from the start
    // therefore mix the two values: the range reader gives -1, and the end character gives 1.
    caretAtStart();
    selectRight(2);
    EXPECT_DOUBLE_EQ(text->opacityByRangeForEditArea(view.editingArea()), -1);
    EXPECT_NEAR(text->opacityForEditArea(view.editingArea()), 1, 1e-6);
    // Values outside 0..1 reach the engine as they are.
    text->setOpacityEditArea(view.editingArea(), 1.5);
    // The value comes back as 1.5, so neither the setter nor the reader clamps it.
    EXPECT_NEAR(text->opacityByRangeForEditArea(view.editingArea()), 1.5, 1e-6);
}

TEST_F(EditTextAttributes, TheViewsCallsFindTheCellOrGiveTheDefaults)
{
    beeps = 0;
    // With no area there is no cell to ask, so the view answers by itself and without a beep. The
    // missing font below does reach a cell and beeps.
    EXPECT_FALSE(view.setEditSelectionCFont(TPDFFont(QStringLiteral("Courier"), {}), nullptr)) << "nothing selected";
    EXPECT_EQ(beeps, 0);
    EXPECT_FALSE(view.setEditSelectionCFont(std::nullopt, area(0)));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(view.setCurrentSelectionShowUnderline(true, picture()));
    EXPECT_TRUE(view.setCurrentSelectionShowStrikeout(true, area(0)));
    EXPECT_TRUE(view.isStrikeoutCurrentSelectionByRangeEditArea(area(0)));
    EXPECT_DOUBLE_EQ(view.editingSelectionFontSizeWithTextArea(nullptr), -1);
    EXPECT_FALSE(view.editingSelectionFontColorWithTextArea(nullptr));
    EXPECT_EQ(view.editingSelectionAlignmentWithTextArea(nullptr), 0);

    // The older members work on the first selected area, and only on text.
    beeps = 0;
    // These members take no area and work on the view's selection. With nothing selected they
    // beep; a selected picture adds no further beep, so the count stays at 1.
    view.setEditingSelectionFontSize(30);
    EXPECT_EQ(beeps, 1) << "nothing selected";
    view.updateEditingAreas({picture()});
    view.setEditingSelectionFontSize(30);
    EXPECT_EQ(beeps, 1) << "a picture is skipped quietly";
    view.updateEditingAreas({area(0)});
    view.setEditingSelectionFontSize(30);
    EXPECT_DOUBLE_EQ(view.editingSelectionFontSize(), 30);
    view.setCurrentSelectionIsBold(true);
    EXPECT_TRUE(view.isBoldCurrentSelection());
    view.setCurrentSelectionAlignment(1);
    EXPECT_EQ(view.editingSelectionAlignment(), 1);
    view.setEditingSelectionFontName(QStringLiteral("Courier"));
    EXPECT_EQ(view.editingSelectionFontName().value_or(""), "Courier");
    // The expected family goes through the same mapping as the setter's name, since the mapped
    // family need not be spelled like the name that was asked for.
    EXPECT_EQ(view.editingSelectionCFontWithTextArea(area(0))->familyName().value_or(""),
              TPDFFont::mappingFontWithFontString(QStringLiteral("Courier")).familyName().value_or(""));

    // The caret moves through the view for a text area only.
    caretAtStart();
    view.jumpEditingLoction(7, picture(), true);
    // The same move is tried twice, and only the area differs: the picture leaves no range behind,
    // the text area produces one.
    EXPECT_FALSE(text->selectCharRange());
    view.jumpEditingLoction(7, view.editingArea(), true);
    EXPECT_TRUE(text->selectCharRange());
}

TEST_F(EditTextAttributes, TheFontListIsBuiltOnceInTheMode)
{
    const auto list = view.getEditFontList();
    ASSERT_TRUE(list);
    // Ascending order is part of what callers get; an empty list would pass this check as well.
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
    view.endOfEditing();
    // Asked for again after the mode has ended, the view must still give the list it built while
    // editing.
    EXPECT_EQ(view.getEditFontList(), list) << "kept after the mode is left";
}
