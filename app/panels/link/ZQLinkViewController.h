#pragma once

#include "navigation/ComponentTabs.h"
#include "panels/ZQNAlignmentController.h"
#include "panels/link/ZQLinkAddressViews.h"
#include "panels/link/ZQLinkPageView.h"
#include "panels/link/ZQLinkTargets.h"
#include "panels/link/ZQLinkViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "panels/ZQRightSidePanel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <QPointer>

#include <memory>

class ComponentButton;
class ComponentEmpty;
class ComponentRadio;
class TPDFLinkAnnotation;
class ZQLinkPropertyController;
class ZQScrollView;

// The right-side panel of the link tool. "Link to" chooses where the selected link leads (a page
// of this document, a web address or an e-mail address) and writes it into the link; Go tries the
// target, and after a jump to a page reads Back and returns. "Appearance" embeds the appearance
// page. No link selected shows an empty state; several show the alignment panel.
class ZQLinkViewController : public ZQRightSidePanel,
                             public ComponentTabsDelegate,
                             public ZQLinkPageViewDelegate,
                             public ZQLinkWebViewDelegate,
                             public ZQLinkEmailViewDelegate,
                             public ZQNAlignmentControllerDelegate {
    Q_OBJECT
public:
    // Height of the "Link to" list for each kind, and where the web and e-mail radios stand.
    struct KindLayout {
        int webTop, emailTop, listHeight;
    };
    static KindLayout kindLayout(PDFLinkType type);

    explicit ZQLinkViewController(QWidget* parent = nullptr);
    ~ZQLinkViewController() override;

    QWidget* contendBox = nullptr;
    QWidget* infoContendView = nullptr;
    QWidget* tabsBGView = nullptr;
    ComponentTabs* tabsView = nullptr;
    QWidget* typeInfoView = nullptr;
    ZQScrollView* typeScrollView = nullptr;
    QWidget* typeContendView = nullptr;
    ComponentRadio* pageCheckBox = nullptr;
    ComponentRadio* webCheckBox = nullptr;
    int webCheckBoxTopConst = 36;
    ComponentRadio* emailCheckBox = nullptr;
    int emailCheckBoxTopConst = 72;
    ZQLinkPageView* linkPageView = nullptr;
    ZQLinkEmailView* linkEmailView = nullptr;
    ZQLinkWebView* linkWebView = nullptr;
    ComponentEmpty* emptyContendView = nullptr;
    QWidget* actionBGView = nullptr;
    ComponentButton* goButton = nullptr;
    // The single link edited; none with no link or several selected. The links among the page
    // view's active annotations are the base's `annotations`.
    std::shared_ptr<TPDFLinkAnnotation> current_Annotation;
    ZQNAlignmentController* multiController = nullptr;
    ZQLinkPropertyController* propertyController = nullptr;
    const std::shared_ptr<ComponentTabsProperty> settingProperty;
    const std::shared_ptr<ComponentTabsProperty> appearanceProperty;
    // An object that is also a ZQLinkViewControllerDelegate; held weakly.
    QPointer<QObject> delegate;

    PDFLinkType pdfLinkType() const { return m_pdfLinkType; }
    // Also hands the keyboard to the page view.
    void setPdfLinkType(PDFLinkType type);

    void setUpUI();
    void updateUILanguage();
    void updateUIThemeColor();
    void viewWillLayout();
    // Rebuilds the panel from the page view's selection; nothing without a page view.
    void reloadData() override;
    void reloadViewType();
    void pdfLinkTypeChanged();
    void reloadGoButtonState();
    void typeCheckboxAction(ComponentRadio* sender);
    void goButtonAction();
    void goButtonStateChangeNoti();

    void componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty>) override;
    void zqLinkPageViewDidGoToPage(ZQLinkPageView*, int64_t page) override;
    void zqLinkPageViewDidGoRefreshGoButton(ZQLinkPageView*) override;
    void zqLinkWebViewDidGo(ZQLinkWebView*, const QString& text) override;
    void zqLinkEmailViewDidGo(ZQLinkEmailView*, const QString& text) override;
    void zqLinkWebViewDidTextChanged(ZQLinkWebView*, const QString& text) override;
    void zqLinkEmailViewDidTextChanged(ZQLinkEmailView*, const QString& text) override;
    void alignmentControllerDidClick(ZQNAlignmentController*, int64_t alignment) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ZQLinkViewControllerDelegate* linkDelegate() const;
    void focusPDFView();
    void scrollListToTop();
    void clearAddresses();
    void showInvalidAddress(const char* message);
    void layoutParts();

    PDFLinkType m_pdfLinkType = PDFLinkType::page;
    std::optional<int> m_listHeight;
    orlo::ObserverToken m_goToken;
    ZQAppearanceHooks m_hooks;
};
