#pragma once

#include "AnnotFixtures.h"

#include "core/document/VTQPDFDocument.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// One annotation of every kind the import creates (objects 5 on), with a pop-up and a reply, and
// the kinds that are written only: a caret, a file attachment, a redaction and a widget.
extern const std::vector<std::string> kEveryKind;
extern const char kEveryKindListed[];

// A form: a text field (5), a radio group (6) of two widgets (7, 8), a check box with an export
// value (9), a list box (10), a field "a" (11) holding a text field "b" (12), and a signed
// signature field (13).
std::filesystem::path formPdf(const FixtureFolder& folder, const std::string& name);

std::unique_ptr<VTQPDFDocument> open(const std::filesystem::path& path);
// The annotation dictionaries of page 0 by "NM" (those without by their subtype).
std::map<std::string, pdf_obj*> byName(VTQPDFDocument& doc);
// An object as tight PDF text; "(none)" for null.
std::string printed(pdf_obj* value);

}  // namespace orlo::test
