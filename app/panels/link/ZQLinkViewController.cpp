/*
 * Mirrors the page view's selected links in the panel, writes the chosen target into a single link
 * and tries that target out. reloadData is the main entry: it filters the active annotations down
 * to links and branches on none, one or several. For one link it takes the kind from the link,
 * then pdfLinkTypeChanged, reloadGoButtonState and reloadViewType bring radios, target view,
 * button and tab page into line, in that order. User choices travel the other way, through
 * typeCheckboxAction and the target views' callbacks. Positions are computed by hand in
 * layoutParts, which has to run again after parts are shown or hidden.
 */
#include "panels/link/ZQLinkViewController.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentRadio.h"
#include "document/TPDFDocument.h"
#include "navigation/ComponentEmpty.h"
#include "panels/link/ZQLinkPropertyController.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQAlertTool.h"
#include "widgets/ZQContainerViews.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kTabsHeight = 40;
constexpr int kActionHeight = 56;
constexpr int kRadioHeight = 24;
constexpr int kSideMargin = 16;

QString text(const char* key)
{
    return appLocalizedString(QString::fromLatin1(key));
}

std::shared_ptr<ComponentTabsProperty> tab(ComponentState state, const char* title)
{
    // The title is translated once, here; updateUILanguage writes it again when the language
    // changes.
    return std::make_shared<ComponentTabsProperty>(ComponentTabsType::fullUnderline, state, false, text(title), QString());
}

ComponentRadio* radio(QWidget* parent)
{
    auto* made = new ComponentRadio(parent);
    made->setProperties(std::make_shared<ComponentCheckBoxProperty>(ComponentSize::m, ComponentState::normal, false,
                                                                    false, QString(), componentCheckboxType::unselected));
    return made;
}

void fill(QWidget* view, const QColor& color)
{
    // Qt paints a plain child widget's Window colour only with auto-fill on; without this line the
    // palette change would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

// A web address the desktop can open: valid, with a scheme.
std::optional<QUrl> openableURL(const QString& text)
{
    // Strict mode rejects malformed text instead of repairing it. "example.com" alone parses as a
    // relative path with no scheme, so it gives no URL here.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

}  // namespace

ZQLinkViewController::KindLayout ZQLinkViewController::kindLayout(PDFLinkType type)
{
    // The radio above the open target view keeps its place and those below move down. For a page
    // link the view starts at 32 and the web radio at 382, leaving 350 for it; for a web link the
    // e-mail radio drops from 72 to 160.
    switch (type) {
    case PDFLinkType::page: return {382, 418, 450};
    case PDFLinkType::web: return {36, 160, 250};
    case PDFLinkType::email: return {36, 72, 250};
    }
    // Reached only by a value outside the three enumerators; it gets the e-mail layout.
    return {36, 72, 250};
}

ZQLinkViewController::ZQLinkViewController(QWidget* parent)
    : ZQRightSidePanel(ZQRightPanelKind::link, parent),
      settingProperty(tab(ComponentState::pressed, "Link to")),
      appearanceProperty(tab(ComponentState::normal, "Appearance"))
{
    // The placeholder's caption goes: the panel shows its own controls.
    delete findChild<QLabel*>(QStringLiteral("placeholderLabel"));
    // The base's layout goes too, since it would compete with the geometry that layoutParts sets
    // by hand. Deleting a null pointer does nothing, so neither line needs a check.
    delete layout();

    contendBox = new QWidget(this);
    tabsBGView = new QWidget(contendBox);
    tabsView = new ComponentTabs(tabsBGView);
    infoContendView = new QWidget(contendBox);
    typeInfoView = new QWidget(infoContendView);
    typeScrollView = new ZQScrollView(typeInfoView);
    // Created without a parent because setUpUI hands it to the scroll view with setWidget.
    typeContendView = new QWidget;
    pageCheckBox = radio(typeContendView);
    webCheckBox = radio(typeContendView);
    emailCheckBox = radio(typeContendView);
    linkPageView = BaseXibView::create<ZQLinkPageView>(typeContendView);
    linkWebView = BaseXibView::create<ZQLinkWebView>(typeContendView);
    linkEmailView = BaseXibView::create<ZQLinkEmailView>(typeContendView);
    emptyContendView = new ComponentEmpty(infoContendView);
    actionBGView = new QWidget(contendBox);
    goButton = new ComponentButton(actionBGView);
    goButton->setProperties(std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                                      ComponentState::normal, false, false, false,
                                                                      false, text("Go"), std::nullopt, false, QString()));
    multiController = new ZQNAlignmentController(infoContendView);
    propertyController = new ZQLinkPropertyController(infoContendView);
    multiController->hide();
    propertyController->hide();

    // These calls dereference the tabs, radios, button and target views, so they have to come
    // after the creation of the parts above.
    updateUIThemeColor();
    updateUILanguage();
    setUpUI();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
    // The observer holds the panel weakly: a notification that arrives after the panel is
    // destroyed finds a null pointer and does nothing.
    QPointer<ZQLinkViewController> self = this;
    m_goToken = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQLinkTargets::kGoButtonStateChangeNotification, nullptr, [self](const orlo::Notification&) {
            if (self)
                self->goButtonStateChangeNoti();
        });
}

