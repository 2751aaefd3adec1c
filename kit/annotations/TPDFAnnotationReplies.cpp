// Pop-up notes, replies and their review and marking states.

#include "annotations/TPDFAnnotation.h"

#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <QImage>

namespace {

// Callers read the locals their task fills as soon as this returns, and their lambdas capture
// those locals by reference, so the task must have run to its end by then.
void engineTask(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The pop-up icon's height for each point of its width.
double popupIconAspect()
{
    // Worked out once, at the first call, and kept for the rest of the run. An image that fails to
    // load or has no width gives 1.0, which also avoids a division by zero. An icon of 40 by 50
    // gives 1.25, so a note 40 wide is 50 high.
    static const double aspect = [] {
        const QImage icon(QStringLiteral(":/kit/popup_note.png"));
        return icon.isNull() || icon.width() == 0 ? 1.0 : double(icon.height()) / icon.width();
    }();
    return aspect;
}

// States past the table read and write as None.
int64_t knownState(int64_t state) { return uint64_t(state) >= 8 ? int64_t(VTQ_STATE_NONE) : state; }

}  // namespace

// Shared by getPopup and createPopup. When the engine hands back no pop-up, the three pop-up
// fields keep the values they had.
void TPDFAnnotation::takePopup(bool create)
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    VTQPDFAnnotation* popup = nullptr;
    engineTask([&] { popup = create ? engine->CreatePopup() : engine->GetPopup(); });
    if (!popup)
        return;
    _VTQ_RECT rect{};
    int open = 0;
    engineTask([&] {
        engine->GetRect(&rect);
        // The open state is the pop-up's own /Open.
        open = popup->GetPopupOpen();
    });
    // The note icon sits in the page's left margin, level with the annotation's lower edge.
    m_popupRect = QRectF(10, double(rect.bottom) - 10, 40, 40 * popupIconAspect());
    m_popup = true;
    m_isPopupOpen = open != 0;
}

void TPDFAnnotation::getPopup() { takePopup(false); }

void TPDFAnnotation::createPopup() { takePopup(true); }

void TPDFAnnotation::removePopup()
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    bool found = false;
    engineTask([&] { found = engine->CreatePopup() != nullptr; });
    int removed = 0;
    if (found)
        engineTask([&] { removed = engine->RemovePopup(); });
    // If the engine has a pop-up but does not remove it, the fields stay as they are and still
    // agree with the engine. If it gives none at all, there is nothing to remove and the fields
    // are cleared all the same.
    if (found && !removed)
        return;
    m_popup = false;
    m_popupRect = QRectF();
    m_isPopupOpen = false;
}

// A caller that already knows the reply's type passes it, and the wrapper is bound with that type;
// otherwise initWithAnnotation sets it up. Callers do not delete an engine reply once they have
// passed it here.
std::shared_ptr<TPDFAnnotation> TPDFAnnotation::wrapReply(VTQPDFAnnotation* reply, const std::shared_ptr<TPDFPage>& page,
                                                          std::optional<int64_t> replyType)
{
    if (!reply)
        return nullptr;
    auto wrapped = std::make_shared<TPDFAnnotation>();
    if (replyType)
        wrapped->bindAnnotation(reply, *replyType);
    else
        wrapped->initWithAnnotation(reply);
    wrapped->setPage(page);
    return wrapped;
}

// Needs an engine annotation, a live page and that page's engine object, else the result is null.
// The page's modified state is refreshed even if the engine made no reply.
std::shared_ptr<TPDFAnnotation> TPDFAnnotation::createReplyAnnotation()
{
    auto page = m_page.lock();
    if (!m_annotation || !page || !page->page())
        return nullptr;
    VTQPDFAnnotation* reply = nullptr;
    engineTask([&] { reply = m_annotation->CreateReplyAnnotation(page->page(), VTQ_ANNOTATION_TEXT); });
    auto wrapped = wrapReply(reply, page);
    page->refreshModifiedState();
    return wrapped;
}

