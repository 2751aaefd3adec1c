#pragma once

#include "widgets/base/ZQNBaseWindowController.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

// A section heading of the profile list.
class ZQProfileTitleCellView : public QWidget {
public:
    explicit ZQProfileTitleCellView(QWidget* parent = nullptr);
    QLabel* textField = nullptr;
};

// A profile row: the label, the value and the link-style button shown for an empty value.
class ZQProfileCellView : public QWidget {
public:
    explicit ZQProfileCellView(QWidget* parent = nullptr);
    QLineEdit* textField = nullptr;
    QLineEdit* detailtextField = nullptr;
    QPushButton* addButton = nullptr;
};

// The contact profile as a list of headed rows: every keystroke goes to the shared profile, which
// saves itself. "Add to Doc" hands the selected value to the opener's callBack; "Cancel" hands
// it the empty string. The window stays open: closing it is the opener's business.
class ZQProfileInfoWindowController : public ZQNBaseWindowController {
public:
    static inline const QString TitleCellIdentifier = QStringLiteral("TitleCell");
    static inline const QString NormalCellIdentifier = QStringLiteral("Normal");
    enum MenuItem { MenuEdit = 0, MenuAdd = 1, MenuDelete = 2 };

    using ZQNBaseWindowController::ZQNBaseWindowController;

    std::function<void(const QString&)> callBack;

    QLabel* titleLabel = nullptr;
    QTableWidget* tableView = nullptr;
    QPushButton* backButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* addNewInfoButton = nullptr;
    QPushButton* removeNewInfoButton = nullptr;
    QMenu* menu = nullptr;
    QStringList tableContents;

    void windowDidLoad() override;
    // The row titles from the profile, then every row's cell.
    void reloadTable();
    void reloadData();

    int numberOfRows() const { return int(tableContents.size()); }
    bool isSectionHeading(int row) const;
    int heightOfRow(int row) const { return isSectionHeading(row) ? 24 : 36; }
    bool shouldSelectRow(int row) const { return row >= 0 && row < numberOfRows() && !isSectionHeading(row); }
    // The row of the "Custom" heading; -1 when there is none.
    int customHeadingRow() const;
    int selectedRow() const;
    void selectRow(int row);
    ZQProfileCellView* cellAt(int row) const;

    void addFileName_Add(int row);
    void buttonClicked_add();
    void buttonClicked_back();
    void buttonClicked_addNewInfo();
    void buttonClicked_RemoveNewInfo();
    void menuItemClicked_Edit(int row);
    void menuItemClicked_Add(int row);
    void menuItemClicked_Delete(int row);
    bool validateMenuItem(int item, int row) const;

    // Today as the Date row shows it.
    static QString todayString();

protected:
    void initContentView() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;
    // Focus in a row's field selects that row, as a click on the row would.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeCell(int row);
    void configureCell(ZQProfileCellView* cell, int row);
    void textDidChange(QLineEdit* field, int row, bool isLabel);
    void textDidEndEditing(QLineEdit* field, int row);
    void selectionDidChange();
    void updateAddButton();
    QString valueOfRow(int row) const;
};
