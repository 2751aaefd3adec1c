#pragma once

#include "ComponentCheckBoxProperty.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "base/ComponentToolTipsHelp.h"

#include <QLabel>

// What the check box and the radio button have in common: a mark image, an optional title and
// an optional help icon, driven by a check-box record.
class ComponentMarkView : public ComponentBaseXibView {
    Q_OBJECT
public:
    QWidget* contendBox = nullptr;
    QLabel* checkboxImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    ComponentToolTipsHelp* helpTooltips = nullptr;
    qreal labelRightConst = 4;
    // A width the owner fixed for the view; configProperty(true) may write the resolved width.
    std::optional<qreal> widthConstraint;
    std::optional<LineBreakMode> labelLineBreakMode;

    std::shared_ptr<ComponentCheckBoxProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentCheckBoxProperty> properties);

    void reloadData();
    void setupUI();
    void refreshUI();

    void setToolTip(const std::optional<QString>& text) override;
    void uiThemeChanged() override;
    void mouseEntered() override;
    void mouseExited() override;
    void mouseDown(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;

    // The name of the mark image shown for the record's mark, state and disabled flag.
    QString imageName() const;

protected:
    ComponentMarkView(qreal markLeft, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

    virtual void resolveStyle() = 0;
    virtual qreal widthConstraintValue() const;
    virtual QString baseImageName() const = 0;
    // The mark after a click on the view.
    virtual componentCheckboxType clickedMark(componentCheckboxType mark) const = 0;
    virtual void sendAction() = 0;

    void applyLineBreakMode();
    void layoutParts();

    std::shared_ptr<ComponentCheckBoxProperty> m_properties;
    qreal m_markLeft;
};

// The check box: a click toggles between unselected and selected (indeterminate becomes
// selected) and reports to the target.
class ComponentCheckBox : public ComponentMarkView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentCheckBox*)>;

    explicit ComponentCheckBox(QWidget* parent = nullptr);

    // Upper bound for the width written into the width constraint.
    std::optional<qreal> maxWidthValue;

    void setTarget(QObject* target, Action action);
    void configProperty(bool updateWidth) override;

protected:
    void resolveStyle() override;
    qreal widthConstraintValue() const override;
    QString baseImageName() const override;
    componentCheckboxType clickedMark(componentCheckboxType mark) const override;
    void sendAction() override;

private:
    QPointer<QObject> m_target;
    Action m_action;
};

// The radio button: a click always selects it and reports to the target; keeping a group
// exclusive is the owner's work.
class ComponentRadio : public ComponentMarkView {
    Q_OBJECT
public:
    using Action = std::function<void(ComponentRadio*)>;

    explicit ComponentRadio(QWidget* parent = nullptr);

    void setTarget(QObject* target, Action action);
    void configProperty(bool updateWidth) override;

protected:
    void resolveStyle() override;
    QString baseImageName() const override;
    componentCheckboxType clickedMark(componentCheckboxType mark) const override;
    void sendAction() override;

private:
    QPointer<QObject> m_target;
    Action m_action;
};
