/*
 * Keeps a document's page background in an engine object, lets callers edit it in memory and
 * writes it to the pages when asked. The constructor loads it on the engine queue; getters and
 * setters then work straight on the engine object and fall back to a fixed value, or do nothing,
 * when there is none. update(), reload() and clear() go back to the queue, since they read or
 * rewrite the file's content. The picture bitmap and its mask are owned here while the engine
 * object points at them, so it must let go before they are freed.
 */
#include "marks/TPDFBackground.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKitUtilities.h"
#include "marks/TPDFMarkSupport.h"

#include "core/marks/VTQPDFBackground.h"
#include "core/page/VTQPDFBitmap.h"

#include <algorithm>

using tpdf::marks::onEngine;

namespace {

// The engine's picture placement the kit hands on unchanged.
constexpr VTQScaleType kPictureScaleType = VTQScaleType(4);

// A mask that shows all of the picture.
VTQBitmap* opaqueMask(const VTQBitmap& picture)
{
    // The mask has the picture's size with one byte per pixel. The fill covers the whole stride,
    // so row padding is set as well: a stride of 4 and a height of 2 give 8 bytes of 255.
    VTQBitmap* mask = VTQPDFBitmap_Create(picture.width, picture.height, VTQPDFBitmap_8bppMask);
    if (mask)
        std::fill_n(mask->buffer, size_t(mask->stride) * size_t(mask->height), uint8_t(255));
    return mask;
}

}  // namespace

TPDFBackground::TPDFBackground(const std::shared_ptr<TPDFDocument>& document) : m_document(document)
{
    // Without an open engine document m_background stays null, which the public methods that use
    // it test first.
    if (!document || !document->document())
        return;
    onEngine([&] {
        m_background = std::make_unique<VTQPDFBackground>(document->document());
        // Both must hold: the load succeeded and the engine found a background.
        m_hasBackground = m_background->Load() != 0 && m_background->exists;
    });
}

TPDFBackground::~TPDFBackground()
{
    if (m_background || m_bitmap || m_mask)
        onEngine([&] {
            // The engine object goes first, because its image data may still point at the two
            // bitmaps.
            m_background.reset();
            VTQPDFBitmap_Destroy(m_bitmap);
            VTQPDFBitmap_Destroy(m_mask);
        });
}

int TPDFBackground::type() const { return m_background ? m_background->type : 0; }

void TPDFBackground::setType(int type)
{
    // Values other than 0 and 1 are ignored, so the narrowing to int8_t loses nothing.
    if (m_background && (type == 0 || type == 1))
        m_background->type = int8_t(type);
}

std::optional<QColor> TPDFBackground::color() const
{
    if (!m_background)
        return std::nullopt;
    float r = 0, g = 0, b = 0;
    m_background->GetColor(&r, &g, &b);
    // setOpacity() stores its value unclamped, but fromRgbF() needs 0 to 1: an opacity of 1.5 is
    // read here as alpha 1.
    return QColor::fromRgbF(r, g, b, std::clamp(m_background->opacity, 0.0f, 1.0f));
}

void TPDFBackground::setColor(const QColor& color)
{
    if (!m_background || !color.isValid())
        return;
    float rgb[3];
    tpdf::marks::deviceRGB(color, rgb);
    // The colour's own alpha is not stored; opacity has its own setter.
    m_background->SetColor(rgb[0], rgb[1], rgb[2]);
    m_background->type = 0;
}

void TPDFBackground::releasePicture()
{
    // Needs a non-null m_background and runs inside an engine task. The image data drops its
    // pointers before the bitmaps are destroyed.
    m_background->imageData.SetImage(nullptr);
    m_background->imageData.SetSmask(nullptr);
    VTQPDFBitmap_Destroy(m_bitmap);
    VTQPDFBitmap_Destroy(m_mask);
    // Nulled so that the destructor does not free them a second time and keepLoadedPicture() sees
    // that no picture is held.
    m_bitmap = m_mask = nullptr;
}

void TPDFBackground::setImage(const QImage& image)
{
    if (!m_background || image.isNull())
        return;
    // Converted before the old picture is released, so a failed conversion leaves the background
    // as it was.
    VTQBitmap* bitmap = tpdf::marks::pictureBitmap(image);
    if (!bitmap)
        return;
    onEngine([&] {
        releasePicture();
        m_bitmap = bitmap;
        // An opaque picture gets a mask that shows all of it.
        m_mask = image.hasAlphaChannel() ? VTQPDFBitmap_CloneAlphaMask(bitmap) : opaqueMask(*bitmap);
        m_background->type = 1;
        // The engine object gets plain pointers; freeing the bitmaps stays with releasePicture()
        // and the destructor.
        m_background->SetBitmap(m_bitmap, m_mask, kPictureScaleType);
    });
}

