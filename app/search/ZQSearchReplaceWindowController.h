#pragma once

#include "search/ZQNSearchHanddler.h"

#include "menus/ComponentGroup.h"
#include "widgets/base/ZQNBaseWindowController.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>

class ComponentButton;
class QLabel;
class QPropertyAnimation;
class ZQMainViewController;
class ZQNSearchReplacePopItemView;
class ZQNSearchReplaceSearchItemView;
class ZQNSearchReplaceTitleBarView;

// The find window itself: a frameless tool window over the document window, moved by dragging
// its background; it takes the keyboard while the document window stays behind it.
class ZQSearchReplaceWindowController_Window : public QWidget {
    Q_OBJECT
public:
    explicit ZQSearchReplaceWindowController_Window(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QPoint> m_dragOffset;
};

// The floating find-and-replace window of a document tab, over the tab's search engine: a title
// bar, the search row and, in replace mode, the replace panel. It searches on Return or Search
// only (the engine debounces), shows the current hit and its number, and replaces through the
// kit's content editing.
class ZQSearchReplaceWindowController : public ZQNBaseWindowController, public ComponentGroupDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kSearchHeight = 204;
    static constexpr int kReplaceHeight = 252;
    static constexpr int kReplaceBoxHeight = 88;
    static constexpr int kTipWidth = 312;
    static constexpr int kFocusDelayMs = 150;
    static constexpr int kOptionsHeight = 160;

    explicit ZQSearchReplaceWindowController(QObject* parent = nullptr);
    ~ZQSearchReplaceWindowController() override;

    // --- what the interface gives ---
    QWidget* titleBarBox = nullptr;
    QWidget* tabBox = nullptr;
    QWidget* searchBox = nullptr;
    QWidget* replaceBox = nullptr;
    int replaceBoxHeightConst = kReplaceBoxHeight;
    QWidget* contentView() const { return m_content; }

    // --- the opener's ---
    std::function<void()> replaceCallback;
    std::function<void(int code, const QVariantList& values)> itemClick;
    std::function<void()> closeCallback;
    ZQMainViewController* mainVC = nullptr;
    std::shared_ptr<ZQNSearchHanddler> handdler;
    std::shared_ptr<TPDFSelection> currentSel;
    // The document window the find window stays above; set before the window is first shown.
    QPointer<QWidget> documentWindow;

    ZQNSearchReplaceTitleBarView* titleBarView();
    ZQNSearchReplaceSearchItemView* searchItemView();
    ZQNSearchReplacePopItemView* replaceItemView();
    ComponentButton* searchbutton();
    QLabel* noResultTipLabel();
    ComponentGroup* searchGroupView_ = nullptr;

    // Feedback that tests replace: the system beep and the critical alert.
    std::function<void()> beep;
    std::function<void(const QString& message)> showAlert;
    ZQOwnerPasswordGate& gate() { return m_gate; }
    // Whether a Replace All is running in the background.
    bool isReplacing() const { return m_replacing; }

    // --- window and modes ---
    void setupUI();
    void applyMode(ZQNBotaSearchType mode);
    void switchMode(ZQNBotaSearchType mode);
    void focusSearchField();
    void resizeWindow(bool animated, int height);
    void updateColors();
    // The find menu's commands by tag: 0 toggles the mode, 1 next, 2 previous.
    void handleNavigation(int tag);
    void updateUIThemeColor() override;
    void updateUILanguage() override;
    void _closeAction();
    void _checkAction() { currentSel = nullptr; }
    void _searchTabAction() { applyMode(ZQNBotaSearchType::search); }
    void _replaceTabAction() { applyMode(ZQNBotaSearchType::replace); }
    // The tip's height at the window's tip width: never below 24.
    static int tipHeight();

    // --- searching and results ---
    void searchButtonClick();
    void search(const QString& key);
    void searchDidFinish(const ZQSearchSections& sections);
    void syncWithHandler();
    void resumeSearch();
    void updateResultCounter();
    void updateButtonStates();
    void showNoResultTip(bool show);
    void updateNoResultTipText();
    static QString noResultTipText();
    void _previousAction();
    void _nextAction();
    QString searchText() const;
    QString replaceText() const;

    // --- replacing ---
    void _replaceAction();
    void _replaceAllAction();

    // --- the options popup ---
    void showOptionsMenu();
    void componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item) override;

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape does what the close button does: the highlights go with the window.
    void closeOnEscape() override { _closeAction(); }

private:
    void layoutContent();
    void stepResult(bool forward);
    void reloadButton(ComponentButton* button, bool disabled);
    void enterReplaceAfterUnlock();
    void onMain(std::function<void()> work);

    QPointer<QWidget> m_shell;
    QPointer<QWidget> m_content;
    // The rows live in the window, which may go first (with the document window it sits on).
    QPointer<ZQNSearchReplaceTitleBarView> m_titleBarView;
    QPointer<ZQNSearchReplaceSearchItemView> m_searchItemView;
    QPointer<ZQNSearchReplacePopItemView> m_replaceItemView;
    QPointer<ComponentButton> m_searchbutton;
    QPointer<QLabel> m_noResultTipLabel;
    QPointer<QPropertyAnimation> m_animation;
    ZQOwnerPasswordGate m_gate{this};
    bool m_replacing = false;
};
