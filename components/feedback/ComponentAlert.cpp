/*
 * Lays out and shows a message bar with an icon, title, subtitle and up to three buttons. A record
 * is first resolved into colours and fonts, then setupUI decides which parts are visible, and
 * refreshUI fills them and starts the layout. The layout turns the current size into position
 * constants, which applyGeometry converts to frames, and stores the height it needs in the record.
 * showInView uses that height to place the bar at the top of a host, and an event filter keeps its
 * width equal to the host's. Clicks go to the delegate.
 */
#include "ComponentAlert.h"

#include "theme/ComponentLibrary.h"

#include <QEvent>

namespace {

// A button record of the alert: normal, enabled, no icons, text only.
std::shared_ptr<ComponentButtonProperty> buttonRecord(componentButtonType type, ComponentSize size,
                                                      const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, false, false, false,
                                                     text, std::nullopt, false, QString());
}

// Gives the button a record and resolves it; the button redraws in a later pass.
QSizeF assign(ComponentButton* button, const std::shared_ptr<ComponentButtonProperty>& record)
{
    button->setProperties(record);
    // Read straight after setProperties, so the layout relies on the button having resolved its
    // size by then.
    return QSizeF(record->propertyInfo->viewWidth, record->propertyInfo->viewHeight);
}

// A missing text and an empty one count the same: both hide the part.
bool isEmpty(const std::optional<QString>& text) { return !text || text->isEmpty(); }

}  // namespace

ComponentAlertProperty::ComponentAlertProperty(ComponentMessageType messageType, bool banner,
                                               std::optional<QString> title, std::optional<QString> subTitle,
                                               std::optional<QImage> iconImage, qreal iconImageWidth,
                                               std::optional<QString> detailButtonString,
                                               std::optional<QString> cancelButtonString,
                                               std::optional<QImage> closeIcon)
    : messageType(messageType), banner(banner), title(std::move(title)), subTitle(std::move(subTitle)),
      iconImage(std::move(iconImage)), iconImageWidth(iconImageWidth),
      detailButtonString(std::move(detailButtonString)), cancelButtonString(std::move(cancelButtonString)),
      closeIcon(std::move(closeIcon)), propertyInfo(std::make_shared<AlertPropertyInfo>())
{
}

void ComponentLibrary::configAlertComponent(ComponentAlertProperty& properties) const
{
    AlertPropertyInfo& info = *properties.propertyInfo;
    // These are the info colours; a type without a case of its own below keeps them.
    QString background = "colorAlert/bg-info", border = "colorPrimary/border1", separator = "colorPrimary/border2";
    switch (properties.messageType) {
    case ComponentMessageType::success:
        background = "colorAlert/bg-success", border = "colorSuccess/border1", separator = "colorSuccess/border2";
        break;
    case ComponentMessageType::warning:
        background = "colorAlert/bg-warning", border = "colorWarning/border1", separator = "colorWarning/border2";
        break;
    case ComponentMessageType::error:
        background = "colorAlert/bg-error", border = "colorError/border1", separator = "colorError/border2";
        break;
    default: break;
    }
    info.color_nor = getComponentColorFromKey(background);
    info.borderColor_nor = getComponentColorFromKey(border);
    // A banner is a bordered box with round corners. Otherwise the alert is a flat strip, and
    // setupUI shows the separator line at its bottom instead.
    if (properties.banner) {
        info.borderWidth = 1;
        info.cornerRadius = numberFromKey("radius/xs").value_or(4);
    } else {
        info.borderWidth = 0;
        info.cornerRadius = 0;
    }
    info.lineBorderColor = getComponentColorFromKey(separator);
    info.textColor = getComponentColorFromKey("colorText/1");
    if (auto font = getValidFontFromKey("mac/body-m-medium"))
        info.textFont = *font;
    if (auto font = getValidFontFromKey("mac/body-s-regular"))
        info.subTextFont = *font;
    // Only an error gets a width from its text: a subtitle 200 wide gives 200 + 4 + 36 + 36 = 276.
    // The other types leave viewWidth as it was.
    if (properties.messageType == ComponentMessageType::error)
        info.viewWidth =
            sizeOfString(properties.subTitle.value_or(QString()), info.subTextFont, 500, 0, 0).width() + 4 + 36 + 36;
}

