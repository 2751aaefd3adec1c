/*
 * Hosts the properties panel beside the page view and picks which one to show from the tool mode,
 * the selected annotations and the selected edit areas. updateContentViewController() takes out
 * the old panel, asks panelKindFor() for a kind, gets the cached or new panel from ensurePanel()
 * and shows it, or shows the empty view when there is no kind. That pass does not settle the
 * header button or header visibility; reloadData() does, so it belongs after a change of panel.
 * Events that concern the rest of the window go out through a weakly held delegate.
 */
#include "toolbar/ZQRightSideController.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "contentedit/ZQContentEditPanels.h"
#include "document/TPDFDocument.h"
#include "controls/ComponentButton.h"
#include "annotations/defaults/TPDFAnnotationModelSeams.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentEmpty.h"
#include "panels/link/ZQLinkViewController.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQStampPanels.h"
#include "theme/ComponentLibrary.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"
#include "widgets/ZQToolbarImages.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <set>
#include <typeindex>

namespace {
using Selection = std::vector<std::shared_ptr<TPDFAnnotation>>;
using Kind = ZQRightPanelKind;
using Sub = ZQPDFSubToolMode;

// A null annotation is of no class, so callers can pass the first of an empty selection without a
// test.
template <class T>
bool is(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    return annotation && dynamic_cast<T*>(annotation.get());
}

bool isSelfSignMark(const TPDFAnnotation& annotation)
{
    return TPDFAnnotationExtension::extensionFor(annotation).isSelfSignMark(annotation);
}

// A fill-and-sign text or date mark, a text box of its own class.
bool isSelfSignText(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const TPDFSelfSignText*>(&annotation) != nullptr;
}

// Two or more annotations of more than one class.
bool annotationsOfDifferentKinds(const Selection& selection)
{
    if (selection.size() < 2)
        return false;
    // The dynamic class is compared, so a subclass counts as a kind apart from its base. Entries
    // must not be null, which selection() sees to.
    std::set<std::type_index> kinds;
    for (const auto& annotation : selection)
        kinds.insert(std::type_index(typeid(*annotation)));
    return kinds.size() > 1;
}

// Every annotation a stamp or a signature, not a fill-and-sign mark.
bool allStampOrSignatureAnnotations(const Selection& selection)
{
    // An empty selection gives true, but panelKindFor() asks only after finding at least two
    // annotations of different classes.
    for (const auto& annotation : selection) {
        const bool stampLike = is<TPDFSignatureAnnotation>(annotation)
                               || (is<TPDFStampAnnotation>(annotation) && !isSelfSignMark(*annotation));
        if (!stampLike)
            return false;
    }
    return true;
}

bool markupAnnotationsHaveMixedTypes(const Selection& annotations)
{
    // Annotations that are not markup are passed over, so one highlight with a note does not count
    // as mixed, while a highlight with an underline does.
    std::set<int64_t> types;
    for (const auto& annotation : annotations)
        if (auto* markup = dynamic_cast<TPDFMarkupAnnotation*>(annotation.get()))
            types.insert(markup->markupType());
    return types.size() > 1;
}

bool lineAnnotationsHaveMixedTypes(const Selection& annotations)
{
    std::set<QString> types;
    for (const auto& annotation : annotations)
        if (is<TPDFLineAnnotation>(annotation))
            types.insert(annotation->type());
    return types.size() > 1;
}

bool inRange(Sub sub, std::initializer_list<Sub> subs)
{
    return std::find(subs.begin(), subs.end(), sub) != subs.end();
}

// The first match wins, so the order of the tests is part of the result. The early tests accept
// either the selected class or the tool: with a square selected and the pen tool on, the pen test
// succeeds before the shape test is reached. Moving a line can therefore change the panel for such
// combinations.
std::optional<Kind> annotatingPanel(Sub sub, const std::shared_ptr<TPDFAnnotation>& first)
{
    if (is<TPDFMarkupAnnotation>(first) || inRange(sub, {Sub::highlight, Sub::underline, Sub::waveline, Sub::strikethrough}))
        return Kind::markup;
    // A plain text box also gets the date panel while the date tool is on.
    if (is<TPDFFreeTextAnnotation>(first))
        return isSelfSignText(*first) || sub == Sub::fillDate ? Kind::fillDate : Kind::textBox;
    if (is<TPDFTextAnnotation>(first) || sub == Sub::note)
        return Kind::note;
    if (is<TPDFInkAnnotation>(first) || sub == Sub::pen)
        return Kind::pen;
    if (sub == Sub::eraser)
        return Kind::eraser;
    if (is<TPDFCircleAnnotation>(first) || is<TPDFSquareAnnotation>(first))
        return Kind::shape;
    if (is<TPDFLineAnnotation>(first))
        return TPDFAnnotationExtension::zq_isMeasure(*first) || sub == Sub::measure ? Kind::measure : Kind::line;
    if (is<TPDFPolylineAnnotation>(first) || is<TPDFPolygonAnnotation>(first))
        return Kind::measure;
    // A fill-and-sign mark can be a stamp by class, so it has to be caught before the stamp test
    // below claims it.
    if (first && isSelfSignMark(*first))
        return Kind::fillTick;
    if (is<TPDFStampAnnotation>(first) || is<TPDFSignatureAnnotation>(first))
        return Kind::stamp;
    // From here on the tool alone decides. This is reached with nothing selected, or with a first
    // annotation that no class test above has matched.
    if (sub == Sub::stamp)
        return Kind::stampList;
    if (sub == Sub::sign || sub == Sub::fillSign)
        return Kind::signatureList;
    if (sub == Sub::rectangle || sub == Sub::circle)
        return Kind::shape;
    if (sub == Sub::measure)
        return Kind::measure;
    if (sub == Sub::arrow || sub == Sub::line)
        return Kind::line;
    if (inRange(sub, {Sub::fillTick, Sub::fillFork, Sub::fillRectangle, Sub::fillLine, Sub::fillDot}))
        return Kind::fillTick;
    if (sub == Sub::toolsExtractText || sub == Sub::scanExtractText)
        return Kind::extractText;
    if (sub == Sub::fillDate)
        return Kind::fillDate;
    if (sub == Sub::text)
        return Kind::textBox;
    // No panel fits, which makes the host show its empty view.
    return std::nullopt;
}
}  // namespace

