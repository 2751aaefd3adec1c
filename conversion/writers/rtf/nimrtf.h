#pragma once

// The RTF document of a conversion: every page becomes a section of the page's size and
// margins, every paragraph a text box at its rectangle, every table a table in a text box and
// every figure or page image a picture behind the text. All of it is written through librtf,
// whose one state this object owns: only one RTF document exists at a time.

#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/result_type.h"
#include "conversion/writers/rtf/librtf.h"

namespace nimrtf {

class RTF {
public:
    RTF(const std::string& output_path, const nimbra::base::ConvertOptions& options);
    ~RTF();  // closes the document if close was not called
    RTF(const RTF&) = delete;
    RTF& operator=(const RTF&) = delete;

    void AppendPage(const nimbra::base::Page& page);
    void AppendSecitons(const nimbra::base::Page& page, const std::vector<nimbra::base::Section>& sections);
    void AppendParagraph(const nimbra::base::TextObject* text, bool unused);
    void ApppendTable(const nimbra::base::TableObject* table);
    void AppendImage(const nimbra::base::ImageObject* image);
    void AppendImage(const nimbra::base::ImageSpan* image);
    void AppendPageBreak();
    static std::vector<uint8_t> BuildImage(const nimbra::base::ImageObject& image);
    static std::vector<uint8_t> BuildImage(const nimbra::base::ImageSpan& image);
    // Braces and backslashes escaped, then RTF characters; invalid UTF-8 becomes U+FFFD.
    static std::string to_rtf_unicode(const std::string& text);

    // Ends the document and puts the file in place; true only when all of it was written.
    bool close();

private:
    librtf::Document state_;
    bool opened_ = false;
    bool closed_ = false;
};

}  // namespace nimrtf
