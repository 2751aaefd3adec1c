/*
 * Asks the user for a rating when one is due and sends each answer on its way. The static entry
 * point creates a controller on the heap, and `loadWindow` builds the controls that the later
 * steps fill with targets, texts and colours. The answers and the close button all end in `close`,
 * which closes the window and then runs `closeBlock`; for a controller made here, that block
 * schedules its deletion. An action must therefore do its own work before it calls `close`.
 */
#include "userfeedback/ZQRateWindowController.h"

#include "userfeedback/AppRatingManager.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQTools.h"
#include "widgets/base/ZQBaseWindow.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Makes a fresh object per call, because `updateUILanguage` later writes a different text through
// each button's properties.
std::shared_ptr<ComponentButtonProperty> buttonLook(componentButtonType type, ComponentSize size, bool onlyIcon,
                                                    bool leftIcon, std::optional<QImage> icon)
{
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, onlyIcon, leftIcon, false,
                                                     std::nullopt, std::move(icon), true, QString());
}

// A speech bubble in the accent colour, before the contact answer.
QImage contactIcon()
{
    // At a pixel ratio of 2 the 32 by 32 pixels become a 16 by 16 drawing area, so the bubble runs
    // from (2, 3) to (14, 11.5) and its tail ends at (4, 14). The fill is needed because a new
    // QImage starts with undefined pixels.
    QImage image(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorPrimary/base")), 1.4));
    painter.drawRoundedRect(QRectF(2, 3, 12, 8.5), 2.5, 2.5);
    painter.drawLine(QPointF(5, 11.5), QPointF(4, 14));
    return image;
}

}  // namespace

ZQRateWindowController::ZQRateWindowController() = default;

void ZQRateWindowController::showIfRequestDue()
{
    // Runs before the check for an open window, so the rating manager is asked even while one is
    // showing.
    if (!AppRatingManager::shared().requestReviewIfAppropriate())
        return;
    // One window at a time; it goes when it closes.
    static QPointer<ZQRateWindowController> shown;
    // The QPointer turns null by itself once the controller is destroyed, which lets a later
    // request open a new window. Until the deferred deletion has run, a call still returns here.
    if (shown)
        return;
    shown = new ZQRateWindowController;
    // Deletion is deferred because `close` is still running on this controller, usually inside a
    // callback of one of its own buttons.
    shown->closeBlock = [](ZQRateWindowController* controller) { controller->deleteLater(); };
    shown->showWindow();
}

QWidget* ZQRateWindowController::loadWindow()
{
    // No title-bar buttons: the window's own close button and its answers end it.
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The name must match the selector in `updateUIThemeColor`, or the window gets no background
    // colour. WA_StyledBackground makes a QWidget subclass paint the background its style sheet
    // sets.
    window->setObjectName(QStringLiteral("ZQRateWindow"));
    window->setAttribute(Qt::WA_StyledBackground);
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 12, 12, 24);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->addStretch();
    closeButton = new ComponentButton(content);
    closeButton->setProperties(buttonLook(componentButtonType::textGray, ComponentSize::xxs, true, false,
                                          ComponentLibrary::shared()->image(QStringLiteral("component_close"))));
    top->addWidget(closeButton);
    column->addLayout(top);
    imageView = new QLabel(content);
    imageView->setAlignment(Qt::AlignCenter);
    column->addWidget(imageView);
    titleLabel = new QLabel(content);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    reviewButton = new ComponentButton(content);
    reviewButton->setProperties(buttonLook(componentButtonType::primary, ComponentSize::l, false, false, std::nullopt));
    feekbackButton = new ComponentButton(content);
    feekbackButton->setProperties(buttonLook(componentButtonType::secondary, ComponentSize::l, false, false, std::nullopt));
    contactButton = new ComponentButton(content);
    contactButton->setProperties(buttonLook(componentButtonType::linkAccent, ComponentSize::l, false, true, std::nullopt));
    // The icon goes in through `propertyInfo`, not through the icon argument, which is empty here.
    // The info object has to exist before the next line writes through it.
    contactButton->properties()->propertyInfo = std::make_shared<ButtonPropertyInfo>();
    contactButton->properties()->propertyInfo->leftIcon_nor = contactIcon();
    for (ComponentButton* button : {reviewButton, feekbackButton, contactButton}) {
        button->setMinimumWidth(260);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->setContentsMargins(24, 12, 12, 24);
    window->resize(360, 300);
    return window;
}

void ZQRateWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    titleLabel->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/title-m-medium")));
    // Each lambda ignores the button it is handed and calls the public action, so calling an
    // action directly has the same effect as a click.
    reviewButton->setTarget(this, [this](ComponentButton*) { rateUsAction(); });
    feekbackButton->setTarget(this, [this](ComponentButton*) { feedBackAction(); });
    contactButton->setTarget(this, [this](ComponentButton*) { contactAction(); });
    closeButton->setTarget(this, [this](ComponentButton*) { closeAction(); });
}

void ZQRateWindowController::showWindow()
{
    QWidget* shown = window();
    // On a window that is already visible `show` changes nothing; `raise` and `activateWindow`
    // then bring it forward.
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void ZQRateWindowController::updateUILanguage()
{
    // `titleLabel` stays null until `loadWindow` has run. The buttons are made in the same
    // function, so this one test covers them too.
    if (!titleLabel)
        return;
    titleLabel->setText(appLocalizedString(QStringLiteral("How do you feel after using it for a while?")));
    const std::pair<ComponentButton*, const char*> texts[] = {{reviewButton, "Love it? Leave a review"},
                                                              {feekbackButton, "Not Satisfied"},
                                                              {contactButton, "Contact support for help"}};
    // The English texts serve as lookup keys and are translated anew on each call. `reloadData`
    // comes after the write so that the button can take up the new text.
    for (const auto& [button, text] : texts) {
        button->properties()->buttonText = appLocalizedString(QString::fromLatin1(text));
        button->reloadData();
    }
}

void ZQRateWindowController::updateUIThemeColor()
{
    if (!titleLabel)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    // The name in the selector keeps the background off the child widgets. HexArgb keeps the
    // colour's alpha, so opaque white is written as #ffffffff.
    window()->setStyleSheet(QStringLiteral("QWidget#ZQRateWindow { background: %1; }")
                                .arg(library->getComponentColorFromKey(QStringLiteral("colorBg/popup")).name(QColor::HexArgb)));
    titleLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                                  .arg(library->getComponentColorFromKey(QStringLiteral("colorText/1")).name(QColor::HexArgb)));
}

void ZQRateWindowController::rateUsAction()
{
    ZQTools::rateUs();
    close();
}

void ZQRateWindowController::feedBackAction()
{
    ZQUserFeekbackWindowController& feedback = ZQUserFeekbackWindowController::shared();
    // Passes the translated text, not the key, and sets it before the window is shown. The
    // feedback controller is a shared instance, so it does not depend on this one, which `close`
    // may give up.
    feedback.typeString = appLocalizedString(QStringLiteral("Feedback"));
    feedback.showWindow();
    close();
}

void ZQRateWindowController::contactAction()
{
    feedBackAction();
}

void ZQRateWindowController::closeAction()
{
    close();
}

// Without a loaded window there is nothing to close, but `closeBlock` still runs.
void ZQRateWindowController::close()
{
    if (isWindowLoaded())
        window()->close();
    // Runs a local copy, so the callable stays alive even if the block replaces `closeBlock` or
    // destroys the controller. An empty block is skipped.
    if (const auto block = closeBlock)
        block(this);
}
