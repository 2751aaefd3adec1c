/*
 * Tests the appearance rows of the link panel: the rectangle switch, line width, border style and
 * colour. The fixture shows one link in the panel, and the tests call the callbacks its controls
 * would call, then compare the link itself, the panel's controls and the stored defaults. New
 * links are made from those defaults, which live in a store shared by the whole process, so
 * TearDown() clears them. A second fixture runs the panel on a document that does not allow
 * changes, with scripted answers to the owner password prompt.
 */
#include "LinkPanelTestSupport.h"

#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "controls/ComponentSwitch.h"
#include "panels/ZQPanelValues.h"
#include "panels/link/ZQLinkPropertyController.h"
#include "preferences/UserDefaults.h"
#include "selects/ComponentSelectProperties.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using linktest::LinkFixture;

class LinkAppearance : public ::testing::Test, public LinkFixture {
protected:
    void SetUp() override { start(false); }
    void TearDown() override { clearSettings(); }

    void start(bool restricted)
    {
        openLinks(restricted);
        panel.pdfView = &view;
        // Connects the panel's password prompt to the answers listed in the tests and to the
        // promptsShown counter, so no user is needed.
        script(panel.ownerPasswordGate());
        show(link(linktest::pageLink));
    }
    void show(const std::shared_ptr<TPDFLinkAnnotation>& shown)
    {
        panel.linkAnnotation = shown;
        panel.reloadData();
    }
    // Reads through the panel and dereferences its link, so it is valid once show() has been
    // called.
    TPDFLinkAnnotation& shown() { return *panel.linkAnnotation; }
    double width() { return shown().border().lineWidth; }
    QString widthText() const { return panel.lineWidthSelect->properties()->text.value_or(QString()); }
    // The switch flips before it reports, as a click does.
    void flipSwitch()
    {
        panel.rectangleSwitch->properties()->open = !panel.rectangleSwitch->properties()->open;
        panel.switchAction(panel.rectangleSwitch);
    }
    // Changes the link directly, going round the panel's callbacks as an undo would. The stored
    // defaults are therefore left alone, and the reload is what brings the controls into line. The
    // dash pattern is the same for each style.
    void setBorder(double lineWidth, int64_t style = 0)
    {
        shown().setBorder(TPDFBorder{style, lineWidth, std::vector<double>{3}});
        panel.reloadData();
    }
    // The order is border, dash, line, which the expected lists below depend on.
    std::vector<ComponentState> styleStates() const
    {
        return {panel.style_borderItem->state, panel.style_dashItem->state, panel.style_lineItem->state};
    }

    ZQLinkPropertyController panel;
};

constexpr auto N = ComponentState::normal;
constexpr auto P = ComponentState::pressed;

TEST_F(LinkAppearance, AHiddenRectangleDisablesTheRowsAndShowsTheRememberedWidth)
{
    setBorder(0);
    EXPECT_FALSE(panel.rectangleSwitch->properties()->open);
    EXPECT_FALSE(panel.style_borderItem->isEnabled);
    EXPECT_FALSE(panel.style_dashItem->isEnabled);
    EXPECT_TRUE(panel.lineWidthSlider->properties()->isDisabled);
    EXPECT_TRUE(panel.lineWidthSelect->properties()->isDisabled);
    // Nothing is stored yet and the link does not carry the "1" mark, so the row shows 2 pt, not
    // the link's actual 0.
    EXPECT_EQ(widthText(), "2 pt");

    // Once the user showed the rectangle, the stored width is what a hidden one shows.
    orlo::SettingsStore::standard().setValue("CLinkNoteLineWidthKey", 6.0);
    TPDFLinkAnnotationExtension::setOriginalOpen(shown(), "1");
    panel.reloadData();
    EXPECT_EQ(widthText(), "6 pt");
    // The slider spreads 1 to 10 pt over 0 to 1, so its value is (width - 1) / 9, and 6 pt gives
    // 5/9.
    EXPECT_NEAR(panel.lineWidthSlider->properties()->percent, 5.0 / 9, 1e-9);
}

