#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFBuilderColor.h"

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
#include "document/TPDFTemporaryFolder.h"
#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/forms/VTQPDFFieldState.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

void engineTask(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

constexpr int kFlagHidden = 2;
constexpr int kFlagNoView = 32;
constexpr int kFlagReadOnly = 64;
constexpr int kFlagLocked = 128;

std::vector<unsigned short> utf16Units(const QString& text)
{
    return std::vector<unsigned short>(text.utf16(), text.utf16() + text.size());
}

QVariant colorVariant(const std::optional<QColor>& color) { return color ? QVariant(*color) : QVariant(); }

_VTQ_RECT engineRect(const QRectF& r)
{
    const QRectF n = r.normalized();
    return _VTQ_RECT{float(n.left()), float(n.top()), float(n.right()), float(n.bottom())};
}

QRectF grownBy(const QRectF& r, double d) { return QRectF(r.x() - d, r.y() - d, r.width() + 2 * d, r.height() + 2 * d); }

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

bool TPDFAnnotation::defaultDrawsAppearanceStream() const
{
    // Classes that draw themselves do not use the appearance stream by default.
    return !(dynamic_cast<const TPDFTextAnnotation*>(this) || dynamic_cast<const TPDFLinkAnnotation*>(this) ||
             dynamic_cast<const TPDFMarkupAnnotation*>(this) || dynamic_cast<const TPDFSoundAnnotation*>(this) ||
             dynamic_cast<const TPDFSquareAnnotation*>(this) || dynamic_cast<const TPDFCircleAnnotation*>(this) ||
             dynamic_cast<const TPDFInkAnnotation*>(this));
}

double TPDFAnnotation::defaultBorderWidth() const
{
    return dynamic_cast<const TPDFLineAnnotation*>(this) || dynamic_cast<const TPDFSquareAnnotation*>(this) ||
                   dynamic_cast<const TPDFCircleAnnotation*>(this) || dynamic_cast<const TPDFInkAnnotation*>(this)
               ? 1
               : 0;
}

int TPDFAnnotation::kindForNewAnnotation() const
{
    if (m_newSubtype != 0)
        return m_newSubtype;
    // Most derived first: the widget kinds and the signature stamp derive from others.
    if (dynamic_cast<const TPDFWidgetAnnotation*>(this))
        return VTQ_ANNOTATION_WIDGET;
    if (dynamic_cast<const TPDFTextAnnotation*>(this))
        return VTQ_ANNOTATION_TEXT;
    if (dynamic_cast<const TPDFLinkAnnotation*>(this))
        return VTQ_ANNOTATION_LINK;
    if (dynamic_cast<const TPDFFreeTextAnnotation*>(this))
        return VTQ_ANNOTATION_FREETEXT;
    if (dynamic_cast<const TPDFLineAnnotation*>(this))
        return VTQ_ANNOTATION_LINE;
    if (dynamic_cast<const TPDFSquareAnnotation*>(this))
        return VTQ_ANNOTATION_SQUARE;
    if (dynamic_cast<const TPDFCircleAnnotation*>(this))
        return VTQ_ANNOTATION_CIRCLE;
    if (dynamic_cast<const TPDFPolygonAnnotation*>(this))
        return VTQ_ANNOTATION_POLYGON;
    if (dynamic_cast<const TPDFPolylineAnnotation*>(this))
        return VTQ_ANNOTATION_POLYLINE;
    if (dynamic_cast<const TPDFMarkupAnnotation*>(this))
        return VTQ_ANNOTATION_HIGHLIGHT;
    if (dynamic_cast<const TPDFStampAnnotation*>(this) || dynamic_cast<const TPDFSignatureAnnotation*>(this))
        return VTQ_ANNOTATION_STAMP;
    if (dynamic_cast<const TPDFInkAnnotation*>(this))
        return VTQ_ANNOTATION_INK;
    if (dynamic_cast<const TPDFSoundAnnotation*>(this))
        return VTQ_ANNOTATION_SOUND;
    if (dynamic_cast<const TPDFMovieAnnotation*>(this))
        return VTQ_ANNOTATION_MOVIE;
    if (dynamic_cast<const TPDFRedactAnnotation*>(this))
        return VTQ_ANNOTATION_REDACT;
    return VTQ_ANNOTATION_UNKNOWN;
}

bool TPDFAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!document || !document->document())
        return false;
    m_isDrawAppearanceStream = defaultDrawsAppearanceStream();
    m_borderWidth = defaultBorderWidth();
    m_opacity = 1;
    m_contents.clear();
    m_border.reset();
    m_color.reset();
    m_annotationRotation = 0;
    m_isNoRotate = TPDFKitConfig::sharedInstance().enableAnnotationNoRotate();
    const int kind = kindForNewAnnotation();
    if (kind == VTQ_ANNOTATION_UNKNOWN)
        return true;
    VTQPDFAnnotation* engine = nullptr;
    engineTask([&] { engine = new VTQPDFAnnotation(document->document(), VTQ_ANNOTATION_TYPE(kind)); });
    m_annotation = engine;
    return true;
}

void TPDFAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    int64_t replyType = 0;
    if (annotation)
        engineTask([&] { replyType = engineReplyType(annotation); });
    bindAnnotation(annotation, replyType);
}

void TPDFAnnotation::bindAnnotation(VTQPDFAnnotation* annotation, int64_t replyType)
{
    m_isDrawAppearanceStream = defaultDrawsAppearanceStream();
    m_annotation = annotation;
    m_replyType = replyType;
    readCommonProperties();
    readRotationAndPopup();
}

QString TPDFAnnotation::readContents() const
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return {};
    return TPDFAnnotation::readEngineText([engine](unsigned short* b, int n) { return engine->GetContentsUTF16LE(b, n); });
}

void TPDFAnnotation::readCommonProperties()
{
    m_contents.clear();
    m_borderWidth = defaultBorderWidth();
    m_border.reset();
    m_opacity = 1;
    m_color.reset();
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return;
    m_contents = readContents();
    const bool ink = dynamic_cast<const TPDFInkAnnotation*>(this) != nullptr;
    float width = 0;
    VTQBorderStyle style;
    float opacity = 1;
    float rgb[3] = {0, 0, 0};
    int widthRead = 0, styleRead = 0, opacityRead = 0, colorRead = 0;
    engineTask([&] {
        widthRead = engine->GetBorderWidth(&width);
        styleRead = engine->GetBorderStyle(style);
        opacityRead = engine->GetTransparency(&opacity);
        colorRead = engine->GetRGBColor(&rgb[0], &rgb[1], &rgb[2]);
    });
    if (widthRead)
        m_borderWidth = ink && width < 0.01 ? 1 : width;
    if (styleRead) {
        TPDFBorder border;
        border.style = style.style & 0xff;
        border.lineWidth = style.width;
        border.dashPattern = std::vector<double>(style.dashes.begin(), style.dashes.end());
        m_border = border;
    }
    m_opacity = opacityRead ? opacity : 1.0;
    m_color = colorFrom(colorRead != 0, rgb);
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
    case VTQ_ANNOTATION_LINE: {
        int head = 0, tail = 0;
        engineTask([&] {
            head = m_annotation->GetLineHeadType();
            tail = m_annotation->GetLineTailType();
        });
        // Missing or unknown endings (-1) draw no arrow.
        return head > 0 || tail > 0 ? QStringLiteral("Arrow") : QStringLiteral("Line");
    }
    case VTQ_ANNOTATION_SQUARE: return QStringLiteral("Square");
    case VTQ_ANNOTATION_CIRCLE: return QStringLiteral("Circle");
    case VTQ_ANNOTATION_POLYGON: return QStringLiteral("Polygon");
    case VTQ_ANNOTATION_POLYLINE: return QStringLiteral("Polyline");
    case VTQ_ANNOTATION_HIGHLIGHT: return QStringLiteral("Highlight");
    case VTQ_ANNOTATION_UNDERLINE: return QStringLiteral("Underline");
    case VTQ_ANNOTATION_SQUIGGLY: return QStringLiteral("Squiggly");
    case VTQ_ANNOTATION_STRIKEOUT: return QStringLiteral("Strikeout");
    case VTQ_ANNOTATION_STAMP: {
        bool signature = false;
        int stampType = 0;
        engineTask([&] {
            signature = m_annotation->IsStampSignature() != 0;
            stampType = signature ? 0 : m_annotation->GetStampType();
        });
        if (signature)
            return {};
        return stampType == 2 ? QStringLiteral("Image") : QStringLiteral("Stamp");
    }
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

bool TPDFAnnotation::flagBit(int bit) const { return (flags() & bit) != 0; }

void TPDFAnnotation::setFlagBit(int bit, bool on)
{
    if (!m_annotation)
        return;
    engineTask([&] {
        int value = 0;
        if (m_annotation->GetFlag(&value)) {
            const int wanted = on ? (value | bit) : (value & ~bit);
            if (wanted != value)
                m_annotation->SetFlag(wanted);
        } else if (on) {
            m_annotation->SetFlag(bit);
        }
    });
}

bool TPDFAnnotation::isHidden() const { return (flags() & (kFlagHidden | kFlagNoView)) != 0; }

void TPDFAnnotation::setHidden(bool hidden)
{
    if (hidden) {
        setFlagBit(kFlagNoView, true);
        return;
    }
    // Shown means neither bit: the file's Hidden bit would keep it from view.
    setFlagBit(kFlagNoView, false);
    setFlagBit(kFlagHidden, false);
}

bool TPDFAnnotation::isReadOnly() const { return flagBit(kFlagReadOnly); }

void TPDFAnnotation::setReadOnly(bool readOnly) { setFlagBit(kFlagReadOnly, readOnly); }

bool TPDFAnnotation::isLocked() const { return flagBit(kFlagLocked); }

void TPDFAnnotation::setLocked(bool locked) { setFlagBit(kFlagLocked, locked); }

void TPDFAnnotation::setFlags(int flags)
{
    if (m_annotation)
        engineTask([&] { m_annotation->SetFlag(flags); });
}

void TPDFAnnotation::createAppearanceStream() { updateAppearanceStream(); }

int TPDFAnnotation::rotationCode(int64_t degrees)
{
    const int64_t reduced = reducedDegrees(degrees);
    return reduced % 90 == 0 ? int(reduced / 90) : 0;
}

void TPDFAnnotation::updateAppearanceStream(int64_t degrees)
{
    if (!m_annotation)
        return;
    const int quarterTurns = int(reducedDegrees(degrees) / 90);
    engineTask([&] { m_annotation->UpdateAp(quarterTurns); });
    setApImage({}, 0);
}

bool TPDFAnnotation::hasAppearanceStream() const
{
    if (!m_annotation)
        return false;
    int has = 0;
    engineTask([&] { has = m_annotation->HasAp(); });
    return has != 0;
}

bool TPDFAnnotation::removeAppearanceStream()
{
    if (!m_annotation)
        return false;
    int removed = 0;
    engineTask([&] { removed = m_annotation->RemoveAp(); });
    setApImage({}, 0);
    return removed != 0;
}

int64_t TPDFAnnotation::appearanceStreamRotation() const
{
    if (!m_annotation)
        return 0;
    int quarterTurns = 0;
    engineTask([&] { quarterTurns = m_annotation->GetAPRotation(); });
    return int64_t(quarterTurns) * 90;
}

void TPDFAnnotation::updateAppearanceStreamWithPaths(const QList<QList<QPointF>>& paths, double border,
                                                     const std::optional<QColor>& color)
{
    if (!m_annotation)
        return;
    std::vector<std::vector<_VTQ_POINT>> points;
    for (const auto& path : paths) {
        std::vector<_VTQ_POINT> line;
        for (const QPointF& p : path)
            line.push_back(_VTQ_POINT{float(p.x()), float(p.y())});
        points.push_back(std::move(line));
    }
    BuilderColor stroke(color);
    engineTask([&] { m_annotation->UpdateAPWithInk(points, float(border), stroke.values(), stroke.alpha); });
    setApImage({}, 0);
}

void TPDFAnnotation::updateAppearanceStreamWithRect(const QRectF& rect, double border, const std::optional<QColor>& color,
                                                    const std::optional<QColor>& fill)
{
    if (!m_annotation)
        return;
    BuilderColor stroke(color), inside(fill);
    engineTask([&] {
        m_annotation->UpdateAPWithSquare(engineRect(rect), float(border), stroke.values(), stroke.alpha, inside.values(),
                                         inside.alpha);
    });
    setApImage({}, 0);
}

void TPDFAnnotation::updateAppearanceStreamWithArc(const QRectF& rect, double border, const std::optional<QColor>& color,
                                                   const std::optional<QColor>& fill)
{
    if (!m_annotation)
        return;
    BuilderColor stroke(color), inside(fill);
    engineTask([&] {
        m_annotation->UpdateAPWithEllipse(engineRect(rect), float(border), stroke.values(), stroke.alpha, inside.values(),
                                          inside.alpha);
    });
    setApImage({}, 0);
}

void TPDFAnnotation::updateAppearanceStreamWithImage(const QImage& image, int64_t degrees, const QByteArray& jpeg)
{
    if (!m_annotation || image.isNull())
        return;
    const int quarterTurns = int(reducedDegrees(degrees) / 90);
    // The engine's bitmaps hold straight alpha, so the pixels are handed over unpremultiplied.
    auto pixels =
        image.hasAlphaChannel() ? pixelARGBBytes(image.convertToFormat(QImage::Format_ARGB32)) : std::nullopt;
    if (pixels) {
        VTQBitmap bitmap;
        bitmap.width = pixels->width;
        bitmap.height = pixels->height;
        bitmap.stride = int(pixels->bytesPerRow);
        bitmap.format = VTQPDFBitmap_Argb;
        bitmap.buffer = reinterpret_cast<uint8_t*>(pixels->bytes.data());
        engineTask([&] {
            FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(&bitmap);
            m_annotation->RemoveAp();
            m_annotation->UpdateAPWithBitmap(&bitmap, mask, quarterTurns);
            VTQPDFBitmap_Destroy(mask);
        });
        setApImage({}, 0);
        return;
    }
    // Without alpha the picture goes through a JPEG file of the user's own temporary folder,
    // gone once the engine has read it: the picture's own JPEG bytes where it came with them.
    const QString file = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
    if (file.isEmpty())
        return;
    bool written = false;
    if (jpeg.startsWith("\xFF\xD8\xFF")) {
        QFile out(file);
        written = out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size() && out.flush();
    } else {
        written = image.save(file, "JPEG") && QFileInfo(file).size() > 0;
    }
    if (written) {
        const QByteArray path = nimbraKit_UTF8String(file);
        engineTask([&] {
            m_annotation->RemoveAp();
            m_annotation->UpdateAPWithImage(path.constData(), nullptr, quarterTurns);
        });
        setApImage({}, 0);
    }
    QFile::remove(file);
}

void TPDFAnnotation::updateAppearanceStreamWithImage(const QImage& image)
{
    updateAppearanceStreamWithImage(image, QByteArray());
}

void TPDFAnnotation::updateAppearanceStreamWithImage(const QImage& image, const QByteArray& jpeg)
{
    if (!m_annotation)
        return;
    auto page = m_page.lock();
    VTQPDFPage* enginePage = page ? page->page() : nullptr;
    int quarterTurns = 0;
    if (m_isNoRotate && enginePage)
        engineTask([&] { quarterTurns = std::max(0, enginePage->GetRotation()); });
    updateAppearanceStreamWithImage(image, int64_t(quarterTurns) * 90, jpeg);
}

void TPDFAnnotation::updateAnnotationRotationAppearanceStream()
{
    if (!m_annotation)
        return;
    engineTask([this] { m_annotation->UpdateAp(0); });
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
    const QRectF before = this->bounds();
    QRectF r = bounds;
    if (before.width() <= 0 && before.height() <= 0) {
        // First placement: the stroke goes inside the rectangle, which grows to make room.
        float width = 0;
        int ok = 0;
        engineTask([&] { ok = m_annotation->GetBorderWidth(&width); });
        double grow = defaultBorderWidth();
        if (ok)
            grow = dynamic_cast<const TPDFInkAnnotation*>(this) && width < 0.01 ? 1 : width;
        m_borderWidth = grow;
        if (m_border)
            m_border->lineWidth = grow;
        r = grownBy(r, grow);
    }
    r.setWidth(std::max(r.width(), 2 * m_borderWidth));
    r.setHeight(std::max(r.height(), 2 * m_borderWidth));
    if (dynamic_cast<const TPDFFreeTextAnnotation*>(this)) {
        if (auto page = m_page.lock()) {
            const QRectF inside = page->bounds().adjusted(5, 5, -5, -5);
            const QRectF met = inside.intersected(r);
            // Nothing of it left on the page: it goes to the inset page's corner.
            const QPointF origin = met.isEmpty() ? inside.topLeft() : met.topLeft();
            r = QRectF(origin, QSizeF(std::min(r.width(), inside.width()), std::min(r.height(), inside.height())));
        }
    }
    const _VTQ_RECT rect = engineRect(r);
    engineTask([&] { m_annotation->SetRect(rect); });
    // The source rectangle is what a turned annotation turns about. An ink never turns, and its
    // strokes later set the rectangle themselves, so a source rectangle would only go stale (the
    // pen's first placement wrote one about the origin) and mislead pasting.
    if (m_annotationRotation == 0 && !dynamic_cast<const TPDFInkAnnotation*>(this))
        setSaveSourceRect(bounds);
    markDocumentChanged();
    reportChange(QStringLiteral("bounds"), before, this->bounds());
}

void TPDFAnnotation::setContents(const QString& contents)
{
    if (!m_annotation)
        return;
    std::vector<unsigned short> units = utf16Units(contents);
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetContentsUTF16LE(units.data(), int(units.size())); });
    if (!ok)
        return;
    const QString before = m_contents;
    m_contents = contents.isNull() ? QString(QLatin1String("")) : contents;
    markDocumentChanged();
    reportChange(QStringLiteral("contents"), before, m_contents);
}