ComponentAlert::ComponentAlert(QWidget* parent)
    : ComponentBaseXibView(parent),
      m_properties(std::make_shared<ComponentAlertProperty>(ComponentMessageType::info, true, std::nullopt,
                                                            std::nullopt, std::nullopt, 16, std::nullopt,
                                                            std::nullopt, ComponentLibrary::shared()->image(
                                                                              "component_close")))
{
    // Created first so that it lies beneath its siblings; Qt stacks later children above earlier
    // ones.
    contendBox = new InputBox(contentView);
    sepLineView = new QWidget(contentView);
    sepLineView->setAutoFillBackground(true);
    iconImage = new FeedbackImageView(contentView);
    titleLabel = new ComponentTextLabel(contentView);
    titleLabel->setLineBreakMode(LineBreakMode::byClipping);
    subTitleLabel = new WrappedTextLabel(contentView);
    detailButton = new ComponentButton(contentView);
    cancelButton = new ComponentButton(contentView);
    closeButton = new ComponentButton(contentView);
    // The layout works from the current width and height, so the view starts with a usable size.
    resize(480, 48);
}

// Ends the watch that showInView began, before the rest of the alert is torn down.
ComponentAlert::~ComponentAlert()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

// Gives null when no delegate is set or when the object does not implement the interface;
// buttonClicked then drops the click.
ComponentAlertDelegate* ComponentAlert::alertDelegate() const
{
    return dynamic_cast<ComponentAlertDelegate*>(delegate.data());
}

void ComponentAlert::setProperties(std::shared_ptr<ComponentAlertProperty> properties)
{
    if (!properties)
        return;
    m_properties = std::move(properties);
    ComponentLibrary::shared()->configAlertComponent(*m_properties);
    // Must run before refreshUI: the layout asks which of the title and the cancel button are
    // hidden and takes a different branch for each.
    setupUI();
    refreshUI();
}

void ComponentAlert::uiThemeChanged()
{
    ComponentLibrary::shared()->configAlertComponent(*m_properties);
    setupUI();
    refreshUI();
}

// Leaves visibility as setupUI last set it. If the title or the cancel text appears or goes away,
// pass the record to setProperties instead.
void ComponentAlert::reloadData()
{
    ComponentLibrary::shared()->configAlertComponent(*m_properties);
    refreshUI();
}

void ComponentAlert::setupUI()
{
    sepLineView->setVisible(!m_properties->banner);
    titleLabel->setVisible(!isEmpty(m_properties->title));
    cancelButton->setVisible(!isEmpty(m_properties->cancelButtonString));
    // Shown again for each new record; the layout hides it when it has no room.
    subTitleLabel->setVisible(true);
}

void ComponentAlert::refreshUI()
{
    const ComponentAlertProperty& p = *m_properties;
    const AlertPropertyInfo& info = *p.propertyInfo;
    styleBox(contendBox, info);
    if (info.lineBorderColor) {
        QPalette palette = sepLineView->palette();
        palette.setColor(QPalette::Window, *info.lineBorderColor);
        sepLineView->setPalette(palette);
    }
    titleLabel->setLabelFont(info.textFont);
    titleLabel->setTextColor(info.textColor);
    subTitleLabel->textFont = info.subTextFont;
    subTitleLabel->textColor = info.textColor;
    titleLabel->setStringValue(p.title.value_or(QString()));
    subTitleLabel->setText(p.subTitle.value_or(QString()));
    iconImage->setImage(messageTypeIcon(p.messageType));
    iconImage->setImage(p.iconImage);
    // Comes last because the layout measures the title with the font and text set above.
    configSubViewsUI();
}

