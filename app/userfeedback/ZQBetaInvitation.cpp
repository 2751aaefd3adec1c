/*
 * Invites the user to a beta edition through a small pop-up and a larger window, and keeps the
 * rules for when the pop-up may appear. The rules combine the first item of the downloaded gift
 * advertisement, the presence of an installed beta, a session flag and two stored values, the
 * close count and the last close time. Clicking the pop-up opens the shared window, which shows
 * its text at once and then asks the server for the number of credits. Closing the pop-up or
 * starting the download records a close, which feeds back into the rules, and posts a
 * notification.
 */
#include "userfeedback/ZQBetaInvitation.h"

#include "account/NetworkChecker.h"
#include "account/ZQRequestServer.h"
#include "promotions/ZQAdvertisementInfo.h"
#include "promotions/ZQAdvertisementManager.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"
#include "userfeedback/ZQGuideImages.h"
#include "widgets/ZQGradientViews.h"
#include "widgets/base/ZQBaseWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The beta edition's desktop file, by its application identifier.
const QString kBetaDesktopFile = QStringLiteral("applications/org.orlopdf.OrloPDFBeta.desktop");

QColor hex(const char* text) { return QColor(QString::fromLatin1(text)); }

// The design's sizes are in device-independent pixels.
QFont regular(int size)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(size);
    return font;
}

bool isToday(double secondsSince1970)
{
    // The settings hold seconds, Qt wants milliseconds. The comparison is by local calendar date,
    // not by 24 hours: 23:59 yesterday is not today. A stored 0, the value of a missing key, falls
    // in 1970 or the day before and so is never today.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(secondsSince1970 * 1000.0));
    return moment.toLocalTime().date() == QDate::currentDate();
}

// Text in one colour with line spacing 5, and optionally one part of it in another.
QString richLine(const QString& text, const QColor& color, const QString& accent = QString(),
                 const QColor& accentColor = QColor())
{
    // The text is escaped before any tags are added, so characters such as < in a translation show
    // as text. The accent has to be escaped the same way, or a part holding "&" would not be found
    // in the escaped text.
    QString html = text.toHtmlEscaped();
    if (!accent.isEmpty()) {
        const QString escaped = accent.toHtmlEscaped();
        // Only the first occurrence is coloured; when the accent does not occur, the line stays in
        // one colour.
        const qsizetype at = html.indexOf(escaped);
        if (at >= 0)
            html.replace(at, escaped.size(),
                         QStringLiteral("<span style=\"color:%1\">%2</span>").arg(accentColor.name(), escaped));
    }
    // Line breaks are replaced after escaping, otherwise the <br> tags themselves would be escaped
    // and shown.
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return QStringLiteral("<div style=\"color:%1; line-height:130%;\">%2</div>").arg(color.name(), html);
}

}  // namespace

// --- the rules ---

std::optional<ZQAdvertisementItemInfo> ZQBetaInvitationTools::betaGiftItem()
{
    // Each level of the advertisement data may be absent, and the first list entry may itself be
    // null, so all are tested before the access. The item is returned as a copy, so callers do not
    // depend on the manager keeping its data.
    const auto& info = ZQAdvertisementManager::manager().info;
    if (!info || !info->betaGift2025 || !info->betaGift2025->content || info->betaGift2025->content->isEmpty()
        || !info->betaGift2025->content->front())
        return std::nullopt;
    return *info->betaGift2025->content->front();
}

bool ZQBetaInvitationTools::checkBetaAppIsDownload()
{
    // The edition counts as installed when its desktop file is found in one of the user's or the
    // system's data directories; nothing is started or asked for a version.
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, kBetaDesktopFile).isEmpty();
}

// With countSet "1" the pop-up stays away for the rest of the session after one close, and
// payDailyCount limits the stored closes. With a limit of 3, a count of 2 still allows it and 3
// does not; 0 forbids it altogether. A missing or negative limit, or another countSet, leaves the
// decision to the date of the last close.
bool ZQBetaInvitationTools::canShowPopWindow()
{
    if (checkBetaAppIsDownload())
        return false;
    const auto item = betaGiftItem();
    if (!item)
        return false;
    if (item->countSet == QStringLiteral("1")) {
        if (closedInThisSession)
            return false;
        const std::optional<qint64> limit = item->payDailyCount;
        if (limit && *limit >= 0) {
            if (*limit == 0)
                return false;
            // Within a limit the count alone decides, so a close earlier today does not block the
            // pop-up after a restart.
            return orlo::SettingsStore::standard().value(kCloseCountKey).toLongLong() < *limit;
        }
    }
    return canShowPopWindowByCloseDate();
}

