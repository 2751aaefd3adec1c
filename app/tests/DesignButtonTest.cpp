// The design button forwards its control attributes to its real button and keeps its images.

#include "widgets/ZQDesignButton.h"

#include <gtest/gtest.h>

namespace {

QImage filled(QColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(ZQDesignButtonTest, ForwardsControlAttributes)
{
    ZQDesignButton design(0);
    design.view();
    design.setState(ZQDesignTokenState::hov);
    design.setEnabled(false);
    EXPECT_EQ(design.state(), ZQDesignTokenState::disabled);
    EXPECT_FALSE(design.button()->isEnabled());
    design.setEnabled(true);
    EXPECT_EQ(design.state(), ZQDesignTokenState::normal);

    design.setToolTip("Open the file");
    design.setToolTip("");
    EXPECT_EQ(design.toolTip(), "");
    EXPECT_EQ(design.button()->toolTip(), "Open the file") << "an empty tip is stored, not passed";

    QObject owner;
    design.setTarget(&owner);
    design.setTarget(nullptr);
    EXPECT_EQ(design.target(), nullptr);
    EXPECT_EQ(design.button()->property("target").value<QObject*>(), &owner);

    int clicks = 0;
    design.setAction([&clicks](QObject*) { ++clicks; });
    design.setTag(7);
    design.setStringValue("Open");
    design.button()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(design.button()->text(), "Open");
    EXPECT_EQ(design.button()->property("tag").toLongLong(), 7);
    design.setIsHidden(true);
    EXPECT_TRUE(design.view()->isHidden());
}

TEST(ZQDesignButtonTest, StateImagesFallBackToTheMainImage)
{
    ZQDesignButton design(2);
    EXPECT_EQ(design.buttonType, DesignButtonType::type2);
    design.setImage(filled(Qt::red));
    EXPECT_EQ(design.image_hov(), filled(Qt::red));
    EXPECT_EQ(design.image_sel(), filled(Qt::red));
    design.setImage(filled(Qt::blue));
    EXPECT_EQ(design.image_sel(), filled(Qt::red)) << "kept from its first reading";
    EXPECT_EQ(design.image_act(), filled(Qt::blue)) << "not kept";
    design.setImage_disabled(filled(Qt::green));
    EXPECT_EQ(design.image_disabled(), filled(Qt::green));
    design.ignoreDisabledImage = true;
    EXPECT_EQ(design.image_disabled(), filled(Qt::blue));
}

}  // namespace
