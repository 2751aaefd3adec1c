// Font programs of the document and the style of one text object.

#include "conversion/input/pdf_manager.h"

#include "conversion/utils/string_utils.h"

#include "core/annots/VTQAnnotationContent.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQTextFontFacts.h"
#include "core/page/VTQPDFPage.h"
#include "core/pageobjects/VTQPageObject.h"

#include <memory>

namespace nimbra::base {

namespace {

void get_page_font_data(const VTQPageObjectList& objects, FontProgramMap& map)
{
    for (const auto& object : objects) {
        if (!object)
            continue;
        if (object->type() == VTQPageObjectForm)
            get_page_font_data(static_cast<const VTQFormObject&>(*object).objects, map);
        else if (object->type() == VTQPageObjectText)
            ProcessTextObject(static_cast<const VTQTextObject&>(*object), map);
    }
}

// The fonts of every annotation's normal appearance given as one stream.
bool get_annot_font_data(FontProgramMap& map, VTQPDFPage* page)
{
    int count = page ? page->GetAnnotCount() : 0;
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        VTQPageObjectList objects;
        if (VTQAnnotationAppearanceObjects(page, i, objects))
            get_page_font_data(objects, map);
    }
    return true;
}

std::string font_key(const std::string& base_name)
{
    return nimbra::utils::StringUtils::str_to_u8str(base_name);
}

}  // namespace

bool ProcessTextObject(const VTQTextObject& text, FontProgramMap& map)
{
    VTQTextFontFacts facts = VTQGetTextFontFacts(text, true);
    if (!facts.valid || !(facts.type3 || facts.embedded) || !facts.hasDictionary)
        return false;
    map[font_key(facts.baseName)] = std::move(facts.program);
    return true;
}

void set_font_style_from_text_object(const VTQTextObject* text, Style& style)
{
    if (!text)
        return;
    VTQTextFontFacts facts = VTQGetTextFontFacts(*text, false);
    const std::string& name = facts.baseName;
    if (facts.italic || name.find("Italic") != std::string::npos || name.find("italic") != std::string::npos)
        style.italic = true;
    if (facts.bold || name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos ||
        text->textState.render == 2)
        style.bold = true;
    style.font_name = (facts.type3 || facts.embedded) && facts.hasDictionary ? font_key(name) : name;
}

bool PDFManager::get_document_font_data(FontProgramMap& map)
{
    // A damaged page tree may claim millions of pages it does not hold: past a long run of pages
    // that do not load, the rest are taken for missing too, instead of being tried one by one.
    constexpr int32_t kMissingPagesToStop = 64;
    int32_t missing = 0;
    for (int32_t i = 0; i < total_page_count_ && missing < kMissingPagesToStop; ++i) {
        // A page of its own: the current page stays as it was.
        auto page = std::make_unique<VTQPDFPage>(doc_, i);
        if (!page->IsValid()) {
            ++missing;
            continue;
        }
        missing = 0;
        page->ParseContent();
        get_page_font_data(page->GetObjects(), map);
        get_annot_font_data(map, page.get());
    }
    return true;
}

}  // namespace nimbra::base
