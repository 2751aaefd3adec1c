/*
 * Builds the widget of one tab and keeps its parts placed, shown and coloured to match the tab's
 * state. updateVisibility() decides which parts show and places them through layoutParts();
 * updateViewColor() derives the look from m_isActive and passes it to updateUI(), which colours
 * the parts and lays them out again. User commands leave as calls on m_target or as notifications
 * posted with this controller as object.
 */
#include "tabstrip/HBTabController.h"

#include "tabstrip/HBTabStripDragController.h"
#include "tabstrip/HBTabView.h"
#include "tabs/HBUtil.h"
#include "tabstrip/ZQTabAppearance.h"
#include "theme/ComponentLibrary.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

namespace {

// The tab's own parts, placed as its interface file would: the icon 10 points in, the close
// button 8 points from the right end, both centred in the height.
constexpr int kIconInset = 10;
constexpr int kIconSide = 16;
constexpr int kCloseInset = 8;
constexpr int kCloseSide = 16;
constexpr int kTitleGap = 6;

// The key is also the fallback: translate() returns it unchanged when no translation is found.
QString localized(const char* key)
{
    return QCoreApplication::translate("HBTabController", key);
}

QColor hex(const char* text)
{
    QColor colour(QString::fromLatin1(text));
    colour.setAlpha(255);
    return colour;
}

class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), m_onResize(std::move(onResize)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return false;
    }

private:
    std::function<void()> m_onResize;
};

}  // namespace

HBTabController::HBTabController(QObject* parent) : QObject(parent)
{
    loadView();
    Q_ASSERT(m_view);
    m_isIconShowing = true;
    m_view->installEventFilter(new ResizeWatcher(this, [this] { viewResized(); }));
    auto& center = orlo::NotificationCenter::defaultCenter();
    m_themeToken = center.addObserver(BrowserThemeDidChangeNotification, nullptr,
                                      [this](const orlo::Notification&) { updateTitleColor(); });
    // The effective appearance of the view follows the application's.
    m_appearanceToken = center.addObserver(APPAppearanceChangedNotificationName, nullptr,
                                           [this](const orlo::Notification&) { updateViewColor(); });
    m_languageToken = center.addObserver(APPLanguageChangedNotificationName, nullptr,
                                         [this](const orlo::Notification&) { languageChanged(); });
    awakeFromNib();
}

HBTabController::~HBTabController()
{
    if (m_view) {
        // Both ways back into this object are cut before the delete, so nothing the view does
        // while it goes down can reach a half-destroyed controller.
        m_view->setController(nullptr);
        m_view->setMoveCallback({});
        delete m_view.data();
    }
}

void HBTabController::loadView()
{
    m_view = new HBTabView;
    m_view->setObjectName(QStringLiteral("ZQHarborTabView"));
    m_view->setController(this);
    m_view->resize(160, 29);

    m_iconView = new QWidget(m_view);
    m_iconView->setGeometry(kIconInset, (29 - kIconSide) / 2, kIconSide, kIconSide);
    m_originalIconFrame = m_iconView->geometry();
    m_titleView = new QLabel(m_view);
    m_titleView->setObjectName(QStringLiteral("titleView"));
    m_titleView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_titleView->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleView->font();
    titleFont.setPixelSize(12);
    m_titleView->setFont(titleFont);
    m_closeButton = new HoverCloseButton(m_view);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->resize(kCloseSide, kCloseSide);
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeTab(); });
    m_view->setCloseButton(m_closeButton);
    m_iconImage = new QLabel(m_view);
    m_iconImage->setObjectName(QStringLiteral("iconImage"));
    m_iconImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconImage->resize(kIconSide, kIconSide);
    m_iconImage->hide();
    m_topLineView = new QWidget(m_view);
    m_leftLineView = new QWidget(m_view);
    m_rightLineView = new QWidget(m_view);
    m_bottomLineView = new QWidget(m_view);
    for (QWidget* line : {m_topLineView, m_leftLineView, m_rightLineView, m_bottomLineView}) {
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setAutoFillBackground(true);
        line->hide();
    }
    layoutParts();
}

void HBTabController::awakeFromNib()
{
    m_originalIconFrame = m_iconView->geometry();
    m_iconTitleXOffset = m_titleView->x() - m_iconView->x();
    m_titleCloseWidthOffset = (m_closeButton->x() + m_closeButton->width()) - (m_titleView->x() + m_titleView->width());
    // Called directly because setActive() does nothing when the value is unchanged, which would
    // leave the first look unapplied.
    internalSetActive(m_isActive);
    updateViewColor();
    m_state = LookNormal;
    QPointer<HBTabController> weak(this);
    m_view->setMoveCallback([weak](bool inside) {
        if (weak)
            weak->hoverChanged(inside);
    });
}

