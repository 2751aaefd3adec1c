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
#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"

#include <algorithm>

namespace {

void engineTask(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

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
        engineTask([&] { m_replyType = engineReplyType(annotation); });
    readRotationAndPopup();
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
    engineTask([this] {
        delete m_annotation;
        m_annotation = nullptr;
    });
}

int TPDFAnnotation::engineSubtype() const
{
    int subtype = 0;
    if (m_annotation)
        engineTask([&] { subtype = m_annotation->GetType(); });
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
    engineTask([&] { ok = m_annotation->GetRect(&rect); });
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
    engineTask([&] { ok = m_annotation->GetFlag(&value); });
    return ok ? value : 0;
}

bool TPDFAnnotation::isHidden() const { return (flags() & kFlagHidden) != 0; }

bool TPDFAnnotation::isReadOnly() const { return (flags() & kFlagReadOnly) != 0; }

void TPDFAnnotation::createAppearanceStream()
{
    if (m_annotation)
        engineTask([this] { m_annotation->UpdateAp(0); });
    // The next drawing renders the new appearance.
    setApImage({}, 0);
}

void TPDFAnnotation::onEngine(const std::function<void()>& task) const { engineTask(task); }

void TPDFAnnotation::markDocumentChanged() const
{
    {
        std::lock_guard lock(m_apImageLock);
        m_apImage = QImage();
        m_apImageScale = 0;
    }
    if (auto page = m_page.lock())
        if (auto document = page->document())
            document->setIsNewModified(true);
}

std::optional<QColor> TPDFAnnotation::colorFrom(bool found, const float rgb[3])
{
    if (!found)
        return std::nullopt;
    return QColor::fromRgbF(std::clamp(rgb[0], 0.0f, 1.0f), std::clamp(rgb[1], 0.0f, 1.0f), std::clamp(rgb[2], 0.0f, 1.0f));
}

int64_t TPDFAnnotation::alignmentFromQuadding(int quadding)
{
    return quadding == 1 ? 2 : quadding == 2 ? 1 : 0;
}

int TPDFAnnotation::quaddingFromAlignment(int64_t alignment)
{
    return alignment == 2 ? 1 : alignment == 1 ? 2 : 0;
}

void TPDFAnnotation::setBounds(const QRectF& bounds)
{
    if (!m_annotation)
        return;
    const QRectF r = bounds.normalized();
    _VTQ_RECT rect{float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetRect(rect); });
    if (ok)
        markDocumentChanged();
}

QString TPDFAnnotation::contents() const
{
    std::string text;
    if (m_annotation)
        engineTask([&] { text = m_annotation->GetContentsUTF8(); });
    return QString::fromStdString(text);
}

void TPDFAnnotation::setContents(const QString& contents)
{
    if (!m_annotation)
        return;
    const std::string text = contents.toStdString();
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetContents(text); });
    if (ok)
        markDocumentChanged();
}

double TPDFAnnotation::opacity() const
{
    float value = 1;
    if (m_annotation)
        engineTask([&] { value = m_annotation->GetOpacity(); });
    return value;
}

double TPDFAnnotation::borderWidth() const
{
    float value = 0;
    if (m_annotation)
        engineTask([&] { value = m_annotation->GetBorderWidthValue(); });
    return value;
}

TPDFBorder TPDFAnnotation::border() const
{
    TPDFBorder border;
    if (!m_annotation)
        return border;
    std::vector<float> dash;
    engineTask([&] {
        border.style = m_annotation->GetBorderStyle(&dash);
        border.lineWidth = m_annotation->GetBorderWidthValue();
    });
    if (!dash.empty())
        border.dashPattern = std::vector<double>(dash.begin(), dash.end());
    return border;
}

void TPDFAnnotation::setBorder(const TPDFBorder& border)
{
    if (!m_annotation)
        return;
    std::vector<float> dash;
    if (border.dashPattern)
        dash.assign(border.dashPattern->begin(), border.dashPattern->end());
    int ok = 0;
    engineTask([&] {
        ok = m_annotation->SetBorderStyle(int(border.style), dash) && m_annotation->SetBorderWidth(float(border.lineWidth));
    });
    if (ok)
        markDocumentChanged();
}

void TPDFAnnotation::updateAppearanceStream()
{
    if (!m_annotation)
        return;
    int ok = 0;
    engineTask([&] { ok = m_annotation->UpdateAp(0); });
    if (ok)
        markDocumentChanged();
}
