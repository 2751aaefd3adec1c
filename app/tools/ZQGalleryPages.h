#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class ComponentNavBarItem;
class ComponentSelect;
class ComponentSelectZoom;

// The component gallery's select page: a select and a zoom select beside the controls that set
// their properties. Every change of a control rebuilds the whole record.
class SelectVC : public QWidget {
    Q_OBJECT
public:
    explicit SelectVC(QWidget* parent = nullptr);

    QPointer<ComponentSelect> selectItemView;
    QPointer<ComponentSelectZoom> selectZoom;
    QPointer<QComboBox> sizeBox;
    QPointer<QCheckBox> disableBtn, errorBtn, showLeftIcon;
    QPointer<QLineEdit> placeholderField, errorField;
    QPointer<QCheckBox> createableBtn, zoomDisableBtn;

    void viewDidLoad();
    void btnAction() { configure(); }
    void boxAction() { configure(); }
    // The component size of the size box's entry: 2, 3, 4 or 5; 2 with no entry chosen.
    int componentSize() const;

private:
    void configure();
};

// The gallery's navigation page: a navigation-bar item with or without its icon and a text field
// for its title.
class NavigationDemoVC : public QWidget {
    Q_OBJECT
public:
    explicit NavigationDemoVC(QWidget* parent = nullptr);

    QPointer<ComponentNavBarItem> navigationView;
    QPointer<QCheckBox> showIcon;
    QPointer<QLineEdit> textField;

    void viewDidLoad();
    void showIconAction() { configure(); }
    // Ending an edit with empty text leaves the item as it was.
    void textFieldDidEndEditingNotification();
    void butotnAction_test() {}

private:
    void configure();
};
