// The page view's editing core: tool modes, the active annotations, adding and removing with
// undo, and the undo of property changes.

#include "pdfview/TPDFListView.h"

#include "annotations/extensions/TPDFFreeTextAnnotationExtension.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "annotations/selfsign/CSelfSignAnnotationFreeText.h"
#include "tools/ZQTools.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/defaults/CAnnotationType.h"
#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFLineAnnotationExtension.h"
#include "annotations/extensions/TPDFLinkAnnotationExtension.h"
#include "annotations/extensions/TPDFPolygonAnnotationExtension.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "shell/ZQPDFChangeNotification.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListHoverAnnotationViewController.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "pdfview/TPDFViewHistory.h"
#include "text/TPDFSelection.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QDateTime>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace {

// Matches subclasses of Kind as well as Kind itself, so where a test for a base kind and one for a
// derived kind both apply, their order matters.
template <class Kind>
bool is(const TPDFAnnotation& annotation)
{
    return dynamic_cast<const Kind*>(&annotation) != nullptr;
}

bool isFormOrRedaction(const TPDFAnnotation& a)
{
    return is<TPDFWidgetAnnotation>(a) || is<TPDFRedactAnnotation>(a);
}

// Compares object identity, not content: two annotations with equal properties count as different.
bool contains(const TPDFListView::AnnotationList& list, const TPDFAnnotation* annotation)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& a) { return a.get() == annotation; });
}

// Kept in order, each once.
TPDFListView::AnnotationList withoutRepeats(const TPDFListView::AnnotationList& list)
{
    TPDFListView::AnnotationList unique;
    for (const auto& annotation : list)
        if (annotation && !contains(unique, annotation.get()))
            unique.push_back(annotation);
    return unique;
}


}  // namespace

TPDFListView::~TPDFListView()
{
    // A gesture under way closes its undo group while the view is still whole.
    finishGesture();
    // A tab document's undo manager outlives its view: nothing registered here may call it.
    undoManager().removeAllActionsWithTarget(this);
    // Annotations can outlive the view because the document's pages hold them, so their hooks are
    // taken off here. The list holds weak references, and those already gone are skipped.
    for (const auto& weak : m_notes)
        if (auto annotation = weak.lock())
            annotation->setChangeHook({});
}

// The owner's manager comes first, so that edits land in the document's own undo history. The
// private one is made on first need and kept, which lets a view without an answering owner undo as
// well.
orlo::UndoManager& TPDFListView::undoManager()
{
    if (auto owner = delegate())
        if (orlo::UndoManager* manager = owner->PDFViewUndoManager(this))
            return *manager;
    if (!m_ownUndoManager)
        m_ownUndoManager = std::make_unique<orlo::UndoManager>();
    return *m_ownUndoManager;
}

void TPDFListView::postToMain(const QString& name, const QVariantMap& userInfo)
{
    orlo::NotificationCenter::defaultCenter().postToMain(name, this, userInfo);
}

QString TPDFListView::authorName()
{
    if (auto author = userDefaultsString(QStringLiteral("settingsAuthorKey")))
        return *author;
    return ZQTools::fullUserName();
}

// --- binding ---

void TPDFListView::setDocument(const std::shared_ptr<TPDFDocument>& document)
{
    // The area selection is tied to a page index of the document being left, so it is cleared
    // before the base class switches over.
    setAreaSelection({}, kNotFound);
    TPDFView::setDocument(document);
    // Registered once for the life of the view, not per document. The null object means pages of
    // other documents are heard too; pageAnnotationNotification() filters those out.
    if (m_observers.empty()) {
        orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
        // The position in this array is the kind passed on: 0 loaded, 1 added, 2 removed.
        // pageAnnotationNotification() relies on this order.
        const char* names[] = {TPDFPageDidLoadAnnotationNotification, TPDFPageDidAddAnnotationNotification,
                               TPDFPageDidRemoveAnnotationNotification};
        for (int kind = 0; kind < 3; ++kind)
            m_observers.push_back(center.addObserver(QString::fromLatin1(names[kind]), nullptr,
                                                     [this, kind](const orlo::Notification& n) {
                                                         pageAnnotationNotification(n, kind);
                                                     }));
    }
    if (!document)
        return;
    // Only the lists already read: the pages read later tell their own.
    for (const auto& page : document->madePages()) {
        if (!page->annotations())
            continue;
        AnnotationList watched;
        // Links are left out here and in pageAnnotationNotification(), so changes to their
        // properties do not reach annotationChanged() through this view's hook.
        for (const auto& annotation : *page->annotations())
            if (annotation && !is<TPDFLinkAnnotation>(*annotation))
                watched.push_back(annotation);
        startObservingNotes(watched);
    }
}

std::shared_ptr<TPDFAnnotation> TPDFListView::liveAnnotation(const void* object) const
{
    // The kit tells synchronously, from the annotation's own page, while the object lives.
    auto* annotation = const_cast<TPDFAnnotation*>(static_cast<const TPDFAnnotation*>(object));
    // Locking the weak reference gives shared ownership for the rest of the handling, and null
    // when no shared pointer owns the object.
    return annotation ? annotation->weak_from_this().lock() : nullptr;
}

void TPDFListView::pageAnnotationNotification(const orlo::Notification& notification, int kind)
{
    const auto annotation = liveAnnotation(notification.object);
    if (!annotation)
        return;
    const auto page = annotation->page();
    const auto document = this->document();
    // The observers hear every document in the process. An annotation without a page, or on a page
    // of a document other than the one shown, is ignored.
    if (!page || !document || page->document() != document)
        return;
    if (kind == 2) {
        // The hook must come off before the entry is erased: stopObservingNotes() acts only on
        // annotations still listed in m_notes. Erasing the entry afterwards lets the same object
        // be watched again when an undo puts it back.
        stopObservingNotes({annotation});
        m_notes.erase(std::remove_if(m_notes.begin(), m_notes.end(),
                                     [&](const auto& weak) {
                                         auto live = weak.lock();
                                         return !live || live == annotation;
                                     }),
                      m_notes.end());
        // A removed annotation must not stay active, whichever way it was removed: the page may
        // have been changed by something other than this view's removeAnnotation().
        if (contains(activeAnnotations(), annotation.get())) {
            removeActiveAnnotations({annotation});
            setNeedsDisplayAnnotationViewForPage(page);
        }
        return;
    }
    // A page read while notes are hidden brings annotations that setHideNotes() has not seen, so
    // hiding is applied again. An annotation newly added (kind 1) does not trigger this.
    if (m_hideNotes && kind == 0)
        setHideNotes(true);
    if (!is<TPDFLinkAnnotation>(*annotation))
        startObservingNotes({annotation});
}

// --- tool modes and annotation types ---

