// Commands beside the tools: checking the spelling of the pages' text, whether Copy and Paste
// can work, snapshot requests, growing the area selection to the page's content, and the
// selection written to a pasteboard for other programs.
#include "pdfview/TPDFListView.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQCropTools.h"
#include "annotations/drawing/TPDFListViewUtilities.h"
#include "platform/SpellChecker.h"
#include "text/TPDFSelection.h"
#include "widgets/ZQSpellingPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QImage>
#include <QMimeData>

#include <cmath>

namespace {

bool hasAreaSelection(const TPDFListView& view)
{
    // Modes 3 and 13 both count here, while the pasteboard methods below accept mode 3 alone. A
    // rectangle still stored under another mode is not taken as a selection.
    const int64_t mode = view.toolMode();
    return (mode == 3 || mode == 13) && !view.selectionRect().isEmpty() &&
           view.selectionPageIndex() != TPDFListView::kNotFound;
}

}  // namespace

void TPDFListView::beep()
{
    // A beeper set on the view replaces the application's beep entirely.
    if (m_beeper)
        m_beeper();
    else
        QApplication::beep();
}

// --- spelling ---

void TPDFListView::checkSpelling()
{
    const auto document = this->document();
    if (!document || document->pageCount() == 0)
        return;
    std::shared_ptr<TPDFPage> page;
    uint64_t start = 0;
    // The search starts at the last character of the selection. A found word becomes the selection
    // further down, so calling again moves on from that word instead of finding it anew.
    const auto selection = currentSelection();
    if (selection && hasCharacters(*selection)) {
        page = safeLastPage(*selection);
        const uint64_t last = page ? safeIndexOfLastCharacterOnPage(*selection, page) : kTPDFNotFound;
        start = last == kTPDFNotFound ? 0 : last;
    }
    // Without selected characters, or without a page for them, the search starts at the top of the
    // current page.
    if (!page)
        page = currentPage();
    if (!page)
        return;
    orlo::SpellChecker& checker = orlo::SpellChecker::shared();
    // The tag is fetched once and kept, so words ignored through ignoreSpelling are known to later
    // checks of this view.
    if (m_spellingTag == 0)
        m_spellingTag = checker.uniqueSpellDocumentTag();

    const uint64_t first = document->indexForPage(page);
    uint64_t index = first;
    bool wrapped = false;
    orlo::SpellChecker::Range found;
    // Goes round the document once and ends by reading the first page again from its top, which
    // covers the text before the selection. With three pages and a start on index 1 the order is
    // 1, 2, 0, 1, then a beep.
    while (true) {
        const auto shown = document->pageAtIndex(index);
        const QString text = shown ? shown->string().value_or(QString()) : QString();
        // The start is cut to the text's length, because a selection's character index may lie
        // beyond the string. A page without text is checked as an empty string.
        found = checker.checkSpellingOfString(text, int64_t(std::min<uint64_t>(start, uint64_t(text.size()))), {}, false,
                                              m_spellingTag);
        if (found.found()) {
            page = shown;
            break;
        }
        if (wrapped && index == first) {
            beep();
            return;
        }
        ++index;
        if (index >= document->pageCount()) {
            index = 0;
            wrapped = true;
        }
        // Only the first page is entered part way; the others are read from their beginning.
        start = 0;
    }
    const auto misspelled = page->selectionForRange(TPDFRange{uint64_t(found.location), uint64_t(found.length)});
    // The found range may give no selection; the old selection and the panel then stay as they
    // were.
    if (!misspelled)
        return;
    setCurrentSelection(misspelled);
    goToRect(misspelled->boundsForPage(page), page, false);
    const QString word = misspelled->string().value_or(QString());
    ZQSpellingPanel& panel = ZQSpellingPanel::shared();
    // The panel is shared and can keep these callbacks after the view is gone; the QPointer then
    // reads null and they do nothing.
    QPointer<TPDFListView> self(this);
    panel.setTarget(
        this, [self](const QString& ignored) { if (self) self->ignoreSpelling(ignored); },
        [self] { if (self) self->checkSpelling(); });
    panel.updateSpellingPanelWithMisspelledWord(word, checker.guessesForWord(word));
}