ZQLinkViewController::~ZQLinkViewController() = default;

ZQLinkViewControllerDelegate* ZQLinkViewController::linkDelegate() const
{
    // Gives null both when the delegate object is gone and when it does not implement the
    // interface, so callers test the result before use.
    return dynamic_cast<ZQLinkViewControllerDelegate*>(delegate.data());
}

void ZQLinkViewController::setPdfLinkType(PDFLinkType type)
{
    // Only the field changes here. Radios, target view and their positions follow when
    // pdfLinkTypeChanged runs, so a caller that has a link selected needs to call that next.
    m_pdfLinkType = type;
    focusPDFView();
}

void ZQLinkViewController::focusPDFView()
{
    if (pdfView && window())
        pdfView->setFocus(Qt::OtherFocusReason);
}

void ZQLinkViewController::scrollListToTop()
{
    typeScrollView->verticalScrollBar()->setValue(0);
}

void ZQLinkViewController::setUpUI()
{
    typeScrollView->setFrameShape(QFrame::NoFrame);
    typeScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    typeScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    typeScrollView->setWidget(typeContendView);
    typeScrollView->viewport()->setAutoFillBackground(false);
    typeContendView->setAutoFillBackground(false);
    QPointer<ZQLinkViewController> self = this;
    // Delayed so that the scroll position is reset after the first round of layout rather than
    // before it. The context object cancels the timer if the panel is destroyed first.
    QTimer::singleShot(100, this, [self] {
        if (self)
            self->scrollListToTop();
    });
    // Until a link with a target of its own is selected, the panel works with the stored default
    // kind.
    setPdfLinkType(ZQLinkTargets::storedLinkType());

    // The tabs and this class share these two property objects. reloadViewType reads their state
    // to learn which tab is pressed, so they have to stay the same objects for the panel's whole
    // life.
    tabsView->updateItemProperty({settingProperty, appearanceProperty});
    tabsView->delegate = this;
    reloadViewType();

    linkPageView->delegate = this;
    linkWebView->delegate = this;
    linkEmailView->delegate = this;
    multiController->delegate = this;

    // One handler serves the three radios and tells them apart by the sender pointer.
    for (ComponentRadio* choice : {pageCheckBox, webCheckBox, emailCheckBox})
        choice->setTarget(this, [self](ComponentRadio* sender) {
            if (self)
                self->typeCheckboxAction(sender);
        });

    emptyContendView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType::noLink, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt, text("Link"),
        text("Select an area or text on a page for a link to be inserted."), 108));

    // A reference to the button's own properties: the changes take effect on screen once
    // configProperty is called.
    ComponentButtonProperty& go = *goButton->properties();
    go.type = componentButtonType::primary;
    go.size = ComponentSize::m;
    go.keepPressState = false;
    go.buttonText = text("Go");
    goButton->configProperty(true);
    goButton->setTarget(this, [self](ComponentButton*) {
        if (self)
            self->goButtonAction();
    });
    layoutParts();
}