void TPDFListView::setToolMode(int64_t mode)
{
    const int64_t old = m_toolMode;
    if (mode == old)
        return;
    if (m_isSetLinkDestinationArea)
        setIsSetLinkDestinationArea(false);
    bool redraw = false;
    // Modes 0 and 4 count as one group: 4 to 6 leaves it, 4 to 0 and 0 to 4 do not. The text
    // selection therefore survives going from 4 to 0, while the step from 0 to 4 is cleared by its
    // own condition further down.
    const bool leavingSelecting = (old == 4 && mode != 0) || (old == 0 && mode != 4);
    if (leavingSelecting) {
        // The text being typed is committed while its annotation is still active; after the
        // clearing below, activeAnnotation() could no longer find it.
        if (const auto active = activeAnnotation(); active && isEditWithCurrentFreeText(active))
            commitEditAnnotationFreeText(active);
        if (!activeAnnotations().empty()) {
            clearActiveAnnotations();
            redraw = true;
        }
    }
    if (leavingSelecting || (old == 0 && mode == 4))
        setCurrentSelection(nullptr);
    // Modes 3, 12 and 13 may leave a dragged area behind. The owner and observers hear of it
    // through areaSelectionChanged() before they hear of the new mode.
    if ((old == 3 || old == 12 || old == 13) && !selectionRect().isNull()) {
        setAreaSelection({}, kNotFound);
        areaSelectionChanged();
        redraw = true;
    }
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // A setting not yet stored is written as true, so this first pass leaves highlighting alone. A
    // stored false switches it off in the shared kit configuration when mode 6 is entered or left.
    if (!store.value(kHighlightFormFiledKey).isValid()) {
        store.setValue(kHighlightFormFiledKey, true);
    } else if (!userDefaultsBool(kHighlightFormFiledKey).value_or(true) && (old == 6 || mode == 6)) {
        TPDFKitConfig::sharedInstance().setEnableFormFieldHighlight(false);
        redraw = true;
    }
    if (isEditFormText())
        commitEditFormText();
    // Covers the switches the block above does not, such as 6 to 1 or 4 to 0: active annotations
    // do not survive a change of mode.
    if (!activeAnnotations().empty()) {
        clearActiveAnnotations();
        redraw = true;
    }
    if (m_showFormFieldName && (old == 6 || mode == 6))
        redraw = true;
    // The clean-up above runs under the old mode, while the owner and the observers told next read
    // the new one. Moving this line up would change which mode the callbacks of that clean-up see.
    m_toolMode = mode;
    m_selectZoomToolModeZoomOut = false;
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewChangedToolMode(this, mode);
    postToMain(kToolModeChangeNotification);
    resetPDFViewAnnotation();
    // The steps above merely note that a redraw is due, so one switch repaints the visible pages
    // once, after the new mode is in place.
    if (redraw)
        setNeedsDisplayAnnotationViewForVisiblePages();
}

// Stores the type and tells the owner and observers, without committing text or clearing the
// active annotations. resetMarkupAnnotationType() relies on that: the annotation just placed stays
// active while the tool goes back to 0.
void TPDFListView::setAnnotationTypeWithNoSetter(int64_t type)
{
    if (type == m_annotationType)
        return;
    m_annotationType = type;
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewChangedAnnotationType(this, type);
    postToMain(kAnnotationTypeChangeNotification);
}

void TPDFListView::setAnnotationType(int64_t type)
{
    if (type != m_annotationType) {
        // The pages are drawn differently with the link type, so they are repainted both when it
        // is chosen and when it is left.
        if (type == kCAnnotationTypeLink || m_annotationType == kCAnnotationTypeLink)
            setNeedsDisplayAnnotationViewForVisiblePages();
        // A polyline or polygon still being clicked is finished under the old type, before the
        // owner hears of the new one. Passing false leaves it inactive.
        if (m_clickPolylineAnnotation || m_clickPolygonAnnotation)
            endMeasureModeAddAnnotation(false);
        setAnnotationTypeWithNoSetter(type);
    }
    // Runs even when the type is unchanged, so choosing the same tool again commits the text being
    // typed and clears the active annotations.
    if (!activeAnnotations().empty()) {
        if (const auto active = activeAnnotation(); active && isEditWithCurrentFreeText(active))
            commitEditAnnotationFreeText(active);
        clearActiveAnnotations();
        setNeedsDisplayAnnotationViewForVisiblePages();
    }
    if (m_isSetLinkDestinationArea)
        setIsSetLinkDestinationArea(false);
    resetPDFViewAnnotation();
    // The count is not redone here, since it may load many pages; radioButtonGroupIndex() does it
    // when next asked.
    m_radioButtonGroupIndexStale = true;
}

void TPDFListView::resetMarkupAnnotationType()
{
    const int64_t type = m_annotationType;
    // Types that go back to 0 after one placement, unless several are to be added in a row. For
    // example 13 returns to 0, while 2, 15, 16 and the types from 200 up stay chosen.
    const bool placedKind = type == 1 || (type >= 3 && type <= 14) || (type >= 17 && type <= 20);
    if (!m_continueAddAnnotation && placedKind)
        setAnnotationTypeWithNoSetter(0);
}

void TPDFListView::setIsSetLinkDestinationArea(bool value)
{
    m_isSetLinkDestinationArea = value;
    if (auto owner = pdfListViewDelegate()) {
        if (value)
            owner->PDFListViewLinkDestinationStart(this, activeAnnotation());
        else
            owner->PDFListViewLinkDestinationEnd(this, activeAnnotation());
    }
}

QRectF TPDFListView::currentSelectionRect() const
{
    // Other modes answer an empty rectangle even if an area is still stored, so callers must treat
    // empty as no selection.
    return m_toolMode == 3 || m_toolMode == 12 ? selectionRect() : QRectF();
}

std::shared_ptr<TPDFPage> TPDFListView::currentSelectionPage()
{
    const uint64_t index = selectionPageIndex();
    const auto document = this->document();
    // kNotFound marks the absence of an area and must be caught before it is used as a page index.
    return index == kNotFound || !document ? nullptr : document->pageAtIndex(index);
}

// --- the active annotations ---

void TPDFListView::tellActiveChanged(bool isRight)
{
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewChangeatioActiveAnnotations(this, activeAnnotations(), isRight);
    postToMain(kActiveAnnotationsChangeNotification);
}

void TPDFListView::clearActiveAnnotations()
{
    updateActiveAnnotations({});
}

namespace {
// A note may always become active on its own; otherwise the owner decides.
bool mayBecomeActive(TPDFListView* view, const TPDFListView::AnnotationList& list)
{
    // An empty list passes without asking, so the owner can refuse new active annotations but
    // can't block clearing them.
    auto owner = view->pdfListViewDelegate();
    if (!owner || list.empty())
        return true;
    if (list.size() == 1 && list.front() && is<TPDFTextAnnotation>(*list.front()))
        return true;
    return owner->PDFListViewIsSupportSelectActiveAnnotations(view);
}

// Compares without regard to order: {a, b} and {b, a} are the same. The size check together with
// one-way containment is enough only because the new list has had its repeats removed.
bool sameSet(const TPDFListView::AnnotationList& active, const TPDFListView::AnnotationList& list)
{
    if (active.size() != list.size())
        return false;
    return std::all_of(list.begin(), list.end(), [&](const auto& a) { return contains(active, a.get()); });
}
}  // namespace

// A refusal by the owner leaves the present active annotations untouched. An empty list becomes
// nullopt, which refreshActiveAnnotations() takes as a request to clear.
void TPDFListView::updateActiveAnnotations(const AnnotationList& annotations)
{
    if (!mayBecomeActive(this, annotations))
        return;
    refreshActiveAnnotations(annotations.empty() ? std::nullopt : std::optional<AnnotationList>(annotations), false);
}

// Does not ask the owner for permission, unlike updateActiveAnnotations(), and passes on that the
// change came from a right click.
void TPDFListView::updateIsRightActiveAnnotations(const AnnotationList& annotations)
{
    refreshActiveAnnotations(annotations.empty() ? std::nullopt : std::optional<AnnotationList>(annotations), true);
}

// Replaces the list without telling the owner or posting the notification. The owner is still
// asked whether the annotations may become active.
void TPDFListView::updateActiveAnnotationsWithoutDelegate(const AnnotationList& annotations)
{
    if (!mayBecomeActive(this, annotations))
        return;
    const AnnotationList list = withoutRepeats(annotations);
    if (sameSet(activeAnnotations(), list))
        return;
    m_activeAnnotations.assign(list.begin(), list.end());
}

void TPDFListView::refreshActiveAnnotations(const std::optional<AnnotationList>& annotations, bool isRight)
{
    if (!annotations) {
        // The stored list is emptied even when activeAnnotations() reports nothing, but without
        // telling anyone, because nothing visible changed.
        if (activeAnnotations().empty()) {
            m_activeAnnotations.clear();
            return;
        }
        m_activeAnnotations.clear();
        tellActiveChanged(isRight);
        return;
    }
    const AnnotationList list = withoutRepeats(*annotations);
    // An unchanged set stops here, which keeps a repeated click from sending repeated
    // notifications and keeps an owner that sets the same list again from looping.
    if (sameSet(activeAnnotations(), list))
        return;
    m_activeAnnotations.assign(list.begin(), list.end());
    tellActiveChanged(isRight);
}

