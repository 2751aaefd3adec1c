/*
 * Builds the views laid over a document window to introduce features: a near-transparent cover, a
 * panel of callouts, a floating-toolbar guide with working switches, cards that ring a control,
 * and the converter's introduction. Constructors create the widgets; setupUI fills in texts,
 * colours and button properties and ends with a hand-computed layout, which a resize repeats.
 * Targets are read during setupUI or layout, so they have to be in place first. Guides mark their
 * cards, and the cover uses those marks to tell a press beside a card from one on it. Button
 * clicks leave through clickHandle with an action number, and closing is left to the owner.
 */
#include "userfeedback/ZQGuideViews.h"

#include "userfeedback/ZQGuideImages.h"

#include "ai/ZQTranslateRectView.h"
#include "preferences/SettingsManager.h"
#include "preferences/SettingsWindowController.h"
#include "shell/AppLocalizedString.h"

#include "base/ComponentToolTipsHelp.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "theme/ComponentLibrary.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

// The action behind the open-file, pop-up and card guides' cancelButtonAction; the converter's
// introduction reports cancel instead.
constexpr int kGotIt = int(ZQGuideActionType::gotIt);

// The English text itself is handed over as the lookup key, so editing a literal in the code
// below, even a trailing space or a line break, changes what is looked up.
QString localized(const QString& key) { return appLocalizedString(key); }
QColor color(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)); }
// HexArgb writes #AARRGGBB, the order Qt style sheets read, so a translucent token keeps its
// alpha. The result is a fixed literal: a widget styled with it keeps the old colour until its
// setupUI runs again.
QString css(const char* key) { return color(key).name(QColor::HexArgb); }
QFont themeFont(const char* key) { return ComponentLibrary::shared()->getFontFromKey(QString::fromLatin1(key)); }

void styleLabel(QLabel* label, const char* fontToken, const char* colorToken)
{
    label->setFont(themeFont(fontToken));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(css(colorToken)));
}

// A box with a border, a corner radius and a fill, drawn through its object name.
void styleBox(QWidget* box, double borderWidth, const char* borderToken, const char* backgroundToken, double radius)
{
    box->setAttribute(Qt::WA_StyledBackground, true);
    // The selector is the object name, so the box must be named before this call. It also keeps
    // the border and fill off the children, which would inherit a rule written without a selector.
    box->setStyleSheet(QStringLiteral("#%1 { border: %2px solid %3; border-radius: %4px; background: %5; }")
                           .arg(box->objectName(), QString::number(borderWidth), css(borderToken),
                                QString::number(radius), css(backgroundToken)));
}

void fill(QWidget* view, const char* token, double radius = 0)
{
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                            .arg(view->objectName(), css(token), QString::number(radius)));
}

// The drop shadow of the guides' cards: black at 0.55 × 0.1, radius 3.
void applyShadow(QWidget* view)
{
    auto* shadow = new QGraphicsDropShadowEffect(view);
    // The product is 14.025, cut to an alpha of 14 out of 255. With the zero offset below, the
    // shadow spreads evenly on all four sides.
    shadow->setColor(QColor(0, 0, 0, int(255 * 0.55 * 0.1)));
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 0);
    // The widget takes ownership of the effect and deletes the one it had, so a setupUI that runs
    // repeatedly may call this each time without piling up effects.
    view->setGraphicsEffect(shadow);
}

// The name is what styleBox and fill put in their selectors, so a view made without it would match
// no rule. Several views may share a name, because each carries its own sheet.
QWidget* named(QWidget* parent, const char* name)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    return view;
}

using ZQGuideLook::wrappedLabel;

// heightForWidth gives zero or less when a label's height does not depend on its width; 20 then
// stands in for one line, so the layouts below never stack texts at the same y.
int heightFor(QLabel* label, int width) { return label->heightForWidth(width) > 0 ? label->heightForWidth(width) : 20; }

// A button with a text and no picture. The close crosses are built the other way round, with
// nullopt for the text and a picture in the place after it.
std::shared_ptr<ComponentButtonProperty> textButton(componentButtonType type, ComponentSize size, const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, false, false, false,
                                                     text, std::nullopt, false, QString());
}

// One opener shared by all pop-up guides, empty until setSettingsOpener fills it. Being a local
// static, it is created on first use and does not depend on the order in which globals are
// initialised.
std::function<void()>& settingsOpener()
{
    static std::function<void()> opener;
    return opener;
}

}  // namespace

// --- cover ---

ZQGuideCoverView::ZQGuideCoverView(QWidget* parent) : QWidget(parent) {}

namespace {
// The mark is a dynamic property, so any QWidget can be a card without a common base class.
const char* const kCardProperty = "orloGuideCard";
}  // namespace

void ZQGuideCoverView::markCard(QWidget* card)
{
    if (card)
        card->setProperty(kCardProperty, true);
}

// A widget that was never marked returns an invalid QVariant, which converts to false, so unmarked
// widgets need no set-up.
bool ZQGuideCoverView::isCard(const QWidget* widget) { return widget && widget->property(kCardProperty).toBool(); }

// childAt gives the deepest visible child at the point, and the loop climbs its parents as far as
// the cover. A press on a title climbs through its box to the marked card and counts as on it; one
// on the ring meets only unmarked views and counts as beside it. With no child there the loop does
// not run and the answer is false.
bool ZQGuideCoverView::isOnCard(const QPoint& point) const
{
    for (const QWidget* under = childAt(point); under && under != this; under = under->parentWidget()) {
        if (isCard(under))
            return true;
    }
    return false;
}