bool ZQBetaInvitationTools::canShowPopWindowByCloseDate()
{
    // Repeats the installed and item tests because this rule can also be asked on its own.
    if (checkBetaAppIsDownload() || !betaGiftItem())
        return false;
    // A user who has never closed it has no stored time, which reads as 0 and therefore allows the
    // pop-up.
    const double closed = orlo::SettingsStore::standard().value(kLastCloseTimeKey).toDouble();
    return !isToday(closed);
}

bool ZQBetaInvitationTools::canShowGiftMenu()
{
    if (checkBetaAppIsDownload())
        return false;
    // The menu entry does not depend on closes: it stays available after the pop-up has been
    // dismissed.
    const auto item = betaGiftItem();
    return item && item->showGiftMenu == QStringLiteral("1");
}

void ZQBetaInvitationTools::resetCloseCountIfNewDay()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    const double closed = store.value(kLastCloseTimeKey).toDouble();
    // No recorded close means there is nothing to reset, and a close from today must keep
    // counting. The old close time is left in place, so further calls before the next close just
    // write 0 again.
    if (closed <= 0 || isToday(closed))
        return;
    store.setValue(kCloseCountKey, 0);
    store.synchronize();
}

void ZQBetaInvitationTools::increaseCloseCount()
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // A missing count reads as 0, so the first close stores 1.
    store.setValue(kCloseCountKey, store.value(kCloseCountKey).toLongLong() + 1);
    store.synchronize();
}

// The count simply continues from the stored value, so resetCloseCountIfNewDay must have run
// earlier on a new day. Once the new time is written here, the reset sees a close from today and
// leaves yesterday's count standing.
void ZQBetaInvitationTools::recordClose()
{
    closedInThisSession = true;
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kLastCloseTimeKey, double(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    store.synchronize();
    increaseCloseCount();
}

// A field is taken over only when it is present with the expected JSON type; otherwise the model's
// default stays. A number sent as a string, for example, is ignored. No dictionary at all gives a
// model of defaults.
ZQBetaInvitationInfoModel ZQBetaInvitationInfoModel::modelWith(const std::optional<QJsonObject>& dict)
{
    ZQBetaInvitationInfoModel model;
    if (!dict)
        return model;
    if (const QJsonValue v = dict->value(QLatin1String("isValid")); v.isBool())
        model.isValid = v.toBool();
    if (const QJsonValue v = dict->value(QLatin1String("endDate")); v.isString())
        model.endDate = v.toString();
    // JSON numbers arrive as doubles; a fraction is cut off, so 11.9 becomes 11.
    if (const QJsonValue v = dict->value(QLatin1String("aiPoints")); v.isDouble())
        model.aiPoints = qint64(v.toDouble());
    return model;
}

// --- the views ---

ZQBetaInvitationHeaderView::ZQBetaInvitationHeaderView(QWidget* parent) : QWidget(parent)
{
    resize(200, 30);
    // Created first, so the picture lies behind the two labels; sibling widgets stack in order of
    // creation.
    iv = new QLabel(this);
    iv->setScaledContents(true);
    iv->setPixmap(QPixmap::fromImage(ZQGuideImages::named(QStringLiteral("ZQImageNameBetaFreeTrailHeaderIcon"))));
    label = new ZQGradientLabel(this);
    QFont bold = regular(24);
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    label->setGradientColors({{hex("#FF6944"), hex("#3500FF")},
                              {hex("#00E6FF"), hex("#3500FF"), hex("#F5644E")},
                              {hex("#6239FF"), hex("#CC2AEC"), hex("#FF6F4C")}});
    label->setText(appLocalizedString(QStringLiteral("OrloPDF 5.0 Beta")));
    label2 = new QLabel(this);
    label2->setWordWrap(true);
    label2->setAlignment(Qt::AlignCenter);
    label2->setFont(regular(18));
    label2->setStyleSheet(QStringLiteral("color: #952AFF;"));
    label2->setText(appLocalizedString(QStringLiteral("Try Beta, Win Your Gift")));
}

// The texts are placed from the bottom up, because the wrapped subtitle's height depends on the
// width. With a height of 150 and a subtitle 24 high, the subtitle starts at 150 - 24 - 24 = 102
// and the title ends 8 above it, at 94.
void ZQBetaInvitationHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    iv->setGeometry(rect());
    const int inner = std::max(0, width() - 40);
    // A label that reports no height for the width falls back to 24.
    const int h2 = label2->heightForWidth(inner) > 0 ? label2->heightForWidth(inner) : 24;
    const int y2 = height() - 24 - h2;
    label2->setGeometry(20, y2, inner, h2);
    const QSize title = label->sizeHint();
    label->setGeometry((width() - title.width()) / 2, y2 - 8 - title.height(), title.width(), title.height());
}

