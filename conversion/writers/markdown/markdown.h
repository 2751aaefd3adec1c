#pragma once

// The Markdown writer (conversion type 4). It only collects pages; when it finishes, a valid
// conversion turns every page, in reading order, into blocks of the Markdown model, writes the
// figures to image files in the conversion's image folder and saves the text packed with them
// as one ZIP file named after the output's stem. Span styles are not carried over.

#include <string>
#include <vector>

#include "conversion/writers/common/output_writer.h"
#include "conversion/writers/markdown/nimmarkdown.h"

namespace nimbra::conversion::markdown {

class Markdown : public nimbra::writers::OutputWriter {
public:
    Markdown(const std::string& input_path, const std::string& password, const std::string& output_path,
             const nimbra::base::ConvertOptions& options);
    ~Markdown() override;


    void WritePage(const nimbra::base::Page& page);
    // `kind` is the page object's kind; a title's text is held by its list record.
    void WriteTextObjectToMd(const nimbra::base::TextObject& text, nimbra::base::ObjectType kind);
    void WriteImageObjectToMd(const nimbra::base::ImageObject& image, const nimbra::base::Page& page);
    void WriteTableObjectToMd(const nimbra::base::TableObject& table);
    void WriteListObjectToMd(const nimbra::base::ListObject& list);
    void WriteCatalogueObjectToTxt(const nimbra::base::CatalogueObject& catalogue);
    void WriteReferenceGroupToMd(const std::vector<const nimbra::base::ReferenceObject*>& run);
    void WritePageEnd(int page_number);
    bool write_output() override;

    static std::string RGBToHex(const int (&rgb)[3]);
    // Code points above U+10FFFF become one byte of their low eight bits; surrogates are dropped.
    static std::string UnicodeToUTF8(const std::wstring& text);
    // A link destination as Markdown reads it: backslashes, brackets and parentheses escaped,
    // between angle brackets when it holds spaces.
    static std::string LinkDestination(const std::string& target);
    static std::string ConvertWideCharToUTF8(wchar_t character);

    nimmarkdown::Markdown& document() { return document_; }

private:
    nimmarkdown::Markdown document_;
    int image_counter_ = 0;
};

}  // namespace nimbra::conversion::markdown
