#pragma once

// The header and footer parts of a section, each with its own relationships and images. The two
// differ only in their template and root element.

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>

#include "conversion/writers/docx/nimdocx/Paragraph.h"

namespace nimdocx {

class PagePart {
public:
    struct Impl {
        pugi::xml_document part;
        pugi::xml_node root;
        pugi::xml_node initialParagraph;
        pugi::xml_node initialProperties;
        pugi::xml_document relationships;
        int nextRelationship = 1;
        std::map<std::string, std::string> images;
    };

    PagePart(const PagePart& other);
    PagePart(PagePart&& other) noexcept;
    PagePart& operator=(const PagePart& other);
    PagePart& operator=(PagePart&& other) noexcept;
    virtual ~PagePart();

    Paragraph AppendParagraph();
    Paragraph PrependParagraph();
    Paragraph GetInitialParagraph() const;
    Paragraph AppendPresetParagraph();
    std::string AddImage(const std::string& imagePath);
    std::map<std::string, std::string> GetImages() const;
    int CreateRelationship(const std::string& type, const std::string& target, bool external, const std::string& id);
    std::string GetXmlString() const;
    std::string GetRelationshipXmlString() const;
    void CopyImpl(const Impl& other);
    // Forgets a picture whose file cannot be read, with the drawings that show it.
    void DropImage(const std::string& id);

    // The part's tree, for the package writer.
    pugi::xml_node Root() const { return m_impl ? m_impl->root : pugi::xml_node(); }

protected:
    PagePart(const std::string& templateText, const char* rootName);

private:
    void Load(const std::string& text);
    void Attach();
    Paragraph NewParagraph(bool prepend);
    std::unique_ptr<Impl> m_impl;
    bool m_initialUnused = true;
    std::string m_template;
    std::string m_rootName;
};

class Header : public PagePart {
public:
    Header();
};

class Footer : public PagePart {
public:
    Footer();
};

}  // namespace nimdocx
