// The small colour chooser: the panel opens on the custom colour, each pick is painted into the
// swatch and handed to the callback, and the panel lets go of the chooser when either goes.

#include "stamps/ZQColorChooseItem.h"
#include "widgets/ZQSharedPanels.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Grabs the swatch button into a picture and reads its middle pixel, so a test sees what is
// painted and not only what customColor() answers. The middle keeps away from the button's edges.
QColor swatchCentre(ZQColorChooseItem& item)
{
    const QImage picture = item.customColorButton->grab().toImage();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

class ColorChooseItemTest : public ::testing::Test {
protected:
    // The panel is one shared object that outlives each test. It is closed and its target cleared,
    // so that no later test starts with a panel still open on a chooser that is gone.
    void TearDown() override
    {
        ZQSharedColorPanel::shared().close();
        ZQSharedColorPanel::shared().setTarget(nullptr, {});
    }
};

TEST_F(ColorChooseItemTest, ThePanelOpensOnTheCustomColourOrWhite)
{
    const struct {
        const char* name;
        std::optional<QColor> custom;
        QColor shown;
    } cases[] = {
        {"no custom colour", std::nullopt, Qt::white},
        {"a custom colour", QColor(200, 30, 40), QColor(200, 30, 40)},
    };
    for (const auto& c : cases) {
        ZQColorChooseItem item;
        item.setCustomColor(c.custom);
        // Black is neither of the expected colours, so the check below can only pass if the click
        // itself sets the panel's colour, white included.
        ZQSharedColorPanel::shared().setColor(Qt::black);
        QTest::mouseClick(item.colorbutton, Qt::LeftButton);
        EXPECT_TRUE(ZQSharedColorPanel::shared().isVisible()) << c.name;
        EXPECT_EQ(ZQSharedColorPanel::shared().color(), c.shown) << c.name;
        EXPECT_EQ(ZQSharedColorPanel::shared().target(), &item) << c.name;
    }
}

TEST_F(ColorChooseItemTest, APickIsPaintedAndReported)
{
    ZQColorChooseItem item;
    item.resize(60, 24);
    std::vector<std::pair<ZQColorChooseItem*, QColor>> reported;
    item.clickHandle = [&](ZQColorChooseItem* sender, const QColor& color) { reported.emplace_back(sender, color); };
    QTest::mouseClick(item.colorbutton, Qt::LeftButton);
    const QColor picked(10, 120, 230);
    ZQSharedColorPanel::shared().send(picked);

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, &item);
    EXPECT_EQ(reported[0].second, picked);
    EXPECT_EQ(item.customColor(), picked);
    EXPECT_EQ(swatchCentre(item), picked);

    // The swatch itself opens nothing.
    ZQSharedColorPanel::shared().close();
    // The panel had to be closed first, because the click on colorbutton above had left it open
    // and would hide a wrong reaction here.
    QTest::mouseClick(item.customColorButton, Qt::LeftButton);
    EXPECT_FALSE(ZQSharedColorPanel::shared().isVisible());
}

TEST_F(ColorChooseItemTest, WithoutACallbackThePickIsOnlyShown)
{
    ZQColorChooseItem item;
    // No clickHandle is set here. Calling an empty std::function throws, so the pick has to be
    // stored and painted without calling it.
    QTest::mouseClick(item.colorbutton, Qt::LeftButton);
    ZQSharedColorPanel::shared().send(QColor(1, 2, 3));
    EXPECT_EQ(item.customColor(), QColor(1, 2, 3));

    EXPECT_EQ(swatchCentre(item), QColor(1, 2, 3));
    item.setCustomColor(std::nullopt);
    EXPECT_FALSE(item.customColor());
    EXPECT_NE(swatchCentre(item), QColor(1, 2, 3));
}

TEST_F(ColorChooseItemTest, ThePanelLetsGoWhenItClosesOrTheChooserGoes)
{
    int calls = 0;
    {
        ZQColorChooseItem item;
        item.clickHandle = [&](ZQColorChooseItem*, const QColor&) { ++calls; };
        QTest::mouseClick(item.colorbutton, Qt::LeftButton);
        // Closing drops the target, so the red sent afterwards changes neither the call count nor
        // the chooser's colour.
        ZQSharedColorPanel::shared().close();
        EXPECT_EQ(ZQSharedColorPanel::shared().target(), nullptr);
        ZQSharedColorPanel::shared().send(Qt::red);
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(item.customColor());
    }
    auto item = std::make_unique<ZQColorChooseItem>();
    QTest::mouseClick(item->colorbutton, Qt::LeftButton);
    // The chooser is destroyed while the panel is still open on it. A target kept beyond this
    // point would make the next send() reach a dead object.
    item.reset();
    EXPECT_EQ(ZQSharedColorPanel::shared().target(), nullptr);
    ZQSharedColorPanel::shared().send(Qt::green);  // reaches nobody
}

}  // namespace