void TPDFAnnotation::setBorderWidth(double width)
{
    if (!m_annotation)
        return;
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetBorderWidth(float(width)); });
    if (!ok)
        return;
    const double before = m_borderWidth;
    const double d = width - before;
    m_borderWidth = width;
    if (m_border)
        m_border->lineWidth = width;
    if (!dynamic_cast<const TPDFRedactAnnotation*>(this) && d != 0)
        setBounds(grownBy(this->bounds(), d));
    updateAppearanceStream();
    reportChange(QStringLiteral("borderWidth"), before, m_borderWidth);
}

void TPDFAnnotation::setBorder(const TPDFBorder& border)
{
    if (!m_annotation)
        return;
    VTQBorderStyle style;
    style.style = int(border.style);
    style.width = float(border.lineWidth);
    if (border.dashPattern) {
        // A single length means equal dashes and gaps.
        if (border.dashPattern->size() == 1)
            style.dashes = {float(border.dashPattern->front()), float(border.dashPattern->front())};
        else
            style.dashes.assign(border.dashPattern->begin(), border.dashPattern->end());
    }
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetBorderStyle(style); });
    if (!ok)
        return;
    const QVariant before = m_border ? QVariant::fromValue(*m_border) : QVariant();
    const double widthBefore = m_borderWidth;
    const double d = border.lineWidth - m_borderWidth;
    m_border = border;
    m_borderWidth = border.lineWidth;
    const QRectF now = this->bounds();
    if ((now.width() != 0 || now.height() != 0) && d != 0)
        setBounds(grownBy(now, d));
    updateAppearanceStream();
    reportChange(QStringLiteral("border"), before, QVariant::fromValue(border));
    reportChange(QStringLiteral("borderWidth"), widthBefore, m_borderWidth);
}

