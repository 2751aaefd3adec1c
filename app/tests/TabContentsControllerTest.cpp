/*
 * Takes one contents controller through showing a first view, swapping it for a second and being
 * destroyed, and checks that the views, which it borrows and does not own, come back without a
 * parent.
 */
#include "TabTestSupport.h"
#include "tabs/HBTabContentsController.h"

#include <QSplitter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tabtest;

namespace {

TEST(TabContentsControllerTest, ShowsOneContentsViewAtATime)
{
    // Both views are on the stack, so a controller that deleted them along with its own widgets
    // would crash here.
    QWidget firstView;
    QWidget secondView;
    auto first = TestContents::make("first");
    auto second = TestContents::make("second");
    first->setView(&firstView);
    second->setView(&secondView);
    first->setVisible(true);
    first->setActive(true);

    QWidget window;
    window.resize(400, 300);
    auto controller = std::make_unique<HBTabContentsController>(first);
    // Not current while its view has no parent; the setParent below is what turns the answer.
    EXPECT_FALSE(controller->isCurrentTab());
    controller->view()->setParent(&window);
    controller->view()->resize(400, 300);
    EXPECT_TRUE(controller->isCurrentTab());

    controller->ensureContentsVisible();
    QSplitter* container = controller->contentsContainer();
    ASSERT_EQ(container->count(), 1);
    EXPECT_EQ(container->widget(0), &firstView);
    // A repeated call must not insert the view a second time.
    controller->ensureContentsVisible();
    EXPECT_EQ(container->count(), 1);

    // The new contents takes the old one's place and states.
    controller->tabDidChange(second);
    EXPECT_EQ(controller->contents(), second);
    ASSERT_EQ(container->count(), 1);
    EXPECT_EQ(container->widget(0), &secondView);
    EXPECT_EQ(firstView.parentWidget(), nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->isActive());

    // Going away, the controller leaves the document's view alive.
    controller.reset();
    EXPECT_EQ(secondView.parentWidget(), nullptr);
    secondView.setObjectName("still here");
}

}  // namespace
