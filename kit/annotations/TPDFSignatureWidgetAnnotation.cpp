/*
 * Runs a signature form field: it makes the field, draws it while unsigned, gives it a picture or
 * a digital signature's appearance, and clears or restores the signature. Engine work goes through
 * the engine queue, and the caller waits for it, so locals can carry results back. Images travel
 * in EngineImage objects, which must outlive the engine call that uses them. After a change the
 * cached appearance image is dropped so that the next drawing shows the new state. Removal can
 * hand back a captured record, which the two restoreRemovedSignature overloads accept later.
 */
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFBuilderColor.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "document/TPDFTemporaryFolder.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureConfig.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngine.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "signature/class_new/VTQPDFSignature.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// Shrinks to fit, never enlarges, centred.
constexpr int kScaleFitCentred = 6;

// An image on its way to the engine: pixels with their alpha mask, or, for an opaque image, a
// JPEG file of the user's own temporary folder that goes once the engine has read it.
class EngineImage {
public:
    // Prepares one of two forms. An image with an alpha channel becomes a bitmap with its mask; an
    // opaque one, or one whose pixels could not be had, becomes a JPEG file. A null image gives
    // neither, and data() is then null.
    EngineImage(const QImage& image, const std::function<void(const std::function<void()>&)>& onEngine)
        : m_onEngine(onEngine)
    {
        if (image.isNull())
            return;
        // The engine's bitmaps hold straight alpha, so the pixels are handed over unpremultiplied.
        m_pixels = image.hasAlphaChannel() ? pixelARGBBytes(image.convertToFormat(QImage::Format_ARGB32)) : std::nullopt;
        if (m_pixels) {
            m_bitmap.width = m_pixels->width;
            m_bitmap.height = m_pixels->height;
            m_bitmap.stride = int(m_pixels->bytesPerRow);
            m_bitmap.format = VTQPDFBitmap_Argb;
            // The bitmap borrows the pixel bytes, and the engine's record in turn points at the
            // bitmap, so m_pixels and m_bitmap have to live as long as m_data is in use.
            m_bitmap.buffer = reinterpret_cast<uint8_t*>(m_pixels->bytes.data());
            m_onEngine([this] { m_mask = VTQPDFBitmap_CloneAlphaMask(&m_bitmap); });
            m_data = std::make_unique<VTQPDFWidgetSignature::ImageData>(std::string(), std::string());
            m_data->bitmap = &m_bitmap;
            m_data->mask = m_mask;
            return;
        }
        m_jpeg = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
        if (m_jpeg.isEmpty())
            return;
        // The record is made only for a file that was saved and is not empty, so a failed save
        // shows up as null data.
        if (image.save(m_jpeg, "JPEG") && QFileInfo(m_jpeg).size() > 0)
            m_data = std::make_unique<VTQPDFWidgetSignature::ImageData>(QFile::encodeName(m_jpeg).toStdString(), std::string());
    }
    // The mask was made on the engine queue and is destroyed there too. The file goes last, by
    // which time the engine calls made during this object's life are over.
    ~EngineImage()
    {
        if (m_mask) {
            FPDF_BITMAP mask = m_mask;
            m_onEngine([mask] { VTQPDFBitmap_Destroy(mask); });
        }
        if (!m_jpeg.isEmpty())
            QFile::remove(m_jpeg);
    }
    // A copy would destroy the mask and remove the file a second time, and its record would point
    // into the first object's bitmap.
    EngineImage(const EngineImage&) = delete;
    EngineImage& operator=(const EngineImage&) = delete;

    // None when the image gave neither pixels nor a file.
    VTQPDFWidgetSignature::ImageData* data() const { return m_data.get(); }

private:
    // Held as a copy, because the destructor still needs it.
    std::function<void(const std::function<void()>&)> m_onEngine;
    std::optional<TPDFPixelBuffer> m_pixels;
    VTQBitmap m_bitmap;
    FPDF_BITMAP m_mask = nullptr;
    QString m_jpeg;
    std::unique_ptr<VTQPDFWidgetSignature::ImageData> m_data;
};

}  // namespace

bool TPDFSignatureWidgetAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFWidgetAnnotation::initWithDocument(document))
        return false;
    VTQPDFDocument* engineDocument = document->document();
    VTQPDFAnnotation* made = nullptr;
    // The engine's field object is made on the engine queue, then bound to this wrapper before it
    // is added to the form's fields.
    onEngine([&] { made = new VTQPDFWidgetSignature(engineDocument); });
    bindWidget(made);
    // Neither valid (1) nor invalid (-1): getDynamicSignAppearance reads 0 as unknown.
    m_dynamicState = 0;
    addToAcroFormFields();
    return true;
}

bool TPDFSignatureWidgetAnnotation::isSigned() const
{
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation);
    if (!engine)
        return false;
    int isSigned = 0;
    onEngine([&] { isSigned = engine->IsSignedField(); });
    return isSigned != 0;
}

// Turns to pass on when a picture is placed. A field that turns with its page needs none; a
// no-rotate field takes the page's rotation, held within 0 to 3, or 0 when the page is gone.
int TPDFSignatureWidgetAnnotation::pageQuarterTurns() const
{
    if (!m_isNoRotate)
        return 0;
    auto page = m_page.lock();
    VTQPDFPage* enginePage = page ? page->page() : nullptr;
    int turns = 0;
    if (enginePage)
        onEngine([&] { turns = std::clamp(enginePage->GetRotation(), 0, 3); });
    return turns;
}

void TPDFSignatureWidgetAnnotation::signWithImage(const QImage& image)
{
    // Kept even when the image is null or nothing can be drawn, because updateAppearanceStream
    // draws from this member again.
    m_signImage = image;
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation);
    if (!engine || image.isNull())
        return;
    const int turns = pageQuarterTurns();
    EngineImage picture(image, [this](const std::function<void()>& task) { onEngine(task); });
    if (auto* data = picture.data()) {
        // Old appearance out, new one in and the field signed, as one task, so no other engine
        // work comes between the steps. The picture object outside the lambda keeps the bitmap or
        // file alive until the task is done.
        onEngine([&] {
            engine->RemoveAp();
            if (data->bitmap)
                engine->UpdateAPWithBitmap(data->bitmap, data->mask, VTQScaleType(kScaleFitCentred), turns);
            else
                engine->UpdateAPWithImage(data->imagePath.c_str(), nullptr, VTQScaleType(kScaleFitCentred), turns);
            engine->SignWithName();
        });
        setApImage({}, 0);
    }
    if (auto page = m_page.lock())
        page->refreshModifiedState();
}

void TPDFSignatureWidgetAnnotation::reset()
{
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation);
    if (!engine)
        return;
    int reset = 0;
    onEngine([&] { reset = engine->ResetForm(); });
    if (reset) {
        // Cleared before the rebuild, because updateAppearanceStream signs the field again
        // whenever a picture is held.
        m_signImage = QImage();
        updateAppearanceStream();
    }
    if (auto page = m_page.lock())
        page->refreshModifiedState();
}

bool TPDFSignatureWidgetAnnotation::restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state)
{
    const bool restored = TPDFWidgetAnnotation::restoreEditState(state);
    // The engine's widget holds its own signed flag, so it is read again after the field's state
    // has been put back.
    if (auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation))
        onEngine([engine] { engine->ReadSignedFlag(); });
    return restored;
}

void TPDFSignatureWidgetAnnotation::updateAppearanceStream()
{
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation);
    if (!engine)
        return;
    setApImage({}, 0);
    // Whole quarter turns from 90 to 270 are passed on, as 1 to 3; anything else becomes 0. So 270
    // gives 3, while 45, 360 and -90 give 0.
    const int64_t quarter = m_annotationRotation / 90;
    const int turns = m_annotationRotation % 90 == 0 && quarter >= 1 && quarter <= 3 ? int(quarter) : 0;
    onEngine([&] { engine->UpdateFormCustomAp(1, turns, nullptr, nullptr); });
    // The plain field appearance comes first and the held picture replaces it. signWithImage does
    // not call back here, so the two cannot loop.
    if (!m_signImage.isNull())
        signWithImage(m_signImage);
}

void TPDFSignatureWidgetAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    TPDFWidgetAnnotation::drawWithBox(box, context);
    // What follows is the look of a field still waiting for a signature; a signed one is finished
    // with the base's drawing.
    if (!m_annotation || !context || isHidden() || m_isAnnotationHidden || isSigned())
        return;
    const QRectF field = bounds().normalized();
    context->save();
    context->setRenderHint(QPainter::Antialiasing);
    const double border = m_borderWidth;
    if (m_borderColor) {
        QColor stroke = *m_borderColor;
        stroke.setAlphaF(float(std::clamp(m_opacity, 0.0, 1.0)));
        context->setPen(QPen(stroke, border));
        context->setBrush(Qt::NoBrush);
        context->drawRect(field);
    }
    if (m_backgroundColor) {
        QColor fill = *m_backgroundColor;
        fill.setAlphaF(float(std::clamp(m_backgroundOpacity, 0.0, 1.0)));
        // The outline is centred on the field's edge, so half its width lies inside. The fill
        // starts where that ends: a 100 by 40 field with border 2 gets a 98 by 38 fill.
        context->fillRect(field.adjusted(border / 2, border / 2, -border / 2, -border / 2), fill);
    }
    static const QImage tag(QStringLiteral(":/kit/formsign_tag.png"));
    if (!tag.isNull() && field.width() > 0 && field.height() > 0) {
        // The tag keeps its proportions within a third of the field each way. For a 300 by 60
        // field and a 100 by 50 tag the factors are 1 and 0.4; the smaller wins and the tag is
        // drawn 40 by 20.
        const double scale = std::min(field.width() / 3 / tag.width(), field.height() / 3 / tag.height());
        const QSizeF drawn(tag.width() * scale, tag.height() * scale);
        // Page space runs y up: the field's top is at its height, and the turns counter-clockwise.
        context->translate(field.left(), field.top());
        double width = field.width(), height = field.height();
        // Brings the angle into 0 to 359, negative ones included: -90 becomes 270 and 450 becomes
        // 90. The ranges below then treat an odd angle as the quarter turn beneath it, 100 as 90
        // and 45 as none.
        const int64_t r = ((m_annotationRotation % 360) + 360) % 360;
        if (r >= 90 && r < 180) {
            context->rotate(90);
            // After the turn the axes have swapped, so the origin is moved to bring the drawing
            // back over the field. In a 200 by 50 field the local origin lands on (200, 0) and the
            // local top left, (0, 200), on (0, 0). The swapped sides let the code below place the
            // tag as if nothing were turned.
            context->translate(0, -width);
            std::swap(width, height);
        } else if (r >= 180 && r < 270) {
            context->rotate(180);
            context->translate(-width, -height);
        } else if (r >= 270) {
            context->rotate(-90);
            context->translate(-height, 0);
            std::swap(width, height);
        }
        // The picture's rows run downward: drawn flipped into the y-up space, its top row on top.
        const QRectF target(0, height - drawn.height(), drawn.width(), drawn.height());
        // The origin moves to the target's upper edge before the flip. With height 60 and a tag 20
        // high, the first row lands at 60 and the rows run down to 40.
        context->translate(target.left(), target.bottom());
        context->scale(1, -1);
        context->drawImage(QRectF(QPointF(0, 0), drawn), tag);
    }
    context->restore();
}

// Looks the signature up afresh on each call and holds the first match. A match must share this
// field's annotation dictionary and have at least one signer, so an empty signature field gives
// null. Null also comes back when the page or its document is gone.
std::shared_ptr<TPDFSignature> TPDFSignatureWidgetAnnotation::signature()
{
    if (!m_annotation)
        return nullptr;
    m_anSignature.reset();
    auto page = m_page.lock();
    auto document = page ? page->document() : nullptr;
    if (!document)
        return nullptr;
    for (const auto& candidate : document->mSignatures()) {
        VTQPDFSignature* engine = candidate ? candidate->signature() : nullptr;
        if (!engine)
            continue;
        int same = 0;
        onEngine([&] { same = engine->IsSameAnnotDict(m_annotation); });
        if (same == 1 && !candidate->signers().empty()) {
            m_anSignature = candidate;
            return candidate;
        }
    }
    return nullptr;
}

