#pragma once

#include "base/ComponentBaseXibView.h"
#include "NavigationParts.h"
#include "base/ComponentPropertyInfo.h"

#include <QImage>

#include <memory>
#include <optional>

class InputBox;
class ComponentTextLabel;
class ComponentTreeItem;

class TreeItemPropertyInfo : public ComponentPropertyInfo, public RowEditingStyle {};

class ComponentTreeItemProperty {
public:
    ComponentTreeItemProperty(qint64 levelIndex, ComponentState state, bool collapse, std::optional<QImage> icon,
                              QString placeholder, bool showCollapse, QString text, bool isDisable, bool editable);

    qint64 levelIndex;
    ComponentState state;
    bool collapse;
    std::optional<QImage> icon;
    QString placeholder;
    bool showCollapse;
    QString text;
    bool isDisable;
    bool editable;
    std::shared_ptr<TreeItemPropertyInfo> propertyInfo;
};

class ComponentTreeItemDelegate {
public:
    virtual ~ComponentTreeItemDelegate() = default;
    virtual void componentTreeItemDidCollapseStateChanged(ComponentTreeItem* item) { (void)item; }
    // Sent at the end of every edit, also when the text stayed the same or was emptied.
    virtual void componentTreeItemInfoDidChanged(ComponentTreeItem* item) { (void)item; }
};

// One row of an outline: a disclosure arrow, an icon and a text, indented by level (three
// levels), highlighted by its mouse state. Pressed is sticky: the owner moves the highlight.
// A double click on the text of an editable row renames it in place.
class ComponentTreeItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentTreeItem(QWidget* parent = nullptr);

    InputBox* contendBox = nullptr;
    QWidget* collapseView = nullptr;
    NavImageView* collapseImageView = nullptr;
    InputBox* infoContendBox = nullptr;
    NavImageView* iconImageView = nullptr;
    ComponentTextLabel* infoLabel = nullptr;
    RowTextEditor* infoField = nullptr;
    qreal collapseViewLeftConst = 0;
    qreal infoContendLeftConst = 0;
    qreal labelLeftConst = 8;
    // Held weakly; an object that is also a ComponentTreeItemDelegate.
    QPointer<QObject> componentDelegate;

    // The width of the arrow holder, by which a shown arrow moves the highlight box.
    static constexpr qreal kCollapseWidth = 28;

    std::shared_ptr<ComponentTreeItemProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentTreeItemProperty> properties);

    void setUp();
    void setupUI();
    void refreshUI();
    void reloadData();
    void textFieldDidEndEditingNotification();

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    // The indent of the arrow holder for a level: 26 for 2, 52 for 3, else 0.
    static qreal indentForLevel(qint64 level);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeParts();
    ComponentTreeItemDelegate* delegate() const;

    std::shared_ptr<ComponentTreeItemProperty> m_properties;
    int m_clickCount = 1;
};
