/*
 * Runs the subsetting steps over the font's tables in a fixed order: prune, widen the glyph list,
 * cut the tables to it, prune post. The glyph names and keep mask settled by the closure step
 * drive the cutting, so populate must come before subset.
 */
#include "fonttables/Subsetter.h"

#include "fonttables/CmapTable.h"
#include "fonttables/GlyfTable.h"
#include "fonttables/VTQ_Font_OTF.h"

#include <cstdio>
#include <unordered_set>

void Subsetter::populate(std::vector<uint32_t> unicodes, std::vector<uint32_t> glyphIds) {
    m_unicodes.insert(unicodes.begin(), unicodes.end());
    // This name goes in first so that it heads the list and stays glyph 0 when the glyphs are
    // renumbered.
    m_glyphs.emplace_back(".notdef");
    for (uint32_t id : glyphIds) {
        m_glyphs.push_back(VTQ_Font_OTF::TemporaryGlyphName(id));
        m_glyphIdMode = true;
    }
}

void Subsetter::subset() {
    _prune_pre_subset();
    _closure_glyphs();
    _subset_glyphs();
    _prune_post_subset();
}

void Subsetter::_prune_pre_subset() {
    for (const auto& [tag, table] : m_font->tables()) table->prune_pre_subset();
}

void Subsetter::_closure_glyphs() {
    // The cmap goes first, so that glyphs reached from characters are already listed when the
    // other tables add what those glyphs need.
    DefaultTable* cmap = m_font->requireTable("cmap");
    if (cmap) cmap->closure_glyphs(m_glyphs, m_unicodes);
    // A closure may read another table, which registers it: walk a snapshot of the registry.
    std::vector<std::shared_ptr<DefaultTable>> tables;
    for (const auto& [tag, table] : m_font->tables())
        if (tag != "cmap") tables.push_back(table);
    for (const auto& table : tables) table->closure_glyphs(m_glyphs, {});

    if (m_glyphIdMode) {
        std::unordered_set<std::string> wanted(m_glyphs.begin(), m_glyphs.end());
        std::vector<std::string> order = m_font->GetGlyphOrder();
        m_glyphs.clear();
        // Glyphs requested by id must keep their ids, so the old order is kept up to the last
        // wanted glyph and the mask marks the gaps. Wanting glyphs 0 and 3 keeps four names with
        // the mask 1, 0, 0, 1.
        for (size_t i = 0; i < order.size() && !wanted.empty(); ++i) {
            m_glyphs.push_back(order[i]);
            m_keepMask.push_back(wanted.erase(order[i]) > 0);
        }
    } else {
        m_keepMask.assign(m_glyphs.size(), true);
    }
    m_font->SetGlyphOrder(m_glyphs);
}

void Subsetter::_subset_glyphs() {
    std::vector<std::shared_ptr<DefaultTable>> tables;
    for (const auto& [tag, table] : m_font->tables()) tables.push_back(table);
    for (const auto& table : tables) {
        // The mask has to be in place before subset_glyphs runs on this table.
        if (GlyfTable* glyf = table->AsGlyfTable()) glyf->keepMask = m_keepMask;
        table->subset_glyphs(m_glyphs);
    }
}

void Subsetter::_prune_post_subset() {
    if (DefaultTable* post = m_font->requireTable("post")) post->prune_post_subset();
}