ZQRightSideController::ZQRightSideController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQRightSideController"));
    contendView = new QWidget(this);
    contendView->setAutoFillBackground(true);
    contendLeftDivider = new ComponentDivider(this);
    headerBGView = new QWidget(contendView);
    titleLabel = new QLabel(headerBGView);
    headerRightButton = new ComponentButton(headerBGView);
    headerRightButton->setTarget(this, [this](ComponentButton*) { headerRightButtonClicked(); });
    headerRightButton->hide();
    infoContendView = new QWidget(contendView);
    infoScrollView = new QScrollArea(infoContendView);
    infoScrollView->setFrameShape(QFrame::NoFrame);
    // The scroll area must leave the panel's size alone: updateContentSize() sets it, and a panel
    // taller than the viewport then scrolls.
    infoScrollView->setWidgetResizable(false);
    infoScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoScrollView->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    infoScrollView->viewport()->setAutoFillBackground(false);
    emptyView = new ComponentEmpty(contendView);
    resize(264, 680);
    // These two calls use the child widgets made above, so they have to stay at the end.
    refreshAppearance();
    updateContentViewController();
}

ZQRightSideController::~ZQRightSideController()
{
    // The shown panel sits in the scroll view; every panel is this host's.
    if (infoScrollView)
        infoScrollView->takeWidget();
    // Panels that are not on show have no parent, so nothing else would delete them.
    qDeleteAll(m_panels);
}

void ZQRightSideController::zqLinkViewControllerDidUpdateMode(ZQLinkViewController*)
{
    if (ZQRightSideControllerDelegate* target = hostDelegate())
        target->zqRightSideControllerDidContendVCUpdated(this);
}

void ZQRightSideController::zqLinkViewControllerDidAnnotationUpdated(ZQLinkViewController*)
{
    if (ZQRightSideControllerDelegate* target = hostDelegate())
        target->zqRightSideControllerDidAnnotationInfoUpdated(this);
}

// Gives null when no delegate is set, when it has been destroyed, or when it does not implement
// the interface, so callers test the result before use.
ZQRightSideControllerDelegate* ZQRightSideController::hostDelegate() const
{
    return dynamic_cast<ZQRightSideControllerDelegate*>(delegate.data());
}