void TPDFListView::showGuessPanel()
{
    // The panel comes forward even when the check found no word or returned early.
    checkSpelling();
    ZQSpellingPanel::shared().orderFront();
}

void TPDFListView::ignoreSpelling(const QString& word)
{
    orlo::SpellChecker& checker = orlo::SpellChecker::shared();
    // Ignoring can come before the first check, so the tag is also fetched here.
    if (m_spellingTag == 0)
        m_spellingTag = checker.uniqueSpellDocumentTag();
    checker.ignoreWord(word, m_spellingTag);
}

// --- copy and paste ---

bool TPDFListView::canCopy()
{
    // Hidden notes rule out only the movable annotations; the later tests still apply.
    const AnnotationList active = activeAnnotations();
    if (!m_hideNotes && std::any_of(active.begin(), active.end(), [](const auto& a) {
            return a && TPDFAnnotationExtension::extensionFor(*a).isMovable(*a);
        }))
        return true;
    const auto selection = currentSelection();
    if (selection && selection->selectionType() == 1)
        return true;
    // A single active markup can be copied for its text even if it cannot be moved.
    if (active.size() == 1) {
        const auto markup = std::dynamic_pointer_cast<TPDFMarkupAnnotation>(active.front());
        if (markup && markup->markupText())
            return true;
    }
    return hasAreaSelection(*this);
}

bool TPDFListView::canPaste()
{
    if (m_hideNotes)
        return false;
    // Annotations copied inside the view are enough, so the clipboard is not looked at.
    if (!m_aCopyAnnotations.empty())
        return true;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (data->hasText())
        return true;
    // Offering an image format is not enough: the picture must decode, here and in the TIFF case
    // below, which covers data that Qt does not report as an image.
    if (data->hasImage() && !qvariant_cast<QImage>(data->imageData()).isNull())
        return true;
    return data->hasFormat(QStringLiteral("image/tiff")) && !QImage::fromData(data->data(QStringLiteral("image/tiff"))).isNull();
}

// --- snapshots ---

void TPDFListView::takeSnapshot(const std::optional<QPointF>& at)
{
    const auto document = this->document();
    if (!document)
        return;
    std::shared_ptr<TPDFPage> page;
    QRectF rect;
    bool autoFits = false;
    // A selected area is sent clipped to the crop box with autoFits on; otherwise a band around
    // the point is sent with it off.
    if (hasAreaSelection(*this)) {
        page = currentSelectionPage();
        if (!page)
            return;
        rect = selectionRect().intersected(page->boundsForBox(kTPDFDisplayBoxCropBox));
        autoFits = true;
    } else {
        QPointF point = at.value_or(mapFromGlobal(QCursor::pos()));
        page = pageForPoint(point, false);
        if (!page) {
            // The point itself is replaced, so the band below is centred on the middle of the view
            // too.
            point = QRectF(this->rect()).center();
            page = pageForPoint(point, true);
        }
        if (!page)
            return;
        // A band across the crop box, its height in page units, centred on the point.
        const QRectF crop = page->boundsForBox(kTPDFDisplayBoxCropBox);
        const double y = convertPointToPage(point, page).y();
        rect = QRectF(crop.x(), y - kSnapshotBandHeight / 2, crop.width(), kSnapshotBandHeight);
    }
    if (auto owner = pdfListViewDelegate())
        owner->PDFListViewShowSnapshotAtPageNumber(this, int64_t(document->indexForPage(page)), rect, scaleFactor(),
                                                   autoFits);
}

void TPDFListView::takeSnapshotSelectContent(const std::optional<QPointF>& at)
{
    // Without an area no snapshot is taken here: only the flag is set, and the point is not kept.
    if (hasAreaSelection(*this))
        takeSnapshot(at);
    else
        m_isTakeSnapeSelectConetent = true;
}

