#pragma once

#include "platform/NotificationCenter.h"
#include "widgets/base/ZQNBaseWindowController.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class TPDFDocument;
class TPDFPage;
class ZQAnimatedBorderlessWindow;
class ZQSnapshotPDFView;
class ZQSnapshotWindowController;

// Every method optional.
class ZQSnapshotWindowControllerDelegate {
public:
    virtual ~ZQSnapshotWindowControllerDelegate() = default;
    virtual void snapshotControllerDidFinishSetup(ZQSnapshotWindowController*) {}
    virtual void snapshotControllerWillClose(ZQSnapshotWindowController*) {}
    // Whether snapshotControllerDidChange is answered.
    virtual bool answersDidChange() const { return false; }
    virtual void snapshotControllerDidChange(ZQSnapshotWindowController*) {}
    // The screen rectangle the window shrinks into; none: not answered.
    virtual std::optional<QRectF> snapshotControllerMiniaturizedRect(ZQSnapshotWindowController*, bool)
    {
        return std::nullopt;
    }
};

// A snapshot's window: its minimise button hands over to the controller, and it gives a picture
// of itself for the shrinking animation.
class ZQSnapshotWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZQSnapshotWindow(QWidget* parent = nullptr);
    QPointer<ZQSnapshotWindowController> controller;
    void miniaturize();
    // Its contents at its frame size; taken off screen when it is not shown. None on failure.
    std::optional<QImage> windowImage();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// One region of a page of an open document in a small window with its own page view: title,
// page label and visible text kept in step, kept above other windows when asked, redrawn when
// annotations come and go, and flown to the delegate's rectangle when minimised.
class ZQSnapshotWindowController : public ZQNBaseWindowController {
    Q_OBJECT
public:
    static constexpr int EM_DASH_CHARACTER = 8212;
    static constexpr double SMALL_DELAY = 0.1;
    static constexpr double RESIZE_TIME_FACTOR = 0.6;
    static inline const QString PAGE_KEY = QStringLiteral("page");
    static inline const QString RECT_KEY = QStringLiteral("rect");
    static inline const QString SCALEFACTOR_KEY = QStringLiteral("scaleFactor");
    static inline const QString AUTOFITS_KEY = QStringLiteral("autoFits");
    static inline const QString WINDOWFRAME_KEY = QStringLiteral("windowFrame");
    static inline const QString HASWINDOW_KEY = QStringLiteral("hasWindow");
    static inline const QString PAGELABEL_KEY = QStringLiteral("pageLabel");
    static inline const QString PAGEANDWINDOW_KEY = QStringLiteral("pageAndWindow");
    static inline const QString SKSnapshotWindowFrameAutosaveName = QStringLiteral("SKSnapshotWindow");
    static inline const QString SKSnapshotViewChangedNotification = QStringLiteral("SKSnapshotViewChangedNotification");
    static inline const QString kSnapshotsOnTopKey = QStringLiteral("SKSnapshotsOnTop");
    static inline const QString kFrameName = QStringLiteral("ZQSnapshotWindow");

    explicit ZQSnapshotWindowController(QObject* parent = nullptr);
    ~ZQSnapshotWindowController() override;

    ZQSnapshotPDFView* pdfView();
    ZQSnapshotWindow* snapshotWindow();

    bool hasWindow = false;
    bool forceOnTop() const { return m_forceOnTop; }
    void setForceOnTop(bool on);
    ZQSnapshotWindowControllerDelegate* delegate = nullptr;
    QString string;
    QString pageLabel;
    bool animating = false;
    std::optional<QImage> thumbnail;
    std::optional<QImage> windowImage;

    // What a setup gives, with the defaults for what is missing or of another type.
    struct Setup {
        int64_t page = 0;
        QRectF rect;
        double scaleFactor = 0;
        bool autoFits = false;
        bool hasWindow = false;
        std::optional<QRectF> windowFrame;
    };
    static Setup readSetup(const std::optional<QVariantMap>& setup);

    void setPdfDocument(const std::shared_ptr<TPDFDocument>& document, const std::optional<QVariantMap>& setup);
    void setPdfDocument(const std::shared_ptr<TPDFDocument>& document, int64_t pageNumber, const QRectF& rect,
                        double scaleFactor, bool autoFits);
    // The end of the set-up: the view goes to the region, then observes and shows.
    void goToRect(const QRectF& rect);
    void notifiyDidFinishSetup();

    QString windowTitleForDocumentDisplayName(const QString& name) const;
    void handlePageChangedNotification();
    void handlePDFViewFrameChangedNotification();
    void handleViewChangedNotification();
    void handleDidAddRemoveAnnotationNotification(const QVariantMap& userInfo);

    void updateWindowLevel();
    bool isOnTop() const;

    // --- actions and their menu items ---
    void doGoToNextPage();
    void doGoToPreviousPage();
    void doGoToFirstPage();
    void doGoToLastPage();
    void doGoBack();
    void doGoForward();
    void doZoomIn();
    void doZoomOut();
    void doZoomToActualSize();
    void toggleAutoScale();
    // By the action's name; `checked` gets the item's state where it shows one.
    bool validateMenuItem(const QString& action, bool* checked = nullptr);

    // --- minimising ---
    void miniaturize();
    // Where the window goes for a docking rectangle: the clip view's part of the window (source),
    // scaled into the dock by the thumbnail's proportions. Screen coordinates, y down.
    static QRectF miniaturizedRect(const QRectF& dock, const QRectF& source, const QSizeF& windowSize, const QSizeF& thumbnail);
    QRectF miniaturizedRectForDockingRect(const QRectF& dock);
    void animateWindowFrame(const QRectF& from, const QRectF& to);
    ZQAnimatedBorderlessWindow* animationWindow() const;

    void updateString();
    bool isPageVisible(const std::shared_ptr<TPDFPage>& page);
    void redisplayAnnotationRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page);

    void windowWillClose();
    void windowDidMiniaturize();
    void windowDidDeminiaturize();

protected:
    QWidget* loadWindow() override;
    void windowDidLoad() override;

private:
    void pageChangeStep();
    void viewChangedStep();

    QPointer<ZQSnapshotPDFView> m_pdfView;
    QPointer<ZQAnimatedBorderlessWindow> m_animationWindow;
    std::vector<orlo::ObserverToken> m_observers;
    bool m_forceOnTop = false;
    bool m_changePosted = false;
    bool m_watchesScrolling = false;
    int m_stringRetries = 0;
};
