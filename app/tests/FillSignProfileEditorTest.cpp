/*
 * Tests the profile editor window by calling its handlers and typing into its cells. The
 * controller turns the shared ZQProfileInfo into table rows, writes each keystroke back to it, and
 * passes a chosen value to the host through callBack, which the fixture records in a list. The
 * profile is one object for the whole process, so the fixture resets the fields the tests rely on
 * and removes custom items afterwards.
 */
#include "AnnotationTestSupport.h"

#include "tools/ZQProfileInfo.h"
#include "fillsign/ZQProfileInfoWindowController.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Table row numbers, counted with the section headings: row 0 is a heading, so the full name is at
// 1.
constexpr int kFullNameRow = 1, kStreet2Row = 7, kDateRow = 16;

// The profile and the callback are prepared before window() is first called. Street 2 is left
// empty and the full name filled, which gives the tests one row of each kind.
class FillSignProfileEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& profile = ZQProfileInfo::sharedInstance();
        profile.setCustomInfoArray({});
        profile.setFullName("Jane Roe");
        profile.setStreet2("");
        controller.callBack = [this](const QString& value) { handed.append(value); };
        controller.window();
    }
    // Left-over custom items would add rows and a heading to the next test's table.
    void TearDown() override { ZQProfileInfo::sharedInstance().setCustomInfoArray({}); }

    ZQProfileInfoWindowController controller;
    QStringList handed;
};

}  // namespace

