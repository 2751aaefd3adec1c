#pragma once

// The root of the Word document model: owns the trees of the main document, settings, styles and
// numbering parts, the package texts, the media registry and the header and footer of every
// section, and saves itself as a DOCX package.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "conversion/writers/docx/nimdocx/Bookmark.h"
#include "conversion/writers/docx/nimdocx/HeaderFooter.h"
#include "conversion/writers/docx/nimdocx/MenuParagraph.h"
#include "conversion/writers/docx/nimdocx/TableOfContentSDT.h"
#include "conversion/writers/docx/nimdocx/Numbering.h"
#include "conversion/writers/docx/nimdocx/Paragraph.h"
#include "conversion/writers/docx/nimdocx/Section.h"
#include "conversion/writers/docx/nimdocx/Table.h"

namespace nimbra::base {
struct ListNumberingStyle;
}
namespace nimbra::nimzip {
class Writer;
}

namespace nimdocx {

enum class PageOrientation { Portrait = 0, Landscape = 1 };

// Stacking value of anchored drawings: each one takes it and lowers it by one; a document built
// on the thread starts it again. A drawing to lie over all others takes one above the start
// instead, each higher than the last.
int32_t TakeRelativeHeight();
int32_t TakeTopRelativeHeight();

class Document {
public:
    struct Impl {
        pugi::xml_document documentXml;
        pugi::xml_node body;
        pugi::xml_node bodySectPr;
        pugi::xml_document settingsXml;
        pugi::xml_node settings;
        pugi::xml_document stylesXml;
        int32_t bookmarkCounter = 0;
        std::vector<Bookmark> bookmarks;
        int32_t relationshipCounter = 4;
        std::map<std::string, std::string> images;
        std::string contentTypes;
        std::string documentRelationships;
        pugi::xml_document numberingXml;
        std::unique_ptr<Footer> defaultFooter;
        std::unique_ptr<Header> defaultHeader;
        // What Save has already added to the model, so that saving again writes the same parts.
        bool lastSectionRegistered = false;
        std::vector<std::pair<std::string, std::string>> sectionIds;  // footer and header id per section
        bool partRelationshipsAdded = false;
    };

    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Reset();

    // Package bookkeeping.
    std::string AddImage(const std::string& path);
    int32_t CreateRelationship(const std::string& type, const std::string& target, bool external);
    static void InsertOverrideElement(std::string& types, const std::string& partName, const std::string& contentType);
    static void InsertRelationshipElement(std::string& rels, const std::string& id, const std::string& type,
                                          const std::string& target);
    static void InsertReferenceNode(pugi::xml_node sectPr, const std::string& name, const std::string& id);
    Header* GetHeader() const;
    Footer* GetFooter() const;
    Header* GetHeaderFromSection(const Section& section) const;
    Footer* GetFooterFromSection(const Section& section) const;

    // Document-wide settings.
    void SetGutter(const std::string& position, double centimetres);  // throws std::invalid_argument
    void SetPageOrientation(PageOrientation orientation);
    void SetReadOnly(bool readOnly);
    void SetDefaultLanguage(const std::string& tag);
    std::map<std::string, std::string> GetVars() const;
    void SetVars(const std::map<std::string, std::string>& vars);
    void AddVars(const std::map<std::string, std::string>& vars);

