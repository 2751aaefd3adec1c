#pragma once

#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "page/TPDFPageState.h"
#include "tabs/HBDocumentViewController.h"
#include "security/ZQInfoWindowControllerDelegate.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "preferences/ZQPDFViewManager.h"
#include "ai/AIInfoConfig.h"
#include "tools/ZQAlertTool.h"
#include "userfeedback/ZQGuideInfo.h"
#include "ocr/correction/ZQScannedDocumentOperation.h"

#include <QList>
#include <QColor>
#include <QMap>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class TPDFSignature;
class AITipIconView;
class AITypeChooseView;
class ZQBatchProcessingTableViewModel;
class TPDFSignatureWidgetAnnotation;
class ComponentMessage;
class ComponentSelect;
class HBBrowserWindowControllerProtocol;
class TPDFDocument;
class ZQMergeWindowController;
class ZQCompressWindowController;
class ZQCompareManager;
class ZQCompareSaveWindow;
class ZQCompareWindowController;
class ZQConvertBaseWindowController;
class ZQExtractImageWindowController;
class ZQRemovePasswordWindowController;
class ZQRedactConfirmWindowController;
class ZQRedactPropertiesWindowController;
class ZQRedactSelectPagesWindowController;
class ZQSecurityWindowController;
class ZQImageCorrectionController;
class DebounceManager;
class TPDFListView;
class TPDFListViewDelegate;
class ZQPresentationTopViewController;
class QFontDialog;
class ZQNBookmarkHanddler;
class QKeyEvent;
class TPDFView;
class AutoSavePopController;
class ZQAnnotationPopCallbacks;
struct ZQRightSideToggleHost;
class SKProgressController;
class ZQMainDocument;
class CAreaMeasureInfoWindowController;
class CDistanceMeasureInfoWindowController;
class CDistanceSettingWindowController;
class CPerimeterMeasureInfoWindowController;
struct ZQMeasureSettingAnswers;
struct ZQPageExchange;
class ZQPDFToolbarController;
class ZQPDFToolbarManager;
class QSplitter;
class TPDFSignatureWidgetAnnotation;
struct TPDFSignatureConfig;
class TPDFRedactAnnotation;
class TPDFScrollView;
class ZQNDisplayViewController;
class ZQBotaSearchViewController;
class ZQNLeftSideViewController;
class ZQPageNumberPromptView;
class ZQPDFSideBarController;
class ZQRightSideController;
class ZQSplitPDFViewController;
class ZQOwnerPasswordGate;
class ZQSnapshotWindowController;
class ZQSnapshotWindowControllerDelegate;
class ZQNSearchHanddler;
class ZQSearchReplaceWindowController;
class ZQNPageEditViewController;
class ZQPageEditTabAnswers;
namespace orlo {
class ObserverToken;
class UndoManager;
struct Notification;
}

// Per-document state the controller keeps.
struct ZQMainModel {
    QString password;
    bool isPDFDocumentEdited = false;
    bool isShowQuickTour = false;
    // Whether the next unlock may offer to keep the password in the keychain.
    bool isSaveKeyChain = true;
    // Absent until the page view first reports its document loaded; true after that first
    // report, false after every later one.
    std::optional<bool> isDocumentFirstLoadComplete;
};

// The toolbar item groups of the tab: the main toolbar's (3000 to 3010) and the edit toolbar's
// (8000 to 8012).
enum class ZQToolbarType : int {
    Main0 = 3000, Main1, Main2, Main3, Main4, Main5, Main6, Main7, Main8, Main9, Main10,
    Edit0 = 8000, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12,
};
std::optional<ZQToolbarType> zqToolbarTypeFromRawValue(int value);

// The controller of one document tab, as far as the document shell uses it: the PDF it shows,
// the owning document, the write options waiting for the next save and the saving indicator.
// The views and tools of the tab are built on top of this later.
class ZQNAlertTipViewController;
struct ZQNSignatureSummary;
class ComponentProgressWindowController;
class ZQContentEditCallbacks;
class ComponentGroup;
class ComponentMenuitemProperty;
class QAction;
class QMouseEvent;
class TPDFAnnotation;
class TPDFEditArea;
class TPDFPage;
class ZQMainPageViewAnswers;
struct ZQMainFollowState;

