#pragma once

// The Markdown document model: a container of blocks, each rendering itself to text once, when
// the document is saved. Plain blocks keep their Markdown as given (nothing is escaped); blocks
// that need sizes, alignment or merged cells (HTML paragraphs, images, tables with spans or
// pictures) hold element trees whose text and attributes are escaped as XML. A table whose cells
// are plain is a pipe table, its cell texts escaped as Markdown. Saving packs the text with its
// images into one ZIP file. Used by one conversion thread at a time.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace nimbra::nimzip {
class Writer;
}

namespace nimmarkdown {

// Text taken as it reads: every character Markdown (CommonMark and pandoc's dialect: TeX math
// with `$`, raw TeX with `\`, raw HTML with `<`, citations with `@`) would take as markup is
// escaped with a backslash; markers that only count at the start of a line (headings, list
// items, block quotes) are escaped there. For the text of plain blocks, never for code.
std::string EscapeText(const std::string& text);
// The same for text inside an HTML block, which some Markdown readers (pandoc's own) also read
// as Markdown: an unescaped "[" there sets them looking for the end of a link through the rest
// of the block, and a table cell of code with many of them takes their reader minutes and
// gigabytes. Each such sign becomes a character reference, which every reader shows as the
// sign; '<', '>' and '&' are left to the XML writer. Only for text set into a tree that
// print_tree prints.
std::string EscapeHtmlText(const std::string& text);
// A fenced code block, its fence longer than any run of backticks in the text.
std::string CodeBlock(const std::string& text);

class Basic {
public:
    virtual ~Basic() = default;
    virtual std::string GetString() = 0;
};

// The image registry of one document, shared by its image blocks and table cells.
struct ImageInfo {
    int image_count = 0;
    std::map<std::string, std::vector<unsigned char>> image_data;  // local path -> bytes
    std::map<std::string, std::string> image_files;  // source path -> local name, until saved
    std::map<std::string, bool> local_names;         // true for names given to files
};

class Paragraph : public Basic {
public:
    Paragraph() = default;
    Paragraph(const std::string& text, bool bold, bool italic, bool strikethrough);
    void SetText(const std::string& text, bool bold, bool italic, bool strikethrough);
    void AppendText(const std::string& text, bool bold, bool italic, bool strikethrough);
    void PrependText(const std::string& text, bool bold, bool italic, bool strikethrough);
    void AppendCodeText(const std::string& text);
    void ClearText() { text_.clear(); }
    std::string GetString() override;

private:
    std::string text_;
};

class Title : public Basic {
public:
    Title();
    explicit Title(int level);
    Title(int level, const std::string& text, bool bold, bool italic, bool strikethrough);
    std::shared_ptr<Paragraph> GetTitleParagraph() { return paragraph_; }
    void SetTitleLevel(int level);
    std::string GetString() override;

private:
    std::shared_ptr<Paragraph> paragraph_;
    int level_ = 1;
};

class Orderlist : public Basic {
public:
    std::shared_ptr<Paragraph> AppendPart(const std::string& text, bool bold, bool italic);
    std::shared_ptr<Paragraph> AppendPart();
    bool RemovePart(int index);
    bool RemovePart(const std::shared_ptr<Paragraph>& part);
    void ClearList() { parts_.clear(); }
    std::string GetString() override;

private:
    std::vector<std::shared_ptr<Paragraph>> parts_;
};

class Unorderlist : public Basic {
public:
    struct UnorderlistNode {
        std::shared_ptr<Paragraph> paragraph;
        int level = 0;
    };

    Unorderlist();
    Unorderlist(const std::string& text, bool bold, bool italic, bool strikethrough, int level);
    std::shared_ptr<Paragraph> GetFirstNode() { return nodes_.front().paragraph; }
    std::shared_ptr<Paragraph> AppendLowerNode(const std::string& text, bool bold, bool italic, bool strikethrough);
    std::shared_ptr<Paragraph> AppendLowerNode();
    std::shared_ptr<Paragraph> AppendBrotherNode(const std::string& text, bool bold, bool italic, bool strikethrough);
    std::shared_ptr<Paragraph> AppendBrotherNode();
    // Empty, adding nothing, when the level would go below 0.
    std::shared_ptr<Paragraph> AppendUpperNode(const std::string& text, bool bold, bool italic, bool strikethrough,
                                               int steps);
    std::shared_ptr<Paragraph> AppendUpperNode(int steps);
    std::string GetString() override;

private:
    std::shared_ptr<Paragraph> add(std::shared_ptr<Paragraph> paragraph, int level);
    std::vector<UnorderlistNode> nodes_;
};

class Paragraph_html : public Basic {
public:
    Paragraph_html();
    Paragraph_html(const std::string& text, const std::string& style);
    void AppendTextNode(const std::string& text, const std::string& style);
    void SetCurrentNodeText(const std::string& text);
    void SetCurrentNodeTextStyle(const std::string& style);
    void SetParagraphStyle(const std::string& style);
    std::string GetString() override;

private:
    pugi::xml_document tree_;
    pugi::xml_node paragraph_node_;
    pugi::xml_node current_node_;
};

class Image : public Basic {
public:
    explicit Image(std::shared_ptr<ImageInfo> registry);
    Image(std::shared_ptr<ImageInfo> registry, const std::string& path, const std::string& alt, int height, int width,
          const std::string& alignment);
    Image(std::shared_ptr<ImageInfo> registry, const std::string& suffix, const std::vector<unsigned char>& bytes,
          int height, int width, const std::string& alignment, const std::string& alt);

