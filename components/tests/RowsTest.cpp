#include "ComponentTestSupport.h"

#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"
#include "navigation/ComponentListBasicItem.h"
#include "navigation/ComponentTreeItem.h"
#include "navigation/NavigationParts.h"

#include <QMouseEvent>

using namespace theme;

namespace {

QJsonObject rowTheme()
{
    QJsonArray colours;
    int n = 10;
    for (const char* key : {"colorFill/hov-opacity", "colorPrimary/bg-opacity-dark", "colorPrimary/border1",
                            "colorFill/hight", "colorText/1", "colorText/2", "colorText/4"})
        colours.append(color(key, rgba(n += 20, 100, 100, 1)));
    return app({
        lightDark("1. Global Colors", colours, colours),
        single("2. Global Size", {value("radius/xs", 4)}),
        single("Typography", {value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography")}),
    });
}

QColor keyColor(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }

QImage icon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    return image;
}

void sendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Press and release n times in a row at one place, as the desktop reports them: the second
// press of a pair comes as a double click.
void clicks(QWidget* widget, QPoint at, int n)
{
    for (int i = 0; i < n; ++i) {
        sendMouse(widget, i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, at);
        sendMouse(widget, QEvent::MouseButtonRelease, at);
    }
}

QPoint centreIn(QWidget* part, QWidget* row) { return part->mapTo(row, part->rect().center()); }

class Rows : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(rowTheme());
        window.resize(400, 200);
        other->setGeometry(0, 150, 100, 30);
    }
    ThemeFixture files;
    QWidget window;
    QWidget* other = new QWidget(&window);
};

struct ListRow {
    ComponentListBasicItem* view;
    std::shared_ptr<ComponentListBasicItemProperty> record;
};

ListRow listRow(QWidget& window, bool leftIcon, bool rightIcon, bool sort, bool disabled, const QString& text = "Account")
{
    auto* view = new ComponentListBasicItem(&window);
    view->setGeometry(0, 0, 240, 32);
    auto record = std::make_shared<ComponentListBasicItemProperty>(
        ComponentSize::m, ComponentState::normal, text, leftIcon ? std::optional<QImage>(icon()) : std::nullopt,
        rightIcon ? std::optional<QImage>(icon()) : std::nullopt, sort, disabled);
    view->setProperties(record);
    return {view, record};
}

TEST_F(Rows, ListRowOffsets)
{
    struct Case {
        bool sort, leftIcon, rightIcon;
        qreal iconLeft, fieldLeft, fieldRight;
    } cases[] = {
        {false, false, false, 8, 8, 8},  {true, false, false, 26, 26, 8}, {false, true, false, 8, 32, 8},
        {true, true, false, 26, 50, 8},  {false, false, true, 8, 8, 32},  {true, true, true, 26, 50, 32},
    };
    for (const Case& c : cases) {
        ListRow row = listRow(window, c.leftIcon, c.rightIcon, c.sort, false);
        const QString label = QString("sort %1 left %2 right %3").arg(c.sort).arg(c.leftIcon).arg(c.rightIcon);
        EXPECT_EQ(row.view->leftIconLeftConst, c.iconLeft) << label.toStdString();
        EXPECT_EQ(row.view->fieldLeftConst, c.fieldLeft) << label.toStdString();
        EXPECT_EQ(row.view->fieldRightConst, c.fieldRight) << label.toStdString();
        EXPECT_EQ(row.view->inputLabel->x(), int(c.fieldLeft));
        EXPECT_EQ(row.view->width() - row.view->inputLabel->geometry().right() - 1, int(c.fieldRight));
        EXPECT_EQ(row.view->sortIconView->isVisibleTo(&window), c.sort);
        EXPECT_EQ(row.view->leftIconView->isVisibleTo(&window), c.leftIcon);
        EXPECT_EQ(row.view->rightIconView->isVisibleTo(&window), c.rightIcon);
        delete row.view;
    }
}

