// Free-text entries (/DA, /IT, /Q, rich text /RC and /DS) and stamp entries (the engine's stamp
// sub-dictionary, /Name, the signature-stamp mark, a redaction's /OverlayText).

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQDefaultAppearance.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/appearance/VTQPDFAPTextStampFX.h"
#include "core/appearance/VTQStandardStamps.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cmath>
#include <cstring>

namespace {

const char* const kIntents[] = {"FreeText", "FreeTextCallout", "FreeTextTypeWriter"};

std::string utf8Of(const unsigned short* units, int count)
{
    return units && count > 0 ? vtq::nav::utf8FromUTF16(units, static_cast<size_t>(count)) : std::string();
}

// A new stamp sub-dictionary of the given kind under the stamp key, replacing the old one.
pdf_obj* putStampDict(fz_context* ctx, pdf_document* doc, pdf_obj* dict, const char* type)
{
    pdf_obj* stamp = pdf_new_dict(ctx, doc, 4);
    pdf_dict_puts_drop(ctx, dict, vtq::keys::kStamp, stamp);
    pdf_dict_puts_drop(ctx, stamp, vtq::keys::kStampType, pdf_new_name(ctx, type));
    return stamp;
}

}  // namespace

// ---- free text ----

int VTQPDFDictEngineFX::SetFreetextDa(VTQ_FREETEXT_DA da)
{
    if (!context())
        return 0;
    return putText(PDF_NAME(DA), vtq::nav::utf16FromUTF8(VTQFormatDefaultAppearance(da)));
}

int VTQPDFDictEngineFX::GetFreetextDa(VTQ_FREETEXT_DA* da)
{
    if (!context() || !da)
        return 0;
    bool present = false;
    const std::string text = decodedUTF8(PDF_NAME(DA), &present);
    return present && VTQParseDefaultAppearance(text, da) ? 1 : 0;
}

int VTQPDFDictEngineFX::SetFreetextIntention(VTQFreetextIntention intent)
{
    if (!context())
        return 0;
    if (intent < 0 || intent > 2)
        return 1;
    return putName("IT", kIntents[intent]);
}

VTQFreetextIntention VTQPDFDictEngineFX::GetFreetextIntention()
{
    const char* text = rawText("IT");
    if (text && std::strcmp(text, kIntents[1]) == 0)
        return VTQ_FREETEXT_INTENT_CALLOUT;
    if (text && std::strcmp(text, kIntents[2]) == 0)
        return VTQ_FREETEXT_INTENT_TYPEWRITER;
    return VTQ_FREETEXT_INTENT_FREETEXT;
}

int VTQPDFDictEngineFX::SetFreetextAlignment(VTQ_ALIGNMENT alignment) { return putInt(PDF_NAME(Q), alignment); }

VTQ_ALIGNMENT VTQPDFDictEngineFX::GetFreetextAlignment()
{
    fz_context* ctx = context();
    if (!ctx)
        return static_cast<VTQ_ALIGNMENT>(-1);
    volatile int q = 0;
    vtq::guarded(ctx, [&] { q = vtq::nav::clampedInt(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Q))); });
    return static_cast<VTQ_ALIGNMENT>(q);
}