    // The source to write for a file path (from_file) or for data in memory with that suffix.
    std::string GetImageLocalName(const std::string& text, bool from_file);
    void SetImagePath(const std::string& path);
    void SetImageSize(int height, int width);
    void SetImageAlt(const std::string& alt);
    void SetImageAlign(const std::string& alignment);
    std::string GetString() override;

    static bool CopyImageToImages(const std::string& source, const std::string& name, const std::string& folder);

private:
    pugi::xml_document tree_;
    pugi::xml_node image_node_;
    std::shared_ptr<ImageInfo> registry_;
};

struct Cell {
    int row = 0;
    int col = 0;
    int rowspan = 1;  // 0: a position that is not written
    int colspan = 1;
};

class Tablecell {
public:
    struct ImageSrcInfo {
        std::string src;
        std::string alt;
        int height = 0;
        int width = 0;
    };

    Tablecell() = default;
    explicit Tablecell(const Cell& cell) : cell_info_(std::make_shared<Cell>(cell)) {}
    bool empty() const { return !cell_info_; }
    void SetText(const std::string& text) { texts_.push_back(text); }
    void AppendText(const std::string& text) { texts_.push_back(text); }
    void ClearText() { texts_.clear(); }
    void SetTextStyle(const std::string& style) { text_style_ = style; }
    void SetTableCellStyle(const std::string& style) { cell_style_ = style; }
    std::string GetTableCellStyle() const { return cell_style_; }
    std::shared_ptr<Cell> GetCellInfo() { return cell_info_; }
    void AppendImage(const std::shared_ptr<ImageInfo>& registry, const std::string& source, const std::string& alt,
                     int height, int width);

    const std::vector<std::string>& texts() const { return texts_; }
    const std::string& text_style() const { return text_style_; }
    const std::vector<ImageSrcInfo>& images() const { return images_; }

private:
    std::vector<std::string> texts_;
    std::string text_style_;
    std::string cell_style_;
    std::vector<ImageSrcInfo> images_;
    std::shared_ptr<Cell> cell_info_;
};

class Table : public Basic {
public:
    Table() = default;
    Table(int rows, int columns) { Create(rows, columns); }
    void Create(int rows, int columns);
    std::shared_ptr<Tablecell> GetCell(int row, int column) { return grid_[row][column]; }
    // The surviving cell, or empty when the two do not make a rectangle.
    std::shared_ptr<Tablecell> MergeCell(const std::shared_ptr<Tablecell>& first,
                                         const std::shared_ptr<Tablecell>& second);
    std::string GetString() override;

private:
    std::string PipeTable() const;
    void place(const Cell& area, const std::shared_ptr<Tablecell>& cell);
    pugi::xml_document tree_;
    std::vector<std::vector<std::shared_ptr<Tablecell>>> grid_;
};

class Markdown {
public:
    Markdown();

    std::shared_ptr<Title> AppendTitle(int level);
    std::shared_ptr<Title> AppendTitle(const std::string& text, bool bold, bool italic, bool strikethrough, int level);
    std::shared_ptr<Paragraph> AppendParagraph(const std::string& text);
    std::shared_ptr<Paragraph> AppendParagraph();
    std::shared_ptr<Orderlist> AppendOrderList();
    std::shared_ptr<Unorderlist> AppendUnorderList();
    std::shared_ptr<Unorderlist> AppendUnorderList(const std::string& text, bool bold, bool italic, bool strikethrough,
                                                   int level);
    void AppendLineBreak();
    void AppendSplitLine();
    void AppendRawString(const std::string& text);
    std::shared_ptr<Paragraph_html> AppendParagraph_html();
    std::shared_ptr<Paragraph_html> AppendParagraph_html(const std::string& text, const std::string& style);
    std::shared_ptr<Image> AppendImage(const std::string& path);
    std::shared_ptr<Image> AppendImage(const std::string& path, const std::string& alt, int height, int width,
                                       const std::string& alignment);
    std::shared_ptr<Table> AppendTable(int rows, int columns);

    std::shared_ptr<ImageInfo> GetImageInfo() { return image_info_; }
    void Reset() { blocks_.clear(); }
    // The blocks' texts, concatenated.
    std::string Render();
    // Writes the package: the folder of `path`, its stem and ".zip", holding the text under the
    // file name of `path` and the registered images under "images/". True only when the whole
    // package reached its place; an earlier file there stays until then.
    bool Save(const std::string& path);

    void FlushImageData(nimbra::nimzip::Writer& archive, bool* complete = nullptr);
    static bool AddFileToZip(nimbra::nimzip::Writer& archive, const std::string& file, const std::string& entry);
    // Every regular file below the folder, under prefix + "/" + its own name; false when the
    // folder cannot be walked.
    static bool AddDirectoryToZip(nimbra::nimzip::Writer& archive, const std::string& folder, const std::string& prefix);

private:
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> block)
    {
        blocks_.push_back(block);
        return block;
    }
    std::vector<std::shared_ptr<Basic>> blocks_;
    std::shared_ptr<ImageInfo> image_info_;
};

}  // namespace nimmarkdown