ZQBetaInvitationButtonView::ZQBetaInvitationButtonView(QWidget* parent) : QWidget(parent)
{
    resize(200, 30);
    gradientV = new ZQGradientView(this);
    gradientV->setColors({hex("#FF6F4C"), hex("#CC2AEC"), hex("#6239FF")});
    gradientV->update();
    backGroundView = new QWidget(this);
    backGroundView->setAttribute(Qt::WA_StyledBackground, true);
    iv = new QLabel(this);
    iv->setFixedSize(24, 24);
    iv->setPixmap(QPixmap::fromImage(ZQGuideImages::named(QStringLiteral("ZQImageNameBetaFreeTrailDownloadIcon"))));
    label = new QLabel(appLocalizedString(QStringLiteral("Download BETA")), this);
    label->setFont(regular(18));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // The parts let mouse events through, so hovering and pressing are handled by this view alone,
    // wherever the pointer is on it. Without this a child could take the events and the state
    // would not follow.
    for (QWidget* part : {static_cast<QWidget*>(gradientV), backGroundView, static_cast<QWidget*>(iv),
                          static_cast<QWidget*>(label)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setCursor(Qt::PointingHandCursor);
}

// Must run after every change of state. The gradient shows only in the normal state; hover and
// down swap it for a flat colour, darker when down.
void ZQBetaInvitationButtonView::updateStateAppearance()
{
    const bool normal = state == ZQBetaInvitationButtonState::normal;
    gradientV->setVisible(normal);
    backGroundView->setVisible(!normal);
    if (!normal)
        backGroundView->setStyleSheet(QStringLiteral("background: %1;").arg(
            state == ZQBetaInvitationButtonState::hover ? QStringLiteral("#6239FF") : QStringLiteral("#4E2ECC")));
    const double alpha = state == ZQBetaInvitationButtonState::down ? 0.4 : 1.0;
    label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, %1); background: transparent;")
                             .arg(QString::number(alpha)));
    // The icon is dimmed by drawing it disabled, in step with the faded text. The exact comparison
    // works because alpha is one of two literals.
    iv->setEnabled(alpha == 1.0);
}

void ZQBetaInvitationButtonView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    state = ZQBetaInvitationButtonState::hover;
    updateStateAppearance();
}

void ZQBetaInvitationButtonView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    state = ZQBetaInvitationButtonState::normal;
    updateStateAppearance();
}

void ZQBetaInvitationButtonView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    state = ZQBetaInvitationButtonState::down;
    updateStateAppearance();
}

void ZQBetaInvitationButtonView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The look is settled before the callback runs, since the callback set by the window closes
    // that window.
    state = ZQBetaInvitationButtonState::hover;
    updateStateAppearance();
    if (itemClick)
        itemClick();
}

void ZQBetaInvitationButtonView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    gradientV->setGeometry(rect());
    backGroundView->setGeometry(rect());
    const QSize text = label->sizeHint();
    // The text is shifted right by 16, half of the icon's 24 plus the gap of 8, so that icon and
    // text together are centred. In a width of 254 with text 120 wide, the centre is 143, the text
    // spans 83 to 203 and the icon starts at 51; the middle of both is 127.
    const int centre = width() / 2 + 16;
    label->setGeometry(centre - text.width() / 2, (height() - text.height()) / 2, text.width(), text.height());
    iv->move(label->x() - 8 - 24, (height() - 24) / 2);
}

