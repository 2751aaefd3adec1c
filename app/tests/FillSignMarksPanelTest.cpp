/*
 * Drives the fill-and-sign marks panel together with a real document and page view. The tests put
 * marks on pages, make them the view's active selection, reload the panel and read its widgets
 * back. Edits go the other way: the tests call the panel's own handlers directly, then check the
 * selected marks and the per-type defaults held by CSelfSignAnnotation. With nothing selected, the
 * view manager's sub tool mode decides which type's defaults are shown and edited. Defaults and
 * palette colours outlive a test, so the fixtures clear their keys before and after.
 */
#include "AnnotationTestSupport.h"
#include "FillSignTestSupport.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "fillsign/FillTickController.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "document/ZQPropertyPanels.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "preferences/ZQPDFViewManager.h"

#include <gtest/gtest.h>

namespace {

// Type codes passed to CSelfSignAnnotation. In the panel's type row the tick is button 0, the
// cross button 1 and the dot button 4, so the codes and the button indexes must not be mixed up.
constexpr int64_t kCross = 201, kTick = 202, kDot = 205;

using fillsigntest::markKeys;

// The panel is given the address of the view, so the view is declared first: members are destroyed
// in reverse order and the panel goes before the view it points to.
class FillSignMarksPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared here as well as in TearDown, because values left by an interrupted run would
        // change the defaults the tests compare with, such as the 2 pt line width.
        annotest::clearKeys(markKeys());
        // Adds pages at indexes 1 and 2 behind the first one, so that marks can be spread over
        // several pages.
        for (int i = 1; i < 3; ++i)
            document->insertPage(QSizeF(612, 792), i);
        view.setDocument(document);
        panel.pdfView = &view;
        panel.viewManager = manager;
    }
    void TearDown() override { annotest::clearKeys(markKeys()); }

    // The rectangle is deliberately not square, 30 by 20, which lets the type change test see the
    // size become 20 by 20. No appearance is built here; tests that depend on one call
    // updateAppearanceStream themselves.
    std::shared_ptr<CSelfSignAnnotation> mark(int64_t type, int page = 0)
    {
        auto m = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        m->setRect({50, 50, 30, 20});
        document->pageAtIndex(page)->addAnnotation(m);
        return m;
    }
    // The panel is reloaded by hand after the selection is set, so what a test reads next reflects
    // this selection and the current tool mode.
    void select(const std::vector<std::shared_ptr<TPDFAnnotation>>& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    QString opacityText() const { return panel.colorOpacitySelect->inputField->text(); }
    QString widthText() const { return panel.lineWidthSelect->inputField->text(); }
    // Indexes of the pressed type buttons in ascending order. The list is empty when no button is
    // pressed, as for a selection of mixed types.
    std::vector<int> pressed() const
    {
        std::vector<int> buttons;
        for (int i = 0; i < 5; ++i)
            if (panel.typeItems[i]->properties()->state == ComponentState::pressed)
                buttons.push_back(i);
        return buttons;
    }

    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage();
    TPDFListView view;
    std::shared_ptr<ZQPDFViewManager> manager = std::make_shared<ZQPDFViewManager>();
    FillTickController panel;
};

// A menu item that carries nothing but its text, so a handler given one has to work out the value
// from a string such as "10 pt" or "25%".
std::shared_ptr<ComponentMenuitemProperty> item(const char* text)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, QString(),
                                                       QVariant());
}

}  // namespace

