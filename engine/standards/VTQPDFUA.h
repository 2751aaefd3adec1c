#pragma once

#include <cstdint>
#include <string>

class VTQPDFDocument;

namespace vtq::ua {

// What a PDF/UA-1 conversion writes besides the tags.
struct Config {
    std::u32string title;  // the Info title; empty keeps the document's own
    int32_t language = 0;  // 1 to 25: the tag of that row of the language table; 0 none
    bool retag = true;     // tag a document that is tagged already
    int32_t reserved = 1;
};

struct Result {
    int32_t code = 0;
    std::string message;
};

enum : int32_t {
    Converted = 0,
    AlreadyTagged = 1,
    NoTitle = 2,
    Malformed = 3,
};

// Turns the document in place into a tagged PDF/UA-1 document: fonts embedded, page content
// written again, every page object tagged or marked as an artifact, every annotation tagged and
// reached from the structure tree, the title shown, the language set, the identification in the
// XMP packet. Warnings go to standard error as "[WARNING] [thread-main] ...". Saving is the
// caller's; what was changed stays whatever the result.
Result VTQPDFToPDFUA(VTQPDFDocument& document, const Config& config);
// Tagged, version 1.x with x at most 7, and a metadata packet that names a PDF/UA part.
bool IsPDFUA(VTQPDFDocument& document);

}  // namespace vtq::ua
