#pragma once

// A section of the body: the paragraphs up to one whose w:pPr carries a w:sectPr (or up to the
// body's own w:sectPr). The handle names the nodes and edits the w:sectPr in place.

#include <pugixml.hpp>

#include <memory>
#include <vector>

namespace nimdocx {

class Document;
class Paragraph;

class Section {
public:
    enum Orientation : int { Landscape = 0, Portrait = 1 };
    enum SectionType : int { NextPage = 0, Continuous = 1, EvenPage = 2, OddPage = 3 };
    enum PageNumberFormat : int {
        Decimal = 0, NumberInDash, CardinalText, OrdinalText, LowerLetter, UpperLetter, LowerRoman, UpperRoman
    };
    enum PageTextDirection : int { LrTb = 0, TbRl = 1, TbLr = 2, RlTb = 3 };

    struct Impl {
        pugi::xml_node parent;
        pugi::xml_node firstParagraph;
        pugi::xml_node firstParagraphProperties;
        pugi::xml_node lastParagraph;
        pugi::xml_node lastParagraphProperties;
        pugi::xml_node sectionProperties;
    };

    Section();
    explicit Section(Impl* impl);
    Section(const Section& other);
    Section& operator=(const Section& other);
    ~Section();

    void FindSectionProperties();
    bool Split();
    bool IsSplit() const;
    void Merge();
    explicit operator bool() const;
    bool operator==(const Section& other) const;
    bool operator!=(const Section& other) const { return !(*this == other); }

    Paragraph FirstParagraph() const;
    Paragraph LastParagraph() const;
    Section Prev() const;
    Section Next() const;

    void SetPageSize(int width, int height);
    void GetPageSize(int& width, int& height) const;
    void SetPageOrient(Orientation orientation);
    Orientation GetPageOrient() const;
    void SetPageMargin(int top, int bottom, int left, int right);
    void GetPageMargin(int& top, int& bottom, int& left, int& right) const;
    void SetPageMargin(int header, int footer);
    void GetPageMargin(int& header, int& footer) const;
    void SetPageColumns(const int& count, double spacing);
    void SetPageColumns(const std::vector<float>& widths, const std::vector<double>& spacings);
    void SetSectionType(SectionType type);
    void SetPageNumber(PageNumberFormat format, unsigned int start);
    void SetTextDirection(PageTextDirection direction);
    void RemovePageNumber() {}
    void RemoveFooterPageNumber() {}
    void RemoveHeaderPageNumber() {}
    Paragraph AppendFooterPageNumberParagraph(Document& document);
    Paragraph AppendHeaderPageNumberParagraph(Document& document);

    const Impl* impl() const { return m_impl.get(); }

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace nimdocx
