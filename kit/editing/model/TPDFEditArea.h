#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFPage;
class TPDFSelection;
class VTQPDFEditArea;
class VTQPDFEditAreaInfo;
struct VTQBitmap;

// The kit's wrapper of one engine editing area of a page in content editing. Wrappers are made
// afresh on every lookup: two of them stand for the same area exactly when their editArea
// pointers are equal (sameEditArea), never by identity. The engine area and the copy record
// belong to the page's engine edit page; a wrapper never frees them and must not reach the
// engine once the area was removed or the page's editing ended. Bounds are in page space
// (unrotated PDF points, y up). Engine calls go through the kit's engine queue.
class TPDFEditArea {
public:
    TPDFEditArea() = default;
    TPDFEditArea(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* editArea, const QRectF& bounds = {});
    virtual ~TPDFEditArea();
    TPDFEditArea(const TPDFEditArea&) = delete;
    TPDFEditArea& operator=(const TPDFEditArea&) = delete;

    // A wrapper of the area's own kind, bounds taken from the engine: the frame for text and
    // path areas, the clip rectangle for image areas. None for a null area.
    static std::shared_ptr<TPDFEditArea> wrap(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* editArea);

    std::shared_ptr<TPDFPage> page() const { return m_page.lock(); }
    void setPage(const std::shared_ptr<TPDFPage>& page) { m_page = page; }
    const std::shared_ptr<TPDFSelection>& selection() const { return m_selection; }
    void setSelection(const std::shared_ptr<TPDFSelection>& selection) { m_selection = selection; }
    VTQPDFEditArea* editArea() const { return m_editArea; }
    void setEditArea(VTQPDFEditArea* area) { m_editArea = area; }
    VTQPDFEditAreaInfo* info() const { return m_info; }
    void setInfo(VTQPDFEditAreaInfo* info) { m_info = info; }
    QRectF bounds() const { return m_bounds; }
    // Stores the rectangle only; updateEditingAreasBounds tells the engine.
    void setBounds(const QRectF& bounds) { m_bounds = bounds; }

    virtual bool IsTextArea() const { return false; }
    virtual bool IsImageArea() const { return false; }
    virtual bool IsPathArea() const { return false; }

    // Writes the bounds into the engine area by its kind, one undo step: a text area's block
    // frame, an image area's visible (clip) rectangle, a path area's frame. Nothing is redrawn.
    void updateEditingAreasBounds();

private:
    std::weak_ptr<TPDFPage> m_page;
    std::shared_ptr<TPDFSelection> m_selection;
    VTQPDFEditArea* m_editArea = nullptr;  // not owned
    VTQPDFEditAreaInfo* m_info = nullptr;  // not owned; the copy record of a copy or cut
    QRectF m_bounds;
};

// Whether the two wrappers stand for the same engine area; false when either is null.
bool sameEditArea(const std::shared_ptr<TPDFEditArea>& a, const std::shared_ptr<TPDFEditArea>& b);

class TPDFEditTextArea : public TPDFEditArea {
public:
    using TPDFEditArea::TPDFEditArea;
    bool IsTextArea() const override { return true; }
    // The whole text of the area, paragraphs joined by CR LF; empty without characters or when
    // the engine area is not a text area.
    QString editTextAreaString() const;
};

// What image and path areas share: the crop being edited.
class TPDFEditCropArea : public TPDFEditArea {
public:
    using TPDFEditArea::TPDFEditArea;
    // Page space; the area's bounds when crop mode begins, the zero rectangle when it ends.
    QRectF cropRect() const { return m_cropRect; }
    void setCropRect(const QRectF& rect) { m_cropRect = rect; }
    bool isCropMode() const { return m_isCropMode; }
    void setIsCropMode(bool crop) { m_isCropMode = crop; }
    // Resizing from an edge keeps the aspect ratio.
    bool proportionalScaling() const { return m_proportionalScaling; }
    void setProportionalScaling(bool proportional) { m_proportionalScaling = proportional; }

private:
    QRectF m_cropRect;
    bool m_isCropMode = false;
    bool m_proportionalScaling = false;
};

class TPDFEditImageArea : public TPDFEditCropArea {
public:
    using TPDFEditCropArea::TPDFEditCropArea;
    bool IsImageArea() const override { return true; }
    // The picture at the size of its clip rectangle, one pixel per point; none when the engine
    // area is not an image area.
    std::optional<QImage> thumbnailImage() const;
    std::optional<QImage> thumbnailImageWithSize(const QSizeF& size) const;
    // The image of an engine thumbnail bitmap, which it takes over and destroys: 32-bit pixels
    // (B, G, R with alpha or an unused byte) as RGB without alpha, 24-bit as RGB, anything else
    // as 8-bit grey. None for a bitmap without size, stride or pixels.
    static std::optional<QImage> imageFromThumbnailBitmap(VTQBitmap* bitmap);
};

class TPDFEditPathArea : public TPDFEditCropArea {
public:
    using TPDFEditCropArea::TPDFEditCropArea;
    bool IsPathArea() const override { return true; }
};

// A copied picture: its size and the engine bitmap (not owned). Nothing in content editing
// makes or reads it yet.
struct TPDFEditCopyModel {
    QSizeF imageSize;
    VTQBitmap* biImage = nullptr;
};

// Swap the first and third byte of each pixel in every row, in place; the width is not used.
// BGRToRGB walks stride / 3 pixels of three bytes, the others stride / 4 of four.
void BGRToRGB(uint8_t* buffer, int width, int stride, int rows);
void BGRAToRGBA(uint8_t* buffer, int width, int stride, int rows);
void BGRXToRGBX(uint8_t* buffer, int width, int stride, int rows);