TEST_F(Rows, ListRowStyleFromTokens)
{
    ListRow row = listRow(window, false, false, false, false);
    const ListBasicItemPropertyInfo& info = *row.record->propertyInfo;
    EXPECT_EQ(info.viewHeight, 32);
    EXPECT_EQ(info.cornerRadius, 4);
    EXPECT_EQ(info.borderWidth, 0);
    EXPECT_EQ(info.borderWidth_editing, 1.0);
    EXPECT_EQ(rgbaText(info.color_hov), rgbaText(keyColor("colorFill/hov-opacity")));
    EXPECT_EQ(rgbaText(info.color_active), rgbaText(keyColor("colorPrimary/bg-opacity-dark")));
    EXPECT_EQ(rgbaText(info.textColor), rgbaText(keyColor("colorText/2")));
    EXPECT_EQ(rgbaText(info.textColor_dis), rgbaText(keyColor("colorText/4")));
    EXPECT_EQ(info.color_nor.alpha(), 0);
}

TEST_F(Rows, ListRowMouseStates)
{
    ListRow row = listRow(window, false, false, false, false);
    window.show();
    const QColor hov = keyColor("colorFill/hov-opacity"), active = keyColor("colorPrimary/bg-opacity-dark");
    hover(row.view);
    EXPECT_EQ(row.record->state, ComponentState::hover);
    EXPECT_EQ(rgbaText(row.view->contendBox->fillColor), rgbaText(hov));
    click(row.view, QPoint(2, 2));
    EXPECT_EQ(row.record->state, ComponentState::pressed);
    EXPECT_EQ(rgbaText(row.view->contendBox->fillColor), rgbaText(active));
    // A second press switches back to hover; leaving drops a pressed row to normal.
    click(row.view, QPoint(2, 2));
    EXPECT_EQ(row.record->state, ComponentState::hover);
    click(row.view, QPoint(2, 2));
    unhover(row.view);
    EXPECT_EQ(row.record->state, ComponentState::normal);
    EXPECT_EQ(row.view->contendBox->fillColor.alpha(), 0);
    row.record->state = ComponentState(7);
    row.view->reloadData();
    EXPECT_EQ(row.view->contendBox->fillColor.alpha(), 0);

    ListRow disabled = listRow(window, false, false, false, true);
    hover(disabled.view);
    EXPECT_EQ(disabled.view->contendBox->fillColor.alpha(), 0);
    EXPECT_EQ(rgbaText(disabled.view->inputLabel->textColor()), rgbaText(keyColor("colorText/4")));
}

TEST_F(Rows, ListRowRenamesInPlace)
{
    ListRow row = listRow(window, true, false, false, false);
    window.show();
    const QPoint text = centreIn(row.view->inputLabel, row.view);
    clicks(row.view, text, 1);
    EXPECT_FALSE(row.view->inputField->isEditing());
    clicks(row.view, text, 2);
    ASSERT_TRUE(row.view->inputField->isEditing());
    EXPECT_FALSE(row.view->inputLabel->isVisibleTo(&window));
    QTest::qWait(30);
    EXPECT_EQ(row.view->inputField->cursorPosition(), int(QString("Account").size()));
    EXPECT_EQ(rgbaText(row.view->contendBox->fillColor), rgbaText(keyColor("colorFill/hight")));
    EXPECT_EQ(row.view->contendBox->borderWidth, 1.0);
    row.view->inputField->setText("Profile");
    QTest::keyClick(row.view->inputField, Qt::Key_Return);
    EXPECT_FALSE(row.view->inputField->isEditing());
    EXPECT_EQ(row.record->text, "Profile");
    EXPECT_EQ(row.view->inputLabel->stringValue(), "Profile");
    EXPECT_TRUE(row.view->inputLabel->isVisibleTo(&window));

    // An emptied text keeps the previous one; a press elsewhere in the window ends the edit.
    clicks(row.view, text, 2);
    row.view->inputField->setText("");
    press(other);
    EXPECT_FALSE(row.view->inputField->isEditing());
    EXPECT_EQ(row.record->text, "Profile");
    EXPECT_EQ(row.view->inputLabel->stringValue(), "Profile");

    // A triple click starts on its second click; the third press stays inside the field.
    clicks(row.view, text, 3);
    EXPECT_TRUE(row.view->inputField->isEditing());
    // A click on the row outside the text ends it.
    clicks(row.view, QPoint(row.view->width() - 2, 2), 1);
    EXPECT_FALSE(row.view->inputField->isEditing());
}

TEST_F(Rows, DisabledListRowIgnoresDoubleClicks)
{
    ListRow row = listRow(window, false, false, false, true);
    window.show();
    clicks(row.view, centreIn(row.view->inputLabel, row.view), 2);
    EXPECT_FALSE(row.view->inputField->isEditing());
}

