/*
 * Loads the template stream, parses it and walks it with nested sibling loops; a failed load or
 * parse leaves the caller's list as it was.
 */
#include "core/forms/VTQPDFBarcodeFields.h"

#include "core/navigation/VTQNavigationHelpers.h"

using vtq::nav::guarded;

namespace {

fz_xml* firstChild(fz_xml* parent, const char* tag)
{
    return parent ? fz_xml_find_down(parent, tag) : nullptr;
}

}  // namespace

void ReadBarcodeName(pdf_obj* templateStream, std::vector<std::string>& names)
{
    // MuPDF errors unwind by longjmp; without volatile, a buffer loaded before a parse failure
    // could be lost to the drops at the end.
    fz_buffer* volatile buffer = nullptr;
    fz_xml* volatile xml = nullptr;
    guarded([&](fz_context* ctx) {
        buffer = pdf_load_stream(ctx, templateStream);
        xml = fz_parse_xml(ctx, buffer, 0);
    });
    if (xml) {
        fz_xml* top = fz_xml_find(fz_xml_root(xml), "template");
        fz_xml* outer = firstChild(top, "subform");
        for (fz_xml* sub = firstChild(outer, "subform"); sub; sub = fz_xml_find_next(sub, "subform")) {
            for (fz_xml* field = firstChild(sub, "field"); field; field = fz_xml_find_next(field, "field")) {
                fz_xml* ui = firstChild(field, "ui");
                if (ui && firstChild(ui, "barcode")) {
                    const char* name = fz_xml_att(field, "name");
                    // A barcode field without a name attribute still adds an empty entry.
                    names.emplace_back(name ? name : "");
                }
            }
        }
    }
    fz_context* ctx = vtq::ctx();
    fz_drop_xml(ctx, xml);
    fz_drop_buffer(ctx, buffer);
}
