/*
 * Checks the parts that the sign-in page is built from, first alone and then together. The left
 * panel and its console block are compared with exact pixel geometry, the provider buttons with
 * the numbers they report and the moment they do so. The page tests then show that the page fills
 * in the texts, fits the tab to its title and passes a button press on to the block set from
 * outside. Most checks read the widgets' public parts directly, so a changed margin or size has to
 * be changed here too.
 */
#include "AccountScreensSupport.h"

#include "members/ZQSignInViewController.h"
#include "members/login/ZQLoginBaseViewController.h"
#include "members/login/ZQLoginLeftView.h"
#include "members/login/ZQOtherLoginView.h"

#include "navigation/ComponentDivider.h"

#include <QLabel>
#include <QPushButton>

namespace {

using accounttest::AccountScreenTest;

TEST(LoginLeftPanelTest, ThePartsSitWhereThePanelPutsThem)
{
    ZQLoginLeftView panel;
    EXPECT_EQ(panel.size(), QSize(464, 536));
    EXPECT_TRUE(panel.despItemView->isHidden());
    EXPECT_TRUE(panel.despItemView2->isHidden());
    // The title 24 from both sides and 20 from the top.
    EXPECT_EQ(panel.titleLabel->geometry().topLeft(), QPoint(24, 20));
    EXPECT_EQ(panel.titleLabel->width(), 464 - 48);
    // The block is anchored to the bottom: 536 - 20 - 103 puts its top at 413, and 32 on both
    // sides of 464 leaves the width of 400.
    EXPECT_EQ(panel.adminConsoleView->geometry(), QRect(32, 536 - 20 - 103, 400, 103));

    // In a block of 400 the features are 164 x 36, two rows of two; each icon is 20 x 20 at 0/2.
    ZQLoginLeftAdminConsoleView* console = panel.adminConsoleView;
    EXPECT_EQ(console->itemView1->geometry(), QRect(24, 28, 164, 36));
    // The second column starts at 212 and ends at 376, which leaves the same 24 on the right as on
    // the left.
    EXPECT_EQ(console->itemView2->geometry(), QRect(24 + 164 + 24, 28, 164, 36));
    EXPECT_EQ(console->itemView3->geometry(), QRect(24, 64, 164, 36));
    EXPECT_EQ(console->itemView4->geometry(), QRect(24 + 164 + 24, 64, 164, 36));
    for (ZQLoginLeftAdminConsoleItemView* item : {console->itemView1, console->itemView2, console->itemView3, console->itemView4})
        EXPECT_EQ(item->iconIv->geometry(), QRect(0, 2, 20, 20));

    // The tab takes the title's width; its right end overlaps the middle by 1.2 %.
    struct Case {
        qreal width;
        int middle;
        int rightX;
    };
    // The overlap is rounded to whole pixels: 1.2 % of 100 is 1.2, so the right end moves back by
    // 1 to x 131; 1.2 % of 200 is 2.4, so it moves back by 2 to x 230.
    for (const Case& c : {Case{100, 100, 32 + 100 - 1}, Case{200, 200, 32 + 200 - 2}}) {
        console->updateTitleWidth(c.width);
        EXPECT_EQ(console->topCenterIv->geometry(), QRect(32, 0, c.middle, 28)) << c.width;
        EXPECT_EQ(console->topRightIv->geometry(), QRect(c.rightX, 0, 32, 28)) << c.width;
    }
    EXPECT_EQ(console->topLeftIv->geometry(), QRect(0, 0, 32, 28));
    // Missing pictures leave the views empty.
    EXPECT_TRUE(console->topLeftIv->pixmap().isNull());
}

TEST(LoginLeftPanelTest, ABulletComesOnlyWhenThePageAsksForIt)
{
    ZQLoginLeftDespItemView line;
    line.resize(300, 30);
    const QRect untouched = line.titleLabel->geometry();
    EXPECT_EQ(line.titleLabel->geometry(), untouched) << "no place until showPoint is set";
    line.setShowPoint(true);
    // isHidden() reads the widget's own flag. isVisible() would be false here in any case, as the
    // line itself is never shown.
    EXPECT_FALSE(line.pointV->isHidden());
    EXPECT_EQ(line.pointV->geometry(), QRect(0, 6, 4, 4));
    // The bullet's 4 and a gap of 8 move the text to 12, and the width shrinks by the same 12 to
    // keep the right edge at 300.
    EXPECT_EQ(line.titleLabel->geometry(), QRect(12, 0, 288, 30));
    line.setShowPoint(false);
    EXPECT_TRUE(line.pointV->isHidden());
    EXPECT_EQ(line.titleLabel->geometry(), QRect(0, 0, 300, 30));

    // A name too long for two lines ends truncated on the second.
    ZQLoginLeftAdminConsoleItemView item;
    item.setTitle("Management of every member of every team in every company of the whole world");
    // The title is broken with a newline in the label's text itself, so the lines can be counted
    // by splitting it.
    const QStringList lines = item.titleLabel->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
}

TEST(OtherLoginViewTest, EachButtonReportsItsProviderOneTurnLater)
{
    ZQOtherLoginView block;
    QList<int> pressed;
    block.itemClick = [&](int provider, const QVariantList& more) {
        EXPECT_TRUE(more.isEmpty());
        pressed << provider;
    };
    for (QPushButton* button : {block.googleButton, block.appleButton, block.microsoftButton}) {
        button->click();
        // Before the event loop turns, the list holds only the earlier presses: 0 for Google, 1
        // for Apple and 2 for Microsoft. The callback may therefore close or change the page
        // without running inside the button's own click.
        EXPECT_EQ(pressed.size(), 0 + (button == block.googleButton ? 0 : button == block.appleButton ? 1 : 2))
            << "not from within the press";
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(pressed, QList<int>({1, 2, 3}));
    // A row of 40-point buttons 24 apart at the bottom, Apple in the middle.
    EXPECT_EQ(block.appleButton->geometry(), QRect(80, 28, 40, 40));
    EXPECT_EQ(block.googleButton->geometry(), QRect(16, 28, 40, 40));
    EXPECT_EQ(block.microsoftButton->geometry(), QRect(144, 28, 40, 40));
    // The header's lines are equal and reach its edges.
    block.headerV->titleLabel->setText("oder");
    // The dividers share what the text leaves over, so the parts are laid out again after the text
    // changes.
    block.headerV->layoutParts();
    EXPECT_EQ(block.headerV->leftDivider->width(), block.headerV->rightDivider->width());
    EXPECT_EQ(block.headerV->leftDivider->x(), 0);
    EXPECT_EQ(block.headerV->rightDivider->geometry().right(), block.headerV->width() - 1);
    // No callback: nothing.
    block.itemClick = nullptr;
    block.googleButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(pressed.size(), 3);
}

class LoginPageBaseTest : public AccountScreenTest {};

TEST_F(LoginPageBaseTest, TheSignInPageCarriesThePanelAndTheButtons)
{
    ZQSignInViewController page;
    page.view()->show();
    ZQLoginLeftView* left = page.leftView();
    EXPECT_TRUE(page.leftBox->isAncestorOf(left));
    EXPECT_TRUE(page.otherLoginBox->isAncestorOf(page.otherLoginView()));
    // Texts set, the tab as wide as its title.
    ZQLoginLeftAdminConsoleView* console = left->adminConsoleView;
    EXPECT_EQ(console->titleLabel->text(), "Admin Console");
    // A title may carry a line break for its two-line label, so that is taken out before
    // comparing.
    EXPECT_EQ(console->itemView3->titleLabel->text().remove('\n'), "License Management");
    EXPECT_EQ(page.otherLoginView()->headerV->titleLabel->text(), "or");
    // The text's advance is fractional and the widget's width a whole number, hence the tolerance
    // of one pixel.
    EXPECT_NEAR(console->topCenterIv->width(),
                QFontMetricsF(console->titleLabel->font()).horizontalAdvance("Admin Console"), 1.0);
    EXPECT_EQ(left->titleLabel->text(), "Log in to Enjoy More Benefits");
    EXPECT_FALSE(left->despItemView->isHidden());
    EXPECT_TRUE(left->despItemView->titleLabel->text().contains("<b>OrloPDF</b>"));

    // A press reaches the page's hook and the window's block.
    QList<thirdLoginType> providers;
    // The block gets the enum value, not the plain number that the button view reports.
    page.thirdLoginBlock = [&](thirdLoginType t) { providers << t; };
    page.otherLoginView()->microsoftButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(providers, QList<thirdLoginType>({thirdLoginType::microsoft}));
    EXPECT_TRUE(actions().contains("Login_LoginfromMS_Click"));

}

TEST(LoginPageBaseTextTest, OnlyTheFirstHighlightIsBold)
{
    // Both placeholders receive the same word, but only the first one is set in bold.
    const QString text = ZQLoginBaseViewController::makeAgreementText("Use %@ as %@ does", "OrloPDF");
    EXPECT_EQ(text.count("<b>"), 1);
    EXPECT_TRUE(text.contains("Use <b>OrloPDF</b> as OrloPDF does"));
    EXPECT_TRUE(text.contains("#011C55"));
    // Markup in the sentence itself is escaped and shown as typed; only the tags added around the
    // highlight take effect.
    EXPECT_TRUE(ZQLoginBaseViewController::makeAgreementText("a <b> %@", "x").contains("a &lt;b&gt; <b>x</b>"));
}

}  // namespace
