/*
 * Tests the card for a PDF tool: its layout numbers, its looks per state and how it tells a click
 * on the card from one on its check box. A test sizes the card, builds a record with tool() and
 * hands it over with setProperties, which fills the record's propertyInfo and the card's layout
 * constants. The card and the test share the record, so state changes caused by mouse events can
 * be read back from it. Expected text heights are measured with the same fonts that the record
 * holds, so the checks do not depend on the fonts installed.
 */
#include "CardTestSupport.h"

#include "cards/ComponentCardPDFTool.h"
#include "controls/ComponentCheckBox.h"
#include "inputs/InputParts.h"

#include <QFontMetricsF>

namespace {

class PDFToolCard : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

// Counts clicks and selection changes apart, since the tests need to show that one user action
// raises one of them and not the other.
class ToolListener : public QObject, public ComponentCardPDFToolDelegate {
public:
    int clicks = 0;
    int selections = 0;
    void componentCardPDFToolDidClicked(ComponentCardPDFTool*) override { ++clicks; }
    void componentCardPDFToolDidSelectedStateUpdated(ComponentCardPDFTool*) override { ++selections; }
};

// The defaults give a card that follows the pointer and has a subtitle; a test passes just the
// arguments it varies. The result is shared, and setProperties changes it in place.
std::shared_ptr<ComponentCardPDFToolProperty> tool(bool collapse, bool selectable, QString subText = "Merge files",
                                                   bool follow = true)
{
    return std::make_shared<ComponentCardPDFToolProperty>(collapse, ComponentState::normal, std::nullopt,
                                                          QString("Merge"), subText, selectable, false,
                                                          QString("merge"), follow, std::nullopt);
}

// Height of the text when wrapped at word ends to the given width. The 100 is merely the height of
// the layout box; a width of 1000 keeps a short title on one line.
qreal fitted(const QString& text, const QFont& font, qreal width)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 100), Qt::TextWordWrap, text).height();
}

TEST_F(PDFToolCard, Constraints)
{
    for (bool collapse : {false, true}) {
        for (bool selectable : {false, true}) {
            SCOPED_TRACE(QString("collapse %1 selectable %2").arg(collapse).arg(selectable).toStdString());
            ComponentCardPDFTool card;
            const int height = collapse ? 60 : 88;
            // The size has to be set before setProperties: the card copies it into viewWidth and
            // viewHeight and derives the other numbers from it.
            card.resize(240, height);
            auto record = tool(collapse, selectable);
            card.setProperties(record);
            const CardPropertyInfo& info = *record->propertyInfo;
            EXPECT_EQ(info.viewWidth, 240);
            EXPECT_EQ(info.viewHeight, height);
            const qreal icon = selectable ? 24 : 36;
            EXPECT_EQ(card.iconWidthConst, icon);
            EXPECT_EQ(card.iconCornerRadius, icon / 2);
            const qreal ht = fitted("Merge", info.textFont, 1000);
            EXPECT_EQ(card.titleLabelHeightConst, ht);
            EXPECT_EQ(card.titleLabelLeftConst, icon + 20);
            // Without a check box the title gets 240 - 56 = 184. With one, the icon shrinks to 24
            // and the box takes 30, which leaves 240 - 44 - 30 = 166.
            EXPECT_EQ(card.titleLabelWidthConst, 240 - (icon + 20) - (selectable ? 30 : 0));
            EXPECT_EQ(card.checkBox->isHidden(), !selectable);
            if (collapse) {
                // Collapsed, the title stands alone and is centred: the height left over is split
                // evenly above and below.
                EXPECT_EQ(card.titleLabelBottomConst, (60 - ht) * 0.5);
                EXPECT_TRUE(card.subTitleLabel->isHidden());
            } else {
                // The subtitle wraps at 172 beside the large icon and at 184 beside the small one,
                // so its height has to be measured per case.
                const qreal hs = fitted("Merge files", *info.subTextFont, 240 - 32 - icon);
                EXPECT_EQ(card.titleLabelBottomConst, 88 - 16 - ht);
                EXPECT_EQ(card.subLabelHeightConst, hs);
                // Going up from the card's bottom edge, the subtitle sits below the title by its
                // own height plus a gap of 4.
                EXPECT_EQ(card.subTitleLabelBottomConst, 88 - 16 - ht - hs - 4);
                EXPECT_EQ(card.subTitleLabelLeftConst, icon + 20);
                EXPECT_FALSE(card.subTitleLabel->isHidden());
                // Measured from the bottom: the title's top edge is 16 below the card's top.
                EXPECT_EQ(card.titleLabel->y(), 16);
            }
        }
    }
}