void ZQGuideCoverView::mousePressEvent(QMouseEvent* event)
{
    // Presses on the cards' own texts and gaps reach here too: only one beside every card
    // dismisses the guide.
    event->accept();
    // Without a pressedOutside handler the press is still swallowed, since it was accepted above
    // and so goes no further up to the parent widget.
    if (!isOnCard(event->position().toPoint()) && pressedOutside)
        pressedOutside();
}

void ZQGuideCoverView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // One percent white cannot be seen, yet it leaves no pixel fully transparent. In a translucent
    // window that matters on systems that hit-test by alpha, where clicks on empty pixels fall
    // through to whatever lies below.
    painter.fillRect(event->rect(), QColor::fromRgbF(1, 1, 1, 0.01f));
}

// --- open-file panel ---

ZQOpenFileGuidePanel::ZQOpenFileGuidePanel(QWidget* parent) : QWidget(parent)
{
    // Siblings stack in the order they are created, so the dimming view has to come first to lie
    // under the callouts, lines and dots.
    baseView = new ZQTranslateRectView(this);
    leftTopView = named(this, "leftTopView");
    leftTopLabel = wrappedLabel(leftTopView);
    topCenterView = named(this, "topCenterView");
    topCenterLabel = wrappedLabel(topCenterView);
    topCenterSubLabel = wrappedLabel(topCenterView);
    rightTopView = named(this, "rightTopView");
    rightTopLabel = wrappedLabel(rightTopView);
    rightTopSubLabel = wrappedLabel(rightTopView);
    leftBottomView = named(this, "leftBottomView");
    leftBottomLabel = wrappedLabel(leftBottomView);
    leftBottomSubLabel = wrappedLabel(leftBottomView);
    // Index i of the lines and dots belongs to targetRects[i]: 0 for the left top callout, 1 for
    // the top centre, 2 for the right top and 3 for the left bottom one. place() relies on this
    // order.
    for (size_t i = 0; i < circleViews.size(); ++i) {
        lineViews[i] = named(this, "lineView");
        circleViews[i] = named(this, "circleView");
    }
    getStartView = new QWidget(this);
    getStartLabel = wrappedLabel(getStartView);
    getStartLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    getStartButton = new ComponentButton(getStartView);
    getStartButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    // The dimming view, the lines and the dots stay unmarked, so a press on them counts as beside
    // the cards.
    for (QWidget* callout : {leftTopView, topCenterView, rightTopView, leftBottomView, getStartView})
        ZQGuideCoverView::markCard(callout);
    setupUI();
}

// Makes no widgets, so it can run again after the theme or the targets change. The holes in the
// dimming are copied from targetRects here and not in place(), so new targets need this method and
// not just a new layout.
void ZQOpenFileGuidePanel::setupUI()
{
    baseView->backgroundColor = color("colorBg/mask-dark");
    baseView->overlayLayer().backgroundColor = baseView->backgroundColor;
    baseView->holeRect = targetRects;
    baseView->updateMask();

    const auto radiusValue = ComponentLibrary::shared()->getComponentValueFromKey(QStringLiteral("radius/m"));
    // A token that is missing or is not a number falls back to a radius of 8.
    const double radius = radiusValue && radiusValue->isDouble() ? radiusValue->toDouble() : 8.0;
    for (QWidget* box : {leftTopView, topCenterView, rightTopView, leftBottomView})
        styleBox(box, 1, "colorPrimary/border1", "colorPrimary/bg-active", radius);
    for (QLabel* title : {leftTopLabel, topCenterLabel, rightTopLabel, leftBottomLabel})
        styleLabel(title, "mac/body-m-medium", "colorText/1");
    for (QLabel* sub : {topCenterSubLabel, rightTopSubLabel, leftBottomSubLabel})
        styleLabel(sub, "mac/body-s-regular", "colorText/2");

    leftTopLabel->setText(localized(QStringLiteral("Page display tools are moved here.")));
    topCenterLabel->setText(localized(QStringLiteral("Main toolbar")));
    topCenterSubLabel->setText(localized(QStringLiteral("Explore the essential PDF tools.")));
    rightTopLabel->setText(localized(QStringLiteral("Customize the toolbar")));
    rightTopSubLabel->setText(
        localized(QStringLiteral("Right-click on the toolbar to select more tools you want to show or hide.")) + QStringLiteral("\n\n")
        + localized(QStringLiteral("Up to 6 tools can be displayed.")));
    leftBottomLabel->setText(localized(QStringLiteral("The page navigation tool has been moved here!")));
    leftBottomSubLabel->setText(
        localized(QStringLiteral("Right-click on the sidebar to select more navigation tools you want to show or hide.")));
    getStartLabel->setText(localized(
        QStringLiteral("A more user-friendly interface gives you a better PDF reading and editing experience.")));

    getStartButton->setProperties(textButton(componentButtonType::whiteGhost, ComponentSize::l,
                                             localized(QStringLiteral("Get Started"))));
    styleLabel(getStartLabel, "mac/body-m-regular", "colorText/white2");
    for (QWidget* line : lineViews)
        fill(line, "colorPrimary/border1");
    for (QWidget* circle : circleViews)
        fill(circle, "colorPrimary/border1", 4);
    // Comes last because the box heights depend on the fonts and texts set above.
    place();
}

void ZQOpenFileGuidePanel::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, kGotIt);
}

void ZQOpenFileGuidePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Sizes the four callouts from their texts, then joins each to its target with a dot and a line,
// and puts the start button near the bottom. Sizes have to come before positions: the fourth
// callout is placed by the bottom edge of the first.
void ZQOpenFileGuidePanel::place()
{
    baseView->setGeometry(rect());
    baseView->updateMask();
    constexpr int kBoxWidth = 260;
    constexpr int kLine = 28;
    constexpr int kCircle = 8;
    // Fewer than four targets are allowed: a missing one becomes an empty rectangle at the origin,
    // and its callout is still laid out from there.
    const auto target = [this](int i) {
        return i < targetRects.size() ? targetRects[i].toAlignedRect() : QRect();
    };
    // Stacks title and optional subtitle with a margin of 12 and a gap of 4. A title 20 high and a
    // subtitle 40 high end at 12 + 20 + 4 + 40 = 76, so the box becomes 88 high.
    const auto layoutBox = [](QWidget* box, QLabel* title, QLabel* sub) {
        const int inner = kBoxWidth - 24;
        int y = 12;
        title->setGeometry(12, y, inner, heightFor(title, inner));
        y += title->height();
        if (sub) {
            y += 4;
            sub->setGeometry(12, y, inner, heightFor(sub, inner));
            y += sub->height();
        }
        box->resize(kBoxWidth, y + 12);
    };
    layoutBox(leftTopView, leftTopLabel, nullptr);
    layoutBox(topCenterView, topCenterLabel, topCenterSubLabel);
    layoutBox(rightTopView, rightTopLabel, rightTopSubLabel);
    layoutBox(leftBottomView, leftBottomLabel, leftBottomSubLabel);
    // Keeps a callout 8 from both sides. In a window narrower than 276 the upper bound would drop
    // below 8, and std::clamp requires its bounds in order, hence the inner max.
    const auto clampX = [this](int x) { return std::clamp(x, 8, std::max(8, width() - kBoxWidth - 8)); };

    // Three callouts hang below their targets on a vertical line; the sidebar's stands to its right.
    const std::array<QWidget*, 3> hanging{leftTopView, topCenterView, rightTopView};
    // For a target at (100, 10) sized 40 by 30, bottom() is 39 and the centre x is 119: the dot
    // sits at (115, 43), the line runs from y 51 for 28, and the callout starts at y 79. The first
    // callout lines up with its target's left edge, the third with the right edge, and the middle
    // one is centred; clampX then has the last word.
    for (int i = 0; i < 3; ++i) {
        const QRect r = target(i);
        const int cx = r.center().x();
        circleViews[i]->setGeometry(cx - kCircle / 2, r.bottom() + 4, kCircle, kCircle);
        lineViews[i]->setGeometry(cx, r.bottom() + 4 + kCircle, 1, kLine);
        const int x = i == 0 ? r.left() : i == 2 ? r.right() - kBoxWidth : cx - kBoxWidth / 2;
        hanging[i]->move(clampX(x), r.bottom() + 4 + kCircle + kLine);
    }
    // The sidebar's callout keeps clear of the one above it.
    const QRect side = target(3);
    // Aims at the middle of the sidebar, but no more than 120 below its top. With the top at 100,
    // a height of 600 and the first callout ending at 190, the choice is between 220 and 222, so
    // 222 wins. The callout starts 20 above that, which leaves at least 12 below the first one.
    const int cy = std::max(side.top() + std::min(side.height() / 2, 120), leftTopView->geometry().bottom() + 32);
    circleViews[3]->setGeometry(side.right() + 4, cy - kCircle / 2, kCircle, kCircle);
    lineViews[3]->setGeometry(side.right() + 4 + kCircle, cy, kLine, 1);
    leftBottomView->move(side.right() + 4 + kCircle + kLine, cy - 20);

    const int inner = 420;
    getStartLabel->setGeometry(0, 0, inner, heightFor(getStartLabel, inner));
    const QSize button = getStartButton->sizeHint().expandedTo(QSize(120, 36));
    getStartButton->setGeometry((inner - button.width()) / 2, getStartLabel->height() + 12, button.width(),
                                button.height());
    getStartView->resize(inner, getStartButton->geometry().bottom() + 1);
    // Centred, with 48 left below it; in a low window the max keeps its top edge from going above
    // the panel.
    getStartView->move((width() - inner) / 2, std::max(0, height() - getStartView->height() - 48));
}

// --- pop-up guide ---

ZQPopupGuideView::ZQPopupGuideView(QWidget* parent) : QWidget(parent)
{
    // The shadow effect and the card mark go on this outer view, while the border and fill go on
    // infoContendView inside it, which the layout keeps at the same size.
    shadowView = new QWidget(this);
    infoContendView = named(shadowView, "infoContendView");
    titleLabel = wrappedLabel(infoContendView);
    subTitleLabel = wrappedLabel(infoContendView);
    autoExpandPropertyPanelCheckbox = new ComponentSwitch(infoContendView);
    showQuickCheckbox = new ComponentSwitch(infoContendView);
    autoExpandTextFiled = new QLabel(infoContendView);
    showQuickTextFiled = new QLabel(infoContendView);
    autoExpandTooltip = new ComponentToolTipsHelp(infoContendView);
    settingsTextView = new QTextBrowser(infoContendView);
    // Stops the browser from trying to load "Settings" as a document, which would replace the
    // sentence; anchorClicked is still emitted and leads to clickedOnLink.
    settingsTextView->setOpenLinks(false);
    settingsTextView->setFrameShape(QFrame::NoFrame);
    settingsTextView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settingsTextView->setStyleSheet(QStringLiteral("background: transparent;"));
    connect(settingsTextView, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { clickedOnLink(link.toString()); });
    cancelButton = new ComponentButton(infoContendView);
    cancelButton->setProperties(textButton(componentButtonType::default_, ComponentSize::s,
                                           localized(QStringLiteral("Got it"))));
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    for (ComponentSwitch* box : {autoExpandPropertyPanelCheckbox, showQuickCheckbox})
        box->setTarget(this, [this](ComponentSwitch* sender) { propertyPanelAction(sender); });
    applyShadow(shadowView);
    ZQGuideCoverView::markCard(shadowView);
    setupUI();
}

