/*
 * Wraps the engine's edit areas in kit objects and carries bounds, text and thumbnails between the
 * two. Engine calls on an area run as synchronous tasks on the shared queue manager; they fill
 * local variables, which the calling thread then turns into Qt values. wrap picks the wrapper
 * class and reads the bounds in, and updateEditingAreasBounds writes the stored bounds back after
 * setBounds. Thumbnails end in imageFromThumbnailBitmap, which reorders the bytes, copies the
 * pixels and destroys the bitmap.
 */
#include "editing/model/TPDFEditArea.h"

#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "text/TPDFSelection.h"

#include "core/page/VTQPDFBitmap.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditTextArea.h"

#include <utility>

namespace {

// Callers pass lambdas that write to their locals by reference and read those locals right
// afterwards, so this must not return before the task has run.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

_VTQ_RECT toEngineRect(const QRectF& rect)
{
    // Normalizing turns a negative width or height round, so the values go in as smaller x,
    // smaller y, larger x, larger y: QRectF(10, 20, 100, 50) gives 10, 20, 110, 70.
    const QRectF r = rect.normalized();
    return {float(r.left()), float(r.top()), float(r.right()), float(r.bottom())};
}

// With y up, the engine's bottom is the smaller y and becomes the QRectF's top: left 10, bottom
// 20, right 110, top 70 gives QRectF(10, 20, 100, 50).
QRectF fromEngineRect(const _VTQ_RECT& r)
{
    return QRectF(r.left, r.bottom, double(r.right) - r.left, double(r.top) - r.bottom);
}

void swapFirstAndThird(uint8_t* buffer, int stride, int rows, int pixelBytes)
{
    if (!buffer || rows <= 0 || stride < pixelBytes)
        return;
    // Whole pixels are counted over the stride, padding included, and leftover bytes stay
    // untouched: a stride of 302 with 3-byte pixels gives 100 pixels and 2 bytes left alone.
    const int pixels = stride / pixelBytes;
    for (int row = 0; row < rows; ++row) {
        uint8_t* p = buffer + int64_t(row) * stride;
        for (int i = 0; i < pixels; ++i, p += pixelBytes)
            std::swap(p[0], p[2]);
    }
}

}  // namespace

TPDFEditArea::TPDFEditArea(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* editArea, const QRectF& bounds)
    : m_page(page), m_editArea(editArea), m_bounds(bounds)
{
}

TPDFEditArea::~TPDFEditArea() = default;

std::shared_ptr<TPDFEditArea> TPDFEditArea::wrap(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* editArea)
{
    if (!editArea)
        return nullptr;
    bool text = false, image = false, path = false;
    _VTQ_RECT frame {};
    onEngine([&] {
        text = editArea->IsTextArea();
        image = editArea->IsImageArea();
        path = editArea->IsPathArea();
        // An image shows what its clip leaves of it.
        VTQPDFEditImageArea* picture = image ? editArea->AsImageArea() : nullptr;
        frame = picture ? picture->GetClipRect() : editArea->GetFrame();
    });
    // The first matching kind wins; an area of none of the three kinds still gets a plain
    // TPDFEditArea, not null.
    std::shared_ptr<TPDFEditArea> area;
    if (text)
        area = std::make_shared<TPDFEditTextArea>(page, editArea);
    else if (image)
        area = std::make_shared<TPDFEditImageArea>(page, editArea);
    else if (path)
        area = std::make_shared<TPDFEditPathArea>(page, editArea);
    else
        area = std::make_shared<TPDFEditArea>(page, editArea);
    area->setBounds(fromEngineRect(frame));
    return area;
}

void TPDFEditArea::updateEditingAreasBounds()
{
    VTQPDFEditArea* area = m_editArea;
    if (!area)
        return;
    _VTQ_RECT rect = toEngineRect(m_bounds);
    onEngine([&] {
        if (area->IsTextArea())
            area->AsTextArea()->SetBlockFrame(rect, true, false);
        else if (area->IsPathArea())
            area->SetFrame(rect, 1);
        else if (VTQPDFEditImageArea* picture = area->AsImageArea())
            picture->SetClipRect(rect, 1);
    });
}

bool sameEditArea(const std::shared_ptr<TPDFEditArea>& a, const std::shared_ptr<TPDFEditArea>& b)
{
    // Two wrappers without an engine area are not the same area, although their null pointers are
    // equal.
    return a && b && a->editArea() && a->editArea() == b->editArea();
}

