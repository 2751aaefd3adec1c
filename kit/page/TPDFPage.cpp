/*
 * Ties one page of a document to the engine's page object and to the annotation objects read from
 * it. Engine work runs on one queue and is waited for; rotation, bounds and the annotation list
 * are kept in members, so many questions need no second visit. An annotation is added to or
 * removed from the engine's page first, and the list and the observers follow only when that
 * worked. Rectangles lie in page space with y up, and the transforms turn and scale them into a
 * view with y down. The page owns its engine objects, and they are freed together, dependents
 * first.
 */
#include "page/TPDFPage.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "document/TPDFDocument.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/appearance/VTQIconAppearance.h"
#include "core/document/VTQPDFDocument.h"
#include "core/forms/VTQPDFTabOrder.h"
#include "core/forms/VTQPDFWidget.h"
#include "core/forms/VTQPDFWidgetAppearance.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "edit/VTQPDFEditCallback.h"
#include "edit/VTQPDFEditContentSnapshot.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextBlock.h"

#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/pdf/PDFDocument.h"
#include "platform/pdf/PDFPage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <limits>

// Where a removed widget stood in its field and the form, kept for the undo of the removal.
struct TPDFFormPlaces {
    VTQFormPlaces places;
};

namespace {

// Tasks nest here: readAnnotationsOnEngine runs inside one and calls annotationAtIndex, which
// submits more. A submit made on the queue itself therefore has to run at once instead of waiting
// for its turn.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

QRectF toRect(const _VTQ_RECT& r)
{
    // The lower edge goes into y, so in page space QRectF's top() is the lower edge and bottom()
    // the upper one. Left 10, bottom 20, right 110, top 70 gives (10, 20, 100, 50).
    return QRectF(r.left, r.bottom, double(r.right) - r.left, double(r.top) - r.bottom);
}

void post(const char* name, const void* object)
{
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
}

// Minimum edges in, maximum edges out.
bool containsPoint(const QRectF& rect, const QPointF& point)
{
    // Of two boxes that share an edge only one answers for a point on it: a box from 0 to 10
    // contains 0 but not 10.
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top() &&
           point.y() < rect.top() + rect.height();
}

}  // namespace

TPDFPage::TPDFPage() = default;

TPDFPage::~TPDFPage()
{
    // Drawing is cancelled before the wait for the queue, and the wait is left out when there is
    // nothing to free there.
    cancelDrawImage();
    m_document.reset();
    if (m_annotations || m_page || m_textPage || m_editPage || m_unkeptEditPage) {
        // The edit pages and the annotation handles before their page, all on the engine queue.
        onEngine([this] {
            delete m_editPage;
            m_editPage = nullptr;
            delete m_unkeptEditPage;
            m_unkeptEditPage = nullptr;
            // An annotation object may be held elsewhere and outlive the page, so it is told to
            // release here, while the engine's page still exists, and not left to its own
            // destructor.
            if (m_annotations)
                for (auto& annotation : *m_annotations)
                    annotation->psPDFAnnotationRelease();
            dropTextPage();
            delete m_page;
            m_page = nullptr;
        });
    }
}

// The document supplies the page object. A page that the engine could not open is returned too,
// without an engine page; methods that need one check m_page first.
std::shared_ptr<TPDFPage> TPDFPage::create(const std::shared_ptr<TPDFDocument>& document, uint64_t index)
{
    std::shared_ptr<TPDFPage> page = document ? document->pageClass() : std::make_shared<TPDFPage>();
    if (!page)
        return nullptr;
    page->initWithDocument(document, index);
    return page;
}

void TPDFPage::initWithDocument(const std::shared_ptr<TPDFDocument>& document, uint64_t index)
{
    if (!document || index > static_cast<uint64_t>(std::numeric_limits<int>::max()))
        return;
    m_document = document;
    // The page and its annotations in one engine task: a page made while the engine is busy (a
    // thumbnail's, while the first page is drawn) waits for it once, not once for every call.
    std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> read;
    onEngine([&] {
        if (!document->document())
            return;
        auto* page = new VTQPDFPage(document->document(), static_cast<int>(index));
        // An invalid page is deleted within the same task and m_page stays null. The list then
        // stays unset as well, which differs from an empty list on a page without annotations.
        if (!page->IsValid()) {
            delete page;
            return;
        }
        m_page = page;
        // The engine counts quarter turns, this class degrees: 3 becomes 270. A negative answer
        // counts as unturned.
        m_rotation = static_cast<int64_t>(std::max(0, page->GetRotation())) * 90;
        if (!m_annotations)
            read = readAnnotationsOnEngine();
    });
    // Reported after the task, so that observers do not run on the engine queue.
    if (read)
        m_annotations = reportLoaded(*read);
}

std::shared_ptr<orlo::PDFPage> TPDFPage::pdfPage() const
{
    // Taken from the platform's list when first asked for: the list is opened on demand. The
    // look-up waits for the engine queue, so it runs outside the lock; two callers at once find
    // the same page, and the first one kept is the answer.
    {
        const std::lock_guard lock(m_pdfPageLock);
        if (m_pdfPage)
            return m_pdfPage;
    }
    std::shared_ptr<orlo::PDFPage> found;
    auto document = m_document.lock();
    auto platform = document ? document->pdfDocument() : nullptr;
    // pageIndexInteger gives the largest value for a page the engine does not find. The same value
    // stands for a missing platform document, and the page count check below turns it away.
    const uint64_t index = platform ? pageIndexInteger() : std::numeric_limits<uint64_t>::max();
    if (platform && index < static_cast<uint64_t>(platform->pageCount()))
        found = platform->pageAtIndex(static_cast<int64_t>(index));
    const std::lock_guard lock(m_pdfPageLock);
    if (!m_pdfPage)
        m_pdfPage = std::move(found);
    return m_pdfPage;
}

