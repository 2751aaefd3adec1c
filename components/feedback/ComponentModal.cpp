/*
 * Lays out a dialog panel and runs it as a sheet in a window it owns. Its show method has the
 * library measure the record, sizes the window to the result, moves the panel into it and begins
 * the sheet on the parent. The window's events pass through eventFilter, which turns closing and
 * Escape into a cancel click and keeps the panel as large as the window. Measuring and layout
 * share one text column and a fixed 124 around the text, so these must change together.
 */
#include "ComponentModal.h"

#include "theme/ComponentLibrary.h"

#include <QKeyEvent>

namespace {
constexpr qreal kModalWidth = 480;
constexpr qreal kTextTop = 52;

std::shared_ptr<ComponentButtonProperty> modalButton(componentButtonType type, const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, ComponentState::normal, false, false,
                                                     false, false, text, std::nullopt, true, QString());
}
}  // namespace

ComponentModalProperty::ComponentModalProperty(ComponentMessageType messageType, std::optional<QImage> image,
                                               QString text, QString subText)
    : messageType(messageType), image(std::move(image)), text(std::move(text)), subText(std::move(subText)),
      propertyInfo(std::make_shared<NotificationPropertyInfo>())
{
}

// Both columns end at 448: with an image the left edge is 16 + 432 - 396 = 52, without one 16 +
// 432 - 432 = 16.
MessageTextColumn ComponentModal::textColumn(bool hasImage)
{
    const qreal width = hasImage ? 396 : 432;
    return {width, 16 + 432 - width};
}

// layoutParts takes this sum of 124 off again: a text measured 40 high gives a viewHeight of 164,
// and the label gets 164 - 124 = 40.
void ComponentLibrary::configModalComponent(ComponentModalProperty& properties) const
{
    // The title block (52) above the text, 24 below it and the button row (48).
    configPanelStyle(*properties.propertyInfo, kModalWidth, properties.subText,
                     ComponentModal::textColumn(properties.image.has_value()).width, 52 + 24 + 48);
}

ComponentModal::ComponentModal(QWidget* parent)
    : ComponentBaseXibView(parent), cancelButtonProperty(modalButton(componentButtonType::default_, "Cancel")),
      confirmButtonProperty(modalButton(componentButtonType::primary, "OK")),
      m_window(std::make_unique<QWidget>(nullptr, Qt::Dialog)),
      m_properties(std::make_shared<ComponentModalProperty>(ComponentMessageType::info, std::nullopt, QString(),
                                                            QString()))
{
    contendView = new QWidget(contentView);
    iconImage = new FeedbackImageView(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    subTitleLabel = new WrappedTextLabel(contentView);
    cancelButton = new ComponentButton(contentView);
    confirmButton = new ComponentButton(contentView);
    cancelButton->setTarget(this, [this](ComponentButton* sender) { cancelButtonClick(sender); });
    confirmButton->setTarget(this, [this](ComponentButton* sender) { confirmButtonClick(sender); });
    m_window->installEventFilter(this);
    resize(int(kModalWidth), 124);
}

// The modal can be a Qt child of the window it owns. Members are destroyed after this body, and a
// window still holding the modal would then delete it a second time.
ComponentModal::~ComponentModal()
{
    // Ended while the window it was begun with still exists.
    m_sheet.end();
    m_window->removeEventFilter(this);
    // Out of the window before the window goes.
    if (parentWidget() == m_window.get())
        setParent(nullptr);
}

void ComponentModal::setProperties(std::shared_ptr<ComponentModalProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configModalComponent(*m_properties);
    setupUI();
}

void ComponentModal::setupUI()
{
    const ComponentModalProperty& p = *m_properties;
    const NotificationPropertyInfo& info = *p.propertyInfo;
    // The button record outlives a single show, so the type is set back first; otherwise an info
    // message after an error would keep the danger style.
    confirmButtonProperty->type = componentButtonType::primary;
    if (p.messageType == ComponentMessageType::error)
        confirmButtonProperty->type = componentButtonType::danger;
    const std::optional<QImage> icon = panelIcon(p.messageType, p.image);
    iconImage->setImage(icon);
    iconImage->setVisible(icon.has_value());
    titleLabel->setStringValue(p.text);
    subTitleLabel->setText(p.subText);
    cancelButton->setProperties(cancelButtonProperty);
    confirmButton->setProperties(confirmButtonProperty);
    titleLabelLeftConst = icon ? 52 : 16;
    titleLabelWidthConst = icon ? 396 : 432;
    cancelButtonWidthConst = cancelButtonProperty->propertyInfo->viewWidth;
    confirmButtonWidthConst = confirmButtonProperty->propertyInfo->viewWidth;
    applyPanelText(titleLabel, subTitleLabel, info);
    // The panel's own fill: the modal is the sheet window's whole content.
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, info.color_nor);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    layoutParts();
}

