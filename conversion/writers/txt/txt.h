#pragma once

// The plain-text writer (conversion type 7): when it finishes, a valid conversion writes the text
// of every page in reading order, one paragraph (list item, catalogue or reference entry) a
// line, tables as cell text, and one empty line after each page. No styles, positions or
// pictures; the page's header and footer lists are not written.

#include <string>

#include "conversion/writers/common/output_writer.h"
#include "conversion/writers/txt/nimtxt.h"

namespace nimbra::conversion {

class TxtMaker {
public:
    explicit TxtMaker(bool table_format) : table_format_(table_format) {}

    void make_page(const nimbra::base::Page& page);
    void make_columns(const std::vector<nimbra::base::Column>& columns);
    void make_page_objects(const std::vector<nimbra::base::PageObject>& objects);
    void make_text(const nimbra::base::TextObject* text);
    void make_table(const nimbra::base::TableObject* table);
    void make_list(const nimbra::base::ListObject* list);
    void make_reference(const nimbra::base::ReferenceObject* reference);
    void make_catalogue(const nimbra::base::CatalogueObject* catalogue);
    bool save(const std::string& path) { return document_.Save(path); }

    const nimtxt::NIMTxt& document() const { return document_; }

private:
    bool table_format_;
    nimtxt::NIMTxt document_;
};

class Txt : public nimbra::writers::OutputWriter {
public:
    Txt(const std::string& input_path, const std::string& password, const std::string& output_path,
        const nimbra::base::ConvertOptions& options);
    ~Txt() override;

    bool write_output() override;

private:
    TxtMaker maker_;
};

}  // namespace nimbra::conversion