// The page object itself stays. With m_page null, the methods that need the engine's page return
// early from then on, and the annotation objects remain in the list until that is reset.
void TPDFPage::releaseEngineObjects()
{
    cancelDrawImage();
    m_document.reset();
    onEngine([this] {
        delete m_editPage;
        m_editPage = nullptr;
        delete m_unkeptEditPage;
        m_unkeptEditPage = nullptr;
        if (m_annotations)
            for (auto& annotation : *m_annotations)
                annotation->psPDFAnnotationRelease();
        dropTextPage();
        delete m_page;
        m_page = nullptr;
    });
}

// True only for a page that carries no editing state and that nobody else holds, so that dropping
// it loses nothing. One annotation that is not a plain link, or that is held outside the list, is
// enough to keep it.
bool TPDFPage::canBeLetGo() const
{
    if (m_editPage || m_unkeptEditPage || m_isEdited || m_isHaveCommitEditing || m_flagCropBounds ||
        m_contentSnapshot || m_stateBeforeEditing || m_contentUses.load() > 0)
        return false;
    // The document's own reference is the one counted.
    if (weak_from_this().use_count() > 1)
        return false;
    // The list's own reference is the one allowed, and the loop adds none because it goes by
    // reference. typeid asks for the exact class, so an annotation of a class derived from the
    // link counts as something else.
    if (m_annotations)
        for (const auto& annotation : *m_annotations)
            if (!annotation || annotation.use_count() > 1 || typeid(*annotation) != typeid(TPDFLinkAnnotation))
                return false;
    return true;
}

void TPDFPage::letGoOnEngine()
{
    // Has to come before the list is reset, as it walks the list to release each annotation on the
    // queue.
    releaseEngineObjects();
    // Held by nothing else, the annotations go now: their engine objects have gone already.
    m_annotations.reset();
}

void TPDFPage::markDocumentChanged()
{
    // A thumbnail of the page as it was is not shown again.
    setThumbnail(QImage());
    if (auto document = m_document.lock())
        document->setIsNewModified(true);
}

// Asks the engine on each call, since inserting or removing pages shifts the index. The answer is
// 0 without document or engine page, but the largest value when the engine does not find the page
// in the document.
uint64_t TPDFPage::pageIndexInteger() const
{
    auto document = m_document.lock();
    if (!document || !m_page || !document->document())
        return 0;
    int index = -1;
    onEngine([&] {
        // Checked again inside the task: the page may have been released between the first check
        // and the task's turn on the queue.
        if (m_page && document->document())
            index = document->document()->GetPageIndex(m_page);
    });
    return index < 0 ? std::numeric_limits<uint64_t>::max() : static_cast<uint64_t>(index);
}

std::optional<QString> TPDFPage::label() const
{
    auto document = m_document.lock();
    if (!document || !m_page || !document->document())
        return std::nullopt;
    VTQPDFDocument* engine = document->document();
    int index = -1;
    unsigned long size = 0;
    onEngine([&] {
        if (!m_page)
            return;
        index = engine->GetPageIndex(m_page);
        if (index >= 0)
            size = engine->GetPageLabel(index, nullptr, 0);
    });
    // Labels come from the file: an odd or absurd size is no label.
    constexpr unsigned long kLimit = 1ul << 20;
    // The size is in bytes and includes the terminator. The label "iv" has size 6, which makes a
    // buffer of 3 units and a string of 2.
    if (index < 0 || size < 2 || size > kLimit)
        return std::nullopt;
    // Rounded up, so that an odd size would fit too: 7 bytes get 4 units.
    std::vector<char16_t> buffer((size + 1) / 2, u'\0');
    unsigned long filled = 0;
    onEngine([&] {
        if (m_page)
            filled = engine->GetPageLabel(index, buffer.data(), size);
    });
    // Size and text are read in two tasks. If the page went away in between, filled is still 0;
    // any other difference means the text does not match the size asked for.
    if (filled != size)
        return std::nullopt;
    return QString::fromUtf16(buffer.data(), static_cast<qsizetype>(size / 2 - 1));
}

// Makes a page object around an engine copy of the page. Its rotation is read in the same task as
// the copy, and its annotation list is not filled here.
std::shared_ptr<TPDFPage> TPDFPage::copy() const
{
    auto document = m_document.lock();
    if (!document || !m_page || !document->document())
        return nullptr;
    VTQPDFDocument* engine = document->document();
    VTQPDFPage* detached = nullptr;
    int64_t rotation = 0;
    onEngine([&] {
        if (!m_page)
            return;
        const int index = engine->GetPageIndex(m_page);
        if (index >= 0)
            detached = engine->CopyPage(index);
        rotation = static_cast<int64_t>(std::max(0, m_page->GetRotation())) * 90;
    });
    if (!detached)
        return nullptr;
    std::shared_ptr<TPDFPage> page = document->pageClass();
    if (!page) {
        // No page object took over the engine copy, so it is deleted here, on the queue.
        onEngine([&] { delete detached; });
        return nullptr;
    }
    if (auto shown = pdfPage()) {
        auto platform = shown->copy();
        // The platform's copy is set to the rotation the engine gave, so both halves of the new
        // page agree.
        if (platform)
            platform->setRotation(static_cast<int>(rotation));
        page->m_pdfPage = platform;
    }
    page->m_pdfPageBehind = m_pdfPageBehind.load();
    page->m_rotation = rotation;
    page->m_page = detached;
    page->m_document = document;
    return page;
}

