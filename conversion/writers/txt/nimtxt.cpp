/*
 * Collects text in one string that the append calls extend in call order, and saves it in one
 * piece.
 */
#include "conversion/writers/txt/nimtxt.h"

#include "conversion/utils/nim_logger.h"
#include "conversion/writers/common/output_file.h"

namespace nimtxt {

void NIMTxt::AppendParagraph(const std::string& text, bool line_end)
{
    text_ += text;
    if (line_end)
        text_ += '\n';
}

void NIMTxt::AppendLineBreak(const std::string& text)
{
    text_ += text;
    text_ += '\n';
}

void NIMTxt::AppendTable(const nimbra::base::TableObject* table, bool table_format)
{
    if (!table || table->cell_texts.empty())
        return;
    for (size_t i = 0; i < table->cell_texts.size(); ++i) {
        const auto& paragraphs = table->cell_texts[i];
        for (size_t k = 0; k < paragraphs.size(); ++k) {
            if (k > 0)
                text_ += ' ';
            text_ += paragraphs[k].get_text(false);
        }
        // Judged by the right edge, so a cell spanning several columns can close a row: with cols
        // 3, end_col 3 does. A cell without an entry in table_cells never does.
        const bool last_column = i < table->table_cells.size() && table->table_cells[i].first.end_col == table->cols;
        if (!table_format) {
            if (!paragraphs.empty())
                text_ += '\n';
        } else if (last_column) {
            // Ends the row even when its last cell is empty, so two rows never share a line.
            text_ += '\n';
        } else if (!paragraphs.empty()) {
            text_ += "  ";
        }
    }
}

bool NIMTxt::Save(const std::string& path)
{
    // The mark goes into this copy and not into text_, so saving again after a failure does not
    // double it.
    std::string bytes = write_bom_ ? "\xEF\xBB\xBF" : "";
    bytes += text_;
    if (!nimbra::writers::write_file_replacing(path, bytes)) {
        nimbra::NIMLogger::error() << "Save\t" << "Failed to open file: " << path;
        return false;
    }
    text_.clear();
    return true;
}

}  // namespace nimtxt
