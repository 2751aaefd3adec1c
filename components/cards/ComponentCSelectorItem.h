#pragma once

#include "ComponentCSelectorProperty.h"
#include "base/ComponentBaseXibView.h"

#include <QLabel>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class InputBox;

// An icon alone on a background shape of its own with individually rounded corners: the
// segment of a selector group, also placed alone in toolbars. A release presses it and reports
// to the target; it stays pressed until its owner changes the record's state.
class ComponentCSelectorItem : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCSelectorItem*)>;

    // What the item paints for its record and state, in widget coordinates.
    struct Look {
        QColor fill;
        QColor border;
        qreal lineWidth = 0;
        QRectF rect;
    };

    explicit ComponentCSelectorItem(QWidget* parent = nullptr);

    InputBox* iconBox = nullptr;
    QLabel* iconImage = nullptr;
    qreal iconImgWidthConst = 20;
    QVariant customData;

    std::shared_ptr<ComponentCSelectorProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCSelectorProperty> properties);
    // Stores the record without the theme fill, for an owner that fills it (the selector group).
    void setRecord(std::shared_ptr<ComponentCSelectorProperty> properties) { m_properties = std::move(properties); }

    void setupUI();
    void refreshUI();
    void reloadData()
    {
        setupUI();
        refreshUI();
    }
    void setTarget(QObject* target, Action action);
    // The icon the current state shows (tinted when the record is disabled).
    std::optional<QImage> shownIcon() const { return m_icon; }
    Look look() const;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyIconWidth();
    void placeParts();

    std::shared_ptr<ComponentCSelectorProperty> m_properties;
    std::optional<QImage> m_icon;
    QPointer<QObject> m_target;
    Action m_action;
};
