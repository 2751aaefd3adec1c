/*
 * Tests the filter sheet of the annotation list, its cells and its type icons. A sheet takes the
 * types, colours, authors and states it offers from the annotations it is given, and its earlier
 * choices from the settings store, under keys tied to the document's file. Clicks on cells change
 * the choices in memory; Apply stores them and reports them through a callback, while Cancel
 * leaves the store alone. Because the store outlives a sheet, several tests destroy one sheet and
 * open another to see what was kept. The cells are also driven alone, by real mouse clicks or by
 * calling their actions.
 */
#include "AnnotationListTestSupport.h"
#include "AnnotationTestSupport.h"

#include "annotations/list/ZQAnnotationManager.h"
#include "annotations/list/ZQFilterAuthorLabel.h"
#include "annotations/list/ZQNoteColorCollectionViewItem.h"
#include "annotations/list/ZQNoteFilterCollevtionViewItem.h"
#include "annotations/list/ZQNoteFilterStateCollevtionViewItem.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "annotations/list/ZQNoteOutlineFilterViewController.h"
#include "annotations/list/ZQNoteTypeCollectionViewItem.h"
#include "annotations/list/ZQNoteTypeImageView.h"
#include "platform/SettingsStore.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentTag.h"
#include "theme/ComponentLibrary.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "view/TPDFView.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace annotlisttest;
using Sheet = ZQNoteOutlineFilterViewController;
using Group = ZQNoteOutlineFilterViewController::Group;

namespace {

using Annotations = std::vector<std::shared_ptr<TPDFAnnotation>>;

// A sheet over the document as its owner sets one up: view set, view loaded, lists offered.
struct SheetFixture {
    // Declared before the sheet, so it is destroyed after it; the sheet holds a plain pointer to
    // this view.
    TPDFView view;
    Sheet sheet;
    explicit SheetFixture(const std::shared_ptr<TPDFDocument>& document, const Annotations& notes = {})
    {
        view.setDocument(document);
        // Has to come before view() below: loading the view reads the stored choices, and their
        // keys depend on the document that is reached through this pointer.
        sheet.listView = &view;
        sheet.view();
        sheet.reloadData(notes);
    }
};

std::shared_ptr<TPDFAnnotation> note(const std::shared_ptr<TPDFDocument>& document, const QString& author,
                                     const QColor& color = Qt::red)
{
    auto a = annotest::make<TPDFTextAnnotation>(document, QRectF(10, 10, 20, 20));
    a->setUserName(author);
    a->setColor(color);
    return a;
}

// Turns state numbers into words for readable comparisons. The number indexes the table directly,
// so it must lie between 0 and 7.
QStringList stateNames(const QList<int64_t>& states)
{
    static const char* names[] = {"Marked", "Unmarked", "Accepted", "Rejected", "Cancelled", "Completed", "None", "other"};
    QStringList out;
    for (const int64_t s : states)
        out << names[s];
    return out;
}

}  // namespace

TEST(AnnotationFilterSheet, ChoicesBelongToTheFilePath)
{
    orlo::test::FixtureFolder folder;
    auto first = openFile(folder, "first.pdf", pdfWithAnnotations({{}}));
    auto second = openFile(folder, "second.pdf", pdfWithAnnotations({{}}));
    auto unsaved = TPDFDocument::createWithData(QByteArray::fromStdString(pdfWithAnnotations({{}})));
    auto unsavedToo = TPDFDocument::createWithData(QByteArray::fromStdString(pdfWithAnnotations({{}})));
    {
        // These sheets end with the block, so whatever the later ones show can only have come
        // through the settings store.
        SheetFixture a(first);
        a.sheet.selectTypeArray = QStringList{"Line"};
        a.sheet.selectStateArray = QList<int64_t>{2};
        a.sheet.applyButtonAction();
        SheetFixture b(unsaved);
        b.sheet.selectAuthorArray = QStringList{"Bob"};
        b.sheet.applyButtonAction();
    }
    // The first sheet has the same file as before, the second another file, and the third a
    // different document that, like the earlier unsaved one, was made from bytes and has no path.
    SheetFixture a(first), b(second), c(unsavedToo);
    EXPECT_EQ(*a.sheet.selectTypeArray, QStringList{"Line"});
    EXPECT_EQ(*a.sheet.selectStateArray, QList<int64_t>{2});
    EXPECT_TRUE(b.sheet.selectTypeArray->isEmpty());
    EXPECT_TRUE(b.sheet.selectStateArray->isEmpty());
    // Documents without a file share the bare keys.
    EXPECT_EQ(*c.sheet.selectAuthorArray, QStringList{"Bob"});
    EXPECT_TRUE(orlo::SettingsStore::standard().contains("ZQNoteOutlineFilterSelectArray_Author"));
}

