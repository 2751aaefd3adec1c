/*
 * Checks how a chip's style is resolved from its size and the theme, and how a chip lays itself
 * out, follows the pointer and reports its close button. The style tests resolve bare records
 * through the shared library object. The last test reuses one chip for several records and then
 * changes the record it shares with the chip, where a change takes visible effect only after
 * reloadData.
 */
#include "SelectTestSupport.h"

namespace {

std::shared_ptr<ComponentSelectionItemProperty> chipRecord(ComponentSize size, bool closeable, const QString& text)
{
    return std::make_shared<ComponentSelectionItemProperty>(size, ComponentState::normal, false, closeable, text,
                                                            "chip");
}

TEST(ChipStyle, SizesFontsAndWidths)
{
    ThemeFixture files;
    files.load(selectTheme());
    const struct {
        ComponentSize size;
        qreal height;
        int pixels;
    } cases[] = {{ComponentSize::xl, 24, 14}, {ComponentSize::l, 24, 14},  {ComponentSize::m, 28, 14},
                 {ComponentSize::s, 24, 12},  {ComponentSize::xs, 20, 11}, {ComponentSize::xxs, 16, 11},
                 {ComponentSize::xxxs, 24, 14}};
    for (const auto& c : cases) {
        for (bool closeable : {false, true}) {
            auto record = chipRecord(c.size, closeable, "");
            ComponentLibrary::shared()->configSelectionItemComponent(*record);
            const SelectPropertyInfo& info = *record->propertyInfo;
            EXPECT_EQ(info.viewHeight, c.height);
            EXPECT_EQ(info.textFont.pixelSize(), c.pixels);
            // With an empty title only the fixed parts remain: 20 for the chip and 20 more for a
            // close button.
            EXPECT_EQ(info.viewWidth, closeable ? 40 : 20);
            EXPECT_EQ(info.cornerRadius, 6);
            EXPECT_EQ(info.color_hov, keyColor("colorFill/3-default"));
            EXPECT_EQ(info.borderColor_dis, keyColor("colorBorder/3-default"));
        }
    }
    auto titled = chipRecord(ComponentSize::m, true, "Invoice");
    ComponentLibrary::shared()->configSelectionItemComponent(*titled);
    // The width of the title, measured with the resolved font, comes on top of the 40 of a
    // closeable chip.
    EXPECT_EQ(titled->propertyInfo->viewWidth,
              ComponentLibrary::sizeOfString("Invoice", titled->propertyInfo->textFont, 500, 0, 0).width() + 40);
}

TEST(ChipStyle, MissingTokensFallBack)
{
    ThemeFixture files;
    files.load(theme::app({}));
    auto record = chipRecord(ComponentSize::m, false, "x");
    // A preset colour shows that a missing text token leaves the field alone, while fill and
    // border turn transparent and the radius drops from the theme's 6 to 4.
    record->propertyInfo->textColor = Qt::red;
    ComponentLibrary::shared()->configSelectionItemComponent(*record);
    EXPECT_EQ(record->propertyInfo->color_nor.alpha(), 0);
    EXPECT_EQ(record->propertyInfo->borderColor_nor.alpha(), 0);
    EXPECT_EQ(record->propertyInfo->textColor, QColor(Qt::red));
    EXPECT_EQ(record->propertyInfo->cornerRadius, 4);
}

TEST(Chip, LayoutHoverAndCloseReports)
{
    ThemeFixture files;
    files.load(selectTheme());
    ComponentSelectionItem chip;
    // The button width goes by size, 12 for xs and xxs and 16 for s and m, even when no button is
    // shown. Without a button the label's right inset is only 4 or 8.
    const struct {
        ComponentSize size;
        bool closeable;
        qreal labelRight;
        qreal button;
    } layouts[] = {{ComponentSize::xs, true, 20, 12}, {ComponentSize::m, true, 28, 16},
                   {ComponentSize::xxs, false, 4, 12}, {ComponentSize::s, false, 8, 16}};
    for (const auto& c : layouts) {
        chip.setProperties(chipRecord(c.size, c.closeable, "Tag"));
        EXPECT_EQ(chip.labelRightConst, c.labelRight);
        EXPECT_EQ(chip.btnWidthConst, c.button);
        EXPECT_EQ(chip.closeButton->isVisibleTo(&chip), c.closeable);
        EXPECT_EQ(chip.titleLabel->stringValue(), "Tag");
    }

    auto record = chipRecord(ComponentSize::m, true, "Tag");
    chip.setProperties(record);
    int closes = 0;
    QObject target;
    chip.setTarget(&target, [&](ComponentSelectionItem* item) {
        // The hover state set just before is already back to normal when the callback runs, so the
        // owner sees a chip at rest.
        EXPECT_EQ(item->properties()->state, ComponentState::normal);
        ++closes;
    });
    hover(&chip);
    EXPECT_EQ(record->state, ComponentState::hover);
    chip.closeAction();
    EXPECT_EQ(closes, 1);

    // Disabled: the pointer keeps the state and close clicks go nowhere.
    record->isDisabled = true;
    // Neither normal nor hover, so any change made by the pointer entering or leaving would show.
    record->state = ComponentState::pressed;
    chip.reloadData();
    hover(&chip);
    unhover(&chip);
    EXPECT_EQ(record->state, ComponentState::pressed);
    EXPECT_EQ(chip.contendBox->fillColor, record->propertyInfo->color_dis);
    chip.closeAction();
    // The count stays at 1, as a disabled chip does not call its target.
    EXPECT_EQ(closes, 1);

    // A changed record shows only once it is applied again.
    record->isDisabled = false;
    record->text = "Changed";
    EXPECT_EQ(chip.titleLabel->stringValue(), "Tag");
    chip.reloadData();
    EXPECT_EQ(chip.titleLabel->stringValue(), "Changed");
}

}  // namespace
