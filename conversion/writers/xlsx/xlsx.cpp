/*
 * Lays the pages of a converted document out on worksheet rows and columns, or writes their tables
 * as CSV. write_output drives it: each page's pictures are sorted into its columns, then every
 * section goes through make_multi_column and make_page_objects, which write at the cursor held in
 * row_ and column_. A run uses either writer_ or csv_text_, and the unused one stays empty, which
 * the other methods test. Row heights and column widths are only collected during the walk;
 * process_layout applies them to the current sheet and resets the cursor, so it has to run before
 * another sheet is appended or the workbook is closed.
 */
#include "conversion/writers/xlsx/xlsx.h"

#include <algorithm>
#include <cmath>

#include "conversion/reconstruction/pdf_postprocessor.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/nim_table_grid.h"
#include "conversion/writers/common/output_file.h"

namespace nimbra::conversion::xlsx {

using namespace nimbra::base;
using nimbra::reconstruction::paragraph_of;
using nimbra::utils::NimDirectory;

namespace {

// The kinds written as one paragraph: those holding a text, and a title.
bool is_text_kind(ObjectType type)
{
    return is_paragraph_kind(type) || type == kTitle;
}

bool is_table(ObjectType type)
{
    return type == kStandardTable || type == kUnstandardTable;
}

// The text items a catalogue, list or reference writes one row each; empty for other kinds.
std::vector<const TextObject*> entries_of(const PageObject& object)
{
    // The pointers lead into the object, so they hold only as long as its entries are not moved or
    // changed.
    std::vector<const TextObject*> entries;
    if (const CatalogueObject* catalogue = object.type == kCatalogue ? object.get_catalogue() : nullptr)
        for (const CatalogueBody& entry : catalogue->entries)
            entries.push_back(&entry.paragraph);
    if (const ListObject* list =
            object.type == kOrderedList || object.type == kUnorderedList ? object.get_list() : nullptr)
        for (const TextObject& item : list->items)
            entries.push_back(&item);
    if (const ReferenceObject* reference = object.type == kReference ? object.get_reference() : nullptr)
        for (const TextObject& entry : reference->entries)
            entries.push_back(&entry);
    return entries;
}

// One CSV field: the cell's paragraphs a line each, inside quotes, quotes doubled.
std::string csv_field(const std::vector<TextObject>& paragraphs)
{
    std::string text;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            text += '\n';
        text += paragraphs[p].get_text(false);
    }
    std::string field = "\"";
    // A text 5"x7 becomes "5""x7". Line feeds and commas need no escape, because the quotes around
    // the field keep them part of it.
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + "\"";
}

}  // namespace

Xlsx::Xlsx(const std::string& input_path, const std::string& password, const std::string& output_path,
           const ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, kConvertExcel, options)
{
    // The option decides how sheets are split: 1 starts one for each page, 2 keeps the whole
    // document on one, and 0 starts one after each table that has another behind it.
    sheet_prefix_ = options_.excel_worksheet_option == 1 ? "Page" : options_.excel_worksheet_option == 2 ? "Sheet" : "Table";
}

Xlsx::~Xlsx()
{
    // Runs before the lock is taken, so the mutex is not held by this destructor during the call,
    // and before wrote_ is read.
    finish_on_destruction();
    // A conversion that wrote nothing takes away the CSV folder that was made for it.
    std::lock_guard<std::mutex> lock(mutex_);
    // Option 2 is left out because it saves its single CSV file to the output path itself, not
    // under a name built from the parent directory.
    if (!wrote_ && options_.excel_csv_format && options_.auto_create_folder && options_.excel_worksheet_option != 2) {
        const std::string created = directory_.get_created_output_directory();
        if (!created.empty())
            NimDirectory::remove_directory(created);
    }
}

void Xlsx::append_sheet(int number)
{
    writer_->AppendSheet(sheet_prefix_ + std::to_string(number));
}