TEST(AnnotationFilterSheet, UnreadableStoredValuesEmptyOnlyTheirGroup)
{
    // Stores good choices for all four groups, spoils one stored value, and loads a new sheet. The
    // spoiled group must come up empty while the other three keep their values.
    orlo::test::FixtureFolder folder;
    auto document = openFile(folder, "stored.pdf", pdfWithAnnotations({{}}));
    const auto path = document->documentURL();
    ZQNoteOutlineFilterChoices{{"Line"}, {QColor(Qt::red)}, {"Ann"}, {0, 7}}.write(path);
    auto& store = orlo::SettingsStore::standard();
    auto key = [&](const QString& stem) { return ZQNoteOutlineFilterChoices::fullKey(stem, path); };
    struct Case {
        const char* name;
        QString stem;
        QVariant stored;
    };
    // The damage differs in depth: two lists that decode but hold the wrong kind of element, a
    // value of the wrong type altogether, and a blob cut to nine bytes. In the first case the good
    // element Line is dropped along with the number 3, since one bad element empties the whole
    // group.
    const Case cases[] = {
        {"a type that is no text", ZQNoteOutlineFilterChoices::kTypeKey,
         ZQNoteOutlineFilterChoices::encode({QString("Line"), 3})},
        {"a colour list of texts", ZQNoteOutlineFilterChoices::kColorKey,
         ZQNoteOutlineFilterChoices::encode({QString("red")})},
        {"an author value that is no blob", ZQNoteOutlineFilterChoices::kAuthorKey, QString("Ann")},
        {"a state blob cut short", ZQNoteOutlineFilterChoices::kStateKey,
         ZQNoteOutlineFilterChoices::encode({qlonglong(0)}).left(9)},
    };
    for (const Case& c : cases) {
        // Written afresh for each case, so that the damage done by the one before does not carry
        // over.
        ZQNoteOutlineFilterChoices{{"Line"}, {QColor(Qt::red)}, {"Ann"}, {0, 7}}.write(path);
        store.setValue(key(c.stem), c.stored);
        TPDFView view;
        view.setDocument(document);
        Sheet sheet;
        sheet.listView = &view;
        // Loading the view is enough to read the stored choices; no annotations are offered here,
        // which also shows that the choices do not depend on the offered lists.
        sheet.view();
        const bool typeBad = c.stem == ZQNoteOutlineFilterChoices::kTypeKey;
        const bool colorBad = c.stem == ZQNoteOutlineFilterChoices::kColorKey;
        const bool authorBad = c.stem == ZQNoteOutlineFilterChoices::kAuthorKey;
        const bool stateBad = c.stem == ZQNoteOutlineFilterChoices::kStateKey;
        // Comparing emptiness with the flag checks both directions: the damaged group has to be
        // empty and an intact one must not be.
        EXPECT_EQ(sheet.selectTypeArray->isEmpty(), typeBad) << c.name;
        EXPECT_EQ(sheet.selectColorArray->isEmpty(), colorBad) << c.name;
        EXPECT_EQ(sheet.selectAuthorArray->isEmpty(), authorBad) << c.name;
        EXPECT_EQ(sheet.selectStateArray->isEmpty(), stateBad) << c.name;
    }
}