void ZQPopupGuideView::setSettingsOpener(std::function<void()> opener) { settingsOpener() = std::move(opener); }

// Can run again at any time: the link sentence is cleared before it is written, and the switches
// are reset from the current settings.
void ZQPopupGuideView::setupUI()
{
    styleBox(infoContendView, 1, "colorBorder/3-default", "colorBg/popup", 8);
    styleLabel(titleLabel, "mac/body-m-medium", "colorText/1");
    titleLabel->setText(localized(QStringLiteral("Floating Toolbar")));
    styleLabel(subTitleLabel, "mac/body-m-regular", "colorText/2");
    subTitleLabel->setText(localized(QStringLiteral(
        "The floating toolbar appears when you edit text, images, or annotations. \n\nIt allows you to quickly modify "
        "their properties like color, font size, etc.")));
    if (auto properties = cancelButton->properties())
        properties->buttonText = localized(QStringLiteral("Got it"));
    cancelButton->reloadData();

    // The sentence, with its first "settings" as the link to the settings window.
    const QString sentence = localized(QStringLiteral("You can also configure these settings later in the settings."));
    const QString word = localized(QStringLiteral("settings"));
    QTextDocument* document = settingsTextView->document();
    document->clear();
    document->setDefaultFont(themeFont("mac/body-m-regular"));
    QTextCursor cursor(document);
    QTextCharFormat plain;
    plain.setForeground(color("colorText/2"));
    // Only the first match becomes the link: in the English sentence that is index 29, so 29
    // characters go in plain, 8 as the link and the rest plain. The match is case-sensitive, and a
    // translation whose sentence lacks the translated word gets plain text with no link. An empty
    // word would be found at index 0, hence the -1.
    const qsizetype at = word.isEmpty() ? -1 : sentence.indexOf(word, 0, Qt::CaseSensitive);
    if (at < 0) {
        cursor.insertText(sentence, plain);
    } else {
        QTextCharFormat link = plain;
        link.setAnchor(true);
        // clickedOnLink compares against this exact string, so the two must change together.
        link.setAnchorHref(QStringLiteral("Settings"));
        link.setForeground(QColor(Qt::blue));
        link.setFontUnderline(true);
        cursor.insertText(sentence.left(at), plain);
        cursor.insertText(sentence.mid(at, word.size()), link);
        cursor.insertText(sentence.mid(at + word.size()), plain);
    }

    SettingsManager& settings = SettingsManager::sharedInstance();
    // Gives the switch a fresh property object each time, so its state comes from the settings and
    // not from an earlier click.
    const auto setSwitch = [](ComponentSwitch* box, bool open) {
        box->setProperties(std::make_shared<ComponentSwitchProperty>(ComponentSize::s, open, false, QString()));
    };
    setSwitch(autoExpandPropertyPanelCheckbox, settings.autoExpandPropertyPanel);
    setSwitch(showQuickCheckbox, settings.showQuickActionBar);
    autoExpandTextFiled->setText(localized(QStringLiteral("Auto-expand properties panel")));
    showQuickTextFiled->setText(localized(QStringLiteral("Show floating toolbar")));
    for (QLabel* caption : {autoExpandTextFiled, showQuickTextFiled})
        styleLabel(caption, "mac/body-m-regular", "colorText/2");
    autoExpandTooltip->setToolTip(localized(QStringLiteral(
        "After unchecking, the right-side properties panel will no longer pop up each time you edit or annotate PDFs. "
        "You can click the “Properties” button in the top right corner to display it.")));
    autoExpandTooltip->reloadData();
    // Called directly to lay out without a real resize; the null event makes it skip the base
    // class handler.
    resizeEvent(nullptr);
}

// Copies the switch's state into the shared settings on each toggle, so nothing waits for the "Got
// it" button. A sender without properties changes nothing.
void ZQPopupGuideView::propertyPanelAction(ComponentSwitch* sender)
{
    const auto properties = sender ? sender->properties() : nullptr;
    if (!properties)
        return;
    SettingsManager& settings = SettingsManager::sharedInstance();
    if (sender == showQuickCheckbox)
        settings.showQuickActionBar = properties->open;
    else if (sender == autoExpandPropertyPanelCheckbox)
        settings.autoExpandPropertyPanel = properties->open;
}

void ZQPopupGuideView::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, kGotIt);
}

// Answers true only for the link this guide writes itself. An opener set through setSettingsOpener
// takes precedence; without one the shared settings window is shown and then switched to its own
// displayView.
bool ZQPopupGuideView::clickedOnLink(const QString& link)
{
    if (link != QLatin1String("Settings"))
        return false;
    if (settingsOpener()) {
        settingsOpener()();
    } else {
        SettingsWindowController& window = SettingsWindowController::shared();
        window.showWindow();
        window.settingTypeChoosed(window.displayView);
    }
    return true;
}

