// Geometry, rotation and the remaining entries of the dictionary engine: open state, private
// extension entries, review state, author in UTF-8, embedded files, vertices, leader lines,
// rectangles, rotation with the unturned box and turned corners, alternate descriptions and
// entries named by the caller.

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQPrivateKeys.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQStringUtils.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr double kPi = 3.1415926535;

const char* const kStateNames[] = {"Marked", "Unmarked", "Accepted", "Rejected", "Cancelled", "Completed", "None"};

// Now as a PDF date with the zone's real offset, minutes included: D:YYYYMMDDHHmmSS+HH'mm'.
std::string localDate()
{
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    return text;
}

void turn(std::vector<_VTQ_POINT>& points, size_t from, double cx, double cy, double angle)
{
    const double s = std::sin(angle), c = std::cos(angle);
    for (size_t i = from; i < points.size(); ++i) {
        const double x = points[i].x - cx, y = points[i].y - cy;
        points[i].x = static_cast<float>(cx + x * c - y * s);
        points[i].y = static_cast<float>(cy + x * s + y * c);
    }
}

// The bounding box of text drawn by a content stream, in the stream's own coordinates.
struct TextBoxDevice {
    fz_device super;
    fz_rect box;
};

void addText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm)
{
    auto* self = reinterpret_cast<TextBoxDevice*>(dev);
    const fz_rect r = fz_bound_text(ctx, text, nullptr, ctm);
    self->box = self->box.y1 - self->box.y0 < 0.001f ? r : fz_union_rect(self->box, r);
}

void fillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace*, const float*, float,
              fz_color_params)
{
    addText(ctx, dev, text, ctm);
}

void strokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm,
                fz_colorspace*, const float*, float, fz_color_params)
{
    addText(ctx, dev, text, ctm);
}

void clipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) { addText(ctx, dev, text, ctm); }

void clipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*, fz_matrix ctm, fz_rect)
{
    addText(ctx, dev, text, ctm);
}

void ignoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) { addText(ctx, dev, text, ctm); }

}  // namespace

const char* VTQAnnotationStateName(int state) { return state >= 0 && state <= 6 ? kStateNames[state] : ""; }

const char* VTQAnnotationStateModel(int state)
{
    return state == 0 || state == 1 ? "Marked" : state >= 2 && state <= 6 ? "Review" : "";
}

void VTQPDFDictEngineFX::SetOpen(int open) { putBool(PDF_NAME(Open), open != 0); }

int VTQPDFDictEngineFX::GetOpen()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int open = 0;
    vtq::guarded(ctx, [&] { open = pdf_dict_get_bool(ctx, m_dict, PDF_NAME(Open)) ? 1 : 0; });
    return open;
}

int VTQPDFDictEngineFX::SetExtensionInfo(const char* utf8)
{
    // One pass through UTF-16 drops bytes that are not UTF-8, as other readers would.
    const std::u16string text = vtq::nav::utf16FromUTF8(utf8 ? utf8 : "");
    const std::string clean = vtq::nav::utf8FromUTF16(reinterpret_cast<const unsigned short*>(text.data()), text.size());
    return putRawString(vtq::keys::kExtensionInfo, clean.data(), clean.size());
}

const char* VTQPDFDictEngineFX::GetExtensionInfo() { return rawText(vtq::keys::kExtensionInfo); }

int VTQPDFDictEngineFX::SetMarkupTranslation(int on) { return putBool(vtq::keys::kMarkupTranslation, on != 0); }

int VTQPDFDictEngineFX::GetMarkupTranslation()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int on = 0;
    vtq::guarded(ctx, [&] { on = pdf_to_bool(ctx, pdf_dict_gets(ctx, m_dict, vtq::keys::kMarkupTranslation)) ? 1 : 0; });
    return on;
}

bool VTQPDFDictEngineFX::SetState(VTQAnnotationState state)
{
    if (!context())
        return false;
    const char* name = VTQAnnotationStateName(state);
    const char* model = VTQAnnotationStateModel(state);
    putRawString("State", name, std::strlen(name));
    putRawString("StateModel", model, std::strlen(model));
    return true;
}

int VTQPDFDictEngineFX::SetTitleUTF8(const char* utf8)
{
    // A text string, as every reader (this engine's too) decodes /T.
    return SetTitle(utf8);
}

