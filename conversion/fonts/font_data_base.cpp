#include "conversion/fonts/font_data_base.h"

#include <rapidjson/document.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The built-in JSON text, NUL-terminated (font_data_base_text.cpp).
extern "C" const char orlo_font_data_base_text[];

namespace nimbra::base {

void FontInfo::attribute_copy(const FontInfo& source)
{
    if (&source == this)
        return;
    bold = source.bold;
    italic = source.italic;
    symbol = source.symbol;
    true_type = source.true_type;
    fixed_width = source.fixed_width;
    unicode_start = source.unicode_start;
    unicode_end = source.unicode_end;
    family_name = source.family_name;
    normalize_name = source.normalize_name;
    std::memcpy(panose, source.panose, sizeof panose);
    std::memcpy(unicode_range, source.unicode_range, sizeof unicode_range);
    std::memcpy(code_page_range, source.code_page_range, sizeof code_page_range);
    metrics = source.metrics;
}

}  // namespace nimbra::base

namespace nimbra::base::font {

namespace {

using Value = rapidjson::Value;

constexpr size_t kParsePoolBlock = 4u << 20;

const Value* member(const Value& object, const char* key)
{
    if (!object.IsObject())
        return nullptr;
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool flag(const Value& object, const char* key)
{
    const Value* v = member(object, key);
    return v && v->IsTrue();
}

float real(const Value& object, const char* key)
{
    const Value* v = member(object, key);
    return v && v->IsNumber() ? (float)v->GetDouble() : 0.0f;
}

int64_t integer(const Value& object, const char* key)
{
    const Value* v = member(object, key);
    if (!v)
        return 0;
    if (v->IsInt64())
        return v->GetInt64();
    if (v->IsUint64())
        return (int64_t)v->GetUint64();
    return 0;
}

uint32_t element(const Value& array, rapidjson::SizeType i)
{
    if (!array.IsArray() || i >= array.Size())
        return 0;
    const Value& v = array[i];
    if (v.IsUint())
        return v.GetUint();
    if (v.IsInt())
        return (uint32_t)v.GetInt();
    if (v.IsUint64())
        return (uint32_t)v.GetUint64();
    if (v.IsInt64())
        return (uint32_t)v.GetInt64();
    return 0;
}

std::string text(const Value& object, const char* key)
{
    const Value* v = member(object, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

CharMetrics char_metrics(const Value& entry)
{
    return {real(entry, "horz"), real(entry, "vert"), flag(entry, "fullwidth")};
}

FontInfo read_face(const Value& face)
{
    FontInfo info;
    info.family_name = text(face, "family_name");
    info.normalize_name = text(face, "normalize_name");
    if (const Value* range = member(face, "unicode_range")) {
        info.unicode_start = (uint32_t)integer(*range, "start");
        info.unicode_end = (uint32_t)integer(*range, "end");
    }
    info.font_size = real(face, "font_size");
    if (const Value* panose = member(face, "panose"))
        for (rapidjson::SizeType i = 0; i < 9; ++i)
            info.panose[i] = (uint8_t)element(*panose, i);
    if (const Value* signature = member(face, "signature")) {
        info.true_type = !flag(*signature, "not_true_type");
        info.symbol = flag(*signature, "symbol");
        info.fixed_width = flag(*signature, "fixed_width");
        if (const Value* ranges = member(*signature, "unicode_range"))
            for (rapidjson::SizeType i = 0; i < 4; ++i)
                info.unicode_range[i] = element(*ranges, i);
        if (const Value* pages = member(*signature, "code_page_range"))
            for (rapidjson::SizeType i = 0; i < 2; ++i)
                info.code_page_range[i] = element(*pages, i);
    }
    // Single entries before ranges, each in the order listed: the first entry for a code point
    // wins. A range ends before its end_unicode.
    std::vector<FaceMetrics::Run> listed;
    const Value* singles = member(face, "metrics_data");
    if (singles && singles->IsArray())
        for (const Value& entry : singles->GetArray()) {
            uint32_t code = (uint32_t)integer(entry, "unicode");
            listed.push_back({code, code, char_metrics(entry)});
        }
    const Value* ranges = member(face, "range_metrics_data");
    if (ranges && ranges->IsArray())
        for (const Value& entry : ranges->GetArray()) {
            int32_t start = (int32_t)integer(entry, "start_unicode");
            int32_t end = (int32_t)integer(entry, "end_unicode");
            if (start >= end)
                continue;
            CharMetrics m = char_metrics(entry);
            // Negative code points are kept as their unsigned values, as a map keyed by them
            // would: a range across zero becomes the top of the code space and its bottom.
            if (start < 0 && end > 0) {
                listed.push_back({(uint32_t)start, UINT32_MAX, m});
                listed.push_back({0, (uint32_t)(end - 1), m});
            } else {
                listed.push_back({(uint32_t)start, (uint32_t)(end - 1), m});
            }
        }
    info.metrics = FaceMetrics(listed);
    if (const Value* style = member(face, "style")) {
        info.bold = flag(*style, "bold");
        info.italic = flag(*style, "italic");
    }
    info.language = database_face_language(info.normalize_name);
    return info;
}

}  // namespace

FontLanguage database_face_language(const std::string& name)
{
    static const char* const kChinese[] = {"simsun",  "simhei",  "kaiti",  "fangsong",       "dengxian",         "stsong",
                                           "stkaiti", "sthupo", "mingliu", "microsoftyahei", "microsoftjhenghei"};
    static const char* const kKorean[] = {"gulim", "batang", "malgungothic"};
    static const char* const kJapanese[] = {"meiryo", "msgothic", "msmincho"};
    static const char* const kSymbol[] = {"symbol", "webdings", "wingdings", "wingdings2", "wingdings3", "segoeuisymbol"};
    auto in = [&name](const auto& list) {
        for (const char* entry : list)
            if (name == entry)
                return true;
        return false;
    };
    if (in(kChinese))
        return kFontChinese;
    if (in(kKorean))
        return kFontKorean;
    if (in(kJapanese))
        return kFontJapanese;
    if (in(kSymbol))
        return kFontSymbol;
    return kFontWestern;
}

namespace {

// The built-in text is read once, when the faces are loaded: its pages are handed back to the
// system afterwards (they stay in the library's file, and come back from it if the text is read
// again), so that its 3.6 MB do not stay in memory beside the faces made from it.
void hand_back_pages_of(const char* text, size_t length)
{
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return;
    const uintptr_t size = uintptr_t(page);
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(text) + size - 1) & ~(size - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(text) + length) & ~(size - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

}  // namespace

FontDataBase& FontDataBase::get_instance()
{
    static FontDataBase instance;
    return instance;
}

void FontDataBase::load_font_info()
{
    if (!faces_.empty())
        return;
    load_font_info(orlo_font_data_base_text);
    hand_back_pages_of(orlo_font_data_base_text, std::strlen(orlo_font_data_base_text));
}

void FontDataBase::load_font_info(const char* json)
{
    if (!json)
        return;
    // The parsed text lives only while the faces are read: its pool takes memory in blocks large
    // enough to be mapped on their own, so that all of it goes back to the system afterwards
    // instead of staying behind among the faces in the heap.
    rapidjson::MemoryPoolAllocator<> pool(kParsePoolBlock);
    rapidjson::Document document(&pool);
    document.Parse(json);
    if (document.HasParseError() || !document.IsObject())
        return;
    const Value* list = member(document, "font_info");
    if (!list || !list->IsArray())
        return;
    faces_.reserve(faces_.size() + list->Size());
    for (const Value& face : list->GetArray())
        faces_.push_back(read_face(face));
}

void FontDataBase::clear()
{
    std::vector<FontInfo>().swap(faces_);
}

}  // namespace nimbra::base::font
