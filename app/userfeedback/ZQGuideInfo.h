#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

// The one-time guides: each is offered until its shown flag ("Show" under its key in the
// per-user settings) has been written; nothing clears the flags.
enum class ZQGuideInfoType : int64_t {
    none = 0,
    functionGuideSingle = 3,
    functionGuideMulti = 4,
    multiDigital = 5,
    toolsAITools = 6,
    aiResultSave = 7,
    multiAIGuide = 9,
    openFileNormal = 10,
    convertGuide = 11,
    customColor = 12,
    aiTipIconInfo = 13,
    editPDFPopWindow = 14,
    cropPopWindow = 15,
    sidebarSearch = 16,
    protectDigitalSign = 17,
    toolsCompare = 18,
    pdfviewPopup = 19,
};

// What a guide's button reports to its owner.
enum class ZQGuideActionType : int {
    cancel = 1,
    gotIt = 5,
    confirm = 6,
    continueGuide = 9,
};

namespace ZQGuideInfo {
// The feature tips window's key of the type (types 6 and 10 to 19); empty for the others.
QString defaultsKey(int64_t type);
// The function guide window's key (types 5, 7 and 9); empty for the others.
QString functionGuideKey(int64_t type);
// Whether the interface runs in Arabic, where no feature tip is shown.
bool isArabicInterface();
}  // namespace ZQGuideInfo

class QTimer;
class ZQGuideInfoWindowController;
class ZQGuideCoverView;
class ZQOpenFileGuidePanel;
class ZQConvertGuideView;
class ZQPopupGuideView;
class ZQCompareGuideView;
class ZQEditGuideView;
class ZQCustomColorGuideView;
class ZQAIIconGuideView;
class ZQAIToolsItemGuideView;

// The owner of the guides, told which button of which guide was clicked.
class ZQGuideInfoWindowControllerDelegate {
public:
    virtual ~ZQGuideInfoWindowControllerDelegate() = default;
    virtual void guideInfoWindowDidClicked(ZQGuideInfoWindowController* controller, int64_t type, int action) = 0;
};

// The feature tips window: one shared frameless window laid over a document window, whose cover
// takes the clicks and holds the guide of the current type. A guide is marked shown as soon as
// its content is built. Guide views that features above this layer own (crop, search) are
// supplied through `setGuideViewProvider`.
class ZQGuideInfoWindowController {
public:
    // A guide view owned by a feature: `make` builds it (it calls `click` with the action of its
    // button), `update` hands it the target, lays it out in the cover's bounds and re-runs its
    // set-up.
    struct GuideViewProvider {
        std::function<QWidget*(QWidget* cover, std::function<void(int action)> click)> make;
        std::function<void(QWidget* view, const QRect& coverBounds, const QRectF& target)> update;
    };

    static ZQGuideInfoWindowController& currentWC();
    // False in Arabic and once the type's flag exists.
    static bool availableShow(int64_t type);
    static void markShown(int64_t type);
    static void setGuideViewProvider(int64_t type, GuideViewProvider provider);
    // While a mouse button is down, the mouse is grabbed or a pop-up or drag is under way, the
    // user is in the middle of something a guide laid over the window would cut off.
    static bool userIsBusy();
    // When the user is busy, runs `show` once they are free (as long as `context` lives) and
    // answers true; false when the guide may come at once.
    static bool deferWhileBusy(QObject* context, std::function<void()> show);

    ZQGuideInfoWindowController();
    ~ZQGuideInfoWindowController();

    // The window, made (and prepared) on first use.
    QWidget* window();
    bool isVisible() const;
    // Shows the window and builds the guide of the current type.
    void showWindow();
    // Builds the guide without showing the window; false when the type has no guide view (then
    // nothing is marked shown).
    bool buildGuideView(bool clear);
    void refreshGuideView();
    void closeGuide();
    // Escape, a press beside the guide's card or its close control: the guide goes as its
    // dismissing button would take it.
    void dismiss();
    void removeGuideViews();
    // Lays the window over `parent` (its whole client area) as a child window kept above it,
    // with a dimmed picture of `parent` under the guide.
    void attach(QWidget* parent);

    int64_t type() const { return m_type; }
    void setType(int64_t type) { m_type = type; }
    QRectF targetRect;
    QList<QRectF> targetRects{QRectF()};
    // The AI tools item of the secondary toolbar, which the type 6 guide points at.
    QRectF aiToolsItemRect;
    // A guide that goes by itself once it has been up this long; the timer starts when its
    // content is built and stops when it closes.
    bool autoClose = false;
    double autoCloseTimeInterval = 0;
    // Told the action of a guide that reports one, in place of the delegate, while it is set.
    std::function<void(int action)> finishHandle;
    ZQGuideInfoWindowControllerDelegate* delegate = nullptr;

    ZQGuideCoverView* coverView() const;
    QWidget* guideView(int64_t type) const;

private:
    void clickAction(int64_t type, int action);
    void placeGuideView(int64_t type, QWidget* view);

    int64_t m_type = 0;
    QPointer<QWidget> m_window;
    QPointer<QObject> m_keyFilter;
    QPointer<ZQGuideCoverView> m_cover;
    QPointer<ZQOpenFileGuidePanel> m_openFileGuidePanel;
    QPointer<ZQConvertGuideView> m_convertGuideView;
    QPointer<ZQCustomColorGuideView> m_customColorGuideView;
    QPointer<ZQAIIconGuideView> m_aiIconGuideView;
    QPointer<ZQAIToolsItemGuideView> m_aiToolsItemGuideView;
    QPointer<QTimer> m_autoCloseTimer;
    QPointer<ZQEditGuideView> m_editGuideView;
    QPointer<ZQCompareGuideView> m_compareGuideView;
    QPointer<ZQPopupGuideView> m_popupGuideView;
    std::map<int64_t, QPointer<QWidget>> m_providedViews;
};

// While a one-time guide is on screen.
class ZQGuideManager {
public:
    static ZQGuideManager& shared();
    bool showGuide = false;
};