std::vector<std::shared_ptr<TPDFAnnotation>> ZQRightSideController::selection() const
{
    if (!pdfView)
        return {};
    // Null entries are dropped here because the helpers that compare classes dereference each
    // annotation.
    Selection list;
    for (const auto& annotation : pdfView->activeAnnotations())
        if (annotation)
            list.push_back(annotation);
    return list;
}

// Keeps one panel per kind for the life of the host. A missing kind is tried with the content-edit
// maker, then the stamp maker, then the host's factory, or a plain panel if no factory is set. The
// callbacks below are connected once, at creation, while the values that change are handed over on
// each showing by updateContentViewController().
ZQRightSidePanel* ZQRightSideController::ensurePanel(ZQRightPanelKind kind)
{
    if (ZQRightSidePanel* existing = m_panels.value(kind))
        return existing;
    ZQRightSidePanel* made = makeContentEditPanel(kind);
    if (!made)
        made = makeStampPanel(kind);
    if (!made)
        made = m_panelFactory ? m_panelFactory(kind) : new ZQRightSidePanel(kind);
    // A factory may decline a kind. Nothing is cached then, so the next request tries again.
    if (!made)
        return nullptr;
    // The panel starts without a parent, since this host owns it through m_panels and lends it to
    // the scroll view only while it is shown.
    made->setParent(nullptr);
    m_panels.insert(kind, made);
    if (kind == Kind::link)
        if (auto* link = qobject_cast<ZQLinkViewController*>(made))
            link->delegate = this;
    if (kind == Kind::stampList || kind == Kind::stamp) {
        // The header's settings button follows the stamp list's tab; the placed-stamp panel's
        // quarter turns go to the host's delegate, as the page view's own commands do.
        QPointer<ZQRightSideController> host = this;
        ZQStampPanelHooks hooks;
        hooks.stampTypeUpdated = [host] {
            if (host) {
                host->updateHeaderRightButton();
                host->layoutParts();
            }
        };
        hooks.rotate = [host](const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view,
                              bool right) {
            // The hook is stored outside this host and may be called after it is gone, so both the
            // host and its delegate are looked up at the time of the call.
            ZQRightSideControllerDelegate* target = host ? host->hostDelegate() : nullptr;
            if (!target)
                return;
            if (right)
                target->zqRightSideControllerRotateRight(annotations, view);
            else
                target->zqRightSideControllerRotateLeft(annotations, view);
        };
        connectStampPanel(made, std::move(hooks));
    }
    if (kind == Kind::formText || kind == Kind::formCheckBox || kind == Kind::formRadio || kind == Kind::formList ||
        kind == Kind::formButton || kind == Kind::formDigitalSign) {
        // A field panel reports its edits (a new name) through the host, held weakly, so that the
        // floating toolbar over the field shows them too.
        std::weak_ptr<bool> alive = m_alive;
        QPointer<ZQRightSideController> self = this;
        // This callback lasts through later showings, because updateContentViewController()
        // replaces it only for the text, image, alignment and link panels.
        made->updatePDFViewCallback = [alive, self] {
            if (alive.expired() || !self)
                return;
            if (ZQRightSideControllerDelegate* target = self->hostDelegate())
                target->zqRightSideControllerDidAnnotationInfoUpdated(self);
        };
    }
    return made;
}

