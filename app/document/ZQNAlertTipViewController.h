#pragma once

#include "widgets/base/ZQNBaseViewController.h"

#include "feedback/ComponentAlert.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class TPDFDocument;
class TPDFListView;
class TPDFPage;
class ZQPDFViewManager;

// What the signature banner reads of one verified signature: its first signer's state.
struct ZQNSignatureSummary {
    bool hasSigners = false;
    bool verified = false;
    bool trusted = false;
};

// The stack of banners at the top of a tab's document area: digital signatures, form fields,
// a permission password, unapplied redactions and scanned pages, each with its one action and a
// close button. The stack takes the host's width and is in the host only while a banner shows.
// Form fields and redactions are found by asking the engine once, off the GUI thread, so a
// large document's first page is never held up.
class ZQNAlertTipViewController : public ZQNBaseViewController, public ComponentAlertDelegate {
    Q_OBJECT
public:
    explicit ZQNAlertTipViewController(QObject* parent = nullptr);
    ~ZQNAlertTipViewController() override;

    double alertHeight = 40;
    ComponentAlert* formComponentAlert = nullptr;
    ComponentAlert* secureComponentAlert = nullptr;
    ComponentAlert* digitalComponentAlert = nullptr;
    ComponentAlert* redactComponentAlert = nullptr;
    ComponentAlert* OCRComponentAlert = nullptr;
    // The signature banner's state: 0 invalid, 1 unknown, 2 valid.
    int type = 0;
    bool isShowFormAlert = true;
    bool isShowDigitalAlert = true;
    bool isShowSecureAlert = true;
    bool isShowRedactAlert = true;
    bool isShowOCRAlert = false;
    bool isInitiativeShowMarkupOCRAlert = true;
    bool isInitiativeShowEditOCRAlert = true;
    QPointer<TPDFListView> listView;
    std::shared_ptr<ZQPDFViewManager> viewManager;
    QPointer<QWidget> subView;
    std::function<void()> formFieldHighlightCallback;
    std::function<void()> enterPasswordCallback;
    std::function<void()> digitalDetailsCallback;
    std::function<void()> redactApplyCallback;
    std::function<void()> OCRApplyCallback;
    std::function<void(double)> heightCallback;

    // The verified signatures of the view's document (the page view's list); empty until the
    // signature check fills it.
    QList<ZQNSignatureSummary> signatures;
    // Answers whether a page is a scanned picture, later, on the GUI thread.
    using ImagePageTest = std::function<void(const std::shared_ptr<TPDFPage>&, std::function<void(bool)>)>;
    ImagePageTest isImagePageAsync;

    void updateUILanguage() override;
    virtual void reloadFormAlert();
    virtual void reloadSecureAlert();
    virtual void reloadDigitalSignatureAlert();
    virtual void enableRedactAlert() { isShowRedactAlert = true; }
    virtual void reloadRedactAlert();
    virtual void reloadOCRAlert();
    virtual void layoutAlerts();
    virtual void updateDigitalAlert(int state, int count);
    // Every banner in the order a tab fills them (restriction, form, signatures, redaction,
    // scanned page), then the layout.
    void reloadAllAlerts();

    // The banners in the stack now, top to bottom.
    QList<ComponentAlert*> shownAlerts() const;
    // True while the engine is being asked about fields and redactions.
    bool isCensusPending() const { return m_censusPending; }
    // Posted, this controller as the sender, once an answer about fields and redactions has been
    // applied.
    static inline const QString kCensusDidFinishNotification = QStringLiteral("ZQNAlertTipViewControllerCensusDidFinishNotification");
    // Milliseconds the last answer took to apply on the GUI thread.
    qint64 lastCensusApplyMs() const { return m_lastCensusApplyMs; }
    // Milliseconds the last reloadAllAlerts took on the GUI thread.
    qint64 lastReloadMs() const { return m_lastReloadMs; }

    void componentAlertDidButtonClick(ComponentAlert* alert, int buttonIndex) override;
    void componentAlertDidCloseButtonClick(ComponentAlert* alert) override;

protected:
    QWidget* loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<TPDFDocument> document() const;
    std::shared_ptr<ComponentAlertProperty> makeProperty(const QString& messageKey, const QString& buttonKey) const;
    void showAlert(ComponentAlert* alert);
    void removeAlert(ComponentAlert* alert);
    bool isShown(const ComponentAlert* alert) const;
    void retitleFormButton();
    // Asks the engine about fields and redactions; requests made in one pass share one question.
    void requestCensus();
    void applyCensus(bool hasFields, bool hasRedactions);
    // Whether the census waits for the tab to show; then the page view is watched for it.
    bool censusWaitsForShow();

    QPointer<QWidget> m_watchedHost;
    QPointer<QWidget> m_watchedPages;  // the page view, watched for its tab showing
    qint64 m_lastCensusApplyMs = 0;
    qint64 m_lastReloadMs = 0;
    bool m_censusPending = false;
    bool m_censusQueued = false;
    bool m_censusWaitsForShow = false;  // asked while the tab was not shown
    bool m_censusWaitsForFirstPage = false;  // asked before the tab's first page was drawn
    bool m_censusFirstPageWaitOver = false;
    uint64_t m_censusGeneration = 0;
};