// ---------------------------------------------------------------- boxes and rotation

QRectF TPDFPage::boundsForBox(TPDFDisplayBox box) const
{
    if (!m_page)
        return {};
    _VTQ_RECT rect;
    onEngine([&] {
        if (!m_page)
            return;
        if (box >= 0 && box <= 4)
            rect = m_page->GetBoundsForBox(static_cast<VTQPDFDisplayBox>(box));
        // A box the page lacks is its bounds.
        if (rect.right - rect.left == 0 || rect.top - rect.bottom == 0)
            rect = m_page->GetBounds();
    });
    return toRect(rect);
}

void TPDFPage::setBoundsForBox(const QRectF& bounds, TPDFDisplayBox box)
{
    if (!m_page || box < 0 || box > 4)
        return;
    // A rectangle drawn backwards is turned round first: x 100 with width -50 becomes x 50 with
    // width 50. Its top() is then the lower edge, which the engine's rectangle takes second.
    const QRectF r = bounds.normalized();
    const _VTQ_RECT rect{float(r.left()), float(r.top()), float(r.left() + r.width()), float(r.top() + r.height())};
    onEngine([&] {
        if (m_page)
            m_page->SetBoundsForBox(static_cast<VTQPDFDisplayBox>(box), rect);
    });
    // The remembered bounds may no longer fit the new box, and neither may the sizes the document
    // keeps, so both are asked for again.
    forgetBounds();
    if (auto document = m_document.lock())
        document->forgetPageBoundsSizes();
}

QRectF TPDFPage::bounds() const
{
    if (!m_page)
        return {};
    uint64_t changes = 0;
    {
        const std::lock_guard lock(m_boundsLock);
        if (m_knownBounds)
            return *m_knownBounds;
        // The engine is asked outside the lock, so the bounds may change meanwhile. If the count
        // was 4 here and forgetBounds makes it 5, the answer is still returned but not remembered.
        changes = m_boundsChanges;
    }
    _VTQ_RECT rect;
    bool read = false;
    onEngine([&] {
        if (!m_page)
            return;
        rect = m_page->GetBounds();
        // Stays false when the page was released during the wait, so that a rectangle nobody
        // filled is not remembered.
        read = true;
    });
    const QRectF bounds = toRect(rect);
    const std::lock_guard lock(m_boundsLock);
    if (read && changes == m_boundsChanges)
        m_knownBounds = bounds;
    return bounds;
}

void TPDFPage::forgetBounds()
{
    const std::lock_guard lock(m_boundsLock);
    m_knownBounds.reset();
    // Counts up even when nothing was remembered, because a read may be under way that must notice
    // the change.
    ++m_boundsChanges;
}

QSizeF TPDFPage::size() const
{
    if (!m_page)
        return {};
    _VTQ_SIZE size;
    onEngine([&] {
        if (m_page)
            size = m_page->GetSize();
    });
    return {size.width, size.height};
}

void TPDFPage::setRotation(int64_t degrees)
{
    if (!m_page)
        return;
    if (degrees != m_rotation) {
        m_rotation = degrees;
        onEngine([&] {
            // Gives the engine quarter turns from 0 to 3, negative angles included: 450 is 5 and
            // becomes 1, -90 is -1 and becomes 3.
            if (m_page)
                m_page->SetRotation(static_cast<int>((degrees / 90) % 4 + 4) % 4);
        });
        forgetBounds();
        // The platform page gets degrees, cut to a whole quarter turn and below a full one: 450
        // becomes 90. The sign stays, so -90 is passed on as -90.
        if (auto platformPage = pdfPage())
            platformPage->setRotation(static_cast<int>((degrees / 90) * 90 % 360));
    }
    // Runs for an unchanged angle too, so each call on a page with an engine page marks the
    // document.
    markDocumentChanged();
}

// Works the box out on the first call and answers from the member afterwards. That first call also
// makes the annotation list anew, so annotation objects taken from the list before are no longer
// the ones in it.
QRectF TPDFPage::cropBounds()
{
    if (!m_page)
        return {};
    if (m_flagCropBounds)
        return m_cropBounds;
    _VTQ_RECT content;
    // The content box is made of the page's objects, so the content is parsed first.
    onEngine([&] {
        if (!m_page)
            return;
        m_page->ParseContent();
        content = m_page->GetCropBounds();
    });
    // Content may reach beyond the page; only the part inside its bounds counts.
    m_cropBounds = toRect(content).intersected(bounds());
    // From here on cropSize and displayRect answer with the crop box. Before that they fall back
    // to the whole page.
    m_flagCropBounds = true;
    // The content is parsed now; the list is made again over the parsed page.
    m_annotations.reset();
    m_annotations = loadAnnotationList();
    return m_cropBounds;
}

QSizeF TPDFPage::cropSize() const
{
    if (!m_flagCropBounds)
        return size();
    // On its side the page shows width and height exchanged: a crop box of 100 by 200 gives 200 by
    // 100.
    if (m_rotation == 90 || m_rotation == 270)
        return {m_cropBounds.height(), m_cropBounds.width()};
    return m_cropBounds.size();
}

