#pragma once

#include "ComponentCColorProperty.h"
#include "base/ComponentBaseXibView.h"
#include "menus/ComponentGroup.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class ComponentCColorItem;
class ComponentMenuitemProperty;
class InputBox;

// What colour swatches report. Every message is optional: the defaults stand for a delegate
// that does not answer it.
class ComponentCColorDelegate {
public:
    virtual ~ComponentCColorDelegate() = default;
    virtual void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
    {
        (void)sender, (void)color;
    }
    virtual void componentCColorDidChoosePanelColor(QWidget* sender, const std::optional<QColor>& color)
    {
        (void)sender, (void)color;
    }
    // The entries of the swatch's right-click menu; none when not answered.
    virtual std::optional<QStringList> componentCColorDidRightMouseUpWithStrings(ComponentCColorItem*)
    {
        return std::nullopt;
    }
    virtual std::optional<MenuItems> componentCColorDidRightMouseUpWithItems(ComponentCColorItem*)
    {
        return std::nullopt;
    }
    virtual void componentCColorDidRightMenuItemClicked(ComponentCColorItem*,
                                                        const std::shared_ptr<ComponentMenuitemProperty>&)
    {
    }
};

// One swatch of a colour row, or a stand-alone colour button: a frame that shows the state
// and a colour disc (or the panel or no-colour artwork). A release reports the chosen colour; a
// right click offers the menu its delegate names.
class ComponentCColorItem : public ComponentBaseXibView, public ComponentGroupDelegate {
    Q_OBJECT
public:
    explicit ComponentCColorItem(QWidget* parent = nullptr);
    ~ComponentCColorItem() override;

    InputBox* contendBox = nullptr;
    QLabel* colorImage = nullptr;
    InputBox* colorBox = nullptr;
    int itemIndex = -1;
    // An object that is also a ComponentCColorDelegate; held weakly.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentCColorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCColorProperty> properties);

    void setupUI();
    void refreshUI();
    void reloadData()
    {
        setupUI();
        refreshUI();
    }
    void showCustomThemePopViewWithPoint(QPointF point);
    void hideGroupView();
    ComponentGroup* groupView() const { return m_groupView; }
    const QStringList& rightStrings() const { return m_rightStrings; }
    // The colour a click reports for the record's kind.
    std::optional<QColor> reportedColor() const;

    bool tooltipEnable() override;
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    // What a release of the left and of the right button do.
    void mouseUpAction();
    void rightMouseUpAction(QPointF localPoint);

    void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentCColorDelegate* colorDelegate() const;

    std::shared_ptr<ComponentCColorProperty> m_properties;
    QPointer<ComponentGroup> m_groupView;
    QStringList m_rightStrings;
    MenuItems m_rightItems;
};