std::shared_ptr<TPDFAnnotation> TPDFAnnotation::createReplyStateAnnotation(int64_t state)
{
    auto page = m_page.lock();
    if (!m_annotation || !page || !page->page())
        return nullptr;
    // Brought into range before the cast to the engine's enum. As an unsigned number -1 is huge,
    // so the single comparison in knownState catches negative states as well as those from 8 up:
    // both 9 and -1 become None.
    const auto wanted = VTQAnnotationState(knownState(state));
    VTQPDFAnnotation* reply = nullptr;
    engineTask([&] { reply = m_annotation->CreateReplyStateAnnotation(page->page(), wanted, VTQ_ANNOTATION_TEXT); });
    auto wrapped = wrapReply(reply, page);
    page->refreshModifiedState();
    return wrapped;
}

// An empty list means the annotation has no replies; nullopt means they could not be read, for
// want of the engine annotation or the page.
std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> TPDFAnnotation::replyAnnotations() const
{
    auto page = m_page.lock();
    if (!m_annotation || !page || !page->page())
        return std::nullopt;
    std::vector<VTQPDFAnnotation*> replies;
    engineTask([&] { replies = m_annotation->GetReplies(page->page()); });
    std::vector<std::shared_ptr<TPDFAnnotation>> wrapped;
    for (VTQPDFAnnotation* reply : replies)
        if (auto annotation = wrapReply(reply, page))
            wrapped.push_back(annotation);
    return wrapped;
}

// The cheap way to look over replies: it makes no wrappers, so the engine's reply objects are
// deleted here, each one after its type and state have been read.
std::optional<std::vector<TPDFAnnotation::ReplyKind>> TPDFAnnotation::replyKinds() const
{
    auto page = m_page.lock();
    if (!m_annotation || !page || !page->page())
        return std::nullopt;
    std::vector<ReplyKind> kinds;
    engineTask([&] {
        for (VTQPDFAnnotation* reply : m_annotation->GetReplies(page->page())) {
            kinds.push_back({engineReplyType(reply), knownState(reply->GetState())});
            delete reply;
        }
    });
    return kinds;
}

// Reads the replies once for two results: kinds has an entry for each reply, in the engine's
// order, while replies has wrappers only for those of the wanted kind.
std::optional<TPDFAnnotation::RepliesOfKind> TPDFAnnotation::repliesOfKind(int64_t kind) const
{
    auto page = m_page.lock();
    if (!m_annotation || !page || !page->page())
        return std::nullopt;
    RepliesOfKind read;
    std::vector<VTQPDFAnnotation*> kept;
    engineTask([&] {
        for (VTQPDFAnnotation* reply : m_annotation->GetReplies(page->page())) {
            const int64_t type = engineReplyType(reply);
            read.kinds.push_back({type, knownState(reply->GetState())});
            // Each engine object goes one of two ways: a match is kept for wrapping below, and the
            // rest are deleted at once, still inside the engine task.
            if (type == kind)
                kept.push_back(reply);
            else
                delete reply;
        }
    });
    // Each kept reply is of the kind asked for: it is not read again.
    for (VTQPDFAnnotation* reply : kept)
        if (auto annotation = wrapReply(reply, page, kind))
            read.replies.push_back(annotation);
    return read;
}

// The result says whether the engine took the state. A state out of range is written as None, not
// refused.
bool TPDFAnnotation::setAnnotState(int64_t state)
{
    if (!m_annotation)
        return false;
    const auto wanted = VTQAnnotationState(knownState(state));
    bool ok = false;
    engineTask([&] { ok = m_annotation->SetState(wanted); });
    if (auto page = m_page.lock())
        page->refreshModifiedState();
    return ok;
}

// Without an engine annotation the answer is None, the same as for an annotation whose state was
// never set.
int64_t TPDFAnnotation::getAnnotState() const
{
    if (!m_annotation)
        return VTQ_STATE_NONE;
    int64_t state = VTQ_STATE_NONE;
    engineTask([&] { state = m_annotation->GetState(); });
    return knownState(state);
}