// Decides from its arguments alone and reads no member. Edit mode looks at the tool and the edit
// areas, form mode at the class of the first field, and other modes at the first annotation and
// the tool. An empty result means that no panel applies. A null state counts as no mode and no
// tool.
std::optional<ZQRightPanelKind> ZQRightSideController::panelKindFor(const ZQPDFViewManager* state, const Selection& selection,
                                                                    bool hasPDFView, const ZQEditAreaSelection& areas)
{
    const ZQPDFToolsMode mode = state ? state->toolMode() : ZQPDFToolsMode::none;
    const Sub sub = state ? state->subToolMode() : Sub::none;
    const std::shared_ptr<TPDFAnnotation> first = selection.empty() ? nullptr : selection.front();
    if (mode == ZQPDFToolsMode::edit) {
        // Link and crop come before the page view test, so their panels appear even without a
        // view.
        if (sub == Sub::editLink)
            return Kind::link;
        if (sub == Sub::editCrop)
            return Kind::crop;
        if (!hasPDFView)
            return std::nullopt;
        // With no area selected the tool picks the panel. Once there is a selection, its contents
        // decide and the tool no longer matters.
        if (areas.total() == 0) {
            if (sub == Sub::editText)
                return Kind::editText;
            if (sub == Sub::editImage)
                return Kind::editImage;
            return std::nullopt;
        }
        // Counts the kinds of area present, not the areas. Three texts give 1 and open the text
        // panel; two texts and an image give 2 and open alignment. A single path gives 1 but has
        // no panel of its own, while two paths can be aligned.
        const int kinds = (areas.texts > 0) + (areas.images > 0) + (areas.paths > 0);
        if (kinds == 1 && areas.texts > 0)
            return Kind::editText;
        if (kinds == 1 && areas.images > 0)
            return Kind::editImage;
        if (kinds >= 2 || (kinds == 1 && areas.paths >= 2))
            return Kind::alignment;
        return std::nullopt;
    }
    if (mode == ZQPDFToolsMode::form) {
        // Fields of different classes share no panel, so a mixed selection shows the empty view.
        if (hasPDFView && annotationsOfDifferentKinds(selection))
            return std::nullopt;
        if (is<TPDFTextWidgetAnnotation>(first))
            return Kind::formText;
        if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(first.get())) {
            // Check boxes, radio buttons and push buttons share one annotation class and are told
            // apart by the control type. Any other value gets no panel.
            switch (button->controlType()) {
            case 2: return Kind::formCheckBox;
            case 1: return Kind::formRadio;
            case 0: return Kind::formButton;
            default: return std::nullopt;
            }
        }
        if (is<TPDFChoiceWidgetAnnotation>(first))
            return Kind::formList;
        if (is<TPDFSignatureWidgetAnnotation>(first))
            return Kind::formDigitalSign;
        return std::nullopt;
    }
    // A mix of stamps and signatures is let through, because both lead to the same placed-stamp
    // panel; updateTitle() has a title for that mix.
    if (hasPDFView && annotationsOfDifferentKinds(selection) && !allStampOrSignatureAnnotations(selection))
        return std::nullopt;
    // Tested after the mixed selection, so a mixed selection shows nothing even while content is
    // being selected.
    if (state && state->viewToolsType() == ZQPDFViewToolsType::contentSelection)
        return Kind::crop;
    return annotatingPanel(sub, first);
}

void ZQRightSideController::updateContentViewController()
{
    // A scroll area deletes the widget it holds when it is given another, so the cached panel is
    // taken out first. Without this, m_panels would keep a dangling pointer.
    if (m_content) {
        if (infoScrollView->widget() == m_content)
            infoScrollView->takeWidget();
        m_content->hide();
        m_content->setParent(nullptr);
    }
    m_content = nullptr;
    const Selection chosen = selection();
    // The callback is optional; without it the selection counts as having no edit areas.
    const ZQEditAreaSelection areas = editAreaSelection ? editAreaSelection() : ZQEditAreaSelection{};
    const std::optional<Kind> kind = panelKindFor(viewManager.get(), chosen, bool(pdfView), areas);
    if (kind) {
        if (ZQRightSidePanel* panel = ensurePanel(*kind)) {
            // Set on every showing, because a cached panel may have last been shown for a
            // different view.
            panel->pdfView = pdfView;
            switch (*kind) {
            // Just these kinds receive the view manager here. Markup, line and shape receive it in
            // reloadData().
            case Kind::measure:
            case Kind::formList:
            case Kind::fillTick:
                panel->viewManager = viewManager;
                break;
            // Passed again each time so that a reused panel calls the callback the host holds now.
            case Kind::editText:
            case Kind::editImage:
            case Kind::alignment:
            case Kind::link:
                panel->updatePDFViewCallback = updatePDFViewCallback;
                break;
            default:
                break;
            }
            // A selected mark gets the thumbnail refresh; the marks tools alone do not.
            if (*kind == Kind::fillTick && !chosen.empty())
                panel->updateBotaPDFViewCallback = updateBotaPDFViewCallback;
            m_content = panel;
            // The list panel is reused from one field to the next, so its inputs are reset before
            // it appears.
            if (*kind == Kind::formList)
                panel->resetItemInputs();
            if (*kind == Kind::signatureList) {
                panel->reloadCollection();
                // A missing callback counts as having no saved signatures, so the panel is then
                // asked to offer creating one.
                if (!hasSavedSignatures || !hasSavedSignatures())
                    panel->showCreateSignatureLater();
            }
        }
    }
    // Cleared first, so that kinds without a guide rectangle do not leave the previous panel's
    // value behind.
    m_lastGuideRect.reset();
    if (m_content)
        reportGuideRect(m_content->kind());
    showContentViewController();
}

