// Copy, cut, paste and select all in the page editing view. Copied text goes to the system
// clipboard as plain text, for any program to paste; copied areas also go to the view-wide copy
// list with an engine copy record each, so that they come back as they were on any page.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditAreaInfo.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditTextArea.h"

#include "platform/ClipboardText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <limits>

using namespace TPDFEditGeometry;

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The copy records of the view's copy list, owned here: they are freed (on the engine queue)
// when the next copy or cut empties the list, and when the view goes away.
class TPDFEditCopyRecords : public QObject {
public:
    explicit TPDFEditCopyRecords(QObject* parent) : QObject(parent) { setObjectName(kName); }
    ~TPDFEditCopyRecords() override { release(); }

    static constexpr const char* kName = "TPDFEditCopyRecords";
    static TPDFEditCopyRecords* of(TPDFView* view)
    {
        auto* records = view->findChild<TPDFEditCopyRecords*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return records ? records : new TPDFEditCopyRecords(view);
    }
    void keep(VTQPDFEditAreaInfo* record)
    {
        if (record)
            m_records.push_back(record);
    }
    void release()
    {
        if (m_records.empty())
            return;
        std::vector<VTQPDFEditAreaInfo*> records;
        records.swap(m_records);
        onEngine([&] {
            for (VTQPDFEditAreaInfo* record : records)
                VTQPDFEditPage::DestroyAreaInfo(record);
        });
    }

private:
    std::vector<VTQPDFEditAreaInfo*> m_records;
};

// Empties the view's copy list; its records go with it.
void emptyCopyList(TPDFView* view)
{
    for (const auto& area : view->editCopyAreas())
        if (area)
            area->setInfo(nullptr);
    view->editCopyAreas().clear();
    TPDFEditCopyRecords::of(view)->release();
}

// A new copy record of the area, kept as its info.
VTQPDFEditAreaInfo* copyRecordOf(TPDFView* view, const std::shared_ptr<TPDFEditArea>& area)
{
    VTQPDFEditAreaInfo* record = nullptr;
    const auto shown = area->page();
    VTQPDFEditArea* engineArea = area->editArea();
    onEngine([&] {
        if (VTQPDFEditPage* edit = shown ? shown->editPage() : nullptr)
            record = edit->CopyArea(engineArea);
    });
    TPDFEditCopyRecords::of(view)->keep(record);
    area->setInfo(record);
    return record;
}

QString recordText(VTQPDFEditAreaInfo* record)
{
    std::string text;
    if (record)
        onEngine([&] { text = VTQPDFEditPage::GetTextAreaContent(record); });
    return QString::fromStdString(text);
}

// Copies one area: its record, its trimmed text among the clipboard items (a beep when it has
// none), the area on the copy list.
void takeAreaText(TPDFView* view, const std::shared_ptr<TPDFEditArea>& area, QStringList& items)
{
    const QString text = recordText(copyRecordOf(view, area)).trimmed();
    if (text.isEmpty())
        TPDFEditBeep::beep();
    else
        items.push_back(text);
    view->editCopyAreas().push_back(area);
}

// The clipboard holds one plain text: several items are joined by line feeds, as a paste reads
// several strings.
void writeClipboard(const QStringList& items)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (!items.isEmpty())
        clipboard->setMimeData(new orlo::ClipboardText(items.join(QLatin1Char('\n'))));
}

QString rangeText(VTQPDFEditTextArea* text, const VTQPDFEditCharRange& range)
{
    std::string utf8;
    onEngine([&] { utf8 = text->GetTextByRange(range); });
    return QString::fromStdString(utf8);
}

VTQPDFEditPage* editPageOf(const std::shared_ptr<TPDFPage>& page)
{
    VTQPDFEditPage* edit = nullptr;
    if (page)
        onEngine([&] { edit = page->editPage(); });
    return edit;
}

}  // namespace

// --- copy and cut ---

void TPDFEditPageTextWidget::copy()
{
    TPDFView* view = pdfView();
    if (!view || !editPageOf(page())) {
        TPDFEditBeep::beep();
        return;
    }
    QStringList items;
    QGuiApplication::clipboard()->clear();
    emptyCopyList(view);
    const TPDFEditAreaList selection = view->editingAreas();
    if (selection.size() == 1) {
        const auto& area = selection.front();
        VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
        const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
        if (kinds.text && m_selectCharRange) {
            const QString text = rangeText(engineArea->AsTextArea(), *m_selectCharRange).trimmed();
            if (text.isEmpty())
                TPDFEditBeep::beep();
            else
                items.push_back(text);
        } else if (kinds.text) {
            takeAreaText(view, area, items);
        } else if (kinds.image || kinds.path) {
            copyRecordOf(view, area);
            view->editCopyAreas().push_back(area);
        }
    } else {
        for (const auto& area : selection)
            if (area && area->editArea())
                takeAreaText(view, area, items);
    }
    writeClipboard(items);
    m_copyCount = 0;
}

