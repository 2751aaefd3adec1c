#pragma once

#include "ZQCustomStepperView.h"
#include "ZQCustomTextFields.h"
#include "tools/ZQDesignBase.h"

#include <limits>
#include <memory>

// The look a design wrapper last gave its inner control's background: what is painted there.
struct ZQLayerLook {
    QColor background = Qt::transparent;
    qreal borderWidth = 0;
    QColor borderColor = Qt::transparent;
    qreal cornerRadius = 0;
    bool operator==(const ZQLayerLook&) const = default;
};

// What the two design wrappers share: the inner control laid across the wrapper's width at
// `height`, centred vertically; hover that moves the state between normal and hover only while it
// is normal, hover or none; the inner control's editing reported onwards with the wrapper as the
// field, the focus state while it edits. Subclasses make the inner control and apply a state.
class ZQDesignFieldBase : public ZQDesignBaseView {
    Q_OBJECT
public:
    std::weak_ptr<ZQTextFieldDelegate> delegate;
    // The look last applied to the inner control's background.
    const ZQLayerLook& appliedLook() const { return m_look; }

protected:
    explicit ZQDesignFieldBase(QWidget* parent) : ZQDesignBaseView(parent) {}
    void resizeEvent(QResizeEvent* event) override;
    // The inner control, made by the subclass in setupSubviews(), and the line it types into.
    virtual QWidget* innerControl() const = 0;
    virtual QLineEdit* innerLine() const = 0;
    // Watches the inner line's focus: leaving it without an edit also ends the focus state.
    void watchInnerLine();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The one delegate object the inner control reports to; it passes everything on.
    std::shared_ptr<ZQTextFieldDelegate> innerDelegate();
    void hovered(ZQHoverAction action);
    void setState(ZQDesignTokenState next);
    void paintLook(QWidget* background, const ZQLayerLook& look);

private:
    class Forwarder;
    std::shared_ptr<ZQTextFieldDelegate> m_forwarder;
    ZQLayerLook m_look;
};

// A design-system text field over the app's custom text field.
class ZQDesignTextField : public ZQDesignFieldBase {
    Q_OBJECT
public:
    explicit ZQDesignTextField(QWidget* parent = nullptr) : ZQDesignFieldBase(parent) {}

    ZQCustomTextField* textField() const { return m_textField; }
    ZQDesignSize designSize = ZQDesignSize::size1;
    // Off: the border takes fixed colours by state and appearance instead of `borderColor`.
    bool useToken = true;

    void setupSubviews() override;
    void setupInitialState() override;
    QString backgroundToken(ZQDesignTokenState state) const override;
    void applyBackgroundToken(ZQDesignTokenState state) override;

protected:
    QWidget* innerControl() const override { return m_textField; }
    QLineEdit* innerLine() const override { return m_textField->textField(); }

private:
    ZQCustomTextField* m_textField = nullptr;
};

// A design-system stepper over the app's custom stepper. Its own limits and step are kept for
// the owner and not handed to the inner stepper.
class ZQDesignStepperView : public ZQDesignFieldBase {
    Q_OBJECT
public:
    explicit ZQDesignStepperView(QWidget* parent = nullptr) : ZQDesignFieldBase(parent) {}

    ZQCustomStepperView* stepperView() const { return m_stepper; }
    double minValue = std::numeric_limits<double>::min();
    double maxValue = std::numeric_limits<double>::max();
    double increment = 1;
    bool autorepeat = true;

    void setupSubviews() override;
    void setupInitialState() override;
    QString backgroundToken(ZQDesignTokenState state) const override;
    QString textToken(ZQDesignTokenState state) const override;
    void applyBackgroundToken(ZQDesignTokenState state) override;

protected:
    QWidget* innerControl() const override { return m_stepper; }
    QLineEdit* innerLine() const override { return m_stepper->textField(); }

private:
    ZQCustomStepperView* m_stepper = nullptr;
};