const char* VTQPDFDictEngineFX::GetTitleUTF8()
{
    if (!context())
        return nullptr;
    return keepText(decodedUTF8(PDF_NAME(T), nullptr));
}

_VTQ_RECT VTQPDFDictEngineFX::GetFreetextTextRect()
{
    _VTQ_RECT none{};
    fz_context* ctx = context();
    if (!ctx || !m_doc)
        return none;
    _VTQ_RECT r;
    GetRect(&r);
    TextBoxDevice* volatile dev = nullptr;
    pdf_processor* volatile proc = nullptr;
    volatile bool found = false;
    fz_rect box = fz_empty_rect;
    fz_try(ctx) {
        pdf_obj* form = pdf_dict_getp(ctx, m_dict, "AP/N");
        if (pdf_is_stream(ctx, form)) {
            found = true;
            dev = fz_new_derived_device(ctx, TextBoxDevice);
            dev->box = fz_make_rect(0, 0, 0, 0);
            dev->super.fill_text = fillText;
            dev->super.stroke_text = strokeText;
            dev->super.clip_text = clipText;
            dev->super.clip_stroke_text = clipStrokeText;
            dev->super.ignore_text = ignoreText;
            proc = pdf_new_run_processor(ctx, &dev->super, fz_identity, "View", nullptr, nullptr, nullptr);
            pdf_process_contents(ctx, proc, m_doc, pdf_dict_get(ctx, form, PDF_NAME(Resources)), form, nullptr);
            pdf_close_processor(ctx, proc);
            fz_close_device(ctx, &dev->super);
            box = dev->box;
        }
    }
    fz_always(ctx) {
        pdf_drop_processor(ctx, proc);
        if (dev)
            fz_drop_device(ctx, &dev->super);
    }
    fz_catch(ctx) {
        return none;
    }
    if (!found)
        return none;
    box = fz_transform_rect(box, fz_translate(r.left, r.bottom));
    return {std::min(box.x0, r.left), std::min(box.y0, r.bottom), std::max(box.x1, r.right), std::max(box.y1, r.top)};
}

int VTQPDFDictEngineFX::SetEFile(std::string path, std::string name)
{
    fz_context* ctx = context();
    if (!ctx || !m_doc)
        return 0;
    void* data = nullptr;
    unsigned long size = 0;
    if (!GetFileContent(path, &data, size))
        return 0;
    if (size > static_cast<unsigned long>(INT_MAX)) {
        std::free(data);
        return 0;
    }
    unsigned char digest[16];
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, static_cast<const unsigned char*>(data), size);
    fz_md5_final(&md5, digest);
    const std::string date = localDate();
    pdf_obj* fileName = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(name));
    pdf_obj* fileNameU = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(name));
    pdf_obj* volatile dict = nullptr;
    pdf_obj* volatile stream = nullptr;
    volatile int ok = fileName && fileNameU ? 1 : 0;
    if (ok) {
        fz_try(ctx) {
            dict = pdf_new_dict(ctx, m_doc, 4);
            pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(EmbeddedFile));
            pdf_dict_put_int(ctx, dict, PDF_NAME(DL), static_cast<int64_t>(size));
            pdf_obj* params = pdf_dict_put_dict(ctx, dict, PDF_NAME(Params), 4);
            pdf_dict_put_int(ctx, params, PDF_NAME(Size), static_cast<int64_t>(size));
            pdf_dict_put_drop(ctx, params, PDF_NAME(CreationDate), pdf_new_string(ctx, date.data(), date.size()));
            pdf_dict_put_drop(ctx, params, PDF_NAME(ModDate), pdf_new_string(ctx, date.data(), date.size()));
            pdf_dict_put_drop(ctx, params, PDF_NAME(CheckSum), pdf_new_string(ctx, reinterpret_cast<const char*>(digest), 16));
            stream = addStream(ctx, data, size, dict);
            pdf_obj* fs = pdf_dict_put_dict(ctx, m_dict, PDF_NAME(FS), 4);
            pdf_dict_put(ctx, fs, PDF_NAME(Type), PDF_NAME(Filespec));
            pdf_dict_put(ctx, fs, PDF_NAME(F), fileName);
            pdf_dict_put(ctx, fs, PDF_NAME(UF), fileNameU);
            pdf_obj* ef = pdf_dict_put_dict(ctx, fs, PDF_NAME(EF), 1);
            pdf_dict_put(ctx, ef, PDF_NAME(F), stream);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, stream);
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) {
            ok = 0;
        }
    }
    pdf_drop_obj(ctx, fileName);
    pdf_drop_obj(ctx, fileNameU);
    std::free(data);
    return ok;
}

