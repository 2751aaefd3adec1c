/*
 * Keeps a stack of message banners above a document's pages: signatures, form fields, permission
 * password, redactions and scanned pages. The reload methods decide whether each banner shows, and
 * layoutAlerts() then stacks the shown ones, hangs the stack into subView and reports its height
 * through heightCallback. Fields and redactions share one question that a background queue
 * answers; it is put off while the pages are hidden or the first page is undrawn, and
 * applyCensus() brings in the result. A close button clears the banner's isShow flag, which the
 * reloads test before showing it again.
 */
#include "ZQNAlertTipViewController.h"

#include "config/TPDFKitConfig.h"
#include "document/ZQDocumentPageView.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "preferences/ZQPDFViewManager.h"
#include "tools/ZQTools.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How long the fields and redactions question waits for the tab's first page at most.
constexpr int kCensusFirstPageWaitMs = 2000;

// These texts serve as keys for appLocalizedString() and are translated where a record is filled.
// That is why updateUILanguage() can rebuild the banners in another language.
const QString kFormMessage = QStringLiteral("This document contains interactive form fields.");
const QString kSecureMessage = QStringLiteral("This document has a permission password.");
const QString kRedactMessage = QStringLiteral("There are unapplied redactions in this file.");
const QString kOCRMessage =
    QStringLiteral("Scanned pages detected. We recommend converting the file to an editable PDF before proceeding.");
// The form button names what a click will do, not the present state: while highlighting is on it
// reads "Disable Highlight Effect".
const QString kHighlightFields = QStringLiteral("Highlight Form Fields");
const QString kDisableHighlight = QStringLiteral("Disable Highlight Effect");
const QString kEnterPassword = QStringLiteral("Enter Password");
const QString kViewSignatures = QStringLiteral("View All Signatures");
const QString kApply = QStringLiteral("Apply");
const QString kConvertOCR = QStringLiteral("Convert to editable PDF (OCR)");

// Compared with the list view's toolMode() in layoutAlerts(), which takes the whole stack away
// while the two are equal.
constexpr int64_t kRedactionToolMode = 9;

// How the signature banner looks in one state, with a text for one signature and a text for
// several. The %d is replaced as plain text after translation, so a translated text has to keep
// it.
struct SignatureStyle {
    ComponentMessageType kind;
    const char* icon;
    const char* one;
    const char* many;
};
// Indexed by the state that reloadDigitalSignatureAlert() works out: 0 invalid, 1 unknown, 2
// valid. The rows must stay in this order, or the banner would describe the wrong state.
const SignatureStyle kSignatureStyles[] = {
    {ComponentMessageType::error, "ZQNImageNameSigntureVerifyFailures", "%d signature is invalid.",
     "%d signatures are invalid."},
    {ComponentMessageType::warning, "ZQNImageNameSigntureTrustedFailure", "%d signature is unknown.",
     "%d signatures are unknown."},
    {ComponentMessageType::success, "ZQNImageNameSigntureVerifySuccess", "%d signature is valid.",
     "%d signatures are valid."},
};

std::optional<QImage> closeImage()
{
    return ComponentLibrary::shared()->image(QStringLiteral("component_close"));
}

// The same rule as the tab's scanned-document check: a page without any text is a picture.
void defaultImagePageTest(const std::shared_ptr<TPDFPage>& page, std::function<void(bool)> answer)
{
    ZQTools::isImagePageAsyncWithPage(page, std::move(answer));
}

}  // namespace

// The scanned-page test is kept as a replaceable function and starts out as the default one.
ZQNAlertTipViewController::ZQNAlertTipViewController(QObject* parent)
    : ZQNBaseViewController(parent), isImagePageAsync(defaultImagePageTest)
{
}

ZQNAlertTipViewController::~ZQNAlertTipViewController() = default;

