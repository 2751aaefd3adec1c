#pragma once

#include "cards/ComponentCColorItem.h"
#include "platform/NotificationCenter.h"
#include "view/ZQDrawView.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QColor>
#include <QPointer>

#include <optional>
#include <vector>

class ComponentCColorGroup;
class QLabel;
class QPushButton;
class TPDFListView;
class ZQPresentationTopViewController;

// The owner of the bar, told what the user asked for; every member is optional.
class ZQPresentationTopViewControllerDelegate {
public:
    virtual ~ZQPresentationTopViewControllerDelegate() = default;
    virtual void presentationTopViewExit(ZQPresentationTopViewController*, QPushButton*) {}
    virtual void presentationTopViewUndo(ZQPresentationTopViewController*, QPushButton*) {}
    virtual void presentationTopViewClear(ZQPresentationTopViewController*, QPushButton*) {}
    virtual void presentationTopViewType(ZQPresentationTopViewController*, QPushButton*, bool isSelection)
    {
        (void)isSelection;
    }
    virtual void presentationTopViewDrawColor(ZQPresentationTopViewController*, QWidget* colorRow,
                                              const std::optional<QColor>& color)
    {
        (void)colorRow, (void)color;
    }
};

// The thin bar along the top of a slide show: the page position, page turns, pointer or pen,
// the pen colours, undo and wipe of the strokes, and the end of the show (also Esc).
class ZQPresentationTopViewController : public ZQNBaseViewController,
                                        public ComponentCColorDelegate,
                                        public ZQDrawViewDelegate {
    Q_OBJECT
public:
    static inline const QString kColorsKey = QStringLiteral("ZQ_PPT_ColorsKey");
    static inline const QString kEscNotification = QStringLiteral("KeyEventCodeESCNoti");
    static inline const QString kImageType = QStringLiteral("ZQPresentationImageNameType");
    static inline const QString kImageTypeSelection = QStringLiteral("ZQPresentationImageNameTypeSeletion");
    static inline const QString kImageExit = QStringLiteral("ZQPresentationImageNameExit");
    static inline const QString kImageExitRTL = QStringLiteral("ZQPresentationImageNameExit_RTL");
    static inline const QString kImageGoRight = QStringLiteral("NSGoRightTemplate");
    static inline const QString kImageGoLeft = QStringLiteral("NSGoLeftTemplate");
    static constexpr int kBarHeight = 44;
    static constexpr int kThemeRefreshDelayMs = 300;

    explicit ZQPresentationTopViewController(QObject* parent = nullptr);
    ~ZQPresentationTopViewController() override;

    // Both held weakly; set before the view loads. The owner is an object that is also a
    // ZQPresentationTopViewControllerDelegate.
    void setDelegate(QObject* owner) { m_delegate = owner; }
    void setPdfView(TPDFListView* view);
    TPDFListView* pdfView() const;

    QLabel* pageNubLabel = nullptr;
    QPushButton* backButton = nullptr;     // the next page
    QPushButton* forwardButton = nullptr;  // the previous page
    QPushButton* undoButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* typeButton = nullptr;
    ComponentCColorGroup* colorGroup = nullptr;
    bool isSelectionPre() const { return m_isSelectionPre; }

    void selectPointerType();
    void updatePageButtons();
    void updateBackgroundColor();
    // The key monitor: Esc ends the show, and while it lasts every key of the presentation
    // window goes to the page view. Keys of other windows (a dialog opened meanwhile) pass.
    void addKeyEventMonitor();
    void removeKeyEventMonitor();
    bool hasKeyEventMonitor() const { return m_keyMonitor != nullptr; }

    // The controls' actions.
    void buttonItemClicked_BackPage(QPushButton* sender);
    void buttonItemClicked_ForwardPage(QPushButton* sender);
    void buttonItemClicked_Undo(QPushButton* sender);
    void buttonItemClicked_Exit(QPushButton* sender);
    void buttonItemClicked_Delete(QPushButton* sender);
    void buttonItemClicked_Type(QPushButton* sender);
    void componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color) override;
    void drawViewDidUpdateUndoStatus(ZQDrawView*, bool canUndo) override;
    void drawViewDidDrawEnd(ZQDrawView*, const QPointF& point) override;
    void pageChangedNotification(const orlo::Notification& notification);
    void keyDownESCNoti();
    void updateUIThemeColor() override;

    // What the colour row offers: the stored palette, filled up to five from the built-in one.
    static QList<QColor> penColors();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    class KeyMonitor;
    ZQPresentationTopViewControllerDelegate* owner() const;
    void refreshPageLabel();
    // Shows the named picture in the theme's text colour.
    void setImage(QPushButton* button, const QString& name);
    // Draws the pictures and the texts again in the theme's text colour of the moment.
    void updateImageColors();

    QPointer<QObject> m_delegate;
    QPointer<QWidget> m_pdfView;
    bool m_isSelectionPre = true;
    KeyMonitor* m_keyMonitor = nullptr;
    std::vector<orlo::ObserverToken> m_observers;
};