// Gives the rectangle in top-left coordinates, with a as its top edge in a normal window and b in
// full screen, where it sits 28 lower. For a note in a 1000 by 700 window, yUp is 700 - 40 - 92 =
// 568, so the top is 700 - 568 - 40 = 92 and the result is 182 by 40 at (740, 92). Kinds not
// listed have no guide.
std::optional<QRectF> ZQRightSideController::guideRectFor(ZQRightPanelKind kind, QSizeF content, bool fullScreen)
{
    int a = 0, b = 0;
    switch (kind) {
    case Kind::markup:
    case Kind::note:
    case Kind::pen:
    case Kind::line:
    case Kind::shape:
    case Kind::fillTick:
        a = 92, b = 120;
        break;
    case Kind::textBox:
        a = 260, b = 288;
        break;
    case Kind::measure:
        a = 148, b = 176;
        break;
    default:
        return std::nullopt;
    }
    // Measured from the bottom of the content, 40 high: the y-up origin H − 40 − a becomes a.
    const double yUp = content.height() - 40 - (fullScreen ? b : a);
    const double height = 40;
    return QRectF(content.width() - 260, content.height() - yUp - height, 182, height);
}

void ZQRightSideController::reportGuideRect(ZQRightPanelKind kind)
{
    QWidget* top = window();
    // A host without a parent is its own window, and there is then no surrounding window to
    // measure against.
    if (!top || top == this)
        return;
    // The callback, when set, overrides the window's own full-screen state.
    const bool full = isFullScreen ? isFullScreen() : top->isFullScreen();
    const std::optional<QRectF> rect = guideRectFor(kind, top->size(), full);
    if (!rect)
        return;
    // Stored before the delegate is looked up, so it is kept even when nobody is listening.
    m_lastGuideRect = rect;
    if (ZQRightSideControllerDelegate* target = hostDelegate())
        target->zqRightSideControllerDidContendVCUpdated(this, *rect);
}

void ZQRightSideController::showContentViewController()
{
    if (m_content) {
        m_content->setParent(nullptr);
        // Sized before it goes into the scroll view, which does not resize it.
        updateContentSize();
        infoScrollView->setWidget(m_content);
        m_content->show();
        QPointer<ZQRightSideController> self = this;
        // The scroll is put off by 100 ms after the panel is shown. By then the panel may have
        // been taken out again, which is why scrollContentToTop() tests for a widget.
        QTimer::singleShot(100, this, [self] {
            if (self)
                self->scrollContentToTop();
        });
        if (ZQRightSideControllerDelegate* target = hostDelegate())
            target->zqRightSideControllerDidContendVCUpdated(this);
        // Tested again because the delegate call above runs code outside this method, during which
        // the content could have been cleared.
        if (m_content) {
            infoContendView->show();
            headerBGView->show();
            emptyView->hide();
        }
    } else {
        // Without a panel the header goes too, and the empty view takes over.
        infoContendView->hide();
        headerBGView->hide();
        emptyView->show();
    }
    updateTitle();
    layoutParts();
}

void ZQRightSideController::scrollContentToTop()
{
    if (infoScrollView->widget())
        infoScrollView->verticalScrollBar()->setValue(0);
}

// Gives the panel the full width, and a fixed height for the list and measure panels or the
// visible height for the others. The height is never less than the viewport, so a fixed height
// shorter than the viewport is stretched to fill it. In an area of 264 by 640 an ordinary panel
// becomes 264 by 640.
void ZQRightSideController::updateContentSize()
{
    if (!m_content)
        return;
    const QSize area = infoContendView->size();
    int height = area.height();
    if (m_content->kind() == Kind::formList)
        height = kListContentHeight;
    else if (m_content->kind() == Kind::measure)
        height = kMeasureContentHeight;
    const int viewport = infoScrollView->viewport()->height();
    m_content->resize(area.width(), std::max(height, viewport));
}

