/*
 * Declares the object callers hold to edit one paragraph: some methods append content such as
 * runs, breaks, pictures, links and bookmarks, and the setters change formatting. Its own state is
 * a set of pugixml node handles behind a unique_ptr. Such handles point into a tree owned by a
 * pugi::xml_document, so a Paragraph must not be used once that tree is gone. Methods that need a
 * relationship also take the Document, Header or Footer, because in the package format
 * relationship ids belong to one part and mean nothing in another.
 */
#pragma once

// A WordprocessingML paragraph: a w:p with its w:pPr inside one part's tree (the body, a table
// cell, a header or footer, a text frame). Setters get or append their elements, so properties
// stand in the order in which they were first set.

#include <pugixml.hpp>

#include <memory>
#include <string>

#include "conversion/writers/docx/nimdocx/Rect.h"
#include "conversion/writers/docx/nimdocx/Run.h"
#include "conversion/writers/docx/nimdocx/Section.h"
#include "conversion/writers/docx/nimdocx/Units.h"

namespace nimdocx {

class Document;
class Header;
class Footer;
class PagePart;

// Declarations suffice for types that are only returned by value or passed by pointer here. A
// caller that uses such a return value needs the header with the full type.
class Hyperlink;
class BookmarkStart;
class BookmarkEnd;
class Shape;
class TextFrame;
struct ShapeStyle;

enum class TabLeader { None = 0, Hyphen = 1, Dot = 2, Underscore = 3, MiddleDot = 4 };

class Paragraph : public Box {
public:
    // Unscoped, so callers write Paragraph::Centered and the value converts to int by itself.
    // TabLeader is scoped and needs a cast for that.
    enum Alignment : int { Left = 0, Centered = 1, Right = 2, Justified = 3, Distributed = 4 };

    // A pugi::xml_node is a small non-owning pointer: copying one copies no XML, and destroying
    // one leaves the element in the tree.
    struct Impl {
        pugi::xml_node parent;
        pugi::xml_node paragraph;
        pugi::xml_node properties;
    };

    Paragraph();
    explicit Paragraph(Impl* impl);
    Paragraph(pugi::xml_node parent, pugi::xml_node paragraph, pugi::xml_node properties);
    // The unique_ptr member rules out implicit copying, so both copy operations are declared by
    // hand and must be kept in step with the fields.
    Paragraph(const Paragraph& other);
    Paragraph& operator=(const Paragraph& other);
    virtual ~Paragraph();

    explicit operator bool() const;
    bool operator==(const Paragraph& other) const;
    Paragraph Next() const;
    Paragraph Prev() const;
    std::string GetText() const;

    Run AppendRun();
    Run AppendRun(const std::string& text);
    Run AppendRun(const std::string& text, double fontSize);
    Run AppendRun(const std::string& text, double fontSize, const std::string& font, const std::string& eastAsiaFont);
    Run FirstRun() const;
    Run AppendPageBreak();
    Run AppendSoftHyphen();
    void AppendColumnBreak();
    // A column break before the paragraph's runs: its text starts the next column.
    void PrependColumnBreak();
    // Rect is in English Metric Units while the spacing and indent setters take twips. An inch is
    // 914400 EMU or 1440 twips, so one twip is 635 EMU. Note that the footer comes before the
    // header in the parameters.
    Run AppendImage(const std::string& imagePath, const Rect& box, Document* document, const std::string& wrap,
                    bool inFrontOfText, Footer* footer, Header* header);
    Run AppendImage_In_Box(const std::string& imagePath, const Rect& box, Document* document, Footer* footer,
                           Header* header);
    Shape AppendShape(const std::string& geometry, const Rect& box, const std::string& fillColor,
                      const std::string& lineColor, const ShapeStyle& style);
    TextFrame AppendTextFrame(const Rect& box, bool atOrigin, const std::string& fillColor,
                              const std::string& lineColor, bool verticalText);

    void SetAlignment(Alignment alignment);
    void SetLineSpacing(int line, const char* rule);
    void SetLineSpacingSingle();
    void SetLineSpacingLines(double lines);
    void SetLineSpacingAtLeast(int twips);
    void SetLineSpacingExactly(int twips);
    // Both names are plain C strings, so the compiler accepts them in the wrong order: the auto
    // name goes first.
    void SetSpacing(int value, const char* autoName, const char* name);
    void SetBeforeSpacing(int twips);
    void SetAfterSpacing(int twips);
    void SetBeforeSpacingLines(double lines);
    void SetAfterSpacingLines(double lines);
    void SetSpacingAuto(const char* name);
    void SetBeforeSpacingAuto();
    void SetAfterSpacingAuto();
    void SetIndent(int value, const char* name);
    void SetLeftIndent(int twips);
    void SetRightIndent(int twips);
    void SetFirstLine(int twips);
    void SetHanging(int twips);
    void SetLeftIndentChars(double chars);
    void SetRightIndentChars(double chars);
    void SetFirstLineChars(double chars);
    void SetHangingChars(double chars);
    void SetTopBorder(BorderStyle style, double width, const char* color);
    void SetBottomBorder(BorderStyle style, double width, const char* color);
    void SetLeftBorder(BorderStyle style, double width, const char* color);
    void SetRightBorder(BorderStyle style, double width, const char* color);
    void SetBorders_(const char* side, BorderStyle style, double width, const char* color);
    void SetBorders(BorderStyle style, double width, const char* color);
    void SetNumbering(int numId, int level);
    void AppendTabStop(int position, TabLeader leader, const std::string& kind);
    void SetTabPosition(int position);
    void SetTabLeader(TabLeader leader);
    void SetTabVal(const std::string& kind);

    // Points here, but twips in SetCharacterSpacing: one point is 20 twips.
    void SetFontSize(double points);
    void SetFont(const std::string& font, const std::string& eastAsiaFont);
    void SetFontStyle(unsigned bits);
    void SetCharacterSpacing(int twips);

    Section GetSection() const;
    bool HasSectionBreak() const;
    Section InsertSectionBreak(Document& document, Section::SectionType type, bool registerSection);
    Section RemoveSectionBreak();

    // The three overloads differ only in the type of the owning part, so a bare nullptr is
    // ambiguous and does not compile; the pointer needs a type.
    Hyperlink AppendHyperlink(const std::string& text, const std::string& target, Document* document, bool external);
    Hyperlink AppendHyperlink(const std::string& text, const std::string& target, Header* header, bool external);
    Hyperlink AppendHyperlink(const std::string& text, const std::string& target, Footer* footer, bool external);
    Hyperlink AppendBookmarkHyperlink(const std::string& text, const std::string& bookmark);
    BookmarkStart AppendBookmarkStart(const std::string& name, int id);
    BookmarkEnd AppendBookmarkEnd(int id);

    // The pointer stays owned by this object. Don't delete it or keep it beyond the paragraph's
    // lifetime.
    const Impl* impl() const { return m_impl.get(); }

protected:
    std::unique_ptr<Impl> m_impl;

private:
    pugi::xml_node EnsureProperties();
    pugi::xml_node TabOf();
    Hyperlink AppendLink(const std::string& text, const std::string& target, int relationship, bool external);
    Hyperlink AppendPartHyperlink(const std::string& text, const std::string& target, PagePart* part, bool external);
};

}  // namespace nimdocx
