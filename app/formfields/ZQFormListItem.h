#pragma once

#include "selects/ComponentDropdownTool.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

class ComponentMenuitemProperty;
class ZQFormListItem;

// What a row of the item list tells the list panel; every method is optional.
class ZQFormListItemDelegate {
public:
    virtual ~ZQFormListItemDelegate() = default;
    virtual void ZQFormListItemDidDelete(ZQFormListItem*) {}
    virtual void ZQFormListItemDidMoveUp(ZQFormListItem*) {}
    virtual void ZQFormListItemDidMoveDown(ZQFormListItem*) {}
    virtual void ZQFormListItemDidSelect(ZQFormListItem*) {}
    // The field's current item texts, in order.
    virtual QStringList ZQFormListItemDidGetlists(ZQFormListItem*) { return {}; }
};

// One item of a choice field in the item list: its text and, while the pointer is over it, a
// button whose menu deletes or moves the item. The row changes nothing itself.
class ZQFormListItem : public QWidget, public ComponentDropdownToolDelegate {
    Q_OBJECT
public:
    explicit ZQFormListItem(QWidget* parent = nullptr);

    QWidget* contendBox = nullptr;
    QLabel* infoLabel = nullptr;
    ComponentDropdownTool* moreButton = nullptr;
    std::shared_ptr<ComponentMenuitemProperty> deleteItem, moveUpItem, moveDownItem;
    bool isMouseEnter = false;
    bool isPopupShow = false;
    QStringList choicesList;
    ZQFormListItemDelegate* delegate = nullptr;
    // The row's place in the list: the item its actions work on.
    int64_t index = -1;

    bool isSelected() const { return m_selected; }
    // Takes the delegate's list anew, then redraws and decides the moves.
    void setSelected(bool selected);
    // Move Up and Move Down off for fewer than two items; Move Up off for the first text, else
    // Move Down off for the last.
    void updateMoveItems();
    void updateAppearance();

    void componentDropdownToolDidShowPopupView(ComponentDropdownTool*) override;
    void componentDropdownToolDidDismissPopupView(ComponentDropdownTool*) override;
    void componentDropdownToolDidClicked(ComponentDropdownTool*, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_selected = false;
};
