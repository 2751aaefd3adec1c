#pragma once

#include "ComponentSelectProperties.h"
#include "ComponentSelectionItem.h"

#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "inputs/ComponentTextField.h"
#include "menus/ComponentGroup.h"

#include "platform/MainQueue.h"

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

class ComponentSelect;
class InputBox;

// Told of what happens in a select; every method is optional.
class ComponentSelectDelegate {
public:
    virtual ~ComponentSelectDelegate() = default;
    virtual void componentSelectDidShowGroupViewWithView(ComponentSelect*) {}
    // The list closed itself (outside press, Escape, a row click); not for closings the select makes.
    virtual void componentSelectDidGroupViewDismissWithView(ComponentSelect*) {}
    virtual void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty>) {}
    virtual void componentSelectTextDidBeginEditing(ComponentSelect*) {}
    virtual void componentSelectTextDidChange(ComponentSelect*) {}
    virtual void componentSelectTextDidEndEditing(ComponentSelect*) {}
    // Right after the previous one: the text without the unit's characters.
    virtual void componentSelectTextDidEndEditingRemoveUnit(ComponentSelect*, const QString&) {}
    virtual void componentSelectDidMouseDown(ComponentSelect*, QMouseEvent*) {}
    virtual void componentSelectDidMouseUp(ComponentSelect*, QMouseEvent*) {}
    virtual void componentSelectDidButtonClickedWithView(ComponentSelect*, std::shared_ptr<ComponentButtonProperty>) {}
    virtual void componentSelectDidCloseItemWithView(ComponentSelect*,
                                                     std::shared_ptr<ComponentSelectionItemProperty>) {}
    virtual void componentSelectSearchInputDidChangedWithView(ComponentSelect*,
                                                              std::shared_ptr<ComponentInputProperty>) {}
    virtual void componentSelectSearchInputDidEndEditingWithView(ComponentSelect*,
                                                                 std::shared_ptr<ComponentInputProperty>) {}
};

// The height of a select's or a tool's pop-up list for its entries: 8 (48 with a fixed top
// row) plus each row's height, at most 360; `emptyHeight` when there are no entries.
qreal selectListHeight(const MenuItems& items, bool hasTopRow, qreal emptyHeight);