void TPDFEditPageTextWidget::cut()
{
    TPDFView* view = pdfView();
    const auto shown = page();
    VTQPDFEditPage* edit = editPageOf(shown);
    const auto first = firstEditingArea();
    if (!view || !edit || !first || !first->editArea()) {
        TPDFEditBeep::beep();
        return;
    }
    const QRectF old = first->bounds();
    QStringList items;
    QGuiApplication::clipboard()->clear();
    emptyCopyList(view);
    const TPDFEditAreaList selection = view->editingAreas();
    const auto remove = [&](VTQPDFEditArea* engineArea) { onEngine([&] { edit->RemoveEditArea(engineArea, true); }); };
    if (selection.size() == 1) {
        VTQPDFEditArea* engineArea = first->editArea();
        const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
        if (kinds.text && m_selectCharRange) {
            VTQPDFEditTextArea* text = engineArea->AsTextArea();
            const VTQPDFEditCharRange range = *m_selectCharRange;
            const QString cutText = rangeText(text, range);
            if (!cutText.isEmpty())
                items.push_back(cutText);
            VTQPDFEditCharItem item;
            onEngine([&] { item = text->DeleteChars(range, true); });
            setSelectCharItem(item);
            clearSelectCharRange();
            changeDocuemnt();
            QRectF frame;
            onEngine([&] { frame = fromEngine(engineArea->GetFrame()); });
            setNeedsDisplayPageRect(transformWithLastBounds(old, frame, first));
        } else if (kinds.text || kinds.image || kinds.path) {
            if (kinds.text) {
                takeAreaText(view, first, items);
            } else {
                copyRecordOf(view, first);
                view->editCopyAreas().push_back(first);
            }
            changeDocuemnt();
            QRectF shownFrame;
            onEngine([&] { shownFrame = editAreaShownFrame(engineArea); });
            remove(engineArea);
            endEditing();
            setNeedsDisplayPageRect(transformWithLastBounds(old, shownFrame, first));
            view->updateEditingAreas({});
        }
    } else {
        for (const auto& area : selection)
            if (area && area->editArea())
                takeAreaText(view, area, items);
        for (const auto& area : selection)
            if (area && area->editArea())
                remove(area->editArea());
        endEditing();
        setNeedsDisplayPage();
        view->updateEditingAreas({});
        changeDocuemnt();
    }
    writeClipboard(items);
    m_copyCount = 0;
}

// --- select all ---

void TPDFEditPageTextWidget::selectAll()
{
    TPDFView* view = pdfView();
    const auto shown = page();
    if (!view || !editPageOf(shown)) {
        TPDFEditBeep::beep();
        return;
    }
    if (m_selectCharItem) {
        selectAllWithEditingArea(firstEditingArea());
        return;
    }
    const QRectF pageBounds = shown->bounds();
    const int64_t loaded = view->editingPDFLoadType();
    TPDFEditAreaList all;
    for (const TPDFEditAreaRecord& record : editAreaRecords(shown)) {
        if (!record.area)
            continue;
        const bool kindLoaded = (record.text && (loaded & 1)) || (!record.text && record.image && (loaded & 2)) ||
                                (!record.text && !record.image && record.path && (loaded & 4));
        if (!kindLoaded)
            continue;
        QRectF shownRect = record.text || !record.image ? record.frame : record.clip;
        // Within the page; an area wholly outside it has the zero rectangle.
        QRectF clipped;
        if (pageBounds.isValid()) {
            clipped = shownRect.normalized().intersected(pageBounds);
            if (clipped.isEmpty())
                clipped = QRectF();
        }
        if (auto area = wrapEditAreaRecord(shown, record, clipped))
            all.push_back(area);
    }
    view->updateEditingAreas(all);
    setSelectBounds(QRectF());
    update();
}

void TPDFEditPageTextWidget::selectAllWithEditingArea(const Area& area)
{
    if (!editPageOf(page()) || !area || !area->editArea() || !editAreaKinds(area->editArea()).text) {
        TPDFEditBeep::beep();
        return;
    }
    VTQPDFEditTextArea* text = area->editArea()->AsTextArea();
    VTQPDFEditCharRange range;
    onEngine([&] { range = VTQPDFEditCharRange(text->GetBeginCharPlace().place, text->GetEndCharPlace().place); });
    range.Normalize();
    if (range.isEmpty())
        clearSelectCharRange();
    else
        setSelectCharRange(range);
    update();
}

