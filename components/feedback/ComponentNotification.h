#pragma once

#include "ComponentMessage.h"
#include "FeedbackParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentShadowInfo.h"
#include "base/ComponentTextLabel.h"
#include "controls/ComponentButton.h"
#include "inputs/InputParts.h"

// Style of the notification card and of the modal dialog.
class NotificationPropertyInfo : public ComponentPropertyInfo {
public:
    std::optional<QColor> subTextColor;
    std::optional<QFont> subTextFont;
};

class ComponentNotificationProperty {
public:
    ComponentNotificationProperty(ComponentMessageType messageType, std::optional<QImage> image, QString text,
                                  QString subText, std::shared_ptr<ComponentButtonProperty> firstButtonProperty,
                                  std::shared_ptr<ComponentButtonProperty> secondButtonProperty);

    ComponentMessageType messageType;
    // The picture of the kinds without an icon; also chooses the width the text is measured at.
    std::optional<QImage> image;
    QString text;
    QString subText;
    std::shared_ptr<ComponentButtonProperty> firstButtonProperty;
    std::shared_ptr<ComponentButtonProperty> secondButtonProperty;
    std::shared_ptr<NotificationPropertyInfo> propertyInfo;
};

// The width a card's or modal's message text is measured and laid out at, and where it starts
// so that its right edge keeps the panel's right margin.
struct MessageTextColumn {
    qreal width;
    qreal left;
};

// What the card and the modal share: the style steps (no border, the pop-up fill, radius/m, the
// title and text colours and fonts, a height of the text measured at the column's width plus
// the panel's own parts), the icon (the kind's, else the record's picture for text and
// progress), and the fonts and colours of the two texts.
void configPanelStyle(NotificationPropertyInfo& info, qreal viewWidth, const QString& subText, qreal textWidth,
                      qreal chrome);
std::optional<QImage> panelIcon(ComponentMessageType type, const std::optional<QImage>& image);
void applyPanelText(ComponentTextLabel* title, WrappedTextLabel* text, const NotificationPropertyInfo& info);

// The notification card: 360 wide with a soft shadow, a kind icon or picture, a title, the
// wrapped message text, up to two action buttons given by the host and a close button. It
// computes the height its text needs; the host places it, wires its buttons and removes it.
class ComponentNotification : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentNotification(QWidget* parent = nullptr);
    ~ComponentNotification() override;

    InputBox* contendBox = nullptr;
    FeedbackImageView* iconImage = nullptr;
    ComponentButton* closeButton = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    WrappedTextLabel* subTitleLabel = nullptr;
    ComponentButton* firstButton = nullptr;
    ComponentButton* secondButton = nullptr;
    qreal titleLabelLeftConst = 16;
    qreal titleLabelWidthConst = 328;

    std::shared_ptr<ComponentShadowInfo> shadowInfo() const { return m_shadowInfo; }
    void setShadowInfo(std::shared_ptr<ComponentShadowInfo> info);

    std::shared_ptr<ComponentNotificationProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentNotificationProperty> properties);

    void setupUI();
    void refreshUI() {}
    void reloadData() {}
    void uiThemeChanged() override;

    static MessageTextColumn textColumn(bool hasImage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    std::shared_ptr<ComponentNotificationProperty> m_properties;
    std::shared_ptr<ComponentShadowInfo> m_shadowInfo;
};