// Runs a y cursor down the card and uses its final value as the card's height, so the card can be
// placed only after everything in it has been measured.
void ZQPopupGuideView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    constexpr int kWidth = 340;
    constexpr int kInner = kWidth - 32;
    int y = 16;
    titleLabel->setGeometry(16, y, kInner, heightFor(titleLabel, kInner));
    y += titleLabel->height() + 6;
    subTitleLabel->setGeometry(16, y, kInner, heightFor(subTitleLabel, kInner));
    y += subTitleLabel->height() + 12;
    for (auto [box, caption] : {std::pair{autoExpandPropertyPanelCheckbox, autoExpandTextFiled},
                                std::pair{showQuickCheckbox, showQuickTextFiled}}) {
        const auto properties = box->properties();
        // The width comes from the switch's own property info, or 28 when it has none. With 28 the
        // caption starts at 16 + 28 + 8 = 52; it is 20 high and starts 2 higher than the 16-high
        // switch, so both share a centre line.
        const int w = properties && properties->propertyInfo && properties->propertyInfo->viewWidth > 0
                          ? int(properties->propertyInfo->viewWidth)
                          : 28;
        box->setGeometry(16, y, w, 16);
        caption->setGeometry(16 + w + 8, y - 2, caption->sizeHint().width(), 20);
        if (box == autoExpandPropertyPanelCheckbox)
            autoExpandTooltip->setGeometry(caption->geometry().right() + 6, y, 16, 16);
        y += 28;
    }
    // Starts 4 further left and is 8 wider than the labels, because a QTextDocument has a default
    // margin of 4: the sentence itself then lines up with them at 16.
    settingsTextView->setGeometry(12, y, kInner + 8, 44);
    y += 48;
    const QSize button = cancelButton->sizeHint().expandedTo(QSize(72, 28));
    cancelButton->setGeometry(kWidth - 16 - button.width(), y, button.width(), button.height());
    y += button.height() + 16;
    // Beside the floating toolbar it explains: below the target when there is one, else centred.
    const QPoint at = targetRect.isNull() ? QPoint((width() - kWidth) / 2, (height() - y) / 2)
                                          : targetRect.bottomLeft().toPoint() + QPoint(0, 8);
    // In a view 1000 wide, a target whose left edge is at 900 gives 900, clamped to 1000 - 340 - 8
    // = 652. The inner max keeps the bounds in order when the view is narrower than the card.
    shadowView->setGeometry(std::clamp(at.x(), 8, std::max(8, width() - kWidth - 8)), std::max(8, at.y()), kWidth, y);
    infoContendView->setGeometry(shadowView->rect());
}

// --- the cards ---

ZQGuideCardView::ZQGuideCardView(const Look& look, QWidget* parent) : QWidget(parent), m_look(look)
{
    // setupUI is not run from this constructor: it asks the subclass for its texts and ring, and
    // virtual calls made while the base is under construction do not reach the subclass. It has to
    // be called once the object is complete and its target is set.
    contendView = new QWidget(this);
    circleView = named(contendView, "circleView");
    shadowView = new QWidget(contendView);
    infoContendView = named(shadowView, "infoContendView");
    titleLabel = wrappedLabel(infoContendView);
    subTitleLabel = wrappedLabel(infoContendView);
    iconImage = new QLabel(infoContendView);
    iconImage->setVisible(false);
    cancelButton = new ComponentButton(infoContendView);
    // Looks without a text button turn cancelButton into the close cross here. For the others
    // setupUI supplies the properties, because the caption comes from the subclass.
    if (!look.textButton) {
        cancelButton->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGrayOpacity, ComponentSize::s, ComponentState::normal, false, true, false, false,
            std::nullopt, ComponentLibrary::shared()->image(QStringLiteral("component_close")), false, QString()));
    }
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    cancelButton->setToolTip(localized(QStringLiteral("Close")));
    applyShadow(shadowView);
    ZQGuideCoverView::markCard(shadowView);
}

// Draws the subclass's content through texts(), titleStyle(), pictureName() and placeRing(). It
// must run again whenever targetRect changes: a resize calls only place(), which works from the
// ring numbers stored here.
void ZQGuideCardView::setupUI()
{
    const auto [title, description] = texts();
    titleLabel->setText(title);
    subTitleLabel->setText(description);
    styleBox(infoContendView, m_look.boxBorderWidth, m_look.boxBorderToken, m_look.boxBackgroundToken, 8);
    circleView->setAttribute(Qt::WA_StyledBackground, true);
    circleView->setStyleSheet(QStringLiteral("#circleView { border: 2px solid %1; border-radius: %2px; "
                                             "background: transparent; }")
                                  .arg(css("colorPrimary/border2"), QString::number(m_look.ringRadius)));
    const auto [titleFont, titleColor] = titleStyle();
    styleLabel(titleLabel, titleFont, titleColor);
    styleLabel(subTitleLabel, "mac/body-m-regular", "colorText/2");
    const QImage picture = ZQGuideImages::named(pictureName());
    // Without a picture iconImage stays hidden as the constructor left it, and place() then
    // reserves no room for it.
    if (!picture.isNull()) {
        iconImage->setScaledContents(true);
        iconImage->setPixmap(QPixmap::fromImage(picture));
        iconImage->setVisible(true);
    }
    targetWidth = targetRect.width();
    placeRing();
    // A doneButton, created by the subclass's constructor, selects the two-button form: "Got it"
    // becomes the plain button and "Try it" the primary one. Otherwise a text look gets a single
    // primary button captioned by buttonTitle().
    if (doneButton) {
        cancelButton->setProperties(
            textButton(componentButtonType::default_, ComponentSize::s, localized(QStringLiteral("Got it"))));
        doneButton->setProperties(
            textButton(componentButtonType::primary, ComponentSize::s, localized(QStringLiteral("Try it"))));
    } else if (m_look.textButton) {
        cancelButton->setProperties(textButton(componentButtonType::primary, ComponentSize::s, buttonTitle()));
    } else {
        // The close cross stands alone: a text squeezed into its 24 points would hide it.
        if (auto properties = cancelButton->properties())
            properties->buttonText.reset();
        cancelButton->reloadData();
    }
    // Has to follow both placeRing() and the button properties, since it reads the ring's position
    // and the buttons' widths.
    place();
}

