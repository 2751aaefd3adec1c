#include "fonttables/CFFTable.h"

#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/CFFStandardTables.h"
#include "fonttables/T2CharString.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <unordered_set>

void CFFTable::Parse(TagStream* stream) {
    // The objects read from the table's bytes, which the font object borrows for its life.
    m_stream = TagStream(stream->data(), stream->size());
    cff.Parse(&m_stream);
    m_valid = cff.valid();
}

std::vector<std::string> CFFTable::GetGlyphOrder() const {
    if (!cff.topDictIndex || cff.topDictIndex->count() == 0) return {};
    cff.topDictIndex->GetObject(0);
    const auto& top = cff.topDictIndex->current;
    return top && top->charStrings ? top->charStrings->glyphNames() : std::vector<std::string>();
}

int CFFTable::sourceGlyph(const std::string& name) const {
    auto it = m_sourceIds.find(name);
    if (it != m_sourceIds.end()) return int(it->second);
    if (font) return font->namedIndex(name);
    // A table on its own names its glyphs by its charset.
    if (!cff.topDictIndex) return -1;
    cff.topDictIndex->GetObject(0);
    const auto& names = cff.topDictIndex->current->charStrings->glyphIndex();
    auto own = names.find(name);
    return own == names.end() ? -1 : int(own->second);
}

void CFFTable::closure_glyphs(std::vector<std::string>& glyphs, std::set<uint32_t>) {
    if (!m_valid || !font) return;
    cff.topDictIndex->GetObject(0);
    std::shared_ptr<TopDict> top = cff.topDictIndex->current;
    const GlyphNames& order = font->glyphNames();
    // The font's names of the glyphs asked for, and their glyphs in this table, taken while the
    // font's order is still the source's.
    for (const std::string& name : glyphs) {
        const int id = font->GetGlyphID(name);
        if (id >= 0) m_sourceIds.emplace(name, uint32_t(id));
    }
    if (top->cid) return;  // the accented-character form exists only in name-keyed fonts
    std::unordered_map<std::string, uint32_t> byCharsetName;
    std::unordered_set<std::string> present(glyphs.begin(), glyphs.end());
    std::vector<std::string> added;
    for (size_t k = 0; k < glyphs.size() + added.size(); ++k) {
        const std::string& name = k < glyphs.size() ? glyphs[k] : added[k - glyphs.size()];
        auto source = m_sourceIds.find(name);
        if (source == m_sourceIds.end()) continue;
        std::shared_ptr<T2CharString> charString = top->charStrings->index->item(source->second);
        if (!charString) continue;
        std::shared_ptr<PrivateDict> priv = charString->privateDictionary();
        _ClosureGlyphsT2Decompiler walker({}, priv ? priv->subrs : nullptr, charString->globalSubrIndex());
        walker.execute(*charString);
        for (int32_t code : walker.components) {
            if (code < 0 || code > 255) continue;
            const std::string& standardName = StandardEncoding()[size_t(code)];
            if (standardName == ".notdef") continue;
            if (byCharsetName.empty()) {
                const auto& names = top->charStrings->glyphNames();
                for (size_t g = 0; g < names.size(); ++g) byCharsetName.emplace(names[g], uint32_t(g));
            }
            auto component = byCharsetName.find(standardName);
            if (component == byCharsetName.end() || component->second >= order.size()) continue;
            const std::string& fontName = order[component->second];
            if (!present.insert(fontName).second) continue;
            m_sourceIds.emplace(fontName, component->second);
            added.push_back(fontName);
        }
    }
    glyphs.insert(glyphs.end(), added.begin(), added.end());
}

void CFFTable::subset_glyphs(std::vector<std::string>& glyphs) {
    if (!m_valid) return;
    cff.topDictIndex->GetObject(0);
    std::shared_ptr<TopDict> top = cff.topDictIndex->current;
    CharStrings& cs = *top->charStrings;
    // Glyph k of the subset is the font's glyph k: its source glyph's charstring, charset name
    // and Font DICT. A name without a source glyph draws .notdef.
    std::vector<uint32_t> indices;
    indices.reserve(glyphs.size());
    for (const std::string& name : glyphs) {
        const int id = sourceGlyph(name);
        indices.push_back(id >= 0 && uint32_t(id) < cs.glyphCount() ? uint32_t(id) : 0);
    }
    std::vector<std::shared_ptr<T2CharString>> kept;
    kept.reserve(indices.size());
    for (uint32_t i : indices) kept.push_back(cs.index->item(i));
    if (top->fdSelect) {
        std::vector<int> fds;
        fds.reserve(indices.size());
        for (uint32_t i : indices) fds.push_back(i < top->fdSelect->fdIndices.size() ? top->fdSelect->fdIndices[i] : 0);
        top->fdSelect->fdIndices = std::move(fds);
        top->fdSelect->glyphCount = int(indices.size());
    }
    std::vector<std::string> newNames;
    newNames.reserve(indices.size());
    std::unordered_set<uint32_t> seen;
    for (uint32_t i : indices) {
        // A source glyph written twice gets a name of its own the second time.
        std::string name = cs.nameOf(i);
        if (!seen.insert(i).second) name = i == 0 || top->cid ? cs.nameOf(0) : name + "#" + std::to_string(newNames.size());
        newNames.push_back(std::move(name));
    }
    cs.index->replaceItems(std::move(kept));
    if (top->charset) top->charset->setNames(newNames);
    cs.setGlyphNames(std::move(newNames));
    top->glyphCount = uint32_t(indices.size());
    m_compiled = false;
}

bool CFFTable::compile() {
    if (m_compiled) return m_valid;
    m_compiled = true;
    m_bytes.clear();
    if (!m_valid || !cff.Generate(m_bytes)) {
        m_valid = false;
        return false;
    }
    // Read the written program back: every structure must lie where its offset says.
    TagStream check(m_bytes.data(), m_bytes.size());
    VTQ_Font_CFF written;
    written.Parse(&check);
    cff.topDictIndex->GetObject(0);
    const uint32_t glyphs = cff.topDictIndex->current->glyphCount;
    if (!written.valid() || written.topDictIndex->current->glyphCount != glyphs) m_valid = false;
    return m_valid;
}

void CFFTable::Generate(std::vector<uint8_t>& bytes) {
    if (compile())
        bytes = m_bytes;
    else
        bytes.assign(m_stream.data(), m_stream.data() + m_stream.size());
}