QRectF TPDFPage::displayRect(TPDFDisplayBox box) const
{
    if (box == kTPDFDisplayBoxContentCrop)
        return m_flagCropBounds ? m_cropBounds : bounds();
    if (box == kTPDFDisplayBoxPageBounds)
        return bounds();
    return boundsForBox(box);
}

// Turns the box clockwise and moves its lower left corner, as shown, to the origin. For 90 degrees
// (x, y) becomes (y - b, r - x): in a box of 100 by 200 at the origin, the upper left corner (0,
// 200) goes to (200, 100), the upper right one.
QTransform TPDFPage::rotatedBoxTransform(const QRectF& box, int64_t rotation)
{
    const double l = box.left(), b = box.top(), r = box.left() + box.width(), t = box.top() + box.height();
    // QTransform(m11, m12, m21, m22, dx, dy) maps (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    switch (rotation) {
    case 0: return QTransform(1, 0, 0, 1, -l, -b);
    case 90: return QTransform(0, -1, 1, 0, -b, r);
    case 180: return QTransform(-1, 0, 0, -1, r, t);
    case 270: return QTransform(0, 1, -1, 0, t, -l);
    // Any other angle gives the identity, so callers pass one of the four above.
    default: return {};
    }
}

QTransform TPDFPage::boxInRectTransform(const QRectF& box, int64_t rotation, const QRectF& rect)
{
    float w = static_cast<float>(box.width());
    float h = static_cast<float>(box.height());
    // A box without width or height would mean dividing by zero, so it gets the identity.
    if (w == 0 || h == 0)
        return {};
    const QTransform rotate = rotatedBoxTransform(box, rotation);
    // After a quarter turn the box is as wide as it was high, and the scale must fit the turned
    // box.
    if (rotation == 90 || rotation == 270)
        std::swap(w, h);
    const float minX = static_cast<float>(rect.x()), maxX = static_cast<float>(rect.x() + rect.width());
    const float minY = static_cast<float>(rect.y()), maxY = static_cast<float>(rect.y() + rect.height());
    const double sx = (maxX - minX) / w;
    // Negative on purpose, because page space has y up and the rectangle y down. A box of 100 by
    // 200 in the rectangle (10, 20, 50, 100) gets the scales 0.5 and -0.5 and the shift (10, 120):
    // (0, 0) lands at (10, 120) and (0, 200) at (10, 20).
    const double sy = (minY - maxY) / h;
    const QTransform scale(sx, 0, 0, sy, rect.x(), rect.y() + rect.height());
    return rotate * scale;  // rotation first, then the scale into the rectangle
}

QTransform TPDFPage::transformForBox(TPDFDisplayBox box) const
{
    if (!m_page)
        return {};
    return rotatedBoxTransform(displayRect(box), m_rotation);
}

QTransform TPDFPage::transformForBox(TPDFDisplayBox box, const QRectF& rect) const
{
    if (!m_page)
        return {};
    return boxInRectTransform(displayRect(box), m_rotation, rect);
}

QPointF TPDFPage::convertPointFromPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const
{
    return transformForBox(box, rect).map(point);
}

QRectF TPDFPage::convertRectFromPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const
{
    // mapRect returns the upright rectangle around the result, so the flip of y leaves no negative
    // height.
    return transformForBox(box, rect).mapRect(bounds);
}

namespace {
QTransform inverseOrSame(const QTransform& transform)
{
    // A rectangle without width or height makes a scale of 0, which cannot be undone. The forward
    // transform is then used as it stands, so the callers still get an answer.
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    return invertible ? inverse : transform;
}
}  // namespace

QPointF TPDFPage::convertPointToPage(const QPointF& point, const QRectF& rect, TPDFDisplayBox box) const
{
    return inverseOrSame(transformForBox(box, rect)).map(point);
}

QRectF TPDFPage::convertRectToPage(const QRectF& bounds, const QRectF& rect, TPDFDisplayBox box) const
{
    return inverseOrSame(transformForBox(box, rect)).mapRect(bounds);
}

// ---------------------------------------------------------------- annotations

std::shared_ptr<TPDFAnnotation> TPDFPage::annotationAtIndex(int64_t index, const std::shared_ptr<TPDFAnnotation>& reuse)
{
    if (!m_page || index < 0 || index > std::numeric_limits<int>::max())
        return nullptr;
    // Owned here until initWithAnnotation takes it, so the way out in between, for a kind without
    // a class, deletes it on the queue.
    VTQPDFAnnotation* engine = nullptr;
    TPDFAnnotationKind kind;
    onEngine([&] {
        // Widgets come as the engine's widget objects, which also know their form.
        engine = VTQPDFAnnotation::LoadAnnotation(m_page, static_cast<int>(index));
        if (!engine)
            return;
        kind.subtype = engine->GetType();
        kind.replyType = TPDFAnnotation::engineReplyType(engine);
    });
    // Only a stamp is asked whether it is a signature, and only a widget for its type; makeForKind
    // uses the answers to choose the class.
    if (engine && kind.subtype == VTQ_ANNOTATION_STAMP)
        onEngine([&] { kind.isStampSignature = engine->IsStampSignature() != 0; });
    if (engine && kind.subtype == VTQ_ANNOTATION_WIDGET)
        onEngine([&] { kind.widgetType = engine->GetWidgetType(); });
    if (!engine)
        return nullptr;
    std::shared_ptr<TPDFAnnotation> annotation = TPDFAnnotation::makeForKind(kind);
    if (!annotation) {
        onEngine([&] { delete engine; });
        return nullptr;
    }
    // A former object is taken again only if it no longer has an engine annotation and is of
    // exactly the class needed. Whoever holds it then sees the annotation that was just read.
    if (reuse && !reuse->annotation() && typeid(*reuse) == typeid(*annotation))
        annotation = reuse;
    annotation->initWithAnnotation(engine);
    if (auto* button = dynamic_cast<TPDFButtonWidgetAnnotation*>(annotation.get()))
        button->reloadActionFromDocument(document());
    // shared_from_this needs a page that a shared pointer already owns, so annotations cannot be
    // read from a constructor.
    annotation->setPage(shared_from_this());
    return annotation;
}