// Computes the position constants from the current size and the height the content needs. It does
// not resize the alert to that height; it only stores it in the record.
void ComponentAlert::configSubViewsUI()
{
    // A call that arrives while a layout is running is dropped. The flag is cleared at the very
    // end, so a new early return in between would block every later layout.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const ComponentAlertProperty& p = *m_properties;
    const qreal W = width();
    const qreal H = height();
    const QString d = p.detailButtonString.value_or(QString());
    const QString c = p.cancelButtonString.value_or(QString());
    const qreal iw = p.iconImageWidth;

    assign(closeButton, closeButtonRecord(componentButtonType::textGrayLow));
    closeButton->setVisible(p.closeIcon.has_value());
    // Space to the right of the buttons: 44 leaves room for the close button, 12 is the plain
    // margin without it.
    const qreal r = p.closeIcon ? 44 : 12;

    qreal m = 0;
    // isHidden() tells whether the button itself was hidden, not whether it is on screen, so the
    // test also works before the alert is shown.
    if (cancelButton->isHidden()) {
        const QSizeF detail = assign(detailButton, buttonRecord(componentButtonType::textPrimary, ComponentSize::s, d));
        detailWidthConst = detail.width();
        detailHeightConst = detail.height();
        detailRightConst = r;
        // Centres the single text button: with H at 48 and a button 24 high the top is 12.
        detailTopConst = H / 2 - detail.height() / 2;
        closeTopConst = H / 2 - 12;
        closeRightConst = 12;
        m = qMax<qreal>(0, detail.height() + 8);
    } else {
        const QSizeF detail = assign(detailButton, buttonRecord(componentButtonType::primary, ComponentSize::xxs, d));
        const QSizeF cancel = assign(cancelButton, buttonRecord(componentButtonType::secondary, ComponentSize::xxs, c));
        // The two buttons are stacked, cancel above detail, and both take the width of the wider
        // one.
        const qreal w = qMax(detail.width(), cancel.width());
        const qreal t = detail.height() + cancel.height() + 8;
        detailWidthConst = w;
        detailHeightConst = detail.height();
        detailRightConst = 44;
        // With both buttons 20 high, t is 48. At H = 80 cancel starts at 16 and detail at 16 + 20
        // + 8 = 44, which leaves 16 below. The same 16 above and below make up the 32 added to the
        // needed height.
        detailTopConst = (H - t) / 2 + cancel.height() + 8;
        cancelWidthConst = w;
        cancelHeightConst = cancel.height();
        // Despite its name this is a left x, and applyGeometry uses it as such: W = 480, r = 44
        // and w = 60 give 376.
        cancelRightConst = W - r - w;
        cancelTopConst = (H - t) / 2;
        closeTopConst = 16;
        closeRightConst = 16;
        m = qMax<qreal>(0, t + 32);
    }

    const QSizeF title = titleLabel->fittingSize();
    // Width left for the subtitle beside the detail button: 480 - 36 - 60 - 44 = 340. Without a
    // detail text the subtitle is measured again with W - 36, here 444.
    const qreal a = W - 36 - detailWidthConst - 44;
    QSizeF sub = ComponentLibrary::sizeOfString(p.subTitle.value_or(QString()), p.propertyInfo->subTextFont, a, 0, 0);
    if (d.isEmpty())
        sub = ComponentLibrary::sizeOfString(p.subTitle.value_or(QString()), p.propertyInfo->subTextFont, W - 36, 0, 0);
    const qreal sw = sub.width(), sh = sub.height();
    if (titleLabel->isHidden()) {
        subTitleLabelLeftConst = iw + 20;
        // At most 12 from the bottom, less in a low view: a text 16 high gets 12 at H = 48, but 18
        // - 8 = 10 at H = 36.
        subTitleLabelBottomConst = qMin<qreal>(12, H / 2 - sh / 2);
        subTitleLabelWidthConst = sw;
        subTitleLabelHeightConst = sh;
        iconImageLeftConst = 12;
        iconImageBottomConst = (sh + 24 - iw) / 2;
        iconImageWidthConst = iw;
        // A subtitle measured narrower than 60, or one with no room beside the button, is hidden
        // and does not add to the needed height.
        if (sw < 60 || a < 0) {
            subTitleLabel->setVisible(false);
        } else {
            subTitleLabel->setVisible(true);
            m = qMax(m, sh + 24);
        }
    } else {
        const qreal th = title.height();
        // Height of the text block: title, gap of 4, subtitle and 12 below. With th = 20 and sh =
        // 16, k is 52 and the needed height 84. At that height the title's bottom is 68 - 20 = 48
        // and the subtitle's is 42 - 26 + 12 = 28, so its top at 44 lies 4 under the title.
        const qreal k = th + 4 + sh + 12;
        titleLabelLeftConst = iw + 20;
        titleLabelBottomConst = (H + k) / 2 - th;
        titleLabelWidthConst = title.width();
        titleLabelHeightConst = th;
        subTitleLabelLeftConst = iw + 20;
        subTitleLabelBottomConst = H / 2 - k / 2 + 12;
        subTitleLabelWidthConst = sw;
        subTitleLabelHeightConst = sh;
        iconImageLeftConst = 16;
        // Puts the top of the icon 2 below the top of the title, whatever the icon's size.
        iconImageBottomConst = titleLabelBottomConst + th - iw - 2;
        iconImageWidthConst = iw;
        m = qMax(m, k + 32);
    }
    p.propertyInfo->viewHeight = m;

    // The buttons hold this action, so it carries a guarded pointer and does nothing once the
    // alert is gone.
    const QPointer<ComponentAlert> self(this);
    const ComponentButton::Action action = [self](ComponentButton* sender) {
        if (self)
            self->buttonClicked(sender);
    };
    for (ComponentButton* button : {closeButton, cancelButton, detailButton})
        button->setTarget(this, action);
    closeButton->reloadData();
    applyGeometry();
    m_inLayout = false;
}

