#include "AnnotationTestSupport.h"
#include "FillSignTestSupport.h"

#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "document/TPDFDocument.h"
#include "fillsign/CSelfSignAnnotation.h"
#include "fillsign/FillTickController.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "selects/ComponentSelectProperties.h"
#include "toolbar/ZQPDFViewManager.h"

#include <gtest/gtest.h>

namespace {

constexpr int64_t kCross = 201, kTick = 202, kDot = 205;

using fillsigntest::markKeys;

class FillSignMarksPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(markKeys());
        for (int i = 1; i < 3; ++i)
            document->insertPage(QSizeF(612, 792), i);
        view.setDocument(document);
        panel.pdfView = &view;
        panel.viewManager = &manager;
        panel.view();
    }
    void TearDown() override { annotest::clearKeys(markKeys()); }

    std::shared_ptr<CSelfSignAnnotation> mark(int64_t type, int page = 0)
    {
        auto m = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        m->setRect({50, 50, 30, 20});
        document->pageAtIndex(page)->addAnnotation(m);
        return m;
    }
    void select(const std::vector<std::shared_ptr<TPDFAnnotation>>& list)
    {
        view.updateActiveAnnotations(list);
        panel.reloadData();
    }
    QString opacityText() const { return panel.colorOpacitySelect->properties()->text.value_or(QString()); }
    QString widthText() const { return panel.lineWidthSelect->properties()->text.value_or(QString()); }
    std::vector<int> pressed() const
    {
        std::vector<int> buttons;
        for (int i = 0; i < 5; ++i)
            if (panel.typeItems[i]->properties()->state == ComponentState::pressed)
                buttons.push_back(i);
        return buttons;
    }

    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage();
    TPDFListView view;
    ZQPDFViewManager manager;
    FillTickController panel;
};

std::shared_ptr<ComponentMenuitemProperty> item(const char* text)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, text, QString(),
                                                       QVariant());
}

}  // namespace

TEST_F(FillSignMarksPanel, TypeRowFollowsTheSelection)
{
    auto tick = mark(kTick), dot = mark(kDot);
    const struct {
        const char* what;
        std::vector<std::shared_ptr<TPDFAnnotation>> selection;
        std::vector<int> pressed;
        bool lineRow;
        int top;
    } cases[] = {
        {"tick and dot", {tick, dot}, {}, true, 112},
        {"one dot", {dot}, {4}, false, 16},
        {"tick again", {tick}, {0}, true, 112},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.selection);
        EXPECT_EQ(pressed(), c.pressed);
        EXPECT_EQ(!panel.lineBGView->isHidden(), c.lineRow);
        EXPECT_EQ(panel.typeBGTopConst, c.top);
        EXPECT_FALSE(panel.typeBGView->isHidden());
    }
}

TEST_F(FillSignMarksPanel, NothingSelectedEditsTheToolDefaults)
{
    manager.setSubToolMode(ZQPDFSubToolMode::fillFork);
    CSelfSignAnnotation::setDefaultOpacity(0.5, kCross);
    select({});
    EXPECT_TRUE(panel.typeBGView->isHidden());
    EXPECT_EQ(opacityText(), "50%");
    EXPECT_EQ(widthText(), "2 pt");
    panel.componentSelectTextDidEndEditingRemoveUnit(panel.lineWidthSelect, "7");
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kCross), 7);
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kTick), 2);
    panel.applyColor(QColor(255, 0, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kCross), QColor(255, 0, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kTick), QColor(0, 0, 0));

    manager.setSubToolMode(ZQPDFSubToolMode::none);
    select({});
    EXPECT_EQ(opacityText(), "-");
    EXPECT_EQ(widthText(), "-");
    EXPECT_EQ(panel.colorSlider->properties()->percent, 0);
}

TEST_F(FillSignMarksPanel, TypedAndChosenValuesAreReadAndLimited)
{
    auto tick = mark(kTick), other = mark(kTick);
    select({tick, other});
    const struct {
        const char* what;
        ComponentSelect* select;
        QString text;
        bool typed;
        double opacity, width;
    } cases[] = {
        {"opacity 150", panel.colorOpacitySelect, "150", true, 1, -1},
        {"opacity 40", panel.colorOpacitySelect, "40", true, 0.4, -1},
        {"width 0", panel.lineWidthSelect, "0", true, -1, 1},
        {"width 25", panel.lineWidthSelect, "25", true, -1, 18},
        {"width text", panel.lineWidthSelect, "abc", true, -1, 1},
        {"10 pt", panel.lineWidthSelect, "10 pt", false, -1, 10},
        {"25%", panel.colorOpacitySelect, "25%", false, 0.25, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.typed)
            panel.componentSelectTextDidEndEditingRemoveUnit(c.select, c.text);
        else
            panel.componentSelectDidSelectWithView(c.select, item(c.text.toUtf8().constData()));
        for (const auto& m : {tick, other}) {
            if (c.opacity >= 0)
                EXPECT_DOUBLE_EQ(m->lineOpacity(), c.opacity);
            if (c.width >= 0)
                EXPECT_DOUBLE_EQ(m->lineAnnotationWidth(), c.width);
        }
    }
    EXPECT_EQ(widthText(), "10 pt");
    EXPECT_NEAR(panel.lineWidthSlider->properties()->percent, 9.0 / 17, 1e-9);
    EXPECT_EQ(opacityText(), "25%");
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kTick), 10);
    // Marks that disagree show "-".
    other->setLineAnnotationWidth(4);
    panel.reloadData();
    EXPECT_EQ(widthText(), "-");
    EXPECT_EQ(panel.lineWidthSlider->properties()->percent, 0);
}

TEST_F(FillSignMarksPanel, TypeChangePassesEachPageOnceInOrder)
{
    auto a = mark(kTick, 2), b = mark(kTick, 0), c = mark(kTick, 2);
    select({a, b, c});
    std::vector<std::shared_ptr<TPDFPage>> pages;
    panel.updateBotaPDFViewCallback = [&pages](const std::vector<std::shared_ptr<TPDFPage>>& p) { pages = p; };
    panel.selectItemClick(panel.typeItems[1]);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], document->pageAtIndex(2));
    EXPECT_EQ(pages[1], document->pageAtIndex(0));
    for (const auto& m : {a, b, c}) {
        EXPECT_EQ(m->annotationType(), kCross);
        EXPECT_EQ(m->bounds().size(), QSizeF(20, 20));
    }
    EXPECT_EQ(pressed(), std::vector<int>{1});
}
