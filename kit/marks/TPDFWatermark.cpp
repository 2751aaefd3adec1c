/*
 * Wraps one engine watermark, text or picture, either new with defaults or read from the document
 * by index. Setters change the engine object in memory only; stamping and removing it is left to
 * the code that uses watermark(). A picture set here is held as a bitmap with a mask or as a
 * private JPEG file, never both, and releasePicture() drops the old one before a new one is set.
 * The engine object refers to these, so it is detached or destroyed before they go.
 */
#include "marks/TPDFWatermark.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "document/TPDFTemporaryFolder.h"
#include "marks/TPDFMarkSupport.h"

#include "core/marks/VTQPDFWatermark.h"
#include "core/page/VTQPDFBitmap.h"

#include <QFile>
#include <QFontDatabase>

#include <cmath>

using tpdf::marks::onEngine;

namespace {

// Given only to new watermarks; one read from the file keeps its own size.
constexpr double kDefaultFontSize = 24;

}  // namespace

TPDFWatermark::TPDFWatermark(const std::shared_ptr<TPDFDocument>& document, Type type) : m_document(document)
{
    if (!document || !document->document())
        return;
    onEngine([&] {
        m_watermark = std::make_unique<VTQPDFWatermark>(
            document->document(), type == Image ? vtq_watermark_type_image : vtq_watermark_type_text);
    });
    m_watermark->SetScale(1);
    m_watermark->SetOpacity(1);
    m_watermark->SetVertalign(vtq_watermark_vertalign_center);
    m_watermark->SetHorizalign(vtq_watermark_horizalign_center);
    m_watermark->SetFontName("Helvetica");
    m_watermark->SetFontSize(float(kDefaultFontSize));
    const uint64_t count = document->pageCount();
    // Page numbers start at 0, so a document of 3 pages gets the string "0-2". An empty document
    // gets no range.
    if (count > 0)
        setPageRange({0, count});
    m_watermark->SetIsFront(1);
}

TPDFWatermark::TPDFWatermark(const std::shared_ptr<TPDFDocument>& document, int index) : m_document(document)
{
    if (!document || !document->document())
        return;
    // The index counts from 0, below the engine's watermark count for the document.
    onEngine([&] { m_watermark = std::make_unique<VTQPDFWatermark>(document->document(), index); });
}

TPDFWatermark::~TPDFWatermark()
{
    if (m_watermark || m_bitmap || m_mask)
        onEngine([&] {
            // The engine object is destroyed before the bitmaps it points at.
            m_watermark.reset();
            VTQPDFBitmap_Destroy(m_bitmap);
            VTQPDFBitmap_Destroy(m_mask);
        });
    // Removed last, when the engine object that was given this path is gone.
    if (!m_jpegPath.isEmpty())
        QFile::remove(m_jpegPath);
}

int TPDFWatermark::type() const { return m_watermark ? int(m_watermark->GetType()) : 0; }

std::optional<QString> TPDFWatermark::text() const
{
    // A picture watermark has no text, whatever its text data holds.
    if (!m_watermark || m_watermark->GetType() != vtq_watermark_type_text)
        return std::nullopt;
    return tpdf::marks::engineText(m_watermark->textData.Text());
}

void TPDFWatermark::setText(const std::optional<QString>& text)
{
    if (m_watermark && text)
        m_watermark->SetText(nimbraKit_UTF8String(*text).constData());
}

std::optional<QFont> TPDFWatermark::textFont() const
{
    if (!m_watermark)
        return std::nullopt;
    const double size = m_watermark->textData.FontSize();
    const char* name = m_watermark->textData.FontName();
    QFont font(QStringLiteral("Helvetica"));
    if (name && *name) {
        const TPDFFont mapped = TPDFFont::mappingFontWithFontString(QString::fromUtf8(name));
        // The family is used only if it is installed; otherwise the font stays Helvetica, with no
        // style set.
        if (mapped.familyName() && QFontDatabase::hasFamily(*mapped.familyName())) {
            font = QFont(*mapped.familyName());
            if (mapped.styleName() && !mapped.styleName()->isEmpty())
                font.setStyleName(*mapped.styleName());
        }
    }
    // Without a positive size the font keeps Qt's default, as setPointSizeF() needs a value above
    // 0.
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}