// Picks an English key from the panel kind and translates it at the end. Where one panel serves
// several tools, the first selected annotation decides, and the active tool is used only when that
// annotation is not of the panel's class. A key left empty leaves the title blank.
void ZQRightSideController::updateTitle()
{
    titleLabel->clear();
    if (!m_content)
        return;
    const Selection chosen = selection();
    const std::shared_ptr<TPDFAnnotation> first = chosen.empty() ? nullptr : chosen.front();
    const Sub sub = viewManager ? viewManager->subToolMode() : Sub::none;
    QString key;
    switch (m_content->kind()) {
    case Kind::markup:
        key = QStringLiteral("Highlight");
        // The selected markup wins over the tool: a selected underline is titled Underline even
        // while the strikethrough tool is on. Types other than 1, 2 and 3 keep Highlight.
        if (auto* markup = dynamic_cast<TPDFMarkupAnnotation*>(first.get())) {
            switch (markup->markupType()) {
            case 2: key = QStringLiteral("Underline"); break;
            case 3: key = QStringLiteral("Squiggly"); break;
            case 1: key = QStringLiteral("Strikethrough"); break;
            default: break;
            }
        } else if (sub == Sub::underline) {
            key = QStringLiteral("Underline");
        } else if (sub == Sub::waveline) {
            key = QStringLiteral("Squiggly");
        } else if (sub == Sub::strikethrough) {
            key = QStringLiteral("Strikethrough");
        }
        break;
    case Kind::note: key = QStringLiteral("Note"); break;
    case Kind::pen: key = QStringLiteral("Freehand"); break;
    case Kind::eraser: key = QStringLiteral("Eraser"); break;
    case Kind::line:
        if (is<TPDFLineAnnotation>(first)) {
            const QString type = first->type();
            // The annotation's type doubles as the key, so just the two names with a title are let
            // through and other types stay blank.
            key = type == QLatin1String("Line") || type == QLatin1String("Arrow") ? type : QString();
        } else {
            key = sub == Sub::line ? QStringLiteral("Line") : sub == Sub::arrow ? QStringLiteral("Arrow") : QString();
        }
        break;
    case Kind::shape:
        if (is<TPDFSquareAnnotation>(first))
            key = QStringLiteral("Rectangle");
        else if (is<TPDFCircleAnnotation>(first))
            key = QStringLiteral("Circle");
        else
            key = sub == Sub::circle ? QStringLiteral("Circle") : sub == Sub::rectangle ? QStringLiteral("Rectangle") : QString();
        break;
    case Kind::textBox: key = QStringLiteral("Text"); break;
    case Kind::editText: key = QStringLiteral("Edit Text"); break;
    case Kind::editImage: key = QStringLiteral("Edit Image"); break;
    case Kind::link: key = QStringLiteral("Link"); break;
    case Kind::crop: key = QStringLiteral("Crop"); break;
    case Kind::stampList:
    case Kind::stamp: {
        key = QStringLiteral("Stamp");
        if (!pdfView)
            break;
        // One signature, or several with no stamp among them, gives Sign. Stamps with signatures
        // give Properties, and stamps alone keep Stamp.
        if (chosen.size() == 1 && is<TPDFSignatureAnnotation>(first)) {
            key = QStringLiteral("Sign");
        } else if (chosen.size() >= 2) {
            bool stamps = false, signatures = false;
            for (const auto& annotation : chosen) {
                stamps |= is<TPDFStampAnnotation>(annotation);
                signatures |= is<TPDFSignatureAnnotation>(annotation);
            }
            if (stamps && signatures)
                key = QStringLiteral("Properties");
            else if (signatures)
                key = QStringLiteral("Sign");
        }
        break;
    }
    case Kind::signatureList: key = QStringLiteral("Sign"); break;
    case Kind::measure: key = QStringLiteral("Measure"); break;
    case Kind::formText: key = QStringLiteral("Text Field"); break;
    case Kind::formCheckBox: key = QStringLiteral("Check Box"); break;
    case Kind::formRadio: key = QStringLiteral("Radio Button"); break;
    case Kind::formButton: key = QStringLiteral("Button"); break;
    case Kind::formList:
        // List boxes and combo boxes share a panel and a class; isListChoice() tells which one the
        // field is.
        if (auto* choice = dynamic_cast<TPDFChoiceWidgetAnnotation*>(first.get()))
            key = choice->isListChoice() ? QStringLiteral("List") : QStringLiteral("Combo Box");
        else
            key = sub == Sub::formList ? QStringLiteral("List") : sub == Sub::formDropdown ? QStringLiteral("Combo Box") : QString();
        break;
    case Kind::fillTick: key = QStringLiteral("Fill"); break;
    case Kind::fillDate: key = QStringLiteral("Date"); break;
    case Kind::extractText: key = QStringLiteral("Extract Text from Selection"); break;
    case Kind::formDigitalSign: key = QStringLiteral("Signature"); break;
    // Alignment needs no title, as updateHeaderVisibility() hides the header for it.
    case Kind::alignment: break;
    }
    if (!key.isEmpty())
        titleLabel->setText(appLocalizedString(key));
}