// Extends the active set without asking the owner for permission. Annotations already active and
// nulls are skipped, and one message covers the whole addition; if nothing is new, none is sent.
void TPDFListView::addActiveAnnotations(const AnnotationList& annotations)
{
    AnnotationList active = activeAnnotations();
    bool added = false;
    for (const auto& annotation : annotations)
        if (annotation && !contains(active, annotation.get())) {
            active.push_back(annotation);
            added = true;
        }
    if (!added)
        return;
    m_activeAnnotations.assign(active.begin(), active.end());
    tellActiveChanged(false);
}

// Tells the owner and observers even if none of the given annotations was active, so callers that
// want silence check first, as pageAnnotationNotification() does.
void TPDFListView::removeActiveAnnotations(const AnnotationList& annotations)
{
    AnnotationList active = activeAnnotations();
    active.erase(std::remove_if(active.begin(), active.end(), [&](const auto& a) { return contains(annotations, a.get()); }),
                 active.end());
    m_activeAnnotations.assign(active.begin(), active.end());
    tellActiveChanged(false);
}

// Chooses the editor by kind: free text is typed in place, form fields and redaction marks go to
// the owner, and the rest open the note editor. Links have none, and without a presenter the note
// editor can't open.
void TPDFListView::editAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation)
        return;
    m_editAnnotation = annotation;
    if (auto freeText = std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(annotation)) {
        // The date and identifier lines of a custom stamp take the editor's text, not typing.
        const QString role = TPDFFreeTextAnnotationExtension::customStampAnnotationType(*freeText);
        // These two roles skip typing in place but still take the focus and are redrawn.
        if (role != QLatin1String("dateText") && role != QLatin1String("idText"))
            editAnnotationFreeText(freeText);
        setFocus();
        setNeedsDisplayAnnotation(annotation);
        return;
    }
    if (isFormOrRedaction(*annotation)) {
        if (auto owner = pdfListViewDelegate())
            owner->PDFListViewEditAnnotation(this, annotation);
        return;
    }
    if (is<TPDFLinkAnnotation>(*annotation) || !m_noteEditorPresenter)
        return;
    // Set before the editor opens, so that showHUDHint() puts no hint over it.
    // noteEditorWillClose() resets it, so a presenter must make sure that method is called when
    // its editor closes.
    m_noteEditorShown = true;
    m_noteEditorPresenter(*this, annotation, convertRectFromPage(annotation->bounds(), annotation->page()));
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAnnotationEditModeChange(this, annotation);
}

// Stores what was typed and ends the editing state. A text note closed with no text is removed,
// while other kinds stay on the page with empty contents. A null annotation simply resets the
// shown flag.
void TPDFListView::noteEditorWillClose(const std::shared_ptr<TPDFAnnotation>& annotation, const QString& text)
{
    if (annotation) {
        if (is<TPDFTextAnnotation>(*annotation)) {
            if (!text.isEmpty()) {
                annotation->setContents(text);
                setNeedsDisplayAnnotation(annotation);
            } else {
                // Taken out of the active list first, so the page's removal notification finds
                // nothing left to deactivate and the owner is told once.
                removeActiveAnnotations({annotation});
                removeAnnotation(annotation);
            }
            resetMarkupAnnotationType();
        } else {
            annotation->setContents(text);
            setNeedsDisplayAnnotation(annotation);
        }
        if (auto owner = pdfListViewDelegate())
            owner->PDFListViewAnnotationEditModeChange(this, annotation);
        // The typed text is a step of the document at once, so that what closed the editor (a
        // menu key: Save, Quit) finds the document edited in this same pass.
        undoManager().closeEventGroupNow();
    }
    m_noteEditorShown = false;
}

bool TPDFListView::isSupportSelSelectionWithEvent(QMouseEvent*)
{
    // Both marks are used up by being asked: the first call after a mark was set answers false and
    // resets it. If both are set, two calls in a row answer false. Calling this just to look would
    // change the next click.
    if (m_isClickNotSelection) {
        m_isClickNotSelection = false;
        return false;
    }
    if (m_lastSelection) {
        m_lastSelection.reset();
        return false;
    }
    return m_toolMode != 6;
}

// --- adding and removing ---

namespace {

// Registers the removal of an annotation about to go on a page as the undo; the reference
// returned is to be set once it is there. Found again in its place then: a refresh of the page
// data before the undo makes the annotation object anew, and the one kept here is on no page.
std::shared_ptr<TPDFAnnotationReference> registerRemovalUndo(TPDFListView& view,
                                                             const std::shared_ptr<TPDFAnnotation>& annotation)
{
    QPointer<TPDFListView> self(&view);
    // Shared between the caller and the undo closure: the closure is registered while the
    // reference is still empty, and the caller fills it in once the annotation is on the page.
    // Undoing resolves it, and falls back to the object kept here when that finds nothing.
    auto placed = std::make_shared<TPDFAnnotationReference>();
    view.undoManager().registerUndo(&view, [self, annotation, placed] {
        if (!self)
            return;
        const std::shared_ptr<TPDFAnnotation> found = placed->resolve();
        self->removeAnnotation(found ? found : annotation);
    });
    return placed;
}

}  // namespace

void TPDFListView::addAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page)
{
    if (!annotation || !page)
        return;
    // Registered ahead of the changes below. Changes recorded after it belong on top of it in the
    // undo history, so they are taken back while the annotation is still on the page.
    const auto placed = registerRemovalUndo(*this, annotation);
    annotation->setModificationDate(QDateTime::currentDateTime());
    // Form fields carry no author, so the user name is left alone for widgets; other annotations
    // are stamped with the current author.
    if (!is<TPDFWidgetAnnotation>(*annotation))
        annotation->setUserName(authorName());
    // Highlights need the page itself redrawn, beyond the annotation view that
    // setNeedsDisplayAnnotation() refreshes below.
    if (annotation->type() == QLatin1String("Highlight"))
        setNeedsDisplayForPage(page);
    // Joining a page may give the annotation the kit's opacity: it keeps its own.
    const double opacity = annotation->opacity();
    page->addAnnotation(annotation);
    *placed = TPDFAnnotationReference(annotation);
    // Comes after the joining, which may have replaced the value read above.
    annotation->setOpacity(opacity);
    setNeedsDisplayAnnotation(annotation);
    undoManager().setActionName(appLocalizedString(kAddNoteActionName));
    postToMain(kDidAddAnnotationNotification,
               {{"page", QVariant::fromValue(page)}, {"annotation", QVariant::fromValue(annotation)}});
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAddAnnotations(this, {annotation}, page);
}

// Takes the annotation off its page and registers putting it back where it was. Undo and redo
// alternate between this method and restoreAnnotation(), each registering the other.
void TPDFListView::removeAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (!annotation)
        return;
    const auto page = annotation->page();
    if (!page)
        return;
    // The places returned record where the annotation stood, so that undo brings back its position
    // and stacking. No places means the page did not have it, and then nothing is registered or
    // announced.
    const std::optional<TPDFPage::AnnotationPlaces> places = page->removeAnnotation(annotation);
    if (!places)
        return;
    QPointer<TPDFListView> self(this);
    // The page in the same place when the page data has been made anew since.
    const std::weak_ptr<TPDFDocument> document = page->document();
    // Read now, because the closure needs the index to find the page again later. The document is
    // held weakly, so the undo history does not keep a closed document alive through it.
    const uint64_t index = page->pageIndex();
    undoManager().registerUndo(this, [self, annotation, page, document, index, places = *places] {
        if (!self)
            return;
        // While the old page still has its engine page it is used directly. Otherwise the page at
        // the same index of the live document takes its place, with the old object as the last
        // resort.
        const std::shared_ptr<TPDFDocument> shown = page->hasEnginePage() ? nullptr : document.lock();
        self->restoreAnnotation(annotation, shown ? shown->pageAtIndex(index) : page, places);
    });
    annotationsChangedOnPage(page);
    setNeedsDisplayAnnotation(annotation);
    if (annotation->type() == QLatin1String("Highlight"))
        setNeedsDisplayForPage(page);
    postToMain(kDidRemoveAnnotationNotification,
               {{"annotation", QVariant::fromValue(annotation)}, {"page", QVariant::fromValue(page)}});
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewRemoveAnnotations(this, {annotation}, page);
}