void TPDFWatermark::setTextFont(const QFont& font)
{
    if (!m_watermark)
        return;
    // The engine keeps one font name, so family and style are mapped into a single string, which
    // textFont() maps back.
    const QString name = TPDFFont::getMappingStringWithPDFFont(TPDFFont(font.family(), font.styleName()));
    m_watermark->SetFontName(nimbraKit_UTF8String(name).constData());
    // pointSizeF() is -1 for a font sized in pixels; the engine's size then stays as it was.
    if (font.pointSizeF() > 0)
        m_watermark->SetFontSize(float(font.pointSizeF()));
}

TPDFFont TPDFWatermark::cFont() const
{
    const char* name = m_watermark ? m_watermark->textData.FontName() : nullptr;
    // Gives the mapped name even if the font is not installed, unlike textFont().
    if (name && *name)
        return TPDFFont::mappingFontWithFontString(QString::fromUtf8(name));
    return TPDFFont(QStringLiteral("Helvetica"), QString());
}

void TPDFWatermark::setCFont(const TPDFFont& font)
{
    if (m_watermark)
        m_watermark->SetFontName(nimbraKit_UTF8String(TPDFFont::getMappingStringWithPDFFont(font)).constData());
}

double TPDFWatermark::cFontSize() const { return m_watermark ? m_watermark->textData.FontSize() : 0; }

double TPDFWatermark::fontSize() const { return cFontSize(); }

void TPDFWatermark::setFontSize(double size)
{
    if (m_watermark)
        m_watermark->SetFontSize(float(size));
}

std::optional<QColor> TPDFWatermark::textColor() const
{
    if (!m_watermark)
        return std::nullopt;
    float r = 0, g = 0, b = 0;
    m_watermark->textData.TextRGBColor(&r, &g, &b);
    // The opacity serves as alpha and is clamped, because fromRgbF() accepts only 0 to 1.
    return QColor::fromRgbF(r, g, b, std::clamp(m_watermark->GetOpacity(), 0.0f, 1.0f));
}

void TPDFWatermark::setTextColor(const QColor& color)
{
    if (!m_watermark || !color.isValid())
        return;
    float rgb[3];
    tpdf::marks::deviceRGB(color, rgb);
    // The colour's alpha is not used; setOpacity() is the way to change it.
    m_watermark->SetTextRGBColor(rgb[0], rgb[1], rgb[2]);
}

QImage TPDFWatermark::image() const
{
    if (!m_watermark)
        return {};
    QImage picture;
    onEngine([&] {
        VTQBitmap* bitmap = m_watermark->RenderImage();
        picture = TPDFDocument::platformImageFromFPDFBitmap(bitmap, std::nullopt);
        // The rendered bitmap belongs to the caller, so it is destroyed in the same task, after
        // the conversion.
        VTQPDFBitmap_Destroy(bitmap);
    });
    return picture;
}

void TPDFWatermark::releasePicture()
{
    // The engine's image record points at the pixels; it lets go of them before they go.
    m_watermark->imageData.SetImage(nullptr);
    m_watermark->imageData.SetSmask(nullptr);
    VTQPDFBitmap_Destroy(m_bitmap);
    VTQPDFBitmap_Destroy(m_mask);
    // Nulled so that neither the destructor nor a later release frees them again.
    m_bitmap = m_mask = nullptr;
    // The engine forgets the path before the file behind it is removed.
    m_watermark->imageData.SetImagePath(nullptr);
    if (!m_jpegPath.isEmpty())
        QFile::remove(m_jpegPath);
    m_jpegPath.clear();
}

