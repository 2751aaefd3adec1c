/*
 * Checks a grid of selectable cells at two levels: the style record that the theme fills in, and
 * the shown view that lays out cells and lines, takes clicks and reports choices. Most tests build
 * a Grid, which sizes the view, hands it a record and collects its reports. View and test share
 * that record, so a choice can be read back from it, or a change written to it and applied with
 * reloadData(). Cell frames are worked out when setProperties() is called, so the view needs its
 * size before that.
 */
#include "CardTestSupport.h"

#include "cards/ComponentCPosition.h"
#include "inputs/InputParts.h"

namespace {

class Position : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

// Records every choice the grid reports.
class Chooser : public QObject, public ComponentCPositionDelegate {
public:
    QList<QPair<int, int>> reports;
    void componentCPositionDidChoose(ComponentCPosition*, int row, int column) override
    {
        reports.append({row, column});
    }
};

// The members are destroyed in reverse order, so the chooser outlives the view that points to it.
struct Grid {
    explicit Grid(std::shared_ptr<ComponentCPositionProperty> record, QSize size = QSize(62, 62), bool clear = false)
    {
        // Must come before setProperties(), which fixes the cell frames from the current size.
        // With 62 points and three columns the pitch is (62 + 1) / 3 = 21.
        view.resize(size);
        view.isDisabledClear = clear;
        view.delegate = &chooser;
        view.show();
        view.setProperties(record);
        this->record = record;
    }
    // Returns null for a position outside the grid; callers that dereference the result at once
    // must name an existing cell.
    ComponentCPositionItem* cell(int row, int column) const
    {
        for (ComponentCPositionItem* item : view.items())
            if (item->row == row && item->column == column)
                return item;
        return nullptr;
    }
    Chooser chooser;
    ComponentCPosition view;
    std::shared_ptr<ComponentCPositionProperty> record;
};

std::shared_ptr<ComponentCPositionProperty> record(int rows, int columns, bool dash = false, bool disabled = false,
                                                   int selRow = -1, int selColumn = -1)
{
    return std::make_shared<ComponentCPositionProperty>(rows, columns, dash, disabled, selRow, selColumn);
}

TEST_F(Position, ThemeFillAndMissingTokens)
{
    ComponentCPositionProperty p(3, 3, false, false, -1, -1);
    p.propertyInfo->cornerRadius = 9;
    ComponentLibrary::shared()->configCPositionComponent(p);
    EXPECT_EQ(p.propertyInfo->borderColor_nor, tokenColor("colorBorder/3-default"));
    EXPECT_EQ(p.propertyInfo->itemFillColor, tokenColor("colorPrimary/base"));
    EXPECT_EQ(p.propertyInfo->color_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(p.propertyInfo->borderWidth, 1);
    EXPECT_EQ(p.propertyInfo->cornerRadius, 3);

    // The same record is filled again from a theme lacking these three tokens. Both colours fall
    // back to clear, but the radius has no fallback and keeps the 3 from the first fill.
    files.load(cardTheme({"colorBorder/3-default", "colorPrimary/base", "radius/xs"}));
    ComponentLibrary::shared()->configCPositionComponent(p);
    EXPECT_EQ(p.propertyInfo->borderColor_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(p.propertyInfo->itemFillColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(p.propertyInfo->cornerRadius, 3);
}

// Cells and lines at a pitch of 21 points (cells of 19 and lines of 1), row 0 at the bottom.
TEST_F(Position, CellFramesAndLines)
{
    struct Case {
        int rows, columns;
        bool dash;
        QSize size;
        QRect bottomLeft, topRight;
        QList<QLineF> lines;
    };
    // In a height of 62, row r starts at 62 - 20 - 21 * r: row 0 at 42, row 2 at 0. Column c
    // starts at 1 + 21 * c, so column 2 is at 43. Only the rows - 1 and columns - 1 inner lines
    // are listed; the outer frame is the view's border.
    const QList<Case> cases{
        {3, 3, false, QSize(62, 62), QRect(1, 42, 19, 19), QRect(43, 0, 19, 19),
         {QLineF(0, 41, 62, 41), QLineF(0, 20, 62, 20), QLineF(21, 0, 21, 62), QLineF(42, 0, 42, 62)}},
        {2, 3, true, QSize(62, 41), QRect(1, 21, 19, 19), QRect(43, 0, 19, 19),
         {QLineF(0, 20, 62, 20), QLineF(21, 0, 21, 41), QLineF(42, 0, 42, 41)}},
        {1, 4, false, QSize(83, 20), QRect(1, 0, 19, 19), QRect(64, 0, 19, 19),
         {QLineF(21, 0, 21, 20), QLineF(42, 0, 42, 20), QLineF(63, 0, 63, 20)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(c.rows).arg(c.columns).toStdString());
        Grid grid(record(c.rows, c.columns, c.dash), c.size);
        ASSERT_EQ(grid.view.items().size(), c.rows * c.columns);
        EXPECT_EQ(grid.cell(0, 0)->geometry(), c.bottomLeft);
        EXPECT_EQ(grid.cell(c.rows - 1, c.columns - 1)->geometry(), c.topRight);
        EXPECT_EQ(grid.view.dashedLines(), c.dash);
        const QList<QLineF> lines = grid.view.gridLines();
        ASSERT_EQ(lines.size(), c.lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i].x1(), c.lines[i].x1(), 0.5);
            EXPECT_NEAR(lines[i].y1(), c.lines[i].y1(), 0.5);
            EXPECT_NEAR(lines[i].x2(), c.lines[i].x2(), 0.5);
            EXPECT_NEAR(lines[i].y2(), c.lines[i].y2(), 0.5);
        }
        // The frame is solid and in the style's border colour.
        EXPECT_EQ(grid.view.look().borderWidth, 1);
        EXPECT_EQ(grid.view.look().borderColor, tokenColor("colorBorder/3-default"));
        EXPECT_EQ(grid.view.look().background, tokenColor("comp-field/colorFill-nor"));
        EXPECT_EQ(grid.view.look().cornerRadius, 3);
    }
}

TEST_F(Position, EmptyAndNegativeCountsMakeNothing)
{
    // One count of zero or less is enough to leave the grid without cells and lines, even when the
    // other is positive, as in 0 by 3 or 2 by -4.
    for (auto [rows, columns] : {std::pair{0, 3}, {3, 0}, {0, 0}, {-1, 2}, {2, -4}}) {
        Grid grid(record(rows, columns));
        EXPECT_TRUE(grid.view.items().isEmpty());
        EXPECT_TRUE(grid.view.gridLines().isEmpty());
        grid.view.grab();  // draws without dividing by zero
    }
}

TEST_F(Position, SelectionAndClickOnTheTopLeftCell)
{
    Grid grid(record(3, 3, false, false, 1, 1));
    for (ComponentCPositionItem* item : grid.view.items()) {
        const bool centre = item->row == 1 && item->column == 1;
        EXPECT_EQ(item->state, centre ? ComponentState::pressed : ComponentState::normal);
        EXPECT_EQ(item->contendView->fillColor,
                  centre ? tokenColor("colorPrimary/base") : ComponentPropertyInfo::clearColor());
    }
    // The top-left cell is at the top of the view in screen terms.
    ComponentCPositionItem* topLeft = nullptr;
    // Point (5, 5) lies in the frame of row 2, column 0, which spans x 1 to 19 and y 0 to 18.
    for (ComponentCPositionItem* item : grid.view.items())
        if (item->geometry().contains(5, 5))
            topLeft = item;
    ASSERT_NE(topLeft, nullptr);
    EXPECT_EQ(topLeft->row, 2);
    EXPECT_EQ(topLeft->column, 0);

    hover(topLeft);
    EXPECT_EQ(topLeft->state, ComponentState::hover);
    EXPECT_EQ(topLeft->contendView->fillColor, tokenColor("colorFill/hov"));
    // The press alone already reports the cell and the release reports it again, so a delegate
    // must accept the same choice twice for one click.
    press(topLeft);
    EXPECT_EQ(grid.chooser.reports, (QList<QPair<int, int>>{{2, 0}}));
    release(topLeft);
    EXPECT_EQ(grid.chooser.reports, (QList<QPair<int, int>>{{2, 0}, {2, 0}}));
    // The view writes the choice into the shared record, and the cell chosen before returns to
    // normal without a reloadData() here.
    EXPECT_EQ(grid.record->selRow, 2);
    EXPECT_EQ(grid.record->selColumn, 0);
    EXPECT_EQ(grid.cell(1, 1)->state, ComponentState::normal);
    EXPECT_EQ(grid.cell(1, 1)->contendView->fillColor, ComponentPropertyInfo::clearColor());
    // Leaving keeps the choice.
    unhover(topLeft);
    EXPECT_EQ(topLeft->state, ComponentState::pressed);
    EXPECT_EQ(topLeft->contendView->fillColor, tokenColor("colorPrimary/base"));
}

TEST_F(Position, ClickOnALineReportsTheCurrentSelection)
{
    Grid grid(record(3, 3));
    for (ComponentCPositionItem* item : grid.view.items())
        EXPECT_EQ(item->state, ComponentState::normal);
    // x = 21 falls between column 0, which ends at 19, and column 1, which starts at 22, so the
    // view itself gets the click. It reports the record's selection once, here still -1, -1, so a
    // delegate must expect a row and column that name no cell.
    click(&grid.view, QPoint(21, 30));  // on the first vertical line
    EXPECT_EQ(grid.chooser.reports, (QList<QPair<int, int>>{{-1, -1}}));
}

TEST_F(Position, DisabledGrid)
{
    // The clear flag only changes the fill of the chosen cell. Border, background and the refusal
    // of input are the same for both values.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        Grid grid(record(3, 3, false, true, 0, 0), QSize(62, 62), clear);
        EXPECT_EQ(grid.view.look().borderColor, tokenColor("colorBorder/3-default"));
        EXPECT_EQ(grid.view.look().background, tokenColor("comp-field/colorFill-dis"));
        EXPECT_EQ(grid.cell(0, 0)->contendView->fillColor,
                  clear ? ComponentPropertyInfo::clearColor() : tokenColor("colorPrimary/base"));
        ComponentCPositionItem* other = grid.cell(2, 2);
        hover(other);
        EXPECT_EQ(other->state, ComponentState::normal);
        click(other);
        unhover(other);
        EXPECT_EQ(other->state, ComponentState::normal);
        EXPECT_TRUE(grid.chooser.reports.isEmpty());
        EXPECT_EQ(grid.record->selRow, 0);
        EXPECT_EQ(grid.record->selColumn, 0);
    }
}

TEST_F(Position, CellTexts)
{
    Grid grid(record(2, 3, true));
    ComponentCPositionItem* cell = grid.cell(1, 2);
    // The text shows at once, but the fill for a cell with text comes only with the next
    // reloadData().
    grid.view.setString("7", 1, 2);
    grid.view.setString("x", 5, 5);  // no such cell
    EXPECT_FALSE(cell->titleLabel->isHidden());
    EXPECT_EQ(cell->titleLabel->text(), "7");
    EXPECT_EQ(cell->contendView->fillColor, ComponentPropertyInfo::clearColor());
    grid.view.reloadData();
    EXPECT_EQ(cell->contendView->fillColor, tokenColor("colorPrimary/bg-active"));
    EXPECT_EQ(cell->titleLabel->palette().color(QPalette::WindowText), tokenColor("colorText/2"));
    // The selection outranks the text: a chosen cell takes the selected fill even when it has a
    // text.
    grid.record->selRow = 1;
    grid.record->selColumn = 2;
    grid.view.reloadData();
    EXPECT_EQ(cell->contendView->fillColor, tokenColor("colorPrimary/base"));
    EXPECT_EQ(cell->titleLabel->palette().color(QPalette::WindowText), tokenColor("colorText/white2"));

    // A new record drops the texts. The cells are read from the view again, since those of the old
    // record, `cell` among them, may be gone.
    grid.view.setProperties(record(2, 3, true));
    for (ComponentCPositionItem* item : grid.view.items()) {
        EXPECT_TRUE(item->titleLabel->isHidden());
        EXPECT_TRUE(item->infoString().isEmpty());
    }
}

TEST_F(Position, ResizingKeepsTheCellsUntilTheNextRecord)
{
    Grid grid(record(3, 3));
    const QList<ComponentCPositionItem*> before = grid.view.items();
    grid.view.resize(92, 92);
    EXPECT_EQ(grid.view.items(), before);
    // The old cells keep their size and their distance from the bottom edge; the lines keep
    // the old pitch and span the new bounds.
    EXPECT_EQ(grid.cell(0, 0)->geometry(), QRect(1, 72, 19, 19));
    EXPECT_EQ(grid.view.gridLines().first(), QLineF(0, 71, 92, 71));
    EXPECT_EQ(grid.view.gridLines().last(), QLineF(42, 0, 42, 92));
    // A new record brings a new layout: pitch (92 + 1) / 3 = 31, cells of 31 - 2 = 29, and row 0
    // at 92 - 1 - 29 = 62.
    grid.view.setProperties(record(3, 3));
    EXPECT_EQ(grid.cell(0, 0)->geometry(), QRect(1, 62, 29, 29));
}

TEST_F(Position, FollowsTheAppearance)
{
    Grid grid(record(3, 3, false, false, 0, 0));
    const QColor light = tokenColor("colorPrimary/base");
    ComponentAppearance::setApplicationAppearance(true);
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    // If both appearances had the same colour, the next check would also pass for a view that
    // never restyled itself.
    EXPECT_NE(tokenColor("colorPrimary/base"), light);
    EXPECT_EQ(grid.cell(0, 0)->contendView->fillColor, tokenColor("colorPrimary/base"));
    EXPECT_EQ(grid.view.look().borderColor, tokenColor("colorBorder/3-default"));
}

}  // namespace