// Makes a reply to an annotation that is on a page, and announces it like an added annotation.
// Returns null without registering an undo when there is no page or no reply could be made.
std::shared_ptr<TPDFAnnotation> TPDFListView::addReplyAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation,
                                                               const QString& contents)
{
    const auto page = annotation ? annotation->page() : nullptr;
    if (!page)
        return nullptr;
    const auto reply = annotation->createReplyAnnotation();
    if (!reply)
        return nullptr;
    reply->setContents(contents);
    reply->setUserName(authorName());
    reply->setBounds(QRectF());
    // A reply is on no page's list of annotations: it is the one kept here that goes, and the
    // removal puts it back on a redo.
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, reply] {
        if (self)
            self->removeAnnotation(reply);
    });
    undoManager().setActionName(appLocalizedString(QStringLiteral("Add Reply")));
    postToMain(kDidAddAnnotationNotification,
               {{"page", QVariant::fromValue(page)}, {"annotation", QVariant::fromValue(reply)}});
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAddAnnotations(this, {reply}, page);
    return reply;
}

// Serves as its own undo and redo: the closure calls it with the former text, and that call
// registers the text it replaces. Going from "a" to "b" registers "a", and undoing registers "b".
void TPDFListView::setReplyContents(const std::shared_ptr<TPDFAnnotation>& reply, const QString& contents)
{
    const auto page = reply ? reply->page() : nullptr;
    if (!page)
        return;
    const QString before = reply->contents();
    if (before == contents)
        return;
    reply->setContents(contents);
    // Reads the text back to see whether it was taken. If not, no undo step, date or notification
    // is produced for a change that did not happen.
    if (reply->contents() != contents)
        return;
    reply->setModificationDate(QDateTime::currentDateTime());
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, reply, before] {
        if (self)
            self->setReplyContents(reply, before);
    });
    undoManager().setActionName(appLocalizedString(QStringLiteral("Edit Reply")));
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAnnotationAttributeHasChange(this, reply);
    postToMain(kAnnotationsAttributeHasChangeNotification,
               {{"keyPath", QStringLiteral("contents")}, {"object", QVariant::fromValue(reply)}});
}

// The undo side of removeAnnotation(). Unlike addAnnotation() it leaves the modification date and
// the author as they were, since bringing an annotation back is not an edit. Observers get the
// same notification as for an addition.
void TPDFListView::restoreAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, const std::shared_ptr<TPDFPage>& page,
                                     const TPDFPage::AnnotationPlaces& places)
{
    if (!annotation || !page)
        return;
    const auto placed = registerRemovalUndo(*this, annotation);
    if (!page->restoreAnnotation(annotation, places))
        return;
    *placed = TPDFAnnotationReference(annotation);
    if (annotation->type() == QLatin1String("Highlight"))
        setNeedsDisplayForPage(page);
    setNeedsDisplayAnnotation(annotation);
    postToMain(kDidAddAnnotationNotification,
               {{"page", QVariant::fromValue(page)}, {"annotation", QVariant::fromValue(annotation)}});
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAddAnnotations(this, {annotation}, page);
}

// --- hiding notes ---

void TPDFListView::setHideNotes(bool value)
{
    // Stored before the document is checked, so that pages read later are hidden too, through
    // pageAnnotationNotification().
    m_hideNotes = value;
    // Types that hiding applies to. Others, such as links and form fields, keep their display
    // state whichever way this is switched.
    static const QSet<QString> showable = {"Highlight", "Underline", "Strikeout", "Squiggly", "Freehand", "FreeText",
                                           "Note", "Square", "Circle", "Line", "Stamp", "Arrow", "Image", "Sign",
                                           "Polyline", "Polygon", "SKNSignatureString"};
    const auto document = this->document();
    if (!document)
        return;
    for (const auto& page : document->madePages()) {
        // Pages whose annotations have not been read are skipped instead of being loaded just to
        // hide something.
        if (!page->annotations())
            continue;
        for (const auto& annotation : *page->annotations())
            if (annotation && showable.contains(annotation->type()))
                annotation->setAnnotationShouldDisplay(!value);
    }
    setNeedsDisplayAnnotationViewForVisiblePages();
}

// --- watching properties for undo ---

bool TPDFListView::isObserving(const TPDFAnnotation& annotation) const
{
    // An expired entry locks to null and so can't match a live annotation, even one made at the
    // same address.
    return std::any_of(m_notes.begin(), m_notes.end(), [&](const auto& weak) { return weak.lock().get() == &annotation; });
}

void TPDFListView::startObservingNotes(const AnnotationList& annotations)
{
    std::lock_guard lock(m_lock);
    // The annotations of pages made anew since are gone: their entries would keep their memory.
    m_notes.erase(std::remove_if(m_notes.begin(), m_notes.end(), [](const auto& weak) { return weak.expired(); }),
                  m_notes.end());
    QPointer<TPDFListView> self(this);
    for (const auto& annotation : annotations) {
        // An annotation already listed is skipped, so loading and adding the same one does not
        // list it twice.
        if (!annotation || isObserving(*annotation))
            continue;
        m_notes.push_back(annotation);
        // The hook holds a guarded pointer, since the annotation may outlive the view; once the
        // view is gone, a change does nothing here.
        annotation->setChangeHook([self](TPDFAnnotation& changed, const QString& key, const QVariant& oldValue,
                                         const QVariant&) {
            if (self)
                self->annotationChanged(changed, key, oldValue);
        });
    }
}

// Takes off the hook but leaves the entry in m_notes. The caller must erase it, or
// startObservingNotes() will take the annotation as still watched and not hook it again.
void TPDFListView::stopObservingNotes(const AnnotationList& annotations)
{
    for (const auto& annotation : annotations)
        if (annotation && isObserving(*annotation))
            annotation->setChangeHook({});
}

// Runs after a watched property has changed: registers the old value for undo, renews the
// modification date, names the undo step, then tells the owner and observers. Keys that are
// neither in the annotation's undo list nor one of the two form keys are ignored.
void TPDFListView::annotationChanged(TPDFAnnotation& annotation, const QString& key, const QVariant& oldValue)
{
    if (!TPDFAnnotationExtension::extensionFor(annotation).keysForValuesToObserveForUndo(annotation).contains(key) &&
        key != QLatin1String("state") && key != QLatin1String("selectItemAtIndex"))
        return;
    orlo::UndoManager& undo = undoManager();
    // During undo or redo the date and the action name are left alone; otherwise undoing an edit
    // would put the present time over the date being restored.
    const bool plain = !undo.isUndoing() && !undo.isRedoing();
    const auto shared = annotation.weak_from_this().lock();
    // Choosing a state or a list item registers no undo here and does not renew the date, though
    // the owner and observers still hear of it.
    if (key != QLatin1String("state") && key != QLatin1String("selectItemAtIndex")) {
        // While this flag is false the intermediate values are not registered, which keeps a
        // running resize from filling the history with its steps.
        if (m_isResizeFinish) {
            QPointer<TPDFListView> self(this);
            // The step holds one key and its old value. Undoing sets that value through
            // setNoteProperties(), which fires this hook again and so registers the redo.
            const NoteProperties table = {{TPDFAnnotationReference(shared), QVariantMap{{key, oldValue}}}};
            undo.registerUndo(this, [self, table] {
                if (self)
                    self->setNoteProperties(table);
            });
        }
        // Setting the date fires this hook once more with the key "modificationDate". Excluding
        // that key stops the date from setting itself without end.
        if (plain && key != QLatin1String("modificationDate"))
            annotation.setModificationDate(QDateTime::currentDateTime());
    }
    if (plain)
        undo.setActionName(appLocalizedString(kEditNoteActionName, QStringLiteral("Undo action name")));
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewAnnotationAttributeHasChange(this, shared);
    postToMain(kAnnotationsAttributeHasChangeNotification,
               {{"keyPath", key}, {"object", QVariant::fromValue(shared)}});
}

