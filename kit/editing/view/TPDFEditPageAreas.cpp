// Areas moved, resized, raised and removed by call, and the empty new block dropped when
// editing moves on. Each change is one engine step with undo, read back into the wrapper.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "core/page/VTQPDFBitmap.h"
#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QRandomGenerator>

#include <algorithm>

using namespace TPDFEditGeometry;

namespace {

// The task is submitted synchronously, so the lambdas below may capture locals by reference, and
// the caller reads what they filled in on the very next line.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

}  // namespace

// An image or path area is shifted by the engine and its new bounds are read back. A text area
// goes the other way: the frame is worked out here from the wrapper's bounds, so (100, 200) moved
// by (10, -5) asks for a frame at (110, 195).
void TPDFEditPageTextWidget::moveEditArea(const Area& area, const QPointF& offset)
{
    const auto shown = page();
    if (!isEditingPage(shown)) {
        QApplication::beep();
        return;
    }
    if (area && area->editArea()) {
        VTQPDFEditArea* engineArea = area->editArea();
        const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
        const float dx = float(offset.x()), dy = float(offset.y());
        // Tested after the narrowing to float, so a double too large for a float is refused along
        // with NaN and infinity, before the engine has changed anything.
        if (!std::isfinite(dx) || !std::isfinite(dy)) {
            QApplication::beep();
            return;
        }
        if (kinds.image) {
            QRectF clip;
            onEngine([&] {
                engineArea->AsImageArea()->Transform(dx, dy, 1);
                clip = fromEngine(engineArea->AsImageArea()->GetClipRect());
            });
            area->setBounds(clip);
        } else if (kinds.text) {
            const QRectF frame = area->bounds().translated(offset);
            // When the frame has no engine form, neither the engine nor the wrapper is touched,
            // and the two stay in agreement.
            if (const auto rect = toEngine(frame)) {
                onEngine([&] {
                    _VTQ_RECT r = *rect;
                    engineArea->AsTextArea()->SetBlockFrame(r, true, false);
                });
                area->setBounds(frame);
            }
        } else if (kinds.path) {
            QRectF clip;
            onEngine([&] {
                engineArea->AsPathArea()->Transform(dx, dy, 1);
                clip = fromEngine(engineArea->AsPathArea()->GetClipRect());
            });
            area->setBounds(clip);
        }
    }
    changeDocuemnt();
}

void TPDFEditPageTextWidget::setBoundsEditArea(const Area& area, const QRectF& bounds)
{
    const auto shown = page();
    if (!area || !isEditingPage(shown)) {
        QApplication::beep();
        return;
    }
    if (VTQPDFEditArea* engineArea = area->editArea()) {
        const auto rect = toEngine(bounds);
        if (!rect) {
            QApplication::beep();
            return;
        }
        const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
        // Stays empty when the area is none of the three kinds; the wrapper then keeps its old
        // bounds. Otherwise it holds what the engine made of the request, which may differ from
        // the bounds asked for.
        std::optional<QRectF> readBack;
        onEngine([&] {
            if (kinds.image) {
                engineArea->AsImageArea()->SetClipRect(*rect, 1);
                readBack = fromEngine(engineArea->AsImageArea()->GetClipRect());
            } else if (kinds.text || kinds.path) {
                engineArea->SetFrame(*rect, 1);
                readBack = fromEngine(engineArea->GetFrame());
            }
        });
        if (readBack) {
            area->setBounds(*readBack);
            setNeedsDisplayPage();
        }
    }
    setFocus(Qt::OtherFocusReason);
    changeDocuemnt();
}

// Needs a page in editing and a wrapper that still has its engine area; otherwise it beeps and
// changes nothing. The editing state and the view's list of editing areas are cleared after the
// removal, so neither goes on naming the removed area.
void TPDFEditPageTextWidget::removeWithEditArea(const Area& area)
{
    const auto shown = page();
    if (!isEditingPage(shown) || !area || !area->editArea()) {
        QApplication::beep();
        return;
    }
    VTQPDFEditArea* engineArea = area->editArea();
    // Measured while the area is still on the page: the repaint at the end needs the place it used
    // to fill, and engineArea is not used again once it is removed.
    QRectF last;
    onEngine([&] { last = editAreaShownFrame(engineArea); });
    onEngine([&] {
        if (VTQPDFEditPage* edit = shown->editPage())
            edit->RemoveEditArea(engineArea, true);
    });
    changeDocuemnt();
    endEditing();
    setNeedsDisplayPageRect(transformWithLastBounds(last, last, area));
    if (TPDFView* view = pdfView())
        view->updateEditingAreas({});
}

