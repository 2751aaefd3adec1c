/*
 * Joins one tab button to the strip that holds it. State flows in through the setters: the strip
 * stores flags such as mini, home and loading state here and reads some of them back when it works
 * out widths and icons. Requests flow out through a target and an action, a member pointer that is
 * called with the tab's view, so the tab needs no knowledge of the strip's own class. The width
 * constants are shared with the strip's layout, which takes its limits from them.
 */
#pragma once

#include "platform/NotificationCenter.h"
#include "tabs/HBTabCommands.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class HBTabStripDragController;
class HBTabView;
class HoverCloseButton;
class QAction;
class QLabel;
class QMenu;
class QMouseEvent;
class QWidget;

inline const QString BrowserThemeDidChangeNotification = QStringLiteral("BrowserThemeDidChangeNotification");
inline const QString APPLanguageChangedNotificationName = QStringLiteral("APPLanguageChangedNotificationName");

// What a tab controller asks of its target, the strip controller.
class HBTabControllerTarget {
public:
    virtual ~HBTabControllerTarget() = default;
    virtual void selectTab(HBTabView* view) = 0;
    virtual void closeTab(HBTabView* view) = 0;
    virtual bool inRapidClosureMode() const = 0;
    virtual HBTabStripDragController* dragController() const = 0;
};

// The controller of one tab button: which parts of the button show, its three looks (normal,
// hover, selected) in light and dark, and its tab menu, whose commands become notifications.
class HBTabController : public QObject, public HBTabCommandSource {
    Q_OBJECT
public:
    enum Look { LookNormal = 0, LookHover = 1, LookSelected = 2 };
    enum LoadingState { LoadingDone = 0, Loading = 1, LoadingWaiting = 2, LoadingCrashed = 3 };
    using Action = void (HBTabControllerTarget::*)(HBTabView*);

    // The strip's layout clamps the shared width of ordinary tabs to this minimum and to
    // maxTabWidth(): a share of 25 becomes 40, and a share of 260 becomes 200. At the minimum the
    // tabs can need more room than the strip has.
    static constexpr double minTabWidth() { return 40; }
    // Applied to the active tab after its width is chosen. While it equals the smallest of the
    // other widths, 40, it changes nothing; raise it and the active tab can take more than its
    // share, pushing later tabs right.
    static constexpr double minActiveTabWidth() { return 40; }
    static constexpr double maxTabWidth() { return 200; }
    static constexpr double miniTabWidth() { return 40; }
    static constexpr double appTabWidth() { return 66; }
    static constexpr double homeTabWidth() { return 44; }
    static constexpr double dropOffset() { return 50; }

    explicit HBTabController(QObject* parent = nullptr);
    ~HBTabController() override;

    HBTabView* tabView() const { return m_view; }

    QString title() const override { return m_title; }
    void setTitle(const QString& title) override;
    QString toolTip() const;
    QWidget* iconView() const { return m_iconView; }
    void setIconView(QWidget* iconView);

    bool isActive() const { return m_isActive; }
    void setActive(bool active);

    Action action() const { return m_action; }
    // Stores which target method performAction() is to call; the strip binds selectTab. It is null
    // until then.
    void setAction(Action action) { m_action = action; }
    HBTabControllerTarget* target() const { return m_target; }
    // The pointer isn't owned and nothing clears it by itself, so the strip sets it to null before
    // it lets a tab go.
    void setTarget(HBTabControllerTarget* target) { m_target = target; }
    // Sends the action to the target with the tab's view.
    void performAction(HBTabView* view);

    bool isApp() const { return m_isApp; }
    // This setter and the inline ones below only store a value. They redraw and lay out nothing,
    // so a caller that changes the mini or app state of a tab on show has to run a layout
    // afterwards.
    void setApp(bool app) { m_isApp = app; }
    bool isMini() const { return m_isMini; }
    void setMini(bool mini) { m_isMini = mini; }
    bool isPinned() const { return m_isPinned; }
    void setPinned(bool pinned) { m_isPinned = pinned; }
    int loadingState() const { return m_loadingState; }
    // The strip compares this with the new state before it replaces the icon, which keeps a
    // running throbber from starting over.
    void setLoadingState(int state) { m_loadingState = state; }
    bool isHome() const { return m_isHome; }
    void setIsHome(bool home) { m_isHome = home; }
    bool isCloud() const { return m_isCloud; }
    void setIsCloud(bool cloud) { m_isCloud = cloud; }
    bool notFirstHome() const { return m_notFirstHome; }
    void setNotFirstHome(bool notFirst) { m_notFirstHome = notFirst; }
    bool isNewTab() const { return m_isNewTab; }
    void setIsNewTab(bool newTab);

