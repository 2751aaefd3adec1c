/*
 * Shows a button that asks the owner to send a code and then counts down a minute before it can be
 * pressed again. A press only calls sendAction; the owner begins the wait with countdownStart().
 * The count's values reach the button through a queued deliver(), which relabels it and at zero
 * hands over to recoverStatus(). Both applyStatus() and deliver() report the status through
 * runStatusDidChange.
 */
#include "members/signup/ZQVerificationCodeSendView.h"

#include "account/ZQCountdownViewModel.h"
#include "shell/AppLocalizedString.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"

#include <QResizeEvent>

namespace {

// A new object for each status, so nothing set on the last one, such as isDisabled, carries over.
std::shared_ptr<ComponentButtonProperty> freshProperty(componentButtonType type)
{
    return std::make_shared<ComponentButtonProperty>(type, ComponentSize::xs, ComponentState::normal, false, false,
                                                     false, false, std::nullopt, std::nullopt, true, QString());
}

}  // namespace

ZQVerificationCodeSendView::ZQVerificationCodeSendView(QWidget* parent) : QWidget(parent)
{
    resize(40, 28);
    sendButton();
    initStatus();
}

ZQVerificationCodeSendView::~ZQVerificationCodeSendView()
{
    cancelTimer();
    // Deleted here because QObject would delete this child only after the view's own members are
    // gone.
    delete m_countdownViewM.data();
}

ComponentButton* ZQVerificationCodeSendView::sendButton()
{
    if (!m_button) {
        m_button = new ComponentButton(this);
        m_button->setObjectName(QStringLiteral("codeSendButton"));
        m_button->setProperties(freshProperty(componentButtonType::gray));
        m_button->setTarget(this, [this](ComponentButton*) { buttonClick(); });
        m_button->setGeometry(rect());
    }
    return m_button;
}

void ZQVerificationCodeSendView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    sendButton()->setGeometry(rect());
}

void ZQVerificationCodeSendView::buttonClick()
{
    // A disabled button reports no click; the flag guards a press that races a tick.
    if (sendButton()->properties()->isDisabled)
        return;
    if (sendAction)
        sendAction();
}

void ZQVerificationCodeSendView::cancelTimer()
{
    if (m_countdownViewM)
        m_countdownViewM->cancel();
}

void ZQVerificationCodeSendView::applyStatus(ZQVerificationCodeSendRunStatus status, bool primary, const QString& key)
{
    // Stopped first, so that a deliver() still queued finds no ticking model and cannot write
    // seconds over the new label.
    cancelTimer();
    m_isRuning = false;
    m_runStatus = status;
    ComponentButton* button = sendButton();
    button->setProperties(freshProperty(primary ? componentButtonType::primary : componentButtonType::gray));
    button->properties()->buttonText = appLocalizedString(key);
    button->reloadData();
    if (runStatusDidChange)
        runStatusDidChange(m_runStatus);
}

void ZQVerificationCodeSendView::initStatus()
{
    applyStatus(ZQVerificationCodeSendRunStatus::initial, false, QStringLiteral("Send"));
}

void ZQVerificationCodeSendView::recoverStatus()
{
    applyStatus(ZQVerificationCodeSendRunStatus::resend, true, QStringLiteral("Resend"));
}

// Stops the count without touching the button or reporting a status: a button at "42 s" stays
// disabled until another status is applied.
void ZQVerificationCodeSendView::clearData()
{
    cancelTimer();
    m_isRuning = false;
}

void ZQVerificationCodeSendView::countdownStart()
{
    // The first deliver() sets this flag, not this method, so a second call before then replaces
    // the model and starts again at 60.
    if (m_isRuning)
        return;
    cancelTimer();
    delete m_countdownViewM.data();
    auto* model = new ZQCountdownViewModel(this);
    model->setTimeRemaining(60);
    model->setTickInterval(m_tickInterval);
    m_countdownViewM = model;
    // Every value reaches the button in a later pass of the event loop, the first one too; the
    // button reads the current model's value then, so a replaced model's values change nothing.
    QPointer<ZQVerificationCodeSendView> view = this;
    connect(model, &ZQCountdownViewModel::timeRemainingChanged, this, [this](int) { deliver(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [view] { if (view) view->deliver(); }, Qt::QueuedConnection);
    // Has to come before the queued deliver() runs, which returns early for a model that is not
    // ticking and would leave the 60 unshown.
    model->start();
}

void ZQVerificationCodeSendView::deliver()
{
    if (!m_countdownViewM) {
        recoverStatus();
        return;
    }
    const int seconds = m_countdownViewM->timeRemaining();
    if (!m_countdownViewM->isTicking())
        return;  // stopped by the owner: the button keeps what it shows
    // Reached only if the model still reports ticking at 0. In steps of one the labels run from
    // "60 s" to "1 s", then Resend.
    if (seconds <= 0) {
        recoverStatus();
        return;
    }
    m_isRuning = true;
    m_runStatus = ZQVerificationCodeSendRunStatus::running;
    ComponentButton* button = sendButton();
    button->setProperties(freshProperty(componentButtonType::gray));
    button->properties()->buttonText = QString::number(seconds) + QStringLiteral(" s");
    button->properties()->state = ComponentState::normal;
    button->properties()->isDisabled = true;
    button->reloadData();
    // Called for each value shown, not just the first, so a handler must bear repeated running
    // reports.
    if (runStatusDidChange)
        runStatusDidChange(m_runStatus);
}
