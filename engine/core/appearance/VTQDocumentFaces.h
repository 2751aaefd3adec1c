#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The composite fonts that a document's appearances show from faces found outside it (installed
// or offered by the host): one font per face and document, shared by every field and annotation
// that shows the face. The face is read, and its characters and widths indexed, once per
// document. Its embedded program is the face alone (a face of a collection cut out), keeps the
// face's glyph ids, which are the codes the appearances write, and holds only the glyphs that
// the appearances show, compressed: it is cut again, with its widths and ToUnicode map, when the
// document is written after what they show changed. Used on the engine queue.
namespace VTQDocumentFaces {

// A new reference to the document's font of face `faceIndex` of the font file `data`, made on
// first use of `key` (which names the file and face); null when the face has neither TrueType
// nor CFF outlines, is a CID-keyed CFF program whose CIDs are not its glyph ids, or cannot be
// read. `preferred` is the character a glyph reached by several stands for; `name` the font
// name (see VTQCompositeFontName).
pdf_obj* FontFor(pdf_document* doc, const std::string& key, const unsigned char* data, size_t size, int faceIndex,
                 uint16_t preferred, const std::string& name);
// The same for an installed face, its file read only the first time.
pdf_obj* FontForFile(pdf_document* doc, const std::string& path, int faceIndex);

// The description of the whole face that layout encodes and measures with (borrowed; it lives
// as long as the document's entry); null for a font not made here.
pdf_font_desc* Description(pdf_document* doc, pdf_obj* font);

// What `owner` (an appearance's object number) shows with the font: glyph → character. It
// replaces what that owner showed before; owner 0 only adds. Until the document is written the
// font draws with the whole face once it shows a glyph the program lacks.
void Show(pdf_document* doc, pdf_obj* font, int owner, const std::map<int, uint32_t>& glyphs);

// Cuts the program, widths and ToUnicode map of every font whose glyphs shown changed to what
// the document's appearances show now, compressed; the writer calls it before a document is
// written.
void Prepare(pdf_document* doc);

// The document's fonts made here whose faces map the character, in the order they were made
// (new references).
std::vector<pdf_obj*> FontsWith(pdf_document* doc, uint32_t character);

// Forgets the document's fonts; the document's closing calls it.
void Forget(pdf_document* doc);

}  // namespace VTQDocumentFaces