void TPDFWatermark::setImage(const QImage& image)
{
    if (!m_watermark || image.isNull() || m_watermark->GetType() != vtq_watermark_type_image)
        return;
    // JPEG has no alpha channel, so a picture with transparency goes in as a bitmap with its alpha
    // as the mask.
    if (image.hasAlphaChannel()) {
        // Built before the task releases anything, so on failure the earlier picture stays in use.
        VTQBitmap* bitmap = tpdf::marks::pictureBitmap(image);
        if (!bitmap)
            return;
        onEngine([&] {
            releasePicture();
            m_bitmap = bitmap;
            m_mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
            // The size passed on is the picture's size in pixels, one point for each.
            m_watermark->SetBitmap(m_bitmap, m_mask, bitmap->width, bitmap->height);
        });
        return;
    }
    // An opaque picture goes in as a JPEG of its own, in the user's private folder, so that no
    // other watermark can read or replace it.
    const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
    if (path.isEmpty())
        return;
    if (!image.save(path, "JPEG", 100)) {
        // A failed save may leave a partial file behind. The earlier picture is still in place, as
        // nothing was released yet.
        QFile::remove(path);
        return;
    }
    const auto points = [](int pixels, int dotsPerMeter) {
        // Pixels to points: 72 points per inch, 0.0254 metres per inch. 600 pixels at 11811 dots
        // per metre (300 per inch) give 144. Without a density, one pixel counts as one point.
        return dotsPerMeter > 0 ? int(std::lround(pixels * 72.0 / (dotsPerMeter * 0.0254))) : pixels;
    };
    const int width = points(image.width(), image.dotsPerMeterX());
    const int height = points(image.height(), image.dotsPerMeterY());
    // Held in a local so that its pointer stays valid throughout the task, which onEngine() waits
    // for.
    const QByteArray encoded = nimbraKit_UTF8String(path);
    onEngine([&] {
        // Must come before m_jpegPath is assigned, because it deletes the file that member names.
        releasePicture();
        m_jpegPath = path;
        m_watermark->SetImage(encoded.constData(), nullptr, width, height);
    });
}

void TPDFWatermark::keepLoadedPicture()
{
    // A held bitmap or JPEG path means the picture was set here or already kept, so the file's
    // version is not needed. Runs inside an engine task, as updateWatermark() does it.
    if (!m_watermark || m_watermark->GetType() != vtq_watermark_type_image || m_bitmap ||
        !m_jpegPath.isEmpty())
        return;
    VTQBitmap* image = nullptr;
    VTQBitmap* mask = nullptr;
    if (!m_watermark->RenderImage(image, mask))
        return;
    // The file keeps the picture's transparency as a soft mask beside it; the engine draws a
    // bitmap's own alpha, so the mask goes into the picture.
    if (mask && mask->width == image->width && mask->height == image->height && image->format == VTQPDFBitmap_Argb)
        for (int y = 0; y < image->height; ++y) {
            uint8_t* row = image->buffer + size_t(y) * size_t(image->stride);
            const uint8_t* alpha = mask->buffer + size_t(y) * size_t(mask->stride);
            // A mask pixel takes four bytes or one; with four, the first byte is read as the alpha
            // value.
            const int step = mask->format == VTQPDFBitmap_Argb ? 4 : 1;
            // Alpha is the last of a pixel's four bytes: for x = 2 the target is byte 11, and the
            // source is byte 8 of a four-byte mask or byte 2 of a one-byte mask.
            for (int x = 0; x < image->width; ++x)
                row[size_t(x) * 4 + 3] = alpha[size_t(x) * size_t(step)];
        }
    // The size in points the mark was drawn at, read with its settings.
    const int width = m_watermark->imageData.Width();
    const int height = m_watermark->imageData.Height();
    // Both bitmaps now belong to this object and are freed by releasePicture() or the destructor.
    m_bitmap = image;
    m_mask = mask;
    m_watermark->SetBitmap(m_bitmap, m_mask, width, height);
}

double TPDFWatermark::scale() const { return m_watermark ? m_watermark->GetScale() : 0; }

void TPDFWatermark::setScale(double scale)
{
    if (m_watermark)
        m_watermark->SetScale(float(scale));
}

double TPDFWatermark::rotation() const { return m_watermark ? tpdf::marks::kitDegrees(m_watermark->GetRotation()) : 0; }

void TPDFWatermark::setRotation(double degrees)
{
    // The engine's angles run clockwise in radians, so the sign changes on the way in and again in
    // rotation().
    if (m_watermark)
        m_watermark->SetRotation(tpdf::marks::engineRadians(degrees));
}

double TPDFWatermark::opacity() const { return m_watermark ? m_watermark->GetOpacity() : 0; }

void TPDFWatermark::setOpacity(double opacity)
{
    if (m_watermark)
        m_watermark->SetOpacity(float(opacity));
}

TPDFRange TPDFWatermark::pageRange() const
{
    const std::optional<QString> pages = pageString();
    if (!pages)
        return {};
    // Understands a single span only: "2-5" gives location 2 and length 4. A lone page such as "3"
    // has no dash, and in "0-2,5" the part after the dash is no number, so both give an empty
    // range.
    const qsizetype dash = pages->indexOf(u'-');
    if (dash < 0)
        return {};
    bool firstOk = false, lastOk = false;
    const uint64_t first = pages->left(dash).trimmed().toULongLong(&firstOk);
    const uint64_t last = pages->mid(dash + 1).trimmed().toULongLong(&lastOk);
    // A reversed span is refused, as the unsigned subtraction below would wrap.
    if (!firstOk || !lastOk || last < first)
        return {};
    return {first, last - first + 1};
}