void ComponentAlert::applyGeometry()
{
    // The constants are y-up from the bottom edge where they say bottom: turned into tops here.
    const qreal W = width();
    // For example, with H at 84 a title 20 high whose bottom is 48 gets the top 84 - 48 - 20 = 16.
    const qreal H = height();
    auto set = [](QWidget* view, const QRect& frame) {
        if (view->geometry() != frame)
            view->setGeometry(frame);
    };
    // Positions are rounded, but sizes are rounded up so that a text is not cut: 61.2 becomes 62.
    // A negative size, possible in a narrow view, becomes 0.
    auto rect = [](qreal x, qreal y, qreal w, qreal h) {
        return QRect(qRound(x), qRound(y), qMax(0, qCeil(w)), qMax(0, qCeil(h)));
    };
    set(contendBox, QRect(0, 0, int(W), int(H)));
    set(sepLineView, QRect(0, int(H) - 1, int(W), 1));
    set(iconImage, rect(iconImageLeftConst, H - iconImageBottomConst - iconImageWidthConst, iconImageWidthConst,
                        iconImageWidthConst));
    set(titleLabel, rect(titleLabelLeftConst, H - titleLabelBottomConst - titleLabelHeightConst, titleLabelWidthConst,
                         titleLabelHeightConst));
    // One point more than measured, so that the same lines break at the same words.
    set(subTitleLabel, rect(subTitleLabelLeftConst, H - subTitleLabelBottomConst - subTitleLabelHeightConst,
                            subTitleLabelWidthConst + 1, subTitleLabelHeightConst));
    // The close button has no size constants, so its record must be resolved before this runs; the
    // layout does that first.
    const ButtonPropertyInfo& close = *closeButton->properties()->propertyInfo;
    set(closeButton, rect(W - closeRightConst - close.viewWidth, closeTopConst, close.viewWidth, close.viewHeight));
    set(detailButton,
        rect(W - detailRightConst - detailWidthConst, detailTopConst, detailWidthConst, detailHeightConst));
    set(cancelButton, rect(cancelRightConst, cancelTopConst, cancelWidthConst, cancelHeightConst));
}

void ComponentAlert::resizeEvent(QResizeEvent* event)
{
    ComponentBaseXibView::resizeEvent(event);
    // The constants depend on both width and height, so each resize computes them anew.
    configSubViewsUI();
}

// The delegate tells the buttons apart by number: 1 for detail, 0 for cancel. Closing has its own
// callback, and the alert does not hide itself here.
void ComponentAlert::buttonClicked(ComponentButton* sender)
{
    ComponentAlertDelegate* target = alertDelegate();
    if (!target)
        return;
    if (sender == closeButton)
        target->componentAlertDidCloseButtonClick(this);
    else if (sender == detailButton)
        target->componentAlertDidButtonClick(this, 1);
    else if (sender == cancelButton)
        target->componentAlertDidButtonClick(this, 0);
}

// Returns before the alert is shown, as the work is queued. Alert and host may both be destroyed
// in the meantime, so the queued step checks the two guarded pointers first.
void ComponentAlert::showInView(QWidget* host)
{
    if (!host)
        return;
    const QPointer<ComponentAlert> self(this);
    const QPointer<QWidget> hostRef(host);
    orlo::MainQueue::async([self, hostRef] {
        if (!self || !hostRef)
            return;
        // Read in the queued step, so it is the height found by the latest layout up to that
        // moment.
        const qreal needed = self->m_properties->propertyInfo->viewHeight;
        // When the alert moves to another host, the old one must no longer drive its width.
        if (self->m_host)
            self->m_host->removeEventFilter(self);
        self->m_host = hostRef;
        hostRef->installEventFilter(self);
        // Qt hides a widget when its parent changes, so show() is needed below even if the alert
        // was visible before.
        self->setParent(hostRef);
        // The top strip of the host, as wide as the host.
        self->setGeometry(0, 0, hostRef->width(), qCeil(needed));
        self->show();
        // Lays out once more a little later, when the alert has its place in the host. Another
        // showInView replaces the held task.
        self->m_relayout = std::make_unique<orlo::DelayedTask>(100, [self] {
            if (self)
                self->configSubViewsUI();
        });
    });
}

bool ComponentAlert::eventFilter(QObject* watched, QEvent* event)
{
    // The parent is checked as well, so an alert that was moved elsewhere ignores its former host.
    // Only the width follows; the resulting resize starts a new layout.
    if (watched == m_host && event->type() == QEvent::Resize && parentWidget() == m_host)
        resize(m_host->width(), height());
    return ComponentBaseXibView::eventFilter(watched, event);
}