void ZQLinkViewController::updateUILanguage()
{
    // Widgets may be touched only on the GUI thread. From another thread the call is queued to the
    // application object and enters this method again there, where the test is false and the texts
    // are set.
    if (QThread::currentThread() != qApp->thread()) {
        QPointer<ZQLinkViewController> self = this;
        QMetaObject::invokeMethod(qApp, [self] {
            if (self)
                self->updateUILanguage();
        }, Qt::QueuedConnection);
        return;
    }
    settingProperty->title = text("Link to");
    appearanceProperty->title = text("Appearance");
    // The titles were changed inside the shared property objects, so the tabs have to be told to
    // read them again.
    tabsView->refreshItems();
    const std::pair<ComponentRadio*, const char*> radios[] = {
        {pageCheckBox, "Page in This Document"}, {webCheckBox, "Hyperlink"}, {emailCheckBox, "Email Address"}};
    for (const auto& [choice, key] : radios) {
        choice->properties()->text = text(key);
        choice->configProperty(true);
    }
    // The button's caption depends on the kind and on the Go/Back flag, so it is rebuilt there
    // instead of being set to a fixed text here.
    reloadGoButtonState();
}

void ZQLinkViewController::updateUIThemeColor()
{
    const QColor middle = ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"));
    fill(contendBox, middle);
    fill(actionBGView, middle);
}

void ZQLinkViewController::resizeEvent(QResizeEvent* event)
{
    ZQRightSidePanel::resizeEvent(event);
    viewWillLayout();
}

void ZQLinkViewController::viewWillLayout()
{
    tabsView->updateItemProperty({settingProperty, appearanceProperty});
    // Taken afresh from the current kind, because setPdfLinkType changes the kind without touching
    // the stored height.
    m_listHeight = kindLayout(m_pdfLinkType).listHeight;
    layoutParts();
}

void ZQLinkViewController::layoutParts()
{
    const int w = width(), h = height();
    contendBox->setGeometry(0, 0, w, h);
    tabsBGView->setGeometry(0, 0, w, kTabsHeight);
    tabsView->setGeometry(kSideMargin, 0, w - 2 * kSideMargin, kTabsHeight);
    // isHidden tells whether a part was hidden explicitly. isVisible would also be false while the
    // panel itself is not on screen, and the space for tabs and button would then be lost.
    const bool tabs = !tabsBGView->isHidden();
    const bool action = !actionBGView->isHidden();
    const int top = tabs ? kTabsHeight : 0;
    const int bottom = action ? kActionHeight : 0;
    // The content takes what the shown bars leave: a panel 600 high gives 600 - 40 - 56 = 504 with
    // both, and the full 600 with neither. The lower bound of 0 covers a panel shorter than its
    // bars.
    infoContendView->setGeometry(0, top, w, std::max(0, h - top - bottom));
    actionBGView->setGeometry(0, h - kActionHeight, w, kActionHeight);
    goButton->setGeometry(kSideMargin, 12, w - 2 * kSideMargin, 32);
    const QSize info = infoContendView->size();
    typeInfoView->setGeometry(0, 0, info.width(), info.height());
    typeScrollView->setGeometry(0, 0, info.width(), info.height());
    emptyContendView->setGeometry(0, 0, info.width(), info.height());
    multiController->setGeometry(0, 0, info.width(), info.height());
    propertyController->setGeometry(0, 0, info.width(), info.height());

    const int listWidth = std::max(0, info.width());
    const int inner = std::max(0, listWidth - 2 * kSideMargin);
    // m_listHeight is empty until viewWillLayout or pdfLinkTypeChanged has run, and the kind's own
    // height stands in. The size has to be set before layoutDocumentView, which comes next to
    // apply it.
    typeScrollView->contentViewSize = QSize(listWidth, m_listHeight.value_or(kindLayout(m_pdfLinkType).listHeight));
    typeScrollView->layoutDocumentView();
    pageCheckBox->setGeometry(kSideMargin, 4, inner, kRadioHeight);
    webCheckBox->setGeometry(kSideMargin, webCheckBoxTopConst, inner, kRadioHeight);
    emailCheckBox->setGeometry(kSideMargin, emailCheckBoxTopConst, inner, kRadioHeight);
    // The chosen kind's target view fills the gap below its radio.
    const int pageTop = 4 + kRadioHeight + 4;
    // With the web radio at 382 the height is 382 - 32 = 350. For the other kinds the radio is at
    // 36 and only 4 remain, but pdfLinkTypeChanged keeps this view hidden then.
    linkPageView->setGeometry(kSideMargin, pageTop, inner, std::max(0, webCheckBoxTopConst - pageTop));
    // For a web link this is 36 + 24 + 4 = 64 from the top and 160 - 36 - 24 - 8 = 92 high, ending
    // 4 above the e-mail radio.
    linkWebView->setGeometry(kSideMargin, webCheckBoxTopConst + kRadioHeight + 4, inner,
                             std::max(0, emailCheckBoxTopConst - webCheckBoxTopConst - kRadioHeight - 8));
    linkEmailView->setGeometry(kSideMargin, emailCheckBoxTopConst + kRadioHeight + 4, inner, 100);
}

