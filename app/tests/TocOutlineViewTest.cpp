// The table-of-contents tree: row tints, the regular selection, expanding and closing the whole
// tree, image tool tips over rows, and the outline pane's tool tips of its destinations.
#include "OutlineTestSupport.h"

#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "search/ZQBotaSearchViewController.h"
#include "search/ZQTableViews.h"
#include "sidebar/ZQTocTableCellView.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQAnimatedBorderlessWindow.h"

#include <QLabel>
#include <QStandardItemModel>
#include <QTest>

using namespace outlinetest;

namespace {

class StubContext : public ZQImageToolTipContext {
public:
    std::optional<QImage> toolTipImage() const override { return QImage(4, 4, QImage::Format_ARGB32); }
};

// Levels by row; every call recorded.
class TocDelegate : public QObject, public ZQTocOutlineViewDelegate {
public:
    std::vector<int> levels;
    std::vector<int> asked;
    bool givesToolTips = true;
    std::shared_ptr<ZQImageToolTipContext> context = std::make_shared<StubContext>();
    std::optional<int> outlineViewHighlightLevelForRow(ZQTocOutlineView*, int row) override
    {
        asked.push_back(row);
        return row >= 0 && row < int(levels.size()) ? levels[size_t(row)] : 9;
    }
    std::optional<std::shared_ptr<ZQImageToolTipContext>> outlineViewImageContextForItem(ZQTocOutlineView*,
                                                                                    const QModelIndex& item) override
    {
        if (!givesToolTips)
            return std::nullopt;
        (void)item;
        return context;
    }
    int notifications() const { return int(std::count(asked.begin(), asked.end(), -1)); }
};

// Three top rows; the first has a child with a child of its own.
struct Tree {
    Tree()
    {
        auto* first = new QStandardItem("First");
        auto* child = new QStandardItem("Child");
        child->appendRow(new QStandardItem("Grandchild"));
        first->appendRow(child);
        model.appendRow(first);
        model.appendRow(new QStandardItem("Second"));
        model.appendRow(new QStandardItem("Third"));
        view.setModel(&model);
        view.setTocDelegate(&delegate, &delegate);
        QPalette palette = view.palette();
        palette.setColor(QPalette::Base, Qt::white);
        view.setPalette(palette);
        view.resize(240, 200);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QColor pixelOfRow(int row)
    {
        const QImage image = view.viewport()->grab().toImage();
        const QRect rect = view.visualRect(view.indexAtRow(row));
        return image.pixelColor(view.viewport()->width() - 4, rect.center().y());
    }
    QStandardItemModel model;
    TocDelegate delegate;
    ZQTocOutlineView view;
};

TEST(TocOutlineView, TintsGrowWithTheLevelAndStopAtFive)
{
    const struct {
        int level;
        std::optional<double> alpha;
    } cases[] = {{0, 0.5}, {2, 0.3}, {4, 0.1}, {5, std::nullopt}, {12, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::optional<QColor> tint = ZQTocOutlineView::highlightColor(c.level);
        ASSERT_EQ(tint.has_value(), c.alpha.has_value());
        if (tint) {
            EXPECT_NEAR(tint->alphaF(), *c.alpha, 0.01);
        }
    }

    Tree tree;
    // Row 0 is the current row, which the style marks of its own; the rows below show the tints.
    tree.delegate.levels = {5, 0, 4, 5};
    tree.view.expand(tree.model.index(0, 0));
    const auto blend = [](double alpha) {
        const QColor blue = ZQTocOutlineView::selectionColor();
        return QColor::fromRgbF(float(1 - alpha + alpha * blue.redF()), float(1 - alpha + alpha * blue.greenF()),
                                float(1 - alpha + alpha * blue.blueF()));
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_TRUE(near(tree.pixelOfRow(1), blend(0.5))) << tree.pixelOfRow(1).name().toStdString();
    EXPECT_TRUE(near(tree.pixelOfRow(2), blend(0.1))) << tree.pixelOfRow(2).name().toStdString();
    EXPECT_TRUE(near(tree.pixelOfRow(3), QColor(Qt::white))) << "level 5 has no tint";

    tree.view.selectionModel()->select(tree.view.indexAtRow(1), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(near(tree.pixelOfRow(1), ZQTocOutlineView::selectionColor())) << "a selected row is filled, not tinted " << tree.pixelOfRow(1).name().toStdString();
    tree.view.selectionHighlightStyle = ZQTocOutlineView::SelectionHighlightStyle::none;
    EXPECT_TRUE(near(tree.pixelOfRow(1), QColor(Qt::white))) << "without a highlight style the rows paint their own " << tree.pixelOfRow(1).name().toStdString();
}

TEST(TocOutlineView, SelectionAndFocusChangesAskWithRowMinusOne)
{
    Tree tree;
    const int before = tree.delegate.notifications();
    tree.view.selectionModel()->select(tree.view.indexAtRow(1), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(tree.delegate.notifications(), before + 1);
    tree.view.selectionModel()->clearSelection();
    EXPECT_EQ(tree.delegate.notifications(), before + 2);
}

TEST(TocOutlineView, ControlAltArrowsOpenAndCloseTheWholeTree)
{
    Tree tree;
    const QModelIndex first = tree.model.index(0, 0);
    const QModelIndex child = tree.model.index(0, 0, first);
    QTest::keyClick(&tree.view, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(tree.view.isExpanded(first));
    EXPECT_TRUE(tree.view.isExpanded(child)) << "children too";
    QTest::keyClick(&tree.view, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tree.view.isExpanded(first)) << "only with exactly Control and Alt";
    QTest::keyClick(&tree.view, Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(tree.view.isExpanded(first));
    EXPECT_FALSE(tree.view.isExpanded(child));
}

TEST(TocOutlineView, ImageToolTipsFollowThePointerOverTheVisibleRows)
{
    Tree tree;
    EXPECT_FALSE(tree.view.zqTrackingAreas) << "off until the owner turns them on";
    tree.view.enableImageToolTips();
    ASSERT_TRUE(tree.view.zqTrackingAreas);
    EXPECT_EQ(*tree.view.zqTrackingAreas, (std::vector<int>{0, 1, 2}));
    tree.view.expandAll();
    EXPECT_EQ(tree.view.zqTrackingAreas->size(), 5u) << "rebuilt when rows come into view";

    ZQImageToolTipWindow& tip = ZQImageToolTipWindow::shared();
    QTest::mouseMove(tree.view.viewport(), tree.view.visualRect(tree.view.indexAtRow(1)).center());
    EXPECT_EQ(tip.context, tree.delegate.context);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tree.view, &leave);
    EXPECT_EQ(tip.context, nullptr);

    Tree without;
    without.delegate.givesToolTips = false;
    without.view.enableImageToolTips();
    EXPECT_TRUE(without.view.zqTrackingAreas->empty()) << "a delegate without tool tips gets no areas";
}

TEST(TocOutlineView, TheOutlinePaneShowsWhereARowGoes)
{
    Pane p({{"Intro", 1, {}}, {"Body", 2, {}}});
    ZQBOTAOutlineView& tree = p.tree();
    ASSERT_TRUE(tree.outlineView()->zqTrackingAreas) << "the pane turns them on";
    const auto context = tree.outlineViewImageContextForItem(tree.outlineView(), tree.model()->indexOf(tree.itemAtRow(1).get()));
    ASSERT_TRUE(context && *context);
    auto* destination = dynamic_cast<ZQSearchDestinationContext*>(context->get());
    ASSERT_NE(destination, nullptr);
    ASSERT_TRUE(destination->destination && destination->destination->page());
    EXPECT_EQ(destination->destination->page()->pageIndex(), 1);
    const std::optional<QImage> image = (*context)->toolTipImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isNull());
    EXPECT_FALSE(tree.outlineViewImageContextForItem(tree.outlineView(), QModelIndex())) << "no row, no context";
}

}  // namespace

namespace {

TEST(TocTableCellView, ThePageLabelTakesTheTitleColourOrItsOwn)
{
    ZQAppearance::setCatalogue({});
    EXPECT_EQ(ZQTocTableCellView::pageLabelColor(), QColor("#252629"));
    ZQAppearance::setCatalogue({{"ZQTitleColor", {QColor("#102030"), std::nullopt}}});
    ZQTocTableCellView cell;
    EXPECT_EQ(cell.pageLabel()->palette().color(QPalette::WindowText), QColor("#102030"));
    EXPECT_TRUE(cell.tocLabel());
    ZQAppearance::setCatalogue({});
}

}  // namespace