bool Xlsx::write_output()
{
    // Set before anything can fail, so even a failed run keeps its CSV folder.
    wrote_ = true;
    have_table();
    const bool csv = options_.excel_csv_format;
    const int option = options_.excel_worksheet_option;
    std::string staged;
    if (csv) {
        csv_text_.emplace();
        // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
        csv_text_->SetWriteBom(true);
    } else {
        // The workbook is built under a staging path, and the output path is touched only after it
        // has been closed successfully. A failed write leaves no half-written file there.
        staged = nimbra::writers::staging_path(output_path_);
        writer_ = std::make_unique<nimxlsx::NIMXlsx>(staged);
        append_sheet(sheet_number_);
        // The table's column widths have to be known before the walk starts, because text standing
        // above the table is fitted to them.
        update_table_col_width();
    }
    if (!options_.excel_all_content || csv)
        for (Page& page : pages_)
            filter_page_content(page);

    for (size_t i = 0; i < pages_.size(); ++i) {
        current_page_ = int(i);
        Page& page = pages_[i];
        // The finished page's sizes go to its own sheet before the next one becomes current.
        // current_page_ has already moved on, so the widths loaded at the end of process_layout
        // are those of the new page.
        if (i > 0 && !csv && option == 1) {
            sheet_number_ += 1;
            process_layout();
            append_sheet(sheet_number_);
        }
        // Runs before headers and footers become sections, so no picture is sorted in among them.
        process_page_image(page);
        if (options_.excel_all_content && !csv)
            process_page_header_footer(page);
        for (Section& section : page.sections) {
            make_multi_column(section.columns);
            // The shift caused by tables and wide objects counts only within one section; the next
            // starts again at the first column.
            column_ = 0;
            column_offset_ = 0;
        }
        if (csv && option == 1)
            save_csv(directory_.get_parent_directory() + "/" + directory_.get_file_name() + "_" +
                     std::to_string(page.page_number) + ".csv");
    }
    // The last sheet has no successor to trigger this, so its sizes are applied here, while the
    // workbook is still open.
    process_layout();
    if (csv && option == 2)
        save_csv(output_path_);

    if (csv)
        return !csv_failed_;
    const bool closed = writer_->Close();
    writer_.reset();
    if (!closed) {
        nimbra::writers::discard_staged(staged);
        NIMLogger::error() << "Xlsx\t" << "the workbook could not be written to " << output_path_;
        return false;
    }
    if (!nimbra::writers::commit_staged(staged, output_path_)) {
        NIMLogger::error() << "Xlsx\t" << "the workbook could not be moved to " << output_path_;
        return false;
    }
    return true;
}

// A file that fails does not stop the run: the failure is remembered for the result of
// write_output, and the remaining files are still attempted.
void Xlsx::save_csv(const std::string& path)
{
    if (csv_text_->Save(path))
        return;
    // The text of this file must not run on into the next one.
    csv_failed_ = true;
    csv_text_.emplace();
    csv_text_->SetWriteBom(true);
}

void Xlsx::filter_page_content(Page& page)
{
    // Works from the inside out, since removing objects is what empties a column, and removing
    // columns is what empties a section.
    for (Section& section : page.sections) {
        for (Column& column : section.columns)
            std::erase_if(column.objects, [](const PageObject& object) { return !is_table(object.type); });
        std::erase_if(section.columns, [](const Column& column) { return column.objects.empty(); });
    }
    std::erase_if(page.sections, [](const Section& section) { return section.columns.empty(); });
    page.images.clear();
}