// The blocks build on each other and must stay in this order. Each opens a new sheet on the same
// document, so it starts with what the last Apply stored.
TEST(AnnotationFilterSheet, ApplyClearAndCancel)
{
    orlo::test::FixtureFolder folder;
    auto document = openFile(folder, "apply.pdf", pdfWithAnnotations({{}}));
    const Annotations notes = {note(document, "Ann", Qt::red), note(document, "Bob", Qt::blue)};
    struct Applied {
        QStringList types;
        QList<QColor> colors;
        QStringList authors;
        bool nothing = false;
        int calls = 0;
    } applied;
    auto watch = [&](Sheet& sheet) {
        sheet.applyFilterCallback = [&](const QStringList& t, const QList<QColor>& c, const QStringList& a, bool n) {
            // The count is taken from the old value before the assignment replaces it, so it grows
            // with each call.
            applied = {t, c, a, n, applied.calls + 1};
        };
    };
    {
        SheetFixture f(document, notes);
        watch(f.sheet);
        f.sheet.applyButtonAction();
        EXPECT_EQ(applied.calls, 1);
        // With nothing chosen the callback receives everything on offer, here one type, two
        // colours and two authors, and the flag tells the receiver that this means no filter.
        EXPECT_TRUE(applied.nothing);
        EXPECT_EQ(applied.types, QStringList{"Note"});
        EXPECT_EQ(applied.colors.size(), 2);
        EXPECT_EQ(applied.authors, QStringList({"Ann", "Bob"}));
        // What is stored keeps the empty groups.
        const auto stored = ZQNoteOutlineFilterChoices::read(document->documentURL());
        EXPECT_TRUE(stored.types.isEmpty() && stored.colors.isEmpty() && stored.authors.isEmpty() &&
                    stored.states.isEmpty());
    }
    {
        SheetFixture f(document, notes);
        watch(f.sheet);
        // A state alone still counts as nothing chosen for the callback, whose arguments have no
        // place for states; the state is found in the store instead.
        f.sheet.selectStateArray = QList<int64_t>{2};
        f.sheet.applyButtonAction();
        EXPECT_TRUE(applied.nothing);
        EXPECT_EQ(ZQNoteOutlineFilterChoices::read(document->documentURL()).states, QList<int64_t>{2});
    }
    {
        SheetFixture f(document, notes);
        watch(f.sheet);
        f.sheet.selectAuthorArray = QStringList{"Bob"};
        f.sheet.applyButtonAction();
        // As soon as one author is chosen the flag drops, and the author list holds only the
        // choice instead of all the names on offer.
        EXPECT_FALSE(applied.nothing);
        EXPECT_EQ(applied.authors, QStringList{"Bob"});
    }
    {
        // Clear, then Cancel: nothing stored, and the next sheet shows the choice again.
        SheetFixture f(document, notes);
        bool cancelled = false;
        f.sheet.cancelCallback = [&](bool flag) { cancelled = flag; };
        // Clear empties the choices of this sheet only; it takes an Apply to write that to the
        // store.
        f.sheet.clearButtonAction();
        EXPECT_TRUE(f.sheet.selectAuthorArray->isEmpty());
        f.sheet.cancelButtonAction();
        EXPECT_TRUE(cancelled);
    }
    {
        SheetFixture f(document, notes);
        // Bob was stored two blocks earlier and survived the Clear that was cancelled.
        EXPECT_EQ(*f.sheet.selectAuthorArray, QStringList{"Bob"});
        // A stored choice no annotation offers any more stays chosen.
        f.sheet.selectTypeArray = QStringList{"Square"};
        f.sheet.applyButtonAction();
    }
    {
        SheetFixture f(document, notes);
        EXPECT_EQ(*f.sheet.selectTypeArray, QStringList{"Square"});
        // Clear followed by Apply does write the empty groups, replacing both Square and Bob.
        f.sheet.clearButtonAction();
        f.sheet.applyButtonAction();
        const auto stored = ZQNoteOutlineFilterChoices::read(document->documentURL());
        EXPECT_TRUE(stored.types.isEmpty() && stored.authors.isEmpty());
    }
}