    // Theming values; only the border colours, the top-left radii and the fonts are read.
    QColor borderColor, borderColor_hov, borderColor_sel;
    double borderRadiusTopLeft = 0, borderRadiusTopLeft_hov = 0, borderRadiusTopLeft_sel = 0;
    double borderRadiusTopRight = 0, borderRadiusTopRight_hov = 0, borderRadiusTopRight_sel = 0;
    double borderWidthBottom = 0, borderWidthBottom_hov = 0, borderWidthBottom_sel = 0;
    double lineHeight = 0, lineHeight_hov = 0, lineHeight_sel = 0;
    QColor fill, fill_hov, fill_sel;
    QColor textFill, textFill_hov, textFill_sel;
    // Optional, because a default QFont is a usable font and couldn't stand for a value that was
    // never set.
    std::optional<QFont> font, font_hov, font_sel;
    double height = 0, horizontalPadding = 0, itemSpacing = 0;

    int look() const { return m_state; }
    double iconCapacity() const;
    bool shouldShowIcon() const;
    bool shouldShowCloseButton() const;
    void updateVisibility();
    void updateTitleColor();
    void updateViewColor();
    void updateUI();

    // The tab menu (none for a home tab); the caller owns it.
    QMenu* menu();
    bool validateMenuItem(const QAction* item) const;
    void rename();
    void showInFinder();
    void closeTab();
    void closeAllTabs();
    void openNewWindow();

    bool inRapidClosureMode() const;
    bool tabCanBeDragged(const HBTabView* view) const;
    void maybeStartDrag(QMouseEvent* event, HBTabView* view);

    // The parts of the tab, for whoever checks or lays them out.
    QLabel* titleView() const { return m_titleView; }
    HoverCloseButton* closeButton() const { return m_closeButton; }
    QLabel* iconImage() const { return m_iconImage; }
    QWidget* bottomLineView() const { return m_bottomLineView; }
    QRect originalIconFrame() const { return m_originalIconFrame; }
    Qt::Alignment titleAlignment() const;
    // The title colour the look gave.
    QColor titleColor() const { return m_titleColor; }

    void languageChanged();

private:
    void loadView();
    void awakeFromNib();
    void internalSetActive(bool active);
    void layoutParts();
    void viewResized();
    void hoverChanged(bool inside);

    // Guarded pointers, since the strip becomes the view's parent and a Qt parent deletes its
    // children; they turn null when that happens.
    QPointer<HBTabView> m_view;
    QPointer<QWidget> m_iconView;
    QLabel* m_titleView = nullptr;
    HoverCloseButton* m_closeButton = nullptr;
    QLabel* m_iconImage = nullptr;
    QWidget* m_topLineView = nullptr;
    QWidget* m_leftLineView = nullptr;
    QWidget* m_rightLineView = nullptr;
    QWidget* m_bottomLineView = nullptr;
    double m_imageLabelSpacing = 12;

    QRect m_originalIconFrame;
    bool m_isIconShowing = true;
    int m_state = LookNormal;
    bool m_isApp = false;
    bool m_isMini = false;
    bool m_isPinned = false;
    bool m_isActive = false;
    int m_loadingState = LoadingDone;
    double m_iconTitleXOffset = 0;
    double m_titleCloseWidthOffset = 0;
    HBTabControllerTarget* m_target = nullptr;
    Action m_action = nullptr;
    bool m_isHome = false;
    bool m_isCloud = false;
    bool m_notFirstHome = false;
    bool m_isNewTab = false;
    QString m_title;
    QColor m_titleColor;

    orlo::ObserverToken m_themeToken;
    orlo::ObserverToken m_appearanceToken;
    orlo::ObserverToken m_languageToken;
};
