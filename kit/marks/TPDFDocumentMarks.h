#pragma once

#include <memory>
#include <optional>
#include <vector>

class TPDFBackground;
class TPDFBates;
class TPDFDocument;
class TPDFHeaderFooter;
class TPDFWatermark;

// The document's marks: its watermarks and its background, header/footer and Bates numbering.
// Every call that changes page content makes the document's page objects anew, so that the
// view and the page text never show the pages as they were.
namespace TPDFDocumentMarks {

// The watermarks in the file, new objects at every call; none when there are none.
std::optional<std::vector<std::shared_ptr<TPDFWatermark>>> watermarks(const std::shared_ptr<TPDFDocument>& document);
bool addWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark);
bool removeWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark);
// Takes the mark off the pages of its page string and stamps it again.
bool updateWatermark(const std::shared_ptr<TPDFDocument>& document, const std::shared_ptr<TPDFWatermark>& watermark);

// A new background object at every call, loaded from the file.
std::shared_ptr<TPDFBackground> background(const std::shared_ptr<TPDFDocument>& document);
// The document's one header/footer and one Bates object: the same object for as long as
// anybody holds it.
std::shared_ptr<TPDFHeaderFooter> headerFooter(const std::shared_ptr<TPDFDocument>& document);
std::shared_ptr<TPDFBates> bates(const std::shared_ptr<TPDFDocument>& document);

}  // namespace TPDFDocumentMarks