void ZQLinkViewController::clearAddresses()
{
    // typeCheckboxAction writes whatever these fields hold into the current link, so text left
    // from one link could otherwise end up in the next.
    linkWebView->clearData();
    linkEmailView->clearData();
}

void ZQLinkViewController::reloadData()
{
    ZQRightSidePanel::reloadData();
    if (!pdfView)
        return;
    // Each branch below starts from everything hidden and shows only its own parts. The tab bar is
    // the exception: it is shown here, and the branch for several links hides it again.
    typeInfoView->hide();
    propertyController->hide();
    emptyContendView->hide();
    multiController->hide();
    tabsBGView->show();

    annotations.clear();
    // The selection may mix kinds of annotation; only the links count for the choice of branch, so
    // one link selected together with a note is treated as a single link.
    for (const auto& annotation : pdfView->activeAnnotations())
        if (std::dynamic_pointer_cast<TPDFLinkAnnotation>(annotation))
            annotations.push_back(annotation);

    // Returns before reloadViewType, so the empty state stays in place whichever tab is pressed.
    if (annotations.empty()) {
        emptyContendView->show();
        actionBGView->hide();
        current_Annotation = nullptr;
        ZQLinkTargets::setIsLinkAnnotGo(linkPageView->pdfView, false);
        clearAddresses();
        layoutParts();
        return;
    }
    if (annotations.size() == 1) {
        actionBGView->show();
        const auto link = std::static_pointer_cast<TPDFLinkAnnotation>(annotations.front());
        // This method also runs again for the link already shown, for instance after a tab change.
        // Only a different link resets the Back state and the typed text; the same one keeps them.
        if (link != current_Annotation) {
            current_Annotation = link;
            ZQLinkTargets::setIsLinkAnnotGo(linkPageView->pdfView, false);
            clearAddresses();
        }
        // A link with neither target keeps the kind shown.
        if (const std::optional<PDFLinkType> kind = ZQLinkTargets::linkTypeOf(*link))
            setPdfLinkType(*kind);
        multiController->hide();
        // pdfLinkTypeChanged has to come first: it hands the link to the target view, whose text
        // reloadGoButtonState then reads to decide whether Go is enabled. reloadViewType brings
        // back the page hidden at the top, and layoutParts makes room for the button.
        pdfLinkTypeChanged();
        reloadGoButtonState();
        reloadViewType();
        layoutParts();
        return;
    }
    // With no current link, the next single selection counts as a different one, even if it is the
    // link shown before, and so starts with cleared fields.
    current_Annotation = nullptr;
    multiController->show();
    multiController->raise();
    typeInfoView->hide();
    propertyController->hide();
    actionBGView->hide();
    tabsBGView->hide();
    layoutParts();
    // True from three links on; two links pass false.
    multiController->setMultipleSelection(annotations.size() >= 3);
}