namespace {
// One count for each thread: silencing a load on one thread leaves notifications from loads on
// others alone. A count, not a flag, lets these objects nest, as the end of an inner one keeps the
// outer in force.
thread_local int t_silentAnnotationLoads = 0;
}  // namespace

TPDFPage::SilentAnnotationLoad::SilentAnnotationLoad() { ++t_silentAnnotationLoads; }
TPDFPage::SilentAnnotationLoad::~SilentAnnotationLoad() { --t_silentAnnotationLoads; }
bool TPDFPage::SilentAnnotationLoad::active() { return t_silentAnnotationLoads > 0; }

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFPage::loadAnnotationList(const std::vector<std::shared_ptr<TPDFAnnotation>>& kept)
{
    if (!m_page)
        return {};
    std::vector<std::shared_ptr<TPDFAnnotation>> read;
    // Only the reading runs in the task; reporting follows on the calling thread, where the silent
    // count of that thread applies.
    onEngine([&] { read = readAnnotationsOnEngine(kept); });
    return reportLoaded(read);
}

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFPage::readAnnotationsOnEngine(const std::vector<std::shared_ptr<TPDFAnnotation>>& kept)
{
    std::vector<std::shared_ptr<TPDFAnnotation>> read;
    const int count = m_page ? m_page->GetAnnotCount() : 0;
    // Entries without an object (pop-ups) take none of the kept; the first entry of another
    // kind than its object ends the reuse.
    auto next = kept.begin();
    for (int i = 0; i < count; ++i) {
        read.push_back(annotationAtIndex(i, next != kept.end() ? *next : nullptr));
        if (next == kept.end() || !read.back())
            continue;
        // With a note, a pop-up and a link on the page and the former note and link in kept, the
        // note takes the first, the pop-up gives null and leaves the second waiting, and the link
        // takes it. A mismatch jumps to the end, so later entries get new objects.
        next = read.back() == *next ? next + 1 : kept.end();
    }
    // Fields whose value has no appearance, and stamps, attachments and notes that only name
    // their icon, are drawn as other readers draw them, from the first load of the page on;
    // that is no edit of the document.
    if (!m_appearancesMade) {
        // Set before the work and not reset here, so that later loads of this page object do not
        // go through the annotations again.
        m_appearancesMade = true;
        for (const auto& annotation : read)
            if (VTQPDFAnnotation* engine = annotation ? annotation->annotation() : nullptr) {
                VTQMakeMissingAppearance(*engine);
                VTQMakeIconAppearance(*engine);
            }
    }
    return read;
}

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFPage::reportLoaded(const std::vector<std::shared_ptr<TPDFAnnotation>>& read)
{
    std::vector<std::shared_ptr<TPDFAnnotation>> list;
    // Entries without an object are dropped here, so a position in the list is not the position of
    // the entry in the engine's page.
    for (const auto& annotation : read)
        if (annotation)
            list.push_back(annotation);
    if (SilentAnnotationLoad::active())
        return list;
    // Observers are GUI objects: a load on another thread (a search making the page it shows a
    // hit on) tells them on the main queue, the annotations held until then.
    if (QCoreApplication::instance() && !orlo::MainQueue::isMainThread()) {
        orlo::MainQueue::async([read] {
            for (const auto& annotation : read)
                post(TPDFPageDidLoadAnnotationNotification, annotation.get());
        });
        return list;
    }
    for (const auto& annotation : read)
        post(TPDFPageDidLoadAnnotationNotification, annotation.get());
    return list;
}

std::vector<std::shared_ptr<TPDFWidgetAnnotation>> TPDFPage::widgetsInTabOrder()
{
    if (!m_annotations)
        reloadAnnotations();
    std::vector<std::shared_ptr<TPDFWidgetAnnotation>> widgets;
    if (!m_annotations)
        return widgets;
    for (const auto& annotation : *m_annotations)
        if (auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation))
            widgets.push_back(widget);
    // If the page names no order by rows or columns, the widgets stay as they stand in the
    // annotation list.
    VTQTabOrder order = VTQ_TAB_ORDER_WIDGETS;
    onEngine([&] {
        if (m_page)
            order = VTQPageTabOrder(m_page);
    });
    // Page space is y up: a box's top edge is its largest y.
    const auto top = [](const std::shared_ptr<TPDFWidgetAnnotation>& w) { return w->bounds().y() + w->bounds().height(); };
    const auto left = [](const std::shared_ptr<TPDFWidgetAnnotation>& w) { return w->bounds().x(); };
    if (order == VTQ_TAB_ORDER_ROWS)
        std::stable_sort(widgets.begin(), widgets.end(), [&](const auto& a, const auto& b) {
            // Higher boxes first, and from left to right at the same height. Tops 700, 700 and 650
            // with lefts 300, 50 and 50 give second, first, third. The heights are compared
            // exactly, so a slightly lower box starts a new row.
            return top(a) != top(b) ? top(a) > top(b) : left(a) < left(b);
        });
    else if (order == VTQ_TAB_ORDER_COLUMNS)
        std::stable_sort(widgets.begin(), widgets.end(), [&](const auto& a, const auto& b) {
            return left(a) != left(b) ? left(a) < left(b) : top(a) > top(b);
        });
    return widgets;
}

