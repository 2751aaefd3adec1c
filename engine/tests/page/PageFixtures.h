#pragma once

#include "support/FixtureFolder.h"

#include <filesystem>
#include <string>
#include <vector>

struct pdf_document;

namespace orlo::test {

// A one-page PDF from a content stream, made by `mutool create`. `head` holds its resource lines
// ("%%MediaBox ...", "%%Font F1 Helvetica", "%%Rotate 90", "%%CJKFont ...").
std::filesystem::path makeContentPdf(const FixtureFolder& folder, const std::string& name,
                                     const std::string& head, const std::string& content);

// A PDF written from numbered object bodies: objects[0] is object 1 and must be the catalog.
// Each body is the text between "N 0 obj" and "endobj"; a stream body gives its dictionary with
// a "%LENGTH%" placeholder followed by "stream\n...\nendstream".
std::filesystem::path makeRawPdf(const FixtureFolder& folder, const std::string& name,
                                 const std::vector<std::string>& objects);

// A stream object body for makeRawPdf.
std::string streamObject(const std::string& dictEntries, const std::string& data);

// A 200-point square page whose annotations are the objects from 5 on (objects 1 to 4 being the
// catalog, without a form, the page tree, the page and its empty contents), `listed` of them in
// its /Annots.
std::filesystem::path pageWithAnnots(const FixtureFolder& folder, const std::vector<std::string>& annots,
                                     const std::string& listed);

// How many of the document's objects the engine holds parsed.
int parsedObjects(pdf_document* pdf);

}  // namespace orlo::test
