// Pictures placed on the page and pictures swapped in an image area. A picture with transparency
// reaches the engine as a bitmap with its alpha as the mask; an opaque one as its own file where
// the PDF can hold it as it is (a JPEG's bytes, a PNG's pixels), else as a JPEG written into the
// user's own temporary folder and removed once the engine has read it. The new area is
// selected; an insertion on a turned page is turned with it, a second undo step.
#include "document/TPDFKitUtilities.h"
#include "document/TPDFTemporaryFolder.h"
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "core/page/VTQPDFBitmap.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>

using namespace TPDFEditGeometry;

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// What the engine is given for one picture; whatever was made for it goes with the object.
class EnginePicture {
public:
    EnginePicture() = default;
    EnginePicture(const EnginePicture&) = delete;
    EnginePicture& operator=(const EnginePicture&) = delete;
    ~EnginePicture()
    {
        VTQPDFBitmap_Destroy(m_mask);
        VTQPDFBitmap_Destroy(m_bitmap);
        if (m_ownsFile)
            QFile::remove(m_jpeg);
    }

    // The pixels of a picture with transparency, straight (not premultiplied) as a PDF image
    // with a soft mask holds them; false for an opaque picture.
    bool takeBitmap(const QImage& image)
    {
        if (image.isNull() || !image.hasAlphaChannel() || image.format() == QImage::Format_Alpha8)
            return false;
        const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
        m_bitmap = VTQPDFBitmap_Create(straight.width(), straight.height(), VTQPDFBitmap_Argb);
        if (!m_bitmap)
            return false;
        // ARGB32 words are blue, green, red, alpha in memory on little-endian machines, the
        // order the engine's bitmap reads.
        const int rowBytes = straight.width() * 4;
        for (int y = 0; y < straight.height(); ++y)
            std::memcpy(m_bitmap->buffer + size_t(y) * m_bitmap->stride, straight.constScanLine(y), size_t(rowBytes));
        m_mask = VTQPDFBitmap_CloneAlphaMask(m_bitmap);
        return true;
    }

    // The user's file itself where the engine keeps its picture as it is: a JPEG shown as read
    // goes in byte for byte, a PNG without loss. False for any other file.
    bool takeFile(const QString& path)
    {
        if (nimbraKit_ownJPEGBytes(path).isEmpty() && QImageReader(path).format() != "png")
            return false;
        m_jpeg = path;
        return true;
    }

    // The picture as a JPEG of the best quality in a new file of the user's own temporary
    // folder; false when it cannot be written.
    bool takeJpeg(const QImage& image)
    {
        if (image.isNull())
            return false;
        const QString path = TPDFTemporaryFolder::createUniqueFile(QStringLiteral(".jpg"));
        if (path.isEmpty())
            return false;
        m_jpeg = path;
        m_ownsFile = true;
        const QImage opaque = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
        return opaque.save(path, "JPEG", 100) && QFileInfo(path).size() > 0;
    }

    // A new image area, or the picture of `old` replaced when there is one.
    VTQPDFEditImageArea* place(VTQPDFEditPage* edit, VTQPDFEditArea* old, const _VTQ_RECT& rect) const
    {
        VTQPDFEditImageArea* made = nullptr;
        const QByteArray jpeg = QFile::encodeName(m_jpeg);
        onEngine([&] {
            if (old)
                made = m_bitmap ? edit->ReplaceImageArea(old, m_bitmap, m_mask, rect, 1)
                                : edit->ReplaceImageArea(old, jpeg.constData(), nullptr, rect, 1);
            else
                made = m_bitmap ? edit->CreateNewImageArea(m_bitmap, m_mask, rect, 1)
                                : edit->CreateNewImageArea(jpeg.constData(), nullptr, rect, 1);
        });
        return made;
    }

private:
    FPDF_BITMAP m_bitmap = nullptr;  // owned
    FPDF_BITMAP m_mask = nullptr;    // owned
    QString m_jpeg;                  // the picture's file, removed with the object when it made it
    bool m_ownsFile = false;
};

QImage readPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