class ZQMainViewController : public HBDocumentViewController,
                             public ZQInfoWindowControllerDelegate,
                             public ZQGuideInfoWindowControllerDelegate {
public:
    ZQMainViewController();
    ~ZQMainViewController() override;

    // The owning document; held weakly here, since the document holds this controller and the
    // document controller and the tab model keep the document alive while the tab is open.
    std::shared_ptr<ZQMainDocument> myDocument() const { return m_myDocument.lock(); }
    void setMyDocument(const std::shared_ptr<ZQMainDocument>& document) { m_myDocument = document; }

    const std::shared_ptr<TPDFDocument>& document() const { return m_document; }
    void setDocument(const std::shared_ptr<TPDFDocument>& document) { m_document = document; }

    std::shared_ptr<HBBrowserWindowControllerProtocol> browserWindowController() const { return m_browserWindowController.lock(); }
    void setBrowserWindowController(const std::shared_ptr<HBBrowserWindowControllerProtocol>& controller)
    {
        m_browserWindowController = controller;
    }

    ZQMainModel& model() { return m_model; }
    const ZQMainModel& model() const { return m_model; }

    // Write options waiting for the next save.
    const std::optional<QVariantMap>& secureOptions() const { return m_secureOptions; }
    void setSecureOptions(std::optional<QVariantMap> options) { m_secureOptions = std::move(options); }
    const std::optional<QMap<QString, QString>>& documentAttribute() const { return m_documentAttribute; }
    void setDocumentAttribute(std::optional<QMap<QString, QString>> attributes) { m_documentAttribute = std::move(attributes); }
    bool removeSecureFlag() const { return m_removeSecureFlag; }
    void setRemoveSecureFlag(bool flag) { m_removeSecureFlag = flag; }
    bool saveWatermarkFlag() const { return m_saveWatermarkFlag; }
    void setSaveWatermarkFlag(bool flag) { m_saveWatermarkFlag = flag; }

    // --- edited state and saving ---
    // The tab's edited flag and its document's change count change together, under the
    // controller's lock and then the document's, from any thread.
    void recordIsPDFDocumentEdited();
    // The source path the autosave copy of this tab is recorded under.
    QString autoSaveKey() const;
    void clearIsPDFDocumentEdited();
    bool needSaveDocument() const;
    // Saves through the document's own save; `overlook` saves whatever the edited state.
    void saveDocumentWithOverlookDocumentIfEdited(bool overlook);
    bool SaveTempPDFDocumentToURLPathWithTempPath(const QString& path);
    void clearSecureOptions();
    void clearRemoveSecureFlag() { m_removeSecureFlag = false; }
    // The saving sheet, one at a time in the whole app; none while an autosave copy is written.
    // Any thread; the sheet itself is shown and closed on the main thread.
    void savePdfAlertView();
    void savePdfFinishAlertView();
    bool isSavingIndicatorShown() const;
    // A progress sheet on the tab's window; a maximum of 0 gives an indeterminate bar.
    void beginProgressSheetWithMessage(const QString& message, double maxValue);
    void dismissProgressSheet();
    SKProgressController* progressSheet() const;
    // At quit the tab records its page and scale; its document is written only as the user
    // answered the close question.
    void applicationWillTerminateNotification();

    // --- autosave and recovery ---
    void addAutoSaveEvent();
    void autoSaveTimerAction();
    void checkAutoSaveInfo();
    void removeAutoSaveInfo();
    QTimer* autoSaveTimer() const { return m_autoSaveTimer.get(); }
    AutoSavePopController* blockSaveWindow() const;
    static constexpr int kSavingResetMs = 1500;

    // --- document notifications ---
    void documentDidUnlockNotification(const orlo::Notification& notification);
    // This tab chosen while the window's information sheet shows another tab's document.
    void fileInfoTabSelected(const orlo::Notification& notification);
    void pdfViewPageResizedUpdateNoti(const orlo::Notification& notification);
    void pdfViewHighlightFormFiledUpdateNoti(const orlo::Notification& notification);
    static inline const QString kHighlightFormFiledUpdateNotiName = QStringLiteral("kPDFViewHighlightFormFiledUpdateNotiName");
    static inline const QString kApplicationWillTerminateNotification = QStringLiteral("NSApplicationWillTerminateNotification");

    // --- copies of the document as shown ---
    // The document the page view shows, else the one the tab opened.
    std::shared_ptr<TPDFDocument> shownDocument() const;
    // A flattened copy under a name the user chooses (the chosen file is replaced only by the
    // finished copy), then opened in a tab or shown in the file manager.
    void saveAsFlattenedPDFAction();
    // The panel of the flattened copy, once a signed document's question was answered yes.
    void chooseFlattenedCopy();
    enum class ShareForm { current, flattened, withoutAnnotations };
    enum class ShareService { email, copyFile, reveal };
    // A copy of the form in a private folder of the temporary folder, offered in the share menu
    // under the sender (a menu command has none: the window's top-right corner).
    void shareDocument(ShareForm form, QWidget* sender = nullptr);
    std::optional<QString> writeShareCopy(ShareForm form);
    static void shareFile(ShareService service, const QString& file);
    // Where a file is to be written, `proposed` offered; none when the user cancels. Tests script
    // the choosers below.
    using SaveFileChooser = std::function<std::optional<QString>(QWidget* over, const QString& proposed)>;
    // Replaces the share menu; tests record the file offered.
    std::function<void(const QString& file, QWidget* sender)> sharePicker;

    // --- tab commands ---
    // The tab menu's Rename and Show in Folder: only the controller whose file the tab shows acts.
    void rename(const orlo::Notification& notification);
    void showInFinder(const orlo::Notification& notification);
    void showInFinder();
    void changeSelectedTab() override;
    void windowFrameUpdated();
    // The tab is closing: no autosave, no copy, no observer and no sheet of it is left.
    void clearData();
    bool isDataCleared() const { return m_dataCleared; }

    // "windowFrame" and "pageIndex".
    QVariantMap currentSetup() const;
    // Reopens the snapshot windows the setups describe, an element that is no map giving one with
    // no setup; nothing without a document. The windows close with the tab.
    void showSnapshotsWithSetups(const QVariantList& setups);
    const std::vector<std::unique_ptr<ZQSnapshotWindowController>>& snapshotControllers() const { return m_snapshots; }
    // The mode of the window the page view is shown in (the slide show's for its window).
    int64_t interactionMode() const;
    // The toolbar's undo and redo items follow the page view's undo manager.
    void updateUndoRedoState();
    // After an undo or redo step, from the toolbar or the Edit menu: the organiser and the
    // thumbnails show the pages as they now are, and the undo and redo items follow.
    void undoManagerDidStep();
    int undoRedoRefreshCount() const { return m_undoRedoRefreshCount; }
    // The zoom menu is built again in the chosen language.
    void updateUILanguage();
    // A text-only message centred near the bottom of the page view, for two seconds.
    void showMessage(const QString& message);
    // The same message centred near the bottom of another view of the tab, for `seconds`.
    void showMessageIn(QWidget* in, const QString& message, double seconds = 2);
    ComponentMessage* componentMessageView() const;

    QWidget* view();

    // --- the page view ---
    // The tab's page view, once the document is shown in it.
    TPDFListView* listView() const;
    // Sets a new page view up for this tab: fit to width, the page-break margins, notes shown,
    // form-field names as last chosen, and the appearance's colours, followed from now on.
    void initPDFView(TPDFListView& view);
    // The page view reports its document loaded: the first report lays the tab out.
    void PDFViewDocumentDidLoaded();
    // The file was read again into the same page view: the left pane and the page organiser,
    // made for the document that is gone, are made again for this one, and the find window,
    // whose hits were in the old one, closes.
    void documentWasReread();
    // The banners over the page view: wired and filled on every load report; the page view
    // starts below them.
    ZQNAlertTipViewController* alertTipViewController() const { return m_alertTipViewController.get(); }
    void setupAlertTips();
    // The page and scale the file was last read at, else the zoom preference; once per tab.
    void loadPDFViewDefaultScaleInfo();
    // The page layout of the display preference.
    void applyFirstLoadPaneAndLayout();
    // Zoom types: 0 fit width, 1 fit the current page's height, 2 actual size, 3 to 11 the
    // scales 0.1, 0.25, 0.5, 0.75, 1, 1.5, 2, 4, 8; anything else changes nothing.
    static void refreshPDFViewZoomInfo(TPDFView& view, int64_t zoomType);
    void refreshPDFViewZoomInfo(int64_t zoomType);
    // Layouts 0 to 3 are the kit's view modes; 4 and 5 show two pages as a book, horizontally
    // and vertically. Anything else changes nothing.
    static void applyPageLayout(TPDFView& view, int64_t layoutType);
    static void fitCurrentPageScale(TPDFView& view);
    void showOrHideNotes();
    void updateUIThemeColor();
    // The left pane the first load chose (0 none, 1 search, 2 thumbnails, 3 outline,
    // 4 bookmarks, 5 annotations, 6 signatures, 7 AI tools), kept in the view state.
    int64_t pdfSideBarType() const;
    static inline const QString kSidebarTypeKey = ZQPDFViewManager::kSidebarTypeKey;
    static inline const QString kShowFormFieldNameKey = QStringLiteral("kPDFViewShowFormFieldNameKey");

    // The page last asked for, 1-based: past the page count it is the last page, 0 goes nowhere.
    void setPageNumber(uint64_t number);
    uint64_t pageNumber() const { return m_pageNumber; }

    // --- the tab's view state and toolbar items ---
    const std::shared_ptr<ZQPDFViewManager>& viewManager() const { return m_viewManager; }
    const std::shared_ptr<ZQPDFToolbarManager>& toolbarManager() const { return m_toolbarManager; }
    // The toolbar items read the tab's view state from now on; runs when the view is first made.
    void setupData();

    // --- tool modes ---
    static inline const QString kMeasureTypeKey = QStringLiteral("CMeasureTypeKey");
    static inline const QString kDigitalSignatureKey = QStringLiteral("kDigitalSignature");
    // Present: the explanation of redaction's two steps is not shown again.
    static inline const QString kRedactExplainedKey = QStringLiteral("kRedact");
    // Puts the page view into the tool and annotation type of the view state's mode and sub-tool.
    void updatePDFViewAnnotationMode();
    // After the toolbar changed the mode.
    void toolbarViewModeChanged();

    // --- the floating measurement windows and the measurement settings sheet ---
    // Makes the three windows on first use, then shows the one that fits.
    void refreshMeasureInfo(bool reloadPanel = true);
    // Hides all, then attaches the window of the selected measurement, else of the measuring
    // tool, in the text-selection and annotating tool modes only. `reloadPanel` false where the
    // caller refreshes the right panel itself (the selection does, once a burst is over).
    void showMeasureFloatingWindowsIfNeed(bool reloadPanel = true);
    void hideMeasureFloatingWindows() override;
    void showDistanceMeasureWindow();
    void showPerimeterMeasureWindow();
    void showAreaMeasureWindow();
    // The "Measure Settings" sheet on the document window, for the selected measurement and the
    // page view's measuring type.
    void showMeasureSettingWindow();
    CDistanceMeasureInfoWindowController* distanceMeasureInfoWindowController() const
    {
        return m_distanceMeasureInfoWindowController.get();
    }
    CPerimeterMeasureInfoWindowController* perimeterMeasureInfoWindowController() const
    {
        return m_perimeterMeasureInfoWindowController.get();
    }
    CAreaMeasureInfoWindowController* areaMeasureInfoWindowController() const
    {
        return m_areaMeasureInfoWindowController.get();
    }
    CDistanceSettingWindowController* measureSettingWindowController() const { return m_measureSettingWindowController.get(); }
    // A measurement's figures changed: the attached window shows them.
    void reloadMeasureFloatingWindows(const std::shared_ptr<TPDFAnnotation>& annotation);
    // The view tool of the view state; the page view takes it when the toolbar reports it.
    void updatePDFViewToolsType(int64_t type);
    // A feature guide over the document window, while the guides allow its type.
    // --- the one-time guides (document/ZQMainViewControllerGuides.cpp) ---
    // Lays the shared guide window over the document window with the guide of `type`, unless
    // that guide was shown before (or the interface is Arabic).
    void showGuideInfoWindow(int64_t type, std::optional<QRectF> target = std::nullopt);
    // The guide's targets again after the window moved or resized.
    void refreshGuideInfoUI();
    // Hands the AI pane its one-time guide, shown over this tab's window.
    void installAIToolsGuide();
    // One second after the view appeared, the tour of the toolbars (unless locked or gone).
    void loadFunctionGuide();
    // The tour's cut-outs in the window: page display tools, main toolbar, customisable
    // tools, the sidebar's navigation.
    QList<QRectF> openFileGuideRects() const;
    // Where an item of the secondary toolbar stands in the window; empty while it is not shown.
    QRectF secondaryItemRect(const char* item) const;
    void closeVisibleGuide();
    // The beta invitation's pop-up over the upper right of the document window, while its rules
    // allow it and the tab is not in read mode.
    void showBetaInvitationPopWindow();
    void hideBetaInvitationPopWindow();
    // Places the pop-up again against the document window; it follows the window's moves and
    // resizes by itself.
    void betaInvitationPopWindowAdjustPosition();
    QWidget* betaInvitationPopWindow() const { return m_betaPopWindow; }
    void guideInfoWindowDidClicked(ZQGuideInfoWindowController* controller, int64_t type, int action) override;
    void showProtectGuideIfIdle();
    void showToolsGuideIfIdle();
    // How to place a signature field, window-modal, until the user ticks "do not show again".
    void showDigitalSignatureFieldHint();
    // An informational alert with "Do not show this message again", shown until the user ticks
    // that box, which stores "YES" under the key.
    void showHintUntilDeclined(const QString& key, const QString& message, const QString& informativeText = QString());

    // --- the toolbar box ---
    // The box at the top of the tab and the main toolbar it holds; made by initToolbar().
    QWidget* toolbarBox() const { return m_toolbarBox; }
    ZQPDFToolbarController* pdfToolbarController() const { return m_pdfToolbarController.get(); }
    // Builds the main toolbar into the box over the page view, once, and opens in annotate.
    void initToolbar();
    // The box is one row high, or two while the mode shows a secondary row.
    static int toolbarBoxHeightFor(const ZQPDFViewManager& state);
    void refreshToolbarViewHeightInfo();
    int toolbarBoxHeight() const { return m_toolbarBoxHeight; }
    // Whether a toolbar click may go on: a tool the document's permissions withhold asks for
    // the owner password and, once the document is unlocked with owner rights, selects the tool
    // itself, at most once per click.
    bool zqPDFToolbarControllerDidToolbarItemClickedEnable(const QString& identifier);
    void zqPDFToolbarControllerDidToolbarItemClicked(const QString& identifier);
    // The toolbar's reports of its view tool, its mode and the typed page range; the page view,
    // the undo items and the panes follow.
    void pdfViewToolsChanged();
    void toolbarToolModeChanged();
    void pageRangeEditingEnded(ComponentSelect* select);
    // Resets the form fields after the page view's question; a document that withholds form
    // entry asks for its owner password first.
    void resetForm();
    // The owner-password gate: calls back (true, password) once the file grants owner rights,
    // (false, "") on a missing file or a cancel; a second request while a prompt is open is dropped.
    void openPermissWithUrl(const std::optional<QString>& url, std::function<void(bool, const QString&)> callback);
    bool hasOpenPasswordWindow() const;
    // Shows the owner-password prompt for the file; each answer (result 0 with a password, 1 for
    // Cancel) is put to the handler, which says whether the prompt may close.
    using OwnerPasswordPrompt =
        std::function<void(const QString& url, std::function<bool(int result, const QString& password)> answer)>;
    void setOwnerPasswordPrompt(OwnerPasswordPrompt prompt);

    // --- permissions and the floating annotation toolbar (popbar/ZQMainViewControllerPopWindows.cpp) ---
    // Whether the shown document is restricted for commenting, for changes, for page assembly:
    // true means the tool needs the owner password first; false without a document.
    bool hasPermissionsForCommenting() const;
    bool hasPermissionsForReadOnly() const;
    bool hasPermissionsForPageEdit() const;
    enum class PermissionKind { commenting, documentChanges, pageAssembly };
    // True when an owner-password prompt was started: once it grants owner rights the shown
    // document is unlocked and `continuation` runs once (never on Cancel). False when nothing
    // stands in the way.
    bool checkPermissionThen(PermissionKind permission, std::function<void(bool, const QString&)> continuation);
    // Lifts the shown document's restrictions: after checking the file, with its stored password
    // or the owner password asked for.
    void unlockPDFDocument();
    // Asks for the owner password of a document opened with user rights; a beep otherwise.
    void removeOwnerPassword();
    // The signature banner's View All Signatures: the left pane on the signatures, the display
    // pane closed.
    void showSignaturesPane();
    // Protect > Validate Signatures: every signature of the document verified anew, and the
    // signatures pane shown with the answers.
    void showSignatureValidation();
    void setupAnnotationPop(TPDFListView& view);
    ZQAnnotationPopCallbacks* annotationPop() const { return m_annotationPop.get(); }
    // Hides the floating toolbars of this tab and closes their pop-ups.
    void toggleClosePopUIWindow();
    // The floating toolbar the page view calls for: the area toolbar in the crop and recognition
    // area tools, the content-editing one while page content is edited, else the annotation one;
    // an open menu of the page hides them all.
    void reloadPopUIWindow();
    // The digital-ID wizard for an unsigned signature field, as a sheet of the document window;
    // closed without an ID, a field placed just for this signing is taken back.
    void showDigitalSignWindow(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field);
    // Asks where to save a signed copy, signs the field there with the PKCS#12 file and opens
    // the copy; the tab's document keeps its unsigned field, unless the field was placed just
    // for this signing: then its placing is taken back and the tab is as it was before, also
    // when the save panel is cancelled.
    void writeSignatureToWidget(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field, const QString& pkcs12Path,
                                const QString& password, const TPDFSignatureConfig& config, bool lock);
    void takeBackFieldPlacedForSigning(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field);
    // The area toolbar over the area selected in the page view, or hidden without an area.
    void reloadPopUIOperation();
    void closePopOperationWindow();
    void updatePopOperationPopWinodwFrame();
    // What the area toolbar does through tools of their own; unset hooks do nothing. The
    // recognition itself is the key table's `startSelectionRectOCRWithRect`.
    struct PopOperationHooks {
        // Crops the page to the rectangle (page space), with undo.
        std::function<void(const std::shared_ptr<TPDFPage>&, const QRectF&)> cropPageToRect;
        // Stops the recognition of the right panel's text extraction when it runs.
        std::function<void()> cancelAreaRecognition;
    };
    PopOperationHooks& popOperationHooks() { return m_popOperationHooks; }
    static constexpr int kAreaRecognitionDelayMs = 300;
    // The system beep; replaceable for tests.
    std::function<void()> beep;

    // A document is scanned when its first pages are image pages: six of them, or every page of
    // a shorter one. A page that cannot be loaded is skipped.
    static bool isScannedDocument(const std::shared_ptr<TPDFDocument>& document);
    static inline const QString kScannedDocumentKey = QStringLiteral("settingsScannedDocumentKey");
    // After the delay, off the main thread, checks the document and shows the Scan tab when it is
    // scanned (switching to it when the setting asks for that), else hides it.
    void checkScannedDocument(int delayMs = 1000);

    // --- side panes and split views ---
    // The left pane and the right panel open at this width; the display pane is this wide.
    static constexpr int kSidePaneWidth = 264;
    static inline const QString kLeftSidePaneWidthKey = QStringLiteral("CPlenwaLeftSidePaneWidthKey");
    static constexpr int kResizeSettleMs = 150;
    static constexpr int kSplitScaleDelayMs = 150;
    static constexpr int kScrollFinishMs = 250;
    // Under the toolbar box: the sidebar strip, then the three panes of the content split view.
    QWidget* bottomContendBox() const;
    QWidget* sidebarBox() const;
    QSplitter* infoContendSplitView() const;
    QWidget* infoSplitLeftView() const;
    QWidget* infoSplitCenterView() const;
    QWidget* infoSplitRightView() const;
    // The plain centre, and the split of the main page view and the second document.
    QWidget* infoSplitCenterSubView() const;
    QSplitter* pdfSplitView() const;
    QWidget* pdfSplitTopView() const;
    QWidget* pdfSplitBottomView() const;
    // The space the strip takes at the left: its width, 0 while the display pane replaces it.
    int infoSplitViewLeftConst() const { return m_infoSplitViewLeftConst; }
    ZQPDFSideBarController* sideBarController() const;
    ZQNLeftSideViewController* botaViewController() const;
    ZQRightSideController* rightSideController() const;
    ZQNDisplayViewController* displaySettingController() const;
    ZQSplitPDFViewController* splitPDFController() const;
    ZQPageNumberPromptView* pageNumberToolbar() const;

    void setUpSplitView();
    void applyLeftSideWidth(double leftWidth, double rightWidth);
    void initSideBar();
    void reloadSideBar();
    // Queued: the left pane is made once the page view has its document.
    void initLeftSideController();
    void toggleOpenLeftSideWithPdfSideBarType(int64_t type);
    // The tab shows the signed document of a signing request: the signature pane opens, in its
    // presentation for such documents (look, do not delete; a close button).
    void showSignTaskSignatures();
    bool isSignTaskDocument() const { return m_isSignTaskDocument; }
    // The left side's AI pane, from the Tools tab's item and the AI guides.
    void showAIToolsPane();
    // The display settings pane closed, so that a pane can take the left side.
    void closeDisplayViewForPanes();
    // The page menu's AI entries: the sidebar's AI pane with the function and the selected text.
    void showAIPaneWithSelection(AIConfigType type);
    // The AI robot beside selected text (unless the user hid it for good) and the chooser of the
    // four functions it opens; none while nothing is selected.
    void updateAITipIcon();
    void showAITypeChooser();
    AITipIconView* aiTipIcon() const;
    AITypeChooseView* aiTypeChooser() const;
    static inline const QString kAITipIconHiddenKey = QStringLiteral("AITipIconHiddenKey");
    void toggleCloseLeftSide();
    // The left pane closed from the View menu: no pane type, the pane collapsed.
    void closeLeftSidePane();

    // --- main menu commands (ZQMainViewControllerMenuCommands.cpp)
    bool isAutoFlowOn() const;
    // Stops automatic page flow with an "AutoScroll Off" toast, or starts it.
    void toggleAutoFlow();
    // Opens the merge window (one for the tab) after the permission check; its list becomes the
    // one file, the tab's own without a path, with the password the tab opened it with.
    void showMergeWindow(const QString& path = QString());
    ZQMergeWindowController* mergeWindowController() const;
    // --- passwords (ZQMainViewControllerSecurity.cpp)
    // The security sheet: a protected copy of the file, "<name>_SetPassword.pdf", in a folder
    // the user chooses; the open document is not changed. A restricted file asks for its owner
    // password first. The new file's path is told; a failed write is reported.
    void showSecureWindow();
    // The password window, once a signed document's question was answered yes.
    void openSecureWindow();
    // The removal sheet: the document as shown is written without security over its own file (the
    // owner password asked for when the document is restricted) and the tab shows it again from
    // there, without passwords; a file that cannot be replaced gets the save panel, with
    // "<name>_RemovePassword.pdf" offered. The outcome is told; a failed write is reported.
    void showRemoveSecureWindow();
    // The redaction properties sheet: on the stored defaults of new marks (the redaction strip's
    // Properties), or on one mark, whose page is drawn again when the sheet closes.
    void showRedactPropertiesWindow(const std::shared_ptr<TPDFRedactAnnotation>& mark = nullptr);
    // The page chooser, then copies of the redaction marks on the pages chosen.
    void redactMultipageActionWithRedactAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& marks);
    // The document information sheet of the shown document; edits of its General section are
    // written into the document and saved.
    void showFileInfo();
    // Gives the information sheet this tab's document to show and what saving its edits means.
    void bindFileInfo(ZQInfoWindowController& sheet);
    void zqInfoWindowControllerDidUpdate(ZQInfoWindowController*) override;
    // The searchable-PDF sheet over the shown document; the job runs when it hands its choices over.
    void showOCRWindow();
    bool canShowOCRWindow() const;
    // The scanned-page banner over the pages, whose button opens the OCR sheet: raised 0.3 s
    // later, not with no sub-tool, in crop or in scan mode (also when scan mode came meanwhile).
    void showOCREditAlert();
    void closeOCREditAlert();
    static constexpr int kOCREditAlertDelayMs = 300;
    // A hint line over the bottom of the page view for three seconds.
    void showOCRToolAlert(const QString& text);
    // Offers the recognised text as "<name>_OCR.txt" and writes it as UTF-8, then shows the file.
    void convertOCRSaveAsTXTWithText(const QString& text);
    // The text file the recognised text goes to, `proposed` offered; none when the user cancels.
    // Tests script it.
    SaveFileChooser chooseOCRTextFile;
    // The OCR sheet's job on the shown document, behind a progress sheet with Cancel; a failure
    // offers Retry (the sheet again with the same choices), a new searchable file opens in a tab
    // of its own.
    void runSearchablePDF(const std::shared_ptr<class ZQOCRModel>& model);
    // The run of runSearchablePDF once the signatures on the pages it replaces may go.
    void startSearchablePDF(const std::shared_ptr<class ZQOCRModel>& model);
    // The progress sheet's Cancel of the searchable-PDF run: the document stays as it was.
    void cancelSearchablePDF();
    bool isSearchablePDFRunning() const { return m_searchableRunEnded != nullptr; }
    // Page OCR of the record's pages of `document` (the record of the shown page takes the page
    // shown now) through the recognisers: the recognised pages take the place of the chosen ones
    // unless the record saves to a new file. A progress sheet with Cancel on the tab's window.
    void convertOCRWithDocument(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<class ZQOCRModel>& model);
    // The same job run from a window that shows its settings as a sheet: the progress goes on that
    // window, which closes when the run ends, and the scanned-page banner is offered again.
    void convertOCRScanFileWithWindow(class ZQOCRSettingWindowController* window, const std::shared_ptr<TPDFDocument>& document,
                                      const std::shared_ptr<class ZQOCRModel>& model);
    // The OCR settings of a scanned document, whose start recognises its pages in place.
    void showOCRScanFileWindow();
    bool isPageOCRRunning() const { return m_pageOCRRunEnded != nullptr; }
    ComponentProgressWindowController* pageOCRProgress() const { return m_pageOCRProgress.get(); }
    QWidget* scanFileOCRSheet() const { return m_scanFileOCRSheet; }
    ComponentProgressWindowController* searchablePDFProgress() const { return m_searchableProgress.get(); }
    // The batch window on the tool (its ordinal) with the files, or with this tab's document when
    // none are given (pictures to PDF: empty): a temporary copy when it has no file on disk, an
    // alert and no window when the file does not open.
    void showBatchWindow(int type, const QVariant& subType, const QStringList& files);
    // This tab's file (or `file` in its place) as a batch row with the password it was opened
    // with and whether changes are refused; none for a tab without a file.
    std::shared_ptr<ZQBatchProcessingTableViewModel> batchRow(const QString& file = QString()) const;
    // The rows of the open documents with a file, in the order they were opened.
    static QList<std::shared_ptr<ZQBatchProcessingTableViewModel>> openDocumentBatchRows();
    // --- watermark and background edit modes (document/ZQMainViewControllerMarks.cpp) ---
    // The mode takes the whole tab over the page view, its panes and toolbar, on a private copy
    // of the document; Apply writes the mark into the document, Apply and Exit bring the tab
    // back as it was.
    void showWatermarkWindow();
    void showBackgroundWindow();
    void showHeaderFooterWindow();
    void showBatesWindow();
    // Take the document's header and footer, or its Bates numbers, off every page.
    void removeHeaderFooter();
    void removeBates();
    // Opens the editor of the view state's edit type (1 watermark, 2 background, 3 header and
    // footer, 4 Bates numbers); nothing when
    // one is open already or the tab has no document.
    void enterMarkEditMode();
    void leaveMarkEditMode();
    // A mark was stamped on the pages, or taken off: one undo step puts them back as `before`
    // holds them (every page, in order), named `name`; the view, its copy of the document and
    // the thumbnails follow.
    void recordMarkChange(TPDFPageStates before, const QString& name);
    QWidget* markEditMode() const { return m_markEditMode; }
    // Takes the watermarks, or the background, off every page after the change gate and a
    // question; "Could not find…" when there is no watermark to take off.
    void removeWatermark();
    void removeBackground();
    // --- page crop (document/ZQMainViewControllerPageCrop.cpp) ---
    // The k-th listed page gets rectangle k modulo their count, within its media box, as one undo
    // step of the page view; the view then shows crop boxes, on the same part of the same page.
    void cropPagesAtIndexs(const std::vector<int64_t>& indexes, const std::vector<QRectF>& rects);
    // Every listed page gets the one rectangle as it is, not clipped to its sheet, as one undo
    // step (undone through the clipping crop); no current page is needed. False when no page
    // changed.
    bool autoCropPagesAtIndexs(const std::vector<int64_t>& indexes, const QRectF& rect);
    // The white-margin crop of the listed pages, worked out off the GUI thread and then set as
    // one crop; `done` says whether the pages were cropped (not when cancelled, when an index
    // names no page or when one runs already).
    void autoCropPagesWhiteMargin(const std::vector<int64_t>& indexes, std::function<void(bool)> done = {});
    // Stops the running white-margin crop between two pages; nothing is cropped.
    void cancelWhiteMarginCrop();
    // The crop panel's automatic crop: the white-margin crop under a progress sheet that follows
    // the pages; the tab is edited once the pages are cropped.
    void cropWhiteMarginsWithProgress(const std::vector<int64_t>& indexes);
    // --- the modes that take the tab's layout over (document/ZQMainViewControllerModeRecord.cpp) ---
    enum class TakenMode { crop, markEdit, redaction, imageCorrection };
    // What a mode took away from the tab when it began, given back from here when it ends, also
    // when it could not begin.
    struct ModeRecord {
        TakenMode mode = TakenMode::crop;
        ZQPDFSidebarType sidebar = ZQPDFSidebarType::none;
        bool rightPane = false;
        bool banners = false;
        ZQPDFToolsMode toolMode = ZQPDFToolsMode::none;
        ZQPDFSubToolMode subTool = ZQPDFSubToolMode::none;
    };
    // The left pane goes away (its kind kept under kSidebarOriginalKey), and for crop and the
    // mark editors the banners; crop opens the right pane for its panel. Nothing when a mode is
    // on already.
    void beginTakenMode(TakenMode mode);
    // Gives back what `mode` took: the left pane of the kind it had, the right pane as it was
    // (kept open when the panel opens by itself), the banners; with `toolbarToo` also the
    // toolbar's mode and sub-tool, for an exit from inside the mode or a failed start (a mode
    // left by choosing another keeps the one chosen). Nothing when `mode` is not on.
    void endTakenMode(TakenMode mode, bool toolbarToo);
    const std::optional<ModeRecord>& modeRecord() const { return m_modeRecord; }
    // Redaction mode begins: Apply follows the marks there are, and redaction's two steps are
    // explained (0.3 s later) until the user asks not to see that again.
    void enterRedactionMode();
    static inline const QString kSidebarOriginalKey = QStringLiteral("TPDFViewSideBarTypeOriginalKey");
    // --- scanned-page correction (document/ZQMainViewControllerImageCorrection.cpp) ---
    // Image correction from the scan toolbar: the change gate, then the document-AI component
    // check (a network failure says so; a missing component is downloaded first), then the
    // mode. The debounced form starts 0.3 s after its last call.
    void startImageCorrection();
    void afterStartImageCorrection();
    // Puts the correction mode in place of the page view over a copy of the shown document;
    // false, with the tab given back as it was, when that copy cannot be made.
    bool showImageCorrectionController();
    // Leaves the mode (the page view comes back with the pages corrected); with `toolbarToo`
    // the toolbar goes back to the tool it had.
    void removeImageCorrectionController(bool toolbarToo = true);
    ZQImageCorrectionController* imageCorrectionController() const { return m_imageCorrectionController.get(); }
    // Whether the document-AI component must be downloaded first, for image correction and
    // enhancement; by default the component manager's check. Tests answer it themselves.
    std::function<void(std::function<void(bool missing, bool failed)>)> documentAIComponentCheck;
    // --- enhancement of scanned pages (document/ZQMainViewControllerImageEnhancement.cpp) ---
    // The scan toolbar's item: startImageEnhancement 0.3 s after the last click; nothing while
    // the item is off.
    void showImageEnhancement();
    // The item acts only where the model package holds the colour network (both routes need
    // it): it is off until the package has been answered, asked once the first page is drawn,
    // and stays off, with a tooltip saying why, where the package has no such network. Runs when
    // the scan toolbar is shown, and again whenever the answers change.
    void refreshImageEnhancementItem();
    bool canEnhanceImages() const;
    // The change gate, then the document-AI component check under the loading cover (a network
    // failure says so; a missing component is downloaded and the start tried again), then the
    // run over the document's scanned pages.
    void startImageEnhancement();
    // Enhances every scanned page of the shown document in place behind a progress sheet with
    // Cancel, once signatures on those pages may go; a failure offers Retry, success marks the
    // document edited.
    void doImageEnhancement();
    // The same over every page of the shown document through the scanned-page operation, whose
    // pages then take the places of the pages they were drawn from. The start runs this one
    // when the document-AI library has its colour network, doImageEnhancement otherwise. Signatures
    // on the pages go only when the user agreed.
    void doImageEnhancement2();
    // The run of doImageEnhancement2 once the user agreed.
    void enhanceEveryPage();
    // The document-AI functions the scanned-page route calls and asks; the library's by default.
    ZQScannedPagemind scannedPagemind = ZQScannedPagemind::library();
    // The progress sheet's Cancel: the run stops and the document stays as it was.
    void cancelImageEnhancement();
    // After a cancelled page run: the sheet is gone, "Processing canceled" is said once the run
    // has unwound (a beep where the tab has no window).
    void tellProcessingCanceled();
    bool isImageEnhancementRunning() const { return m_enhancement != nullptr; }
    ComponentProgressWindowController* imageEnhancementProgress() const { return m_enhancementProgress.get(); }
    // The folder the protected copy goes to; none when the user cancels. Tests script it.
    std::function<std::optional<QString>(QWidget* over)> chooseSecureFolder;
    ZQSecurityWindowController* securityWindowController() const;
    ZQRemovePasswordWindowController* removePasswordWindowController() const;
    // Where the document without security goes when its own file cannot be replaced, `proposed`
    // offered; none when the user cancels. Tests script it.
    SaveFileChooser chooseUnprotectedFile;
    // The compression sheet for the tab's file (a restricted file asks for its owner password
    // first). `argument` may carry the file's "password".
    void showCompressControllerWithModel(const QVariant& argument = QVariant());
    ZQCompressWindowController* compressWindowController() const;
    // The compare window as a sheet with the shown document as the old file (its unsaved state
    // through a private copy): 0 content, 1 overlay. The result takes the tab's place over the
    // page view and its toolbar, in the compare sub-tool, until it is closed.
    void showCompareWindow(int type = 0);
    ZQCompareWindowController* compareWindowController() const;
    void openContentCompareVCWith(std::shared_ptr<ZQCompareManager> manager);
    void openCoveringCompareVCWith(std::shared_ptr<TPDFDocument> overlay);
    // The page view and the toolbar's tool come back.
    void closeCompareResult();
    bool isCompareModel() const { return m_compareResult != nullptr; }
    // The ZQCompareContentView or ZQCompareOverlayView shown in the tab.
    QWidget* compareResultView() const;
    // The content result's save sheet while it is open.
    ZQCompareSaveWindow* compareSaveWindow() const;
    // The file the overlay result goes to, `proposed` offered; none when the user cancels. Tests
    // script it.
    SaveFileChooser chooseCompareOverlayFile;
    // The convert dialog of a conversion type (0 to 16), as a sheet over the tab.
    void showConvertWindow(int type);
    // The sheet that writes the pictures of chosen pages into a new folder; it opens on the
    // current page. A changed document is read from a private copy, removed with the sheet. A file
    // gone from disk or a document without change rights is answered by an alert; the number of
    // pictures written shows as a toast.
    void extractImages();
    // The images of every page at once into a folder the save panel names, from the file on disk
    // (changes not saved are not part of them), under an indeterminate progress sheet; the folder
    // is revealed, the count shows as a toast, and a run that writes nothing says so.
    void extractAllImages();
    // 1: every page's images at once; anything else: the extract-image window.
    void extractImageActionWithNum(int mode);
    ZQExtractImageWindowController* extractImageWindowController() const;
    // A save panel whose accessory chooses PDF/A, PDF/X, PDF/E or PDF/UA and opens their settings;
    // the document is written as a copy that meets the standard.
    void saveAsOtherPDF();
    // The standard copy's panel, once a signed document's question was answered yes.
    void chooseStandardCopy();
    // Turn one page a quarter to the left or right as one undo step (the organiser's or the
    // focused thumbnails' selected pages instead); a file that withholds page assembly asks for
    // its owner password first.
    void rotateLeftWithPageIndex(int64_t pageIndex, TPDFListView* view);
    void rotateRightWithPageIndex(int64_t pageIndex, TPDFListView* view);
    // When the Font submenu applies: content editing's text tools with text areas selected; the
    // alignment also with a text box selected outside content editing.
    bool canApplyMenuFontToEditText() const;
    bool canApplyMenuFontAlignment() const;
    // 0 bold, 1 italic, 2 underline, 3 strikethrough, 4 the colour panel.
    void menuItemAction_FontAction(int tag);
    // 0 left, 1 centre, 2 right.
    void menuItemAction_FontAlign(int tag);
    // 0 to 5: the presets H1 Headline to B3 Description.
    void menuItemAction_CustomFont(int tag);
    void menuItemAction_FontPanel();
    // Make every form field, every annotation that is no field, link or redaction mark, or every
    // redaction mark of the document's page of that index the selected annotations.
    void selectAllFormAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page);
    void selectAllNomerAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page);
    void selectAllRedactAnnotationWithCurrentPage(const std::shared_ptr<TPDFPage>& page);
    // Adds a bookmark of the current page, or removes the page's bookmark, with undo, and shows
    // the bookmarks pane; a file that withholds changes asks for its owner password first.
    void addBookmarkForCurrentPage();
    // Shows the outline pane and has it add an item for the current page after the selected one,
    // with undo.
    void addOutLineItemAction();
    // Opens a web search for the selected text in the browser: the address stored under
    // kWebSearchAddressKey (a search engine whose "/s" path takes the text as "wd").
    void searchBaiduAction();
    // Shows the read-aloud window on this tab's view; with a text selection it reads that.
    void showTextToSpeech();
    // Edit > Speech: Start Speaking is showTextToSpeech; Stop Speaking stops the reading and
    // closes the window when it reads this tab's document, and acts only then.
    void startSpeaking() { showTextToSpeech(); }
    // Edit > Share Selection: what is selected goes to a sharing service, the mail program the
    // one the desktop has: a selected text box's text, the page text under a selected markup,
    // else the page view's selected text (empty when nothing is selected).
    QString selectedTextToShare() const;
    void shareSelectionByMail();
    void stopSpeaking();
    bool isSpeakingHere() const;
    // The AI tools window, over this tab's document; with a tool, that tool on the selected text.
    void showAITools();
    void showAITypeChooseViewWithAiConfigType(AIConfigType type);
    static inline const QString kWebSearchAddressKey = QStringLiteral("ZQWebSearchAddress");
    static inline const QString kDefaultWebSearchAddress = QStringLiteral("https://www.baidu.com/s");
    void initRightSideController();
    void removeRightSideController();
    void toggleOpenRightSide();
    void toggleCloseRightSide();
    void refreshRightSide();
    void refreshToolbarRightViewInfo();
    // The same once no mouse button is held: a press that changed the selection often goes on
    // into a drag (a text selection, an area, the mark moved), and the pane taking or giving back
    // its width then would move the page under the pointer in mid-drag.
    void refreshToolbarRightViewInfoWhenReleased();
    void updatePDFDisplaySettingView();

    // --- the find window and the Find menu (search/ZQMainViewControllerFind.cpp) ---
    // The open find-and-replace window, at most one.
    ZQSearchReplaceWindowController* searchReplaceWinC() const;
    void showSearchPopWindowWithHander(const std::shared_ptr<ZQNSearchHanddler>& handdler);
    // The search moves from the sidebar pane into the find-and-replace window, which goes on with
    // the pane's search; the pane closes when it shows.
    void switchSearchPopWindowWithController(ZQBotaSearchViewController* pane);
    void closeSearchReplaceWindow();
    void closeSearchPopWindow();
    void searchPDF();
    // Tags 0 find, 1 find next, 2 find previous.
    void menuItemAction_performFindPanelAction(int tag);
    // The go-to-page sheet over the tab's window, at the current page.
    void gotoPage();
    // A page number as the sheet takes it: decimal digits with an optional sign, nothing else.
    static std::optional<int64_t> pageNumberFromText(const QString& text);
    void useSelectionForFind();
    bool searchNextEnable() const;
    bool searchPreviousEnable() const;
    bool searchReplaceEnable() const;
    void updateToolMode(int searchType);
    static constexpr int kSearchFocusDelayMs = 150;

    // --- content editing (contentedit/ZQMainViewControllerContentEditing.cpp) ---
    // The tab's answers to the page view's content-editing reports, made with the page view.
    ZQContentEditCallbacks* contentEditing() const { return m_contentEditing.get(); }
    void setupContentEditing(TPDFListView& view);
    // Writes pending content edits into the document: before saving, printing and exporting.
    void commitContentEditing();
    // Every print request, before any owner-password question: open content edits are committed
    // (the edit tool chosen again).
    void prepareForPrinting();
    // Printing can go ahead now: the window in front (a sheet on it counts as itself) is the
    // tab's window, and the document shown allows printing.
    bool validPrint() const;
    void reloadPopUIContentEditsWithEditAreas();
    // An edit of content editing marks the document changed: once, however many edits follow,
    // until the document is saved, and not while undo and redo have led back to what the last
    // save in the mode wrote (or to where the mode began, before any save).
    void countContentEdit();
    // The document was saved during content editing with the pages' edits as they stand.
    void contentEditingSaved();
    // Content editing ended with `before` the pages it changed as they were: the mode's edits
    // become one undo step of the document, which takes the place of the mode's own count.
    void contentEditsEnded(TPDFListView& view, const TPDFPageStates& before);
    // Divider 0 is the left pane's right edge, divider 1 the right panel's left edge, both
    // measured from the split view's left side.
    double dividerPosition(int index) const;
    void setDividerPosition(int index, double position);
    bool isLeftPaneCollapsed() const;
    bool isRightPaneCollapsed() const;

    void setupSplitPDFController();
    void reloadPDFSplitInfo();
    void setUpPDFPageNumberToolbar();
    void reloadPDFPageNumberToolbar();

    // The split views' rules: where a divider may go while dragged, and what follows a resize.
    double splitViewConstrainMinCoordinate(QSplitter* splitView, double proposedMinimum, int dividerIndex) const;
    double splitViewConstrainMaxCoordinate(QSplitter* splitView, double proposedMaximum, int dividerIndex) const;
    bool splitViewShouldHideDivider(QSplitter* splitView) const;
    void splitViewDidResizeSubviews(QSplitter* splitView);
    void leftSplitViewResizeFinish();
    void splitViewResizeFinish();

    // Sidebar strip, page view and panel callbacks.
    void zqPDFSideBarControllerDidSidebarTypeUpdated();
    void zqPDFSideBarControllerDidGotoPage(int64_t pageIndex);
    void PDFViewCurrentPageDidChanged();
    void zqRightSideControllerDidContendVCUpdated(const QRectF& rect);
    void zqRightSideControllerOCRShowTypeChange(int64_t showType);
    void displayViewControllerDidDisplayModeChanged();
    void displayViewControllerDidReadModeUpdated();
    void displayViewControllerDidSplitModeChanged();
    void displayViewControllerDidSplitFileChanged();
    void displayViewControllerDidToolbarStateChanged();
    void splitPDFViewControllerDidUpdateFilePath();
    void splitPDFViewControllerDidUpdatePDFScale();
    void splitPDFViewControllerDidUpdatePDFPageIndex();
    static inline const QString kRedactBorderColorKey = QStringLiteral("CAnnotationRedactBorderColor");
    static inline const QString kRedactFillColorKey = QStringLiteral("ZQPDFAnnotationRedactFillColor");
    static inline const QString kRedactFontColorKey = QStringLiteral("ZQPDFAnnotationRedactFontColor");
    static inline const QString kRedactFontSizeKey = QStringLiteral("ZQPDFAnnotationRedactFontSize");
    static inline const QString kRedactAlignmentKey = QStringLiteral("ZQPDFAnnotationRedactTextAlignment");
    static inline const QString kRedactOverlayKey = QStringLiteral("CAnnotationRedactOverlayString");
    void setPropertiesDefaultWithAnnotation(const TPDFRedactAnnotation& annotation);
    void guideInfoWindowDidClicked(int64_t guideType, int64_t actionType);

    // Scrolling the two views of a split together.
    void pdfViewScrollViewWillScroll(TPDFScrollView* scrollView);
    void pdfViewScrollViewDidScroll(TPDFScrollView* scrollView);
    void pdfViewScrollViewDidEndScroll(TPDFScrollView* scrollView);
    void oldPDFViewboundsDidChangeNotification();
    void newPDFViewboundsDidChangeNotification();
    void scrollFinishEvent();
    void pdfUpdatedFinish();
    bool isOldFileFirst() const { return m_isOldFileFirst; }
    bool isNewFileFirst() const { return m_isNewFileFirst; }
    double oldToNewPDFScale = 1.0;

    // --- the page view's right-click menus (ZQMainViewControllerContextMenu.cpp) ---
    // The one pop-up list of the tab's page menus, made with the controller.
    ComponentGroup* groupListMenuGroup() const;
    // A right click on the page view: the list of what applies where it landed, hung below the
    // click point; the page view shows no menu of its own.
    void PDFListViewMenuForEvent(TPDFListView* pdfListView, QMouseEvent* event, bool isMoveSelectAnno);
    // A right click while editing page content: the editing list at the point of the page;
    // always answers no native items.
    std::vector<QAction*> PDFListViewMenuItemsEditingAtPoint(const QPointF& point, const std::shared_ptr<TPDFPage>& page);
    // The slide show's list and its height.
    std::pair<QList<std::shared_ptr<ComponentMenuitemProperty>>, double> presentationMenuItems() const;
    // What the content-editing list is made from; the view fills it in.
    struct EditingMenuState {
        std::vector<std::shared_ptr<TPDFEditArea>> areas;
        bool isSelecteditAreaNotEdit = false;
        int64_t editStatus = 0;
        bool isSupportPastMatchStyle = false;
        bool isSupportPast = false;
    };
    static QStringList contentEditingMenuIdentifiers(const EditingMenuState& state);
    // A row of a page menu was chosen: its command, after the owner password where the document
    // withholds the permission it needs.
    void componentGroupDidSelectWithGroup(ComponentGroup* group, const std::shared_ptr<ComponentMenuitemProperty>& item);
    static inline const QString kMenuPrefix = QStringLiteral("PDFViewMenuIdentifier_");

    // --- the page view's annotation, link and side-pane answers (ZQMainViewControllerPageViewCallbacks.cpp) ---
    // A link click: "smb://" and every other address go through the view's link opener, which
    // asks before an unknown kind of address opens.
    void PDFViewDidClickOnLink(TPDFView* view, const std::optional<QString>& url);
    // A URL action: opened through the view's link opener, or the invalid-hyperlink alert.
    void PDFViewPerformURL(TPDFView* view, const std::optional<QString>& content);
    void PDFListViewAddAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                   const std::shared_ptr<TPDFPage>& page);
    void PDFListViewRemoveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                      const std::shared_ptr<TPDFPage>& page);
    void PDFListViewAnnotationChangeColor(const std::shared_ptr<TPDFAnnotation>& annotation);
    // The view changed its annotation type: measuring types show their hint, type 0 (the view
    // dropped its tool) puts the toolbar's sub-tool and the right panel back.
    void PDFListViewChangedAnnotationType(int64_t annotationType);
    static inline const QString kMeasureCompleteTip = QStringLiteral("Double-click or press Esc to complete.");
    bool PDFListViewIsSupportSelecton(int64_t mouseType) const;
    bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView* view);
    bool PDFListViewIsSupportClickFormAnnotations(TPDFListView* view);
    static inline const QString kLeftPaneRefreshName = QStringLiteral("leftPaneRefreshIfData");
    static constexpr int kLeftPaneRefreshMs = 300;
    static inline const QString kToolbarImageColorChangedName = QStringLiteral("ToolbarImageColorChangedNotificationName");
    // Side-pane answers.
    void addBookmarkForLeftC(const QVariantMap& info);
    void leftSideViewControllerThumbnailHaveChange();
    void leftSideViewControllerWithAnnotationListControllerDidSelectedChanged();
    void pageNumberPromptDidUpdateScaleFinish();
    // When split scrolling is in step, the split view takes the main view's fit or scale.
    void syncSplitPDFViewScale();
    // --- the tab follows its page view (document/ZQMainViewControllerFollow.cpp) ---
    // The active annotations changed: the annotation list's count, the floating toolbar, the
    // right panel by the kinds selected and the auto-expand setting (unless the change came from
    // the right-click menu), the form alignment items, and the annotation list after a burst.
    void PDFListViewChangeatioActiveAnnotations(TPDFListView* view, const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations,
                                                bool isRightMenu);
    void PDFListViewDidSelectionEnd(TPDFListView* view);

    // --- digital signatures (ZQMainViewControllerSignatures.cpp) ---
    // Verifies the document's signatures off the GUI thread; the page view gets the verified
    // list back on the GUI thread and the left sidebar reloads.
    void verifyDigitalSignatures();
    // A write that rewrote the file took the signatures out of the document: the pages of
    // `indexes`, the thumbnails, the pane and the banner show the fields as they are now.
    void signaturesTakenOut(const std::vector<uint64_t>& indexes);
    int signatureVerificationCount() const { return m_signatureVerifications; }
    // The digital-signature banner from a verified list: valid, unknown or invalid, as the pane
    // shows each signature.
    void showSignatureBanner(const std::vector<std::shared_ptr<TPDFSignature>>& verified);
    static QList<ZQNSignatureSummary> signatureSummaries(const std::vector<std::shared_ptr<TPDFSignature>>& verified);
    // A signature field to edit: a signed one shows its state panel, an unsigned one opens the
    // digital-ID wizard (showDigitalSignWindow).
    void PDFListViewEditAnnotation(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation);
    void popUpSignatureWidgetState(const std::shared_ptr<TPDFSignature>& signature);
    CDSignatureCertificateStateViewController* signatureStatePanel() const { return m_signatureStateVC; }
    // May the view copy, cut or paste: a user-rights document that withholds it is unlocked
    // first and the view's own step answers no.
    bool PDFListViewHaveDocumentAttribute(const QVariantMap& attribute);
    void PDFListViewAnnotationMeasureInfoChange(const std::shared_ptr<TPDFAnnotation>& annotation);
    // The right panel shows what changed in the selection.
    void reloadRightSideData();
    // The page view's and its document's notifications; each handler ignores what is not of
    // this tab. A geometric change in the middle of a drag refreshes nothing.
    void annotationsAttributeHasChange(const orlo::Notification& notification);
    void pageCountChangedNotification(const orlo::Notification& notification);
    void annotationChangeNotification(const orlo::Notification& notification);
    // The page's thumbnail is drawn again: 0.3 s after the last request for that page, or now.
    void reloadThumDataWithPageIndex(int64_t pageIndex);
    void reloadIfThumDataWithPageIndex(int64_t pageIndex);
    // Drops the cached thumbnails of the pages (of every page for none), then reloads the pane.
    void reloadIfThumDatasWithPageIndexs(const std::set<uint64_t>& pageIndexes);
    int thumbnailRedrawCount(int64_t pageIndex) const;
    static constexpr int kPopReloadMs = 300;
    static constexpr int kRightSideReloadMs = 150;
    static constexpr int kThumbnailReloadMs = 300;
    // The right panel's requests: stamps and signatures turn a quarter left or right, one undo
    // step that turns them back; a document that withholds changes asks for its owner first.
    void zqRightSideControllerRotateLeft(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view);
    void zqRightSideControllerRotateRight(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view);
    // r + delta brought into -180 ... 179.
    static int64_t turnedRotation(int64_t rotation, int64_t delta);
    void zqRightSideControllerDidContendVCUpdated();
    void zqRightSideControllerDidAnnotationInfoUpdated();
    // The kit view's push-button actions and scale reports.
    void PDFViewPerformPrint(TPDFView* view);
    // Every field of the view's document back to its default as one undo step; asks first when
    // signed fields would lose their signatures.
    void PDFViewPerformReset(TPDFView* view);
    void PDFViewScaleDidChanged(TPDFView* view);
    // The left pane's page choice and whether its thumbnails may turn pages (not while page
    // content is edited).
    void changeSelectePageLeftSideViewController(int64_t pageIndex);
    bool thumnailViewControllerIsNoSupportRotatePage() const;
    // Runs every coalesced refresh that is waiting, as if its delay had passed.
    void runDeferredNow();
    // --- zoom commands, input monitors and the key table (document/ZQMainViewControllerKeys.cpp) ---
    // Fit width, fit the current page's height (as the view shows it), scale 1, one step in or out.
    void selectZoom(ZQPDFZoomType type);
    // On the preview of the open document-mark editor, else on the page view.
    void doZoomIn();
    void doZoomOut();
    // In text editing the caret moves in every text area; otherwise first, last, previous and
    // next page.
    void keyDownEditCmdUp();
    void keyDownEditCmdDown();
    void keyDownEditCmdLeft();
    void keyDownEditCmdRight();
    bool pdfViewCanHorizontalScroll() const;
    bool pdfViewCanVerticalScroll() const;
    void leftSideViewCancelSelect();
    void menuItemEditingClick_CropImageWithSender();
    static const QStringList& fontSizes();
    static bool useNativeFullScreen() { return false; }
    // The page view asks before each key: true lets it go on with its own handling.
    bool PDFListViewKeyDownIsContinue(TPDFListView* view, QKeyEvent* event);
    // After the page view cancelled a measurement on Escape.
    void PDFListViewCancelKeyDownContinue(TPDFListView* view);
    // The monitors: application event filters that act only on events of this tab's window
    // while the tab is the one shown. Option-scroll magnifies, a click in a slide show turns the
    // page, Escape goes to the page view first.
    void addEventMonitor();
    void removeEventMonitor();
    void addKeyEventMonitor();
    void removeKeyEventMonitor();
    bool hasEventMonitor() const { return m_eventMonitor != nullptr; }
    bool hasKeyEventMonitor() const { return m_keyEventMonitor != nullptr; }
    // The tab's view entered a window: its monitors go in.
    void viewDidAppear();
    // The page view's keys reach this tab's table.
    void setupKeyHandling(TPDFListView& view);
    // Feature windows and tools the key table calls that the tab does not hold itself; each
    // unset hook does nothing (and a missing query answers no).
    struct KeyHooks {
        std::function<bool()> isGuideWindowShown;
        std::function<void()> addBookmarkForCurrentPage;
        // Page-view tool mode 6 forms, 4 or 0 markup, 9 redactions.
        std::function<void(int64_t toolMode)> selectAllAnnotationsOfCurrentPage;
        std::function<void(const QRectF&)> startSelectionRectOCRWithRect;
        std::function<void()> closePopOperationWindow;
        // 0 distance, 1 polygon area, 2 rectangle area.
        std::function<void(int)> selectMeasureType;
        // The preview page view of a document-mark editor (1 to 4), when one is open.
        std::function<TPDFView*(ZQPDFEditModeType)> editorPreview;
        // The browser window leaves full screen or the slide show.
        std::function<void()> exitBrowserFullscreen;
        std::function<bool()> isWindowFullScreen;
        std::function<void()> toggleWindowFullScreen;
    };
    KeyHooks& keyHooks() { return m_keyHooks; }
    static inline const QString kEscNotification = QStringLiteral("KeyEventCodeESCNoti");

    // --- read mode, slide show and full screen (document/ZQMainViewControllerModes.cpp) ---
    // Read mode: the view state's flag is set by the caller; leaving restores the panes saved
    // on entering, which are kept globally (another tab, a later launch).
    void openPDFReadMode();
    void exitPDFReadMode();
    void showReadModeOffMessage();
    static inline const QString kReadModeKey = QStringLiteral("kZQPDFViewIsReadMode");
    static inline const QString kShowDisplayOnExitKey = QStringLiteral("ShowDisplayViewWhenExitPDFReadMode");
    static inline const QString kSideBarOnExitKey = QStringLiteral("viewManagerPdfSideBarTypeRawValue");
    static inline const QString kRightSideOnExitKey = QStringLiteral("ShowRightSideWhenExitPDFReadMode");
    // The slide show: starts it, or ends it while it runs.
    void togglePresentation();
    bool canEnterPresentation() const;
    bool canEnterFullscreen() const;
    void enterPresentationMode();
    void exitPresentationMode();
    // Ends full screen or the slide show through the browser window when it takes it, else by
    // closing the full-screen window here; the page shown stays.
    void exitFullScreen();
    // The window has left full screen or the slide show: the saved display comes back.
    void exitFullscreenMode();
    QVariantMap currentPDFSettings() const;
    void applyPDFSettings(const QVariantMap& settings);
    const QVariantMap& savedNormalSetup() const { return m_savedNormalSetup; }
    // Moves the page view into the full-screen window; in the slide show under the top bar.
    QWidget* providerContentViewWithFullScreenWindow(QWidget* fullScreenWindow, double inset);
    ZQPresentationTopViewController* presentationTopViewController() const;
    static constexpr int kPresentationTopBarHeight = 42;
    // The interaction-mode reports of the window, observed while a slide show is wanted.
    void willEnterInteractionModeNotification(const orlo::Notification& notification);
    void didEnterInteractionModeNotification(const orlo::Notification& notification);
    void willShowFullScreenNotification(const orlo::Notification& notification);
    void didShowFullScreenNotification(const orlo::Notification& notification);
    // The top bar's reports.
    void presentationTopViewExit();
    void presentationTopViewClear();
    void presentationTopViewUndo();
    void presentationTopViewType(bool isSelection);
    void presentationTopViewDrawColor(const std::optional<QColor>& color);
    bool isSwitchingFullScreen() const { return m_isSwitchingFullScreen; }
    void setSwitchingFullScreen(bool switching) { m_isSwitchingFullScreen = switching; }

    // --- page-edit mode (document/ZQMainViewControllerPageEdit.cpp) ---
    // The page organiser over the area under the toolbar box, in place of the page view. The
    // organiser is made on first use and kept for the tab's life; content edits are written into
    // the document before its pages are shown as thumbnails.
    ZQNPageEditViewController* pageEditViewController() const;
    ZQNPageEditViewController* makePageEditViewController();
    ZQPageEditTabAnswers* pageEditAnswers() const { return m_pageEditAnswers.get(); }
    bool isPageEditShown() const;
    void enterPageEditMode();
    void exitPageEditMode();
    void finishPageEditReload();
    // Back to the page view at the zero-based page, with the toolbar out of page-edit mode.
    void leavePageEdit(int64_t pageIndex);
    // The sidebar's "Page Edit" row, and the organiser that makes the sidebar's page changes
    // (content edits are written first); none without a document.
    void enterPageEditFromSidebar();
    ZQNPageEditViewController* thumbnailPaneOrganiser();
    // The selected pages as a range in the page-edit toolbar's field.
    void showPageSelectionText(const QString& text);
    // The Edit menu's commands in page-edit mode; false (nothing done) in every other mode.
    bool pageEditCut();
    bool pageEditCopy();
    bool pageEditPaste();
    bool pageEditDelete();
    // The View menu's turn, in page-edit mode: the organiser's chosen pages turn, as its menu's
    // rows of the same keys say.
    bool pageEditRotate(bool right);
    static constexpr int kPageEditReloadDelayMs = 500;

    // HBDocumentViewController
    bool isShowQuickTour() const override { return m_model.isShowQuickTour; }
    QString documentFilePath() const override;

