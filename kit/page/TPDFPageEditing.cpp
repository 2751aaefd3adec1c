// The page's content-editing cycle: its engine edit page, begun, committed, discarded, ended.
#include "page/TPDFPage.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditContentSnapshot.h"
#include "edit/VTQPDFEditPage.h"
#include "page/TPDFPageState.h"
#include "redact/VTQPDFPageStateSnapshot.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QScreen>

#include <limits>

namespace {

// Carries a page through content editing and through rewrites of its content. An edit page is
// built over the engine page, with a snapshot taken beforehand to go back to; ending the edit
// frees it and either keeps the content or restores it and reopens the engine page. Redaction and
// state restore rewrite the content directly, then reopen the page in the same way. Engine objects
// are touched inside synchronous engine-queue tasks, so results come back through captured locals.
// Edit pages are released before the engine page under them is replaced, and m_page can be null
// after a reopening.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The page's place in its document for a new engine page; -1 when it has none.
int indexInDocument(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFPage>& page)
{
    const uint64_t index = document && page ? document->indexForPage(page) : std::numeric_limits<uint64_t>::max();
    // A missing document or page gives the uint64_t maximum, which is above 2147483647 and so
    // becomes -1; the test also keeps the narrowing to int from wrapping.
    return index > uint64_t(std::numeric_limits<int>::max()) ? -1 : int(index);
}

// Engine queue: the page is read again from its document after its content was rewritten; its
// parsed objects, its recorded drawing and the annotations' handles go with the old one.
void reopenEnginePage(VTQPDFPage*& page, const std::shared_ptr<TPDFDocument>& document, int index,
                      std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>>& annotations)
{
    if (!document || !document->document())
        return;
    // The handles are let go while the page they came from still exists; the annotation objects
    // themselves stay in the list.
    if (annotations)
        for (auto& annotation : *annotations)
            annotation->psPDFAnnotationRelease();
    // `page` is the caller's own pointer, so it is null from here until a valid replacement is
    // stored. If the reopening fails it stays null, and callers have to test it again.
    delete page;
    page = nullptr;
    auto* reopened = new VTQPDFPage(document->document(), index);
    if (!reopened->IsValid()) {
        delete reopened;
        return;
    }
    page = reopened;
}

// The edit page asks for the user interface to follow its change, on the engine queue: the
// notification goes out on the main queue, for the page only while it still exists.
void editUpdateUICallback(_VTQ_EDITPAGE_CALLBACK*, int, void* data)
{
    if (!data)
        return;
    // Copied at once, because `data` points into a member of the page: the queued block may run
    // after the page and that member are gone.
    std::weak_ptr<TPDFPage> weak = *static_cast<std::weak_ptr<TPDFPage>*>(data);
    orlo::MainQueue::async([weak] {
        if (auto page = weak.lock())
            orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFPageDidFindSearchChangeNotification),
                                                           page.get());
    });
}

}  // namespace

void TPDFPage::installEditCallback()
{
    // One callback serves every edit page made for this page. They receive its raw address, so it
    // is not rebuilt between edits.
    if (m_editCallback)
        return;
    m_editCallback = std::make_unique<_VTQ_EDITPAGE_CALLBACK>();
    // The callback can carry only a void*, so the weak reference gets a heap object of its own
    // with a stable address; being weak, it does not keep the page alive.
    m_editCallbackPage = std::make_unique<std::weak_ptr<TPDFPage>>(weak_from_this());
    m_editCallback->PEC_UpdateUICallback = editUpdateUICallback;
    m_editCallback->m_data = m_editCallbackPage.get();
}

// Runs on the engine queue with m_page set and the callback already installed. The caller takes
// over the returned edit page and has to store it where editPageRelease finds it.
VTQPDFEditPage* TPDFPage::makeEditPage()
{
    // Taken only when none is held: if editing begins, ends and begins again before
    // takeStateBeforeEditing is called, the state from the first beginning is the one kept.
    if (!m_stateBeforeEditing) {
        auto before = std::make_unique<VTQPDFPageStateSnapshot>(m_page);
        if (before->IsValid())
            m_stateBeforeEditing = std::make_shared<TPDFPageState>(std::move(before));
    }
    auto* editPage = new VTQPDFEditPage(m_page);
    m_page->ParseContent();
    // Recorded after parsing and before BeginEdit, so it holds the content as it was before this
    // edit page could alter it.
    m_contentSnapshot = std::make_unique<VTQPDFEditContentSnapshot>(m_page);
    editPage->BeginEdit(VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath);
    editPage->SetCallBack(m_editCallback.get());
    return editPage;
}

