#include "annotations/TPDFAnnotation.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFMovieAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSoundAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

constexpr int kFlagHidden = 2;
constexpr int kFlagReadOnly = 64;

}  // namespace

TPDFAnnotation::TPDFAnnotation() = default;

TPDFAnnotation::~TPDFAnnotation()
{
    m_page.reset();
    psPDFAnnotationRelease();
}

std::shared_ptr<TPDFAnnotation> TPDFAnnotation::makeForKind(const TPDFAnnotationKind& kind)
{
    switch (kind.subtype) {
    case VTQ_ANNOTATION_TEXT:
        // A reply note lives in its parent's reply list, not on the page's list.
        if (kind.replyType != 0)
            return nullptr;
        return std::make_shared<TPDFTextAnnotation>();
    case VTQ_ANNOTATION_LINK: return std::make_shared<TPDFLinkAnnotation>();
    case VTQ_ANNOTATION_FREETEXT: return std::make_shared<TPDFFreeTextAnnotation>();
    case VTQ_ANNOTATION_LINE: return std::make_shared<TPDFLineAnnotation>();
    case VTQ_ANNOTATION_SQUARE: return std::make_shared<TPDFSquareAnnotation>();
    case VTQ_ANNOTATION_CIRCLE: return std::make_shared<TPDFCircleAnnotation>();
    case VTQ_ANNOTATION_POLYGON: return std::make_shared<TPDFPolygonAnnotation>();
    case VTQ_ANNOTATION_POLYLINE: return std::make_shared<TPDFPolylineAnnotation>();
    case VTQ_ANNOTATION_HIGHLIGHT:
    case VTQ_ANNOTATION_UNDERLINE:
    case VTQ_ANNOTATION_SQUIGGLY:
    case VTQ_ANNOTATION_STRIKEOUT: return std::make_shared<TPDFMarkupAnnotation>();
    case VTQ_ANNOTATION_STAMP:
        if (kind.isStampSignature)
            return std::make_shared<TPDFSignatureAnnotation>();
        return std::make_shared<TPDFStampAnnotation>();
    case VTQ_ANNOTATION_INK: return std::make_shared<TPDFInkAnnotation>();
    case VTQ_ANNOTATION_POPUP: return nullptr;
    case VTQ_ANNOTATION_SOUND: return std::make_shared<TPDFSoundAnnotation>();
    case VTQ_ANNOTATION_MOVIE:
    case VTQ_ANNOTATION_RICHMEDIA: return std::make_shared<TPDFMovieAnnotation>();
    case VTQ_ANNOTATION_WIDGET:
        switch (kind.widgetType) {
        case 0:
        case 1:
        case 2: return std::make_shared<TPDFButtonWidgetAnnotation>();
        case 3: return std::make_shared<TPDFTextWidgetAnnotation>();
        case 4:
        case 5: return std::make_shared<TPDFChoiceWidgetAnnotation>();
        case 6: return std::make_shared<TPDFSignatureWidgetAnnotation>();
        default: return std::make_shared<TPDFWidgetAnnotation>();
        }
    case VTQ_ANNOTATION_REDACT: return std::make_shared<TPDFRedactAnnotation>();
    default: return std::make_shared<TPDFAnnotation>();
    }
}

void TPDFAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    // Classes that draw themselves do not use the appearance stream by default.
    m_isDrawAppearanceStream =
        !(dynamic_cast<TPDFTextAnnotation*>(this) || dynamic_cast<TPDFLinkAnnotation*>(this) ||
          dynamic_cast<TPDFMarkupAnnotation*>(this) || dynamic_cast<TPDFSoundAnnotation*>(this) ||
          dynamic_cast<TPDFSquareAnnotation*>(this) || dynamic_cast<TPDFCircleAnnotation*>(this) ||
          dynamic_cast<TPDFInkAnnotation*>(this));
    m_annotation = annotation;
    m_replyType = 0;
    if (annotation)
        onEngine([&] { m_replyType = engineReplyType(annotation); });
}

int64_t TPDFAnnotation::engineReplyType(const VTQPDFAnnotation* annotation)
{
    if (!annotation || !annotation->IsReplyAnnot())
        return 0;
    if (annotation->IsMarkedStateAnnot())
        return 2;
    if (annotation->IsReviewStateAnnot())
        return 3;
    return 1;
}

void TPDFAnnotation::psPDFAnnotationRelease()
{
    if (!m_annotation)
        return;
    onEngine([this] {
        delete m_annotation;
        m_annotation = nullptr;
    });
}

int TPDFAnnotation::engineSubtype() const
{
    int subtype = 0;
    if (m_annotation)
        onEngine([&] { subtype = m_annotation->GetType(); });
    return subtype;
}

QString TPDFAnnotation::type() const
{
    switch (engineSubtype()) {
    case VTQ_ANNOTATION_TEXT: return QStringLiteral("Note");
    case VTQ_ANNOTATION_LINK: return QStringLiteral("Link");
    case VTQ_ANNOTATION_FREETEXT: return QStringLiteral("FreeText");
    case VTQ_ANNOTATION_LINE: return QStringLiteral("Line");
    case VTQ_ANNOTATION_SQUARE: return QStringLiteral("Square");
    case VTQ_ANNOTATION_CIRCLE: return QStringLiteral("Circle");
    case VTQ_ANNOTATION_POLYGON: return QStringLiteral("Polygon");
    case VTQ_ANNOTATION_POLYLINE: return QStringLiteral("Polyline");
    case VTQ_ANNOTATION_HIGHLIGHT: return QStringLiteral("Highlight");
    case VTQ_ANNOTATION_UNDERLINE: return QStringLiteral("Underline");
    case VTQ_ANNOTATION_SQUIGGLY: return QStringLiteral("Squiggly");
    case VTQ_ANNOTATION_STRIKEOUT: return QStringLiteral("Strikeout");
    case VTQ_ANNOTATION_STAMP: return QStringLiteral("Stamp");
    case VTQ_ANNOTATION_INK: {
        const auto* ink = dynamic_cast<const TPDFInkAnnotation*>(this);
        return ink && ink->inkType() == 1 ? QString() : QStringLiteral("Freehand");
    }
    case VTQ_ANNOTATION_SOUND:
    case VTQ_ANNOTATION_RICHMEDIA: return QStringLiteral("Media");
    case VTQ_ANNOTATION_WIDGET: return QStringLiteral("Widget");
    case VTQ_ANNOTATION_REDACT: return QStringLiteral("Redact");
    default: return {};
    }
}

QRectF TPDFAnnotation::bounds() const
{
    if (!m_annotation)
        return {};
    _VTQ_RECT rect;
    int ok = 0;
    onEngine([&] { ok = m_annotation->GetRect(&rect); });
    if (!ok)
        return {};
    return QRectF(rect.left, rect.bottom, double(rect.right) - rect.left, double(rect.top) - rect.bottom);
}

int TPDFAnnotation::flags() const
{
    if (!m_annotation)
        return 0;
    int value = 0;
    int ok = 0;
    onEngine([&] { ok = m_annotation->GetFlag(&value); });
    return ok ? value : 0;
}

bool TPDFAnnotation::isHidden() const { return (flags() & kFlagHidden) != 0; }

bool TPDFAnnotation::isReadOnly() const { return (flags() & kFlagReadOnly) != 0; }

void TPDFAnnotation::createAppearanceStream()
{
    if (m_annotation)
        onEngine([this] { m_annotation->UpdateAp(0); });
    // The next drawing renders the new appearance.
    setApImage({}, 0);
}