void TPDFAnnotation::setOpacity(double opacity)
{
    if (!m_annotation)
        return;
    int ok = 0;
    engineTask([&] { ok = m_annotation->SetTransparency(float(opacity)); });
    if (!ok)
        return;
    const double before = m_opacity;
    m_opacity = opacity;
    updateAppearanceStream();
    reportChange(QStringLiteral("opacity"), before, m_opacity);
}

void TPDFAnnotation::setColor(const std::optional<QColor>& color)
{
    if (!m_annotation)
        return;
    std::optional<QColor> stored;
    if (color) {
        const QColor rgb = color->toRgb();
        if (rgb.alphaF() >= 0.01)
            stored = QColor::fromRgbF(rgb.redF(), rgb.greenF(), rgb.blueF());
    }
    int ok = 0;
    engineTask([&] {
        ok = stored ? m_annotation->SetRGBColor(float(stored->redF()), float(stored->greenF()), float(stored->blueF()))
                    : m_annotation->ClearRGBColor();
    });
    if (!ok)
        return;
    const std::optional<QColor> before = m_color;
    m_color = stored;
    updateAppearanceStream();
    reportChange(QStringLiteral("color"), colorVariant(before), colorVariant(m_color));
}

bool TPDFAnnotation::removeColor()
{
    if (!m_annotation)
        return false;
    int ok = 0;
    engineTask([&] { ok = m_annotation->ClearRGBColor(); });
    if (!ok)
        return false;
    const std::optional<QColor> before = m_color;
    m_color.reset();
    updateAppearanceStream();
    reportChange(QStringLiteral("color"), colorVariant(before), QVariant());
    return true;
}