void TPDFWatermark::setPageRange(const TPDFRange& range)
{
    // An empty range is ignored. The upper limit is tested by subtraction, so that adding location
    // and length cannot overflow.
    if (!m_watermark || range.length == 0 || range.location >= kTPDFNotFound ||
        range.length > kTPDFNotFound - range.location)
        return;
    // The engine's string names the last page itself, hence the minus 1: location 2 with length 4
    // becomes "2-5".
    const QString pages = QString::number(range.location) + u'-' + QString::number(range.location + range.length - 1);
    m_watermark->SetPages(pages.toLatin1().constData());
}

std::optional<QString> TPDFWatermark::pageString() const
{
    return m_watermark ? tpdf::marks::engineText(m_watermark->GetPages()) : std::nullopt;
}

void TPDFWatermark::setPageString(const std::optional<QString>& pages)
{
    if (m_watermark && pages)
        m_watermark->SetPages(nimbraKit_UTF8String(*pages).constData());
}

int TPDFWatermark::verticalPosition() const { return m_watermark ? int(m_watermark->GetVertalign()) : 1; }

void TPDFWatermark::setVerticalPosition(int position)
{
    // The number is cast without a check, so callers must pass a value of the engine's
    // enumeration.
    if (m_watermark)
        m_watermark->SetVertalign(vtq_watermark_vertalign(position));
}

int TPDFWatermark::horizontalPosition() const { return m_watermark ? int(m_watermark->GetHorizalign()) : 1; }

void TPDFWatermark::setHorizontalPosition(int position)
{
    if (m_watermark)
        m_watermark->SetHorizalign(vtq_watermark_horizalign(position));
}

double TPDFWatermark::tx() const { return m_watermark ? m_watermark->GetHorizOffset() : 0; }

void TPDFWatermark::setTx(double offset)
{
    if (m_watermark)
        m_watermark->SetHorizOffset(float(offset));
}

double TPDFWatermark::ty() const { return m_watermark ? m_watermark->GetVertOffset() : 0; }

void TPDFWatermark::setTy(double offset)
{
    if (m_watermark)
        m_watermark->SetVertOffset(float(offset));
}

bool TPDFWatermark::isFront() const { return m_watermark && m_watermark->GetIsFront(); }

void TPDFWatermark::setIsFront(bool front)
{
    if (m_watermark)
        m_watermark->SetIsFront(front ? 1 : 0);
}

// Tiling is the engine's full-screen flag under another name.
bool TPDFWatermark::isTilePage() const { return m_watermark && m_watermark->IsFullScreen(); }

void TPDFWatermark::setIsTilePage(bool tile)
{
    if (m_watermark)
        m_watermark->SetIsFullScreen(tile ? 1 : 0);
}

double TPDFWatermark::verticalSpacing() const { return m_watermark ? m_watermark->GetVerticalSpacing() : 0; }

void TPDFWatermark::setVerticalSpacing(double spacing)
{
    if (m_watermark)
        m_watermark->SetVerticalSpacing(float(spacing));
}

double TPDFWatermark::horizontalSpacing() const { return m_watermark ? m_watermark->GetHorizontalSpacing() : 0; }

void TPDFWatermark::setHorizontalSpacing(double spacing)
{
    if (m_watermark)
        m_watermark->SetHorizontalSpacing(float(spacing));
}

void TPDFWatermark::setImageSizeWithPercentage(double percentage)
{
    // Takes a fraction, not a number up to 100: 0.5 is passed on and 50 is ignored. NaN fails the
    // comparisons and is ignored too.
    if (m_watermark && percentage >= 0 && percentage <= 1)
        m_watermark->SetImageSizeWithPercentage(float(percentage));
}

double TPDFWatermark::autoSizePercentage() const
{
    // Without an engine object the answer is -1, not the 0 that scale and the spacings give.
    return m_watermark ? m_watermark->GetFontSizeWithPercentage() : -1;
}

void TPDFWatermark::setAutoSizeWithPercentage(double percentage)
{
    if (m_watermark)
        m_watermark->SetFontSizeWithPercentage(float(percentage));
}