VTQPDFEditPage* editPageOf(const std::shared_ptr<TPDFPage>& page)
{
    VTQPDFEditPage* edit = nullptr;
    if (page)
        onEngine([&] { edit = page->editPage(); });
    return edit;
}

bool isZero(const QRectF& rect) { return rect.x() == 0 && rect.y() == 0 && rect.width() == 0 && rect.height() == 0; }

// A wrapper of an image area of this page, with an engine area.
bool isImageWithEngineArea(const std::shared_ptr<TPDFEditArea>& area)
{
    return area && area->IsImageArea() && area->editArea();
}

}  // namespace

bool TPDFEditPageTextWidget::imagesEdited() const
{
    TPDFView* view = pdfView();
    return view && (view->editingPDFLoadType() & 2);
}

// A picture file may be placed on a page being edited, with images among what is edited, in a
// rectangle other than the zero one; a beep otherwise.
bool TPDFEditPageTextWidget::acceptsPictureFile(VTQPDFEditPage* edit, const QRectF& rect,
                                                const std::optional<_VTQ_RECT>& engineRect, const QString& path) const
{
    if (edit && !isZero(rect) && engineRect && imagesEdited() && !path.isEmpty() && QFileInfo(path).isFile())
        return true;
    TPDFEditBeep::beep();
    return false;
}

// The steps after the engine answered: a new image area, found in the page's list, wrapped with
// the requested rectangle as its bounds. Null (changing nothing more) when there is none.
std::shared_ptr<TPDFEditImageArea> TPDFEditPageTextWidget::placeImage(VTQPDFEditImageArea* made, const QRectF& rect,
                                                                      bool markPage)
{
    const auto shown = page();
    bool isImage = false;
    if (made)
        onEngine([&] { isImage = made->IsImageArea(); });
    if (!isImage)
        return nullptr;
    endEditing();
    TPDFView* view = pdfView();
    if (view)
        view->updateEditingAreas({});
    bool found = false;
    onEngine([&] {
        VTQPDFEditPage* edit = shown ? shown->editPage() : nullptr;
        found = edit && edit->GetAreaIndex(made) >= 0;
    });
    if (!found)
        return nullptr;
    auto area = std::make_shared<TPDFEditImageArea>();
    area->setEditArea(made);
    if (markPage && shown)
        shown->setIsEdited(true);
    area->setPage(shown);
    area->setBounds(rect);
    return area;
}

void TPDFEditPageTextWidget::turnForPageRotation(const Area& area)
{
    const auto shown = page();
    const int rotation = shown ? int(shown->rotation()) : 0;
    if (rotation == 90 || rotation == 180 || rotation == 270)
        rotateWithEditImageArea(area, rotation);
}

static void selectAndRedraw(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area)
{
    if (TPDFView* pdfView = view->pdfView())
        pdfView->updateEditingAreas({area});
    view->setNeedsDisplayPage();
    view->update();
}

// --- insertion ---

bool TPDFEditPageTextWidget::createImagePath(const QString& path, const QRectF& rect)
{
    return placePictureFile(nullptr, path, rect);
}

// A picture file placed in the rectangle, in place of `replaced` when there is one. Only a new
// picture is turned with its page.
bool TPDFEditPageTextWidget::placePictureFile(VTQPDFEditArea* replaced, const QString& path, const QRectF& rect)
{
    VTQPDFEditPage* edit = editPageOf(page());
    const std::optional<_VTQ_RECT> engineRect = toEngine(rect);
    if (!acceptsPictureFile(edit, rect, engineRect, path))
        return false;
    EnginePicture bitmap;
    if (!bitmap.takeBitmap(readPicture(path))) {
        const auto made = placeJpegOf(replaced, rect, path);
        if (!replaced)
            turnForPageRotation(made);
        if (!made)
            return false;
        // Reported only once something was placed: a refused picture changes nothing.
        changeDocuemnt();
        setNeedsDisplayPage();
        update();
        return true;
    }
    const auto area = placeImage(bitmap.place(edit, replaced, *engineRect), rect, false);
    if (!area) {
        TPDFEditBeep::beep();
        return false;
    }
    changeDocuemnt();
    if (!replaced)
        turnForPageRotation(area);
    selectAndRedraw(this, area);
    return true;
}