int VTQPDFDictEngineFX::GetVertices(std::vector<_VTQ_POINT>& points)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int found = 0;
    const size_t before = points.size();
    if (!vtq::guarded(ctx, [&] {
            pdf_obj* vertices = pdf_dict_get(ctx, m_dict, PDF_NAME(Vertices));
            if (!pdf_is_array(ctx, vertices))
                return;
            found = 1;
            const int n = pdf_array_len(ctx, vertices);
            for (int i = 0; i + 1 < n; i += 2)
                points.push_back({pdf_array_get_real(ctx, vertices, i), pdf_array_get_real(ctx, vertices, i + 1)});
        })) {
        points.resize(before);
        return 0;
    }
    return found;
}

int VTQPDFDictEngineFX::SetVertices(const std::vector<_VTQ_POINT>& points)
{
    std::vector<float> v;
    v.reserve(points.size() * 2);
    for (const _VTQ_POINT& p : points) {
        v.push_back(p.x);
        v.push_back(p.y);
    }
    return putNumbers(PDF_NAME(Vertices), v.data(), v.size(), false);
}

int VTQPDFDictEngineFX::SetPolygonTextTransparency(float opacity) { return putReal(vtq::keys::kFillOpacity, opacity); }
int VTQPDFDictEngineFX::GetPolygonTextTransparency(float* opacity) { return getNumber(vtq::keys::kFillOpacity, opacity); }
int VTQPDFDictEngineFX::ClearPolygonTextTransparency() { return removeKey(vtq::keys::kFillOpacity); }

int VTQPDFDictEngineFX::SetRectDifference(_VTQ_RECT rect)
{
    const float v[4] = {rect.left, rect.bottom, rect.right, rect.top};
    return putNumbers("RD", v, 4, false);
}

int VTQPDFDictEngineFX::GetRectDifference(_VTQ_RECT& rect)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int isArray = 0;
    vtq::guarded(ctx, [&] { isArray = pdf_is_array(ctx, pdf_dict_gets(ctx, m_dict, "RD")); });
    return isArray ? getRectEntry("RD", &rect) : 0;
}

int VTQPDFDictEngineFX::SetIntent(const char* intent) { return putName("IT", intent); }

int VTQPDFDictEngineFX::SetLineCap(bool on)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_dict_puts(ctx, m_dict, "Cap", on ? PDF_TRUE : PDF_FALSE);
        if (on && !pdf_dict_gets(ctx, m_dict, "CP"))
            pdf_dict_puts_drop(ctx, m_dict, "CP", pdf_new_name(ctx, "Inline"));
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::SetLineCapStyle(const char* style) { return putName("CP", style); }
int VTQPDFDictEngineFX::SetLeaderLength(float length) { return putReal("LL", length); }
int VTQPDFDictEngineFX::SetLeaderExtend(float length) { return putReal("LLE", length); }
int VTQPDFDictEngineFX::SetLeaderOffset(float length) { return putReal("LLO", length); }
int VTQPDFDictEngineFX::SetMeasureType(int types) { return putInt(vtq::keys::kMeasurementTypes, types); }

int VTQPDFDictEngineFX::SetSourceRect(_VTQ_RECT rect)
{
    const float v[4] = {rect.left, rect.bottom, rect.right, rect.top};
    return putNumbers(vtq::keys::kSourceRect, v, 4, false);
}

int VTQPDFDictEngineFX::GetSourceRect(_VTQ_RECT& rect)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int present = 0;
    vtq::guarded(ctx, [&] { present = pdf_dict_gets(ctx, m_dict, vtq::keys::kSourceRect) != nullptr; });
    return present ? getRectEntry(vtq::keys::kSourceRect, &rect) : 0;
}

int VTQPDFDictEngineFX::SetRotation(int degrees) { return putInt(PDF_NAME(Rotate), degrees); }

int VTQPDFDictEngineFX::GetRotation()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int degrees = 0;
    vtq::guarded(ctx, [&] { degrees = vtq::nav::clampedInt(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Rotate))); });
    return degrees;
}