TEST_F(PDFToolCard, LongSubtitleIsCutAtThirty)
{
    ComponentCardPDFTool card;
    card.resize(240, 88);
    const QString longText = "Combine several documents and images into one file, in the order you choose";
    auto record = tool(false, false, longText);
    card.setProperties(record);
    // Guards the test itself: if the text were not tall enough when wrapped at 172, the cut to 30
    // would not be exercised.
    ASSERT_GT(fitted(longText, *record->propertyInfo->subTextFont, 240 - 32 - 36), 32);
    EXPECT_EQ(card.subLabelHeightConst, 30);
}

TEST_F(PDFToolCard, LooksPerState)
{
    // Hover thickens the border to 2 on an unselected card. Once selected, the card looks the same
    // with and without hover, and the border stays at 1.
    struct Case {
        const char* name;
        ComponentState state;
        bool selected;
        const char* fill;
        qreal width;
        const char* border;
    };
    const QList<Case> cases{
        {"normal", ComponentState::normal, false, "colorFill/hight", 1, "colorBorder/3-default"},
        {"hover", ComponentState::hover, false, "colorFill/hight", 2, "colorPrimary/border2"},
        {"selected hover", ComponentState::hover, true, "colorPrimary/bg-active", 1, "colorPrimary/border2"},
        {"selected normal", ComponentState::normal, true, "colorPrimary/bg-active", 1, "colorPrimary/border2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComponentCardPDFTool card;
        card.resize(240, 88);
        auto record = tool(false, true);
        // State and selection are written before the record is handed over, so a single
        // setProperties has to apply them.
        record->state = c.state;
        record->isSelected = c.selected;
        card.setProperties(record);
        EXPECT_EQ(card.contendBox->fillColor, tokenColor(c.fill));
        EXPECT_EQ(card.contendBox->borderWidth, c.width);
        EXPECT_EQ(card.contendBox->borderColor, tokenColor(c.border));
        EXPECT_EQ(card.checkBox->properties()->checkboxType,
                  c.selected ? componentCheckboxType::selected : componentCheckboxType::unselected);
    }
}

TEST_F(PDFToolCard, PointerAndClicks)
{
    // Switching follow off stops the hover state but not the click report, so the two must stay
    // independent in the card.
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow);
        ComponentCardPDFTool card;
        card.resize(240, 88);
        card.show();
        ToolListener listener;
        card.delegate = &listener;
        auto record = tool(false, true, "Merge files", follow);
        card.setProperties(record);
        hover(&card);
        EXPECT_EQ(record->state, follow ? ComponentState::hover : ComponentState::normal);
        // This point lies on the card and not on the check box, which is why the card reports a
        // click and the record stays unselected.
        click(&card, QPoint(100, 40));
        EXPECT_EQ(listener.clicks, 1);
        EXPECT_FALSE(record->isSelected);
        unhover(&card);
        EXPECT_EQ(record->state, ComponentState::normal);
        EXPECT_EQ(card.contendBox->borderWidth, 1);
    }
}

TEST_F(PDFToolCard, CheckBoxSelectsWithoutAClickReport)
{
    ComponentCardPDFTool card;
    card.resize(240, 88);
    card.show();
    ToolListener listener;
    card.delegate = &listener;
    auto record = tool(false, true);
    card.setProperties(record);
    // The check box handles its own click: the selection flips and is reported, and the card must
    // not count the same click as its own. The second click flips it back and is reported too.
    click(card.checkBox);
    EXPECT_TRUE(record->isSelected);
    EXPECT_EQ(listener.selections, 1);
    EXPECT_EQ(listener.clicks, 0);
    // No call to setProperties or a reload stands in between, so the card has to restyle itself
    // when its check box changes.
    EXPECT_EQ(card.contendBox->fillColor, tokenColor("colorPrimary/bg-active"));
    click(card.checkBox);
    EXPECT_FALSE(record->isSelected);
    EXPECT_EQ(listener.selections, 2);
    EXPECT_EQ(listener.clicks, 0);
}

TEST_F(PDFToolCard, IncompleteFontTokensKeepTheFonts)
{
    ComponentCardPDFTool card;
    card.resize(240, 88);
    auto record = tool(false, false);
    // A copy, taken before setProperties, because that call writes the theme's fonts into this
    // same propertyInfo.
    const QFont title = record->propertyInfo->textFont;
    files.load(cardTheme({"mac/body-m-medium", "mac/body-s-regular", "radius/s"}));
    card.setProperties(record);
    EXPECT_EQ(record->propertyInfo->textFont, title);
    // The subtitle font is optional and stays empty when the theme cannot supply it, so code that
    // uses it has to check before dereferencing.
    EXPECT_FALSE(record->propertyInfo->subTextFont);
    EXPECT_EQ(record->propertyInfo->cornerRadius, 0);
}

}  // namespace