TEST(AnnotationFilterSheet, ItemsToggleTheChoices)
{
    orlo::test::FixtureFolder folder;
    auto document = openFile(folder, "toggle.pdf", pdfWithAnnotations({{}}));
    const QColor red = QColor::fromRgbF(1, 0, 0);
    SheetFixture f(document, {note(document, "Ann", red)});
    // Note stands twice to show that a click removes one entry, not all equal ones. The first
    // click leaves Line, Note, and the two after it cancel out.
    f.sheet.selectTypeArray = QStringList{"Note", "Line", "Note"};
    // One click removes the first of two, a second adds it again at the end.
    auto* type = static_cast<ZQNoteTypeCollectionViewItem*>(f.sheet.itemAt(Group::type, 0));
    ASSERT_TRUE(type);
    type->typeButtonAction();
    EXPECT_EQ(*f.sheet.selectTypeArray, QStringList({"Line", "Note"}));
    type->typeButtonAction();
    type->typeButtonAction();
    EXPECT_EQ(*f.sheet.selectTypeArray, QStringList({"Line", "Note"}));

    // A stored colour in another colour space is not the offered one.
    f.sheet.selectColorArray = QList<QColor>{red.toHsv()};
    // The choice was set behind the sheet's back, so the group has to be reloaded before its items
    // can reflect it.
    f.sheet.reloadGroup(Group::color);
    auto* colour = static_cast<ZQNoteColorCollectionViewItem*>(f.sheet.itemAt(Group::color, 0));
    EXPECT_FALSE(colour->isSlected);
    colour->componentCColorDidChooseColor(colour->colorItem, red);
    // The click did not find the HSV red to remove and appended the RGB red, which leaves two
    // entries for one visible colour.
    EXPECT_EQ(f.sheet.selectColorArray->size(), 2);

    // States: the sheet toggles its own list and shows the items again.
    ASSERT_EQ(f.sheet.stateArray_, QList<int64_t>({1, 6}));
    auto* state = static_cast<ZQNoteFilterStateCollevtionViewItem*>(f.sheet.itemAt(Group::state, 1));
    state->stateButtonAction();
    EXPECT_EQ(*f.sheet.selectStateArray, QList<int64_t>{6});
    // Fetched again because the click makes the sheet show its items anew; the earlier pointer
    // need not be the item now in place.
    state = static_cast<ZQNoteFilterStateCollevtionViewItem*>(f.sheet.itemAt(Group::state, 1));
    EXPECT_TRUE(state->isSelected());
    EXPECT_EQ(state->stateButton->properties()->state, ComponentState::pressed);

    // A click that comes after the sheet went does nothing.
    auto* author = new ZQNoteFilterCollevtionViewItem;
    {
        SheetFixture gone(document, {note(document, "Zed")});
        // Only the callback is copied out. When the block ends the sheet and its own items are
        // gone, but the copy can still be called and must cope with that.
        author->authorClickCallback = static_cast<ZQNoteFilterCollevtionViewItem*>(gone.sheet.itemAt(Group::author, 0))
                                          ->authorClickCallback;
    }
    author->tagClickAction();
    delete author;
}