// Takes the signature out of the field, then resets the field whether or not that succeeded. The
// entry leaves the form when the removal worked and the document is still reachable. The engine's
// signature object is made and deleted on the engine queue.
void TPDFSignatureWidgetAnnotation::removeSignature()
{
    if (!m_annotation)
        return;
    auto page = m_page.lock();
    auto document = page ? page->document() : nullptr;
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    VTQPDFSignature* engine = nullptr;
    int removed = 0;
    onEngine([&] {
        engine = new VTQPDFSignature(m_annotation);
        removed = engine->RemoveSignature(true);
        if (removed == 1 && engineDocument)
            engine->RemoveFromAcroForm(engineDocument);
    });
    if (removed == 1)
        updateAppearanceStream();
    reset();
    onEngine([engine] { delete engine; });
}

// Removes the signature but returns a record from which it can be restored. Capturing comes first,
// while the signature is still there to read; if nothing can be captured, the method returns null
// and the signature stays. The record travels as a void pointer, and the restoring methods cast it
// back to its real type.
std::shared_ptr<void> TPDFSignatureWidgetAnnotation::removeSignatureKeepingRemoved()
{
    if (!m_annotation)
        return nullptr;
    auto page = m_page.lock();
    auto document = page ? page->document() : nullptr;
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    if (!engineDocument)
        return nullptr;
    VTQPDFSignature::Removed* removed = nullptr;
    onEngine([&] {
        VTQPDFSignature engine(m_annotation);
        removed = engine.CaptureRemoved(engineDocument).release();
    });
    if (!removed)
        return nullptr;
    // Dropped on the engine's thread, whoever lets go of it last.
    std::shared_ptr<void> kept(removed, [](void* gone) {
        CTaskQueueManager::sharedManager()->submitSyncTask([gone] { delete static_cast<VTQPDFSignature::Removed*>(gone); });
    });
    removeSignature();
    // Whatever the field's reset left, the value goes too, as on a first removal.
    onEngine([&] { VTQPDFSignature(m_annotation).RemoveValue(); });
    return kept;
}

bool TPDFSignatureWidgetAnnotation::restoreRemovedSignature(const std::shared_ptr<void>& removed)
{
    auto page = m_page.lock();
    auto document = page ? page->document() : nullptr;
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    if (!m_annotation || !removed || !engineDocument)
        return false;
    int restored = 0;
    onEngine([&] {
        VTQPDFSignature engine(m_annotation);
        restored = engine.RestoreRemoved(*static_cast<const VTQPDFSignature::Removed*>(removed.get()), engineDocument);
    });
    // The restored appearance is drawn afresh.
    setApImage({}, 0);
    markDocumentChanged();
    // The document was reached through the page, so page is not null here.
    page->refreshModifiedState();
    return restored == 1;
}

// Restores without relying on this widget: the field is found from the captured record within the
// given document. That serves when the wrapper the signature was removed from has since been
// replaced.
bool TPDFSignatureWidgetAnnotation::restoreRemovedSignature(const std::shared_ptr<TPDFDocument>& document,
                                                            const std::shared_ptr<void>& removed)
{
    VTQPDFDocument* engineDocument = document ? document->document() : nullptr;
    if (!removed || !engineDocument)
        return false;
    int restored = 0;
    // Stays -1 unless a field was found, and then no page is reloaded.
    int pageIndex = -1;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        const auto& captured = *static_cast<const VTQPDFSignature::Removed*>(removed.get());
        if (const auto field = VTQPDFSignature::FieldOfRemoved(captured, engineDocument)) {
            restored = field->RestoreRemoved(captured, engineDocument);
            pageIndex = field->GetPageIndex(engineDocument);
        }
    });
    if (restored != 1)
        return false;
    // Widget objects read their field's signed state when made: the page's are made again.
    const auto page = pageIndex >= 0 ? document->pageAtIndex(uint64_t(pageIndex)) : nullptr;
    if (page && page->annotations())
        page->reloadAnnotations();
    document->setIsNewModified(true);
    return true;
}

void TPDFSignatureWidgetAnnotation::signAppearanceConfig(const TPDFSignatureConfig& config)
{
    buildDigitalAppearance(config, false);
}

void TPDFSignatureWidgetAnnotation::signDynamicAppearanceConfig(const TPDFSignatureConfig& config)
{
    buildDigitalAppearance(config, true);
}

