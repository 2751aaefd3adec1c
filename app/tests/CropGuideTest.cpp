/*
 * Places the crop guide at a target point in a 1000 by 700 window and checks its texts, where the
 * ring goes, which side of the ring the bubble takes and what the button reports.
 */
#include "controls/ComponentButton.h"
#include "pages/ZQCropGuideView.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(CropGuideTest, TextsPositionAndTheDismissButton)
{
    QWidget window;
    window.resize(1000, 700);
    auto* guide = new ZQCropGuideView(&window);
    guide->resize(1000, 700);
    guide->targetRect = QRectF(300, 200, 1, 1);
    guide->updateUI();
    EXPECT_EQ(guide->titleLabel->text(), "Crop Pages");
    const QString subtitle = guide->subTitleLabel->text();
    EXPECT_EQ(subtitle.size(), 97);
    EXPECT_TRUE(subtitle.contains("Click \"Apply\" button")) << subtitle.toStdString();
    EXPECT_EQ(guide->cancelButton->properties()->buttonText, "Got it");
    // The offsets from the target (300, 200) are 22 to the right and 22 up: 300 + 22 = 322 and 200
    // - 22 = 178.
    EXPECT_EQ(guide->circleViewXConst(), 322);
    EXPECT_EQ(guide->circleViewYConst(), 178);
    EXPECT_EQ(guide->infoContendXConst(), 0);

    // Near the window's right edge the bubble moves to the left of the ring.
    guide->targetRect = QRectF(800, 200, 1, 1);
    guide->updateUI();
    EXPECT_EQ(guide->infoContendXConst(), -410);
    EXPECT_LT(guide->shadowView->geometry().right(), guide->circleView->x());

    int clicks = 0;
    // No handler is set yet, so this press has to pass quietly; only the second one is counted.
    guide->cancelButtonAction();
    guide->clickHandle = [&](ZQCropGuideView* view, ZQGuideActionType action) {
        EXPECT_EQ(view, guide);
        EXPECT_EQ(int(action), 5);
        ++clicks;
    };
    guide->cancelButtonAction();
    EXPECT_EQ(clicks, 1);
}