void TPDFPage::reloadAnnotations()
{
    if (!m_page)
        return;
    m_annotations = loadAnnotationList();
}

void TPDFPage::addAnnotation(std::shared_ptr<TPDFAnnotation> annotation)
{
    if (!m_page || !annotation || !annotation->annotation())
        return;
    // An annotation already in the list is left alone, so it is not put on the page twice.
    if (m_annotations && std::find(m_annotations->begin(), m_annotations->end(), annotation) != m_annotations->end())
        return;
    int added = 0;
    onEngine([&] { added = annotation->annotation()->AddToPage(m_page); });
    // A refused annotation is neither on the page nor announced as added.
    if (!added)
        return;
    // A widget placed on a page is one of the document's form fields too (a removal took it out
    // of the form's list; a copy was never in it), or filling and signing it would reach nothing.
    if (dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()))
        if (auto* widget = dynamic_cast<VTQPDFWidget*>(annotation->annotation()))
            onEngine([&] { widget->AddToAcroFormFields(); });
    annotation->setPage(shared_from_this());
    // Comes after setPage, so the annotation already knows its page when its appearance is made.
    annotation->createAppearanceStream();
    std::vector<std::shared_ptr<TPDFAnnotation>> list = m_annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    list.push_back(annotation);
    m_annotations = std::move(list);
    markDocumentChanged();
    // On a turned page the annotation turns with it, to stand upright as the page is shown;
    // once: an annotation this page has turned already (a removal undone) stays as it is.
    // Reduced into 0..359 first: 450 is a quarter turn, -90 three.
    if (!annotation->isTurnedWithPage(shared_from_this(), m_rotation)) {
        // On a page turned by 270, an annotation at 180 gives 450 and so 90. With 90 and 30 the
        // sum is 120, no quarter turn, so the annotation keeps its own angle but is still noted as
        // turned with this page.
        const auto sum = static_cast<int64_t>(double(m_rotation) + double(annotation->annotationRotation()));
        const int64_t turn = TPDFAnnotation::reducedDegrees(sum);
        if (turn % 90 == 0)
            annotation->updateAnnotationRotation(turn);
        annotation->setTurnedWithPage(shared_from_this(), m_rotation);
    }
    // Sent last, when the list, the page link and the changed mark are already in place for
    // observers that look.
    post(TPDFPageDidAddAnnotationNotification, annotation.get());
}

// Returns what restoreAnnotation needs to undo the removal: the place in the list, the entries in
// the page and, where there was one, the place in the form. No value means that nothing was
// removed.
std::optional<TPDFPage::AnnotationPlaces> TPDFPage::removeAnnotation(std::shared_ptr<TPDFAnnotation> annotation)
{
    if (!m_page || !annotation || !annotation->annotation())
        return std::nullopt;
    const int64_t listIndex = getHierarchyIndexWithAnnotation(annotation);
    // An annotation outside the list is accepted only if it has a reply type. It leaves the
    // engine's page, but the list stays and no notification is sent.
    if (listIndex < 0 && annotation->replyAnnotationType() == 0)
        return std::nullopt;
    AnnotationPlaces places{listIndex, {}, {}};
    auto form = std::make_shared<TPDFFormPlaces>();
    onEngine([&] { places.entries = annotation->annotation()->RemoveFromPageKeepingPlaces(m_page, &form->places); });
    if (!form->places.empty())
        places.form = std::move(form);
    // Without entries the engine took nothing off the page, so the document is not marked changed.
    if (places.entries.empty())
        return std::nullopt;
    markDocumentChanged();
    if (listIndex >= 0) {
        std::vector<std::shared_ptr<TPDFAnnotation>> list = *m_annotations;
        list.erase(list.begin() + listIndex);
        m_annotations = std::move(list);
        post(TPDFPageDidRemoveAnnotationNotification, annotation.get());
    }
    return places;
}