private:
    // The shown document when its images may be taken out: the file still on disk and changes
    // allowed (each answered by an alert otherwise), no extract-image window open.
    std::shared_ptr<TPDFDocument> documentForImageExtraction();
    // The file chosen through `chooser` when set, else a save panel over `over`; `suffix` added
    // when the name ends otherwise. None when cancelled.
    static std::optional<QString> chooseSaveFile(const SaveFileChooser& chooser, QWidget* over, const QString& title,
                                                 const QString& proposed, const QString& filter, const QString& suffix);
    void rotatePageWithUndo(int64_t pageIndex, TPDFListView* view, int64_t delta);
    // The organiser's selected pages in page-edit mode, the thumbnails' selected pages while they
    // have the keyboard, else the one page; nothing while the page view edits content.
    void rotatePagesWhereChosen(int64_t pageIndex, TPDFListView* view, int64_t delta);
    // Applies every page's redaction marks for good: the undo steps before it are dropped.
    void applyRedactions(TPDFListView* view);
    // Runs `proceed` at once when the command invalidates no signature of `document`, else only
    // after the user's yes to the question naming `command` and what it writes; never once the
    // tab is gone.
    void askBeforeRewritingSigned(const QString& command, ZQSignatureRewritePrompt::Written written,
                                  const TPDFDocument& document, std::function<void()> proceed);
    // Answers true at once when the command replaces no page of `document` that a signature lies
    // on; else asks whether `command` may take those signatures off with the pages, naming each,
    // and answers the user's choice; never once the tab is gone.
    // PDFViewPerformReset's reset once the user agreed; the page view, the thumbnails and the
    // banners show the fields as the reset, its Undo and its Redo leave them, and with
    // `signaturesGo` the Signatures pane follows the signatures they take off or put back.
    void resetEveryField(TPDFView& view, bool signaturesGo);
    // Registers in `undo`'s open step the redrawing after a reset for its undo, and so on for
    // each redo and undo after it.
    void followResetInUndo(orlo::UndoManager& undo, const std::shared_ptr<TPDFDocument>& document, bool signaturesGo);
    // The thumbnails and banners after a reset of `document`'s fields, its undo or its redo.
    void showResetFields(const std::shared_ptr<TPDFDocument>& document, bool signaturesGo);
    void askBeforeReplacingSigned(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& pages,
                                  const QString& command, std::function<void(bool)> answer);
    // Burns the view's marks into its document as one edit; false when no mark removed anything.
    bool burnRedactions(TPDFListView* view);
    // Asks in the redaction confirmation window, then for a file, and writes a copy of the
    // document with the marks applied, which then opens; the open document stays as it is.
    void applyRedactionsToNewFile(TPDFListView* view);
    // The save panel, then the marks applied on a copy of the shown document written there.
    void saveRedactedCopy(TPDFListView* view);
    // The view, thumbnails, banner and Apply button follow pages whose content was rewritten.
    void redactionsChanged(const TPDFPageStates& states, TPDFListView* view);
    // Pages that OCR or image enhancement put in place of the view's pages: one undo step puts
    // the pages they were back, with the signatures taken off them, and counts as the document's
    // change (without one the change is counted here).
    void pagesReplaced(TPDFListView& view, const ZQPageExchange& replaced, const QString& name);
    // The thumbnails and banners follow pages put in place of others, or put back.
    void pagesExchanged(const QList<int64_t>& indexes);
    // The view, its copy of the document and the thumbnails follow pages whose content was
    // rewritten.
    void pagesRewritten(const TPDFPageStates& states, TPDFListView& view);
    void pagesRewritten(const std::set<uint64_t>& indexes, TPDFListView& view);
    static bool documentHasRedactionMarks(const std::shared_ptr<TPDFDocument>& document);
    // The right-side panel toggle of both floating toolbars (popbar/ZQMainViewControllerPopWindows.cpp).
    ZQRightSideToggleHost rightSideToggleHost();

    // The Font submenu's font panel, made on first use.
    QPointer<QFontDialog> m_fontPanel;
    std::unique_ptr<ZQNBookmarkHanddler> m_bookmarkHanddler;
    std::weak_ptr<ZQMainDocument> m_myDocument;
    QPointer<ZQMergeWindowController> m_mergeWindowController;
    QPointer<ZQSecurityWindowController> m_securityWindowController;
    QPointer<ZQCompressWindowController> m_compressWindowController;
    QPointer<ZQConvertBaseWindowController> m_convertWindowController;
    QPointer<ZQExtractImageWindowController> m_extractImageWindowController;
    QPointer<ZQRemovePasswordWindowController> m_removePasswordWindowController;
    QPointer<ZQRedactPropertiesWindowController> m_redactPropertiesWindowController;
    QPointer<ZQRedactSelectPagesWindowController> m_redactPagesWindowController;
    std::shared_ptr<TPDFDocument> m_document;
    std::weak_ptr<HBBrowserWindowControllerProtocol> m_browserWindowController;
    ZQMainModel m_model;
    std::optional<QVariantMap> m_secureOptions;
    std::optional<QMap<QString, QString>> m_documentAttribute;
    bool m_removeSecureFlag = false;
    bool m_saveWatermarkFlag = false;
    // Taken before the document's edit lock, never after it.
    mutable std::recursive_mutex m_editLock;
    QPointer<SKProgressController> m_progressSheet;
    // An extraction of every page's images is asking for its folder or running.
    bool m_extractingAllImages = false;
    std::unique_ptr<QTimer> m_autoSaveTimer;
    QPointer<AutoSavePopController> m_blockSaveWindow;
    std::vector<std::shared_ptr<orlo::ObserverToken>> m_documentObservers;
    std::unique_ptr<QObject> m_recoveryOnShow;
    bool m_dataCleared = false;
    void addDocumentObservers();
    void signatureTrustDidChange(const orlo::Notification& notification);
    void markPDFDocumentEdited(bool edited);
    // The OCR sheet over the tab, on a job record (a new one for the file without).
    void presentOCRSheet(std::shared_ptr<class ZQOCRModel> model);
    std::unique_ptr<ComponentProgressWindowController> m_searchableProgress;
    // Set from the start of a searchable-PDF run to its end or cancel.
    std::shared_ptr<bool> m_searchableRunEnded;
    // The page OCR job: its sheet, and the run's end, set once it has been answered.
    std::unique_ptr<ComponentProgressWindowController> m_pageOCRProgress;
    std::shared_ptr<bool> m_pageOCRRunEnded;
    QPointer<QWidget> m_scanFileOCRSheet;
    // True when the owner password is asked for first; `again` runs once it was given.
    bool needsOwnerRightsFirst(std::function<void()> again);
    // The OCR settings as a sheet on the tab (the record, or a new one on the page shown), kept
    // in `shownSheet`; Cancel closes it. None when one is up already.
    class ZQOCRSettingWindowController* beginOCRSettingsSheet(std::shared_ptr<class ZQOCRModel> model,
                                                              QPointer<QWidget>& shownSheet);
    // The extract-text panel usable again once the page OCR it started has ended.
    void releaseExtractTextPanel();
    void runPageOCR(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<class ZQOCRModel>& model,
                    QPointer<QWidget> progressOver, std::function<void()> cancelled,
                    std::function<void(std::optional<struct ZQOCRFailure>)> ended);
    // The extract-text panel: its save and language callbacks, and the recognition of the area
    // dragged out on a page while its tool is on.
    void connectExtractTextPanel(class ZQExtractTextController* panel);
    QPointer<class ZQExtractTextController> m_extractTextPanel;