bool TPDFEditPageTextWidget::createImage(const QImage& image, const QRectF& rect)
{
    VTQPDFEditPage* edit = editPageOf(page());
    const std::optional<_VTQ_RECT> engineRect = toEngine(rect);
    if (!edit || isZero(rect) || !engineRect || !imagesEdited() || image.isNull())
        return false;
    EnginePicture picture;
    if (!picture.takeBitmap(image) && !picture.takeJpeg(image))
        return false;
    const auto area = placeImage(picture.place(edit, nullptr, *engineRect), rect, true);
    if (!area)
        return false;
    turnForPageRotation(area);
    selectAndRedraw(this, area);
    return true;
}

std::shared_ptr<TPDFEditImageArea> TPDFEditPageTextWidget::addEditBlockImagetWithRect(const QRectF& rect,
                                                                                       const QString& path)
{
    return placeJpegOf(nullptr, rect, path);
}

// The file route: the picture at the path, as its own file where the PDF can hold it, else
// written anew as a JPEG, placed in the rectangle (in place of `replaced` when there is one) and
// selected.
std::shared_ptr<TPDFEditImageArea> TPDFEditPageTextWidget::placeJpegOf(VTQPDFEditArea* replaced, const QRectF& rect,
                                                                       const QString& path)
{
    VTQPDFEditPage* edit = editPageOf(page());
    const std::optional<_VTQ_RECT> engineRect = toEngine(rect);
    if (!edit || !imagesEdited() || isZero(rect) || !engineRect) {
        TPDFEditBeep::beep();
        return nullptr;
    }
    EnginePicture jpeg;
    if (!jpeg.takeFile(path) && !jpeg.takeJpeg(readPicture(path)))
        return nullptr;
    const auto area = placeImage(jpeg.place(edit, replaced, *engineRect), rect, false);
    if (!area) {
        TPDFEditBeep::beep();
        return nullptr;
    }
    if (TPDFView* view = pdfView())
        view->updateEditingAreas({area});
    setNeedsDisplayPage();
    changeDocuemnt();
    update();
    return area;
}

// --- replacement ---

bool TPDFEditPageTextWidget::replaceEditImageArea(const Area& area, const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // The new picture keeps its own proportions at the old width.
    const QSize size = QImageReader(path).size();
    QRectF rect = area ? area->bounds() : QRectF();
    if (size.width() > 0 && size.height() > 0)
        rect.setHeight(rect.width() * size.height() / size.width());
    return replaceEditImageArea(area, path, rect);
}

bool TPDFEditPageTextWidget::replaceEditImageArea(const Area& area, const QString& path, const QRectF& rect)
{
    if (path.isEmpty() || !editPageOf(page()) || !QFileInfo(path).isFile() || !isImageWithEngineArea(area))
        return false;
    return replaceNewImageArea(area, path, rect);
}

bool TPDFEditPageTextWidget::replaceNewImageArea(const Area& area, const QString& path, const QRectF& rect)
{
    return isImageWithEngineArea(area) && placePictureFile(area->editArea(), path, rect);
}

std::shared_ptr<TPDFEditImageArea> TPDFEditPageTextWidget::replaceEditBlockImaget(const Area& area, const QRectF& rect,
                                                                                   const QString& path)
{
    if (!isImageWithEngineArea(area) || path.isEmpty())
        return nullptr;
    return placeJpegOf(area->editArea(), rect, path);
}

bool TPDFEditPageTextWidget::replaceEditImageArea(const Area& area, const QImage& image, const QRectF& rect)
{
    if (!isImageWithEngineArea(area))
        return false;
    VTQPDFEditPage* edit = editPageOf(page());
    const std::optional<_VTQ_RECT> engineRect = toEngine(rect);
    if (!edit || isZero(rect) || !engineRect || !imagesEdited() || image.isNull())
        return false;
    EnginePicture picture;
    if (!picture.takeBitmap(image) && !picture.takeJpeg(image))
        return false;
    const auto made = placeImage(picture.place(edit, area->editArea(), *engineRect), rect, true);
    if (!made)
        return false;
    selectAndRedraw(this, made);
    return true;
}
