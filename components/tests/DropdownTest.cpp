#include "SelectTestSupport.h"

#include "base/ImageTinting.h"
#include "controls/ComponentButton.h"
#include "menus/ComponentGroupCollectionView.h"
#include "menus/ComponentGroupItem.h"
#include "navigation/ComponentDivider.h"
#include "selects/ComponentDropdown.h"
#include "selects/ComponentDropdownTool.h"

namespace {

int maxAlpha(const QImage& image)
{
    int most = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            most = qMax(most, qAlpha(argb.pixel(x, y)));
    return most;
}

struct DropdownRecorder : QObject, ComponentDropdownDelegate, ComponentDropdownToolDelegate {
    QStringList calls;
    void componentDropdownDidClickedWithDropdown(ComponentDropdown*) override { calls << "left"; }
    void componentDropdownDidShowMenuItemWithDropdown(ComponentDropdown*) override { calls << "right"; }
    void componentDropdownToolDidClickedSelf(ComponentDropdownTool* t) override { calls << "click" + state(t); }
    void componentDropdownToolDidShowPopupView(ComponentDropdownTool* t) override { calls << "shown" + state(t); }
    void componentDropdownToolDidDismissPopupView(ComponentDropdownTool* t) override
    {
        calls << "dismiss" + state(t);
    }
    void componentDropdownToolDidClicked(ComponentDropdownTool* t, std::shared_ptr<ComponentMenuitemProperty> e) override
    {
        calls << "choice:" + e->identifier + state(t);
    }
    static QString state(ComponentDropdownTool* t) { return ":" + QString::number(int(t->properties()->state)); }
};

std::shared_ptr<ComponentDropdownProperty> dropdownRecord(DropdownType type = DropdownType::primary,
                                                          ComponentSize size = ComponentSize::m)
{
    return std::make_shared<ComponentDropdownProperty>(type, size, ComponentState::normal, false, false,
                                                       QString("Export"));
}

std::shared_ptr<ComponentDropdownToolProperty> toolRecord(std::optional<QString> text, bool icon, bool arrow)
{
    return std::make_shared<ComponentDropdownToolProperty>(ComponentState::normal, text, false,
                                                           icon ? std::optional<QImage>(squareIcon()) : std::nullopt,
                                                           arrow, std::nullopt, "tool");
}

TEST(DropdownArrow, PathsParseAndTheAlphaAppliesOnce)
{
    const QRectF square = ComponentDropdown::pathFromSvgData("M0 0H10V10L0 10Z").boundingRect();
    EXPECT_EQ(square, QRectF(0, 0, 10, 10));
    const QRectF relativeNumbers = ComponentDropdown::pathFromSvgData("M1-1L2,3C4 5 6 7 8 9Z").boundingRect();
    EXPECT_EQ(relativeNumbers.top(), -1);

    const struct {
        ComponentSize size;
        QSize pixels;
    } sizes[] = {{ComponentSize::m, QSize(24, 16)}, {ComponentSize::s, QSize(40, 40)}, {ComponentSize::xl, QSize(40, 40)}};
    for (const auto& c : sizes) {
        const QImage opaque = ComponentDropdown::arrowImage(QColor(10, 20, 30), c.size);
        EXPECT_EQ(opaque.size(), c.pixels);
        EXPECT_EQ(opaque.deviceIndependentSize(), QSizeF(c.pixels) / 2);
        EXPECT_EQ(maxAlpha(opaque), 255);
        // A disabled colour at alpha 0.3 shows at 0.3, not 0.09.
        EXPECT_NEAR(maxAlpha(ComponentDropdown::arrowImage(QColor(10, 20, 30, 77), c.size)), 77, 1);
    }
    // In a square, the arrow keeps its own size, centred.
    const QImage icon = ComponentDropdown::arrowIcon(Qt::black, ComponentSize::m, 16);
    EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_EQ(qAlpha(icon.pixel(2, 16)), 0);
    EXPECT_GT(qAlpha(icon.pixel(16, 19)), 200);
    // The chevron's middle is its notch: even-odd fill leaves nothing out of a single outline.
    const QImage chevron = ComponentDropdown::arrowImage(Qt::black, ComponentSize::m);
    EXPECT_GT(qAlpha(chevron.pixel(12, 11)), 200);
    EXPECT_EQ(qAlpha(chevron.pixel(12, 2)), 0);
}

class Dropdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(selectTheme());
        dropdown.componentDelegate = &recorder;
    }
    ThemeFixture files;
    ComponentDropdown dropdown;
    DropdownRecorder recorder;
};