// Hides the header when the selection mixes types within one panel, since the title would name
// just the first one. A highlight and an underline together hide it; two highlights do not. The
// top offset drops to 0 at the same time, so that the panel fills the freed space once
// layoutParts() has run.
void ZQRightSideController::updateHeaderVisibility()
{
    infoContendTopConst = kHeaderHeight;
    headerBGView->show();
    bool hide = false;
    if (m_content) {
        switch (m_content->kind()) {
        case Kind::markup: hide = markupAnnotationsHaveMixedTypes(m_content->annotations); break;
        case Kind::line: hide = lineAnnotationsHaveMixedTypes(m_content->annotations); break;
        // Shapes are checked on the page view's current selection, while markup and lines are
        // checked on the list the panel holds.
        case Kind::shape: hide = TPDFAnnotationExtension::isShapeAnnotationsContainMultiType(selection()); break;
        case Kind::alignment: hide = true; break;
        default: break;
        }
    }
    if (hide) {
        infoContendTopConst = 0;
        headerBGView->hide();
    }
    layoutParts();
}

// Replaces the whole property record and shows the button. A caller that wants it disabled or
// hidden must therefore set that afterwards, as updateCropRecoverButton() does.
void ZQRightSideController::setHeaderButton(const QString& image, const QString& toolTip)
{
    auto property = std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::xxs,
                                                              ComponentState::normal, false, true, false, false,
                                                              std::nullopt, ZQToolbarImages::named(image), false, QString());
    headerRightButton->setProperties(property);
    headerRightButton->setToolTip(toolTip);
    headerRightButton->show();
    m_headerButtonImage = image;
}

void ZQRightSideController::updateHeaderRightButton()
{
    // Starts from a hidden button with no tooltip or image, so that kinds without a header action
    // keep nothing from the panel before.
    headerRightButton->hide();
    headerRightButton->setToolTip(QString());
    m_headerButtonImage.clear();
    if (!m_content)
        return;
    switch (m_content->kind()) {
    case Kind::stampList:
        // The stamp list offers settings only while a dynamic stamp type is chosen. The hook set
        // in ensurePanel() runs this method again when the type changes.
        if (m_content->isDynamicStampType)
            setHeaderButton(QStringLiteral("stampDynamic_Setting"), appLocalizedString(QStringLiteral("Dynamic Stamp Setting")));
        break;
    case Kind::extractText:
        setHeaderButton(QStringLiteral("tools_report"),
                        appLocalizedString(QStringLiteral("If you have any feedback or optimization suggestions about the "
                                                          "OCR feature, please contact us")));
        break;
    case Kind::measure:
        setHeaderButton(QStringLiteral("stampDynamic_Setting"), appLocalizedString(QStringLiteral("Settings")));
        break;
    case Kind::crop:
        setHeaderButton(QStringLiteral("icon_recover"), appLocalizedString(QStringLiteral("Redo")));
        break;
    default:
        break;
    }
}

void ZQRightSideController::updateCropRecoverButton()
{
    if (!m_content || m_content->kind() != Kind::crop)
        return;
    // setHeaderButton() shows the button as a side effect, so its state is remembered here and put
    // back at the end. isVisibleTo() ignores whether the host itself is on screen, so a hidden
    // host does not make the button look hidden.
    const bool visible = headerRightButton->isVisibleTo(this);
    setHeaderButton(QStringLiteral("icon_recover"), headerRightButton->toolTip().value_or(QString()));
    TPDFListView* view = m_content->pdfView;
    // With the selection equal to the page bounds there is no crop to undo, so the button is
    // disabled, as it is without a view.
    headerRightButton->properties()->isDisabled = !view || view->selectionRect() == m_content->pageBounds;
    // The record was changed in place, so it is handed to the button again to apply the new state.
    headerRightButton->setProperties(headerRightButton->properties());
    headerRightButton->setVisible(visible);
}