// Creates all five banners once, hidden, and from then on they are only shown and hidden. Just the
// signature banner gets a record here; the others receive theirs from updateUILanguage().
QWidget* ZQNAlertTipViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ZQNAlertTipView"));
    const auto make = [](const char* name) {
        auto* alert = new ComponentAlert;
        alert->setObjectName(QString::fromLatin1(name));
        return alert;
    };
    formComponentAlert = make("formComponentAlert");
    secureComponentAlert = make("secureComponentAlert");
    digitalComponentAlert = make("digitalComponentAlert");
    redactComponentAlert = make("redactComponentAlert");
    OCRComponentAlert = make("OCRComponentAlert");
    // The banners belong to the controller's view whether they show or not.
    for (ComponentAlert* alert :
         {formComponentAlert, secureComponentAlert, digitalComponentAlert, redactComponentAlert, OCRComponentAlert}) {
        // The view becomes the owner of the banner, and the delegate brings its button clicks back
        // to this controller.
        alert->setParent(view);
        alert->hide();
        alert->delegate = this;
    }
    // The signature banner's first record: text only, filled in by its reload.
    digitalComponentAlert->setProperties(std::make_shared<ComponentAlertProperty>(
        ComponentMessageType::text, false, std::nullopt, std::nullopt, std::nullopt, 16, std::nullopt, std::nullopt,
        closeImage()));
    return view;
}

// Builds a fresh record with texts translated at this moment. A record made earlier keeps its old
// language, so a language change has to make new ones.
std::shared_ptr<ComponentAlertProperty> ZQNAlertTipViewController::makeProperty(const QString& messageKey,
                                                                                const QString& buttonKey) const
{
    return std::make_shared<ComponentAlertProperty>(ComponentMessageType::info, false, std::nullopt,
                                                    appLocalizedString(messageKey), std::nullopt, 16,
                                                    appLocalizedString(buttonKey), std::nullopt, closeImage());
}

// Expects the view to be loaded, since it uses the banners directly. Four banners get new records;
// the signature banner's is changed in place because its text depends on the signature counts,
// which the reload below fills in again.
void ZQNAlertTipViewController::updateUILanguage()
{
    const bool highlighting = TPDFKitConfig::sharedInstance().enableFormFieldHighlight();
    formComponentAlert->setProperties(makeProperty(kFormMessage, highlighting ? kDisableHighlight : kHighlightFields));
    secureComponentAlert->setProperties(makeProperty(kSecureMessage, kEnterPassword));
    if (const auto record = digitalComponentAlert->properties())
        record->detailButtonString = appLocalizedString(kViewSignatures);
    digitalComponentAlert->reloadData();
    reloadDigitalSignatureAlert();
    redactComponentAlert->setProperties(makeProperty(kRedactMessage, kApply));
    OCRComponentAlert->setProperties(makeProperty(kOCRMessage, kConvertOCR));
}

std::shared_ptr<TPDFDocument> ZQNAlertTipViewController::document() const
{
    return listView ? listView->document() : nullptr;
}

// isHidden() is true only for a banner that was itself hidden, so a banner still counts as shown
// while the stack around it is detached. isViewLoaded() comes before view(), so that merely asking
// does not create the view.
bool ZQNAlertTipViewController::isShown(const ComponentAlert* alert) const
{
    return alert && isViewLoaded() && alert->parent() == const_cast<ZQNAlertTipViewController*>(this)->view() &&
           !alert->isHidden();
}

// The banner gets a provisional place at the top, and layoutAlerts() has to follow to put it in
// its row. reloadData() runs even for a banner already shown, because its record may have changed.
void ZQNAlertTipViewController::showAlert(ComponentAlert* alert)
{
    QWidget* host = view();
    if (!isShown(alert)) {
        alert->setParent(host);
        alert->setGeometry(0, 0, subView ? subView->width() : 0, int(alertHeight));
        alert->show();
    }
    alert->reloadData();
}

// Only hides the banner; it stays a child of the view with its record, ready to be shown again.
// The gap it leaves closes with the next layoutAlerts().
void ZQNAlertTipViewController::removeAlert(ComponentAlert* alert)
{
    if (alert)
        alert->hide();
}

// Lists the banners from top to bottom, in the same order in which layoutAlerts() stacks them. The
// two lists must be changed together.
QList<ComponentAlert*> ZQNAlertTipViewController::shownAlerts() const
{
    QList<ComponentAlert*> shown;
    for (ComponentAlert* alert :
         {digitalComponentAlert, formComponentAlert, secureComponentAlert, redactComponentAlert, OCRComponentAlert})
        if (isShown(alert))
            shown << alert;
    return shown;
}