ZQBetaInvitationFooterView::ZQBetaInvitationFooterView(QWidget* parent) : QWidget(parent)
{
    resize(200, 30);
    iv = new QLabel(this);
    iv->setScaledContents(true);
    label = new QLabel(appLocalizedString(QStringLiteral("Regards,")), this);
    label2 = new QLabel(appLocalizedString(QStringLiteral("OrloPDF Team")), this);
    for (QLabel* l : {label, label2})
        l->setFont(regular(13));
}

void ZQBetaInvitationFooterView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    iv->setGeometry(rect());
    const QSize a = label->sizeHint();
    const QSize b = label2->sizeHint();
    label->setGeometry(width() - 24 - a.width(), 6, a.width(), a.height());
    label2->setGeometry(width() - 24 - b.width(), label->geometry().bottom() + 1 + 2, b.width(), b.height());
}

// --- the window ---

ZQBetaInvitationWindowController& ZQBetaInvitationWindowController::shared()
{
    // Created on first use and never deleted, so no static destructor touches widgets after the
    // application object is gone. This also keeps the captured controller valid in the callbacks
    // below.
    static auto* controller = new ZQBetaInvitationWindowController;
    return *controller;
}

// Builds only the frame: empty boxes and labels. windowDidLoad puts the views and texts into them,
// so it relies on the members set here.
QWidget* ZQBetaInvitationWindowController::loadWindow()
{
    // Only the close button: no minimising, no zoom.
    auto* window = new ZQBaseWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The name is the selector used by updateUIThemeColor; if the two differ, the window loses its
    // themed background.
    window->setObjectName(QStringLiteral("ZQBetaInvitationWindow"));
    window->setAttribute(Qt::WA_StyledBackground);
    window->resize(480, 560);
    QWidget* content = window->contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    headerBox = new QFrame(content);
    headerBox->setFixedHeight(150);
    titleLabel = new QLabel(content);
    subTitleLabel = new QLabel(content);
    subTtileLabel2 = new QLabel(content);
    buttonBox = new QFrame(content);
    // The style sheet selects the box by this name, which keeps the border off the widgets inside
    // it.
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setFixedSize(260, 54);
    tipLabel = new QLabel(content);
    footerBox = new QFrame(content);
    footerBox->setFixedHeight(70);
    column->addWidget(headerBox);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(32, 12, 32, 8);
    texts->setSpacing(10);
    for (QLabel* l : {titleLabel, subTitleLabel, subTtileLabel2}) {
        l->setWordWrap(true);
        texts->addWidget(l);
    }
    column->addLayout(texts);
    column->addSpacing(8);
    column->addWidget(buttonBox, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(tipLabel);
    // The stretch takes up spare height, which holds the footer at the bottom edge.
    column->addStretch(1);
    column->addWidget(footerBox);
    return window;
}

void ZQBetaInvitationWindowController::windowDidLoad()
{
    ZQNBaseWindowController::windowDidLoad();
    titleLabel->setText(appLocalizedString(QStringLiteral("v5.0 Beta Free Trial Invitation")));
    titleLabel->setFont(regular(20));
    for (QLabel* l : {subTitleLabel, subTtileLabel2}) {
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        // Both labels receive HTML from richLine, so the format is fixed instead of being guessed
        // from the text.
        l->setTextFormat(Qt::RichText);
        l->setFont(regular(13));
    }
    tipLabel->setText(appLocalizedString(QStringLiteral("The Beta version will not overwrite your existing version.")));
    tipLabel->setFont(regular(13));
    tipLabel->setAlignment(Qt::AlignCenter);
    const auto host = [](QFrame* box, QWidget* view) {
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    };
    headerView = new ZQBetaInvitationHeaderView(headerBox);
    host(headerBox, headerView);
    // The download button in its soft purple frame.
    buttonBox->setStyleSheet(QStringLiteral("#buttonBox { border: 3px solid rgba(149, 43, 255, 51); border-radius: 8px; }"));
    buttonView = new ZQBetaInvitationButtonView(buttonBox);
    auto* buttonLayout = new QVBoxLayout(buttonBox);
    // The margins equal the 3-pixel border, so the button fills the inside of the frame: 254 by 48
    // of the box's 260 by 54.
    buttonLayout->setContentsMargins(3, 3, 3, 3);
    buttonLayout->addWidget(buttonView);
    buttonView->gradientV->setXRadius(6);
    buttonView->gradientV->setYRadius(6);
    // The callback holds a guarded pointer, which turns null when the window is deleted; a late
    // click then does nothing.
    QPointer<QWidget> alive = window();
    buttonView->itemClick = [this, alive] {
        if (alive)
            downloadBeta();
    };
    footerView = new ZQBetaInvitationFooterView(footerBox);
    host(footerBox, footerView);
    // Has to come last: the earlier call from the base class returned without effect, and this one
    // needs all the views.
    updateUIThemeColor();
}

void ZQBetaInvitationWindowController::updateUIThemeColor()
{
    // The base class's set-up asks before the views are made.
    if (!isWindowLoaded() || !footerView)
        return;
    const bool dark = ZQAppearance::isDarkMode();
    const QColor body = dark ? hex("#C8C9CC") : hex("#0E1114");
    window()->setStyleSheet(QStringLiteral("QWidget#ZQBetaInvitationWindow { background: %1; }")
                                .arg(dark ? QStringLiteral("black") : QStringLiteral("white")));
    titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(dark ? QStringLiteral("white") : QStringLiteral("#0E1114")));
    // The colour is written into the HTML itself, so a theme change has to build the text again; a
    // style sheet alone would not recolour it.
    subTitleLabel->setText(richLine(
        appLocalizedString(QStringLiteral("Dear,\nBrand new OrloPDF v5.0 with new UI and functions will be released "
                                          "soon, and we sincerely invite you to try BETA!")),
        body));
    tipLabel->setStyleSheet(QStringLiteral("color: %1;").arg(dark ? QStringLiteral("#6BA0FF") : QStringLiteral("#004DDA")));
    for (QLabel* l : {footerView->label, footerView->label2})
        l->setStyleSheet(QStringLiteral("color: %1;").arg(body.name()));
    updateGiftText();
}

