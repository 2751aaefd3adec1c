/*
 * Checks the alignment panel without showing it: the code each button reports, when the
 * distribution buttons are enabled, and where they wrap. Clicks and layout are triggered by
 * calling the panel's methods, so no event loop is needed.
 */
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "panels/ZQNAlignmentController.h"

#include <gtest/gtest.h>

namespace {

// Is a QObject as well as a delegate because the panel's delegate pointer accepts any QObject,
// even one without this interface.
class CodeListener : public QObject, public ZQNAlignmentControllerDelegate {
public:
    std::vector<int64_t> codes;
    void alignmentControllerDidClick(ZQNAlignmentController*, int64_t code) override { codes.push_back(code); }
};

TEST(AlignmentPanel, EachButtonGivesItsCodeThenTheCallback)
{
    ZQNAlignmentController panel;
    CodeListener listener;
    panel.delegate = &listener;
    int callbacks = 0;
    panel.updatePDFViewCallback = [&] { ++callbacks; };
    const std::pair<ComponentButton*, int64_t> cases[] = {
        {panel.aligLeftButton, 0},       {panel.aligTopCenterButton, 1}, {panel.aligRightButton, 2},
        {panel.aligTopButton, 3},        {panel.aligLeftCenterButton, 4}, {panel.aligBottomButton, 5},
        {panel.aligHorizontalXButton, 6}, {panel.aligVerticalYButton, 7},
    };
    for (const auto& [button, code] : cases)
        panel.buttonClicked(button);
    std::vector<int64_t> expected;
    for (const auto& c : cases)
        expected.push_back(c.second);
    // Comparing whole lists proves that each click reported exactly one code, in click order.
    EXPECT_EQ(listener.codes, expected);
    EXPECT_EQ(callbacks, 8);

    // Without a delegate, or one that is not an alignment delegate, only the callback runs.
    QObject other;
    panel.delegate = &other;
    panel.buttonClicked(panel.aligRightButton);
    panel.delegate = nullptr;
    // Even a null button runs the callback when no delegate is set, which brings the total to 8 +
    // 2 = 10 while the codes stay at 8.
    panel.buttonClicked(nullptr);
    EXPECT_EQ(listener.codes.size(), 8u);
    EXPECT_EQ(callbacks, 10);
}

TEST(AlignmentPanel, DistributionNeedsThreeObjects)
{
    ZQNAlignmentController panel;
    EXPECT_TRUE(panel.aligHorizontalXButton->properties()->isDisabled);
    // True comes first, so the second pass proves that the buttons are disabled again; the left
    // button stays enabled throughout.
    for (const bool multiple : {true, false}) {
        panel.setMultipleSelection(multiple);
        EXPECT_EQ(panel.aligHorizontalXButton->properties()->isDisabled, !multiple);
        EXPECT_EQ(panel.aligVerticalYButton->properties()->isDisabled, !multiple);
        EXPECT_FALSE(panel.aligLeftButton->properties()->isDisabled);
    }
}

TEST(AlignmentPanel, TheDistributionButtonsWrapByWidth)
{
    ZQNAlignmentController panel;
    // The widths sit in pairs around two limits. From 313 to 312 the vertical button drops to the
    // second row at y = 40; from 281 to 280 the horizontal one drops too and takes x = 0, pushing
    // the vertical one to x = 40.
    const struct {
        int width;
        QPoint horizontal, vertical;
    } cases[] = {
        {313, {240, 0}, {280, 0}},
        {312, {240, 0}, {0, 40}},
        {281, {240, 0}, {0, 40}},
        {280, {0, 40}, {40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        panel.contendBox->resize(c.width, 80);
        // Called directly because the test sets the box's size itself and reads the positions
        // straight afterwards.
        panel.viewWillLayout();
        EXPECT_EQ(panel.aligHorizontalXButton->pos(), c.horizontal);
        EXPECT_EQ(panel.aligVerticalYButton->pos(), c.vertical);
    }
}

}  // namespace