QString ZQGuideCardView::buttonTitle() const
{
    return localized(QStringLiteral("Got it"));
}

// Adds a cross to a card whose cancelButton already carries a text. The two report different
// actions, cancel from the cross and gotIt from the button, so the owner can tell closing from
// accepting.
void ZQGuideCardView::addCloseButton()
{
    closeButton = new ComponentButton(infoContendView);
    closeButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::textGrayOpacity, ComponentSize::s, ComponentState::normal, false, true, false, false,
        std::nullopt, ComponentLibrary::shared()->image(QStringLiteral("component_close")), false, QString()));
    if (auto properties = closeButton->properties())
        properties->buttonText.reset();
    closeButton->reloadData();
    closeButton->setTarget(this, [this](ComponentButton*) {
        if (clickHandle)
            clickHandle(this, int(ZQGuideActionType::cancel));
    });
    closeButton->setToolTip(localized(QStringLiteral("Close")));
}

void ZQGuideCardView::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, kGotIt);
}

// The action of "Try it"; the owner receives continueGuide where "Got it" would give gotIt.
void ZQGuideCardView::continueButtonAction()
{
    if (clickHandle)
        clickHandle(this, int(ZQGuideActionType::continueGuide));
}

void ZQGuideCardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Places the ring from the numbers placeRing() stored, stacks the card's content from the top to
// find its height, and finally puts the card below the ring or, if it does not fit there, above
// it.
void ZQGuideCardView::place()
{
    contendView->setGeometry(rect());
    const double diameter = m_look.ringRadius * 2;
    // The ring is a circle unless circleViewWidthConst exceeds its diameter, when it becomes a
    // pill with the same round ends.
    const double ringWidth = std::max(circleViewWidthConst, diameter);
    // Centres the ring on a wider target: a 44-wide ring on a target 80 wide moves 18 to the
    // right. For a narrower target the shift would be negative, so it is held at 0 and the ring
    // starts at circleViewXConst.
    const double centring = std::max(0.0, (targetWidth - ringWidth) / 2);
    circleView->setGeometry(QRectF(circleViewXConst + centring, circleViewYConst, ringWidth, diameter).toAlignedRect());
    constexpr int kWidth = 300;
    constexpr int kInner = kWidth - 32;
    const bool textButton = m_look.textButton;
    int y = 16;
    // isHidden() and not !isVisible(): before the guide is on screen every child counts as not
    // visible, and a layout done then would drop the picture.
    if (!iconImage->isHidden()) {
        iconImage->setGeometry(16, y, kInner, 120);
        y += 128;
    }
    // True when a cross stands in the corner, either cancelButton itself or an added closeButton.
    // The title then narrows from 268 to 240 and ends at x 256, clear of the cross that starts at
    // 264.
    const bool cross = !textButton || closeButton;
    const int titleWidth = cross ? kInner - 28 : kInner;
    titleLabel->setGeometry(16, y, titleWidth, heightFor(titleLabel, titleWidth));
    if (cross)
        (closeButton ? closeButton : cancelButton)->setGeometry(kWidth - 12 - 24, 12, 24, 24);
    y += titleLabel->height() + 6;
    subTitleLabel->setGeometry(16, y, kInner, heightFor(subTitleLabel, kInner));
    y += subTitleLabel->height() + 12;
    if (textButton) {
        // From the right: "Try it" where there is one, then "Got it".
        int right = kWidth - 16;
        // Each button is set against the right edge the previous one left. With both 72 wide, "Try
        // it" takes x 212 to 284 and "Got it" ends at 204. A null doneButton is skipped, so the
        // single button moves to the right margin.
        for (ComponentButton* button : {doneButton, cancelButton}) {
            if (!button)
                continue;
            const auto properties = button->properties();
            const int w = properties && properties->propertyInfo && properties->propertyInfo->viewWidth > 0
                              ? int(properties->propertyInfo->viewWidth)
                              : 72;
            button->setGeometry(right - w, y, w, 28);
            right -= w + 8;
        }
        y += 28 + 16;
    }
    const QRect ring = circleView->geometry();
    // The card starts 40 left of the ring's centre, so the ring stays over its left part unless
    // the clamp moves the card to keep it inside the view.
    const int x = std::clamp(ring.center().x() - 40, 8, std::max(8, width() - kWidth - 8));
    // In a view 600 high, a 44-high ring with bottom() at 500 and a card 200 high would reach 710,
    // so the card goes above: 457 - 10 - 200 = 247. Above the ring it never starts higher than 8.
    const int top = ring.bottom() + 10 + y > height() ? std::max(8, ring.top() - 10 - y) : ring.bottom() + 10;
    shadowView->setGeometry(x, top, kWidth, y);
    infoContendView->setGeometry(shadowView->rect());
}