TEST_F(Dropdown, StyleAndHalvesFollowTheKind)
{
    const struct {
        DropdownType type;
        componentButtonType left;
        const char* divider;
    } cases[] = {{DropdownType::primary, componentButtonType::primary, "colorBorder/dividerWhite"},
                 {DropdownType::gray, componentButtonType::gray, "colorBorder/divider"}};
    for (const auto& c : cases) {
        auto record = dropdownRecord(c.type);
        dropdown.setProperties(record);
        EXPECT_EQ(record->propertyInfo->viewHeight, 32);
        EXPECT_EQ(record->propertyInfo->divederColor_dis, keyColor(c.divider));
        EXPECT_EQ(dropdown.properties_leftButtons->type, c.left);
        EXPECT_EQ(dropdown.properties_rightButtons->type, componentButtonType::primary);
        EXPECT_EQ(dropdown.properties_leftButtons->buttonText, QString("Export"));
        EXPECT_TRUE(dropdown.properties_rightButtons->onlyIcon);
        const qreal left = dropdown.properties_leftButtons->propertyInfo->viewWidth;
        const qreal right = dropdown.properties_rightButtons->propertyInfo->viewWidth;
        EXPECT_EQ(right, dropdown.properties_rightButtons->propertyInfo->viewHeight);
        EXPECT_EQ(record->propertyInfo->viewWidth, left + right + 1);
        EXPECT_EQ(dropdown.rightBtnRightConst, right);
        EXPECT_EQ(dropdown.properties_leftButtons->propertyInfo->cornerRadius_topRight, 0);
        EXPECT_EQ(dropdown.properties_rightButtons->propertyInfo->cornerRadius_bottomLeft, 0);
        EXPECT_EQ(dropdown.properties_Divider()->propertyInfo->borderColor_nor, keyColor(c.divider));
    }
    // Empty text: still the halves plus the divider.
    auto empty = dropdownRecord();
    empty->text.clear();
    dropdown.setProperties(empty);
    EXPECT_EQ(empty->propertyInfo->viewWidth, dropdown.properties_leftButtons->propertyInfo->viewWidth +
                                                  dropdown.properties_rightButtons->propertyInfo->viewWidth + 1);
}

TEST_F(Dropdown, HeightsComeFromTheButtonSizes)
{
    const struct {
        ComponentSize size;
        qreal height;
    } cases[] = {{ComponentSize::m, 32}, {ComponentSize::s, 28}, {ComponentSize::xs, 24}};
    for (const auto& c : cases) {
        auto record = dropdownRecord(DropdownType::primary, c.size);
        dropdown.setProperties(record);
        EXPECT_EQ(record->propertyInfo->viewHeight, c.height);
        EXPECT_EQ(dropdown.properties_rightButtons->size, c.size);
        EXPECT_EQ(dropdown.properties_leftButtons->size, c.size);
    }
    // A size without a height token keeps the earlier height.
    auto record = dropdownRecord(DropdownType::primary, ComponentSize::xxxs);
    record->propertyInfo->viewHeight = 99;
    dropdown.setProperties(record);
    EXPECT_EQ(record->propertyInfo->viewHeight, 99);
}

TEST_F(Dropdown, ArrowsTakeTheLeftHalfsTextColoursPerState)
{
    for (ComponentSize size : {ComponentSize::m, ComponentSize::s}) {
        dropdown.setProperties(dropdownRecord(DropdownType::gray, size));
        const ButtonPropertyInfo& left = *dropdown.properties_leftButtons->propertyInfo;
        const ButtonPropertyInfo& right = *dropdown.properties_rightButtons->propertyInfo;
        const qreal side = right.imageWidth;
        EXPECT_EQ(right.leftIcon_nor, ComponentDropdown::arrowIcon(left.textColor, size, side));
        EXPECT_EQ(right.leftIcon_hov, ComponentDropdown::arrowIcon(left.textColor_hov, size, side));
        EXPECT_EQ(right.leftIcon_press, ComponentDropdown::arrowIcon(left.textColor_Active, size, side));
        EXPECT_EQ(right.leftIcon_dis, ComponentDropdown::arrowIcon(left.textColor_dis, size, side));
        EXPECT_EQ(left.rightIcon_dis, right.leftIcon_dis);
    }
}