TEST(AnnotationFilterSheet, OfferedListsAndOrders)
{
    orlo::test::FixtureFolder folder;
    auto document = annotest::documentWithPage();
    Annotations notes = {note(document, "bob"), note(document, "Alice"), note(document, ""), note(document, "Bill"),
                         note(document, "Bob"), note(document, "Bill")};
    SheetFixture f(document, notes);
    // Equal names are merged, names that differ in case stay apart, and the empty author goes last
    // although a plain string sort would put it first.
    EXPECT_EQ(*f.sheet._authorMutableArray, QStringList({"Alice", "Bill", "Bob", "bob", ""}));

    // The kinds file: measures as one type, signatures by their own name, links left out.
    auto kinds = openFile(folder, "kinds.pdf",
                          pdfWithAnnotations({{
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 9 9] /L [1 1 8 8] /P @P >>",
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 9 9] /L [1 1 8 8] /LE [/None /OpenArrow] /P @P >>",
                              "<< /Type /Annot /Subtype /Line /Rect [0 0 9 9] /L [1 1 8 8] /Measure << >> /P @P >>",
                              "<< /Type /Annot /Subtype /Polygon /Rect [0 0 9 9] /Vertices [1 1 8 1 4 8] /P @P >>",
                              "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [0 0 9 9] /P @P >>",
                              "<< /Type /Annot /Subtype /Stamp /Rect [0 0 9 9] /VTQ_STAMP_SIGNATURE (VTQ_STAMP_SIGNATURE) "
                              "/P @P >>",
                              "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] /QuadPoints [0 9 9 9 0 0 9 0] /P @P >>",
                              "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /C [0 0 1] /T (Linker) >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (n) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT @8 /State (Accepted) /StateModel (Review) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT @8 /State (Odd) /StateModel (Review) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (m) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT @11 /State (Odd) /StateModel (Review) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (k) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT @13 /State (Completed) /StateModel (Review) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (j) /P @P >>",
                              "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /IRT @15 /State (Cancelled) /StateModel (Review) /P @P >>",
                          }}));
    // In the file above, @P and @ with a number are references, the number being the position in
    // the list counted from zero: @8 is the note n, @11 is m, @13 is k and @15 is j.
    const auto all = kinds->pageAtIndex(0)->annotations().value_or(Annotations{});
    SheetFixture k(kinds, all);
    // The order is not that of the page: Highlight is the seventh annotation there yet leads the
    // list. The polygon and the line with a Measure entry share one type, and the several text
    // notes give a single Note.
    EXPECT_EQ(*k.sheet._typeMutableArray,
              QStringList({"Highlight", "Note", "Line", "Arrow", "Measure", "SKNSignatureString", "Widget"}));
    // Accepted comes only from the note n, which has a later reply with the unknown state Odd, so
    // that reply does not take Accepted away. The note m has nothing but Odd and yields the entry
    // other.
    EXPECT_EQ(stateNames(k.sheet.stateArray_), QStringList({"Unmarked", "None", "Accepted", "Cancelled", "other", "Completed"}));
    EXPECT_FALSE(k.sheet._authorMutableArray->contains("Linker"));
    // Colours by their hexadecimal key.
    auto d = annotest::documentWithPage();
    // The notes come as blue, red, green; sorting by the key text gives blue, green, red.
    SheetFixture c(d, {note(d, "a", QColor(0, 0, 255)), note(d, "a", QColor(255, 0, 0)), note(d, "a", QColor(0, 255, 0))});
    QStringList hex;
    for (const QColor& colour : *c.sheet._colorMutableArray)
        hex << Sheet::colorHexString(colour);
    EXPECT_EQ(hex, QStringList({"#0000FF", "#00FF00", "#FF0000"}));
    // Components are cut down, not rounded: 0.5 * 255 = 127.5 gives 7F and 0.999 * 255 = 254.7
    // gives FE, where rounding would give 80 and FF.
    EXPECT_EQ(Sheet::colorHexString(QColor::fromRgbF(0.5, 0.999, 0)), "#7FFE00");
}