// Sets recorded values back on their annotations. References are resolved at this moment, so an
// annotation made anew since the step was recorded can still be found.
void TPDFListView::setNoteProperties(const NoteProperties& properties)
{
    for (const auto& [reference, values] : properties) {
        const auto annotation = reference.resolve();
        if (!annotation || !annotation->page())
            return;
        const auto page = annotation->page();
        // Kept to tell a text that this call emptied from one that was empty before. Undoing the
        // first typing of "abc" sets the contents to "" and removes the note, while undoing a
        // colour change on an empty note leaves it in place.
        const QString contentsBefore = annotation->contents();
        for (auto it = values.begin(); it != values.end(); ++it)
            annotation->setValue(it.key(), it.value());
        // Only an undo that emptied the text takes a note or a text box away.
        const bool textKind = is<TPDFTextAnnotation>(*annotation) || is<TPDFFreeTextAnnotation>(*annotation);
        if (textKind && values.contains(QStringLiteral("contents")) && annotation->contents().isEmpty() &&
            !contentsBefore.isEmpty()) {
            removeAnnotation(annotation);
            // It is off its page now, and removeAnnotation() has already asked for the redraw.
            continue;
        }
        if (is<TPDFMarkupAnnotation>(*annotation)) {
            updateHighLightAnnotationViewForPage(page);
        } else {
            // A text box and a fill-and-sign mark draw their style into their appearance.
            if (is<TPDFFreeTextAnnotation>(*annotation) || is<CSelfSignAnnotation>(*annotation))
                annotation->updateAppearanceStream();
            setNeedsDisplayAnnotationViewForPage(page);
        }
    }
}

// --- redisplay and geometry ---

void TPDFListView::setNeedsDisplayAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // Null means the caller doesn't know what changed, so the visible pages are redrawn together.
    if (!annotation) {
        setNeedsDisplayAnnotationViewForVisiblePages();
        return;
    }
    setNeedsDisplayAnnotationViewForPage(annotation->page());
    // These kinds are shown from a stored appearance, which has to be rebuilt or the page would
    // keep showing the old look.
    if (is<TPDFStampAnnotation>(*annotation) || is<TPDFFreeTextAnnotation>(*annotation) ||
        is<TPDFWidgetAnnotation>(*annotation) || is<TPDFSignatureAnnotation>(*annotation))
        annotation->updateAppearanceStream();
}

void TPDFListView::updateHighLightAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    if (annotation && annotation->type() == QLatin1String("Highlight"))
        updateHighLightAnnotationViewForPage(annotation->page());
}

void TPDFListView::setNeedsDisplayMultiAnnotations(const AnnotationList& annotations)
{
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (const auto& annotation : annotations) {
        if (!annotation)
            continue;
        // Pages are gathered without repeats, so ten changed annotations on one page lead to one
        // redraw of its annotation view.
        if (auto page = annotation->page(); page && std::find(pages.begin(), pages.end(), page) == pages.end())
            pages.push_back(page);
        if (is<TPDFStampAnnotation>(*annotation) || is<TPDFFreeTextAnnotation>(*annotation) ||
            is<TPDFWidgetAnnotation>(*annotation) || is<TPDFSignatureAnnotation>(*annotation))
            annotation->updateAppearanceStream();
        else if (is<TPDFMarkupAnnotation>(*annotation))
            updateHighLightAnnotation(annotation);
    }
    for (const auto& page : pages)
        setNeedsDisplayAnnotationViewForPage(page);
}

// Frame around several annotations, widened on each side by the border offset. Bounds of (10, 10,
// 20, 20) and (40, 10, 20, 20) join to (10, 10, 50, 20); an offset of 5 would give (5, 5, 60, 30).
// An empty list yields just the offset around the origin.
QRectF TPDFListView::selectionMultipleBoundsWithAnnotations(const AnnotationList& annotations)
{
    QRectF r = annotations.empty() || !annotations.front() ? QRectF() : annotations.front()->bounds();
    for (const auto& annotation : annotations)
        if (annotation)
            r = rectUnion(r, annotation->bounds());
    const double o = TPDFListViewConfig::defaultManager().annotationBorderOffset;
    return {r.x() - o, r.y() - o, r.width() + 2 * o, r.height() + 2 * o};
}