TEST_F(FillSignMarksPanel, TypeRowFollowsTheSelection)
{
    auto tick = mark(kTick), dot = mark(kDot);
    // The type row sits at 112 below the line row and moves up to 16 when a lone dot hides that
    // row. The tick comes again after the dot to prove that the line row and the offset return.
    const struct {
        const char* what;
        std::vector<std::shared_ptr<TPDFAnnotation>> selection;
        std::vector<int> pressed;
        bool lineRow;
        int top;
    } cases[] = {
        {"tick and dot", {tick, dot}, {}, true, 112},
        {"one dot", {dot}, {4}, false, 16},
        {"tick again", {tick}, {0}, true, 112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selection);
        EXPECT_EQ(pressed(), c.pressed);
        // isHidden is asked instead of isVisible because the panel is never shown, and Qt reports
        // children of an unshown window as not visible whatever their own setting.
        EXPECT_EQ(!panel.lineBGView->isHidden(), c.lineRow);
        EXPECT_EQ(panel.typeBGTopConst, c.top);
        EXPECT_FALSE(panel.typeBGView->isHidden());
    }
}

TEST_F(FillSignMarksPanel, NothingSelectedEditsTheToolDefaults)
{
    // With an empty selection the fork tool makes the panel work on the defaults of the cross. The
    // edits below must therefore reach kCross and leave kTick at width 2 and black.
    manager->setSubToolMode(ZQPDFSubToolMode::fillFork);
    CSelfSignAnnotation::setDefaultOpacity(0.5, kCross);
    select({});
    EXPECT_TRUE(panel.typeBGView->isHidden());
    EXPECT_EQ(opacityText(), "50%");
    EXPECT_EQ(widthText(), "2 pt");
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "7");
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kCross), 7);
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kTick), 2);
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(255, 0, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kCross), QColor(255, 0, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kTick), QColor(0, 0, 0));

    // Without a mark tool there is no type to take defaults from, so the fields show a dash and
    // the slider rests at 0.
    manager->setSubToolMode(ZQPDFSubToolMode::none);
    select({});
    EXPECT_EQ(opacityText(), "-");
    EXPECT_EQ(widthText(), "-");
    EXPECT_EQ(panel.colorSlider->properties()->percent, 0);
}

TEST_F(FillSignMarksPanel, TypedAndChosenValuesAreReadAndLimited)
{
    auto tick = mark(kTick), other = mark(kTick);
    select({tick, other});
    // A value of -1 means that the property is not checked in that case. Widths are held between 1
    // and 18, so 0 gives 1 and 25 gives 18, while text that is no number ends at 1. Opacity is
    // typed as a percentage and stored as a fraction: 40 becomes 0.4 and 150 is cut to 1.
    const struct {
        const char* what;
        ComponentSelect* select;
        QString text;
        bool typed;
        double opacity, width;
    } cases[] = {
        {"opacity 150", panel.colorOpacitySelect, "150", true, 1, -1},
        {"opacity 40", panel.colorOpacitySelect, "40", true, 0.4, -1},
        {"width 0", panel.lineWidthSelect, "0", true, -1, 1},
        {"width 25", panel.lineWidthSelect, "25", true, -1, 18},
        {"width text", panel.lineWidthSelect, "abc", true, -1, 1},
        {"10 pt", panel.lineWidthSelect, "10 pt", false, -1, 10},
        {"25%", panel.colorOpacitySelect, "25%", false, 0.25, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Typed text arrives without its unit through the end-of-editing handler, whereas a choice
        // from the list arrives as a menu item whose text still has the unit.
        if (c.typed)
            panel.componentSelectTextDidEndEditingRemoveUnit(c.select, c.text);
        else
            panel.componentSelectDidSelectWithView(c.select, item(c.text.toUtf8().constData()));
        // Both selected marks must take the value, not just the first.
        for (const auto& m : {tick, other}) {
            if (c.opacity >= 0) {
                EXPECT_DOUBLE_EQ(m->lineOpacity(), c.opacity);
            }
            if (c.width >= 0) {
                EXPECT_DOUBLE_EQ(m->lineAnnotationWidth(), c.width);
            }
        }
    }
    // The cases run in order on the same marks, so the last width, 10, and the last opacity, 25%,
    // are what remains to be shown.
    EXPECT_EQ(widthText(), "10 pt");
    // The slider maps the range 1 to 18 onto 0 to 1, so a width of 10 lies at (10 - 1) / (18 - 1)
    // = 9/17.
    EXPECT_NEAR(panel.lineWidthSlider->properties()->percent, 9.0 / 17, 1e-9);
    EXPECT_EQ(opacityText(), "25%");
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kTick), 10);
    // Marks that disagree show "-".
    other->setLineAnnotationWidth(4);
    // The width was set on the mark directly, so the panel is reloaded to compare the two marks
    // again, now 10 and 4.
    panel.reloadData();
    EXPECT_EQ(widthText(), "-");
    EXPECT_EQ(panel.lineWidthSlider->properties()->percent, 0);
}

