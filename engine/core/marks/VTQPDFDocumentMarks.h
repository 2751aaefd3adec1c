#pragma once

#include "core/page/VTQPDFBitmap.h"

#include <mupdf/fitz.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
class TiXmlDocument;
class VTQPDFDocument;
class TiXmlElement;

// What the document marks (watermarks, backgrounds, headers and footers, Bates numbers) share:
// the page piece and its marked entries, the settings stream beside it, the matrices that keep
// a mark in place, and finding and removing marks. Matrices compose as fz_concat(A, B): A first.
namespace vtq::marks {

// A PDF date as the marks store it.
struct Date {
    int32_t year = 2022;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    char tz = 'Z';
    int32_t tzHour = 0;
};

// "D:YYYYMMDDHHmmSS" + tz + "HH'00'".
std::string DateToByteString(const Date& date);
// Reads the fixed places of a PDF date; fields missing or out of range keep their defaults.
Date GetDate(const std::wstring& text);

// Counter-clockwise by `radians`, in 32-bit floats.
fz_matrix Rot(float radians);
// The inverse; the identity for a singular matrix.
fz_matrix GetInverse(const fz_matrix& m);

// The inverse of the transformation that the content leaves in force at its end (top-level cm
// operators only).
fz_matrix parseInverseTransform(std::string_view content);
// The same for a page's content streams (an array read as one text); identity without content.
fz_matrix GetPreContentsInverseTransform(pdf_obj* page);

// The page's Rotate with a negative value raised by whole turns (-90 is 270).
int PageRotation(pdf_obj* page);
fz_matrix GetPageRotationMatrixFromAngle(const std::vector<int>& from, const std::vector<int>& to, fz_rect bounds,
                                         int rotation);
fz_matrix GetCenterRotation(fz_rect bounds, int rotation);

// Which mark's variant of the rotation matrix: the watermark's may turn about the page centre,
// the background's also scales to the turned page's aspect.
enum class RotationVariant { Watermark, Background, HeaderFooter };
fz_matrix GetPageRotationMatrix(pdf_obj* page, int vertalign, int horizalign, fz_rect bounds, bool centred,
                                RotationVariant variant);

// The optional-content group named `name` and its membership dictionary, referred to by the
// piece's OC.
void GenerateOCGs(pdf_document* doc, pdf_obj* piece, const char* name, bool print, bool view);
// A new settings stream holding the XML; kept (the caller drops it). Null on failure.
pdf_obj* NewSettingsStream(pdf_document* doc, const std::string& xml);
// Object number << 32 | generation; 0 for none.
uint64_t SettingsKey(pdf_obj* stream);
// PieceInfo /ADBE_CompoundType with Private `kind`, LastModified and DocSettings.
void GeneratePieceInfo(pdf_document* doc, pdf_obj* piece, const char* kind, const char* lastModified,
                       pdf_obj* settings);

// A TinyXML document that begins with the settings declaration; printed with four-space indent.
void BeginSettingsDocument(TiXmlDocument& document);
std::string PrintSettingsDocument(const TiXmlDocument& document);
// Parses the decoded settings stream; false for a missing stream or a parse error. Text that
// nests deeper than a settings document can is refused before it reaches the parser.
bool ReadSettingsDocument(pdf_obj* settings, TiXmlDocument& document);
bool ParseSettingsText(const std::string& text, TiXmlDocument& document);

// One mark on a page: its resource name, piece (borrowed), settings stream (borrowed, may be null)
// and settings key.
struct MarkPiece {
    std::string name;
    pdf_obj* piece = nullptr;
    pdf_obj* settings = nullptr;
    uint64_t key = 0;
};
// The page's XObject resources that are pieces of the kind, in key order.
std::vector<MarkPiece> FindMarks(pdf_obj* page, const char* kind);
// The same for any of several kind words.
std::vector<MarkPiece> FindMarks(pdf_obj* page, const std::vector<std::string>& kinds);
// Takes marks off their pages so that nothing of them stays in the file: the drawing of each out
// of the page's content, the content stream that only placed it, its resource entries (the form
// and the graphics state it was drawn with) and, once finished, every object that only the marks
// used (forms, their settings, fonts, pictures, optional-content groups). The rest of the page
// and the document stay as they were.
class MarkRemoval {
public:
    // A document with marks removed is saved whole from then on: an update appended to the file
    // would leave the marks in the bytes before it.
    explicit MarkRemoval(VTQPDFDocument* owner);
    ~MarkRemoval() { Finish(); }
    MarkRemoval(const MarkRemoval&) = delete;
    MarkRemoval& operator=(const MarkRemoval&) = delete;

    void Remove(pdf_obj* page, const MarkPiece& mark);
    // Frees what only the removed marks used; also done on destruction.
    void Finish();
    bool Removed() const { return m_removed; }

private:
    VTQPDFDocument* m_owner = nullptr;
    pdf_document* m_document = nullptr;
    std::vector<pdf_obj*> m_detached;  // kept references
    bool m_removed = false;
};

// The first image among a piece's XObject resources (key order) as a new ARGB bitmap, and its
// soft mask when asked; null when there is none.
FPDF_BITMAP PieceImage(pdf_document* doc, pdf_obj* piece, FPDF_BITMAP* mask);
// Whether the mark's form draws a picture (its settings do not say).
bool PieceHasImage(pdf_obj* piece);
// A PNG file of the bitmap; false without a bitmap or path, or when writing fails.
bool WriteBitmapPng(FPDF_BITMAP bitmap, const char* path);

// The data of a stream, decoded or as stored; empty when it cannot be read.
std::string StreamData(pdf_obj* stream, bool raw = false);
// Keeps a reference on `piece` in `field`, dropping what it held.
void KeepPiece(pdf_obj*& field, pdf_obj* piece);
// Frees the owned C string and stores a copy of `value` (null for null).
void ReplaceOwnedString(char*& field, const char* value);

// A number read from settings as a float: values beyond a float's range are held at its limits
// and NaN becomes 0.
float SettingsFloat(double value);
// A number attribute of a settings document, read and written as TinyXML's double attribute
// calls do ("%g") but whatever the process locale. The query answers TIXML_SUCCESS,
// TIXML_NO_ATTRIBUTE or TIXML_WRONG_TYPE and leaves `value` alone unless it succeeds.
int QuerySettingsNumber(const TiXmlElement* element, const char* name, double* value);
void SetSettingsNumber(TiXmlElement* element, const char* name, double value);

// Page count and page dictionary (borrowed; null when it cannot be had).
int PageCount(pdf_document* doc);
pdf_obj* PageObject(pdf_document* doc, int index);

}  // namespace vtq::marks