// The select control: a framed field that shows the chosen value, with a drop-down arrow, an
// optional left icon and an error line under the frame, opening a pop-up list of entries.
// Read-only, editable (typed values, a unit, allowed characters) or multiple choice (chips).
// Indices of entries are selectable indices: dividers and headers are not counted.
class ComponentSelect : public ComponentBaseXibView,
                        public ComponentGroupDelegate,
                        public ComponentTextFieldDelegate {
    Q_OBJECT
public:
    explicit ComponentSelect(QWidget* parent = nullptr);
    ~ComponentSelect() override;

    InputBox* contendBox = nullptr;
    QLabel* leftIconImage = nullptr;
    QLabel* rightIconImage = nullptr;
    ComponentTextField* inputField = nullptr;
    ComponentTextLabel* errorTipLabel = nullptr;
    qreal contendBoxBottomConst = 0;
    qreal leftIconWidthConst = 16;
    qreal fieldLeftConst = 8;
    QWidget* itemContendView = nullptr;
    ComponentTextLabel* itemInfoLabel = nullptr;

    // Entries that no longer match the shown text keep their mark when the list opens.
    bool isGroupItemKeepState = false;
    MenuItems menuitemPropertys;
    QList<std::shared_ptr<ComponentSelectionItemProperty>> selectionItemPropertys;
    bool clickedAutoHide = true;
    int lastSelectedIndex = 0;
    // The owner's flag; the select never reads it.
    bool isRightIconClicked = false;
    qreal emptyViewHeight = 112;
    qreal emptyViewCenterYConst = 0;
    // Held weakly; an object that is also a ComponentSelectDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentSelectProperties> properties() const { return m_properties; }
    // Stores the record, resolves its style, lays out and paints, and ends editing in the window.
    void setProperties(std::shared_ptr<ComponentSelectProperties> properties);

    void setUp();
    void beginEditing();
    void reloadData();
    void reloadItem(std::shared_ptr<ComponentMenuitemProperty> unused);
    void resetText(const QString& text);
    void updateTopMenuitemProperty(std::shared_ptr<ComponentMenuitemProperty> entry);
    void updateEmpytString(const QString& text);
    void updateEmptyIcon(const QImage& icon);
    void refreshMenuItemsArrInVisible(const MenuItems& items);
    void updateMenuItemsArr(const MenuItems& items);
    void updateSelectionItemsArr(const QList<std::shared_ptr<ComponentSelectionItemProperty>>& items,
                                 const QString& count);
    void selectItemAtIndex(int index, bool tellDelegate);
    int indexOfSelect() const;
    void setupUI();
    void refreshUI();
    void updateItemContendView();
    void showGroupView();
    void hideGroupView();
    // The text without every character that occurs in `chars` (whole characters compared).
    static QString stringByDeleteCharString(const QString& text, const QString& chars);
    void selectionItemClicked(ComponentSelectionItem* item);
    void chooseItem(std::shared_ptr<ComponentMenuitemProperty> entry);
    void updateLastSelectedIndex();

    void textFieldDidBeginEditingNotification();
    void textFieldDidChangeNotification();
    void textFieldDidEndEditingNotification();

    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    void componentGroupDidShow(ComponentGroup* group) override;
    void componentGroupDidDismiss(ComponentGroup* group) override;
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> entry) override;
    void componentGroupButtonCLicked(ComponentGroup* group, std::shared_ptr<ComponentButtonProperty> button) override;
    void componentGroupSearchInputDidChanged(ComponentGroup* group, std::shared_ptr<ComponentInputProperty> p) override;
    void componentGroupSearchInputDidEndEditing(ComponentGroup* group,
                                                std::shared_ptr<ComponentInputProperty> p) override;
    void componentTextFieldDidResponderChanged(QLineEdit* textField) override;

    // Read by tests and owners: the list, whether it counts as open, the chosen entry, and
    // whether a closing step is pending.
    ComponentGroup* groupView() const { return m_groupView.get(); }
    bool isGroupViewShow() const { return m_isGroupViewShow; }
    std::shared_ptr<ComponentMenuitemProperty> selItemProperty() const { return m_selItemProperty; }
    bool hasPendingClosingStep() const { return m_workItem && m_workItem->isPending(); }
    // The images the left icon and the arrow show.
    std::optional<QImage> shownLeftIcon() const { return m_shownLeftIcon; }
    std::optional<QImage> shownArrow() const { return m_shownArrow; }
    // The fill and border the box is painted with.
    QColor boxFill() const;
    QColor boxBorder() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentSelectDelegate* selectDelegate() const;
    MenuItems selectableEntries() const;
    bool isEditable() const;
    bool onArrow(const QMouseEvent* event) const;
    void dropFocus();
    void closeList();
    void layoutParts();

    std::shared_ptr<ComponentSelectProperties> m_properties;
    std::unique_ptr<orlo::DelayedTask> m_workItem;
    // Closing steps scheduled before the latest one still run when due.
    std::vector<std::unique_ptr<orlo::DelayedTask>> m_earlierSteps;
    bool m_isGroupViewShow = false;
    std::unique_ptr<ComponentGroup> m_groupView;
    std::shared_ptr<ComponentMenuitemProperty> m_topItemProperty;
    QString m_emptyString;
    std::optional<QImage> m_emptyIcon;
    std::shared_ptr<ComponentMenuitemProperty> m_selItemProperty;
    std::optional<QImage> m_shownLeftIcon;
    std::optional<QImage> m_shownArrow;
};