void ZQLinkViewController::reloadViewType()
{
    // The pressed state of the shared tab properties decides the page. If neither is pressed,
    // nothing changes.
    if (settingProperty->state == ComponentState::pressed) {
        typeInfoView->show();
        propertyController->hide();
    } else if (appearanceProperty->state == ComponentState::pressed) {
        typeInfoView->hide();
        propertyController->show();
        propertyController->raise();
        // The page view and the link have to be in place before reloadData, which shows the state
        // of the link it was given. The link may be null here.
        propertyController->pdfView = pdfView;
        propertyController->linkAnnotation = current_Annotation;
        propertyController->reloadData();
    }
}

void ZQLinkViewController::pdfLinkTypeChanged()
{
    // Without a link the radios and target views stay as they are, even though m_pdfLinkType may
    // have changed.
    if (!current_Annotation)
        return;
    const std::pair<ComponentRadio*, PDFLinkType> radios[] = {
        {pageCheckBox, PDFLinkType::page}, {webCheckBox, PDFLinkType::web}, {emailCheckBox, PDFLinkType::email}};
    for (const auto& [choice, kind] : radios) {
        choice->properties()->checkboxType =
            kind == m_pdfLinkType ? componentCheckboxType::selected : componentCheckboxType::unselected;
        choice->reloadData();
    }
    const KindLayout layout = kindLayout(m_pdfLinkType);
    // Stored in the members because layoutParts, also called on each resize, places the radios and
    // sizes the target views from them.
    webCheckBoxTopConst = layout.webTop;
    emailCheckBoxTopConst = layout.emailTop;

    linkPageView->hide();
    linkWebView->hide();
    linkEmailView->hide();
    switch (m_pdfLinkType) {
    case PDFLinkType::email:
        linkEmailView->show();
        linkEmailView->setAnnotation(current_Annotation);
        break;
    case PDFLinkType::web:
        linkWebView->show();
        linkWebView->setAnnotation(current_Annotation);
        break;
    case PDFLinkType::page:
        linkPageView->show();
        // The page target view needs both the page view and the link before its reload. This is
        // also the page view that the Go/Back calls reach through linkPageView.
        linkPageView->pdfView = pdfView;
        linkPageView->annotation = current_Annotation;
        linkPageView->reloadData();
        break;
    }
    m_listHeight = layout.listHeight;
    layoutParts();
}

void ZQLinkViewController::reloadGoButtonState()
{
    ComponentButtonProperty& go = *goButton->properties();
    switch (m_pdfLinkType) {
    case PDFLinkType::email:
        go.buttonText = text("Go");
        // Emptiness is judged by the text in the field, not by the link's address, so the button
        // can follow the typing.
        go.isDisabled = linkEmailView->text().isEmpty();
        break;
    case PDFLinkType::web:
        go.buttonText = text("Go");
        go.isDisabled = linkWebView->text().isEmpty();
        break;
    case PDFLinkType::page:
        go.buttonText = text(ZQLinkTargets::isLinkAnnotGo(linkPageView->pdfView) ? "Back" : "Go");
        // A page link keeps the button enabled, since it also serves as the way back.
        go.isDisabled = false;
        break;
    }
    goButton->reloadData();
}