// Smallest rectangle around the points: (3, 5) and (1, 9) give x 1, y 5, width 2, height 4. A
// single point gives a rectangle of zero size at that point, and no points give an empty one at
// the origin.
QRectF TPDFListView::borderRecctForSavePoints(const std::vector<QPointF>& points)
{
    if (points.empty())
        return {};
    double minX = points.front().x(), maxX = minX, minY = points.front().y(), maxY = minY;
    for (const QPointF& p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

std::pair<uint64_t, uint64_t> TPDFListView::displayedPageIndexRange()
{
    // The leading colons pick the free function; without them the name would mean this member,
    // which takes no argument.
    return ::displayedPageIndexRange(*this);
}

// --- default sizes, permissions and radio groups ---

QSizeF TPDFListView::defaultSizeWithAnnotationType(int64_t type, const std::shared_ptr<TPDFPage>& page) const
{
    // A missing setting reads as 0, and a value under 0.001 counts as missing when there is a
    // fallback. With a fallback of 0 the stored value is returned as it is, so the result can be
    // 0.
    const auto number = [](const char* key, double fallback) {
        const double value = userDefaultsCGFloat(QString::fromLatin1(key)).value_or(0);
        return fallback > 0 && value < 0.001 ? fallback : value;
    };
    const auto kindWidth = [](CAnnotationType kind) {
        return TPDFAnnotationDefaults::read(kind, QStringLiteral("lineWidth"), TPDFDefaultReader::Kind).toDouble();
    };
    double w = 0, h = 0, b = 0;
    switch (type) {
    case 1:
        w = number("CDefaultAnchoredNoteWidth", 16);
        h = number("CDefaultAnchoredNoteHeight", 16);
        break;
    case 3:
        w = number("SKDefaultNoteWidth", 0);
        h = number("SKDefaultNoteHeight", 0);
        b = kindWidth(kCAnnotationTypeFreeText);
        break;
    case 4:
    case 5:
        w = h = number("CDefaultAnnotionLineSizeWidth", 172);
        b = kindWidth(type);
        break;
    case 6:
        w = h = 156;
        b = kindWidth(kCAnnotationTypeSquare);
        break;
    case 7:
        w = h = 160;
        b = kindWidth(kCAnnotationTypeCircle);
        break;
    default: {
        // One-click sizes of their own (forms and fill-and-sign marks), else the common ones.
        const auto widthRow = TPDFAnnotationDefaults::entry(type, QStringLiteral("noteWidth"));
        const auto heightRow = TPDFAnnotationDefaults::entry(type, QStringLiteral("noteHeight"));
        w = widthRow ? TPDFAnnotationDefaults::readEntry(*widthRow, TPDFDefaultReader::Model).toDouble() : 0;
        h = heightRow ? TPDFAnnotationDefaults::readEntry(*heightRow, TPDFDefaultReader::Model).toDouble() : 0;
        if (type == 205) {
            w = number("CDefaultSignDotNoteWidth", 14);
            h = number("CDefaultSignDotNoteHeight", 14);
        }
        if (type >= 201 && type <= 205)
            b = TPDFAnnotationDefaults::read(type, QStringLiteral("lineWidth")).toDouble();
        break;
    }
    }
    // The box is at least as large as the line is wide, so a thick border is not cut off and a
    // size of 0 still leaves room for the stroke.
    w = std::max(w, b);
    h = std::max(h, b);
    // On a page turned by 90 or 270 degrees width and height change places, so the box looks the
    // same to the reader as on an upright page.
    if (page && page->rotation() % 180 != 0)
        std::swap(w, h);
    // Text kinds get their height from the font size instead: 12 gives 14, and no stored size
    // gives 13. This comes after the swap, so page rotation does not affect that height.
    if (type == 3 || type == 200 || type == 206 || type == 207) {
        const double size = userDefaultsCGFloat(QStringLiteral("SKFreeTextNoteFontSize")).value_or(0);
        h = size < 0.001 ? 13 : size + 2;
    }
    return {w, h};
}

void TPDFListView::reloadRadioButtonIndex()
{
    // The flag and a result of 1 are set first, so the early returns below leave a valid answer
    // and no repeated recount.
    m_radioButtonGroupIndexStale = false;
    m_radioButtonGroupIndex = 1;
    const auto document = this->document();
    if (!document || document->pageCount() == 0)
        return;
    // Pages before the first with a widget have no radio button to count and are not loaded.
    const std::optional<uint64_t> first = document->firstPagesWithAnnotationSubtypes({QStringLiteral("Widget")}).front();
    if (!first)
        return;
    int64_t n = 1;
    for (uint64_t index = *first; index < document->pageCount(); ++index) {
        const auto page = document->pageAtIndex(index);
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations()) {
            const auto* button = dynamic_cast<const TPDFButtonWidgetAnnotation*>(annotation.get());
            // The number rises when the field named for the present number turns up: "Group1" and
            // then "Group2" in page order leave 3 as the next one. The comparison is exact, so
            // other names are passed over.
            if (button && button->controlType() == 1 && button->fieldName() == QStringLiteral("Group%1").arg(n))
                ++n;
        }
    }
    m_radioButtonGroupIndex = n;
}

int64_t TPDFListView::radioButtonGroupIndex() const
{
    // The count is made on first use after setAnnotationType() marked it stale. The cast lets this
    // const getter refresh its cached value.
    if (m_radioButtonGroupIndexStale)
        const_cast<TPDFListView*>(this)->reloadRadioButtonIndex();
    return m_radioButtonGroupIndex;
}

bool TPDFListView::allowsNotes() const
{
    const auto document = this->document();
    return document && !document->isLocked() && document->allowsCommenting();
}

bool TPDFListView::insertPage(const QSizeF& size, int64_t index, bool ownerLimit, bool ownerAlert)
{
    const auto document = this->document();
    // The permission is checked only when the caller asks for it. A missing document passes this
    // test and is caught by the next one.
    if (ownerLimit && document && !document->allowsDocumentAssembly()) {
        if (ownerAlert && m_alertPresenter) {
            const auto presenter = m_alertPresenter;
            const QString message = appLocalizedString(QStringLiteral("This is a secured document. Editing is not permitted."));
            // Queued, so the method returns false before a message box can block it. The presenter
            // and the text are captured by value, because they are used after this call has ended.
            QMetaObject::invokeMethod(this, [presenter, message] { presenter(message); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (!document || index < 0)
        return false;
    return document->insertPage(size, uint64_t(index));
}

// --- stacking order ---

void TPDFListView::moveAnnotationOnPage(const std::shared_ptr<TPDFPage>& page,
                                        const std::shared_ptr<TPDFAnnotation>& annotation, int64_t newIndex)
{
    if (!page || !annotation)
        return;
    // A negative index means the annotation is not on this page. Past this check the page is known
    // to have a list, which the size test below depends on.
    const int64_t index = page->getHierarchyIndexWithAnnotation(annotation);
    if (index < 0 || newIndex < 0)
        return;
    QPointer<TPDFListView> self(this);
    // The undo calls this method with the former index, which in turn registers the present one as
    // the redo.
    undoManager().registerUndo(this, [self, page, annotation, index] {
        if (self)
            self->moveAnnotationOnPage(page, annotation, index);
    });
    // The last valid index is the size less one. Bringing the frontmost annotation further forward
    // asks for an index equal to the size, and the order stays as it is.
    if (newIndex < int64_t(page->annotations()->size()) && page->moveAnnotation(annotation, newIndex))
        setNeedsDisplayAnnotationViewForPage(page);
}

// The end of the list is the front, so forward is one index up. For an annotation not on the page
// the lookup gives -1, and moveAnnotationOnPage() rejects it by its own lookup.
void TPDFListView::bringAnnotationForward(const std::shared_ptr<TPDFAnnotation>& annotation,
                                          const std::shared_ptr<TPDFPage>& page)
{
    if (page)
        moveAnnotationOnPage(page, annotation, page->getHierarchyIndexWithAnnotation(annotation) + 1);
}

// For the rearmost annotation the new index is -1, which moveAnnotationOnPage() turns down before
// registering anything.
void TPDFListView::sendAnnotationBackward(const std::shared_ptr<TPDFAnnotation>& annotation,
                                          const std::shared_ptr<TPDFPage>& page)
{
    if (page)
        moveAnnotationOnPage(page, annotation, page->getHierarchyIndexWithAnnotation(annotation) - 1);
}

void TPDFListView::bringAnnotationFront(const std::shared_ptr<TPDFAnnotation>& annotation,
                                        const std::shared_ptr<TPDFPage>& page)
{
    if (page && page->annotations())
        moveAnnotationOnPage(page, annotation, int64_t(page->annotations()->size()) - 1);
}

void TPDFListView::sendAnnotationBack(const std::shared_ptr<TPDFAnnotation>& annotation,
                                      const std::shared_ptr<TPDFPage>& page)
{
    moveAnnotationOnPage(page, annotation, 0);
}

// --- creating by type ---

QRectF TPDFListView::fitRectInsideRect(const QRectF& rect, const QRectF& boundary)
{
    // The size is cut to the boundary first, which keeps the upper limit of each clamp at or above
    // the lower one, as std::clamp requires. In a 612 by 792 boundary at the origin, a 50 by 50
    // rectangle at x 600 moves to x 562.
    const double w = std::min(rect.width(), boundary.width()), h = std::min(rect.height(), boundary.height());
    const double x = std::clamp(rect.x(), boundary.x(), boundary.x() + boundary.width() - w);
    const double y = std::clamp(rect.y(), boundary.y(), boundary.y() + boundary.height() - h);
    return {x, y, w, h};
}

std::shared_ptr<TPDFAnnotation> TPDFListView::addAnnotationWithType(int64_t type,
                                                                    const std::shared_ptr<TPDFSelection>& selection,
                                                                    const std::shared_ptr<TPDFPage>& page, QRectF r)
{
    // Makes an annotation of a given type from a selection or a rectangle and adds it to the page.
    // Markup and redaction go their own ways and return early; the remaining kinds get a rectangle
    // worked out, are made by type, receive the selected text and go through addAnnotation(). Null
    // means nothing was added by this path.
    const auto document = this->document();
    if (!page || !document)
        return nullptr;
    const std::optional<QString> text =
        selection ? std::optional<QString>(PDFListViewCleanedString(*selection)) : std::nullopt;
    if (type >= kCAnnotationTypeHighlight && type <= kCAnnotationTypeStrikeOut) {
        // Markup covers text, so without a selection there is nothing to mark; the beep tells the
        // user.
        if (!selection) {
            QApplication::beep();
            return nullptr;
        }
        auto markup = addPDFSelection(selection, type);
        if (!markup)
            return nullptr;
        markup->setContents(text.value_or(QString()));
        if (text && !text->isEmpty())
            markup->setString(*text);
        addAnnotation(markup, page);
        return markup;
    }
    if (type == kCAnnotationTypeRedact) {
        // Marks over the selection's lines, added to its page by the redaction operations.
        if (!m_isRedactWhite)
            return addRedactPDFSelection(selection);
        auto mark = addWhiteRedactPDFSelection(selection);
        if (mark)
            TPDFRedactAnnotationExtension::setIsWhiteType(*mark, QStringLiteral("1"));
        return mark;
    }
    // Measured before r is adjusted below, because a note's rectangle is given its default size
    // there and a bare click could no longer be recognised afterwards.
    const QSizeF size0 = selection ? selection->boundsForPage(page).size() : r.size();
    const bool isPoint = size0.isNull() || (size0.width() == 0 && size0.height() == 0);
    const QSizeF d = defaultSizeWithAnnotationType(type, page);
    const QRectF pageBounds = page->boundsForBox(displayBox());
    if (type >= 4 && type <= 7)
        r = fitRectInsideRect(r, pageBounds);
    if (type == kCAnnotationTypeNote)
        r = fitRectInsideRect(QRectF(r.topLeft(), d), pageBounds);
    // A click without a drag centres the default size on the point: type 6, at 156 by 156, clicked
    // at (300, 400) becomes (222, 322, 156, 156).
    if (isPoint)
        r = QRectF(r.x() - d.width() / 2, r.y() - d.height() / 2, d.width(), d.height());

    std::shared_ptr<TPDFAnnotation> annotation;
    // A kind made by its extension's own initialiser (lines, measurements and links, whose
    // defaults depend on the tool or the page), else by the generic one.
    const auto make = [&](auto kind) {
        using Kind = typename decltype(kind)::element_type;
        // The null pointers passed in below carry a type and no object: they select the generic
        // initialiser for that kind. An object already made is used as it is.
        auto made = kind ? kind : TPDFAnnotationExtension::initWithPDFListViewNoteWith<Kind>(document);
        if (made) {
            made->setBounds(r);
            made->setBounds(r);
        }
        return std::shared_ptr<TPDFAnnotation>(made);
    };
    // Where a line starts and ends on the page as turned: from the corner the user sees at
    // bottom left to the one at top right.
    const auto lineEnds = [&](TPDFAnnotation& line, bool byRotation) {
        // For r = (10, 20, 100, 50) the line runs from (10, 20) to (110, 70) on an upright page,
        // and from (110, 20) to (10, 70) on one turned by 90 degrees. Objects that are not line
        // annotations are left alone.
        const double minX = r.x(), minY = r.y(), maxX = r.x() + r.width(), maxY = r.y() + r.height();
        QPointF start(minX, minY), end(maxX, maxY);
        if (byRotation) {
            switch (page->rotation()) {
            case 90: start = {maxX, minY}; end = {minX, maxY}; break;
            case 180: start = {maxX, maxY}; end = {minX, minY}; break;
            case 270: start = {minX, maxY}; end = {maxX, minY}; break;
            default: break;
            }
        }
        if (auto* kitLine = dynamic_cast<TPDFLineAnnotation*>(&line)) {
            kitLine->setStartPoint(start);
            kitLine->setEndPoint(end);
        }
    };
    switch (type) {
    case kCAnnotationTypeNote: annotation = make(std::shared_ptr<TPDFTextAnnotation>()); break;
    case kCAnnotationTypeLink: annotation = make(TPDFLinkAnnotationExtension::initWithPDFListViewNoteWith(document, page)); break;
    case kCAnnotationTypeFreeText: annotation = make(std::shared_ptr<TPDFFreeTextAnnotation>()); break;
    case kCAnnotationTypeLine:
    case kCAnnotationTypeArrow:
    case kCAnnotationTypeMeasureDistance:
        // Lines and arrows in their tool's defaults, endings included; a distance in the
        // measurement defaults.
        annotation = make(type == kCAnnotationTypeMeasureDistance
                              ? TPDFLineAnnotationExtension::initWithPDFListViewMeasureWith(document)
                              : TPDFLineAnnotationExtension::initWithPDFListViewNoteWith(document, type));
        // Arrows and distances follow the page rotation; a plain line keeps the unrotated corners.
        if (annotation)
            lineEnds(*annotation, type != kCAnnotationTypeLine);
        break;
    case kCAnnotationTypeSquare: annotation = make(std::shared_ptr<TPDFSquareAnnotation>()); break;
    case kCAnnotationTypeCircle: annotation = make(std::shared_ptr<TPDFCircleAnnotation>()); break;
    case kCAnnotationTypeMeasureRectangle:
    case kCAnnotationTypePolygon:
        // This flag belongs to the shared configuration, not to this view, so it is reset before
        // the polygon is made in case an earlier tool left it on.
        TPDFListViewConfig::defaultManager().isSquareFromPolygon = false;
        annotation = make(TPDFPolygonAnnotationExtension::initWithPDFListViewNoteWith(document, type));
        break;
    case kCAnnotationTypePolyline: annotation = make(TPDFPolylineAnnotationExtension::initWithPDFListViewNoteWith(document)); break;
    case 201:
    case 202:
    case 203:
    case 204:
    case 205:
        // These marks are drawn from their appearance, so it is built after the bounds are set and
        // before the mark is added.
        if (auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type)) {
            mark->setBounds(r);
            mark->updateAppearanceStream();
            annotation = mark;
        }
        break;
    case 200:
    case 206:
    case 207: annotation = CSelfSignAnnotationFreeText::initPDFListViewNoteWithDocument(document, type, QString(), r); break;
    default:
        // Form fields and redactions are made by their own tools.
        return nullptr;
    }
    if (!annotation)
        return nullptr;
    // The text under a shape is not its note: rectangles and ellipses keep their contents empty.
    if (text && !text->isEmpty() && type != kCAnnotationTypeLine && type != kCAnnotationTypeArrow &&
        type != kCAnnotationTypeInk && type != kCAnnotationTypeSquare && type != kCAnnotationTypeCircle)
        annotation->setString(*text);
    // Registers the undo, stamps date and author and tells the owner. It comes after bounds, ends
    // and text are set, so those belong to the addition and are not recorded as later edits.
    addAnnotation(annotation, page);
    // A measurement keeps its scale only once it is on its page.
    if (auto* line = dynamic_cast<TPDFLineAnnotation*>(annotation.get()); line && type == kCAnnotationTypeMeasureDistance)
        TPDFLineAnnotationExtension::updateMeasureInfo(*line);
    return annotation;
}

// --- selections ---

void TPDFListView::setCurrentSelection(const std::shared_ptr<TPDFSelection>& selection)
{
    // With the highlight tool the selection previews the highlight colour. It is coloured before
    // the base class receives it, and the colour's stored opacity is replaced by 0.7.
    if (selection && m_toolMode == 4 && m_annotationType == kCAnnotationTypeHighlight) {
        if (auto color = userDefaultsColor(QStringLiteral("SKHighlightNoteColor"))) {
            color->setAlphaF(0.7f);
            selection->setColor(*color);
        }
    }
    TPDFView::setCurrentSelection(selection);
}

void TPDFListView::setHighlightedSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections)
{
    TPDFView::setHighlightedSelections(selections);
    // Highlighted selections and active annotations are not shown together: setting the former
    // clears the latter, even when the new list is empty.
    if (!activeAnnotations().empty()) {
        updateActiveAnnotations({});
        setNeedsDisplayAnnotationViewForVisiblePages();
    }
}

// --- tool-tip areas ---

void TPDFListView::resetPDFToolTipRects()
{
    // The old areas go first, so a view without a document or window ends up with none instead of
    // outdated ones.
    removePDFToolTipRects();
    if (!document() || !window())
        return;
    const QRectF visible(rect());
    for (const auto& page : visiblePages()) {
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations()) {
            const bool note = is<TPDFTextAnnotation>(*annotation);
            const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(annotation.get());
            // A link gets an area only if it leads somewhere and the tool mode is 0, 1 or 4; text
            // notes get one in every mode.
            const bool linkWithTarget = link && (link->destination() || link->URL()) &&
                                        (m_toolMode == 0 || m_toolMode == 1 || m_toolMode == 4);
            if (!note && !linkWithTarget)
                continue;
            // Areas are in view coordinates and cut to the visible part, so they go out of date on
            // scrolling or zooming and have to be built again.
            const QRectF area = convertRectFromPage(annotation->bounds(), page).intersected(visible);
            if (!area.isEmpty())
                m_toolTipAreas.emplace_back(area, annotation);
        }
    }
}

std::shared_ptr<TPDFAnnotation> TPDFListView::toolTipAnnotationAtPoint(const QPointF& point) const
{
    // Later areas belong to annotations further to the front, so the search runs backwards. If the
    // annotation of a matching area is gone, the search goes on to the one beneath.
    for (auto it = m_toolTipAreas.rbegin(); it != m_toolTipAreas.rend(); ++it)
        if (it->first.contains(point))
            if (auto annotation = it->second.lock())
                return annotation;
    return nullptr;
}

// --- redaction marks on other pages ---

void TPDFListView::redactAddAnnotationPages(const std::vector<int64_t>& pages, const AnnotationList& redactAnnotations)
{
    const auto document = this->document();
    if (pages.empty() || !document)
        return;
    AnnotationList added;
    for (const int64_t number : pages) {
        // Page numbers count from 1, page indexes from 0: number 3 means index 2, and numbers
        // outside the document are skipped.
        if (number < 1 || uint64_t(number) > document->pageCount())
            continue;
        const auto page = document->pageAtIndex(uint64_t(number - 1));
        if (!page)
            continue;
        const QRectF bounds = page->bounds();
        for (const auto& mark : redactAnnotations) {
            // The page that already carries the mark gets no second copy of it.
            if (!mark || mark->page() == page)
                continue;
            // A copy of the mark's dictionary: author, date, quadrilaterals, colours, font and
            // overlay text come along.
            const auto copy = mark->copy();
            // A mark that does not lie wholly within a smaller page is left out there, not cut to
            // fit.
            if (!copy || !bounds.contains(copy->bounds()))
                continue;
            // Added through the page and not through addAnnotation(), so the copies share the one
            // undo step registered at the end.
            page->addAnnotation(copy);
            added.push_back(copy);
        }
        setNeedsDisplayAnnotationViewForPage(page);
    }
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, added, pages, redactAnnotations] {
        if (self)
            self->removeRedactAnnotations(added, pages, redactAnnotations);
    });
}