int VTQPDFDictEngineFX::SetFreetextRichText(VTQRichText text)
{
    if (!context())
        return 0;
    const std::string stream = text.GenerateRichTextStream();
    const std::string style = text.GenerateDefaultStyle();
    if (stream.empty() || style.empty())
        return 0;
    return putText(PDF_NAME(RC), vtq::nav::utf16FromUTF8(stream)) && putText(PDF_NAME(DS), vtq::nav::utf16FromUTF8(style)) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetFreetextRichText(VTQRichText* text)
{
    if (!context() || !text)
        return 0;
    // Decoded as text strings: other producers store /RC as UTF-16BE, whose bytes hold zeros.
    bool present = false;
    const std::string rc = decodedUTF8(PDF_NAME(RC), &present);
    if (present)
        return text->Parse(rc) ? 1 : 0;
    const std::string ds = decodedUTF8(PDF_NAME(DS), &present);
    if (present)
        return text->ParseDefaultStyle(ds) ? 1 : 0;
    return 0;
}

// ---- stamps ----

int VTQPDFDictEngineFX::SetStandardStamp(const char* name, int rotation)
{
    fz_context* ctx = context();
    if (!ctx || !name)
        return 0;
    const VTQStandardStamp* stamp = vtq::stamps::findStandardStamp(name);
    int width = stamp ? stamp->width : 0, height = stamp ? stamp->height : 0;
    if (rotation == 1 || rotation == 3)
        std::swap(width, height);
    if (!vtq::guarded(ctx, [&] {
            putStampDict(ctx, m_doc, m_dict, vtq::keys::kStampTypeStandard);
            pdf_dict_put_drop(ctx, m_dict, PDF_NAME(Name), pdf_new_name(ctx, name));
        }))
        return 0;
    _VTQ_RECT rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
    return SetRect(&rect);
}

int VTQPDFDictEngineFX::SetTextStamp(unsigned short* text, int textCount, unsigned short* date, int dateCount,
                                     VTQ_TextStampShape shape, VTQ_TextStampColor color, int rotation)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    const auto colors = vtq::stamps::textStampColors(color);
    SetRGBColor(colors.frame[0], colors.frame[1], colors.frame[2]);
    const std::string dateText = utf8Of(date, dateCount);
    const std::string nameText = utf8Of(text, textCount);
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* stamp = putStampDict(ctx, m_doc, m_dict, vtq::keys::kStampTypeText);
            pdf_dict_puts_drop(ctx, stamp, vtq::keys::kStampShape, pdf_new_int(ctx, shape));
            if (date)
                pdf_dict_puts_drop(ctx, stamp, vtq::keys::kStampCreateDate, pdf_new_string(ctx, dateText.data(), dateText.size()));
            if (text)
                pdf_dict_put_drop(ctx, m_dict, PDF_NAME(Name), pdf_new_name(ctx, nameText.c_str()));
        }))
        return 0;
    _VTQ_RECT current;
    if (!GetRect(&current))
        return 1;
    // The natural size of the badge, its longer side 100.
    VTQPDFAPTextStampFX badge;
    badge.SetContent(text ? std::u16string(reinterpret_cast<const char16_t*>(text), size_t(std::max(textCount, 0)))
                          : std::u16string());
    badge.SetDate(date ? std::u16string(reinterpret_cast<const char16_t*>(date), size_t(std::max(dateCount, 0)))
                       : std::u16string());
    badge.SetFontName("Helvetica");
    badge.SetTextStampShape(shape);
    badge.SetTextStampColor(color);
    badge.SetRect({0, 0, 100, 100});
    _VTQ_RECT box{0, 0, 100, 100};
    badge.CalculateDefaultBBox(m_doc, m_dict, &box, rotation);
    if (rotation == 1 || rotation == 3)
        std::swap(box.right, box.top);
    SetRect(&box);
    return 1;
}

int VTQPDFDictEngineFX::SetImageStamp()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { putStampDict(ctx, m_doc, m_dict, vtq::keys::kStampTypeImage); }) ? 1 : 0;
}

int VTQPDFDictEngineFX::SetImageCStamp()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] { putStampDict(ctx, m_doc, m_dict, vtq::keys::kStampTypeImageC); }) ? 1 : 0;
}

int VTQPDFDictEngineFX::SetDigitalStamp(std::string& first, std::string& second, std::string& third, float r, float g,
                                        float b, float opacity)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    SetRGBColor(r, g, b);
    SetTransparency(opacity);
    const std::string* lines[3] = {&first, &second, &third};
    const char* keys[3] = {vtq::keys::kStampDigitalFirst, vtq::keys::kStampDigitalSecond, vtq::keys::kStampDigitalThird};
    return vtq::guarded(ctx, [&] {
        pdf_obj* stamp = putStampDict(ctx, m_doc, m_dict, vtq::keys::kStampTypeDigital);
        for (int i = 0; i < 3; ++i)
            if (!lines[i]->empty())
                pdf_dict_puts_drop(ctx, stamp, keys[i], pdf_new_string(ctx, lines[i]->data(), lines[i]->size()));
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::GetDigitalStamp(std::string& first, std::string& second, std::string& third, float* r, float* g,
                                        float* b, float* opacity)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    float rr = 0, gg = 0, bb = 0;
    GetRGBColor(&rr, &gg, &bb);
    if (r)
        *r = rr;
    if (g)
        *g = gg;
    if (b)
        *b = bb;
    GetTransparency(opacity);
    std::string* lines[3] = {&first, &second, &third};
    const char* keys[3] = {vtq::keys::kStampDigitalFirst, vtq::keys::kStampDigitalSecond, vtq::keys::kStampDigitalThird};
    const char* volatile texts[3] = {nullptr, nullptr, nullptr};
    volatile size_t lengths[3] = {0, 0, 0};
    volatile int found = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* stamp = pdf_dict_gets(ctx, m_dict, vtq::keys::kStamp);
        if (!pdf_is_dict(ctx, stamp))
            return;
        found = 1;
        for (int i = 0; i < 3; ++i) {
            pdf_obj* line = pdf_dict_gets(ctx, stamp, keys[i]);
            if (pdf_is_string(ctx, line)) {
                texts[i] = pdf_to_str_buf(ctx, line);
                lengths[i] = pdf_to_str_len(ctx, line);
            }
        }
    });
    if (!found)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (texts[i])
            lines[i]->append(texts[i], lengths[i]);
    return 1;
}

