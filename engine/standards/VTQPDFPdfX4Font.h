#pragma once

class VTQPDFDocument;

// Every font that draws text on the pages and is not embedded is replaced by an embedded Type 0
// subset (Identity-H, with a ToUnicode map and a subset tag) of the installed TrueType program
// that stands for it, the text re-encoded; fonts the engine draws from one program share one
// subset. Text whose font still cannot be embedded becomes invisible (rendering mode 3): it keeps
// its place and stays text. Used by the PDF/X-4 and PDF/UA conversions.
void VTQEmbedAllFonts(VTQPDFDocument* document);