void ZQBetaInvitationWindowController::updateGiftText()
{
    // Allows the call before the window's labels exist.
    if (!subTtileLabel2)
        return;
    // Until a reply has been applied there is no model, and 11 is shown.
    const qint64 points = model ? model->aiPoints : 11;
    const QString gift = appLocalizedString(QStringLiteral("%d AI Credits")).replace(QLatin1String("%d"), QString::number(points));
    QString line = appLocalizedString(
        QStringLiteral("Free trial BETA within %d days. Write down your suggestions, and you will get %@."));
    // The finished gift text is inserted whole, so richLine can find the same words and accent
    // them. With 11 points the line ends in "11 AI Credits", with only those words in the accent
    // colour.
    line.replace(QLatin1String("%d"), QString::number(20)).replace(QLatin1String("%@"), gift);
    const QColor body = ZQAppearance::isDarkMode() ? hex("#C8C9CC") : hex("#0E1114");
    subTtileLabel2->setText(richLine(line, body, gift, hex("#FF2C63")));
}

void ZQBetaInvitationWindowController::showInvitation()
{
    QWidget* w = window();
    w->show();
    w->raise();
    w->activateWindow();
    // Centred on the primary screen's free area, without panels. This is done on every showing, so
    // a window the user had moved returns to the middle.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    // Shows the points known so far, so the text is complete while the request is still running or
    // if it cannot be sent.
    updateGiftText();
    requestBetaConfig();
    footerView->iv->setPixmap(QPixmap::fromImage(ZQGuideImages::named(QStringLiteral("ZQImageNameBetaFreeTrailFooterAIDiscount"))));
}

void ZQBetaInvitationWindowController::requestBetaConfig()
{
    // Only a definite "not reachable" stops the request; an unknown state is empty and does not
    // equal false, so the request is tried.
    if (NetworkChecker::reachability() == std::optional<bool>(false)) {
        showToast(QStringLiteral("Please make sure your internet connection is available."));
        return;
    }
    // The reply comes later, when the window may be gone; the guarded pointer then drops it. The
    // busy cursor set here is taken back in applyBetaConfig.
    QPointer<QWidget> alive = window();
    alive->setCursor(Qt::BusyCursor);
    ZQRequestServer::GETWithUrl(kBetaConfigPath, {},
                                [this, alive](bool, const std::optional<ZQRequestResultModel>& result,
                                              const std::optional<ZQRequestError>&) {
                                    if (alive)
                                        applyBetaConfig(result);
                                });
}