TEST_F(LinkAppearance, SwitchingOffAndOnKeepsTheStoredWidthAndRestoresTwo)
{
    setBorder(4);
    // setBorder() does not write the default, so it is set by hand to match the link's 4.
    orlo::SettingsStore::standard().setValue("CLinkNoteLineWidthKey", 4.0);
    EXPECT_TRUE(panel.rectangleSwitch->properties()->open);

    flipSwitch();  // off
    EXPECT_EQ(width(), 0);
    EXPECT_EQ(TPDFLinkAnnotationExtension::originalOpen(shown()), "0");
    // Switching off puts 0 on the link but must not store it; the open flag alone records that the
    // rectangle is hidden.
    EXPECT_EQ(userDefaultsCGFloat("CLinkNoteLineWidthKey"), 4.0);
    EXPECT_EQ(userDefaultsBool("CLinkNoteOpenKey"), false);
    // The link is now marked "0", so the row shows 2 pt although 4 is stored.
    EXPECT_EQ(widthText(), "2 pt");

    flipSwitch();  // on again: the slider's 2
    EXPECT_EQ(width(), 2);
    EXPECT_EQ(TPDFLinkAnnotationExtension::originalOpen(shown()), "1");
    // The width shown in the row is applied and stored, so the earlier 4 is replaced by 2.
    EXPECT_EQ(userDefaultsCGFloat("CLinkNoteLineWidthKey"), 2.0);
    EXPECT_EQ(userDefaultsBool("CLinkNoteOpenKey"), true);
    EXPECT_EQ(userDefaultsInt("CLinkNoteLineStyleKey"), 0);
    EXPECT_TRUE(panel.rectangleSwitch->properties()->open);

    // A width that went back to 0 another way (undo) shows the stored width, and switching on
    // gives the link that width.
    orlo::SettingsStore::standard().setValue("CLinkNoteLineWidthKey", 7.0);
    setBorder(0);
    // The link still carries the "1" mark from being switched on, as setBorder() does not touch
    // it, so the stored 7 is shown and not 2.
    EXPECT_EQ(widthText(), "7 pt");
    flipSwitch();
    EXPECT_EQ(width(), 7);
}

TEST_F(LinkAppearance, ARealClickOnTheSwitchReachesThePanel)
{
    setBorder(3);
    panel.resize(280, 500);
    panel.show();
    // Uses the switch's own mouse handling for both the flip and the report, which flipSwitch()
    // does by hand.
    QTest::mouseClick(panel.rectangleSwitch, Qt::LeftButton, {}, panel.rectangleSwitch->rect().center());
    EXPECT_EQ(width(), 0);
}

TEST_F(LinkAppearance, SwitchingOnALinkWithoutColourGivesItTheRowsColour)
{
    shown().setColor(std::nullopt);
    setBorder(0);
    panel.colorGroup->currentColor = QColor(0, 128, 255);
    // The link had no colour of its own, so the row's current colour must be copied to it along
    // with the width.
    flipSwitch();
    ASSERT_TRUE(shown().color());
    EXPECT_EQ(shown().color()->rgb(), QColor(0, 128, 255).rgb());
}

TEST_F(LinkAppearance, StyleItemsFollowTheBorderAndChoosingStoresTheStyle)
{
    setBorder(2, 0);
    EXPECT_EQ(styleStates(), (std::vector<ComponentState>{P, N, N}));
    setBorder(2, 1);
    EXPECT_EQ(styleStates(), (std::vector<ComponentState>{N, P, N}));
    // Underline presses the hidden item only, so no offered item is pressed.
    setBorder(2, 4);
    EXPECT_EQ(styleStates(), (std::vector<ComponentState>{N, N, P}));
    EXPECT_EQ(panel.borderStyleSelector->csPropertyArr.size(), 2u);

    setBorder(2, 0);
    // Item 1 is the dashed one, the same that setBorder(2, 1) pressed above. This time the choice
    // comes from the selector, so it must also reach the defaults.
    panel.borderStyleSelector->cSelectorItemClicked(panel.borderStyleSelector->items().at(1));
    EXPECT_EQ(shown().border().style, 1);
    EXPECT_EQ(userDefaultsInt("CLinkNoteLineStyleKey"), 1);
    EXPECT_EQ(styleStates(), (std::vector<ComponentState>{N, P, N}));
}

TEST_F(LinkAppearance, TypedAndPickedWidthsAreHeldBetweenOneAndTen)
{
    struct Case {
        const char* typed;
        double expected;
    };
    // 25 is held to 10 and 0 to 1. The empty text changes nothing and its case expects the 4 left
    // by the one before, so the order of the cases matters.
    for (const Case& c : {Case{"25", 10}, Case{"0", 1}, Case{"4", 4}, Case{"", 4}}) {
        SCOPED_TRACE(c.typed);
        panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, QString::fromLatin1(c.typed));
        EXPECT_EQ(width(), c.expected);
        EXPECT_EQ(widthText(), panelValueText(c.expected, " pt"));
    }
    EXPECT_EQ(userDefaultsCGFloat("CLinkNoteLineWidthKey"), 4.0);

    // A picked item carries its unit, unlike the typed text above, and "10 pt" must still be read
    // as 10.
    panel.componentSelectDidSelectWithView(panel.lineWidthSelect, paneltest::menuItem("10 pt"));
    EXPECT_EQ(width(), 10);
    EXPECT_EQ(userDefaultsCGFloat("CLinkNoteLineWidthKey"), 10.0);
}