void Xlsx::process_page_image(Page& page)
{
    // Each picture goes into the first column where it is not blocked, ahead of the first object
    // that starts below it. With objects at y 0 to 50 and 120 to 160, a picture at y 60 to 100 is
    // inserted at index 1. The scan stops at that object, so it counts on objects running from top
    // to bottom.
    for (ImageSpan& image : page.images) {
        if (!is_valid_rect(image.rect))
            continue;
        bool placed = false;
        for (Section& section : page.sections) {
            for (Column& column : section.columns) {
                size_t position = column.objects.size();
                bool blocked = false;
                for (size_t k = 0; k < column.objects.size(); ++k) {
                    const Rect& r = column.objects[k].position;
                    if (image.rect.x0 < r.x1 && r.x0 < image.rect.x1 && image.rect.y0 < r.y1 && r.y0 < image.rect.y1) {
                        blocked = true;
                        break;
                    }
                    if (r.y0 > image.rect.y1) {
                        position = k;
                        break;
                    }
                }
                if (blocked)
                    continue;
                // A picture below everything in the column closes the column.
                PageObject figure(kFigure, image.rect, 0, -1);
                nimbra::utils::NIMAlgorithm::image_span_to_object(image, *figure.get_image());
                column.objects.insert(column.objects.begin() + std::ptrdiff_t(position), std::move(figure));
                // A zeroed rectangle marks the picture as placed. It is erased only after the
                // loop, so the iteration over page.images is not disturbed.
                image.rect = Rect{};
                placed = true;
                break;
            }
            if (placed)
                break;
        }
    }
    // What remains are valid pictures that were blocked in every column; make_page_image draws
    // those over the cells.
    std::erase_if(page.images, [](const ImageSpan& image) { return image.rect.is_zero() || !is_valid_rect(image.rect); });
}

void Xlsx::process_page_header_footer(Page& page)
{
    // Header and footer objects side by side, a page column each; they are not read again.
    auto band = [](std::vector<PageObject>& objects) {
        Section section;
        section.rect = Rect{};
        for (PageObject& object : objects) {
            Column column;
            column.objects.push_back(std::move(object));
            section.columns.push_back(std::move(column));
        }
        objects.clear();
        return section;
    };
    // Sections are written in list order, so headers go in front of the first one and footers
    // behind the last.
    if (!page.headers.empty())
        page.sections.insert(page.sections.begin(), band(page.headers));
    if (!page.footers.empty())
        page.sections.push_back(band(page.footers));
}

void Xlsx::make_multi_column(std::vector<Column>& columns)
{
    if (columns.empty())
        return;
    // All page columns of the section start at this row and are laid side by side.
    const int start = row_;
    column_ = column_offset_;
    Rect first = columns.front().rect;
    // The first column counts from the left edge of the page: a figure at x 40 in a column
    // starting at x 30 is offset by 40, not by 10.
    first.x0 = 0;
    make_page_objects(columns.front().objects, first);
    int lowest = std::max(start, row_);
    for (size_t j = 1; j < columns.size(); ++j) {
        // column_offset_ may have grown while earlier columns were written, which pushes this one
        // past their tables and merged cells: with an offset of 2, the second page column lands in
        // worksheet column 3.
        column_ = column_offset_ + int(j);
        row_ = start;
        make_page_objects(columns[j].objects, columns[j].rect);
        lowest = std::max(lowest, row_);
    }
    // The next section starts below the longest page column, whatever the worksheet option: one
    // that started where the last column ended would write over the longer columns' cells.
    row_ = lowest;
}

float Xlsx::text_height(const TextObject& text)
{
    float height = 0;
    for (const TextLine& line : text.lines) {
        float gap = line_gap_;
        if (!line.spans.empty()) {
            gap = 0.45f * line.spans.back().style.font_size;
            line_gap_ = gap;
        }
        height += line.rect.y1 - line.rect.y0 + gap;
    }
    return height;
}

// Gives one height for each row the object will take, from the same entries_of that
// make_page_objects writes from. The result is never empty: a list without entries falls back to
// the height of its rectangle, so front() may be used on it.
std::vector<float> Xlsx::get_object_height(const PageObject& object)
{
    if (is_text_kind(object.type))
        if (const TextObject* text = paragraph_of(object))
            return {text_height(*text)};
    if (object.type == kCatalogue || object.type == kOrderedList || object.type == kUnorderedList ||
        object.type == kReference) {
        std::vector<float> heights;
        for (const TextObject* entry : entries_of(object))
            heights.push_back(text_height(*entry));
        if (!heights.empty())
            return heights;
    }
    return {object.position.y1 - object.position.y0};
}

