#pragma once

#include "ComponentButtonProperty.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainterPath>

#include <functional>

// The inner button that takes the clicks of a push button; it also reports the moment the
// mouse goes down, which the outer view needs for its pressed look.
class CButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CButton(QWidget* parent = nullptr);

    QPointer<QObject> mouseDownTarget;
    std::function<void(CButton*)> mouseDownAction;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override {}
};

// A plain container view of the button family.
class ComponentView : public ComponentBaseXibView {
    Q_OBJECT
public:
    using ComponentBaseXibView::ComponentBaseXibView;
};

// The push button: a rounded background with fill and border, an optional left icon, a title
// and an optional right icon, or one centred icon. Reports a completed click to its target.
class ComponentButton : public ComponentBaseXibView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentButton*)>;

    explicit ComponentButton(QWidget* parent = nullptr);

    QWidget* contendBox = nullptr;
    QLabel* backgroundImg = nullptr;
    QLabel* leftIcon = nullptr;
    ComponentTextLabel* label = nullptr;
    QLabel* rightIcon = nullptr;
    CButton* contendButton = nullptr;
    // The distances the layout places the parts by.
    qreal labelLeftConst = 0;
    qreal labelWidthConst = 0;
    qreal leftImgLeftConst = 0;
    qreal leftImgWidthConst = 0;
    qreal rightImgWidthConst = 0;
    qreal rightImgRightConst = 0;
    // A width the owner fixed for the button; configProperty(true) writes the resolved width.
    std::optional<qreal> widthConstraint;

    qreal labelRightIconConst = 0;
    qreal configRightImgRightConstValue = 0;
    bool enableMouseEventRefresh = true;

    QString keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(const QString& key);
    Qt::KeyboardModifiers keyEquivalentModifierMask() const { return m_keyEquivalentModifierMask; }
    void setKeyEquivalentModifierMask(Qt::KeyboardModifiers mask);

    std::shared_ptr<ComponentButtonProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentButtonProperty> properties);

    void setupUI();
    void refreshUI();
    void refreshConstraint();
    void reloadData();
    void contendButtonMouseDownClicked(CButton* sender);
    void contendButtonClick(CButton* sender);
    void setTarget(QObject* target, Action action);
    static QSizeF sizeOfString(const QString& text, const QFont& font, qreal width);

    void uiThemeChanged() override;
    void configProperty(bool updateWidth) override;
    void mouseEntered() override;
    void mouseExited() override;

    // The fill, border width and border colour drawn for the record's current state.
    struct Look {
        QColor fill;
        qreal borderWidth;
        QColor border;
    };
    Look currentLook() const;
    // The outline: the bounds inset by 1 with the record's four corner radii.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyShortcut();
    void layoutParts();

    std::shared_ptr<ComponentButtonProperty> m_properties;
    QPointer<QObject> m_target;
    Action m_action;
    QString m_keyEquivalent;
    Qt::KeyboardModifiers m_keyEquivalentModifierMask;
};