double TPDFBackground::scale() const { return m_background ? m_background->scale : 0; }

void TPDFBackground::setScale(double scale)
{
    if (m_background)
        m_background->scale = float(scale);
}

double TPDFBackground::rotation() const
{
    // kitDegrees() rounds to whole degrees, so a rotation set as 30.4 reads back as 30.
    return m_background ? tpdf::marks::kitDegrees(m_background->rotation) : 0;
}

void TPDFBackground::setRotation(double degrees)
{
    if (m_background)
        m_background->rotation = tpdf::marks::engineRadians(degrees);
}

double TPDFBackground::opacity() const { return m_background ? m_background->opacity : 0; }

void TPDFBackground::setOpacity(double opacity)
{
    if (m_background)
        m_background->opacity = float(opacity);
}

std::optional<QString> TPDFBackground::pageString() const
{
    return m_background ? tpdf::marks::engineText(m_background->GetPages()) : std::nullopt;
}

void TPDFBackground::setPageString(const std::optional<QString>& pages)
{
    // No value leaves the page string unchanged. The encoded bytes are a temporary that lives
    // until SetPages() returns.
    if (m_background && pages)
        m_background->SetPages(nimbraKit_UTF8String(*pages).constData());
}

// The fallback is 1 for both alignments, not the 0 that scale and the offsets give.
unsigned TPDFBackground::verticalAlignment() const { return m_background ? unsigned(m_background->vertalign) : 1; }

void TPDFBackground::setVerticalAlignment(unsigned alignment)
{
    if (m_background)
        m_background->vertalign = int(alignment);
}

unsigned TPDFBackground::horizontalAlignment() const
{
    return m_background ? unsigned(m_background->horizalign) : 1;
}

void TPDFBackground::setHorizontalAlignment(unsigned alignment)
{
    if (m_background)
        m_background->horizalign = int(alignment);
}

double TPDFBackground::xOffset() const { return m_background ? m_background->horizvalue : 0; }

void TPDFBackground::setXOffset(double offset)
{
    if (m_background)
        m_background->horizvalue = float(offset);
}

double TPDFBackground::yOffset() const { return m_background ? m_background->vertvalue : 0; }

void TPDFBackground::setYOffset(double offset)
{
    if (m_background)
        m_background->vertvalue = float(offset);
}

bool TPDFBackground::isAllowsView() const { return m_background && m_background->onscreen; }

void TPDFBackground::setIsAllowsView(bool allows)
{
    if (m_background)
        m_background->onscreen = allows ? 1 : 0;
}

bool TPDFBackground::isAllowsPrint() const { return m_background && m_background->onprint; }

void TPDFBackground::setIsAllowsPrint(bool allows)
{
    if (m_background)
        m_background->onprint = allows ? 1 : 0;
}

void TPDFBackground::keepLoadedPicture()
{
    // Nothing to keep for a colour, for a picture already held from setImage() or an earlier
    // update, or when there is no background in the file.
    if (m_background->type != 1 || m_bitmap || !m_background->exists)
        return;
    VTQBitmap* picture = m_background->RenderImage();
    if (!picture)
        return;
    // The rendered bitmap now belongs to this object and is freed like one from setImage().
    m_bitmap = picture;
    m_mask = opaqueMask(*picture);
    m_background->SetBitmap(m_bitmap, m_mask, kPictureScaleType);
}

void TPDFBackground::update()
{
    if (!m_background)
        return;
    onEngine([&] {
        // A picture read from the file is kept before its pieces go, and a document has one
        // background: it comes off every page, also those a narrowed page string leaves out.
        keepLoadedPicture();
        if (m_background->exists)
            m_background->Clear(true);
        m_background->Create();
    });
    // m_document cannot be null here, because m_background is made only for a given document.
    m_document->refreshPageData();
}

void TPDFBackground::reload()
{
    if (!m_background)
        return;
    // m_hasBackground is set only by a load, here and in the constructor.
    onEngine([&] { m_hasBackground = m_background->Load() != 0 && m_background->exists; });
    m_document->setIsNewModified(true);
}

bool TPDFBackground::clear()
{
    if (!m_background)
        return false;
    bool removed = false;
    onEngine([&] { removed = m_background->Clear(true) != 0; });
    // Page data is made anew only if the engine did take something off.
    if (removed)
        m_document->refreshPageData();
    return removed;
}