// Changes the record only. The new title appears once showAlert() or reloadData() has run.
void ZQNAlertTipViewController::retitleFormButton()
{
    if (const auto record = formComponentAlert->properties())
        record->detailButtonString = appLocalizedString(
            TPDFKitConfig::sharedInstance().enableFormFieldHighlight() ? kDisableHighlight : kHighlightFields);
}

// --- fields and redactions ----------------------------------------------------------------------

void ZQNAlertTipViewController::reloadFormAlert()
{
    // Called for its side effect: the first call creates the banners used below. A banner that is
    // switched off or has no document goes at once, while showing it waits for the answer to
    // requestCensus().
    view();
    if (!isShowFormAlert || !document()) {
        removeAlert(formComponentAlert);
        return;
    }
    requestCensus();
}

void ZQNAlertTipViewController::reloadRedactAlert()
{
    // Loads the banners if need be. The same question covers fields and redactions, so a reload of
    // either one refreshes both.
    view();
    if (!isShowRedactAlert || !document()) {
        removeAlert(redactComponentAlert);
        return;
    }
    requestCensus();
}

// Asks on a later turn of the event loop whether the document has form fields or redactions. The
// path runs from the timer through the two waits to the background queue and back to the main
// queue, where applyCensus() takes the result.
void ZQNAlertTipViewController::requestCensus()
{
    // The reloads of one pass (the owner calls them in a row) share one question.
    if (m_censusQueued)
        return;
    // Two flags with different spans: m_censusQueued lasts until the timer fires and merges
    // requests made before that, while m_censusPending stays true until an answer has been
    // applied, also during the waits.
    m_censusQueued = true;
    m_censusPending = true;
    // Numbers the questions so that a late answer can be told from the current one. If question 1
    // is still being read when question 2 is asked, the answer to 1 finds the counter at 2 and is
    // dropped.
    const uint64_t generation = ++m_censusGeneration;
    QPointer<ZQNAlertTipViewController> alive = this;
    // With this object as its context, the timer does not fire after the controller is gone. The
    // queued work further down has no such tie, which is what the QPointer is for.
    QTimer::singleShot(0, this, [this, alive, generation] {
        // Cleared before anything else, so that a request made from now on can queue a new
        // question.
        m_censusQueued = false;
        if (censusWaitsForShow())
            return;
        // The question reads the annotations of every page; on a manual that holds the engine
        // for a good while, and the first page's tiles would wait behind it.
        auto* shown = qobject_cast<ZQDocumentPageView*>(listView.data());
        // Applies only to a ZQDocumentPageView, since for any other list view the cast gives null
        // and the question goes ahead. Once the wait is over, later questions skip it.
        if (shown && shown->drawnPageCount() == 0 && !m_censusFirstPageWaitOver) {
            if (!m_censusWaitsForFirstPage) {
                m_censusWaitsForFirstPage = true;
                // Reached from two sides, the first drawn page and the timeout. Whichever comes
                // first clears the flag through std::exchange, and the other then finds it false
                // and does nothing.
                const auto askNow = [this] {
                    if (!std::exchange(m_censusWaitsForFirstPage, false))
                        return;
                    // Must be set before asking again. After a timeout the drawn count may still
                    // be 0, and the new question would otherwise start the same wait over.
                    m_censusFirstPageWaitOver = true;
                    requestCensus();
                };
                connect(shown, &ZQDocumentPageView::firstPageDrawn, this, askNow, Qt::SingleShotConnection);
                // A first page that is never drawn keeps the banners away no longer than this.
                QTimer::singleShot(kCensusFirstPageWaitMs, this, askNow);
            }
            return;
        }
        // The document is read now and not when the request was made, so a document exchanged in
        // between is the one asked.
        const std::shared_ptr<TPDFDocument> target = document();
        if (!target) {
            m_censusPending = false;
            applyCensus(false, false);
            return;
        }
        // The captured pointer keeps the document alive while the worker reads it. The
        // controller's pointer is only carried along here and is not looked at until the code is
        // back on the main queue.
        orlo::GlobalQueue::async([alive, generation, target] {
            // The answers are read in the order of the subtypes asked for: first the fields, then
            // the redactions. Only whether a page was found counts, not which one, and the size
            // checks treat a shorter list as nothing found.
            const auto first = target->firstPagesWithAnnotationSubtypes({QStringLiteral("Widget"), QStringLiteral("Redact")});
            const bool fields = first.size() > 0 && first[0].has_value();
            const bool redactions = first.size() > 1 && first[1].has_value();
            orlo::MainQueue::async([alive, generation, target, fields, redactions] {
                // A later question, or another document, has the last word.
                if (!alive || generation != alive->m_censusGeneration || alive->document() != target)
                    return;
                alive->m_censusPending = false;
                alive->applyCensus(fields, redactions);
            });
        });
    });
}