// The edit page is made, kept and read on the engine queue, where the edit drawings also ask
// for one.
void TPDFPage::beginEditing()
{
    bool began = false;
    onEngine([&] {
        if (m_editPage)
            return;
        // Set even when there is no engine page to edit, so the edited flag is still cleared
        // below; a call during a running edit leaves that flag alone.
        began = true;
        installEditCallback();
        if (m_page)
            m_editPage = makeEditPage();
    });
    if (began)
        setIsEdited(false);
}

VTQPDFEditPage* TPDFPage::initEditPage()
{
    VTQPDFEditPage* made = nullptr;
    onEngine([&] {
        if (m_editPage) {
            made = m_editPage;
            return;
        }
        if (!m_page)
            return;
        installEditCallback();
        made = makeEditPage();
        // Only an unrotated page keeps its edit page for reuse. On a rotated one m_editPage stays
        // null, so each call builds another and deletes the one before, and a pointer returned
        // earlier must not be used after the next call.
        if (m_rotation == 0) {
            m_editPage = made;
        } else {
            delete m_unkeptEditPage;
            m_unkeptEditPage = made;
        }
    });
    return made;
}

// The constructor and destructor are defined here because the header only forward-declares the
// snapshot type, and unique_ptr needs the complete type to delete it.
TPDFPageState::TPDFPageState(std::unique_ptr<VTQPDFPageStateSnapshot> snapshot,
                             std::vector<std::shared_ptr<TPDFAnnotation>> annotations)
    : m_snapshot(std::move(snapshot)), m_annotations(std::move(annotations))
{
}

// The snapshot's copies belong to no document: they are dropped on any thread.
TPDFPageState::~TPDFPageState() = default;

// Null does not always mean that nothing happened: it is also returned when the content changed
// but the earlier snapshot was not valid, in which case the page is reloaded and marked all the
// same.
std::shared_ptr<TPDFPageState> TPDFPage::applyRedactions()
{
    const int index = indexInDocument(m_document.lock(), weak_from_this().lock());
    if (!m_page || index < 0)
        return nullptr;
    editPageRelease();
    int changed = 0;
    std::unique_ptr<VTQPDFPageStateSnapshot> before;
    // The list is copied before the rewrite, since reloadAfterRedaction replaces it; the returned
    // state then still holds the objects shown until now.
    std::vector<std::shared_ptr<TPDFAnnotation>> shown = m_annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    onEngine([&] {
        // Tested again inside the task, as work queued ahead of it may have replaced or dropped
        // the engine page since the first test.
        if (!m_page)
            return;
        m_page->ParseContent();
        before = std::make_unique<VTQPDFPageStateSnapshot>(m_page);
        changed = m_page->ApplyRedaction();
        if (!changed || !before->IsValid())
            before.reset();
        // What was drawn and parsed from the old content must not be shown again.
        if (changed)
            reopenEnginePage(m_page, m_document.lock(), index, m_annotations);
    });
    if (!changed)
        return nullptr;
    reloadAfterRedaction();
    markDocumentChanged();
    return before ? std::make_shared<TPDFPageState>(std::move(before), std::move(shown)) : nullptr;
}