// Undo of redactAddAnnotationPages(). The page numbers are gathered again from the marks actually
// removed, and a redo makes fresh copies of the original marks on those pages.
void TPDFListView::removeRedactAnnotations(const AnnotationList& marks, const std::vector<int64_t>&,
                                           const AnnotationList& redactAnnotations)
{
    if (marks.empty())
        return;
    std::vector<int64_t> numbers;
    for (const auto& mark : marks) {
        const auto page = mark ? mark->page() : nullptr;
        if (!page)
            continue;
        // Back to counting from 1, as redactAddAnnotationPages() expects.
        const int64_t number = int64_t(page->pageIndexInteger()) + 1;
        page->removeAnnotation(mark);
        setNeedsDisplayAnnotationViewForPage(page);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end())
            numbers.push_back(number);
    }
    QPointer<TPDFListView> self(this);
    undoManager().registerUndo(this, [self, numbers, redactAnnotations] {
        if (self)
            self->redactAddAnnotationPages(numbers, redactAnnotations);
    });
}

// --- the hover hint ---

void TPDFListView::showHUDHint(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // No hint while the note editor is open, since it would cover the text being typed. The owner
    // may also take over hints by answering true below.
    if (!annotation || !window() || !isVisible() || m_noteEditorShown)
        return;
    if (auto owner = pdfListViewDelegate(); owner && owner->PDFListViewShowTipView())
        return;
    const QRectF r = convertRectFromPage(annotation->bounds(), annotation->page());
    if (r.width() == 0 || r.height() == 0)
        return;
    // At most one hint is shown per view, so the former one is closed before its pointer is
    // replaced.
    hidenHUDHint();
    auto* hint = new TPDFListHoverAnnotationViewController(annotation, this);
    hint->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    hint->setAttribute(Qt::WA_DeleteOnClose);
    // The size must be settled before the position is worked out, because centring the hint
    // vertically uses its height.
    hint->adjustSize();
    const QPoint anchor = mapToGlobal(QPointF(r.x() + r.width() + 10, r.center().y()).toPoint());
    hint->move(anchor.x(), anchor.y() - hint->height() / 2);
    hint->show();
    m_hoverPopOver = hint;
}

