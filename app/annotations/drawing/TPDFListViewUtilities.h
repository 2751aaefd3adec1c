#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QPainter;
class TPDFPage;
class TPDFSelection;
class TPDFView;
class QWheelEvent;

// What the page view adds to text selections and pages.

// The lines' texts joined with single spaces; empty without lines.
QString PDFListViewCleanedString(const TPDFSelection& selection);
// The page when the selection holds a character on it (a range of length 1 or more), else null.
std::shared_ptr<TPDFPage> safePageWithPage(const TPDFSelection& selection, const std::shared_ptr<TPDFPage>& page);
// The first and last of the selection's pages that hold a character.
std::shared_ptr<TPDFPage> safeFirstPage(const TPDFSelection& selection);
std::shared_ptr<TPDFPage> safeLastPage(const TPDFSelection& selection);
bool hasCharacters(const TPDFSelection& selection);
// The last character of the first non-empty range on the page; UINT64_MAX's signed half (the
// platform's "not found") when there is none.
uint64_t safeIndexOfLastCharacterOnPage(const TPDFSelection& selection, const std::shared_ptr<TPDFPage>& page);
// The first selection grown by the later ones, in place; null for an empty list.
std::shared_ptr<TPDFSelection> selectionByAddingSelections(const std::vector<std::shared_ptr<TPDFSelection>>& selections);

// Page space into the page as shown, its lower-left corner at (0, 0).
QTransform PDFListViewRotationTransform(const TPDFPage& page);
// The box drawn on white at one pixel per point, turned as the page shows.
QImage PDFListViewImageForBox(TPDFPage& page, int64_t box);
// The region as TIFF: the crop box when the region is the crop box, else the media box, cut to
// the region; empty for an empty region.
QByteArray PDFListViewTIFFDataFor(TPDFPage& page, const QRectF& rect);
// The whole document's PDF data for the zero rectangle; none for any other rectangle (a cut-out
// page is not made) or without a document.
std::optional<QByteArray> pdfDataFor(const TPDFPage& page, const QRectF& rect);
// Every page of the app can be edited.
inline bool isEditable(const TPDFPage&) { return true; }

// A bitmap of size × scale pixels (sRGB, with alpha), its point size the given size, drawn by
// the handler with the rectangle (0, 0, width, height) in points; null, the handler not called,
// when the size cannot be made.
QImage imagePDFListViewRepWithSize(const QSizeF& size, double scale,
                                   const std::function<void(QPainter*, const QRectF&)>& drawingHandler);
// The first byte of the UTF-8 form of the key's text, 0 without text.
unsigned char PDFListViewFirstCharacter(const QKeyEvent& event);

// The smallest size of a new form field of the kind (100 to 105); zero for any other kind.
QSizeF fetchFormMinSizeValueViaFormType(int64_t kind);
// The date and time and a random number: "YYYY-MM-dd hh:mm:ss 1234".
QString fetchFieldName();

// One magnification step per notch of the wheel (Alt and the wheel): the kit's zoom about the
// view, within its smallest and largest scale; automatic scaling goes off.
void magnifyWheel(TPDFView& view, QWheelEvent* event);