// The action follows the panel on show at the time of the click. Measure settings and crop
// reversal are left to the delegate and do nothing without one, while stamp settings and feedback
// are opened from here.
void ZQRightSideController::headerRightButtonClicked()
{
    if (!m_content)
        return;
    ZQRightSideControllerDelegate* target = hostDelegate();
    switch (m_content->kind()) {
    case Kind::measure:
        if (target)
            target->zqRightSideControllerShowMeasureSetting(this);
        break;
    case Kind::crop:
        if (target)
            target->zqRightSideControllerDidRevertCropInfo(this);
        break;
    case Kind::stampList:
        openStampSettingWindow(m_content);
        break;
    case Kind::extractText: {
        // The document goes with the suggestion, when it has a file.
        QStringList attached;
        // The attachment list stays empty for a document without a file path, and the feedback
        // window opens all the same.
        if (pdfView && pdfView->document())
            if (const std::optional<QString> url = pdfView->document()->documentURL(); url && !url->isEmpty())
                attached << *url;
        ZQUserFeekbackHanddler::showFeedbackWindow(appLocalizedString(QStringLiteral("Propose a New Feature")),
                                                   std::nullopt, attached);
        break;
    }
    default:
        break;
    }
}

void ZQRightSideController::reloadData()
{
    if (m_content) {
        switch (m_content->kind()) {
        case Kind::markup:
        case Kind::line:
        case Kind::shape:
            // These panels get the view manager here, before the reload, and not when they are
            // first shown.
            m_content->viewManager = viewManager;
            m_content->reloadData();
            break;
        case Kind::alignment:
            // True from three areas upwards: two selected areas give false.
            m_content->setMultipleSelection(pdfView && editAreaSelection && editAreaSelection().total() > 2);
            m_content->contendLeftConst = 16;
            break;
        case Kind::extractText:
            break;
        default:
            m_content->reloadData();
            break;
        }
    }
    // The header comes after the panel's reload because both calls read state from the panel, such
    // as its annotations and the dynamic stamp flag.
    updateHeaderVisibility();
    updateHeaderRightButton();
}

void ZQRightSideController::reloadEditTextProperty()
{
    // Does nothing for other panels, so it can be called whichever one is on show.
    if (m_content && (m_content->kind() == Kind::editText || m_content->kind() == Kind::editImage))
        m_content->reloadData();
}

void ZQRightSideController::refreshAppearance()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    QPalette palette = contendView->palette();
    palette.setColor(QPalette::Window, library->getComponentColorFromKey("colorBg/layout-middle"));
    contendView->setPalette(palette);
    QPalette text = titleLabel->palette();
    text.setColor(QPalette::WindowText, library->getComponentColorFromKey("colorText/2"));
    titleLabel->setPalette(text);
    titleLabel->setFont(library->getFontFromKey("mac/body-m-bold"));
    // The empty view's record is rebuilt whole, which renews its translated text; that is why a
    // language change comes through this method as well.
    emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
        componentEmptyType(0), ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
        appLocalizedString(QStringLiteral("No annotations")), QString(), 108));
}

void ZQRightSideController::updateUIThemeColor()
{
    refreshAppearance();
    showContentViewController();
}

void ZQRightSideController::updateUILanguage()
{
    refreshAppearance();
    updateTitle();
}

void ZQRightSideController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQRightSideController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The layout has to run first, since updateContentSize() reads the container and viewport
    // sizes that it sets.
    layoutParts();
    updateContentSize();
}

void ZQRightSideController::layoutParts()
{
    const QRect bounds = rect();
    contendView->setGeometry(bounds);
    contendLeftDivider->setGeometry(0, 0, 1, bounds.height());
    headerBGView->setGeometry(0, 0, bounds.width(), kHeaderHeight);
    // The 64 taken off leaves 16 at the left and 48 at the right for the button. In a host 264
    // wide the title spans 16 to 216 and the button 224 to 248.
    titleLabel->setGeometry(16, 0, bounds.width() - 64, kHeaderHeight);
    headerRightButton->setGeometry(bounds.width() - 40, 8, 24, 24);
    // The top offset is 0 while the header is hidden, so code that changes it must call
    // layoutParts() again. The maximum keeps the height from going negative in a very short host.
    infoContendView->setGeometry(0, infoContendTopConst, bounds.width(), std::max(0, bounds.height() - infoContendTopConst));
    infoScrollView->setGeometry(infoContendView->rect());
    emptyView->setGeometry(0, kHeaderHeight, bounds.width(), std::max(0, bounds.height() - kHeaderHeight));
}