int VTQPDFDictEngineFX::GetNotRotationRect(_VTQ_RECT& rect)
{
    if (!GetRect(&rect))
        return 0;
    const int rotation = GetRotation();
    if (rotation == 0)
        return 1;
    std::vector<_VTQ_POINT> vertices;
    if (!GetVertices(vertices) || vertices.size() < 4)
        return 0;
    float minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (const _VTQ_POINT& p : vertices) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    turn(vertices, 0, (minX + maxX) / 2.0, (minY + maxY) / 2.0, rotation * kPi / -180.0);
    _VTQ_RECT box{100000, 100000, -100000, -100000};
    for (const _VTQ_POINT& p : vertices) {
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
    }
    rect = box;
    return 1;
}

int VTQPDFDictEngineFX::GetRotateRectPoint(std::vector<_VTQ_POINT>& points)
{
    _VTQ_RECT rect;
    if (!GetRect(&rect))
        return 0;
    GetNotRotationRect(rect);
    int r = GetRotation() % 360;
    if (r < 0)
        r += 360;
    points.push_back({rect.left, rect.top});
    points.push_back({rect.right, rect.top});
    points.push_back({rect.right, rect.bottom});
    points.push_back({rect.left, rect.bottom});
    turn(points, 0, (rect.left + rect.right) / 2.0, (rect.bottom + rect.top) / 2.0, r / 180.0 * kPi);
    return 1;
}

int VTQPDFDictEngineFX::SetAlternateDescriptions(unsigned short* text, int count) { return setUTF16LE(PDF_NAME(TU), text, count); }

int VTQPDFDictEngineFX::GetAlternateDescriptions(unsigned short* buffer, int capacity)
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    volatile int own = 0;
    pdf_obj* volatile parent = nullptr;
    vtq::guarded(ctx, [&] {
        own = pdf_dict_get(ctx, m_dict, PDF_NAME(TU)) != nullptr;
        pdf_obj* p = pdf_dict_get(ctx, m_dict, PDF_NAME(Parent));
        if (pdf_is_dict(ctx, p))
            parent = p;
    });
    if (own)
        return getUTF16LE(PDF_NAME(TU), buffer, capacity);
    if (!parent)
        return 0;
    VTQPDFDictEngineFX field(parent, m_doc);
    return field.getUTF16LE(PDF_NAME(TU), buffer, capacity);
}

std::vector<std::string> VTQPDFDictEngineFX::GetAnnotDictArray(std::string key)
{
    std::vector<std::string> values;
    fz_context* ctx = context();
    if (!ctx || key.empty())
        return values;
    pdf_obj* volatile array = nullptr;
    volatile int count = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* entry = pdf_dict_gets(ctx, m_dict, key.c_str());
        if (pdf_is_array(ctx, entry)) {
            array = entry;
            count = pdf_array_len(ctx, entry);
        }
    });
    for (int i = 0; i < count; ++i) {
        pdf_obj* volatile item = nullptr;
        vtq::guarded(ctx, [&] { item = pdf_array_get(ctx, array, i); });
        values.push_back(vtq::nav::textOf(item));
    }
    return values;
}

std::string VTQPDFDictEngineFX::GetAnnotDictName(std::string key)
{
    return context() && !key.empty() ? decodedUTF8(key.c_str(), nullptr) : std::string();
}

int VTQPDFDictEngineFX::SetAnnotDictArray(std::string key, std::vector<std::string> values)
{
    fz_context* ctx = context();
    if (!ctx || key.empty())
        return 0;
    pdf_obj* volatile array = nullptr;
    if (!vtq::guarded(ctx, [&] { array = pdf_new_array(ctx, m_doc, static_cast<int>(values.size())); }))
        return 0;
    volatile bool ok = true;
    for (const std::string& value : values) {
        pdf_obj* text = vtq::nav::newTextString(vtq::nav::utf16FromUTF8(value));
        if (!text || !vtq::guarded(ctx, [&] { pdf_array_push_drop(ctx, array, text); })) {
            ok = false;
            break;
        }
    }
    if (ok)
        ok = vtq::guarded(ctx, [&] { pdf_dict_puts(ctx, m_dict, key.c_str(), array); });
    pdf_drop_obj(ctx, array);
    return ok ? 1 : 0;
}

int VTQPDFDictEngineFX::SetAnnotDictName(std::string key, std::string value)
{
    return key.empty() ? 0 : putText(key.c_str(), vtq::nav::utf16FromUTF8(value));
}
