/*
 * Runs a dialog window with a large progress ring, an optional text and an optional Cancel button,
 * shown as a sheet over a parent. The window and its parts are built at the first call of
 * window(), and set-up and refresh both go through it. setupUI picks the parts and the window's
 * size, layoutContent places them, and refreshUI hands the progress to the ring's own record. The
 * button, Escape and closing the window lead to the same action, which has to end the sheet itself
 * if it should go away.
 */
#include "ComponentProgressWindowController.h"

#include "theme/ComponentLibrary.h"

#include <QKeyEvent>

namespace {
constexpr int kWindowWidth = 320;
}

std::unique_ptr<ComponentProgressWindowController> ComponentProgressWindowController::windowController()
{
    return std::unique_ptr<ComponentProgressWindowController>(new ComponentProgressWindowController);
}

ComponentProgressWindowController::ComponentProgressWindowController()
    : m_properties(makeProgressProperty(ComponentSize::m, componentProgressType::circle,
                                        componentProgressSubType::circleWaiting))
{
}

ComponentProgressWindowController::~ComponentProgressWindowController()
{
    // The sheet ends while its window still exists. The filter is then removed, because m_window
    // is destroyed only after this body, when events must no longer reach this object's
    // eventFilter.
    m_sheet.end();
    if (m_window)
        m_window->removeEventFilter(this);
}

QWidget* ComponentProgressWindowController::window()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Dialog);
        m_window->resize(kWindowWidth, 212);
        m_window->setAutoFillBackground(true);
        progressView = new ComponentProgressBigCircle(m_window.get());
        infoLabel = new ComponentTextLabel(m_window.get());
        infoLabel->setAlignment(Qt::AlignCenter);
        closeButton = new ComponentButton(m_window.get());
        m_window->installEventFilter(this);
        // Set-up calls window() again. That is harmless only because m_window and all its children
        // exist by now, so the nested call just returns the pointer.
        windowDidLoad();
    }
    return m_window.get();
}

void ComponentProgressWindowController::windowDidLoad()
{
    setupUI();
    refreshUI();
}

void ComponentProgressWindowController::setProperties(std::shared_ptr<ComponentProgressProperty> properties)
{
    if (!assignProgressRecord(m_properties, std::move(properties)))
        return;
    setupUI();
    refreshUI();
}

// The argument is not used. Assigning the held record to itself resolves its style again and
// rebuilds the content.
void ComponentProgressWindowController::configProperty(bool) { setProperties(m_properties); }

void ComponentProgressWindowController::reloadData()
{
    setupUI();
    refreshUI();
}

void ComponentProgressWindowController::setupUI()
{
    // If the window does not exist yet, this call builds it and runs a complete nested set-up
    // before this one goes on.
    QWidget* w = window();
    ComponentLibrary* store = ComponentLibrary::shared();
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, store->getComponentColorFromKey("colorBg/popup"));
    w->setPalette(palette);
    infoLabel->setTextColor(store->getComponentColorFromKey("colorText/2"));
    infoLabel->setLabelFont(store->getFontFromKey("mac/body-s-regular"));
    const ComponentProgressProperty& p = *m_properties;
    // A cancel text that is present but empty still gives a button, whereas an empty title below
    // counts as no title.
    if (p.cancelString) {
        // Keeps a strip 40 high free for the button at the bottom, which layoutContent takes off
        // the space for the ring.
        progressBottomConst = 40;
        closeButton->setVisible(true);
        auto record = std::make_shared<ComponentButtonProperty>(componentButtonType::textGrayLow, ComponentSize::m,
                                                                ComponentState::normal, false, false, false, false,
                                                                *p.cancelString, std::nullopt, true, QString());
        closeButton->setProperties(record);
        // The callback holds a weak pointer, so a click after the controller is gone does nothing.
        const QPointer<ComponentProgressWindowController> self(this);
        closeButton->setTarget(this, [self](ComponentButton* sender) {
            if (self)
                self->contendButtonClick(sender);
        });
    } else {
        progressBottomConst = 0;
        closeButton->setVisible(false);
    }
    const int W = w->width();
    // A title adds 44 to the height in both sizes: 168 becomes 212, and 112 becomes 156.
    if (p.titleString && !p.titleString->isEmpty()) {
        infoLabel->setVisible(true);
        infoLabel->setStringValue(*p.titleString);
        w->resize(W, m_isMinSize ? 156 : 212);
    } else {
        infoLabel->setVisible(false);
        w->resize(W, m_isMinSize ? 112 : 168);
    }
    // The ring gets a new record whose progress is 0, so refreshUI has to follow each set-up to
    // bring the real value back.
    progressView->setProperties(
        makeProgressProperty(ComponentSize::m, componentProgressType::circle, p.progressSubType));
    progressWidthConst = m_isMinSize ? 24 : 80;
    progressView->indicatorWidthConst = progressWidthConst;
    layoutContent();
}