QString TPDFAnnotation::userName() const
{
    VTQPDFAnnotation* engine = m_annotation;
    if (!engine)
        return {};
    return TPDFAnnotation::readEngineText([engine](unsigned short* b, int n) { return engine->GetTitleUTF16LE(b, n); });
}

void TPDFAnnotation::setUserName(const QString& name)
{
    if (!m_annotation)
        return;
    const QString before = userName();
    std::vector<unsigned short> units = utf16Units(name);
    engineTask([&] { m_annotation->SetTitleUTF16LE(units.data(), int(units.size())); });
    reportChange(QStringLiteral("userName"), before, userName());
}

void TPDFAnnotation::reportChange(const QString& key, const QVariant& oldValue, const QVariant& newValue)
{
    if (m_changeHook && oldValue != newValue)
        m_changeHook(*this, key, oldValue, newValue);
}

QVariant TPDFAnnotation::value(const QString& key) const
{
    if (key == QLatin1String("bounds"))
        return bounds();
    if (key == QLatin1String("contents"))
        return m_contents;
    if (key == QLatin1String("borderWidth"))
        return m_borderWidth;
    if (key == QLatin1String("border"))
        return m_border ? QVariant::fromValue(*m_border) : QVariant();
    if (key == QLatin1String("opacity"))
        return m_opacity;
    if (key == QLatin1String("color"))
        return colorVariant(m_color);
    if (key == QLatin1String("userName"))
        return userName();
    return {};
}