std::shared_ptr<TPDFPageState> TPDFPage::currentState()
{
    if (!m_page)
        return nullptr;
    std::unique_ptr<VTQPDFPageStateSnapshot> now;
    onEngine([&] {
        if (!m_page)
            return;
        now = std::make_unique<VTQPDFPageStateSnapshot>(m_page);
        if (!now->IsValid())
            now.reset();
    });
    return now ? std::make_shared<TPDFPageState>(std::move(now), m_annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
               : nullptr;
}

bool TPDFPage::restoreState(const TPDFPageState& state)
{
    const int index = indexInDocument(m_document.lock(), weak_from_this().lock());
    if (!m_page || !state.snapshot() || index < 0)
        return false;
    editPageRelease();
    textPageRelease();
    bool restored = false;
    onEngine([&] {
        if (!m_page || !state.snapshot()->Restore(m_page))
            return;
        restored = true;
        reopenEnginePage(m_page, m_document.lock(), index, m_annotations);
    });
    if (!restored)
        return false;
    // The page may have failed to reopen after a successful restore; the annotations are then left
    // as they are, but the document is still marked changed and the result is true.
    if (m_page)
        setAnnotations(loadAnnotationList(state.annotations()));
    markDocumentChanged();
    return true;
}

void TPDFPage::reloadAfterRedaction()
{
    textPageRelease();
    if (m_page)
        setAnnotations(loadAnnotationList());
}

void TPDFPage::commitEditing()
{
    if (m_editPage)
        onEngine([this] {
            m_editPage->EndEdit();
            m_contentSnapshot = std::make_unique<VTQPDFEditContentSnapshot>(m_page);
        });
    m_isHaveCommitEditing = true;
}

void TPDFPage::discardEditing()
{
    // Ending has to come first: beginEditing does nothing while an edit page is kept.
    endEditing();
    beginEditing();
}

void TPDFPage::editPageRelease()
{
    if (!m_editPage && !m_unkeptEditPage)
        return;
    onEngine([this] {
        delete m_editPage;
        m_editPage = nullptr;
        delete m_unkeptEditPage;
        m_unkeptEditPage = nullptr;
    });
}

// Moving the state out empties the member, so the next edit page made records a fresh one.
std::shared_ptr<TPDFPageState> TPDFPage::takeStateBeforeEditing()
{
    std::shared_ptr<TPDFPageState> taken;
    onEngine([&] { taken = std::move(m_stateBeforeEditing); });
    return taken;
}

void TPDFPage::endEditing()
{
    editPageRelease();
    // Moved into a local so that the member is empty on every way out, including the early return
    // for an unedited page.
    std::unique_ptr<VTQPDFEditContentSnapshot> snapshot = std::move(m_contentSnapshot);
    if (!m_isEdited)
        return;
    textPageRelease();
    setIsEdited(false);
    // After a commit the engine page is kept and only the text page and annotation list are
    // renewed; without one, the content is restored and the page reopened.
    if (m_isHaveCommitEditing) {
        m_isHaveCommitEditing = false;
        if (!m_page)
            return;
    } else {
        if (!m_page)
            return;
        // The content goes back to what the last commit (or the start) wrote, and the page is
        // read again from it; the annotations' handles of the old page go with it.
        auto document = m_document.lock();
        const auto self = weak_from_this().lock();
        const uint64_t index = document && self ? document->indexForPage(self) : std::numeric_limits<uint64_t>::max();
        onEngine([&] {
            // Restoring comes before the old page is deleted, as it works through that page; the
            // new one then reads the restored content.
            if (snapshot)
                snapshot->Restore(m_page);
            if (m_annotations)
                for (auto& annotation : *m_annotations)
                    annotation->psPDFAnnotationRelease();
            delete m_page;
            m_page = nullptr;
            if (!document || !document->document() || index > uint64_t(std::numeric_limits<int>::max()))
                return;
            auto* page = new VTQPDFPage(document->document(), int(index));
            if (!page->IsValid()) {
                delete page;
                return;
            }
            m_page = page;
        });
        forgetBounds();
        if (!m_page)
            return;
    }
    m_annotations = loadAnnotationList();
}

void TPDFPage::drawEditImageWithBox(TPDFDisplayBox box, double scale, const TPDFPageDrawOptions& options,
                                    std::function<void(const QImage&)> handler)
{
    // Without a page the handler is called directly, before this method returns; otherwise it runs
    // later on the main queue.
    if (!m_page) {
        if (handler)
            handler({});
        return;
    }
    m_isCancelDrawImage = false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double s = (screen ? screen->devicePixelRatio() : 1.0) * scale;
    QImage image;
    onEngine([&] {
        if (!m_page)
            return;
        m_page->ParseContent();
        // Parsing can take long, so a cancel that arrived meanwhile is honoured before drawing
        // starts. It is tested again after the drawing, and the handler then still gets a call,
        // with an empty image.
        if (m_isCancelDrawImage)
            return;
        const _VTQ_RECT r = drawBoxRect(box), b = m_page->GetBounds();
        double width = double(r.right) - r.left, height = double(r.top) - r.bottom;
        // A quarter turn swaps the sides: a 612 by 792 box at 90 degrees, with scale 1 on a screen
        // of ratio 2, is drawn 1584 wide and 1224 high.
        if (m_rotation == 90 || m_rotation == 270)
            std::swap(width, height);
        const QTransform matrix = placementMatrix(true, box, m_rotation,
                                                  QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom),
                                                  QRectF(b.left, b.bottom, b.right - b.left, b.top - b.bottom), s, s, 0, 0);
        image = rasterize(width * s, height * s, matrix, options, true);
    });
    if (m_isCancelDrawImage)
        image = QImage();
    if (handler)
        orlo::MainQueue::async([handler = std::move(handler), image = std::move(image)] { handler(image); });
}
