#pragma once

#include "ComponentProgressCircle.h"
#include "FeedbackParts.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentPropertyInfo.h"
#include "base/ComponentTextLabel.h"
#include "inputs/InputParts.h"

#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

// Kinds of message, shared by the message, the alert, the notification card and the modal.
enum class ComponentMessageType : int { info = 0, success = 1, warning = 2, error = 3, text = 4, progress = 5 };
std::optional<ComponentMessageType> componentMessageTypeFromRaw(int raw);
// The library's icon of a kind; none for text and progress.
std::optional<QImage> messageTypeIcon(ComponentMessageType type);

class MessagePropertyInfo : public ComponentPropertyInfo {};

class ComponentMessageProperty {
public:
    ComponentMessageProperty(ComponentMessageType messageType, std::optional<QString> title, double progress);

    ComponentMessageType messageType;
    std::optional<QString> title;
    std::optional<double> progress;
    std::shared_ptr<MessagePropertyInfo> propertyInfo;
};

// The transient message: a small dark box with a kind icon or a progress circle and a one-line
// title, laid over a host view, faded in, and faded out and removed by itself after the number
// of seconds the host chose. The host sizes and places it from the record's resolved size.
class ComponentMessage : public ComponentBaseXibView {
    Q_OBJECT
public:
    explicit ComponentMessage(QWidget* parent = nullptr);
    ~ComponentMessage() override;

    InputBox* contendBox = nullptr;
    FeedbackImageView* iconImage = nullptr;
    ComponentTextLabel* titleLabel = nullptr;
    ComponentProgressCircle* progressItem = nullptr;
    qreal labelLeftConst = 16;

    std::shared_ptr<ComponentMessageProperty> properties() const { return m_properties; }
    void setProperties(std::shared_ptr<ComponentMessageProperty> properties);

    void setupUI();
    void refreshUI() {}
    void reloadData() { setupUI(); }
    void configProperty(bool updateWidth) override;
    void uiThemeChanged() override;

    // Adds the message to the host at full opacity; with a positive number of seconds it hides
    // itself that long after the last show.
    void showSelf(QWidget* inView, double autoHideSeconde);
    // Fades out over 0.3 seconds and then leaves the host.
    void autoHideAction();

    bool hasPendingHide() const { return m_autoHideWorkItem && m_autoHideWorkItem->isPending(); }
    bool isFading() const;
    qreal opacity() const;

    static constexpr int kFadeMilliseconds = 300;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void fadeTo(qreal opacity, std::function<void()> finished);

    std::shared_ptr<ComponentMessageProperty> m_properties;
    std::unique_ptr<orlo::DelayedTask> m_autoHideWorkItem;
    QGraphicsOpacityEffect* m_effect = nullptr;
    QPointer<QPropertyAnimation> m_fade;
};