TEST_F(FillSignProfileEditor, RowsHeadingsAndTheirHeights)
{
    // Without custom items the table ends at row 17, and the "Custom" heading is left out
    // entirely.
    EXPECT_EQ(controller.numberOfRows(), 18);
    EXPECT_EQ(controller.tableView->rowCount(), 18);
    EXPECT_FALSE(controller.tableContents.contains("Custom"));
    const struct {
        int row;
        bool heading;
    } rows[] = {{0, true}, {1, false}, {5, true}, {12, true}, {15, true}, {16, false}, {17, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(controller.isSectionHeading(r.row), r.heading);
        EXPECT_EQ(controller.heightOfRow(r.row), r.heading ? 24 : 36);
        EXPECT_EQ(controller.shouldSelectRow(r.row), !r.heading);
    }
    // No row is selected yet, so there is nothing to hand over or remove.
    EXPECT_FALSE(controller.addButton->isEnabled());
    EXPECT_FALSE(controller.removeNewInfoButton->isEnabled());
}

TEST_F(FillSignProfileEditor, AddingACustomItemShowsTheHeadingAndFocusesItsLabel)
{
    // The window is shown because a widget can take the keyboard focus only in a visible, active
    // window.
    controller.window()->show();
    controller.buttonClicked_addNewInfo();
    // The first custom item adds two rows, the heading at 18 and the item itself at 19, making 20.
    EXPECT_EQ(controller.numberOfRows(), 20);
    EXPECT_EQ(controller.tableContents.at(18), "Custom");
    EXPECT_TRUE(controller.isSectionHeading(18));
    EXPECT_EQ(controller.selectedRow(), 19);
    auto* cell = controller.cellAt(19);
    ASSERT_TRUE(cell);
    // Where the platform does not activate the window, no widget has the focus, and that is
    // accepted too.
    EXPECT_TRUE(cell->textField->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_TRUE(controller.removeNewInfoButton->isEnabled());
    // A label typed key by key is stored with the still empty value at every keystroke.
    cell->textField->setFocus();
    QTest::keyClicks(cell->textField, "ID");
    const QList<ZQProfileInfo::Item> expected{{"ID", ""}};
    EXPECT_EQ(ZQProfileInfo::sharedInstance().customInfoArray(), expected);
    // The store is reopened and a separate profile loaded, which proves that the keystrokes were
    // saved and not merely held in the shared object.
    annotest::reopenStore({"ZQProfileUnarchiveOrlqPDFKeyTemp1"});
    EXPECT_EQ(ZQProfileInfo::load()->customInfoArray(), expected);
    // Removing it takes the heading away again.
    controller.buttonClicked_RemoveNewInfo();
    EXPECT_EQ(controller.numberOfRows(), 18);
    EXPECT_FALSE(controller.removeNewInfoButton->isEnabled());
}

TEST_F(FillSignProfileEditor, AnEmptyFieldShowsItsAddButtonUntilFilled)
{
    controller.window()->show();
    auto* cell = controller.cellAt(kStreet2Row);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->addButton->isHidden());
    EXPECT_EQ(cell->addButton->text(), "Add Street 2");
    EXPECT_TRUE(cell->detailtextField->isHidden());
    // Pressing the row's add button selects the row and swaps the button for an editable field.
    controller.addFileName_Add(kStreet2Row);
    EXPECT_EQ(controller.selectedRow(), kStreet2Row);
    EXPECT_TRUE(cell->addButton->isHidden());
    EXPECT_FALSE(cell->detailtextField->isHidden());
    // Left empty, the button comes back.
    emit cell->detailtextField->editingFinished();
    EXPECT_FALSE(cell->addButton->isHidden());
    // Typed into, the profile takes each keystroke and "Add to Doc" hands the value over.
    controller.addFileName_Add(kStreet2Row);
    QTest::keyClicks(cell->detailtextField, "Flat 2");
    EXPECT_EQ(ZQProfileInfo::sharedInstance().street2(), "Flat 2");
    EXPECT_TRUE(controller.addButton->isEnabled());
    controller.buttonClicked_add();
    EXPECT_EQ(handed, QStringList{"Flat 2"});
    // Only custom rows can be removed, so the button stays disabled on this built-in one.
    EXPECT_FALSE(controller.removeNewInfoButton->isEnabled());
}

TEST_F(FillSignProfileEditor, ContextMenuDeleteEditAndValidation)
{
    // What a menu command allows depends on the row: headings cannot be edited, the date can be
    // added but not deleted, and an empty field can be edited but has no value to add.
    EXPECT_FALSE(controller.validateMenuItem(ZQProfileInfoWindowController::MenuEdit, 0));
    EXPECT_FALSE(controller.validateMenuItem(ZQProfileInfoWindowController::MenuDelete, kDateRow));
    EXPECT_TRUE(controller.validateMenuItem(ZQProfileInfoWindowController::MenuAdd, kDateRow));
    EXPECT_FALSE(controller.validateMenuItem(ZQProfileInfoWindowController::MenuAdd, kStreet2Row));
    EXPECT_TRUE(controller.validateMenuItem(ZQProfileInfoWindowController::MenuEdit, kStreet2Row));
    EXPECT_FALSE(controller.validateMenuItem(7, kFullNameRow));
    EXPECT_EQ(controller.menu->actions().at(2)->text(), "Delete");

    // Deleting a built-in row clears its value and keeps the row, which then offers its add button
    // again.
    controller.menuItemClicked_Delete(kFullNameRow);
    EXPECT_EQ(ZQProfileInfo::sharedInstance().fullName(), "");
    EXPECT_EQ(controller.cellAt(kFullNameRow)->addButton->text(), "Add Full Name");
    EXPECT_FALSE(controller.cellAt(kFullNameRow)->addButton->isHidden());
}

TEST_F(FillSignProfileEditor, DateRowAndCancelHandOverWhatTheyShould)
{
    controller.menuItemClicked_Add(kDateRow);
    // Asserted because handed[0] is read next.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2}$").match(handed[0]).hasMatch()) << handed[0].toStdString();
    EXPECT_EQ(handed[0].left(4).toInt(), QDate::currentDate().year());
    // Going back hands over an empty string, which tells the host that nothing was chosen, and
    // must not write the profile.
    const QVariant before = annotest::store().value("ZQProfileUnarchiveOrlqPDFKeyTemp1");
    controller.buttonClicked_back();
    EXPECT_EQ(handed.last(), "");
    EXPECT_EQ(annotest::store().value("ZQProfileUnarchiveOrlqPDFKeyTemp1"), before);
    // Heading rows hand over nothing but the empty string.
    controller.menuItemClicked_Add(0);
    EXPECT_EQ(handed.last(), "");
}