bool TPDFAnnotation::setValue(const QString& key, const QVariant& value)
{
    if (key == QLatin1String("bounds"))
        setBounds(value.toRectF());
    else if (key == QLatin1String("contents"))
        setContents(value.toString());
    else if (key == QLatin1String("borderWidth"))
        setBorderWidth(value.toDouble());
    else if (key == QLatin1String("border")) {
        if (!value.canConvert<TPDFBorder>())
            return false;
        setBorder(value.value<TPDFBorder>());
    } else if (key == QLatin1String("opacity"))
        setOpacity(value.toDouble());
    else if (key == QLatin1String("color"))
        setColor(value.isValid() ? std::optional<QColor>(value.value<QColor>()) : std::nullopt);
    else if (key == QLatin1String("userName"))
        setUserName(value.toString());
    else
        return false;
    return true;
}

std::shared_ptr<TPDFAnnotation> TPDFAnnotation::copy() const
{
    if (!m_annotation)
        return nullptr;
    TPDFAnnotationKind kind;
    engineTask([&] {
        kind.subtype = m_annotation->GetType();
        kind.isStampSignature = m_annotation->IsStampSignature() != 0;
        kind.widgetType = kind.subtype == VTQ_ANNOTATION_WIDGET ? m_annotation->GetWidgetType() : 255;
    });
    auto copy = makeForKind(kind);
    if (!copy)
        copy = std::make_shared<TPDFAnnotation>();
    copy->genericPropertiesWithAnnotation(*this);
    return copy;
}

void TPDFAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    if (!source.m_annotation)
        return;
    m_annotation = makeEngineCopy(source);
    m_isDrawAppearanceStream = source.m_isDrawAppearanceStream;
    // The copied dictionary already holds the source's rectangle with its border inside: taking
    // over the width first keeps the border setters from growing it again.
    m_borderWidth = source.m_borderWidth;
    setContents(source.m_contents);
    setBorderWidth(source.m_borderWidth);
    if (source.m_border)
        setBorder(*source.m_border);
    setOpacity(source.m_opacity);
    setColor(source.m_color);
    readRotationAndPopup();
    m_annotationRotation = 0;
}

QString TPDFAnnotation::readEngineText(const std::function<int(unsigned short*, int)>& read)
{
    // The getters tell the bytes they need (the terminator counted) and fill the buffer only when
    // they fit: one engine task, the text decoded once when it fits a small buffer, a second time
    // into one of its size.
    constexpr int kSmallUnits = 256;
    unsigned short small[kSmallUnits];
    std::vector<unsigned short> large;
    int bytes = 0, filled = 0;
    engineTask([&] {
        bytes = read(small, kSmallUnits);
        if (bytes <= kSmallUnits * 2) {
            filled = bytes;
            return;
        }
        large.assign(size_t(bytes + 1) / 2, 0);
        filled = read(large.data(), int(large.size()));
    });
    if (bytes <= 2 || filled <= 0)
        return {};
    const unsigned short* units = large.empty() ? small : large.data();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(units), qsizetype(bytes / 2 - 1));
}