// Shared by the plain and the dynamic appearance, which differ in the engine call and in the
// picture: the dynamic one leaves config.image out. The record holds bare pointers to the image
// data, so logo and image stay as locals until the engine call has returned.
void TPDFSignatureWidgetAnnotation::buildDigitalAppearance(const TPDFSignatureConfig& config, bool dynamic)
{
    auto* engine = dynamic_cast<VTQPDFWidgetSignature*>(m_annotation);
    if (!engine)
        return;
    const auto onEngineQueue = [this](const std::function<void()>& task) { onEngine(task); };
    VTQPDFWidgetSignature::VTQDigitalSigConfig record;
    record.isDrawOnlyContent = config.isDrawOnlyContent ? 1 : 0;
    record.isDrawLogo = config.isDrawLogo ? 1 : 0;
    record.isContentAlginLeft = config.isContentAlginLeft ? 1 : 0;
    if (config.text)
        record.text = config.text->toStdString();
    BuilderColor textColor(config.textColor), contentsColor(config.contentsColor);
    record.textColor = textColor.values();
    record.contentsColor = contentsColor.values();
    record.contents = config.informationText().toStdString();
    EngineImage logo(config.logo, onEngineQueue);
    // An empty image yields null data, which is how the dynamic case passes no picture.
    EngineImage image(dynamic ? QImage() : config.image, onEngineQueue);
    record.logo = logo.data();
    record.image = image.data();
    int built = 0;
    // On the engine queue like every other call: a MuPDF context is used by one thread at a time.
    onEngine([&] {
        built = dynamic ? engine->UpdateSignApWithDigitalSigConfig(record) : engine->UpdateApWithDigitalSigConfig(record);
        // Signed in the same task, and only once the appearance has been built.
        if (built)
            engine->SignWithName();
    });
    if (built)
        setApImage({}, 0);
}

bool TPDFSignatureWidgetAnnotation::isDynamicSignAppearance() const
{
    if (!m_annotation)
        return false;
    int mark = 0;
    // An annotation without a dictionary engine counts as not dynamic.
    onEngine([&] { mark = m_annotation->GetDictEngine() ? m_annotation->GetDictEngine()->IsSignAP() : 0; });
    return mark != 0;
}

// Renders the signature's appearance at the screen's pixel density, with the mark for the state in
// m_dynamicState. The result is null when the box is unusable, the bitmap cannot be made or the
// engine draws nothing.
QImage TPDFSignatureWidgetAnnotation::getDynamicSignAppearance() const
{
    if (!m_annotation)
        return {};
    const QSizeF size = bounds().normalized().size();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? screen->devicePixelRatio() : 1.0;
    // The box comes from the file: its sides are judged as reals before they become pixels.
    const double w = std::ceil(size.width() * scale), h = std::ceil(size.height() * scale);
    // Stated as what must hold, so that NaN fails as well. The limit is 67,108,864 pixels: 8192 by
    // 8192 just passes. Checking before the conversion matters because a double too large for int
    // has no defined result.
    if (!(w >= 1 && h >= 1 && w * h <= double(int64_t(1) << 26)))
        return {};
    const int width = int(w), height = int(h);
    const VTQPDFAnnotation::SignState state = m_dynamicState == -1  ? VTQPDFAnnotation::VTQ_SIGN_STATE_INVALID
                                              : m_dynamicState == 1 ? VTQPDFAnnotation::VTQ_SIGN_STATE_VALID
                                                                    : VTQPDFAnnotation::VTQ_SIGN_STATE_UNKNOWN;
    QImage image;
    onEngine([&] {
        FPDF_BITMAP bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
        if (!bitmap)
            return;
        // The image is taken from the bitmap before the bitmap is destroyed, within the same
        // engine task.
        if (m_annotation->GetSignatureAppearance(bitmap, float(scale), 0, false, state))
            image = TPDFDocument::platformImageFromFPDFBitmap(bitmap, std::nullopt);
        VTQPDFBitmap_Destroy(bitmap);
    });
    // Lets the image be drawn at the field's own size: a 100 by 50 field at ratio 2 is 200 by 100
    // pixels but still measures 100 by 50.
    if (!image.isNull())
        image.setDevicePixelRatio(scale);
    return image;
}
