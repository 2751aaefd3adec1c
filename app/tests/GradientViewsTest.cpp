// Gradient views, gradient and tag labels and the bubble views, by pixels: insets, an empty
// colour list, each bubble's square corner; the tag's writing direction.

#include "widgets/ZQGradientViews.h"

#include "platform/SettingsStore.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Draws the widget and its children into an image of the widget's own size. The fill is needed
// because a new QImage holds uninitialised pixels. Passing DrawChildren without
// DrawWindowBackground keeps the palette background out, so a pixel with alpha above 0 was painted
// by the view itself.
QImage rendered(QWidget& view)
{
    QImage picture(view.size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// Counts pixels with any alpha at all, so half-transparent colours and antialiased edges weigh as
// much as solid ones.
int opaquePixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += qAlpha(picture.pixel(x, y)) > 0;
    return count;
}

TEST(ZQGradientViewTest, FillsTheInsetRectangle)
{
    struct Case {
        const char* name;
        QSize size;
        ZQEdgeInsets insets;
        QList<QColor> colors;
        int filled;
    };
    const QList<QColor> redToBlue{Qt::red, Qt::blue};
    // Insets are ordered top, left, bottom, right. A 20 by 10 view fills 200 pixels; left and
    // right insets of 10 leave 20 - 10 - 10 = 0 columns; a top inset of 4 leaves 20 * (10 - 4) =
    // 120.
    const Case cases[] = {
        {"whole view", {20, 10}, {}, redToBlue, 200},
        {"insets eat the width", {20, 10}, {0, 10, 0, 10}, redToBlue, 0},
        {"no colours", {20, 10}, {}, {}, 0},
        {"top inset", {20, 10}, {4, 0, 0, 0}, redToBlue, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZQGradientView view;
        view.resize(c.size);
        view.setColors(c.colors);
        view.setContentInset(c.insets);
        EXPECT_EQ(opaquePixels(rendered(view)), c.filled);
    }
}

TEST(ZQGradientViewTest, TopInsetIsCountedFromTheBottomAndTheAngleTurnsTheGradient)
{
    ZQGradientView view;
    view.resize(20, 10);
    view.setColors({Qt::red, Qt::blue});
    view.setContentInset({4, 0, 0, 0});
    // An assertion that ends the test here, since the next line dereferences the result.
    ASSERT_TRUE(view.filledRect());
    // In Qt's top-down coordinates the filled part is rows 0 to 5, so the top inset of 4 empties
    // rows 6 to 9 at the bottom. Row 8 is therefore clear and row 2 is painted.
    EXPECT_EQ(*view.filledRect(), QRectF(0, 0, 20, 6)) << "4 above the bottom edge, 4 shorter";
    QImage picture = rendered(view);
    EXPECT_EQ(qAlpha(picture.pixel(10, 8)), 0);
    EXPECT_GT(qRed(picture.pixel(0, 2)), qRed(picture.pixel(19, 2))) << "0 degrees: red at the left";
    // Without clearing the inset, row 9 would stay unpainted and the bottom-to-top comparison
    // would have nothing to read.
    view.setContentInset({});
    view.setAngle(90);
    picture = rendered(view);
    EXPECT_GT(qRed(picture.pixel(10, 9)), qRed(picture.pixel(10, 0))) << "90 degrees: red at the bottom";
}

TEST(RoundedRectViewsTest, EachBubbleKeepsOneSquareCorner)
{
    // Results run top left, top right, bottom left, bottom right. In a 40 by 30 view the probes
    // lie one pixel in from both edges, so the far ones are at 38 and 28.
    auto corners = [](QWidget& view) {
        view.resize(40, 30);
        const QImage picture = rendered(view);
        // Just inside each corner: filled when the corner is square.
        return std::array<bool, 4>{qAlpha(picture.pixel(1, 1)) > 0, qAlpha(picture.pixel(38, 1)) > 0,
                                   qAlpha(picture.pixel(1, 28)) > 0, qAlpha(picture.pixel(38, 28)) > 0};
    };
    LeftTopRoundedRectView left;
    left.fillColor = Qt::green;
    RightTopRoundedRectView right;
    right.fillColor = Qt::green;
    EXPECT_EQ(corners(left), (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(corners(right), (std::array<bool, 4>{false, true, false, false}));
}

TEST(ZQGradientLabelTest, TextShowsOnlyThroughItsGradients)
{
    ZQGradientLabel label;
    label.setText("Beta");
    QFont big = label.font();
    big.setPixelSize(24);
    label.setFont(big);
    label.resize(80, 30);
    // The label does not keep this red: its text colour reads back as transparent, and the
    // gradients alone make the glyphs visible.
    label.setTextColor(Qt::red);
    EXPECT_EQ(label.textColor(), QColor(Qt::transparent));
    EXPECT_EQ(opaquePixels(rendered(label)), 0) << "no lists: no text";
    label.setGradientColors({{Qt::red, Qt::yellow}, {QColor(0, 0, 255, 128), QColor(0, 255, 0, 128)}});
    EXPECT_EQ(label.subGradientLayerCount(), 2);
    // The bound is loose because the exact glyph area depends on the font installed.
    EXPECT_GT(opaquePixels(rendered(label)), 20);
    label.setGradientColors({});
    EXPECT_EQ(label.subGradientLayerCount(), 0);
    EXPECT_EQ(opaquePixels(rendered(label)), 0);
}

TEST(ZQNTagLabelTest, ArabicTurnsTheTagRightToLeftForGood)
{
    // Set before any tag gets its text, because an Arabic app language would turn even English
    // text right to left.
    orlo::SettingsStore::standard().setValue("AppleLanguages", QStringList{"en"});
    EXPECT_EQ(ZQNTagLabel::dominantLanguage(QString::fromUtf8("مرحبا بكم في البرنامج")), QString("ar"));
    ZQNTagLabel english;
    english.setStringValue("Welcome to the program");
    // English text leaves the label at the application's default direction instead of forcing left
    // to right.
    EXPECT_EQ(english.label()->layoutDirection(), QApplication::layoutDirection());
    ZQNTagLabel tag;
    tag.setStringValue(QString::fromUtf8("مرحبا بكم في البرنامج"));
    EXPECT_EQ(tag.label()->layoutDirection(), Qt::RightToLeft);
    tag.setStringValue("Welcome to the program");
    EXPECT_EQ(tag.label()->layoutDirection(), Qt::RightToLeft) << "English afterwards leaves it";
    // The region suffix must not hide the Arabic language code.
    orlo::SettingsStore::standard().setValue("AppleLanguages", QStringList{"ar-CN"});
    ZQNTagLabel inArabicApp;
    inArabicApp.setStringValue("Welcome to the program");
    EXPECT_EQ(inArabicApp.label()->layoutDirection(), Qt::RightToLeft);
    // The store outlives this test, so the key is removed to keep Arabic from reaching later ones.
    orlo::SettingsStore::standard().remove("AppleLanguages");
}

TEST(ZQNTagLabelTest, DirectionsByLanguageAndGradientAddedOnce)
{
    EXPECT_EQ(ZQNTagLabel::writingDirection("he"), Qt::RightToLeft);
    EXPECT_EQ(ZQNTagLabel::writingDirection("ja"), Qt::LeftToRight);
    // A language with no settled direction here yields Auto.
    EXPECT_EQ(ZQNTagLabel::writingDirection("sw"), Qt::LayoutDirectionAuto);
    ZQNTagLabel tag;
    tag.setupUI();
    // The repeated call must reuse the gradient view; findChildren searches recursively, so a
    // nested duplicate would be counted too.
    tag.setupUI();
    EXPECT_EQ(tag.gradientV()->parentWidget(), tag.backgroundView());
    EXPECT_EQ(tag.backgroundView()->findChildren<ZQGradientView*>().size(), 1);
}

}  // namespace

// The fade over a view: one overlay however often it is added, clear at the top and the colour
// at the bottom, following the view's size.
TEST(AlphaGradientOverlayTest, OneFadeThatFollowsTheView)
{
    QWidget view;
    view.resize(40, 100);
    zq_addAlphaGradient(&view, QColor(10, 20, 200, 40));
    // The second call must also replace the colour: with the first one's alpha of 40, the bottom
    // row could not pass the check for more than 245.
    ZQAlphaGradientOverlay* overlay = zq_addAlphaGradient(&view, QColor(10, 20, 200));
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("AlphaGradientLayer")).size(), 1);
    EXPECT_EQ(view.children().size(), 1);
    // Qt holds back resize events for hidden widgets, so the view is shown before its size
    // changes.
    view.show();
    view.resize(60, 140);
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 60, 140));
    QImage drawn(overlay->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    overlay->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    // The limits leave room for sampling at pixel centres: over 140 rows the first has an alpha of
    // about 1 and the last about 254.
    EXPECT_LT(qAlpha(drawn.pixel(30, 0)), 10);
    EXPECT_GT(qAlpha(drawn.pixel(30, 139)), 245);
    EXPECT_EQ(QColor(drawn.pixel(30, 139)).blue(), 200);
}