void TPDFListView::autoSelectContent()
{
    if (m_toolMode != 3 && m_toolMode != 13)
        return;
    const auto page = currentPage();
    const auto document = this->document();
    if (!page || !document)
        return;
    const QRectF content = ZQCropTools::getPageForegroundBox(*page);
    {
        // The lock covers reading and replacing the area and is released before the notification
        // and the repaint.
        std::lock_guard lock(m_lock);
        const QRectF selected = m_areaSelection.rect;
        // An empty area is left out, since one with a single zero side would still stretch the
        // union. Content (50, 50, 200, 300) joined with an area (10, 100, 100, 100) gives (10, 50,
        // 240, 300), which is then cut to the display box.
        const QRectF joined = selected.isEmpty() ? content : content.united(selected);
        m_areaSelection = {joined.intersected(page->boundsForBox(displayBox())), document->indexForPage(page)};
    }
    postToMain(kSelectionChangedNotification);
    update();
    setNeedsDisplayAnnotationViewForVisiblePages();
}

// --- the selection for other programs ---

bool TPDFListView::validRequestorForSendType(const QString& sendType, const QString& returnType)
{
    // The view only hands data out, so a request that expects something back is refused.
    if (!returnType.isEmpty())
        return false;
    const auto document = this->document();
    // While an area is selected the answer is about pictures only, and selected text is not
    // considered. PDF needs printing allowed and an unlocked document, the same conditions
    // writeSelectionToPasteboard applies; TIFF needs neither.
    if (document && m_toolMode == 3 && !selectionRect().isEmpty() && selectionPageIndex() != kNotFound) {
        if (document->allowsPrinting())
            return (sendType == kPasteboardTypePDF && !document->isLocked()) || sendType == kPasteboardTypeTIFF;
        return sendType == kPasteboardTypeTIFF;
    }
    const auto selection = currentSelection();
    if (selection && hasCharacters(*selection))
        return sendType == kPasteboardTypeString || sendType == kPasteboardTypeRTF;
    return false;
}

bool TPDFListView::writeSelectionToPasteboard(QMimeData& pasteboard, const QStringList& types)
{
    const auto document = this->document();
    if (document && m_toolMode == 3 && !selectionRect().isEmpty() && selectionPageIndex() != kNotFound) {
        const QRectF r = selectionRect();
        // Rounded outwards so that no edge is cut: x from 10.4 to 30.6 becomes 10 to 31, a width
        // of 21.
        const double x = std::floor(r.x()), y = std::floor(r.y());
        const QRectF area(x, y, std::ceil(r.right()) - x, std::ceil(r.bottom()) - y);
        const auto page = currentSelectionPage();
        std::optional<QByteArray> pdf;
        QByteArray tiff;
        if (page && document->allowsPrinting() && !document->isLocked() && types.contains(kPasteboardTypePDF))
            pdf = pdfDataFor(*page, area);
        if (page && types.contains(kPasteboardTypeTIFF))
            tiff = PDFListViewTIFFDataFor(*page, area);
        // The pasteboard is cleared only once there is something to put in it. If neither picture
        // came out, the text selection below is tried.
        if ((pdf && !pdf->isEmpty()) || !tiff.isEmpty()) {
            pasteboard.clear();
            if (pdf && !pdf->isEmpty())
                pasteboard.setData(kPasteboardTypePDF, *pdf);
            if (!tiff.isEmpty())
                pasteboard.setData(kPasteboardTypeTIFF, tiff);
            return true;
        }
    }
    const auto selection = currentSelection();
    if (selection && hasCharacters(*selection)) {
        const QString text = selection->string().value_or(QString());
        // A request for RTF is answered with HTML and plain text, and wins when plain text is
        // asked for as well. Escaping comes before the line breaks are replaced, or the br tags
        // would be escaped too.
        if (types.contains(kPasteboardTypeRTF)) {
            pasteboard.clear();
            pasteboard.setHtml(text.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
            pasteboard.setText(text);
            return true;
        }
        if (types.contains(kPasteboardTypeString)) {
            pasteboard.clear();
            pasteboard.setText(text);
            return true;
        }
    }
    return false;
}