public:
    // The area dragged out in the extract-text tools, recognised 0.15 s after the last change
    // (the document-AI component checked first where the panel's language needs it); its text goes
    // to the panel, a failure is reported and leaves the area selected.
    void recognizeSelectedArea();
private:
    // Asks for the owner password of the file behind `document` (opened as that document was) and
    // unlocks the document with the answer.
    void unlockWithOwnerPassword(const std::shared_ptr<TPDFDocument>& document);
    void startAreaRecognition();
    void recognizeArea(bool holdLibrary);
    // Writes the document as shown, without security and unlocked with `password`, over its own
    // file, or where the user chooses when that file cannot be replaced.
    void writeUnprotectedCopy(const std::shared_ptr<TPDFDocument>& shown, const QString& password);
    // The same once a signed document's question was answered yes.
    void writeUnprotectedCopyAgreed(const std::shared_ptr<TPDFDocument>& shown, const QString& password);
    QPointer<QWidget> m_searchablePDFSheet;
    // A critical alert over the tab's window.
    void reportCopyFailure(const QString& message);
    void reloadLeftPaneSoon();
    // Runs `work` once, `milliseconds` after the last of a burst of calls with the same name.
    void restartDeferred(const QString& name, int milliseconds, const std::function<void()>& work);
    // Stops the named work when it is still to come.
    void cancelDeferred(const QString& name);
    void showExtractTextTip();
    bool isTabOfThisFile(const orlo::Notification& notification) const;
    void runRenamePanel(const QPointer<QObject>& tab);
    void finishRename(const QString& chosen, const QPointer<QObject>& tab);
    int m_undoRedoRefreshCount = 0;
    std::shared_ptr<ZQPDFViewManager> m_viewManager;
    std::shared_ptr<ZQPDFToolbarManager> m_toolbarManager;
    // Deferred work of this tab is bound to it, so that it goes with the tab.
    std::unique_ptr<QObject> m_deferred;
    std::shared_ptr<ZQContentEditCallbacks> m_contentEditing;
    // What content editing has counted of its edits: whether the pages differ from what the last
    // save in the mode wrote, or from where the mode began before any save (counted), and
    // whether the document was saved in the mode (saved).
    struct ContentEditCount {
        bool counted = false;
        bool saved = false;
    } m_contentEditCount;
    std::shared_ptr<ZQAnnotationPopCallbacks> m_annotationPop;
    uint64_t m_pageNumber = 0;
    bool m_didLoadSettings = false;
    std::shared_ptr<orlo::ObserverToken> m_appearanceObserver;
    QPointer<QWidget> m_betaPopWindow;
    std::vector<std::shared_ptr<orlo::ObserverToken>> m_betaObservers;
    QPointer<QWidget> m_view;  // deleted here unless a window took it
    QPointer<QWidget> m_toolbarBox;
    QPointer<QWidget> m_markEditMode;
    QPointer<ZQCompareWindowController> m_compareWindow;
    QPointer<QWidget> m_compareResult;
    QPointer<ZQCompareSaveWindow> m_compareSaveWindow;
    ZQPDFSubToolMode m_subToolBeforeCompare = ZQPDFSubToolMode::none;
    void showCompareResult(QWidget* result);
    void removePageTexts(bool bates);
    // Ends content editing, if it is on, before a mark is written into the pages.
    void leaveContentEditingForMarks();
    // The view's copy of the document and every thumbnail follow pages a mark changed.
    void markedPagesShown(TPDFListView& view);
    std::optional<ModeRecord> m_modeRecord;
    std::unique_ptr<ZQImageCorrectionController> m_imageCorrectionController;
    std::unique_ptr<DebounceManager> m_imageCorrectionDebounce;
    // Covers the tab while the document-AI component is checked; a network failure says so, a
    // missing component is downloaded and then `again` runs, an installed one runs `proceed`.
    // `giveBack` runs first whenever the tool does not go on now.
    void withDocumentAIComponent(std::function<void()> again, std::function<void()> proceed,
                                 std::function<void()> giveBack);
    std::unique_ptr<DebounceManager> m_enhancementDebounce;
    bool m_watchesColourNetwork = false;
    bool m_colourAskWaitsForFirstPage = false;
    bool m_colourAskWaitOver = false;
    std::unique_ptr<ComponentProgressWindowController> m_enhancementProgress;
    // The running enhancement: set from its start to its end or cancel.
    struct EnhancementRun;
    std::shared_ptr<EnhancementRun> m_enhancement;
    // A new run with its progress sheet (not shown yet), whose Cancel cancels it.
    std::shared_ptr<EnhancementRun> beginEnhancementRun();
    // The run of doImageEnhancement over the scanned pages of its model, once their signatures
    // may go.
    void enhanceScannedPages(const std::shared_ptr<EnhancementRun>& run, const std::shared_ptr<class ZQOCRModel>& model,
                             const std::weak_ptr<TPDFDocument>& shown);
    void showEnhancementProgress(const EnhancementRun& run, double fraction);
    // The run's end: its hold given back and, while the tab lives, its sheet closed. The window
    // to speak over, or none when the tab or its window is gone.
    QWidget* endEnhancementRun(const std::shared_ptr<EnhancementRun>& run, const std::weak_ptr<bool>& alive);
    // "Processing failed" over the window; Retry starts again from the change gate.
    void tellEnhancementFailed(QWidget* window);
    // The pages shown again, the replacement made an undo step (the document marked edited
    // when none), the banners and thumbnails refreshed, and the success said.
    void finishImageEnhancement(const std::shared_ptr<TPDFDocument>& result, const ZQPageExchange& replaced);
    bool m_holdsConversionLibrary = false;
    bool m_isSignTaskDocument = false;
    std::shared_ptr<std::atomic_bool> m_whiteMarginCancel;
    QPointer<ZQRedactConfirmWindowController> m_redactConfirmWindowController;
    // The change gate, the question and the removal of removeWatermark and removeBackground.
    void removeMarks(bool watermark);
    std::unique_ptr<ZQPDFToolbarController> m_pdfToolbarController;
    std::unique_ptr<QObject> m_toolbarDelegate;
    std::shared_ptr<orlo::ObserverToken> m_scaleObserver;
    int m_toolbarBoxHeight = 0;
    std::unique_ptr<ZQOwnerPasswordGate> m_ownerPasswordGate;
    QPointer<CDSignatureCertificateStateViewController> m_signatureStateVC;
    int m_signatureVerifications = 0;
    // The identifier whose tool the gate is selecting after an unlock; it is not gated again.
    std::optional<QString> m_gatePassing;
    std::unique_ptr<ZQNAlertTipViewController> m_alertTipViewController;
    QPointer<QWidget> m_alertTipArea;

    void buildPanes();
    void makeLeftSideController();
    void observeLiveScrolls();
    // The left pane's annotation list follows the page view's active annotations.
    void activeAnnotationsChangedSoon();
    // A toolbar click by the family of its identifier, and the steps the families share.
    void dispatchPageEditItem(const QString& identifier);
    void dispatchMarkupItem(const QString& identifier);
    void dispatchEditItem(const QString& identifier);
    void dispatchFormItem(const QString& identifier);
    void dispatchFillItem(const QString& identifier);
    void dispatchProtectItem(const QString& identifier);
    void dispatchConvertItem(const QString& identifier);
    void dispatchToolsItem(const QString& identifier);
    void dispatchScanItem(const QString& identifier);
    void dispatchFixedItem(const QString& identifier);
    void refreshModeSteps();
    void editTailSteps();
    // Active annotations are let go; `always` repaints even when none was active.
    void deselectAnnotations(bool always);
    // The tools and scan tabs' recognition items: the area tool and the whole-file window.
    void recognitionItemSteps(const QString& identifier, const char* areaItem, const char* fileItem,
                              ZQPDFSubToolMode areaTool);
    // Undo, redo and closed undo groups of the page view's undo manager, registered again on
    // every load report.
    void observeUndoChanges();
    std::vector<std::shared_ptr<orlo::ObserverToken>> m_undoObservers;
    std::shared_ptr<orlo::ObserverToken> m_languageObserver;
    QPointer<ComponentMessage> m_componentMessageView;
    QPointer<TPDFListView> m_listView;
    QPointer<QWidget> m_bottomContendBox;
    QPointer<QWidget> m_sidebarBox;
    QPointer<QSplitter> m_infoContendSplitView;
    QPointer<QWidget> m_infoSplitLeftView, m_infoSplitCenterView, m_infoSplitRightView, m_infoSplitCenterSubView;
    QPointer<QSplitter> m_pdfSplitView;
    QPointer<QWidget> m_pdfSplitTopView, m_pdfSplitBottomView;
    int m_infoSplitViewLeftConst = 0;
    QPointer<ZQPDFSideBarController> m_sideBarController;
    QPointer<ZQNLeftSideViewController> m_botaViewController;
    QPointer<ZQRightSideController> m_rightSideController;
    std::shared_ptr<CDistanceMeasureInfoWindowController> m_distanceMeasureInfoWindowController;
    std::shared_ptr<CPerimeterMeasureInfoWindowController> m_perimeterMeasureInfoWindowController;
    std::shared_ptr<CAreaMeasureInfoWindowController> m_areaMeasureInfoWindowController;
    std::shared_ptr<CDistanceSettingWindowController> m_measureSettingWindowController;
    std::shared_ptr<ZQMeasureSettingAnswers> m_measureSettingAnswers;
    std::shared_ptr<void> m_measureTabObserver;
    QPointer<ZQNDisplayViewController> m_displaySettingController;
    QPointer<ZQSplitPDFViewController> m_splitPDFController;
    QPointer<ZQPageNumberPromptView> m_pageNumberToolbar;
    // The components' reports, passed to this tab.
    std::unique_ptr<QObject> m_panesDelegate;
    // True until the tab's first load is laid out: pane widths are not stored meanwhile.
    bool m_newMwcFlags = true;
    std::unique_ptr<QTimer> m_resizeFinishTimer;
    std::unique_ptr<QTimer> m_scrollFinishTimer;
    bool m_isOldFileFirst = false;
    bool m_isNewFileFirst = false;
    QPointF m_pdfoldViewSPoint;
    QPointF m_pdfnewViewSPoint;
    std::vector<std::shared_ptr<orlo::ObserverToken>> m_scrollObservers;
    QPointer<AITipIconView> m_aiTipIcon;
    QPointer<AITypeChooseView> m_aiTypeChooser;
    std::unique_ptr<ZQSnapshotWindowControllerDelegate> m_snapshotAnswers;
    std::vector<std::unique_ptr<ZQSnapshotWindowController>> m_snapshots;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<ZQSearchReplaceWindowController> m_searchReplaceWinC;
    // The page view's menu and callback answers, and the tab's pop-up list.
    std::shared_ptr<ZQMainPageViewAnswers> m_pageViewAnswers;
    QPointer<ComponentGroup> m_groupListMenuGroup;
    void showGroupListMenu(const QList<std::shared_ptr<ComponentMenuitemProperty>>& items, double height,
                           const QPointF& pagePoint, const QPointF& showPoint, bool deferred);
    void installPageViewAnswers(TPDFListView& view);
    void refreshAfterAnnotationChange(const std::shared_ptr<TPDFPage>& page);
    void observeAnnotationChanges();
    void turnStampsAndSignatures(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view, int64_t delta);
    std::shared_ptr<ZQMainFollowState> m_follow;
    ZQMainFollowState& follow();
    void setRedactApplyEnabled(bool enabled);
    // The menu commands by family; false when the identifier is not one of theirs.
    bool dispatchReadingItem(const QString& identifier, const std::shared_ptr<ComponentMenuitemProperty>& item);
    bool dispatchSelectionItem(ComponentGroup* group, const QString& identifier,
                               const std::shared_ptr<ComponentMenuitemProperty>& item);
    bool dispatchAnnotatingItem(const QString& identifier);
    // The content-editing rows, by the identifier without its prefix.
    bool dispatchEditingItem(ComponentGroup* group, const QString& name);
    // Runs the command now when the document grants the permission, else after the owner
    // password, once, and only when the unlock gave it.
    void runWithPermission(const std::shared_ptr<TPDFDocument>& document, bool (TPDFDocument::*permission)() const,
                           std::function<void()> command);
    KeyHooks m_keyHooks;
    PopOperationHooks m_popOperationHooks;
    QVariantMap m_savedNormalSetup;
    bool m_isSwitchingFullScreen = false;
    std::vector<std::shared_ptr<orlo::ObserverToken>> m_presentationObservers;
    std::unique_ptr<QObject> m_presentationTopAnswers;
    QPointer<ZQPresentationTopViewController> m_presentationTopViewController;
    // Where the page view sat before the full-screen window took it.
    QPointer<QWidget> m_listViewHome;
    int m_listViewHomeIndex = -1;
    void leaveFullScreenWindow();
    // Read mode and the slide show put the page view into text selection.
    void selectTextTool();
    std::unique_ptr<QObject> m_eventMonitor;
    std::unique_ptr<QObject> m_keyEventMonitor;
    void refreshToolbarForSearch();
    void enterContentEditingForReplace();
    void continueSearchInSidebar(const QVariantList& values);
    void focusSearchWindowSoon();
    ZQBotaSearchViewController* searchPane() const;
    // Declared last: the organiser goes before its answers and the box it covers.
    std::unique_ptr<ZQPageEditTabAnswers> m_pageEditAnswers;
    std::unique_ptr<QObject> m_pageEditFollower;
    std::unique_ptr<ZQNPageEditViewController> m_pageEditViewController;
    void dispatchPageEditCommand(const QString& identifier);
};
