// The property selector's looks per state and the colour swatch's slash, by value and by pixels.

#include "widgets/ZQDesignPropertySelector.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QImage filled(QColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Gives each of four states its own fill and radius, so a check can tell whose entry was used:
// hover has the enum value 1, hence the radius 3 + 1 = 4. Only the main image is set, which leaves
// the state images to their fallbacks.
ZQDesignPropertySelector* styled(ZQDesignPropertySelector& tile)
{
    using S = ZQDesignTokenState;
    for (S s : {S::normal, S::hov, S::sel, S::disabled}) {
        tile.background[size_t(s)] = QColor::fromHsv(int(s) * 40, 200, 200);
        tile.borderWidth[size_t(s)] = 2;
        tile.cornerRadius[size_t(s)] = 3 + float(s);
    }
    tile.setImage(filled(Qt::red));
    return &tile;
}

TEST(ZQDesignPropertySelectorTest, LookFollowsTheStateOnUpdate)
{
    using S = ZQDesignTokenState;
    ZQDesignPropertySelector tile(0);
    styled(tile);
    tile.state = S::hov;
    tile.updateUI();
    EXPECT_EQ(tile.mainBox()->fillColor, tile.background[size_t(S::hov)]);
    EXPECT_EQ(tile.mainBox()->cornerRadius, 4);
    EXPECT_EQ(tile.icon()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red)) << "no hover image: the main one";
    tile.state = S::normal;
    tile.updateUI();
    EXPECT_EQ(tile.mainBox()->cornerRadius, 4) << "normal leaves the radius";
    tile.state = S::disabled;
    tile.updateUI();
    // The disabled entry holds a width of 2 as well, but the disabled look drops the border.
    EXPECT_EQ(tile.mainBox()->borderWidth, 0);
    EXPECT_TRUE(tile.icon()->pixmap().isNull()) << "no disabled image: no icon";
    const QColor before = tile.mainBox()->fillColor;
    // These three states do not change the fill, so the disabled one stays.
    for (S s : {S::act, S::custom, S::checkeddis}) {
        tile.state = s;
        tile.updateUI();
        EXPECT_EQ(tile.mainBox()->fillColor, before);
    }
    tile.setImage_hov(filled(Qt::blue));
    EXPECT_EQ(tile.icon()->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue)) << "shown at once";
}

TEST(ZQDesignPropertyColorBoxTest, ClearColourShowsTheSlash)
{
    ZQDesignPropertySelector tile(1);
    // Renders the swatch over white and counts the pixels whose red exceeds green by more than 50.
    // White gives 255 - 255 = 0 and the green fill 0 - 255 = -255, so neither counts and what
    // remains is the slash.
    auto redPixels = [&tile] {
        ZQDesignPropertyColorBox* swatch = tile.iconBox();
        QImage picture(swatch->size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        swatch->render(&picture);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.red() - c.green() > 50;
            }
        return count;
    };
    tile.setFillColor(Qt::transparent);
    EXPECT_TRUE(tile.iconBox()->isClear);
    EXPECT_GT(redPixels(), 5);
    tile.setFillColor(Qt::green);
    EXPECT_FALSE(tile.iconBox()->isClear);
    EXPECT_EQ(redPixels(), 0);
    EXPECT_EQ(tile.iconBox()->cornerRadius, 10) << "a circle";
}

}  // namespace