// Undoes removeAnnotation. Unlike addAnnotation, it makes no new appearance and does not turn the
// annotation, and it refuses one that is already in the list.
bool TPDFPage::restoreAnnotation(std::shared_ptr<TPDFAnnotation> annotation, const AnnotationPlaces& places)
{
    if (!m_page || !annotation || !annotation->annotation() || getHierarchyIndexWithAnnotation(annotation) >= 0)
        return false;
    int back = 0;
    onEngine([&] { back = annotation->annotation()->ReturnToPage(m_page, places.entries); });
    if (!back)
        return false;
    // The removal took a widget out of its field and the form's field list too.
    if (auto* widget = dynamic_cast<VTQPDFWidget*>(annotation->annotation());
        widget && dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()))
        onEngine([&] {
            // The place in the field is there only if the removal recorded one; the form's field
            // list gets the widget in either case.
            if (places.form)
                widget->ReturnToForm(places.form->places);
            widget->AddToAcroFormFields();
        });
    annotation->setPage(shared_from_this());
    markDocumentChanged();
    // An annotation that was not in the list when it was removed goes back to the page only,
    // without a notification.
    if (places.listIndex < 0)
        return true;
    std::vector<std::shared_ptr<TPDFAnnotation>> list = m_annotations.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    // The list may have become shorter since the removal: place 5 in a list of 3 becomes 3, the
    // end.
    list.insert(list.begin() + std::min<int64_t>(places.listIndex, int64_t(list.size())), annotation);
    m_annotations = std::move(list);
    post(TPDFPageDidAddAnnotationNotification, annotation.get());
    return true;
}

// Compares pointers, so another object for the same engine annotation is not found. The result
// counts places in the list here, not entries in the page; -1 means not found.
int64_t TPDFPage::getHierarchyIndexWithAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation) const
{
    if (!m_annotations || !annotation)
        return -1;
    const auto it = std::find(m_annotations->begin(), m_annotations->end(), annotation);
    return it == m_annotations->end() ? -1 : int64_t(it - m_annotations->begin());
}

bool TPDFPage::moveAnnotation(const std::shared_ptr<TPDFAnnotation>& annotation, int64_t index)
{
    const int64_t from = getHierarchyIndexWithAnnotation(annotation);
    if (!m_page || from < 0 || index < 0 || index >= int64_t(m_annotations->size()) || !annotation->annotation())
        return false;
    if (index == from)
        return true;
    // The entry goes where the one now at that place is: just after it when moving up, just
    // before it when moving down; other entries (pop-ups, replies) keep their places.
    const auto& target = (*m_annotations)[size_t(index)];
    int moved = 0;
    onEngine([&] {
        // The engine's position is asked for because its entries include those the list leaves
        // out. With A, a pop-up, B and C on the page, moving A to list place 1 aims at B, the
        // third entry.
        const int at = target->annotation() ? m_page->GetAnnotIndex(target->annotation()) : -1;
        if (at >= 0)
            moved = m_page->MoveAnnotIndex(annotation->annotation(), at);
    });
    if (!moved)
        return false;
    std::vector<std::shared_ptr<TPDFAnnotation>> list = *m_annotations;
    // Taking out first and then inserting at the same index gives the order the engine made: A, B,
    // C with A moved to 1 becomes B, A, C.
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, annotation);
    m_annotations = std::move(list);
    markDocumentChanged();
    return true;
}

std::vector<TPDFPage::RemovedAnnotation> TPDFPage::removeAllAnnotations()
{
    std::vector<RemovedAnnotation> removed;
    if (!m_page || !m_annotations)
        return removed;
    std::vector<std::shared_ptr<TPDFAnnotation>> kept;
    for (const auto& annotation : *m_annotations) {
        const auto* ink = dynamic_cast<const TPDFInkAnnotation*>(annotation.get());
        // Form fields, links, signatures and drawn signatures are not comments: they stay.
        const bool keep = dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()) ||
                          dynamic_cast<const TPDFLinkAnnotation*>(annotation.get()) ||
                          dynamic_cast<const TPDFSignatureAnnotation*>(annotation.get()) ||
                          (ink && ink->inkType() == 1) || !annotation->annotation();
        AnnotationPlaces places;
        if (!keep)
            onEngine([&] { places.entries = annotation->annotation()->RemoveFromPageKeepingPlaces(m_page); });
        // Empty both for an annotation that is to stay and for one the engine did not remove, so
        // either remains in the list.
        if (places.entries.empty()) {
            kept.push_back(annotation);
            continue;
        }
        // Its place in the list as it stood at its own removal: the ones before it are gone.
        places.listIndex = int64_t(kept.size());
        // The places hold if the annotations come back from the last to the first. From link, B,
        // C, link both B and C get place 1; putting back C and then B restores the order.
        removed.push_back({annotation, std::move(places)});
    }
    // A clear-all is a user edit even when every annotation stays.
    markDocumentChanged();
    if (removed.empty())
        return removed;
    // The new list is in place before the first notification, so an observer sees all the removals
    // at once.
    m_annotations = std::move(kept);
    for (const auto& entry : removed)
        post(TPDFPageDidRemoveAnnotationNotification, entry.annotation.get());
    return removed;
}

// Tells whether a tap at the point, in page space, hits the annotation. Read-only fields, and
// read-only signatures unless the configuration shows them, do not answer even when the point lies
// inside them.
bool TPDFPage::annotation(const std::shared_ptr<TPDFAnnotation>& annotation, const QPointF& point)
{
    if (!annotation || annotation->page().get() != this)
        return false;
    if (dynamic_cast<const TPDFWidgetAnnotation*>(annotation.get()) && annotation->isReadOnly())
        return false;
    if (dynamic_cast<const TPDFSignatureAnnotation*>(annotation.get()) && annotation->isReadOnly() &&
        !TPDFKitConfig::sharedInstance().isShowReadOnlySignatureAnnotation)
        return false;
    // A line is judged by its distance from the point and not by its bounds, since a slanting line
    // leaves most of that rectangle empty.
    if (const auto* line = dynamic_cast<const TPDFLineAnnotation*>(annotation.get()))
        return lineContainsPoint(point, line->startPoint(), line->endPoint());
    if (containsPoint(annotation->bounds(), point))
        return true;
    // A highlight's note icon answers for the highlight.
    const auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(annotation.get());
    return markup && markup->markupType() == 0 && markup->popup() && containsPoint(markup->popupRect(), point);
}