void HBTabController::hoverChanged(bool inside)
{
    if (m_state == LookSelected || !m_notFirstHome)
        return;
    m_state = inside ? LookHover : LookNormal;
    // Set before updateUI(), whose layout pass gives the title less room while the button shows.
    m_closeButton->setVisible(inside);
    updateUI();
}

// Places the parts from the current size and from which of them are shown; it changes no
// visibility, so callers settle that first. In a tab 160 wide with icon and close button, the
// button starts at 160 - 8 - 16 = 136, and the title runs from 10 + 16 + 6 = 32 to 136 - 4 = 132,
// so it is 100 wide.
void HBTabController::layoutParts()
{
    if (!m_view)
        return;
    const int w = m_view->width();
    const int h = m_view->height();
    const int iconY = (h - kIconSide) / 2;
    m_closeButton->move(w - kCloseInset - kCloseSide, (h - kCloseSide) / 2);
    m_originalIconFrame.moveTop(iconY);
    if (m_iconView && !m_isApp)
        m_iconView->move(m_originalIconFrame.topLeft());

    // isHidden() reads the part's own flag, so the answer is right even while the tab itself is
    // not on screen, when isVisible() would be false.
    const bool showsImage = !m_iconImage->isHidden();
    const bool emptyTitle = m_title.isEmpty();
    // A home tab without a title shows its image in the middle.
    const int imageX = showsImage && emptyTitle ? (w - kIconSide) / 2 : kIconInset;
    m_iconImage->move(imageX, iconY);

    int left = kIconInset;
    if (showsImage)
        left = imageX + kIconSide + int(m_imageLabelSpacing);
    else if (m_isIconShowing && m_iconView)
        left = m_iconView->x() + m_iconView->width() + kTitleGap;
    int right = m_closeButton->isVisibleTo(m_view) ? m_closeButton->x() - 4 : w - kIconInset;
    // In a narrow tab the right edge can fall left of the start: at width 40, with icon and
    // button, they are 12 and 32, so the width is held at 0.
    m_titleView->setGeometry(left, 0, std::max(0, right - left), h);
    // A title that does not fit ends in an ellipsis instead of being cut at both sides.
    m_titleView->setText(m_titleView->fontMetrics().elidedText(m_title, Qt::ElideRight, m_titleView->width()));

    m_topLineView->setGeometry(0, 0, w, 1);
    m_leftLineView->setGeometry(0, 0, 1, h);
    m_rightLineView->setGeometry(w - 1, 0, 1, h);
    m_bottomLineView->setGeometry((w - 20) / 2, h - 2, 20, 2);
}

void HBTabController::viewResized()
{
    // Width decides which parts fit, so a resize has to choose them again, not just move them.
    updateVisibility();
}

void HBTabController::setTitle(const QString& title)
{
    m_view->setToolTip(title);
    m_view->setAccessibleName(title);
    // A mini tab's title is hidden, so an alert signals the change while the tab is inactive;
    // internalSetActive() cancels it.
    if (m_isMini && !m_isActive)
        m_view->startAlert();
    m_title = title;
    layoutParts();
}

QString HBTabController::toolTip() const
{
    return m_view->toolTip();
}

// Takes the widget over: it becomes a child of the tab, and the icon it replaces is hidden at once
// and deleted when control is back in the event loop. Passing the same widget again keeps it, and
// nullptr leaves the tab with no icon.
void HBTabController::setIconView(QWidget* iconView)
{
    if (m_iconView && m_iconView != iconView) {
        m_iconView->hide();
        m_iconView->deleteLater();
    }
    m_iconView = iconView;
    if (iconView) {
        // Into the tab before anything shows it: shown on its own it would be a window of its
        // own, and a window showing closes the open pop-ups (a note's editor among them).
        iconView->setParent(m_view);
        if (m_isApp) {
            const QSize size = iconView->size();
            iconView->setGeometry(int((appTabWidth() - size.width()) / 2), m_originalIconFrame.y(), size.width(),
                                  size.height());
        } else {
            iconView->setGeometry(m_originalIconFrame);
        }
    }
    // Changing a widget's parent hides it, so this call is also what shows the new icon.
    updateVisibility();
    // Keeps the close button on top where the two overlap in a narrow tab, so it still gets the
    // clicks.
    if (iconView)
        iconView->stackUnder(m_closeButton);
}

void HBTabController::setActive(bool active)
{
    if (active != m_isActive)
        internalSetActive(active);
}

void HBTabController::internalSetActive(bool active)
{
    m_isActive = active;
    m_view->setState(active ? 1 : 0);
    m_view->cancelAlert();
    updateVisibility();
    updateTitleColor();
}