bool TPDFAnnotation::editDefaultAppearance(const std::function<void(VTQ_FREETEXT_DA&)>& change)
{
    if (!m_annotation)
        return false;
    int ok = 0;
    engineTask([&] {
        VTQ_FREETEXT_DA da;
        m_annotation->GetFreetextDa(&da);
        change(da);
        ok = m_annotation->SetFreetextDa(da);
    });
    if (ok)
        markDocumentChanged();
    return ok != 0;
}

std::optional<QColor> TPDFAnnotation::appearanceColor(const VTQ_FREETEXT_DA& da)
{
    const auto c = [&](int i) { return std::clamp(da.color[i], 0.0f, 1.0f); };
    switch (da.colorComponents) {
    case 4: return QColor::fromCmykF(c(0), c(1), c(2), c(3));
    case 3: return QColor::fromRgbF(c(0), c(1), c(2));
    case 1: return QColor::fromRgbF(c(0), c(0), c(0));
    default: return std::nullopt;
    }
}

VTQPDFAnnotation* TPDFAnnotation::makeEngineCopy(const TPDFAnnotation& source) const
{
    VTQPDFAnnotation* engine = nullptr;
    if (source.m_annotation)
        engineTask([&] { engine = new VTQPDFAnnotation(*source.m_annotation); });
    return engine;
}

std::shared_ptr<const VTQPDFFieldState> TPDFAnnotation::editState() const
{
    if (!m_annotation)
        return nullptr;
    auto state = std::make_shared<VTQPDFFieldState>();
    engineTask([&] { *state = VTQPDFFieldState::Capture(m_annotation); });
    return state->IsEmpty() ? nullptr : state;
}

std::shared_ptr<const VTQPDFFieldState> TPDFAnnotation::fieldTreeState(const QStringList& names) const
{
    if (!m_annotation)
        return nullptr;
    std::vector<std::string> utf8;
    for (const QString& name : names)
        utf8.push_back(name.toStdString());
    auto state = std::make_shared<VTQPDFFieldState>();
    engineTask([&] { *state = VTQPDFFieldState::CaptureFieldTree(m_annotation, utf8); });
    return state->IsEmpty() ? nullptr : state;
}

std::shared_ptr<const VTQPDFFieldState> TPDFAnnotation::fieldNameState() const
{
    if (!m_annotation)
        return nullptr;
    auto state = std::make_shared<VTQPDFFieldState>();
    engineTask([&] { *state = VTQPDFFieldState::CaptureName(m_annotation); });
    return state->IsEmpty() ? nullptr : state;
}

std::shared_ptr<const VTQPDFFieldState> TPDFAnnotation::editStateLike(const std::shared_ptr<const VTQPDFFieldState>& like) const
{
    if (!like || !m_annotation)
        return editState();
    auto state = std::make_shared<VTQPDFFieldState>();
    engineTask([&] { *state = like->CaptureAgain(m_annotation); });
    return state->IsEmpty() ? nullptr : state;
}

bool TPDFAnnotation::isSameEditState(const std::shared_ptr<const VTQPDFFieldState>& a,
                                     const std::shared_ptr<const VTQPDFFieldState>& b)
{
    if (!a || !b)
        return a == b;
    return *a == *b;
}

bool TPDFAnnotation::restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state)
{
    if (!m_annotation || !state)
        return false;
    int ok = 0;
    bool asCaptured = false;
    engineTask([&] {
        ok = state->Restore(m_annotation);
        asCaptured = ok && state->AppearanceIsAsCaptured(m_annotation);
    });
    // The restored entries replace what the object caches of them.
    readCommonProperties();
    // An appearance put back as it was read shows the restored state already, and stays the
    // file's own (a signed field's face, whose objects the signature covers); one that an edit
    // drew into since is rebuilt.
    if (asCaptured)
        setApImage({}, 0);
    else
        updateAppearanceStream();
    markDocumentChanged();
    return ok != 0;
}

void TPDFAnnotation::updateAppearanceStream()
{
    if (!m_annotation)
        return;
    int ok = 0;
    const int code = rotationCode(m_annotationRotation);
    engineTask([&] { ok = m_annotation->UpdateAp(code); });
    // A kind without an appearance of its own keeps the stored one; the cached image goes
    // either way, the entries it was drawn from may have changed.
    setApImage({}, 0);
    if (ok)
        markDocumentChanged();
}
