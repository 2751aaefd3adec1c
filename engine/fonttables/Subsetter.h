#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class VTQ_Font_OTF;

// Drives the subsetting of one font object: collects what the caller keeps, lets every table
// widen and then cut its data to the kept glyphs, and prunes 'post'. The table logic lives in
// the tables' hooks.
class Subsetter {
public:
    explicit Subsetter(VTQ_Font_OTF* font) : m_font(font) {}

    void populate(std::vector<uint32_t> unicodes, std::vector<uint32_t> glyphIds);
    void subset();

    const std::vector<std::string>& keptNames() const { return m_glyphs; }
    const std::vector<bool>& keepMask() const { return m_keepMask; }

private:
    void _prune_pre_subset();
    void _closure_glyphs();
    void _subset_glyphs();
    void _prune_post_subset();

    VTQ_Font_OTF* m_font;
    std::set<uint32_t> m_unicodes;
    std::vector<std::string> m_glyphs;
    std::vector<bool> m_keepMask;
    bool m_glyphIdMode = false;
};
