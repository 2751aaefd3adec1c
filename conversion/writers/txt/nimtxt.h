#pragma once

// A plain-text document: UTF-8 text collected in memory and written to a file in one piece,
// optionally after a byte-order mark. It knows nothing of pages; the text and CSV writers
// decide what goes in and when it is saved.

#include <string>

#include "conversion/base/result_type.h"

namespace nimtxt {

class NIMTxt {
public:
    void SetWriteBom(bool bom) { write_bom_ = bom; }
    void AppendParagraph(const std::string& text, bool line_end);
    void AppendLineBreak(const std::string& text);
    // Cells in table order, each cell's paragraphs joined with one blank; with table_format
    // each row on one line (cells two blanks apart), otherwise each cell with text on its own.
    void AppendTable(const nimbra::base::TableObject* table, bool table_format);
    // Replaces the file with the text (after the mark, when set) through a temporary file. On
    // success the text is emptied; on any failure an "[ERROR]" line is logged, the file is left
    // as it was and the text kept.
    bool Save(const std::string& path);

    const std::string& text() const { return text_; }

private:
    bool write_bom_ = false;
    std::string text_;
};

}  // namespace nimtxt