QString TPDFEditTextArea::editTextAreaString() const
{
    VTQPDFEditArea* area = editArea();
    if (!area)
        return {};
    std::string text;
    onEngine([&] {
        VTQPDFEditTextArea* textArea = area->IsTextArea() ? area->AsTextArea() : nullptr;
        if (!textArea)
            return;
        VTQPDFEditCharRange range(textArea->GetBeginCharPlace().place, textArea->GetEndCharPlace().place);
        range.Normalize();
        // For an empty range the text stays empty and GetTextByRange is not called.
        if (range.isEmpty())
            return;
        text = textArea->GetTextByRange(range);
    });
    return QString::fromStdString(text);
}

std::optional<QImage> TPDFEditImageArea::thumbnailImage() const
{
    VTQPDFEditArea* area = editArea();
    if (!area)
        return std::nullopt;
    bool image = false;
    _VTQ_RECT frame {};
    onEngine([&] {
        image = area->IsImageArea();
        if (image)
            frame = area->GetFrame();
    });
    if (!image)
        return std::nullopt;
    // One point asks for one pixel: a frame from 10 to 110 across and 20 to 70 up asks for 100 by
    // 50. An empty size ends as nullopt in the called method.
    return thumbnailImageWithSize(QSizeF(double(frame.right) - frame.left, double(frame.top) - frame.bottom));
}

std::optional<QImage> TPDFEditImageArea::thumbnailImageWithSize(const QSizeF& size) const
{
    VTQPDFEditArea* area = editArea();
    if (!area || size.isEmpty())
        return std::nullopt;
    VTQBitmap* bitmap = nullptr;
    onEngine([&] {
        if (VTQPDFEditImageArea* picture = area->AsImageArea())
            bitmap = picture->GetThumbImage(float(size.width()), float(size.height()));
    });
    // The bitmap is still null when the area gave no image area, which yields nullopt; otherwise
    // its ownership passes on here.
    return imageFromThumbnailBitmap(bitmap);
}

std::optional<QImage> TPDFEditImageArea::imageFromThumbnailBitmap(VTQBitmap* bitmap)
{
    if (!bitmap)
        return std::nullopt;
    const int width = bitmap->width, height = bitmap->height, stride = bitmap->stride;
    uint8_t* buffer = bitmap->buffer;
    QImage::Format format = QImage::Format_Grayscale8;
    switch (bitmap->format) {
    case VTQPDFBitmap_Argb:
        BGRAToRGBA(buffer, width, stride, height);
        format = QImage::Format_RGBX8888;
        break;
    case VTQPDFBitmap_Rgb32:
        BGRXToRGBX(buffer, width, stride, height);
        format = QImage::Format_RGBX8888;
        break;
    case VTQPDFBitmap_Rgb:
        BGRToRGB(buffer, width, stride, height);
        format = QImage::Format_RGB888;
        break;
    default:
        break;
    }
    const int pixelBytes = format == QImage::Format_RGBX8888 ? 4 : format == QImage::Format_RGB888 ? 3 : 1;
    std::optional<QImage> result;
    // A row must hold all its visible pixels: width 100 needs a stride of at least 400, 300 or 100
    // bytes for 4, 3 or 1 bytes per pixel. The product is taken in 64 bits so that a large width
    // cannot overflow.
    if (width > 0 && height > 0 && stride > 0 && buffer && int64_t(stride) >= int64_t(width) * pixelBytes) {
        // This QImage only borrows the engine's buffer, so both branches copy it before the bitmap
        // is destroyed below.
        QImage image(buffer, width, height, stride, format);
        if (format == QImage::Format_RGBX8888) {
            // The unused byte of BGRx, and the alpha of BGRA, are not shown: the picture is opaque.
            image = image.copy();
            // Format_RGBX8888 expects 255 in the fourth byte; it is written into the copy, not
            // into the engine's buffer.
            for (int y = 0; y < height; ++y) {
                uint8_t* p = image.scanLine(y);
                for (int x = 0; x < width; ++x)
                    p[4 * x + 3] = 0xff;
            }
            result = std::move(image);
        } else {
            result = image.copy();
        }
    }
    // Reached for a rejected bitmap as well as a converted one, so the caller must not use or
    // destroy it afterwards.
    VTQPDFBitmap_Destroy(bitmap);
    return result;
}

void BGRToRGB(uint8_t* buffer, int, int stride, int rows) { swapFirstAndThird(buffer, stride, rows, 3); }

void BGRAToRGBA(uint8_t* buffer, int, int stride, int rows) { swapFirstAndThird(buffer, stride, rows, 4); }

void BGRXToRGBX(uint8_t* buffer, int, int stride, int rows) { swapFirstAndThird(buffer, stride, rows, 4); }