TEST_F(Dropdown, MissingDividerTokenGivesAnInvisibleDivider)
{
    files.load(selectTheme({"colorBorder/dividerWhite"}));
    dropdown.setProperties(dropdownRecord());
    EXPECT_EQ(dropdown.properties_Divider()->propertyInfo->borderColor_nor.alpha(), 0);
}

TEST_F(Dropdown, HoverAndClicks)
{
    auto record = dropdownRecord();
    dropdown.setProperties(record);
    dropdown.resize(int(record->propertyInfo->viewWidth), int(record->propertyInfo->viewHeight));
    hover(&dropdown);
    EXPECT_EQ(record->state, ComponentState::hover);
    unhover(&dropdown);
    EXPECT_EQ(record->state, ComponentState::normal);
    record->state = ComponentState::pressed;
    hover(&dropdown);
    unhover(&dropdown);
    EXPECT_EQ(record->state, ComponentState::pressed);

    record->state = ComponentState::normal;
    dropdown.setProperties(record);
    drainEvents();
    click(dropdown.splitLeftButton->contendButton);
    click(dropdown.splitRightButton->contendButton);
    EXPECT_EQ(recorder.calls, (QStringList{"left", "right"}));

    // Disabled: both halves ignore clicks, the divider takes its disabled colour.
    record->isDisabled = true;
    record->state = ComponentState::hover;
    dropdown.setProperties(record);
    drainEvents();
    hover(&dropdown);
    EXPECT_EQ(record->state, ComponentState::hover);
    click(dropdown.splitLeftButton->contendButton);
    click(dropdown.splitRightButton->contendButton);
    EXPECT_EQ(recorder.calls.size(), 2);
    EXPECT_EQ(dropdown.properties_Divider()->propertyInfo->borderColor_nor, *record->propertyInfo->divederColor_dis);
}

class Tool : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(selectTheme());
        tool = new ComponentDropdownTool(&host.window);
        tool->setGeometry(20, 20, 28, 28);
        tool->show();
        tool->delegate = &recorder;
    }
    void TearDown() override
    {
        if (tool->groupView())
            tool->groupView()->removeGroupView();
        drainEvents();
    }
    ThemeFixture files;
    ActiveWindow host;
    ComponentDropdownTool* tool = nullptr;
    DropdownRecorder recorder;
};

TEST_F(Tool, WidthsAndLayoutByParts)
{
    const qreal share = ComponentLibrary::sizeOfString("Share", ComponentLibrary::shared()->getFontFromKey(
                                                                    "mac/body-m-regular"), 300, 0, 0).width();
    const struct {
        std::optional<QString> text;
        bool icon;
        bool arrow;
        qreal width;
        qreal labelLeft;
    } cases[] = {{std::nullopt, true, false, 24, 4},
                 {QString(""), true, false, 6 + 24, 28},
                 {QString(""), false, true, 6 + 20, 4},
                 {QString("Share"), true, true, share + 6 + 24 + 20, 28},
                 {std::nullopt, false, false, 0, 4}};
    for (const auto& c : cases) {
        auto record = toolRecord(c.text, c.icon, c.arrow);
        tool->labelLeftConst = 4;
        tool->setProperties(record);
        EXPECT_EQ(record->propertyInfo->viewWidth, c.width);
        EXPECT_EQ(record->propertyInfo->viewHeight, 28);
        EXPECT_EQ(tool->labelLeftConst, c.labelLeft);
        EXPECT_EQ(tool->titleLabel->isVisibleTo(tool), bool(c.text));
        EXPECT_EQ(tool->dropImage->isVisibleTo(tool), c.arrow);
    }
    // An icon alone spans the tool, 4 from each side.
    tool->setProperties(toolRecord(std::nullopt, true, false));
    tool->resize(40, 28);
    tool->reloadData();
    EXPECT_EQ(tool->imageWidthConst, 32);
    // The default arrow is the library's.
    tool->setProperties(toolRecord(QString("Insert"), false, true));
    EXPECT_EQ(tool->shownArrow(), ComponentLibrary::shared()->image("suffix"));
}