struct TreeRecorder : QObject, ComponentTreeItemDelegate {
    QStringList calls;
    void componentTreeItemDidCollapseStateChanged(ComponentTreeItem* item) override
    {
        calls << QString("collapse %1").arg(item->properties()->collapse);
    }
    void componentTreeItemInfoDidChanged(ComponentTreeItem* item) override
    {
        calls << "text " + item->properties()->text;
    }
};

std::shared_ptr<ComponentTreeItemProperty> treeRecord(qint64 level, bool arrow, bool withIcon, bool disabled = false,
                                                      bool editable = true)
{
    return std::make_shared<ComponentTreeItemProperty>(level, ComponentState::normal, false,
                                                       withIcon ? std::optional<QImage>(icon()) : std::nullopt,
                                                       QString("unused"), arrow, QString("Chapter"), disabled, editable);
}

TEST_F(Rows, TreeIndentsByLevel)
{
    struct Case {
        qint64 level;
        bool arrow, withIcon;
        qreal arrowLeft, boxLeft, textLeft;
    } cases[] = {
        {3, true, true, 52, 80, 32}, {4, true, true, 0, 28, 32}, {1, false, false, 0, 0, 8},
        {2, true, false, 26, 54, 8}, {2, false, true, 26, 26, 32}, {0, true, false, 0, 28, 8},
    };
    for (const Case& c : cases) {
        ComponentTreeItem row(&window);
        row.resize(240, 32);
        row.setProperties(treeRecord(c.level, c.arrow, c.withIcon));
        const std::string label = "level " + std::to_string(c.level);
        EXPECT_EQ(row.collapseViewLeftConst, c.arrowLeft) << label;
        EXPECT_EQ(row.infoContendLeftConst, c.boxLeft) << label;
        EXPECT_EQ(row.labelLeftConst, c.textLeft) << label;
        EXPECT_EQ(row.infoContendBox->x(), int(c.boxLeft)) << label;
        EXPECT_EQ(row.infoLabel->x(), int(c.textLeft)) << label;
        EXPECT_EQ(row.collapseView->isVisibleTo(&window), c.arrow) << label;
        EXPECT_EQ(row.iconImageView->isVisibleTo(&window), c.withIcon) << label;
    }
}

TEST_F(Rows, TreeStyleIsTheSameForEveryLevelAndFlag)
{
    auto plain = treeRecord(1, false, false, false, false);
    auto other = std::make_shared<ComponentTreeItemProperty>(3, ComponentState::pressed, true, icon(), "", true, "x",
                                                             true, true);
    ComponentLibrary::shared()->configTreeItemComponent(*plain);
    ComponentLibrary::shared()->configTreeItemComponent(*other);
    for (const auto& r : {plain, other}) {
        const TreeItemPropertyInfo& info = *r->propertyInfo;
        EXPECT_EQ(info.viewWidth, 200);
        EXPECT_EQ(info.viewHeight, 32);
        EXPECT_EQ(info.cornerRadius, 4);
        EXPECT_EQ(rgbaText(info.textColor), rgbaText(keyColor("colorText/1")));
        EXPECT_EQ(rgbaText(info.color_editing), rgbaText(keyColor("colorFill/hight")));
        EXPECT_EQ(rgbaText(info.borderColor_editing), rgbaText(keyColor("colorPrimary/border1")));
    }
    ThemeFixture::reset();
    files.load(app({}));
    auto bare = treeRecord(1, false, false);
    ComponentLibrary::shared()->configTreeItemComponent(*bare);
    EXPECT_EQ(bare->propertyInfo->color_hov.alpha(), 0);
    EXPECT_EQ(bare->propertyInfo->cornerRadius, 0);
    EXPECT_EQ(bare->propertyInfo->viewHeight, 32);
}