// Image and path areas are left where they are, without a beep.
void TPDFEditPageTextWidget::moveToplevelWitheEditingArea(const Area& area)
{
    if (!area || !area->IsTextArea() || !area->editArea())
        return;
    VTQPDFEditArea* engineArea = area->editArea();
    onEngine([&] { engineArea->MoveToTheTop(0); });
}

// Works on the page of the first editing area, not on the page shown, since editing may already
// have moved on. A text area goes when it holds no text, an image area when it has no picture; a
// path area stays. Failed checks end it silently.
void TPDFEditPageTextWidget::endEditIsRemoveBlock()
{
    const auto first = firstEditingArea();
    const auto owner = first ? first->page() : nullptr;
    if (!first || !isEditingPage(owner) || !first->editArea())
        return;
    VTQPDFEditArea* engineArea = first->editArea();
    // The wrapper can outlast its engine area, so the pointer is first compared with the areas the
    // page has now. It is not followed until a match is found.
    const auto records = editAreaRecords(owner);
    if (std::none_of(records.begin(), records.end(), [&](const auto& record) { return record.area == engineArea; }))
        return;
    const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
    if (kinds.text) {
        bool empty = false;
        QRectF frame;
        onEngine([&] {
            VTQPDFEditTextArea* text = engineArea->AsTextArea();
            VTQPDFEditCharRange range(text->GetBeginCharPlace().place, text->GetEndCharPlace().place);
            range.Normalize();
            // A range between two different places can still yield no characters, so the text
            // itself is asked for as well. The frame is read only for an empty text, the one case
            // that goes on to the removal and the repaint.
            empty = range.isEmpty() || text->GetTextByRange(range).empty();
            if (empty)
                frame = fromEngine(engineArea->GetFrame());
        });
        if (!empty)
            return;
        onEngine([&] {
            if (VTQPDFEditPage* edit = owner->editPage())
                edit->RemoveEditArea(engineArea, true);
        });
        setNeedsDisplayPageRect(transformWithLastBounds(frame, frame, first));
    } else if (kinds.image) {
        bool pictureless = false;
        QRectF clip;
        onEngine([&] {
            // The bitmap is fetched just to learn whether there is one. It belongs to this code
            // once returned, so it is destroyed at once; otherwise each call on an image with a
            // picture would leak it.
            FPDF_BITMAP picture = engineArea->AsImageArea()->GetImage();
            pictureless = picture == nullptr;
            if (picture)
                VTQPDFBitmap_Destroy(picture);
            else
                clip = fromEngine(engineArea->AsImageArea()->GetClipRect());
        });
        if (!pictureless)
            return;
        onEngine([&] {
            if (VTQPDFEditPage* edit = owner->editPage())
                edit->RemoveEditArea(engineArea, true);
        });
        changeDocuemnt();
        setNeedsDisplayPageRect(transformWithLastBounds(clip, clip, first));
    }
}

// Six letters from A to Z: bounded(26) gives 0 to 25, and 25 makes Z. Nothing checks for repeats,
// so a caller that needs a unique name must compare for itself.
QString TPDFEditPageTextWidget::randomString()
{
    QString letters;
    for (int i = 0; i < 6; ++i)
        letters.append(QChar(char16_t(u'A' + QRandomGenerator::global()->bounded(26))));
    return letters;
}

// A null string measures 0 by 0, while an empty but non-null one is still handed to the metrics.
// The width of maxSize sets where lines wrap; the result is not cut to maxSize, so a long text can
// come back taller.
QSizeF TPDFEditPageTextWidget::getSizeWithText(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    if (text.isNull())
        return QSizeF(0, 0);
    const QFontMetricsF metrics(font);
    const QRectF limit(0, 0, maxSize.width(), maxSize.height());
    return metrics.boundingRect(limit, Qt::TextWordWrap, text).size();
}
