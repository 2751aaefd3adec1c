// The tip box of the digital-ID screens: its text scrolls inside it without a scroller, can be
// selected but not edited, and the box follows the light and the dark look at once.

#include "AppearanceTestSupport.h"

#include "stamps/ZQNSignatureTipCommonView.h"
#include "theme/ComponentLibrary.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace signaturetiptest {

struct ShownTip {
    ZQNSignatureTipCommonView tip;
    ShownTip()
    {
        tip.resize(320, 72);
        tip.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tip));
    }
};

QColor token(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)); }

}  // namespace signaturetiptest

using namespace signaturetiptest;

TEST(SignatureTipViewTest, ALongTipScrollsInsideTheBoxWithoutAScroller)
{
    ShownTip shown;
    QTextEdit* text = shown.tip.textView();
    QScrollArea* scroll = shown.tip.scrollView();
    text->setPlainText(QStringLiteral("A short tip."));
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0) << "a short tip fits";

    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("The digital ID is kept in the file you choose, protected by its password.");
    text->setPlainText(lines.join(QLatin1Char(' ')));
    QCoreApplication::processEvents();
    EXPECT_GT(text->height(), scroll->viewport()->height()) << "the text grows downwards";
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "and scrolls in the box";
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(text->verticalScrollBar()->isVisible());
    EXPECT_LE(shown.tip.height(), 72) << "the box keeps its height";
    // The text follows the box's width: it never scrolls sideways.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
}

TEST(SignatureTipViewTest, TheTextIsSelectableNotEditable)
{
    ShownTip shown;
    QTextEdit* text = shown.tip.textView();
    text->setPlainText(QStringLiteral("Keep the password safe."));
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Keep the password safe."));
    QTest::keyClicks(text, QStringLiteral("xyz"));
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("Keep the password safe."));
}

TEST(SignatureTipViewTest, TheLooksFollowTheAppearance)
{
    ShownTip shown;
    shown.tip.textView()->setPlainText(QStringLiteral("Tip"));
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        appearancetest::showAppearance(dark);
        const QImage drawn = shown.tip.grab().toImage();
        // Below the text, inside the frame, is the fill; the top edge is the border.
        const QColor fill = drawn.pixelColor(drawn.width() / 2, drawn.height() - 3);
        const QColor border = drawn.pixelColor(drawn.width() / 2, 0);
        // The fill token may be see-through: it lies over the window's own ground.
        const QColor tint = token("colorFill/3-default");
        const QColor ground = shown.tip.palette().color(QPalette::Window);
        const auto over = [&](int t, int g) { return tint.alphaF() * t + (1 - tint.alphaF()) * g; };
        EXPECT_NEAR(fill.red(), over(tint.red(), ground.red()), 3);
        EXPECT_NEAR(fill.green(), over(tint.green(), ground.green()), 3);
        EXPECT_NEAR(fill.blue(), over(tint.blue(), ground.blue()), 3);
        EXPECT_NE(border.rgb(), fill.rgb()) << "the border stands out from the fill";
        EXPECT_EQ(shown.tip.textView()->palette().color(QPalette::Text), token("colorText/2"));
    }
}