void ZQLinkViewController::typeCheckboxAction(ComponentRadio* sender)
{
    // Stays empty for an unknown sender; the link's target is then left alone and the unchanged
    // kind is stored again.
    std::optional<PDFLinkType> chosen;
    if (sender == pageCheckBox)
        chosen = PDFLinkType::page;
    else if (sender == webCheckBox)
        chosen = PDFLinkType::web;
    else if (sender == emailCheckBox)
        chosen = PDFLinkType::email;

    if (current_Annotation) {
        TPDFLinkAnnotation& link = *current_Annotation;
        if (chosen == PDFLinkType::page) {
            setPdfLinkType(PDFLinkType::page);
            // The old address has to go: linkTypeOf looks at the address before the destination,
            // so the next reloadData would otherwise show this link as a web or e-mail link again.
            link.setURL(std::nullopt);
            const auto document = pdfView ? pdfView->document() : nullptr;
            const int64_t picked = linkPageView->choosedIndex;
            // choosedIndex counts from 1 and pageAtIndex from 0: 3 picks index 2. With 0 or less,
            // or without a document, no page is found and the link is left without a destination.
            const auto page = document && picked > 0 ? document->pageAtIndex(uint64_t(picked - 1)) : nullptr;
            if (page)
                link.setDestination(ZQLinkTargets::topLeftDestination(page));
            else
                link.setDestination(nullptr);
        } else if (chosen == PDFLinkType::web) {
            setPdfLinkType(PDFLinkType::web);
            link.setDestination(nullptr);
            link.setURL(ZQLinkTargets::webURLString(linkWebView->text()));
        } else if (chosen == PDFLinkType::email) {
            setPdfLinkType(PDFLinkType::email);
            link.setDestination(nullptr);
            link.setURL(ZQLinkTargets::mailtoURLString(linkEmailView->text()));
        }
        // Runs after the new target is written, because it hands the link to the target view
        // again.
        pdfLinkTypeChanged();
        reloadGoButtonState();
    } else if (chosen) {
        // With no link, pdfLinkTypeChanged returns at once, so the choice serves only as the
        // default stored below.
        setPdfLinkType(*chosen);
        pdfLinkTypeChanged();
    }
    ZQLinkTargets::storeLinkType(m_pdfLinkType);
    if (ZQLinkViewControllerDelegate* target = linkDelegate())
        target->zqLinkViewControllerDidUpdateMode(this);
    QPointer<ZQLinkViewController> self = this;
    // Queued, so the scroll happens after the current event is finished and the list has its new
    // height.
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->scrollListToTop();
    }, Qt::QueuedConnection);
}

void ZQLinkViewController::goButtonAction()
{
    switch (m_pdfLinkType) {
    case PDFLinkType::email:
        // Takes the same route as a Go that comes from the address view itself, so both get the
        // same checks and messages.
        zqLinkEmailViewDidGo(linkEmailView, linkEmailView->text());
        return;
    case PDFLinkType::web:
        zqLinkWebViewDidGo(linkWebView, linkWebView->text());
        return;
    case PDFLinkType::page:
        break;
    }
    TPDFListView* view = linkPageView->pdfView;
    if (view && window())
        view->setFocus(Qt::OtherFocusReason);
    // The flag is flipped first and its new value picks the direction. For a link on page 2 that
    // leads to page 7, the first press sets it and goes to 7, and the second clears it and returns
    // to 2.
    if (view)
        ZQLinkTargets::setIsLinkAnnotGo(view, !ZQLinkTargets::isLinkAnnotGo(view));
    if (ZQLinkTargets::isLinkAnnotGo(view)) {
        zqLinkPageViewDidGoToPage(linkPageView, linkPageView->choosedIndex);
    } else if (linkPageView->annotation) {
        zqLinkPageViewDidGoToPage(linkPageView,
                                  int64_t(TPDFAnnotationExtension::pageIndex(*linkPageView->annotation)) + 1);
    }
    reloadGoButtonState();
}

void ZQLinkViewController::showInvalidAddress(const char* message)
{
    // The message is a translation key. The empty handler means that closing the alert has no
    // further effect.
    ZQAlertTool::runModel(ZQAlertTool::Critical, text(message), QString(), {text("OK")}, [](int) {});
}

