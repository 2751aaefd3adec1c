#pragma once

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTypes.h"
#include "core/pageobjects/VTQPageObject.h"

#include <cstdint>
#include <string>
#include <vector>

class VTQPDFPage;

// One element of a page: a non-form object's box in page space and its type (1 text, 2 path,
// 3 image, 4 shading).
struct VTQPDFPageElement {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    int32_t type = 0;
};

// Page analysis over the engine page and its object model. Each parses the page's content first
// when it is not parsed yet; without a page they answer 0, -1, null or an empty list.

// 1 for a scanned page: its text is hidden under images or there is next to none of it, and
// what it draws covers at least a third of the page. Cached in the page's image-page state.
int VTQIsImagePage(VTQPDFPage& page);
// Every object that is not a form, forms flattened, in content order.
std::vector<VTQPDFPageElement> VTQGetPageElement(VTQPDFPage& page);
// The total encoded size of the image data the page draws (forms included, each use counted).
uint32_t VTQGetImageSize(VTQPDFPage& page);
uint32_t GetHolderImageSize(const VTQPageObjectList& objects);
// The object number of the page dictionary; -1 without one.
int VTQGetPageObjNum(const VTQPDFPage& page);
// The index of the page in its document; -1 when it is not one of its pages.
int VTQGetPageIndex(const VTQPDFPage& page);
// The bitmap (8-bit grey, or BGRA) of the image object at `index`; null for another object.
FPDF_BITMAP VTQGetImage(VTQPDFPage& page, int index);
// Writes the image object at `index` as PNG to `path`; 1 when written.
int VTQExtractImage(VTQPDFPage& page, const char* path, int index);
// Writes the image object at `index` to `path` as the JPEG the file holds (its own bytes, not
// encoded again) when it is stored as one (DCTDecode); 1 when written, 0 for another image.
int VTQExtractStoredJPEG(VTQPDFPage& page, const char* path, int index);
// A BGRA bitmap as 8-bit grey (0.299 R + 0.587 G + 0.114 B, truncated); null for another format.
FPDF_BITMAP RGBAToGrayscale(FPDF_BITMAP bitmap);
// Whether a font dictionary's /EX name is "Nim".
bool ContainExternFont(pdf_obj* font);
// Takes every top-level form XObject object out of the page (watermarks that no mark tags) and
// rewrites the page's content; true when the page exists.
bool VTQRemoveUntaggedWatermark(VTQPDFPage& page);
// Rewrites the page's content from its objects, every object written anew; 1, or 0 without a
// page or when the content could not be written.
int VTQUpdatePageContents(VTQPDFPage& page);
// Maps the page's content and annotations from its box onto `rect` and makes `rect` its media
// and crop box.
void VTQScalePageWithElement(VTQPDFPage& page, _VTQ_RECT rect);
// The box of `text` laid out on one line at `fontSize` in the font `fontName` (found in the page's
// resources, inherited ones included, else a standard or installed font, which is then entered
// there), normalised. A page without any resources gets an empty dictionary. Zero without a page.
_VTQ_RECT VTQGetTextContentRect(VTQPDFPage& page, float fontSize, const std::string& fontName,
                                const std::wstring& text);

// What a font look-up callback hands back to the engine: the page it works for (borrowed).
struct _VTQ_PAGE_CALLBACK {
    VTQPDFPage* page = nullptr;
};
// Parses the record's page when it is not parsed yet; 1 when the record has a page, else 0.
int VTQUpdateFontFromCallback(const _VTQ_PAGE_CALLBACK* record);

// The image-page measures of a form's objects: the area they cover and the extent of the text
// that no later image covers. True.
bool IsFormImage(const VTQPageObjectList& objects, float& area, float& text);