// --- paste ---

void TPDFEditPageTextWidget::paste(const std::optional<QPointF>& point)
{
    TPDFView* view = pdfView();
    auto delegate = view ? view->delegate() : nullptr;
    const std::optional<bool> plain = delegate ? delegate->PDFViewEditingPasteAction() : std::nullopt;
    if (plain && !*plain && view && !view->editCopyAreas().empty())
        pasteMatchStyle(point);
    else
        pasteNoMatchStyle(point);
}

QPointF TPDFEditPageTextWidget::pastePoint(const std::optional<QPointF>& given, bool* isGiven)
{
    if (given && (given->x() != 0 || given->y() != 0)) {
        *isGiven = true;
        return *given;
    }
    *isGiven = false;
    TPDFView* view = pdfView();
    QPointF centre;
    if (view)
        centre = view->convertPointToPage(QRectF(view->rect()).center(), page());
    const int64_t k = m_copyCount;
    m_copyCount = k + 1;
    return QPointF(centre.x() + 5.0 * double(k), centre.y() - 5.0 * double(k));
}

// The wrapper of a pasted engine area; none for a kind not being edited when `checkLoaded`.
std::shared_ptr<TPDFEditArea> TPDFEditPageTextWidget::wrapPasted(VTQPDFEditArea* made, int64_t loaded, bool checkLoaded)
{
    const TPDFEditAreaKinds kinds = editAreaKinds(made);
    if (checkLoaded && !((kinds.text && (loaded & 1)) || (kinds.image && (loaded & 2)) || (kinds.path && (loaded & 4))))
        return nullptr;
    if (!kinds.text && !kinds.image && !kinds.path)
        return nullptr;
    return wrapEngineArea(page(), made);
}

namespace {

// The smallest rectangle holding the bounds of every copied area.
QRectF groupRect(const TPDFEditAreaList& list)
{
    QRectF U;
    bool first = true;
    for (const auto& area : list) {
        if (!area)
            continue;
        U = first ? area->bounds() : intersectionAndSetRect(U, area->bounds());
        first = false;
    }
    return U;
}

// Pastes the copied area with its bounds' origin (lower left) at the point; the engine places a
// pasted area by its top-left corner.
// The engine page a paste goes to; a beep and none without one.
VTQPDFEditPage* pasteTarget(TPDFView* view, const std::shared_ptr<TPDFPage>& page)
{
    VTQPDFEditPage* edit = view ? editPageOf(page) : nullptr;
    if (!edit)
        TPDFEditBeep::beep();
    return edit;
}

VTQPDFEditArea* pasteRecord(VTQPDFEditPage* edit, const std::shared_ptr<TPDFEditArea>& entry, const QPointF& at)
{
    VTQPDFEditArea* made = nullptr;
    VTQPDFEditAreaInfo* record = entry->info();
    const _VTQ_POINT point{float(at.x()), float(at.y() + entry->bounds().height())};
    onEngine([&] { made = edit->PasteArea(record, point, 1, 0.0f); });
    return made;
}

}  // namespace

void TPDFEditPageTextWidget::pasteMatchStyle(const std::optional<QPointF>& point)
{
    TPDFView* view = pdfView();
    const auto shown = page();
    VTQPDFEditPage* edit = pasteTarget(view, shown);
    if (!edit)
        return;
    const int64_t rotation = shown->rotation();
    const QSizeF pageSize = shown->bounds().size();
    bool given = false;
    const QPointF P = pastePoint(point, &given);
    const TPDFEditAreaList list = view->editCopyAreas();
    if (list.empty()) {
        TPDFEditBeep::beep();
        return;
    }
    const QRectF U = groupRect(list);
    const double W = U.width(), H = U.height(), PW = pageSize.width(), PH = pageSize.height();
    const double x = P.x(), y = P.y();
    double gx = x, gy = y;
    switch (rotation) {
    case 0:
        gx = x + W > PW ? PW - W : x;
        gy = y - H;
        if (H > y - H)
            gy = 0;
        break;
    case 90:
        gx = x + H > PW ? PW - H : x;
        gy = y + W > PH ? PH - W : y;
        break;
    case 180:
        gx = x < W ? 0 : x;
        gy = y + H > PH ? PH - H : y;
        break;
    case 270:
        gx = x - W < 0 ? 0 : x - W;
        gy = y < W ? 0 : y;
        break;
    default:
        break;
    }
    const int64_t loaded = view->editingLoadType();
    TPDFEditAreaList made;
    bool refused = false;
    for (const auto& entry : list) {
        if (!entry || !entry->editArea() || !entry->info())
            continue;
        const QPointF target = entry->bounds().topLeft() - U.topLeft() + QPointF(gx, gy);
        VTQPDFEditArea* pasted = pasteRecord(edit, entry, target);
        if (!pasted) {
            TPDFEditBeep::beep();
            refused = true;
            break;
        }
        if (auto area = wrapPasted(pasted, loaded, true))
            made.push_back(area);
        setNeedsDisplayPage();
    }
    if (refused) {
        // What was made before the refusal stays on the page: it is reported and drawn.
        if (!made.empty()) {
            changeDocuemnt();
            setNeedsDisplayPage();
            update();
        }
        return;
    }
    changeDocuemnt();
    view->updateEditingAreas(made);
    update();
}