TEST(AnnotationFilterSheet, GroupBoxesAndSheetSize)
{
    auto document = annotest::documentWithPage();
    SheetFixture empty(document);
    EXPECT_EQ(empty.sheet.typeBGView->height(), 72);
    EXPECT_EQ(empty.sheet.colorBGView->height(), 72);
    EXPECT_EQ(empty.sheet.authorBGView->height(), 64);
    EXPECT_EQ(empty.sheet.stateBGView->height(), 72);
    // The boxes add up to 72 + 72 + 64 + 72 = 280, and the rest of the sheet takes 172, which
    // makes 452.
    EXPECT_EQ(empty.sheet.view()->size(), QSize(360, 452));

    Annotations nine;
    // The red part runs from 0 to 160 in steps of 20, so the nine colours are distinct and none is
    // merged away.
    for (int i = 0; i < 9; ++i)
        nine.push_back(note(document, "a", QColor(i * 20, 0, 0)));
    SheetFixture colours(document, nine);
    EXPECT_EQ(colours.sheet.colorBGView->height(), 112);
    EXPECT_EQ(colours.sheet.numberOfItems(Group::color), 9);
    EXPECT_EQ(colours.sheet.sizeForItem(Group::color, 0), QSizeF(32, 32));

    // 24 types, 24 colours, one short author and eight states: 612, held at 564.
    SheetFixture full(document);
    // The lists are filled directly, without annotations, so the sheet learns of the new row
    // counts only through the updateViewHeight call below.
    full.sheet._typeMutableArray = QStringList();
    full.sheet._colorMutableArray = QList<QColor>();
    for (int i = 0; i < 24; ++i) {
        full.sheet._typeMutableArray->append(QString::number(i));
        full.sheet._colorMutableArray->append(QColor(i, 0, 0));
    }
    full.sheet._authorMutableArray = QStringList{"a"};
    // Every state from 0 to 7 in the order the sheet uses, which is not numeric: 7 comes before 5,
    // just as other came before Completed in the kinds file.
    full.sheet.stateArray_ = {1, 0, 6, 2, 3, 4, 7, 5};
    full.sheet.updateViewHeight();
    // The boxes keep their full heights, 440 together, and with the fixed 172 they would need 612;
    // only the sheet itself is limited.
    EXPECT_EQ(full.sheet.typeBGView->height() + full.sheet.colorBGView->height() + full.sheet.authorBGView->height() +
                  full.sheet.stateBGView->height() + 172,
              612);
    EXPECT_EQ(full.sheet.view()->size(), QSize(360, 564));
}