int VTQPDFDictEngineFX::GetStampType()
{
    fz_context* ctx = context();
    if (!ctx)
        return VTQ_STAMP_NONE;
    volatile int type = VTQ_STAMP_NONE;
    vtq::guarded(ctx, [&] {
        pdf_obj* stamp = pdf_dict_gets(ctx, m_dict, vtq::keys::kStamp);
        if (!pdf_is_dict(ctx, stamp))
            return;
        pdf_obj* kind = pdf_dict_gets(ctx, stamp, vtq::keys::kStampType);
        const char* text = pdf_is_name(ctx, kind) ? pdf_to_name(ctx, kind) : pdf_is_string(ctx, kind) ? pdf_to_str_buf(ctx, kind) : "";
        if (!std::strcmp(text, vtq::keys::kStampTypeStandard))
            type = VTQ_STAMP_STANDARD;
        else if (!std::strcmp(text, vtq::keys::kStampTypeImage))
            type = VTQ_STAMP_IMAGE;
        else if (!std::strcmp(text, vtq::keys::kStampTypeText))
            type = VTQ_STAMP_TEXT;
        else if (!std::strcmp(text, vtq::keys::kStampTypeDigital))
            type = VTQ_STAMP_DIGITAL;
    });
    return type;
}

const char* VTQPDFDictEngineFX::GetStandardStamp() { return rawText(PDF_NAME(Name)); }

int VTQPDFDictEngineFX::GetTextStamp(std::string& text, std::string& date, int* shape, int* color)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    const char* name = rawText(PDF_NAME(Name));
    text = name ? name : "";
    const char* own = rawText(vtq::keys::kStampCreateDate);
    date = own ? own : "";
    volatile int hasStamp = 0, storedShape = 0, storedColor = 0;
    const char* volatile stampDate = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* stamp = pdf_dict_gets(ctx, m_dict, vtq::keys::kStamp);
        if (!pdf_is_dict(ctx, stamp))
            return;
        hasStamp = 1;
        pdf_obj* d = pdf_dict_gets(ctx, stamp, vtq::keys::kStampCreateDate);
        if (pdf_is_string(ctx, d))
            stampDate = pdf_to_str_buf(ctx, d);
        storedShape = vtq::nav::clampedInt(ctx, pdf_dict_gets(ctx, stamp, vtq::keys::kStampShape));
        storedColor = vtq::nav::clampedInt(ctx, pdf_dict_gets(ctx, stamp, vtq::keys::kStampColor));
    });
    if (!hasStamp)
        return 1;
    if (date.empty() && stampDate)
        date = stampDate;
    if (shape)
        *shape = storedShape;
    if (color) {
        float c[3];
        if (GetRGBColor(&c[0], &c[1], &c[2])) {
            *color = 0;
            for (int i = 1; i <= 3 && *color == 0; ++i) {
                const auto colors = vtq::stamps::textStampColors(i);
                const float* frame = colors.frame;
                if (std::fabs(c[0] - frame[0]) <= 0.1f && std::fabs(c[1] - frame[1]) <= 0.1f &&
                    std::fabs(c[2] - frame[2]) <= 0.1f)
                    *color = i;
            }
        } else {
            *color = storedColor;
        }
    }
    return 1;
}

int VTQPDFDictEngineFX::SetStampSignature(int on)
{
    return on ? putName(vtq::keys::kStampSignature, vtq::keys::kStampSignature) : removeKey(vtq::keys::kStampSignature);
}

int VTQPDFDictEngineFX::IsStampSignature()
{
    const char* text = rawText(vtq::keys::kStampSignature);
    return text && std::strcmp(text, vtq::keys::kStampSignature) == 0 ? 1 : 0;
}

int VTQPDFDictEngineFX::SetOverLayText(const char* utf8)
{
    return putText("OverlayText", vtq::nav::utf16FromUTF8(utf8 ? utf8 : ""));
}

std::string VTQPDFDictEngineFX::GetOverLayText()
{
    return context() ? decodedUTF8("OverlayText", nullptr) : std::string();
}