void TPDFEditPageTextWidget::pasteNoMatchStyle(const std::optional<QPointF>& point)
{
    TPDFView* view = pdfView();
    const auto shown = page();
    VTQPDFEditPage* edit = pasteTarget(view, shown);
    if (!edit)
        return;
    const TPDFEditAreaList list = view->editCopyAreas();
    const QString clipboardText = QGuiApplication::clipboard()->text();
    // The clipboard holds one plain text; it stands for both the list of strings and the plain one.
    const QStringList S = clipboardText.isEmpty() ? QStringList() : QStringList{clipboardText};
    const QString& P = clipboardText;
    const auto copiedText = [&] {
        QStringList texts;
        for (const auto& entry : list)
            if (entry && entry->IsTextArea() && entry->info())
                if (const QString text = recordText(entry->info()); !text.isEmpty())
                    texts.push_back(text);
        return texts.join(QLatin1Char(' '));
    };

    if (m_selectCharItem || m_selectCharRange) {
        if (!S.isEmpty()) {
            insertText(S.join(QLatin1Char('\n')));
        } else if (list.empty()) {
            TPDFEditBeep::beep();
        } else if (const QString text = copiedText(); !text.isEmpty()) {
            insertText(text);
        }
        return;
    }

    bool given = false;
    QPointF at = pastePoint(point, &given);
    QString T;
    bool withPictures = false;
    if (!S.isEmpty()) {
        T = S.join(QLatin1Char('\n'));
        withPictures = true;
    } else if (!P.isEmpty()) {
        T = P;
    } else if (!list.empty()) {
        T = copiedText();
        withPictures = true;
    } else {
        return;
    }

    TPDFEditAreaList made;
    if (withPictures) {
        const QRectF U = groupRect(list);
        const QSizeF pageSize = shown->bounds().size();
        bool placed = false;
        for (const auto& entry : list) {
            if (!entry || !(entry->IsImageArea() || entry->IsPathArea()))
                continue;
            if (!placed) {
                if (!given)
                    at.ry() -= U.height();
                if (at.x() + U.width() > pageSize.width())
                    at.setX(pageSize.width() - U.width());
                if (at.y() < U.height())
                    at.setY(0);
                placed = true;
            }
            if (!entry->editArea() || !entry->info())
                continue;
            VTQPDFEditArea* pasted = pasteRecord(edit, entry, entry->bounds().topLeft() - U.topLeft() + at);
            if (!pasted) {
                TPDFEditBeep::beep();
                if (!made.empty()) {
                    changeDocuemnt();
                    setNeedsDisplayPage();
                    update();
                }
                return;
            }
            if (auto area = wrapEngineArea(shown, pasted))
                made.push_back(area);
        }
    }

    if (!T.isEmpty()) {
        QFont font(QStringLiteral("Helvetica-Oblique"));
        font.setPointSizeF(10);
        const QSizeF size = getSizeWithText(
            T, font, QSizeF(shown->size().width() - at.x() - 10, double(std::numeric_limits<float>::max())));
        const QRectF block(at.x(), at.y() - size.height(), size.width(), size.height());
        if (auto area = addEditTextWithRect(block, font, QColor(0, 0, 0))) {
            VTQPDFEditArea* engineArea = area->editArea();
            // NUL-terminated for the engine: a NUL inside would cut off what follows.
            const QByteArray utf8 = QString(T).remove(QChar(0)).toUtf8();
            QRectF frame;
            bool inserted = false;
            onEngine([&] {
                if (VTQPDFEditTextArea* text = engineArea ? engineArea->AsTextArea() : nullptr) {
                    text->InsertText(text->GetBeginCharPlace().place, utf8.constData(), 1, false);
                    frame = fromEngine(engineArea->GetFrame());
                    inserted = true;
                }
            });
            if (inserted) {
                area->setBounds(frame);
                changeDocuemnt();
                endEditing();
            }
            made.push_back(area);
        }
    }
    if (!made.empty()) {
        setNeedsDisplayPage();
        changeDocuemnt();
        update();
    }
}