// Besides answering, this stores the result in m_censusWaitsForShow and watches the page view, so
// that eventFilter() can ask again once it shows.
bool ZQNAlertTipViewController::censusWaitsForShow()
{
    // A tab that is not shown (its page view hidden in a window, shown or not yet) asks nothing
    // of its document until it shows: on a manual the question reads every page's
    // annotations, which costs time and keeps memory.
    QWidget* pages = listView.data();
    // isVisibleTo() leaves the window's own state out, so only pages hidden inside their window
    // count as hidden. A view that is a window itself, or no view at all, does not wait.
    m_censusWaitsForShow = pages && pages->window() != pages && !pages->isVisibleTo(pages->window());
    // The filter moves only when a different view has to be waited for. It stays on after the
    // show, and the flag keeps later show events from asking again.
    if (m_censusWaitsForShow && m_watchedPages != pages) {
        if (m_watchedPages)
            m_watchedPages->removeEventFilter(this);
        m_watchedPages = pages;
        pages->installEventFilter(this);
    }
    return m_censusWaitsForShow;
}

// The isShow flags are tested again, because a banner may have been closed while the question was
// out. The notification goes last, so its observers find the banners already laid out.
void ZQNAlertTipViewController::applyCensus(bool hasFields, bool hasRedactions)
{
    QElapsedTimer applying;
    applying.start();
    if (isShowFormAlert && hasFields) {
        retitleFormButton();
        showAlert(formComponentAlert);
    } else {
        removeAlert(formComponentAlert);
    }
    if (isShowRedactAlert && hasRedactions)
        showAlert(redactComponentAlert);
    else
        removeAlert(redactComponentAlert);
    layoutAlerts();
    m_lastCensusApplyMs = applying.elapsed();
    orlo::NotificationCenter::defaultCenter().post(kCensusDidFinishNotification, this);
}

// --- the others ---------------------------------------------------------------------------------

void ZQNAlertTipViewController::reloadSecureAlert()
{
    // Loads the banners first. This method does not lay out the stack itself; a caller has to
    // follow it with layoutAlerts().
    view();
    const std::shared_ptr<TPDFDocument> shown = document();
    if (isShowSecureAlert && shown && shown->permissionsStatus() == 1)
        showAlert(secureComponentAlert);
    else
        removeAlert(secureComponentAlert);
}

void ZQNAlertTipViewController::reloadDigitalSignatureAlert()
{
    view();
    if (!isShowDigitalAlert) {
        removeAlert(digitalComponentAlert);
        return;
    }
    // Counts per state: 0 not verified, 1 verified but not trusted, 2 verified and trusted. Two
    // unverified signatures and one trusted one give {2, 0, 1}.
    int counts[3] = {0, 0, 0};
    for (const ZQNSignatureSummary& signature : signatures) {
        // A signature without signers is left out, so a document that has nothing else gets no
        // banner.
        if (!signature.hasSigners)
            continue;
        ++counts[signature.verified ? (signature.trusted ? 2 : 1) : 0];
    }
    if (counts[0] + counts[1] + counts[2] == 0) {
        removeAlert(digitalComponentAlert);
        return;
    }
    showAlert(digitalComponentAlert);
    // The worst state present decides, and only its count is named. With {2, 0, 1} the type is 0
    // and the banner speaks of 2 invalid signatures, without mentioning the valid one.
    type = counts[0] > 0 ? 0 : counts[1] > 0 ? 1 : 2;
    updateDigitalAlert(type, counts[type]);
}