void Xlsx::make_page_objects(std::vector<PageObject>& objects, const Rect& column_rect)
{
    Page& page = pages_[size_t(current_page_)];
    for (PageObject& object : objects) {
        // Pictures reaching up to this object are drawn before it, while row_ still points at its
        // row.
        if (!page.images.empty())
            make_page_image(page, object.position);

        const std::vector<float> heights = get_object_height(object);
        const TableObject* table = is_table(object.type) ? object.get_table() : nullptr;
        // row_heights_ is indexed by worksheet row. A row that a page column further left has
        // already sized keeps the larger height, and otherwise the object's heights are appended.
        if (size_t(row_) < row_heights_.size())
            row_heights_[size_t(row_)] = std::max(row_heights_[size_t(row_)], heights.front());
        else if (table)
            row_heights_.insert(row_heights_.end(), table->height_of_rows.begin(), table->height_of_rows.end());
        else
            row_heights_.insert(row_heights_.end(), heights.begin(), heights.end());

        const float width = object.position.x1 - object.position.x0;
        // An object wider than its table column is merged across the following ones. With widths
        // 50, 60 and 70 and an object of 120, the sum passes 120 at the third column, so n is 2
        // and columns 0 to 2 are merged. This precedes the write, because merging empties the
        // cells.
        if (!table && size_t(column_) < table_column_widths_.size() && width > table_column_widths_[size_t(column_)]) {
            int n = 1;
            float sum = table_column_widths_[size_t(column_)];
            for (size_t k = size_t(column_) + 1; k < table_column_widths_.size(); ++k) {
                sum += table_column_widths_[k];
                if (sum > width)
                    break;
                n += 1;
            }
            column_offset_ += n;
            if (writer_)
                writer_->MergeRange(row_, row_, column_, column_ + n);
        }
        // Only a sheet without table widths is sized by its content: an object 200 wide asks for
        // 220, and the widest in a column wins.
        if (table_column_widths_.empty()) {
            const float w = 1.1f * width;
            if (size_t(column_) < content_column_widths_.size())
                content_column_widths_[size_t(column_)] = std::max(content_column_widths_[size_t(column_)], w);
            else
                content_column_widths_.push_back(w);
        }

        if (is_text_kind(object.type)) {
            if (const TextObject* text = paragraph_of(object); text && writer_)
                writer_->AppendParagraph(row_, column_, *text, nullptr);
            // The row is used up even when there is no text to write, since its height has already
            // been recorded.
            row_ += 1;
        } else if (object.type == kCatalogue || object.type == kOrderedList || object.type == kUnorderedList ||
                   object.type == kReference) {
            for (const TextObject* entry : entries_of(object)) {
                if (writer_)
                    writer_->AppendParagraph(row_, column_, *entry, nullptr);
                row_ += 1;
            }
        } else if (object.type == kFigure) {
            if (const ImageObject* image = object.get_image(); image && writer_)
                writer_->AppendImage(row_, column_, *image,
                                     std::max(int(std::ceil(image->position.x0 - column_rect.x0)), 0), 0);
            row_ += 1;
        } else if (table) {
            make_table(*table);
            // Called while table_number_ still names this table, so that its widths are in place
            // before the sheet is laid out.
            update_table_col_width();
            // Decided before the number moves on: of 3 tables, the first and second open another
            // sheet, and the third does not.
            const bool next_sheet = options_.excel_worksheet_option == 0 && table_number_ < table_count_;
            table_number_ += 1;
            if (next_sheet && writer_) {
                // table_number_ has to be raised by now, because process_layout ends by loading
                // the widths of the table with that number.
                process_layout();
                append_sheet(table_number_);
            }
        }
    }
}

void Xlsx::make_page_image(Page& page, const Rect& rect)
{
    // Stops at the first picture starting below the object, so the list is expected in order from
    // the top. Each picture is erased once handled, also when CSV is written and nothing is drawn.
    // Offsets are held at 0 for pictures that start above or left of the object.
    while (!page.images.empty() && page.images.front().rect.y0 <= rect.y1) {
        const ImageSpan& image = page.images.front();
        if (writer_)
            writer_->AppendImage(row_, column_, image, std::max(int(std::ceil(image.rect.x0 - rect.x0)), 0),
                                 std::max(int(std::ceil(image.rect.y0 - rect.y0)), 0));
        page.images.erase(page.images.begin());
    }
}