void ZQLinkViewController::zqLinkWebViewDidGo(ZQLinkWebView*, const QString& typed)
{
    if (!current_Annotation)
        return;
    // The address is written first and then read back, so what is tested and opened is what the
    // link holds.
    current_Annotation->setURL(ZQLinkTargets::webURLString(typed));
    const std::optional<QUrl> url = openableURL(current_Annotation->URL().value_or(QString()));
    if (!url) {
        showInvalidAddress("Invalid URL. Please try again.");
        return;
    }
    // Through the page view's one opener: web and mail addresses open at once, any other
    // scheme (file:, smb:, a handler's) only after the user agreed.
    if (pdfView)
        pdfView->openURL(*url);
}

void ZQLinkViewController::zqLinkEmailViewDidGo(ZQLinkEmailView*, const QString& typed)
{
    if (!current_Annotation)
        return;
    // The test is on the bare address: with "mailto:" in front it fails, as the pattern allows no
    // colon.
    if (!ZQLinkTargets::isValidEmailAddress(typed)) {
        showInvalidAddress("Invalid Email. Please try again.");
        return;
    }
    // Unlike the web handler, this one does not write the link; it opens the address already
    // stored, and does nothing when there is none.
    const std::optional<QString> stored = current_Annotation->URL();
    if (!stored)
        return;
    const std::optional<QUrl> url = openableURL(*stored);
    if (!url) {
        showInvalidAddress("Invalid Email. Please try again.");
        return;
    }
    if (pdfView)
        pdfView->openURL(*url);
}

void ZQLinkViewController::zqLinkWebViewDidTextChanged(ZQLinkWebView*, const QString&)
{
    reloadGoButtonState();
}

void ZQLinkViewController::zqLinkEmailViewDidTextChanged(ZQLinkEmailView*, const QString&)
{
    reloadGoButtonState();
}

void ZQLinkViewController::zqLinkPageViewDidGoToPage(ZQLinkPageView*, int64_t page)
{
    const auto document = pdfView ? pdfView->document() : nullptr;
    // Pages count from 1: a document of 10 pages accepts 1 to 10 and passes on 0 to 9. Testing for
    // less than 1 first keeps a negative number out of the unsigned comparison.
    if (!document || page < 1 || uint64_t(page - 1) >= document->pageCount())
        return;
    pdfView->goToPageIndex(page - 1, false);
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void ZQLinkViewController::zqLinkPageViewDidGoRefreshGoButton(ZQLinkPageView*)
{
    // The button is refreshed before the delegate hears of the change, so it already shows the new
    // state when the delegate reacts.
    reloadGoButtonState();
    if (ZQLinkViewControllerDelegate* target = linkDelegate())
        target->zqLinkViewControllerDidAnnotationUpdated(this);
}

void ZQLinkViewController::alignmentControllerDidClick(ZQNAlignmentController*, int64_t alignment)
{
    if (pdfView) {
        // Works on the links collected by the last reloadData, not on the page view's selection at
        // this moment. The pages are redrawn afterwards to show the moved links.
        pdfView->changeAnnotations(annotations, alignment);
        pdfView->setNeedsDisplayForVisiblePages();
    }
    if (updatePDFViewCallback)
        updatePDFViewCallback();
}

void ZQLinkViewController::componentTabsDidSelected(ComponentTabs*, std::shared_ptr<ComponentTabsProperty>)
{
    // Both calls are needed. reloadData returns early without a page view, so the tab page is
    // switched here first; with one, it then puts the empty state or the alignment panel back
    // where the selection calls for it.
    reloadViewType();
    reloadData();
}

void ZQLinkViewController::goButtonStateChangeNoti()
{
    // The pop-up has already made the jump, so only the flag and the caption change and no page is
    // turned here.
    ZQLinkTargets::setIsLinkAnnotGo(pdfView, true);
    reloadGoButtonState();
}

void ZQLinkViewController::mousePressEvent(QMouseEvent* event)
{
    ZQRightSidePanel::mousePressEvent(event);
    // A press that reaches the panel itself gives the keyboard back to the page view, taking it
    // from an address field that had it.
    focusPDFView();
}