void ZQNAlertTipViewController::updateDigitalAlert(int state, int count)
{
    // The state is an index into kSignatureStyles, so a value outside 0 to 2 must stop here.
    if (state < 0 || state > 2)
        return;
    const SignatureStyle& style = kSignatureStyles[state];
    const auto record = digitalComponentAlert->properties();
    if (!record)
        return;
    // The record belongs to the banner and is changed in place; showAlert() at the end makes the
    // banner read it again.
    record->messageType = style.kind;
    record->iconImage = messageTypeIcon(style.kind);
    // The text is translated while it still contains %d, as that form is the key. State 1 with a
    // count of 3 then becomes "3 signatures are unknown."
    const QString format = appLocalizedString(QString::fromLatin1(count < 2 ? style.one : style.many));
    record->subTitle = QString(format).replace(QLatin1String("%d"), QString::number(count));
    showAlert(digitalComponentAlert);
}

void ZQNAlertTipViewController::reloadOCRAlert()
{
    view();
    if (!isShowOCRAlert) {
        removeAlert(OCRComponentAlert);
        // Unlike the secure and signature reloads, this one lays out the stack itself, because its
        // answer may arrive after the caller's own layout has run.
        layoutAlerts();
        return;
    }
    const std::shared_ptr<TPDFPage> page = listView ? listView->currentPage() : nullptr;
    QPointer<ZQNAlertTipViewController> alive = this;
    // The answer may come after the controller is gone, so it holds a QPointer and tests it before
    // touching a banner.
    isImagePageAsync(page, [alive](bool imagePage) {
        if (!alive)
            return;
        if (imagePage) {
            // Without a view manager the mode counts as none. In the modes other than markup and
            // edit, the banner keeps the record it already has.
            const auto mode = alive->viewManager ? alive->viewManager->toolMode() : ZQPDFToolsMode::none;
            if (mode == ZQPDFToolsMode::markup || mode == ZQPDFToolsMode::edit)
                alive->OCRComponentAlert->setProperties(alive->makeProperty(kOCRMessage, kConvertOCR));
            alive->showAlert(alive->OCRComponentAlert);
        } else {
            alive->removeAlert(alive->OCRComponentAlert);
        }
        alive->layoutAlerts();
    });
}

// The password and signature banners are settled when this returns, whereas fields and redactions
// follow later through applyCensus(). The time measured here therefore leaves the census out.
void ZQNAlertTipViewController::reloadAllAlerts()
{
    QElapsedTimer reloading;
    reloading.start();
    reloadSecureAlert();
    reloadFormAlert();
    reloadDigitalSignatureAlert();
    reloadRedactAlert();
    reloadOCRAlert();
    layoutAlerts();
    m_lastReloadMs = reloading.elapsed();
}

// --- layout -------------------------------------------------------------------------------------

void ZQNAlertTipViewController::layoutAlerts()
{
    QWidget* stack = view();
    // Moves the resize filter along when the host has changed, so that the stack follows the new
    // host's width and no longer reacts to the old one.
    if (subView && m_watchedHost != subView) {
        if (m_watchedHost)
            m_watchedHost->removeEventFilter(this);
        m_watchedHost = subView;
        subView->installEventFilter(this);
    }
    const int width = subView ? subView->width() : 0;
    // Running top edge, and the total height in the end. If alertHeight were 40, with signatures
    // and restriction showing, they would sit at 0 and 40 and y would end at 80.
    int y = 0;
    // Top down: signatures, form, restriction, redaction, then the scanned-page banner at the
    // height its record asks for.
    for (ComponentAlert* alert : {digitalComponentAlert, formComponentAlert, secureComponentAlert, redactComponentAlert}) {
        if (!isShown(alert))
            continue;
        alert->setGeometry(0, y, width, int(alertHeight));
        y += int(alertHeight);
    }
    if (isShown(OCRComponentAlert)) {
        const auto record = OCRComponentAlert->properties();
        // Rounded up so that a fractional height does not cut off the last pixel row: 60.5 becomes
        // 61. Without a record, or with a height of 0 or less, the usual height applies.
        const int height = record && record->propertyInfo && record->propertyInfo->viewHeight > 0
                               ? int(std::ceil(record->propertyInfo->viewHeight))
                               : int(alertHeight);
        OCRComponentAlert->setGeometry(0, y, width, height);
        y += height;
    }
    // The redaction tool hides the stack as a whole. The banners inside keep their shown state and
    // come back with the first layout after the tool is left.
    const bool redactionTool = listView && listView->toolMode() == kRedactionToolMode;
    if (y > 0 && !redactionTool && subView) {
        // Qt hides a widget when its parent changes, hence the show() after it. Doing this only
        // for a new parent avoids flicker on each layout.
        if (stack->parentWidget() != subView) {
            stack->setParent(subView);
            stack->show();
        }
        stack->setGeometry(0, 0, width, y);
        stack->raise();
        if (heightCallback)
            heightCallback(y);
    } else if (stack->parentWidget()) {
        // Hidden before it is detached, because a widget without a parent is a window of its own
        // in Qt. A stack that is already detached does not get here, so the height 0 is reported
        // once per removal.
        stack->hide();
        stack->setParent(nullptr);
        if (heightCallback)
            heightCallback(0);
    }
}