TEST_F(FillSignMarksPanel, TypeChangePassesEachPageOnceInOrder)
{
    // The selection order is page 2, page 0, page 2. The callback should see page 2 once and then
    // page 0, in order of first appearance and not of page number.
    auto a = mark(kTick, 2), b = mark(kTick, 0), c = mark(kTick, 2);
    select({a, b, c});
    std::vector<std::shared_ptr<TPDFPage>> pages;
    // Collects the page of each mark handed over, across all calls, so a page passed twice would
    // show up as a third entry.
    panel.updateBotaPDFViewCallback = [&pages](const std::vector<std::shared_ptr<TPDFAnnotation>>& marks) {
        for (const auto& m : marks)
            pages.push_back(m->page());
    };
    panel.selectItemClick(panel.typeItems[1]);
    // Asserted rather than expected, because the next lines index into the vector.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], document->pageAtIndex(2));
    EXPECT_EQ(pages[1], document->pageAtIndex(0));
    for (const auto& m : {a, b, c}) {
        EXPECT_EQ(m->annotationType(), kCross);
        EXPECT_EQ(m->bounds().size(), QSizeF(20, 20));
    }
    EXPECT_EQ(pressed(), std::vector<int>{1});
}

namespace {

// Store key of the swatch row's palette, used both to clear it and to reach it through the colour
// manager.
const QString kPalette = "ZQ_Fill_TickColorsKey";

// States of the group's ordinary swatches in row order. The custom swatch is a separate member,
// customColorItem, and is not included.
std::vector<ComponentState> swatchStates(ComponentCColorGroup* group)
{
    std::vector<ComponentState> states;
    for (ComponentCColorItem* item : group->items())
        states.push_back(item->properties()->state);
    return states;
}

bool anySwatchChosen(ComponentCColorGroup* group)
{
    const auto states = swatchStates(group);
    return std::find(states.begin(), states.end(), ComponentState::pressed) != states.end();
}

// Adds the stored palette to what is cleared around a test, since a palette kept from elsewhere
// would replace the built-in colours these tests name.
class FillSignMarksColorRow : public FillSignMarksPanel {
protected:
    void SetUp() override
    {
        FillSignMarksPanel::SetUp();
        annotest::clearKeys({kPalette});
    }
    void TearDown() override
    {
        annotest::clearKeys({kPalette});
        FillSignMarksPanel::TearDown();
    }
    static QString storedHex(const char* key) { return annotest::store().stringForKey(key); }
};

}  // namespace

TEST_F(FillSignMarksColorRow, DifferentColoursMarkNoSwatchAndAChoiceRecoloursAll)
{
    auto red = mark(kTick), blue = mark(kTick);
    red->setLineColor(QColor(252, 31, 31));
    blue->setLineColor(QColor(0, 175, 249));
    select({red, blue});
    EXPECT_FALSE(anySwatchChosen(panel.colorGroup));

    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(255, 144, 0));
    for (const auto& m : {red, blue})
        EXPECT_EQ(m->lineColor(), QColor(255, 144, 0));
    // A choice made for selected marks also becomes the default of their type; the cross, which is
    // not selected, keeps black.
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kTick), QColor(255, 144, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kCross), QColor(0, 0, 0));
    // The same colour now: the orange swatch (the third of the built-in row) is the chosen one.
    EXPECT_EQ(swatchStates(panel.colorGroup)[2], ComponentState::pressed);

    // No colour changes nothing.
    panel.componentCColorDidChooseColor(panel.colorGroup, std::nullopt);
    EXPECT_EQ(red->lineColor(), QColor(255, 144, 0));
}