void ComponentProgressWindowController::layoutContent()
{
    const int W = m_window->width();
    const int H = m_window->height();
    const int ring = qRound(progressWidthConst);
    // isVisibleTo also answers for a window that is not shown yet, when isVisible would be false
    // and the text would get no room.
    const bool info = infoLabel->isVisibleTo(m_window.get());
    const int infoHeight = info ? qCeil(infoLabel->fittingSize().height()) : 0;
    // The ring centred in what the text and the button leave free.
    const int free = H - int(progressBottomConst) - (info ? infoHeight + 12 : 0);
    // With a height of 212, a button and a text 16 high, 144 is free, so an 80 ring starts at 32
    // and the text at 124.
    const int ringTop = qMax(0, (free - ring) / 2);
    progressView->setGeometry((W - ring) / 2, ringTop, ring, ring);
    // Called directly because setGeometry may send no resize event at this point, and the
    // indicator's side may have changed.
    progressView->layoutParts();
    if (info)
        infoLabel->setGeometry(16, ringTop + ring + 12, W - 32, infoHeight);
    if (!closeButton->isHidden()) {
        const ButtonPropertyInfo& style = *closeButton->properties()->propertyInfo;
        const int bw = qCeil(style.viewWidth), bh = qCeil(style.viewHeight);
        // Centred in the bottom strip of 40 and then raised by 4: a button 28 high in a window of
        // 212 starts at 174.
        closeButton->setGeometry((W - bw) / 2, H - 40 + (40 - bh) / 2 - 4, bw, bh);
    }
}

void ComponentProgressWindowController::refreshUI()
{
    // Makes sure the ring exists before it is used below.
    window();
    progressView->properties()->progress = m_properties->progress;
    progressView->refreshUI();
}

void ComponentProgressWindowController::setTarget(QObject* target, Action action)
{
    m_target = target;
    m_action = std::move(action);
}

// Does nothing until both a target and an action are set. The action receives the controller, not
// the target.
void ComponentProgressWindowController::contendButtonClick(ComponentButton*)
{
    if (m_target && m_action)
        m_action(this);
}

void ComponentProgressWindowController::beginSheet(QWidget* parent) { m_sheet.begin(window(), parent); }

void ComponentProgressWindowController::endSheet() { m_sheet.end(); }

bool ComponentProgressWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        // The window never goes away under a running task: closing it is Cancel when there
        // is a Cancel button, and nothing otherwise.
        const bool escape =
            event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (event->type() == QEvent::Close || escape) {
            // Ignoring the event tells Qt to keep the window open, and returning true keeps the
            // window's own handler from accepting it after all.
            event->ignore();
            if (m_properties->cancelString)
                contendButtonClick(closeButton);
            return true;
        }
        // Only the layout is redone here; the event still goes on to the window.
        if (event->type() == QEvent::Resize)
            layoutContent();
    }
    return QObject::eventFilter(watched, event);
}
