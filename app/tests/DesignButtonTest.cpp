// The design button forwards its control attributes to its real button and keeps its images.

#include "widgets/ZQDesignButton.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A small picture of one colour, so that a single pixel or a whole-image comparison tells which
// image a button holds.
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
    // Disabling replaces the hover state, and enabling again gives normal: the hover set here is
    // not restored.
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
    // Null is treated like the empty tip: the wrapper stores it, but the real button's "target"
    // property still names the earlier owner.
    design.setTarget(nullptr);
    EXPECT_EQ(design.target(), nullptr);
    EXPECT_EQ(design.button()->property("target").value<QObject*>(), &owner);

    int clicks = 0;
    design.setAction([&clicks](QObject*) { ++clicks; });
    design.setTag(7);
    design.setStringValue("Open");
    // The click is made on the real button, yet it has to run the action that was set on the
    // wrapper.
    design.button()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(design.button()->text(), "Open");
    EXPECT_EQ(design.button()->property("tag").toLongLong(), 7);
    design.setIsHidden(true);
    EXPECT_TRUE(design.view()->isHidden());
}

// Each type shows its one layout, with the text and the state's look; the real button over it
// takes the clicks.
TEST(ZQDesignButtonTest, TheTypePicksTheLayout)
{
    using D = ZQDesignButton;
    // Each row names its box, label and image view by pointer to member, so one loop can check
    // each type; nullptr marks a part the type lacks. Types 2, 3 and 4 share one box and differ in
    // the label and image view they use.
    const std::vector<std::tuple<int, QPointer<QWidget> D::*, QPointer<QLabel> D::*, QPointer<QLabel> D::*>> table = {
        {0, &D::textButtonBox, &D::textButtonlabel, nullptr},
        {1, &D::imageButtonBox, nullptr, &D::imageView1},
        {2, &D::textImageButtonBox, &D::textImage_leftTextfield, &D::textImage_leftImageView},
        {3, &D::textImageButtonBox, &D::textImage_rightTextfield, &D::textImage_rightImageView},
        {4, &D::textImageButtonBox, &D::textImage_upTextfield, &D::textImage_upImageView},
        {5, &D::radioButtonBox, &D::radioButton_label, &D::radioButton_imageView},
    };
    for (const auto& [type, layout, label, image] : table) {
        SCOPED_TRACE(type);
        ZQDesignButton design(type);
        // Only the disabled entry is changed, so the gray read from the label below comes from
        // that state.
        design.textColor[size_t(ZQDesignTokenState::disabled)] = Qt::gray;
        design.setImage(filled(Qt::red));
        design.setStringValue("Open");
        QWidget* shown = design.view();
        shown->resize(120, 32);
        EXPECT_EQ(design.shownLayout(), (design.*layout).data());
        // Exactly the chosen box may be visible; the others must be hidden explicitly.
        for (QWidget* other : {design.textButtonBox.data(), design.imageButtonBox.data(), design.textImageButtonBox.data(),
                               design.radioButtonBox.data()})
            EXPECT_EQ(other->isHidden(), other != design.shownLayout());
        if (label) {
            EXPECT_EQ((design.*label)->text(), "Open");
            // For types 2 to 4 the shared box does not tell which arrangement is in use, so the
            // label's own parent must be showing as well.
            EXPECT_FALSE((design.*label)->parentWidget()->isHidden());
            design.setEnabled(false);
            EXPECT_EQ((design.*label)->palette().color(QPalette::WindowText), QColor(Qt::gray));
            design.setEnabled(true);
        } else {
            EXPECT_EQ(design.shownLabel(), nullptr);
        }
        if (image) {
            EXPECT_EQ((design.*image)->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
        }
        int clicks = 0;
        design.setAction([&clicks](QObject*) { ++clicks; });
        shown->show();
        QTest::mouseClick(design.button(), Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
        // The real button has to cover the whole main box, or parts of the layout would not react
        // to clicks.
        EXPECT_EQ(design.button()->geometry(), design.mainBox->rect());
    }
}

TEST(ZQDesignButtonTest, StateImagesFallBackToTheMainImage)
{
    ZQDesignButton design(2);
    EXPECT_EQ(design.buttonType, DesignButtonType::type2);
    design.setImage(filled(Qt::red));
    EXPECT_EQ(design.image_hov(), filled(Qt::red));
    // This first reading stores red as the selected image, so the change to blue below does not
    // reach it. Reading a state image early therefore fixes its value.
    EXPECT_EQ(design.image_sel(), filled(Qt::red));
    design.setImage(filled(Qt::blue));
    EXPECT_EQ(design.image_sel(), filled(Qt::red)) << "kept from its first reading";
    EXPECT_EQ(design.image_act(), filled(Qt::blue)) << "not kept";
    design.setImage_disabled(filled(Qt::green));
    EXPECT_EQ(design.image_disabled(), filled(Qt::green));
    // The flag passes over the green image just set, and the getter falls back to the main image,
    // which is blue by now.
    design.ignoreDisabledImage = true;
    EXPECT_EQ(design.image_disabled(), filled(Qt::blue));
}

}  // namespace
