#pragma once

#include "panels/link/ZQLinkViewControllerDelegate.h"
#include "preferences/ZQPDFViewManager.h"
#include "panels/ZQRightSidePanel.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ComponentButton;
class ComponentDivider;
class ComponentEmpty;
class TPDFAnnotation;
class TPDFListView;
class ZQRightSideController;

// What the host reports to the tab. The last two are optional: false means not answered.
class ZQRightSideControllerDelegate {
public:
    virtual ~ZQRightSideControllerDelegate() = default;
    virtual void zqRightSideControllerOCRShowTypeChange(ZQRightSideController*, int64_t showType) { (void)showType; }
    virtual void zqRightSideControllerRotateLeft(const std::vector<std::shared_ptr<TPDFAnnotation>>&, TPDFListView*) {}
    virtual void zqRightSideControllerRotateRight(const std::vector<std::shared_ptr<TPDFAnnotation>>&, TPDFListView*) {}
    virtual void zqRightSideControllerShowMeasureSetting(ZQRightSideController*) {}
    virtual void zqRightSideControllerDidRevertCropInfo(ZQRightSideController*) {}
    virtual void zqRightSideControllerDidAnnotationInfoUpdated(ZQRightSideController*) {}
    virtual bool zqRightSideControllerDidContendVCUpdated(ZQRightSideController*) { return false; }
    // The rectangle is in the window's content, y down.
    virtual bool zqRightSideControllerDidContendVCUpdated(ZQRightSideController*, const QRectF& rect)
    {
        (void)rect;
        return false;
    }
};

// The counts of the content-editing areas selected in the page view, by kind.
struct ZQEditAreaSelection {
    int texts = 0;
    int images = 0;
    int paths = 0;
    int others = 0;
    int total() const { return texts + images + paths + others; }
};

// The right-hand pane of a document tab: a header (title and one icon button) over the
// property panel that fits the tool, sub-tool and selection, or an empty state when none
// fits. Panels are made the first time they are needed and kept while the host lives.
class ZQRightSideController : public QWidget, public ZQLinkViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kListContentHeight = 630;
    static constexpr int kMeasureContentHeight = 600;

    explicit ZQRightSideController(QWidget* parent = nullptr);
    ~ZQRightSideController() override;

    QWidget* contendView = nullptr;
    ComponentDivider* contendLeftDivider = nullptr;
    QWidget* headerBGView = nullptr;
    QLabel* titleLabel = nullptr;
    ComponentButton* headerRightButton = nullptr;
    QWidget* infoContendView = nullptr;
    int infoContendTopConst = kHeaderHeight;
    QScrollArea* infoScrollView = nullptr;
    ComponentEmpty* emptyView = nullptr;

    QPointer<TPDFListView> pdfView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    // An object that is also a ZQRightSideControllerDelegate; held weakly.
    QPointer<QObject> delegate;
    std::function<void()> updatePDFViewCallback;
    std::function<void(const std::vector<std::shared_ptr<TPDFAnnotation>>&)> updateBotaPDFViewCallback;

    // Makes the panel of a kind; the default makes the placeholder panel.
    using PanelFactory = std::function<ZQRightSidePanel*(ZQRightPanelKind)>;
    void setPanelFactory(PanelFactory factory) { m_panelFactory = std::move(factory); }
    // The content-editing selection of the page view; none selected without a reader.
    std::function<ZQEditAreaSelection()> editAreaSelection;
    // Whether the user has saved hand signatures.
    std::function<bool()> hasSavedSignatures;
    // Whether the window shows full screen; read from the window without a reader.
    std::function<bool()> isFullScreen;

    ZQRightSidePanel* contentViewController() const { return m_content; }
    ZQRightSidePanel* panel(ZQRightPanelKind kind) const { return m_panels.value(kind); }
    int panelCount() const { return int(m_panels.size()); }

    void updateContentViewController();
    void showContentViewController();
    void reloadData();
    void reloadEditTextProperty();
    void updateCropRecoverButton();
    void updateHeaderVisibility();
    void updateHeaderRightButton();
    void updateTitle();
    void updateContentSize();
    void scrollContentToTop();
    void refreshAppearance();
    void updateUIThemeColor();
    void updateUILanguage();
    void headerRightButtonClicked();
    // The link panel's two reports, passed on to the tab.
    void zqLinkViewControllerDidUpdateMode(ZQLinkViewController*) override;
    void zqLinkViewControllerDidAnnotationUpdated(ZQLinkViewController*) override;

    // The panel for the state and selection, without making it.
    static std::optional<ZQRightPanelKind> panelKindFor(const ZQPDFViewManager* state,
                                                        const std::vector<std::shared_ptr<TPDFAnnotation>>& selection,
                                                        bool hasPDFView, const ZQEditAreaSelection& areas);
    // Where the custom-colour guide points for a panel, in a window content of the size, y down.
    static std::optional<QRectF> guideRectFor(ZQRightPanelKind kind, QSizeF content, bool fullScreen);
    // The page view's active annotations; empty without a view.
    std::vector<std::shared_ptr<TPDFAnnotation>> selection() const;
    // The last guide rectangle sent, for tests.
    std::optional<QRectF> lastGuideRect() const { return m_lastGuideRect; }
    // The header button's icon name, empty while hidden.
    QString headerButtonImageName() const { return m_headerButtonImage; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    ZQRightSidePanel* ensurePanel(ZQRightPanelKind kind);
    ZQRightSideControllerDelegate* hostDelegate() const;
    void setHeaderButton(const QString& image, const QString& toolTip);
    void layoutParts();
    void reportGuideRect(ZQRightPanelKind kind);

    QMap<ZQRightPanelKind, ZQRightSidePanel*> m_panels;
    QPointer<ZQRightSidePanel> m_content;
    PanelFactory m_panelFactory;
    std::optional<QRectF> m_lastGuideRect;
    QString m_headerButtonImage;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