namespace {
// The fourth value is the ring's radius, and the placeRing() methods that centre vertically
// subtract twice that number as a literal: 44 for 22, 36 for 18. Changing a radius here means
// changing that literal too.
constexpr ZQGuideCardView::Look kCompareLook{0.5, "colorBorder/3-default", "colorBg/popup", 22, true};
constexpr ZQGuideCardView::Look kEditLook{1, "colorPrimary/border1", "colorPrimary/bg-active", 18, false};
constexpr ZQGuideCardView::Look kCustomColorLook{1, "colorPrimary/border1", "colorPrimary/bg-active", 20, false};
constexpr ZQGuideCardView::Look kAIIconLook{1, "colorBorder/3-default", "colorBg/popup", 22, true};
}  // namespace

ZQCompareGuideView::ZQCompareGuideView(QWidget* parent) : ZQGuideCardView(kCompareLook, parent) {}

// One view serves two guides, so type must be set before setupUI. A further type needs a case here
// and in pictureName().
std::pair<QString, QString> ZQCompareGuideView::texts() const
{
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::toolsCompare:
        return {localized(QStringLiteral("Compare PDFs")),
                localized(QStringLiteral("The document compare feature lets you quickly spot differences between two "
                                         "versions of a PDF for a better review process."))};
    case ZQGuideInfoType::protectDigitalSign:
        return {localized(QStringLiteral("Digital Signature")),
                localized(QStringLiteral("Digital signature provides proof of the signer's identity and intent, "
                                         "ensuring a high level of security and authenticity, making you more "
                                         "productive to sign digital documents."))};
    default: return {localized(QString()), localized(QString())};
    }
}

QString ZQCompareGuideView::pictureName() const
{
    switch (ZQGuideInfoType(type)) {
    case ZQGuideInfoType::toolsCompare: return QStringLiteral("guide_Compare");
    case ZQGuideInfoType::protectDigitalSign: return QStringLiteral("guide_digitalSign");
    default: return QString();
    }
}

// Centres the 44-high ring on the target vertically: a target 30 high puts it 7 above the target's
// top. The horizontal centring is left to place().
void ZQCompareGuideView::placeRing()
{
    circleViewXConst = targetRect.x();
    circleViewYConst = targetRect.y() + (targetRect.height() - 44) / 2;
}

ZQEditGuideView::ZQEditGuideView(QWidget* parent) : ZQGuideCardView(kEditLook, parent) {}

std::pair<QString, QString> ZQEditGuideView::texts() const
{
    return {localized(QStringLiteral("Enhanced PDF Editing Tools")),
            localized(QStringLiteral("Here you can choose tools to edit any content in the PDF."))};
}

// Passing the target's width on makes the ring a 36-high pill around the whole target, as long as
// the target is at least 36 wide.
void ZQEditGuideView::placeRing()
{
    circleViewXConst = targetRect.x();
    circleViewWidthConst = targetRect.width();
    circleViewYConst = targetRect.y() + (targetRect.height() - 36) / 2;
}

ZQAIIconGuideView::ZQAIIconGuideView(QWidget* parent) : ZQGuideCardView(kAIIconLook, parent)
{
    // Its mere presence switches the base class to the two-button form; the caption and style are
    // set by setupUI.
    doneButton = new ComponentButton(infoContendView);
    doneButton->setTarget(this, [this](ComponentButton*) { continueButtonAction(); });
}

std::pair<QString, QString> ZQAIIconGuideView::texts() const
{
    return {localized(QStringLiteral("Smartly Process PDF with AI Tools")),
            localized(QStringLiteral("Powered by ChatGPT and DeepSeek, our AI tools allows you to intelligent "
                                     "translate, summarize, proofread, and rewrite PDFs.  "))};
}

std::pair<const char*, const char*> ZQAIIconGuideView::titleStyle() const
{
    return {"mac/body-l-bold", "colorAi/text-purple"};
}

// A fixed 5 above the target, whatever its height; the 44-high ring is centred when the target is
// 34 high.
void ZQAIIconGuideView::placeRing()
{
    circleViewXConst = targetRect.x();
    circleViewYConst = targetRect.y() - 5;
}

ZQAIToolsItemGuideView::ZQAIToolsItemGuideView(QWidget* parent) : ZQGuideCardView(kAIIconLook, parent)
{
    // The main button opens the tools here, so closing needs a control of its own.
    addCloseButton();
}

std::pair<QString, QString> ZQAIToolsItemGuideView::texts() const
{
    return {localized(QStringLiteral("AI Tools")),
            localized(QStringLiteral("Summarize, translate, proofread and rewrite your PDF with AI, in the left pane."))};
}

// Captions the main button, which still reports gotIt; for this guide that action stands for the
// wish to open the tools.
QString ZQAIToolsItemGuideView::buttonTitle() const
{
    return localized(QStringLiteral("Open AI Tools"));
}

std::pair<const char*, const char*> ZQAIToolsItemGuideView::titleStyle() const
{
    return {"mac/body-l-bold", "colorAi/text-purple"};
}

void ZQAIToolsItemGuideView::placeRing()
{
    circleViewXConst = targetRect.x();
    circleViewYConst = targetRect.y() + (targetRect.height() - 44) / 2;
}

ZQCustomColorGuideView::ZQCustomColorGuideView(QWidget* parent) : ZQGuideCardView(kCustomColorLook, parent) {}

std::pair<QString, QString> ZQCustomColorGuideView::texts() const
{
    return {localized(QStringLiteral("Customize Color")),
            localized(QStringLiteral("Right-click on the default color and choose \"Change Color\" to pick another "
                                     "color as preferred."))};
}

