#pragma once

#include "ComponentInputProperty.h"
#include "ComponentTextField.h"
#include "InputParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"

#include <QLabel>
#include <QPainterPath>

class ComponentInput;

// Told of what happens in a text input; every method is optional.
class ComponentInputDelegate {
public:
    virtual ~ComponentInputDelegate() = default;
    virtual void componentInputDidResponderChanged(ComponentInput*) {}
    virtual void componentInputDidEndEditing(ComponentInput*) {}
    virtual void componentInputDidChanged(ComponentInput*) {}
    virtual void componentInputDidLeftIconClicked(ComponentInput*) {}
    virtual void componentInputDidCoverButtonClicked(ComponentInput*) {}
    virtual void componentInputEnterButtonClicked(ComponentInput*) {}
    // True when the delegate handled the command and the field must not act on it.
    virtual bool componentInputDoCommandBy(ComponentInput*, ComponentTextField*, TextEditingCommand) { return false; }
};

// The single-line text input: a field in a themed, rounded box with an optional prefix icon,
// suffix icon or suffix text, a clear button, a cover button for read-only use and an error tip.
class ComponentInput : public ComponentBaseXibView, public ComponentTextFieldDelegate {
    Q_OBJECT
public:
    explicit ComponentInput(QWidget* parent = nullptr);

    QWidget* contendBox = nullptr;
    QLabel* leftIconImg = nullptr;
    QLabel* rightIconImg = nullptr;
    ComponentTextField* inputField = nullptr;
    InputImageButton* fieldCoverBtn = nullptr;
    ComponentTextLabel* errorTipLabel = nullptr;
    InputImageButton* clearButton = nullptr;
    qreal contendBoxBottomConst = 0;
    qreal fieldLeftConst = 8;
    qreal fieldRightConst = 8;
    qreal rightImgRightConst = 8;
    ComponentTextLabel* placeLabel = nullptr;
    // Held weakly; an object that is also a ComponentInputDelegate.
    QPointer<QObject> delegate;
    bool removeEmojis = false;

    std::shared_ptr<ComponentInputProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentInputProperty> properties);

    void reloadData();
    void configProperty(bool unused) override;
    void uiThemeChanged() override;
    void setupUI();
    void refreshUI();
    void beginEditing();

    static QString removeEmojisFrom(const QString& text);
    static QString filterString(const QString& text, const QString& allowedChars);

    void clearAction();
    void coverBtnClicked();
    void controlTextDidBeginEditing();
    void controlTextDidChange();
    void controlTextDidEndEditing();
    bool control(ComponentTextField* control, TextEditingCommand command);
    void componentTextFieldDidResponderChanged(QLineEdit* textField) override;

    void mouseEntered() override;
    void mouseExited() override;
    void mouseUp(QMouseEvent* event) override;

    // The fill and border drawn for the record's current state.
    using Look = FieldLook;
    Look currentLook() const;
    // The box's outline in the view, corners swapped right to left.
    QPainterPath boxOutline() const;
    bool isEditing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setUp();
    void updateClearButtonState();
    void layoutParts();
    QRect boxRect() const;
    ComponentInputDelegate* inputDelegate() const;

    std::shared_ptr<ComponentInputProperty> m_properties;
    // The field's text after the last handled change: tells what a change inserted.
    QString m_lastText;
};