void ZQBetaInvitationWindowController::applyBetaConfig(const std::optional<ZQRequestResultModel>& result)
{
    if (isWindowLoaded())
        window()->unsetCursor();
    // A missing result, or one that is not a JSON object, is treated as an empty object. The model
    // then holds its defaults, replacing any numbers from an earlier reply.
    std::optional<QJsonObject> dict;
    if (result && result->resultData && result->resultData->isObject())
        dict = result->resultData->toObject();
    model = ZQBetaInvitationInfoModel::modelWith(dict.value_or(QJsonObject()));
    updateGiftText();
    // Runs after the text is updated, and also when the reply brought no usable data.
    if (configApplied)
        configApplied();
}

void ZQBetaInvitationWindowController::downloadBeta()
{
    const auto item = ZQBetaInvitationTools::betaGiftItem();
    // Without an item there is no link: the window stays open and no close is recorded.
    if (!item)
        return;
    const QUrl url(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(item->linkURL));
    // Only web addresses open.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        ZQTools::openURLWithUrl(url);
    window()->close();
    // A download counts as a close too, so the pop-up is held back by the same rules as after a
    // dismissal.
    ZQBetaInvitationTools::recordClose();
    orlo::NotificationCenter::defaultCenter().post(ZQBetaInvitationTools::kDidClickDownloadNotification);
}

// --- the pop-up ---

// Clicked, it takes no focus: gone, it would leave the document window without the keyboard.
ZQBetaInvitationPopWindow::ZQBetaInvitationPopWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Showing the pop-up leaves the active window active, so typing in a document is not
    // interrupted.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    resize(116, 120);
    popView = new ZQGradientView(this);
    static_cast<ZQGradientView*>(popView)->setColors({hex("#FF6F4C"), hex("#CC2AEC"), hex("#6239FF")});
    static_cast<ZQGradientView*>(popView)->setXRadius(4);
    static_cast<ZQGradientView*>(popView)->setYRadius(4);
    // The coloured square is smaller than the 116 by 120 window and sits 8 below its top, leaving
    // room for the close button to stick out 8 above and 4 to the right of its corner.
    popView->setGeometry(0, 8, 112, 112);
    label = new QLabel(appLocalizedString(QStringLiteral("Free Trial BETA Win Gifts! For Pop")), popView);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(regular(13));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(8, 13, 112 - 8 - 2, 112 - 26);
    // Created after the label, so it lies on top and the whole square is clickable, text included.
    clickArea = new QPushButton(popView);
    clickArea->setFlat(true);
    clickArea->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    clickArea->setGeometry(popView->rect());
    clickArea->setCursor(Qt::PointingHandCursor);
    QObject::connect(clickArea, &QPushButton::clicked, this, [this] { buttonAction(); });
    // A child of the window and created after the square, so it lies above it and clicks on the
    // overlapping corner close the pop-up instead of opening the invitation.
    closeButton = new QPushButton(QStringLiteral("×"), this);
    closeButton->setFlat(true);
    closeButton->setAccessibleName(appLocalizedString(QStringLiteral("Close")));
    closeButton->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 12px; background: rgba(0,0,0,120); "
                                              "color: white; }"));
    closeButton->setGeometry(width() - 24, 0, 24, 24);
    QObject::connect(closeButton, &QPushButton::clicked, this, [this] { closeButtonAction(); });
}

void ZQBetaInvitationPopWindow::buttonAction()
{
    // Opening the invitation does not close the pop-up or record a close; that happens on its
    // close button or on the download.
    ZQBetaInvitationWindowController::shared().showInvitation();
}

void ZQBetaInvitationPopWindow::closeButtonAction()
{
    close();
    // The close is recorded before the notification, so observers that ask the rules again already
    // see it.
    ZQBetaInvitationTools::recordClose();
    orlo::NotificationCenter::defaultCenter().post(ZQBetaInvitationTools::kPopDidClickCloseNotification);
}

QPoint ZQBetaInvitationPopWindow::placement(const QRect& documentFrame, const QSize& size)
{
    // QRect::right() is the last column inside, hence the + 1. For a frame at 100, 50 that is 1000
    // wide and a pop-up 116 wide, x is 1100 - 116 - 8 = 976 and y is 50 + 164 = 214, leaving a gap
    // of 8 to the right edge.
    return QPoint(documentFrame.right() + 1 - size.width() - 8, documentFrame.top() + 164);
}