// The 40-high ring starts at the target's own top edge, with no vertical centring.
void ZQCustomColorGuideView::placeRing()
{
    circleViewXConst = targetRect.x();
    circleViewYConst = targetRect.y();
}

// --- the converter's introduction ---

ZQConvertGuideView::ZQConvertGuideView(QWidget* parent) : QWidget(parent)
{
    contendView = new QWidget(this);
    shadowView = new QWidget(contendView);
    tipInfoView = named(shadowView, "tipInfoView");
    iconImage = new QLabel(tipInfoView);
    iconImage->setScaledContents(true);
    iconImage->setPixmap(QPixmap::fromImage(ZQGuideImages::named(QStringLiteral("ZQConvertGuideIcon"))));
    // A missing picture hides the label, and place() then moves the title up to the top margin.
    iconImage->setVisible(!iconImage->pixmap().isNull());
    titleLabel = wrappedLabel(tipInfoView);
    subTitleLabel = wrappedLabel(tipInfoView);
    subTitleLabel2 = wrappedLabel(tipInfoView);
    subTitleLabel3 = wrappedLabel(tipInfoView);
    cancelButton = new ComponentButton(tipInfoView);
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    ZQGuideCoverView::markCard(shadowView);
    // The callback captures a bare this, so the registration must not outlive the view.
    m_themeObserver = orlo::NotificationCenter::defaultCenter().addObserver(
        APPAppearanceChangedNotificationName, nullptr, [this](const orlo::Notification&) { themeChange(); });
    setupUI();
    subTtileTopConst = 8;
}

ZQConvertGuideView::~ZQConvertGuideView() = default;

// Runs from the constructor and again after each appearance change, because the colours are
// written into the style sheets as literals. Only properties are replaced; no widget is made.
void ZQConvertGuideView::setupUI()
{
    styleBox(tipInfoView, 0.5, "colorBorder/3-default", "colorBg/popup", 8);
    styleLabel(titleLabel, "mac/body-l-bold", "colorText/1");
    titleLabel->setText(localized(QStringLiteral("High Quality, Fast PDF Converter")));
    const std::array<std::pair<QLabel*, const char*>, 3> lines{{
        {subTitleLabel, "Convert while keeping fonts and layout, including bullets and tables."},
        {subTitleLabel2, "Extract tables and convert them into Excel for futher calculating and analysis."},
        {subTitleLabel3, "Convert scanned PDFs to editable documents with OCR tool."},
    }};
    for (const auto& [label, text] : lines) {
        styleLabel(label, "mac/body-m-regular", "colorText/2");
        label->setText(localized(QString::fromUtf8(text)));
    }
    applyShadow(shadowView);
    cancelButton->setProperties(
        textButton(componentButtonType::primary, ComponentSize::s, localized(QStringLiteral("Got it"))));
    cancelBtnRightConst = 24;
    const auto properties = cancelButton->properties();
    // Read after setProperties, since the width depends on the caption: the property info's width
    // if it has one, else the size hint.
    cancelBtnWidthConst = properties && properties->propertyInfo && properties->propertyInfo->viewWidth > 0
                              ? properties->propertyInfo->viewWidth
                              : cancelButton->sizeHint().width();
    place();
}

// Although captioned "Got it", this button reports cancel, so an owner that waits for gotIt would
// not hear of it.
void ZQConvertGuideView::cancelButtonAction()
{
    if (clickHandle)
        clickHandle(this, int(ZQGuideActionType::cancel));
}

// Restyles after a delay, so the colours are read after the notification has been delivered and
// not during it. With this as the timer's context, the call is dropped if the view is destroyed
// first.
void ZQConvertGuideView::themeChange()
{
    QTimer::singleShot(kThemeDelayMs, this, [this] { setupUI(); });
}

void ZQConvertGuideView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

// Stacks the content to find the card's height, then centres the card and puts it 96 down, or
// higher if it would not fit: a card 420 high stays at 96 in a view 800 high, moves to 72 in one
// of 500 and stops at 8 in one of 400.
void ZQConvertGuideView::place()
{
    contendView->setGeometry(rect());
    constexpr int kWidth = 360;
    constexpr int kInner = kWidth - 48;
    int y = 24;
    if (!iconImage->isHidden()) {
        // Keeps the picture's 312 to 160 proportion, which gives 160 at the present width. The
        // multiplication must come first, as 160 / 312 in integers is 0.
        iconImage->setGeometry(24, y, kInner, kInner * 160 / 312);
        y += iconImage->height() + 16;
    }
    titleLabel->setGeometry(24, y, kInner, heightFor(titleLabel, kInner));
    y += titleLabel->height() + int(subTtileTopConst);
    for (QLabel* line : {subTitleLabel, subTitleLabel2, subTitleLabel3}) {
        line->setGeometry(24, y, kInner, heightFor(line, kInner));
        y += line->height() + 4;
    }
    y += 12;
    const int buttonHeight = std::max(28, cancelButton->sizeHint().height());
    // A caption narrower than 72 still gets a 72-wide button, whose left edge is then at 360 - 24
    // - 72 = 264.
    const int buttonWidth = int(std::max(72.0, cancelBtnWidthConst));
    cancelButton->setGeometry(kWidth - int(cancelBtnRightConst) - buttonWidth, y, buttonWidth, buttonHeight);
    y += buttonHeight + 24;
    // Below the toolbars, in the middle of the window.
    shadowView->setGeometry(std::max(8, (width() - kWidth) / 2), std::min(96, std::max(8, height() - y - 8)), kWidth, y);
    tipInfoView->setGeometry(shadowView->rect());
}
