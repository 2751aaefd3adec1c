#include "standards/VTQPDFPdfX4Font.h"

#include "core/content/VTQPDFPageContentGenerator.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQFontLoading.h"
#include "core/fonts/VTQFontSubsetOnSave.h"
#include "core/pageobjects/VTQPageObject.h"
#include "standards/VTQPDFAObjectWalk.h"
#include "standards/VTQPDFAPageSteps.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <mupdf/pdf.h>

#include <map>
#include <string>

namespace {

bool isNonEmbeddedText(fz_context* ctx, const VTQPageObject& object)
{
    if (object.type() != VTQPageObjectText)
        return false;
    pdf_obj* font = static_cast<const VTQTextObject&>(object).textState.fontObj.get();
    return font && pdf_is_dict(ctx, font) && !VTQFontIsEmbedded(font);
}

// The PostScript name of the installed TrueType program that stands for a font the document only
// names: the stock file of a standard name, else fontconfig's TrueType match of the family.
std::string installedProgramName(const std::string& baseFont)
{
    VTQFontFace installed = GetStockFontFace(baseFont);
    if (installed.path.empty()) {
        VTQInstalledFontQuery query;
        query.family = baseFont.substr(0, baseFont.find_first_of(",-"));
        query.trueTypeOnly = true;
        installed = MatchInstalledFace(query);
    }
    if (installed.path.empty())
        return {};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return {};
    std::string name;
    FT_Face face = nullptr;
    // The font step takes the face of that name out of a collection.
    if (FT_New_Face(library, installed.path.c_str(), installed.index, &face) == 0) {
        if (const char* postScript = FT_Get_Postscript_Name(face))
            name = postScript;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return name;
}

// A font the page only names is named after the installed program that will be embedded for it,
// so that the font step finds that program under the name.
void nameInstalledPrograms(const VTQPageObjectList& objects, std::map<std::string, std::string>& programs)
{
    fz_context* ctx = vtq::ctx();
    VTQForEachPageObject(objects, [&](const VTQPageObject& object, int) {
        if (!isNonEmbeddedText(ctx, object))
            return;
        pdf_obj* font = static_cast<const VTQTextObject&>(object).textState.fontObj.get();
        vtq::guarded(ctx, [&] {
            std::string base = pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont));
            if (base.size() >= 8 && base[6] == '+')
                base.erase(0, 7);
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3)) || base.empty())
                return;
            auto known = programs.find(base);
            if (known == programs.end())
                known = programs.emplace(base, installedProgramName(base)).first;
            const std::string& program = known->second;
            if (!program.empty() && program != base)
                pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), program.c_str());
        });
    });
}

// Text whose font could not be embedded is made invisible: it keeps its place and stays text,
// and invisible text needs no font program.
void hideText(pdf_document* document, pdf_obj* page)
{
    fz_context* ctx = vtq::ctx();
    VTQPageObjectList objects;
    if (!VTQBuildPageObjects(ctx, document, page, objects))
        return;
    bool hidden = false;
    VTQForEachPageObject(objects, [&](VTQPageObject& object, int) {
        if (!isNonEmbeddedText(ctx, object))
            return;
        static_cast<VTQTextObject&>(object).textState.render = 3;
        hidden = true;
    });
    if (!hidden)
        return;
    SetHolderDirty(objects);
    VTQPDFPageContentGenerator(document, page, &objects).GenerateContent();
}

}  // namespace

void VTQEmbedAllFonts(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return;
    // Each name is looked up once: a fontconfig match reads the configuration again.
    std::map<std::string, std::string> programs;
    VTQForEachPage(doc, [&](int, pdf_obj* page) {
        VTQPageObjectList objects;
        VTQBuildPageObjects(ctx, doc, page, objects, VTQBuildScope::TextOnly);
        nameInstalledPrograms(objects, programs);
        // The font step reads the text of changed pages only: every page takes part here.
        vtq::guarded(ctx, [&] { pdf_dirty_obj(ctx, page); });
        return true;
    });
    VTQPDFFontSubset::SubsetPDFFont(document, nullptr, 0);
    VTQForEachPage(doc, [&](int, pdf_obj* page) {
        hideText(doc, page);
        return true;
    });
}