TEST_F(Rows, TreeMouseStatesAreSticky)
{
    struct Step {
        const char* event;
        bool disabled;
        ComponentState before, after;
    } steps[] = {
        {"enter", false, ComponentState::normal, ComponentState::hover},
        {"enter", false, ComponentState::pressed, ComponentState::pressed},
        {"enter", true, ComponentState::normal, ComponentState::hover},
        {"leave", false, ComponentState::hover, ComponentState::normal},
        {"leave", false, ComponentState::pressed, ComponentState::pressed},
        {"leave", true, ComponentState::hover, ComponentState::hover},
        {"press", false, ComponentState::hover, ComponentState::pressed},
        {"press", true, ComponentState::normal, ComponentState::pressed},
    };
    window.show();
    for (const Step& s : steps) {
        ComponentTreeItem row(&window);
        row.resize(240, 32);
        auto record = treeRecord(1, false, false, s.disabled);
        record->state = s.before;
        row.setProperties(record);
        row.show();
        const std::string event = s.event;
        if (event == "enter")
            hover(&row);
        else if (event == "leave")
            unhover(&row);
        else
            click(&row, QPoint(2, 2));
        EXPECT_EQ(record->state, s.after) << s.event << " disabled " << s.disabled;
        const TreeItemPropertyInfo& info = *record->propertyInfo;
        const QColor expected = s.disabled ? info.color_dis
                                : s.after == ComponentState::pressed ? info.color_active
                                : s.after == ComponentState::hover   ? info.color_hov
                                                                     : info.color_nor;
        EXPECT_EQ(rgbaText(row.infoContendBox->fillColor), rgbaText(expected)) << s.event;
    }
}

TEST_F(Rows, TreeArrowTogglesAndTextRenames)
{
    ComponentTreeItem* row = new ComponentTreeItem(&window);
    row->setGeometry(0, 0, 240, 32);
    TreeRecorder recorder;
    row->componentDelegate = &recorder;
    auto record = treeRecord(2, true, true);
    row->setProperties(record);
    window.show();
    const QPoint arrow = centreIn(row->collapseImageView, row);
    click(row, arrow);
    EXPECT_TRUE(record->collapse);
    click(row, arrow);
    EXPECT_EQ(recorder.calls, QStringList({"collapse 1", "collapse 0"}));

    const QPoint text = centreIn(row->infoLabel, row);
    clicks(row, text, 2);
    ASSERT_TRUE(row->infoField->isEditing());
    QTest::qWait(30);
    EXPECT_EQ(rgbaText(row->infoContendBox->fillColor), rgbaText(keyColor("colorFill/hight")));
    // Unchanged text still reports; emptied text restores and reports.
    press(other);
    EXPECT_FALSE(row->infoField->isEditing());
    clicks(row, text, 2);
    row->infoField->setText("");
    QTest::keyClick(row->infoField, Qt::Key_Return);
    clicks(row, text, 2);
    row->infoField->setText(QString::fromUtf8("Kapitel \xF0\x9F\x93\x96"));
    QTest::keyClick(row->infoField, Qt::Key_Return);
    // The caret goes after a last character outside the basic plane.
    clicks(row, text, 2);
    QTest::qWait(30);
    EXPECT_EQ(row->infoField->cursorPosition(), int(row->infoField->text().size()));
    EXPECT_FALSE(row->infoField->hasSelectedText());
    QTest::keyClick(row->infoField, Qt::Key_Return);
    EXPECT_EQ(recorder.calls.mid(2), QStringList({"text Chapter", "text Chapter", QString::fromUtf8("text Kapitel \xF0\x9F\x93\x96"),
                                              QString::fromUtf8("text Kapitel \xF0\x9F\x93\x96")}));
    EXPECT_EQ(row->infoLabel->stringValue(), QString::fromUtf8("Kapitel \xF0\x9F\x93\x96"));
}

TEST_F(Rows, TreeClicksThatDoNotEdit)
{
    struct Case {
        const char* label;
        bool arrow, disabled, editable;
        bool collapsed, editing;
    } cases[] = {
        {"not editable", true, false, false, true, false},
        {"disabled", true, true, true, false, false},
    };
    window.show();
    for (const Case& c : cases) {
        ComponentTreeItem row(&window);
        row.setGeometry(0, 0, 240, 32);
        auto record = treeRecord(1, c.arrow, false, c.disabled, c.editable);
        row.setProperties(record);
        row.show();
        clicks(&row, centreIn(row.infoLabel, &row), 2);
        click(&row, centreIn(row.collapseImageView, &row));
        EXPECT_EQ(record->collapse, c.collapsed) << c.label;
        EXPECT_EQ(row.infoField->isEditing(), c.editing) << c.label;
    }
    // Without an arrow, a press where it would be is a press outside the text.
    ComponentTreeItem row(&window);
    row.setGeometry(0, 0, 240, 32);
    auto record = treeRecord(1, false, false);
    row.setProperties(record);
    row.show();
    TreeRecorder recorder;
    row.componentDelegate = &recorder;
    clicks(&row, QPoint(14, 16), 2);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(record->collapse);
}

}  // namespace
