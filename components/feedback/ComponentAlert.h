#pragma once

#include "ComponentMessage.h"
#include "FeedbackParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentTextLabel.h"
#include "controls/ComponentButton.h"
#include "inputs/InputParts.h"

class ComponentAlert;

class AlertPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> lineBorderColor;
    QFont subTextFont = ComponentPropertyInfo::systemFont(14);
};

class ComponentAlertProperty {
public:
    ComponentAlertProperty(ComponentMessageType messageType, bool banner, std::optional<QString> title,
                           std::optional<QString> subTitle, std::optional<QImage> iconImage, qreal iconImageWidth,
                           std::optional<QString> detailButtonString, std::optional<QString> cancelButtonString,
                           std::optional<QImage> closeIcon);

    ComponentMessageType messageType;
    bool banner;
    std::optional<QString> title;
    std::optional<QString> subTitle;
    std::optional<QImage> iconImage;
    qreal iconImageWidth;
    std::optional<QString> detailButtonString;
    std::optional<QString> cancelButtonString;
    // Present: the close button shows (the library's cross is drawn, not this image).
    std::optional<QImage> closeIcon;
    std::shared_ptr<AlertPropertyInfo> propertyInfo;
};

// Told of the alert's button presses; both methods are optional.
class ComponentAlertDelegate {
public:
    virtual ~ComponentAlertDelegate() = default;
    // Index 1 is the detail button, 0 the cancel button.
    virtual void componentAlertDidButtonClick(ComponentAlert*, int /*buttonIndex*/) {}
    virtual void componentAlertDidCloseButtonClick(ComponentAlert*) {}
};

// The inline alert: a box coloured by the kind of message with a kind icon, an optional title,
// the message text, up to two text buttons on the right and an optional close button. A banner
// is a bordered rounded box, otherwise a flat bar with a separator line. It computes the height
// it needs in every layout pass and can place itself across the top of a host view.
class ComponentAlert : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentAlert(QWidget* parent = nullptr);
    ~ComponentAlert() override;

    InputBox* contendBox = nullptr;
    QWidget* sepLineView = nullptr;
    FeedbackImageView* iconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    WrappedTextLabel* subTitleLabel = nullptr;
    ComponentButton* detailButton = nullptr;
    ComponentButton* cancelButton = nullptr;
    ComponentButton* closeButton = nullptr;

    // The layout constants: left offsets from the left edge, bottom offsets from the bottom edge
    // (y up), top offsets from the top edge, right offsets from the right edge; the cancel
    // button's right constant is the x of its left edge.
    qreal iconImageLeftConst = 0, iconImageBottomConst = 0, iconImageWidthConst = 16;
    qreal titleLabelLeftConst = 0, titleLabelBottomConst = 0, titleLabelWidthConst = 0, titleLabelHeightConst = 0;
    qreal subTitleLabelLeftConst = 0, subTitleLabelBottomConst = 0, subTitleLabelWidthConst = 0,
          subTitleLabelHeightConst = 0;
    qreal closeTopConst = 0, closeRightConst = 0;
    qreal detailTopConst = 0, detailRightConst = 0, detailWidthConst = 0, detailHeightConst = 0;
    qreal cancelRightConst = 0, cancelWidthConst = 0, cancelHeightConst = 0, cancelTopConst = 0;

    // Held weakly; an object that is also a ComponentAlertDelegate.
    QPointer<QObject> delegate;

    std::shared_ptr<ComponentAlertProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentAlertProperty> properties);

    void setupUI();
    void refreshUI();
    void configSubViewsUI();
    void buttonClicked(ComponentButton* sender);
    void reloadData();
    // Places the alert as a strip along the top of the host, following the host's width.
    void showInView(QWidget* host);
    void uiThemeChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyGeometry();
    ComponentAlertDelegate* alertDelegate() const;

    std::shared_ptr<ComponentAlertProperty> m_properties;
    bool m_inLayout = false;
    std::unique_ptr<orlo::DelayedTask> m_relayout;
    QPointer<QWidget> m_host;
};
