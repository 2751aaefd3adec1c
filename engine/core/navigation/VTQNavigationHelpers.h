#pragma once

// Shared by the navigation and form code: guarded MuPDF calls, object handles that keep their
// object alive, text-string conversions and destination lookup. Internal to the engine.

#include "core/document/VTQEngineContext.h"
#include "core/navigation/ObjectRef.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <string>

namespace vtq::nav {

// Limits for walks over structures taken from a file. Real outlines, field trees and name trees
// are a few levels deep; anything deeper is treated as the end of the structure.
constexpr int kMaxTreeDepth = 256;
constexpr int kMaxNameTreeDepth = 64;

// Runs `body(ctx)` inside fz_try on the calling thread's context. The body calls MuPDF and writes
// its results into variables of the caller; it must not own C++ objects of its own, because a
// MuPDF error leaves it by a long jump. False when the engine is not running or MuPDF failed.
template <typename Body>
bool guarded(Body&& body)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx)
        return false;
    volatile bool ok = true;
    fz_try(ctx) {
        body(ctx);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

// Functions that take a context may raise MuPDF errors and own no C++ objects: call them inside
// fz_try. The others guard their own MuPDF calls and may be called anywhere.

// The catalog of a document, or null.
pdf_obj* catalog(fz_context* ctx, pdf_document* doc);

// An object number when `obj` is an indirect reference, else 0.
int objectNumber(fz_context* ctx, pdf_obj* obj);

// An integer entry read without overflow (reals and out-of-range values are clamped).
int clampedInt(fz_context* ctx, pdf_obj* obj);

// UTF-8 of a text string, a name (its bytes read as a text string) or a stream's text; empty for
// anything else.
std::string textOf(pdf_obj* obj);
// Bytes of a string or a name, up to the first zero byte; empty for anything else.
std::string bytesOf(pdf_obj* obj);

std::u16string utf16FromUTF8(const std::string& utf8);
// The text a PDF text string's bytes hold, read by their byte-order mark: FE FF UTF-16BE, FF FE
// UTF-16LE, EF BB BF UTF-8, else PDFDocEncoding. The one decoder of text strings.
std::u16string decodeTextString(const char* bytes, size_t length);
std::string utf8FromUTF16(const unsigned short* units, size_t count);

// A PDF text string: PDFDocEncoding when every character fits, else UTF-16BE with its
// byte-order mark. The caller owns the new object; null when MuPDF failed.
pdf_obj* newTextString(const std::u16string& text);

// UTF-16LE with a two-byte terminator into `buffer` of `lengthInBytes`; returns the bytes needed
// and copies only when they fit.
unsigned long copyUTF16LE(const std::u16string& text, void* buffer, unsigned long lengthInBytes);

// The destination array an entry names: the entry itself when it is an array, or the array a
// name or string stands for in the document's /Dests name tree or its older /Dests dictionary
// (a dictionary found there gives its /D). Null when none. Returned as stored (maybe a reference).
pdf_obj* resolveDestination(pdf_document* doc, pdf_obj* dest);

// The zero-based page a destination array points to: its first element as a page reference or
// as a page number; -1 when it cannot be found.
int destinationPageIndex(pdf_document* doc, pdf_obj* dest);

// An indirect reference to the page at `index` (the page tree's own reference, generation kept),
// or null. The caller owns the result.
pdf_obj* newPageReference(pdf_document* doc, int index);

}  // namespace vtq::nav