TEST_F(FillSignMarksColorRow, NothingSelectedWithTheCrossToolShowsAndStoresTheCrossColour)
{
    // Set before the panel is reloaded, and different from the tick's black, so that showing the
    // wrong type's default would be noticed.
    CSelfSignAnnotation::setDefaultColor(QColor(0, 225, 146), kCross);
    const struct {
        const char* what;
        ZQPDFSubToolMode tool;
        std::optional<QColor> shown;
    } cases[] = {
        {"cross tool", ZQPDFSubToolMode::fillFork, QColor(0, 225, 146)},
        {"no mark tool", ZQPDFSubToolMode::none, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->setSubToolMode(c.tool);
        select({});
        // An empty optional stands for no colour at all, which is distinct from black and must
        // leave each swatch unpressed.
        EXPECT_EQ(panel.colorGroup->currentColor, c.shown);
        EXPECT_EQ(anySwatchChosen(panel.colorGroup), c.shown.has_value());
    }
    // With no mark tool a choice stores nothing.
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(252, 31, 31));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kCross), QColor(0, 225, 146));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kTick), QColor(0, 0, 0));
}

TEST_F(FillSignMarksColorRow, StoredPaletteFillsTheSwatchesOnlyWhenItHasFiveColours)
{
    const QList<QColor> builtIn = ZQAnnotationPropertiesColorManager::manager().defaultColorsWithKey(kPalette);
    ASSERT_EQ(builtIn.size(), 5);
    // Reads the row as five colours: the ordinary swatches followed by the custom one. A swatch
    // without a colour yields an invalid QColor, which makes the comparison fail instead of
    // throwing.
    const auto colours = [this] {
        QList<QColor> shown;
        for (ComponentCColorItem* item : panel.colorGroup->items())
            shown.append(item->properties()->color.value_or(QColor()));
        shown.append(panel.colorGroup->customColorItem->properties()->color.value_or(QColor()));
        return shown;
    };
    select({});
    EXPECT_EQ(colours(), builtIn);

    const QList<QColor> five = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    panel.componentCColorGroupColorsUpdates(panel.colorGroup, five);
    EXPECT_EQ(ZQAnnotationPropertiesColorManager::manager().storedColors(kPalette), five);
    panel.reloadData();
    EXPECT_EQ(colours(), five);

    // Four colours leave the row as it was.
    ZQAnnotationPropertiesColorManager::manager().updateDefaultColors({Qt::white, Qt::white, Qt::white, Qt::white},
                                                                      kPalette);
    // The four whites are ignored and the row keeps the five colours loaded before; it does not
    // fall back to the built-in ones.
    panel.reloadData();
    EXPECT_EQ(colours(), five);
}