void HBTabController::performAction(HBTabView* view)
{
    if (m_target && m_action)
        (m_target->*m_action)(view);
}

void HBTabController::setIsNewTab(bool newTab)
{
    m_isNewTab = newTab;
    updateUI();
}

// How many icon widths fit between the icon's left edge and the close button's right edge. The
// button's x must match the present width, so layoutParts() has to run first. At width 160 this is
// (152 - 10) / 16 = 8.875.
double HBTabController::iconCapacity() const
{
    if (m_originalIconFrame.width() <= 0)
        return 0;
    const double closeRight = m_closeButton->x() + m_closeButton->width();
    return (closeRight - m_originalIconFrame.x()) / m_originalIconFrame.width();
}

bool HBTabController::shouldShowIcon() const
{
    if (!m_iconView)
        return false;
    if (m_isMini)
        return true;
    // A home or cloud tab shows its own image in the icon's place.
    if ((m_isHome || m_isCloud) && !m_isNewTab)
        return false;
    const double capacity = iconCapacity();
    // An active tab may need its close button as well, so it asks for room for two: it keeps the
    // icon from a width of 50, an inactive one from 34.
    return m_isActive ? capacity >= 2 : capacity >= 1;
}

bool HBTabController::shouldShowCloseButton() const
{
    if ((m_isHome && !m_notFirstHome) || m_isMini)
        return false;
    return m_isActive || iconCapacity() >= 3;
}

// The two layout passes do different work. The first moves the close button to its place for the
// current width, which iconCapacity() measures; the second fits the title to the parts that ended
// up visible.
void HBTabController::updateVisibility()
{
    layoutParts();
    m_isIconShowing = shouldShowIcon();
    if (m_iconView)
        m_iconView->setVisible(m_isIconShowing);
    m_titleView->setVisible(!m_isMini);
    m_closeButton->setVisible(shouldShowCloseButton());
    layoutParts();
}

void HBTabController::updateTitleColor()
{
    m_titleColor = ZQTabAppearance::tabsTitleColor();
    QPalette palette = m_titleView->palette();
    palette.setColor(QPalette::WindowText, m_titleColor);
    m_titleView->setPalette(palette);
    updateViewColor();
}

void HBTabController::updateViewColor()
{
    // The look is rebuilt from m_isActive alone, so a hover look ends here until the view reports
    // the pointer again.
    m_state = m_isActive ? LookSelected : LookNormal;
    if (!m_isHome)
        m_closeButton->setVisible(m_isActive);
    m_bottomLineView->setVisible(m_isHome && m_isActive);
    updateUI();
}

Qt::Alignment HBTabController::titleAlignment() const
{
    return m_titleView->alignment() & Qt::AlignHorizontal_Mask;
}