// Writes through writer_ without a test, so it may be called only while a workbook is being built.
void Xlsx::make_rows(const std::vector<const TextObject*>& paragraphs)
{
    for (const TextObject* paragraph : paragraphs) {
        writer_->AppendParagraph(row_, 0, *paragraph, nullptr);
        row_ += 1;
    }
}

void Xlsx::make_table(const TableObject& table)
{
    const bool grid = nimbra::utils::is_valid_table_grid(table);
    if (!csv_text_) {
        column_ = 0;
        if (grid) {
            writer_->AppendTable(row_, 0, table);
            row_ += table.rows;
            // A table of 4 columns adds 3, so the page column to its right starts at worksheet
            // column 4, just past it.
            column_offset_ += table.cols - 1;
        } else {
            // A grid that does not hold together: its cells' paragraphs a row each.
            std::vector<const TextObject*> paragraphs;
            for (const std::vector<TextObject>& cell : table.cell_texts)
                for (const TextObject& paragraph : cell)
                    paragraphs.push_back(&paragraph);
            make_rows(paragraphs);
        }
        return;
    }
    // The grid may have failed its check here, so the two lists can differ in length, and only
    // cells with both a place and texts are read.
    const size_t cells = std::min(table.table_cells.size(), table.cell_texts.size());
    for (size_t k = 0; k < cells; ++k) {
        // A cell reaching the table's last column ends the line, others are followed by a comma.
        // This needs the cells in row order. Without a valid grid each cell gets its own line.
        const bool row_end = !grid || table.table_cells[k].first.end_col == table.cols;
        csv_text_->AppendParagraph(csv_field(table.cell_texts[k]) + (row_end ? "\n" : ","), false);
    }
    // With option 0 each table is a file of its own, numbered by table_number_; the other options
    // go on collecting until the page or the document ends.
    if (options_.excel_worksheet_option == 0) {
        std::string name = directory_.get_file_name() + "_" + std::to_string(table_number_);
        save_csv(NimDirectory::get_unique_filename(directory_.get_parent_directory(), name, ".csv"));
    }
}

void Xlsx::update_table_col_width()
{
    int count = 0;
    const int option = options_.excel_worksheet_option;
    for (size_t p = 0; p < pages_.size(); ++p) {
        for (const Section& section : pages_[p].sections)
            for (const Column& column : section.columns)
                for (const PageObject& object : column.objects) {
                    if (!is_table(object.type) || !object.get_table())
                        continue;
                    // Tables are counted across all pages in reading order, and only the one
                    // numbered table_number_ gives its widths.
                    if (++count != table_number_)
                        continue;
                    const std::vector<int32_t>& widths = object.get_table()->width_of_cols;
                    for (size_t k = 0; k < widths.size(); ++k) {
                        // The current line gap is added as room beside the text. A column already
                        // known keeps the larger width.
                        const float w = float(widths[k]) + line_gap_;
                        if (k < table_column_widths_.size())
                            table_column_widths_[k] = std::max(table_column_widths_[k], w);
                        else
                            table_column_widths_.push_back(w);
                    }
                    if (option == 0)
                        return;
                }
        // With a sheet for each page, tables further on must not size this one: if table_number_
        // is 3 but the current page holds only tables 1 and 2, the search ends here with the
        // widths unchanged.
        if (option == 1 && int(p) == current_page_)
            return;
    }
}

void Xlsx::process_layout()
{
    if (csv_text_ || !writer_)
        return;
    for (size_t k = 0; k < row_heights_.size(); ++k)
        writer_->SetRowHeight(int(k), row_heights_[k]);
    // Widths taken from a table replace those estimated from the content; the two are not mixed.
    const std::vector<float>& widths = table_column_widths_.empty() ? content_column_widths_ : table_column_widths_;
    for (size_t k = 0; k < widths.size(); ++k)
        writer_->SetColWidth(int(k), widths[k]);
    row_heights_.clear();
    table_column_widths_.clear();
    content_column_widths_.clear();
    row_ = column_ = column_offset_ = 0;
    // Loads the widths for the coming sheet, so callers move table_number_ or current_page_ on
    // before they call this.
    update_table_col_width();
}

}  // namespace nimbra::conversion::xlsx