// Watches two widgets: the host for its width and the page view for the moment it shows. It passes
// the events on to the base class instead of consuming them itself.
bool ZQNAlertTipViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The stack follows the host's width.
    if (watched == subView && event->type() == QEvent::Resize && isViewLoaded() && view()->parentWidget() == subView)
        layoutAlerts();
    // The flag limits this to pages whose question was put off; several show events in a row are
    // merged by requestCensus().
    if (watched == m_watchedPages && event->type() == QEvent::Show && m_censusWaitsForShow)
        requestCensus();
    return ZQNBaseViewController::eventFilter(watched, event);
}

// --- buttons ------------------------------------------------------------------------------------

void ZQNAlertTipViewController::componentAlertDidButtonClick(ComponentAlert* alert, int buttonIndex)
{
    // Only button index 1 leads to an action; other indexes are ignored.
    if (buttonIndex != 1 || !alert)
        return;
    const auto run = [](const std::function<void()>& callback) {
        if (callback)
            callback();
    };
    if (alert == formComponentAlert) {
        // The callback runs first, so that a change it makes to the highlight setting is already
        // in the title chosen next.
        run(formFieldHighlightCallback);
        retitleFormButton();
        showAlert(formComponentAlert);
    } else if (alert == secureComponentAlert) {
        run(enterPasswordCallback);
    } else if (alert == digitalComponentAlert) {
        run(digitalDetailsCallback);
    } else if (alert == redactComponentAlert) {
        run(redactApplyCallback);
    } else if (alert == OCRComponentAlert) {
        // In a mode other than none, markup or edit, a click on the conversion button does
        // nothing.
        const auto mode = viewManager ? viewManager->toolMode() : ZQPDFToolsMode::none;
        if (mode == ZQPDFToolsMode::none || mode == ZQPDFToolsMode::markup || mode == ZQPDFToolsMode::edit)
            run(OCRApplyCallback);
    }
}

void ZQNAlertTipViewController::componentAlertDidCloseButtonClick(ComponentAlert* alert)
{
    // The flag is cleared before the banner goes, so later reloads leave it hidden. Two branches
    // hide it through their reload method, which sees the cleared flag.
    if (alert == formComponentAlert) {
        isShowFormAlert = false;
        removeAlert(formComponentAlert);
    } else if (alert == secureComponentAlert) {
        isShowSecureAlert = false;
        reloadSecureAlert();
    } else if (alert == digitalComponentAlert) {
        isShowDigitalAlert = false;
        reloadDigitalSignatureAlert();
    } else if (alert == redactComponentAlert) {
        isShowRedactAlert = false;
        removeAlert(redactComponentAlert);
    } else if (alert == OCRComponentAlert) {
        isShowOCRAlert = false;
        removeAlert(OCRComponentAlert);
        // The closing is also remembered for the current mode alone: closing the banner in markup
        // leaves the flag for edit as it was, and the other way round.
        const auto mode = viewManager ? viewManager->toolMode() : ZQPDFToolsMode::none;
        if (mode == ZQPDFToolsMode::markup)
            isInitiativeShowMarkupOCRAlert = false;
        if (mode == ZQPDFToolsMode::edit)
            isInitiativeShowEditOCRAlert = false;
    }
    // Closes the gap left by the banner and, if it was the last one, removes the stack and reports
    // a height of 0.
    layoutAlerts();
}