    // The body.
    Paragraph FirstParagraph() const;
    Paragraph LastParagraph() const;
    Section FirstSection() const;
    Section LastSection() const;
    Paragraph AppendParagraph();
    Paragraph AppendParagraph(const std::string& text);
    Paragraph AppendParagraph(const std::string& text, double fontSize);
    Paragraph AppendParagraph(const std::string& text, double fontSize, const std::string& font,
                              const std::string& eastAsiaFont);
    Paragraph PrependParagraph();
    Paragraph PrependParagraph(const std::string& text);
    Paragraph PrependParagraph(const std::string& text, double fontSize);
    Paragraph PrependParagraph(const std::string& text, double fontSize, const std::string& font,
                               const std::string& eastAsiaFont);
    Paragraph InsertParagraphBefore(const Paragraph& paragraph);
    Paragraph InsertParagraphAfter(const Paragraph& paragraph);
    // The body paragraph right after `paragraph`; none when a table or nothing follows it.
    Paragraph ParagraphAfter(const Paragraph& paragraph) const;
    bool RemoveParagraph(const Paragraph& paragraph);
    Paragraph AppendPageBreak();
    Table AppendTable(int rows, int columns);
    Table AppendSimpleTable(int rows, int columns);
    void RemoveTable(const Table& table);
    TableOfContentSDT AppendTableOfContentSDT();
    MenuParagraph AppendMenuParagraph(const std::string& bookmark);
    MenuParagraph AppendMenuParagraph(const std::string& bookmark, const std::string& title, int page);
    MenuParagraph PrependMenuParagraph(const std::string& bookmark);
    MenuParagraph PrependMenuParagraph(const std::string& bookmark, const std::string& title, int page);
    Bookmark AddBookmark(const std::string& name, const Run& start, const Run& end);
    void RemoveBookmark(const Bookmark& bookmark);
    std::vector<Bookmark> GetBookmarks() const;
    void FindBookmarks();

    // Numbering.
    int InsertNumbering(int presetRow);
    int InsertCustomSymbolNumbering(const std::string& symbol, const std::string& font,
                                    const std::string& eastAsiaFont, const std::string& color);
    List AppendSingleLevelNumbering(NumberingType type);
    List AppendMultiLevelNumbering(MultiLevelNumberingType type, int level);
    List AppendSymbolNumbering(const std::string& symbol, const std::string& font, const std::string& eastAsiaFont,
                               const std::string& color);
    List AppendSingleLevelNumberingInTextFrame(NumberingType type, const TextFrame& frame);
    List AppendMultiLevelNumberingInTextFrame(MultiLevelNumberingType type, const TextFrame& frame, int level);
    List AppendSymbolNumberingInTextFrame(const std::string& symbol, const TextFrame& frame, const std::string& font,
                                          const std::string& eastAsiaFont, const std::string& color);
    List AppendCustomNumbering(nimbra::base::ListNumberingStyle& style, const TextFrame* frame);

    // The package.
    bool Save(const std::string& path);
    bool Open(const std::string& path);

    // The trees, for printing and for the package writer.
    const Impl* impl() const { return impl_.get(); }
    pugi::xml_node NumberingRoot() const;

private:
    friend class Paragraph;
    void Build();
    void RegisterSection(const Section& section);
    Paragraph NewBodyParagraph(bool prepend);
    Paragraph TextParagraph(bool prepend, const std::string& text, double fontSize, const std::string& font,
                            const std::string& eastAsiaFont);
    MenuParagraph NewMenuParagraph(bool prepend, const std::string& bookmark);
    MenuParagraph TitledMenuParagraph(bool prepend, const std::string& bookmark, const std::string& title, int page);
    pugi::xml_node InsertBodyElement(const char* name, bool prepend);
    pugi::xml_node CopyPreset(int abstractId);
    void AppendInstance(int numId, int abstractId);
    void DropUnreadablePictures();
    bool WritePackage(nimbra::nimzip::Writer& zip);
    void RegisterSectionBreaks();

    std::unique_ptr<Impl> impl_;
    pugi::xml_document presetLibrary;
    std::vector<Section> sections;
    std::vector<Footer*> footers;
    std::vector<Header*> headers;
    std::vector<std::unique_ptr<PagePart>> registeredParts;  // owns the headers and footers of section breaks
    std::vector<int32_t> presetRows;
    std::unordered_map<std::string, int32_t> symbolCache;
    int32_t numberingCounter = 0;
};

}  // namespace nimdocx