void TPDFListView::hidenHUDHint()
{
    // Closing also deletes the hint, because it was created with WA_DeleteOnClose; the pointer is
    // therefore dropped right after.
    if (m_hoverPopOver)
        m_hoverPopOver->close();
    m_hoverPopOver = nullptr;
}

// --- finishing click-built annotations ---

void TPDFListView::endMeasureModeAddAnnotation(bool select)
{
    // Completes whichever annotation is being built by clicks. The order is polyline, polygon,
    // square from a polygon, then line, and one call finishes just the first one found. With
    // select the result becomes active if it is still on its page.
    const auto pointCount = [](const TPDFAnnotation& a) -> qsizetype {
        if (const auto* polygon = dynamic_cast<const TPDFPolygonAnnotation*>(&a))
            return polygon->savePoints() ? polygon->savePoints()->size() : 0;
        if (const auto* polyline = dynamic_cast<const TPDFPolylineAnnotation*>(&a))
            return polyline->savePoints() ? polyline->savePoints()->size() : 0;
        return 0;
    };
    const auto onPage = [](const std::shared_ptr<TPDFAnnotation>& a) {
        const auto page = a->page();
        return page && page->getHierarchyIndexWithAnnotation(a) >= 0;
    };
    const auto finish = [&](const std::shared_ptr<TPDFAnnotation>& a, bool tell) {
        if (tell)
            if (auto owner = pdfListViewDelegate())
                owner->PDFListViewAnnotationMeasureInfoChange(this, a);
        // Checks the page because a polygon with too few points has just been removed. In that
        // case, or without select, the active annotations are cleared.
        if (select && onPage(a))
            updateActiveAnnotations({a});
        else
            updateActiveAnnotations({});
    };
    if (const auto polyline = m_clickPolylineAnnotation) {
        // Two points make a polyline. With fewer, the owner gets no measurement message, but the
        // building state is reset all the same.
        const bool enough = pointCount(*polyline) >= 2;
        polyline->setContents(polyline->string().value_or(QString()));
        finish(polyline, enough);
        m_clickPolylineAnnotation.reset();
        m_polylineClickNumber = 0;
    } else if (const auto polygon = m_clickPolygonAnnotation) {
        const bool enough = pointCount(*polygon) >= 3;
        if (!enough) {
            // Fewer than three points enclose no area, so the polygon is taken off its page. This
            // goes through the page directly, so the view registers no step for putting it back.
            if (const auto page = polygon->page())
                page->removeAnnotation(polygon);
        }
        polygon->setContents(polygon->string().value_or(QString()));
        finish(polygon, enough);
        m_clickPolygonAnnotation.reset();
        m_polygonClickNumber = 0;
    } else if (const auto square = m_clickSquareFronPolygonAnnotation) {
        finish(square, true);
        m_clickSquareFronPolygonAnnotation.reset();
    } else if (m_clickLineAnnotation && m_isClickDoubleCreatLine) {
        // Unlike the shapes above, a line finished without select leaves the active annotations as
        // they are.
        if (select && onPage(m_clickLineAnnotation))
            updateActiveAnnotations({m_clickLineAnnotation});
        m_clickLineAnnotation.reset();
        m_isClickDoubleCreatLine = false;
    }
}