TEST(AnnotationFilterCells, TagsButtonsAndSwatches)
{
    ZQNoteFilterCollevtionViewItem author;
    author.resize(80, 24);
    author.config("", false);
    EXPECT_EQ(author.tagWidthConst, author.tagItem->properties()->propertyInfo->viewWidth);
    author.config("Ann", false);
    QStringList reported;
    author.authorClickCallback = [&](const QString& name) { reported << name; };
    author.show();
    QTest::mouseClick(author.tagItem, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(author.tagItem->properties()->state, ComponentState::pressed);
    QTest::mouseClick(author.tagItem, Qt::LeftButton, {}, QPoint(5, 5));
    // Unchoosing by mouse ends in hover, not normal. The name is reported on both clicks, so the
    // receiver has to tell choosing from unchoosing by itself.
    EXPECT_EQ(author.tagItem->properties()->state, ComponentState::hover);
    EXPECT_EQ(reported, QStringList({"Ann", "Ann"}));

    ZQNoteTypeCollectionViewItem type;
    // Icons are looked up by the exact spelling, so the lower-case name finds none. A type without
    // an icon, such as Media below, can still be clicked and reports its name.
    type.setTypeString("freetext");
    EXPECT_FALSE(type.typeButton->properties()->iconImage);
    type.setTypeString("FreeText");
    EXPECT_TRUE(type.typeButton->properties()->iconImage);
    type.setTypeString("Media");
    EXPECT_FALSE(type.typeButton->properties()->iconImage);
    QString clicked;
    type.typeClickCallback = [&](const QString& name) { clicked = name; };
    type.typeButtonAction();
    EXPECT_EQ(clicked, "Media");
    EXPECT_EQ(type.typeButton->properties()->state, ComponentState::pressed);

    ZQNoteFilterStateCollevtionViewItem state;
    state.setSelected(true);
    // Starts without a value, so a callback that never came would be told apart from one that
    // passed false.
    std::optional<bool> told;
    state.selectCallback = [&](bool selected) { told = selected; };
    state.stateButtonAction();
    EXPECT_EQ(state.stateButton->properties()->state, ComponentState::normal);
    // The click changes the look of the button at once but passes on the selection as it was set
    // before, true here. Changing the actual choice is left to the owner's list.
    EXPECT_EQ(told, true);
    EXPECT_TRUE(Sheet::stateIconName(7).isEmpty());

    ZQNoteColorCollectionViewItem swatch;
    swatch.updateColor(Qt::blue, true);
    EXPECT_EQ(swatch.colorItem->properties()->state, ComponentState::pressed);
    swatch.updateColor(Qt::blue, false);
    QList<QColor> colours;
    swatch.colorClickCallback = [&](const QColor& c) { colours << c; };
    // A choice made on the swatch's own colour item toggles it, on with the first call and off
    // with the second, and reports the colour each time.
    swatch.componentCColorDidChooseColor(swatch.colorItem, QColor(Qt::blue));
    EXPECT_TRUE(swatch.isSlected);
    swatch.componentCColorDidChooseColor(swatch.colorItem, QColor(Qt::blue));
    EXPECT_FALSE(swatch.isSlected);
    // Choosing no colour leaves the swatch unselected instead of toggling it on, yet it still
    // reports its own blue, the third entry in the list.
    swatch.componentCColorDidChooseColor(swatch.colorItem, std::nullopt);
    EXPECT_FALSE(swatch.isSlected);
    EXPECT_EQ(colours, QList<QColor>({Qt::blue, Qt::blue, Qt::blue}));
    ZQNoteColorCollectionViewItem other;
    // The sender is a colour item of another swatch, so the call is ignored and the count stays at
    // three.
    swatch.componentCColorDidChooseColor(other.colorItem, QColor(Qt::red));
    EXPECT_EQ(colours.size(), 3);

    ZQFilterAuthorLabel label;
    EXPECT_EQ(label.stringValue, "123");
    label.resize(10, 20);
    label.stringValue = "A rather long name";
    const QRectF text = label.textRect();
    // The text is wider than the label's 10 pixels. It stays centred and sticks out on both sides:
    // the left edge is negative, and left + right = 10 puts the middle at 5.
    EXPECT_LT(text.left(), 0);
    EXPECT_NEAR(text.left() + text.right(), 10, 0.01);
    std::vector<bool> presses;
    label.mouseDownCallback = [&](bool down) { presses.push_back(down); };
    QTest::mouseClick(&label, Qt::LeftButton);
    // One click makes two calls, true for the press and false for the release.
    EXPECT_EQ(presses, std::vector<bool>({true, false}));
}

TEST(AnnotationFilterCells, TypeIcons)
{
    ZQNoteTypeImageView icons;
    const QColor blue(0, 0, 255);
    // Takes positions in logical units and scales them by the image's pixel ratio, so that the
    // same points hold for images of higher density.
    auto pixel = [](const QImage& image, QPointF logical) {
        const qreal scale = image.devicePixelRatio();
        return image.pixelColor((logical * scale).toPoint());
    };
    // The underline's cover (the bar under the letter) takes the colour; the letter does not.
    const auto underline = icons.typeImage("SKNUnderlineString", blue);
    ASSERT_TRUE(underline);
    const QColor bar = pixel(*underline, QPointF(10, 16));
    EXPECT_EQ(bar.blue(), 255);
    EXPECT_EQ(bar.red(), 0);
    // The wavy line keeps the squiggly tool's colour whatever is given.
    const auto squiggly = icons.typeImage("Squiggly", blue);
    ASSERT_TRUE(squiggly);
    int orange = 0;
    for (int y = 0; y < squiggly->height(); ++y)
        for (int x = 0; x < squiggly->width(); ++x) {
            const QColor c = squiggly->pixelColor(x, y);
            // Only opaque pixels count, which leaves out the softened edges, and green may vary
            // between 101 and 179 so the test does not hang on one exact shade of orange.
            if (c.alpha() == 255 && c.red() == 255 && c.blue() == 0 && c.green() > 100 && c.green() < 180)
                ++orange;
            // Looks for the colour that was passed in: a single opaque blue pixel would mean that
            // it had been used after all.
            EXPECT_FALSE(c.alpha() == 255 && c.blue() == 255 && c.red() == 0) << x << "," << y;
        }
    EXPECT_GT(orange, 0);
    // Drawn kinds stroke opaque, whatever the alpha given.
    const auto circle = icons.typeImage("SKNCircleString", QColor(255, 0, 0, 128));
    ASSERT_TRUE(circle);
    const QColor rim = pixel(*circle, QPointF(15, 8));
    // The colour was given with alpha 128, but the rim is fully opaque. The centre checked below
    // is transparent, so the circle is an outline without a fill.
    EXPECT_EQ(rim.alpha(), 255);
    EXPECT_EQ(rim.red(), 255);
    EXPECT_EQ(pixel(*circle, QPointF(8, 8)).alpha(), 0);
    // The arrow's head sits at the top right.
    const auto arrow = icons.typeImage("SKNLine_OpenArrowString", blue);
    EXPECT_GT(pixel(*arrow, QPointF(12, 1)).alpha(), 0);
    EXPECT_EQ(pixel(*arrow, QPointF(12, 15)).alpha(), 0);
    struct Case {
        const char* name;
        bool image;
    };
    // Checks only whether a name yields an image, not what it shows. The form field key and the
    // empty name must give no value at all, instead of an empty image.
    const Case cases[] = {
        {"SKNNoteString", true},       {"SKNFreeTextString", true},   {"SKNSquareString", true},
        {"SKNHighlightString", true},  {"SKNStrikeOutString", true},  {"SKNLine_NoneString", true},
        {"SKNInkString", true},        {"SKNStampString", true},      {"SKNLinkString", true},
        {"SKNStamp_ImageString", true}, {"SKNSignFalseString", true}, {"SKNSignTureString", true},
        {"SKNSignCircleString", true}, {"SKNSignLineString", true},   {"SKNSignDotString", true},
        {"SKNRedactString", true},     {"SKNSignatureString", true},  {"Ink_Table", true},
        {"SKMeasurePolygonString", true}, {"SKMeasureMultilinesString", true}, {"SKMeasureLineString", true},
        {"SKMeasureRectangleString", true}, {"eraser", true},         {"ZQAnnotationFormTextFieldKey", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(icons.typeImage(c.name, blue).has_value(), c.image) << c.name;
}

TEST(AnnotationFilterSheet, OpensAsAPopUpUnderItsAnchor)
{
    // For a look at it: ORLO_FILTER_SHEET_PNG=path writes what the sheet shows, in the theme.
    const QByteArray out = qgetenv("ORLO_FILTER_SHEET_PNG");
    // Runs before the sheet is built, so that its controls find the theme when they are created. A
    // normal run skips this and leaves the shared library as it is.
    if (!out.isEmpty())
        ComponentLibrary::shared()->parserExcel(QString());
    QWidget window;
    window.resize(300, 200);
    auto* sort = new QWidget(&window);
    sort->setGeometry(40, 10, 24, 24);
    // Shown before the sheet opens, because the sheet's place is worked out from the anchor's
    // position on the screen.
    window.show();
    auto document = annotest::documentWithPage();
    SheetFixture f(document, {note(document, "Ann"), note(document, "Bob", Qt::blue), note(document, "Carla", Qt::green)});
    f.sheet.showBelow(sort);
    EXPECT_TRUE(f.sheet.view()->isWindow());
    EXPECT_TRUE(f.sheet.view()->windowFlags().testFlag(Qt::Popup));
    // The anchor is 24 high, so the point (0, 24) is its lower left corner, where the sheet's top
    // left has to be.
    EXPECT_EQ(f.sheet.view()->pos(), sort->mapToGlobal(QPoint(0, 24)));
    if (!out.isEmpty()) {
        // Lets the event loop run for a moment so that pending layout and painting are done before
        // the picture is taken.
        QTest::qWait(50);
        f.sheet.view()->grab().save(QString::fromLocal8Bit(out));
    }
    f.sheet.view()->close();
}