TEST_F(FillSignMarksColorRow, SwatchMenuRestoresTheBuiltInColourOntoTheMarks)
{
    EXPECT_EQ(panel.componentCColorDidRightMouseUpWithStrings(nullptr),
              (QStringList{"Change Color", "Restore Default Colors"}));
    // An all-black palette and a black mark ensure that the green expected below can only come
    // from the built-in row.
    ZQAnnotationPropertiesColorManager::manager().updateDefaultColors(
        {Qt::black, Qt::black, Qt::black, Qt::black, Qt::black}, kPalette);
    auto tick = mark(kTick);
    tick->setLineColor(QColor(Qt::black));
    select({tick});
    ComponentCColorItem* fourth = panel.colorGroup->items()[3];
    // The command is recognised by its text, and the colour is restored for the clicked position:
    // the fourth built-in colour goes to the swatch, the mark and the tick default.
    panel.colorGroup->componentCColorDidRightMenuItemClicked(fourth, item("Restore Default Colors"));
    EXPECT_EQ(tick->lineColor(), QColor(0, 225, 146));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kTick), QColor(0, 225, 146));
    panel.colorGroup->colorPanelUpdated();
    EXPECT_EQ(ZQAnnotationPropertiesColorManager::manager().storedColors(kPalette).value(3), QColor(0, 225, 146));

    // "Change Color" then a pick in the colour panel: the swatch and the mark take it.
    panel.colorGroup->componentCColorDidRightMenuItemClicked(fourth, item("Change Color"));
    // The pick applies to the swatch for which "Change Color" was clicked last, so the menu
    // command has to come first.
    panel.colorChoose(QColor(105, 44, 255));
    EXPECT_EQ(fourth->properties()->color, QColor(105, 44, 255));
    EXPECT_EQ(tick->lineColor(), QColor(105, 44, 255));
}

TEST_F(FillSignMarksPanel, HostMakesThisPanelForTheMarkTools)
{
    // The factory returns a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<ZQRightSidePanel> made(makePropertyPanel(ZQRightPanelKind::fillTick));
    EXPECT_NE(dynamic_cast<FillTickController*>(made.get()), nullptr);
}

namespace {

// The page view's colour command on a selected mark sets its line colour and opacity, not the
// annotation colour a plain stamp takes.
TEST_F(FillSignMarksPanel, ThePageViewsColourCommandRecoloursAMark)
{
    auto cross = mark(kCross);
    cross->setRect({50, 50, 60, 60});
    cross->updateAppearanceStream();
    select({cross});
    // The colour's alpha is split off: the line colour becomes opaque red and the 0.5 goes to the
    // line opacity. QColor stores alpha as an integer, so the opacity is compared with a
    // tolerance.
    view.colorPanelAction(QColor::fromRgbF(1, 0, 0, 0.5));
    EXPECT_EQ(cross->lineColor(), std::optional<QColor>(QColor(Qt::red)));
    EXPECT_NEAR(cross->lineOpacity(), 0.5, 0.01);
    EXPECT_TRUE(cross->hasAppearanceStream());
}

}  // namespace

namespace {

// Copy and paste of a mark in the page view: a new mark of its type with its line style, moved
// down and right, with an appearance of its own.
TEST_F(FillSignMarksPanel, APastedMarkIsANewMarkOfItsTypeAndStyle)
{
    auto tick = mark(kTick);
    tick->setLineColor(QColor(Qt::blue));
    tick->setLineOpacity(0.4);
    tick->setLineAnnotationWidth(3);
    tick->updateAppearanceStream();
    select({tick});
    view.copy();
    // The point does not decide where the mark lands: the bounds check below expects an offset
    // from the original.
    view.menuPointPaste(QPointF(200, 400), document->pageAtIndex(0), false);
    const auto annotations = document->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(annotations.size(), 2u);
    // The pasted annotation is taken from the end of the page's list, behind the original.
    auto* pasted = dynamic_cast<CSelfSignAnnotation*>(annotations.back().get());
    ASSERT_NE(pasted, nullptr) << "a mark, not a plain stamp";
    EXPECT_NE(pasted, tick.get());
    EXPECT_EQ(pasted->annotationType(), kTick);
    EXPECT_EQ(pasted->lineColor(), std::optional<QColor>(QColor(Qt::blue)));
    EXPECT_NEAR(pasted->lineOpacity(), 0.4, 0.01);
    EXPECT_NEAR(pasted->lineAnnotationWidth(), 3, 0.01);
    // Page coordinates grow upwards, so y - 3 is down: a mark at 50, 50 is pasted at 53, 47 with
    // its size unchanged.
    EXPECT_EQ(pasted->bounds(), tick->bounds().translated(3, -3));
    EXPECT_TRUE(pasted->hasAppearanceStream());
}

}  // namespace