TEST_F(LinkAppearance, TheSliderAppliesEveryStepAndHalfPointsShowRoundedToEven)
{
    // 1 + 9 * (1.5 / 9) = 2.5, halfway between two whole numbers.
    panel.lineWidthSlider->properties()->percent = 1.5 / 9;  // 2.5 pt
    panel.componentSliderDidUpdate(panel.lineWidthSlider);
    EXPECT_DOUBLE_EQ(width(), 2.5);
    // The rounding touches the text alone; the link and the stored default keep 2.5.
    EXPECT_EQ(widthText(), "2 pt");
    EXPECT_EQ(userDefaultsCGFloat("CLinkNoteLineWidthKey"), 2.5);
}

TEST_F(LinkAppearance, AChosenColourGoesToTheLinkAndTheDefaults)
{
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(200, 10, 20));
    ASSERT_TRUE(shown().color());
    EXPECT_EQ(shown().color()->rgb(), QColor(200, 10, 20).rgb());
    ASSERT_TRUE(userDefaultsColor("CLinkNoteColorKey"));
    EXPECT_EQ(userDefaultsColor("CLinkNoteColorKey")->rgb(), QColor(200, 10, 20).rgb());
    EXPECT_EQ(panel.colorGroup->currentColor->rgb(), QColor(200, 10, 20).rgb());
}

TEST_F(LinkAppearance, ANewLinkCarriesTheChosenLookFromAReopenedSettingsFile)
{
    setBorder(3, 0);
    panel.borderStyleSelector->cSelectorItemClicked(panel.borderStyleSelector->items().at(1));
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "6");
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(0, 160, 0));
    // The store is opened again, so the new link depends on what was saved and not on values the
    // panel still holds.
    annotest::reopenStore(linktest::kLinkKeys);

    // Made from the document and page with no reference to the panel or its link, so width 6,
    // style 1 and the green can come only from the stored defaults.
    const auto made = TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(document, document->pageAtIndex(0));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->border().lineWidth, 6);
    EXPECT_EQ(made->border().style, 1);
    ASSERT_TRUE(made->color());
    EXPECT_EQ(made->color()->rgb(), QColor(0, 160, 0).rgb());

    // A hidden rectangle makes the next link hidden too.
    flipSwitch();
    annotest::reopenStore(linktest::kLinkKeys);
    const auto hidden = TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(document, document->pageAtIndex(0));
    ASSERT_TRUE(hidden);
    // Switching off left the stored width in place, so it is the open flag that makes the new
    // link's width 0.
    EXPECT_EQ(hidden->border().lineWidth, 0);
}

TEST_F(LinkAppearance, AShortPaletteLeavesTheColourRowEmpty)
{
    // The colour manager is shared, so these four colours reach a controller built afterwards.
    // clearSettings() has to put the usual ones back before the second controller is built, which
    // then has five entries, the last being the custom one.
    ZQAnnotationPropertiesColorManager::manager().setLinkAppearanceColors({Qt::red, Qt::green, Qt::blue, Qt::black});
    ZQLinkPropertyController fresh;
    EXPECT_TRUE(fresh.colorPropertys.empty());
    clearSettings();
    ZQLinkPropertyController full;
    ASSERT_EQ(full.colorPropertys.size(), 5u);
    EXPECT_TRUE(full.colorPropertys.back()->isCustom);
}

class RestrictedLinkAppearance : public LinkAppearance {
protected:
    // Replaces the base SetUp() without calling it, so the document is opened once, with its
    // restrictions.
    void SetUp() override { start(true); }
};

TEST_F(RestrictedLinkAppearance, OnlyTypedAndPickedWidthsAskForTheOwnerPassword)
{
    ASSERT_FALSE(document->allowsDocumentChanges());
    setBorder(3);
    panel.lineWidthSlider->properties()->percent = 4.0 / 9;
    panel.componentSliderDidUpdate(panel.lineWidthSlider);
    panel.borderStyleSelector->cSelectorItemClicked(panel.borderStyleSelector->items().at(1));
    panel.componentCColorDidChooseColor(panel.colorGroup, QColor(1, 2, 3));
    // Flipped twice, so the rectangle is shown again for the width steps that follow.
    flipSwitch();
    flipSwitch();
    // Runs before the counter is read, so that a prompt opened late would still be counted.
    settle();
    EXPECT_EQ(promptsShown, 0);
    EXPECT_EQ(shown().border().style, 1);

    // Cancel leaves the link as it was.
    const double before = width();
    // Each answer pairs the prompt's result with the text typed into it: 1 with no text cancels,
    // and 0 with the password further down accepts.
    answers = {{1, QString()}};
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "8");
    settle();
    EXPECT_EQ(promptsShown, 1);
    EXPECT_EQ(width(), before);

    // The owner password unlocks once and the width applies; nothing asks again.
    answers = {{0, QStringLiteral("owner")}};
    panel.componentSelectDidSelectWithView(panel.lineWidthSelect, paneltest::menuItem("8 pt"));
    settle();
    EXPECT_EQ(promptsShown, 2);
    EXPECT_EQ(width(), 8);
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "9");
    settle();
    EXPECT_EQ(promptsShown, 2);
    EXPECT_EQ(width(), 9);
}

}  // namespace