TEST_F(Tool, DisabledLookTintsIconAndArrow)
{
    auto record = toolRecord(QString("Insert"), true, true);
    record->isDisabled = true;
    record->state = ComponentState::hover;
    tool->setProperties(record);
    const QColor tint = keyColor("comp-button/textGrayOpacity-colorText-dis");
    EXPECT_EQ(tool->shownIcon(), filled(squareIcon(), tint));
    EXPECT_EQ(tool->shownArrow(), filled(*ComponentLibrary::shared()->image("suffix"), tint));
    EXPECT_EQ(tool->contendBox->fillColor.alpha(), 0);
    EXPECT_EQ(tool->titleLabel->textColor(), keyColor("colorText/4"));
}

TEST_F(Tool, ClicksWithoutEntriesOnlyHover)
{
    for (bool disabled : {false, true}) {
        auto record = toolRecord(QString("Share"), false, false);
        record->isDisabled = disabled;
        tool->setProperties(record);
        click(tool->contendButton);
        EXPECT_EQ(record->state, ComponentState::hover);
    }
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(tool->groupView());

    auto record = toolRecord(QString("Share"), false, false);
    record->isDisabled = true;
    record->menuItemArr = MenuItems{entry("a")};
    tool->setProperties(record);
    click(tool->contendButton);
    EXPECT_EQ(record->state, ComponentState::normal);
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(Tool, ListSizesCountEveryRowAndShowNoChoice)
{
    auto marked = entry("Marked", "m");
    marked->itemSelected = true;
    marked->state = ComponentState::hover;
    const struct {
        MenuItems items;
        qreal height;
    } cases[] = {{{}, 8},
                 {{marked, ComponentMenuitemProperty::divider()}, 52},
                 {{ComponentMenuitemProperty::header("Recent"), entry("a")}, 8 + 36 + 36},
                 {{entry("a"), ComponentMenuitemProperty::footer({})}, 8 + 36 + 48}};
    for (const auto& c : cases) {
        auto record = toolRecord(QString("Share"), false, true);
        record->menuItemArr = c.items;
        tool->setProperties(record);
        click(tool->contendButton);
        ASSERT_TRUE(tool->groupView());
        EXPECT_EQ(tool->groupView()->height(), c.height);
        tool->groupView()->removeGroupView();
    }
    EXPECT_FALSE(marked->itemSelected);
    EXPECT_EQ(marked->state, ComponentState::normal);
}

TEST_F(Tool, ReportsClickShownAndTheChoiceAfterTheDismissal)
{
    auto record = toolRecord(QString("Share"), false, true);
    record->menuItemArr = MenuItems{entry("Link", "link"), entry("Mail", "mail")};
    tool->setProperties(record);
    click(tool->contendButton);
    EXPECT_EQ(recorder.calls, (QStringList{"click:2", "shown:2"}));
    EXPECT_TRUE(tool->groupView()->isShown());
    // The pointer leaving does not undo the pressed look.
    unhover(tool);
    EXPECT_EQ(record->state, ComponentState::pressed);

    // A second click while open: the press closes the list, the click opens it again.
    recorder.calls.clear();
    click(tool->contendButton);
    EXPECT_EQ(recorder.calls, (QStringList{"dismiss:0", "click:2", "shown:2"}));
    EXPECT_TRUE(tool->groupView()->isShown());
    // Without the list seeing the press, the state flips back to hover.
    tool->contendClicked();
    EXPECT_EQ(record->state, ComponentState::hover);

    recorder.calls.clear();
    drainEvents();
    ComponentGroupItem* row = tool->groupView()->collectionView->itemAt(1);
    ASSERT_TRUE(row);
    click(row->menuItem->contendButton);
    drainEvents();
    EXPECT_EQ(recorder.calls, (QStringList{"dismiss:0", "choice:mail:0"}));
}

}  // namespace