bool TPDFPage::addStringBounds(const QRectF& rect, const QString& string, const std::optional<QFont>& font)
{
    if (rect.isEmpty() || !m_page)
        return false;
    const std::string name = font ? font->family().toStdString() : std::string("Helvetica-Oblique");
    const float size = font ? (float)font->pointSizeF() : 10.0f;
    const QByteArray text = string.toUtf8();
    bool written = false;
    onEngine([&] {
        // The content is parsed before the edit page is made over it.
        m_page->ParseContent();
        VTQPDFEditPage edit(m_page);
        edit.BeginEdit(-1);
        // In page space rect.top() is the lower edge, so it takes the second place, where the
        // engine's rectangle has its bottom.
        _VTQ_RECT box {(float)rect.left(), (float)rect.top(), (float)rect.right(), (float)rect.bottom()};
        VTQPDFEditTextArea* area =
            edit.CreateNewTextArea(box, name.c_str(), size, 255, 0, 0, 1, 0, 0, VTQPDFEditTextSection::AlignLeft, 1);
        if (!area)
            return;
        area->InsertText(area->GetBeginCharPlace().place, text.constData(), 1, true);
        // Both ends are asked for after the insertion, so the range covers the new text. It is
        // empty when nothing was inserted, and the method then reports false.
        VTQPDFEditCharRange range(area->GetBeginCharPlace().place, area->GetEndCharPlace().place);
        range.Normalize();
        if (range.isEmpty())
            return;
        // Neither filled nor stroked: the text is there for search and copy only.
        area->SetCharsFontRenderingMode(range, 3, true);
        area->SetAligningSections(range, VTQPDFEditTextSection::AlignDistribute, true);
        edit.EndEdit();
        written = true;
    });
    // The text page was made from the content before this text, so it is let go.
    if (written)
        textPageRelease();
    return written;
}

bool TPDFPage::lineContainsPoint(const QPointF& point, const QPointF& start, const QPointF& end)
{
    // Without length the segment has no direction to lay the band across.
    if (start == end)
        return false;
    // A band 15 units to each side of the segment, ending square with it.
    QPointF across = start.y() == end.y() ? QPointF(0, 1) : QPointF(1, -(end.x() - start.x()) / (end.y() - start.y()));
    // For the segment from (0, 0) to (30, 40) the direction across is (1, -0.75) with length 1.25.
    // Multiplied by 12 it becomes (12, -9), which is 15 units long.
    const double length = std::hypot(across.x(), across.y());
    // A segment that is almost level can make the slope overflow; no band can be built from that,
    // so the point misses.
    if (!std::isfinite(length) || length == 0)
        return false;
    across *= 15.0 / length;
    const QPointF band[4] = {start + across, start - across, end - across, end + across};
    // Counts the sides of the band that a ray from the point to the right crosses; an odd number
    // means inside. For (0, 0) to (100, 0) and the point (50, 10), only the side at x 100 is
    // crossed.
    int crossings = 0;
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = band[i];
        const QPointF& b = band[(i + 1) % 4];
        if (a.y() == b.y())
            continue;
        const double low = std::min(a.y(), b.y());
        const double high = std::max(a.y(), b.y());
        // The lower end of a side belongs to it and the upper end does not, so a ray through a
        // corner where two sides continue upwards counts once.
        if (low > point.y() || high <= point.y())
            continue;
        // The x at which this side reaches the height of the point. Level sides were skipped
        // above, so the divisor is not zero.
        const double x = a.x() + (point.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        if (x > point.x())
            ++crossings;
    }
    return crossings % 2 == 1;
}

std::shared_ptr<TPDFAnnotation> TPDFPage::annotationAtPoint(const QPointF& point)
{
    if (!m_annotations)
        return nullptr;
    // Goes from the end, because later annotations are drawn over earlier ones and the uppermost
    // should answer.
    for (auto it = m_annotations->rbegin(); it != m_annotations->rend(); ++it)
        if (annotation(*it, point))
            return *it;
    return nullptr;
}

std::vector<std::shared_ptr<TPDFAnnotation>> TPDFPage::textWidgets() const
{
    // The bounds are fetched once for each field and sorted along with it, so the comparisons do
    // not ask the annotations again.
    std::vector<std::pair<QRectF, std::shared_ptr<TPDFAnnotation>>> fields;
    if (m_annotations)
        for (const auto& annotation : *m_annotations)
            if (dynamic_cast<const TPDFTextWidgetAnnotation*>(annotation.get()) && !annotation->isReadOnly())
                fields.emplace_back(annotation->bounds(), annotation);
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        // Here top() is the lower edge of the field in page space, so the larger value stands
        // higher on the page and comes first. Fields at the same height go from left to right.
        if (a.first.top() != b.first.top())
            return a.first.top() > b.first.top();
        return a.first.left() < b.first.left();
    });
    std::vector<std::shared_ptr<TPDFAnnotation>> ordered;
    for (auto& field : fields)
        ordered.push_back(field.second);
    return ordered;
}

// Lets code outside the class report a change: the thumbnail is dropped and the document marked,
// as after an edit made here.
void TPDFPage::refreshModifiedState() { markDocumentChanged(); }