void ComponentModal::layoutParts()
{
    const ComponentModalProperty& p = *m_properties;
    const int W = width();
    const int H = height();
    contendView->setGeometry(rect());
    iconImage->setGeometry(16, 24, 24, 24);
    titleLabel->setGeometry(qRound(titleLabelLeftConst), 24, qRound(titleLabelWidthConst), 24);
    // The same test on the image as in configModalComponent, since another width would wrap the
    // text differently from the measured height.
    const MessageTextColumn column = textColumn(p.image.has_value());
    subLabelHeightConst = qMax<qreal>(0, p.propertyInfo->viewHeight - 124);
    subTitleLabel->setGeometry(qRound(column.left), int(kTextTop), qRound(column.width), qCeil(subLabelHeightConst));
    const int buttonHeight = qCeil(confirmButtonProperty->propertyInfo->viewHeight);
    // Both buttons share this top, taken from the confirm button's height. At W 480, with OK 60
    // and Cancel 70 wide, OK starts at 480 - 16 - 60 = 404 and Cancel at 404 - 8 - 70 = 326.
    const int y = H - 16 - buttonHeight;
    const int confirmW = qCeil(confirmButtonWidthConst), cancelW = qCeil(cancelButtonWidthConst);
    confirmButton->setGeometry(W - 16 - confirmW, y, confirmW, buttonHeight);
    cancelButton->setGeometry(W - 16 - confirmW - 8 - cancelW, y, cancelW,
                              qCeil(cancelButtonProperty->propertyInfo->viewHeight));
}

void ComponentModal::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    layoutParts();
}

// The sender is not used, so eventFilter can call this for Escape and closing too.
void ComponentModal::cancelButtonClick(ComponentButton*) { m_sheet.end(); }

void ComponentModal::confirmButtonClick(ComponentButton*) {}

void ComponentModal::show(std::shared_ptr<ComponentModalProperty> properties, QWidget* parentWindow)
{
    // A null record is ignored here, and the previous one is shown again. Measuring has to come
    // before the height is read below.
    setProperties(std::move(properties));
    const QSize size(int(kModalWidth), qCeil(m_properties->propertyInfo->viewHeight));
    m_window->resize(size);
    // Reparenting hides the panel, so it is shown again afterwards, through the base class by name
    // because this class's show hides that one.
    setParent(m_window.get());
    setGeometry(QRect(QPoint(0, 0), size));
    QWidget::show();
    if (!parentWindow)
        return;
    m_sheet.begin(m_window.get(), parentWindow);
    const QPointer<ComponentModal> self(this);
    // Fits the panel to the window again 100 ms after the sheet began, in case the window's size
    // differs by then. The weak pointer covers a modal deleted before that.
    m_refit = std::make_unique<orlo::DelayedTask>(100, [self] {
        if (self && self->m_window)
            self->setGeometry(self->m_window->rect());
    });
}

bool ComponentModal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get()) {
        // Escape and the window manager's close are the Cancel button: the sheet ends with them.
        if (event->type() == QEvent::Close) {
            // An ignored close event keeps Qt from hiding the window itself; ending the sheet is
            // left to the cancel click.
            event->ignore();
            cancelButtonClick(cancelButton);
            return true;
        }
        // The type is tested first because the cast is valid for key events only.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelButtonClick(cancelButton);
            return true;
        }
        // There is no return here, so the window still handles its own resize. The parent test
        // leaves a modal that sits in another host alone.
        if (event->type() == QEvent::Resize && parentWidget() == m_window.get())
            setGeometry(m_window->rect());
    }
    return ComponentBaseXibView::eventFilter(watched, event);
}