// Applies m_state to the image, background, border, font and title colour. It changes neither
// m_state nor the close button, so callers set both before calling.
void HBTabController::updateUI()
{
    const bool showsImage = (m_isHome || m_isCloud) && !m_isNewTab;
    if (showsImage) {
        const QString name = m_isCloud && !m_isHome ? QStringLiteral("ZQTabsImageNameCloudIcon")
                                                    : QStringLiteral("ZQTabsImageNameHomeIcon");
        m_iconImage->setPixmap(QPixmap::fromImage(HBUtil::imageInAppOrHBFrameworkNamed(name)));
        m_iconImage->show();
        m_titleView->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        m_iconImage->hide();
        m_titleView->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    // Beside a title, the image takes 10 to 26 and the text starts at 26 + 12 = 38.
    m_imageLabelSpacing = 12;

    const bool dark = ZQTabAppearance::isDark();
    // Reset on every call, so a radius set elsewhere lasts only until the next update; the border
    // colours and fonts are read as they stand.
    borderRadiusTopLeft = borderRadiusTopLeft_hov = borderRadiusTopLeft_sel = 4;

    QColor background;
    QColor title;
    QColor border;
    double radius = 0;
    std::optional<QFont> lookFont;
    switch (m_state) {
    case LookHover:
        background = dark ? QColor(45, 52, 66) : hex("#F6F6F8");
        title = dark ? hex("#C8C9CC") : hex("#0E1114");
        border = borderColor_hov;
        radius = borderRadiusTopLeft_hov;
        lookFont = font_hov;
        break;
    case LookSelected:
        background = dark ? QColor(64, 70, 83) : hex("#FFFFFF");
        title = dark ? hex("#C8C9CC") : hex("#0E1114");
        border = borderColor_sel;
        radius = borderRadiusTopLeft_sel;
        lookFont = font_sel;
        break;
    default:
        background = dark ? QColor(16, 24, 40) : QColor(226, 227, 229);
        title = dark ? hex("#7E7F85") : hex("#42464D");
        border = borderColor;
        radius = borderRadiusTopLeft;
        lookFont = font;
        break;
    }
    m_view->setLook(background, border, radius);
    // An unset font leaves the label's present one in place.
    if (lookFont && m_titleView->font() != *lookFont)
        m_titleView->setFont(*lookFont);
    m_titleColor = title;
    QPalette palette = m_titleView->palette();
    palette.setColor(QPalette::WindowText, title);
    m_titleView->setPalette(palette);
    QPalette linePalette;
    linePalette.setColor(QPalette::Window, QColor(0x2F, 0x6F, 0xF5));
    m_bottomLineView->setPalette(linePalette);
    // Last, because the font and the image chosen above change where the title starts and how much
    // of it fits.
    layoutParts();
}

// Returns a new menu without a parent, so the caller must see to its deletion, or nullptr for a
// home tab. Items are enabled from the state at this moment and do not follow later changes.
QMenu* HBTabController::menu()
{
    if (m_isHome)
        return nullptr;
    auto* tabMenu = new QMenu;
    QPointer<HBTabController> self(this);
    auto add = [&](const char* key, void (HBTabController::*slot)(), const QKeySequence& shortcut) {
        QAction* item = tabMenu->addAction(localized(key));
        // The untranslated key travels with the item, so validateMenuItem() can tell items apart
        // in any language; it must be set before the check below.
        item->setData(QString::fromLatin1(key));
        if (!shortcut.isEmpty())
            item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, [self, slot] {
            if (self)
                (self.data()->*slot)();
        });
        item->setEnabled(validateMenuItem(item));
        return item;
    };
    add(QT_TRANSLATE_NOOP("HBTabController", "Rename"), &HBTabController::rename, {});
    add(QT_TRANSLATE_NOOP("HBTabController", "Show in Folder"), &HBTabController::showInFinder, {});
    tabMenu->addSeparator();
    add(QT_TRANSLATE_NOOP("HBTabController", "Close Current Tab"), &HBTabController::closeTab,
        QKeySequence(Qt::CTRL | Qt::Key_W));
    // Ctrl+Shift+W is the File menu's Close Window; this item has no key of its own.
    add(QT_TRANSLATE_NOOP("HBTabController", "Close All Tabs"), &HBTabController::closeAllTabs, {});
    add(QT_TRANSLATE_NOOP("HBTabController", "Move Tab to New Window"), &HBTabController::openNewWindow, {});
    m_state = LookNormal;
    updateUI();
    return tabMenu;
}

bool HBTabController::validateMenuItem(const QAction* item) const
{
    if (item->data().toString() == QLatin1String("Rename"))
        return m_isActive;
    return true;
}

void HBTabController::rename()
{
    // Checked again because the tab may have lost its active state after the menu was built.
    if (m_isActive)
        orlo::NotificationCenter::defaultCenter().post(ZQTabControllerRename, this);
}

void HBTabController::showInFinder()
{
    orlo::NotificationCenter::defaultCenter().post(ZQTabControllerShowInFinder, this);
}

// Asks the target to close the tab first and posts the notification only if the controller
// survived that call, so observers cannot count on one for each close.
void HBTabController::closeTab()
{
    // Closing may take the last reference to this controller's strip entry away.
    QPointer<HBTabController> self(this);
    if (m_target)
        m_target->closeTab(m_view);
    if (self)
        orlo::NotificationCenter::defaultCenter().post(ZQTabControllerCloseTabs, this);
}

void HBTabController::closeAllTabs()
{
    orlo::NotificationCenter::defaultCenter().post(ZQTabControllerCloseAllTabs, this);
}

void HBTabController::openNewWindow()
{
    orlo::NotificationCenter::defaultCenter().post(ZQTabControllerOpenNewWindow, this);
}

bool HBTabController::inRapidClosureMode() const
{
    return m_target && m_target->inRapidClosureMode();
}

bool HBTabController::tabCanBeDragged(const HBTabView* view) const
{
    // With no target or no drag controller the tab stays put.
    HBTabStripDragController* drag = m_target ? m_target->dragController() : nullptr;
    return drag && drag->tabCanBeDragged(view);
}

void HBTabController::maybeStartDrag(QMouseEvent* event, HBTabView* view)
{
    if (HBTabStripDragController* drag = m_target ? m_target->dragController() : nullptr)
        drag->maybeStartDrag(event, view);
}

// Renews only the titles set here: a home tab's is emptied and a new tab's is translated again. A
// tab that is both counts as a new tab; other titles stay as they are.
void HBTabController::languageChanged()
{
    if (m_isHome && !m_isNewTab)
        setTitle(QString());
    else if (m_isNewTab)
        setTitle(localized(QT_TRANSLATE_NOOP("HBTabController", "New Tab")));
}
