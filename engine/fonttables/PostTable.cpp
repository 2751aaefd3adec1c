/*
 * Passes the table through as the bytes it was read from, until pruning replaces them with a short
 * header copy that both output methods then use.
 */
#include "fonttables/PostTable.h"

#include <algorithm>

void PostTable::Parse(TagStream* s) {
    s->seek(0);
    m_source = s->data();
    m_sourceSize = s->size();
    m_pruned = false;
    m_header.clear();
}

std::vector<uint8_t> PostTable::bytes() const {
    if (m_pruned) return m_header;
    return std::vector<uint8_t>(m_source, m_source + m_sourceSize);
}

void PostTable::Generate(std::vector<uint8_t>& b) {
    if (m_pruned)
        b.insert(b.end(), m_header.begin(), m_header.end());
    else
        b.insert(b.end(), m_source, m_source + m_sourceSize);
}

void PostTable::prune_post_subset() {
    // Copied on the first call only; a 20-byte table gives a 20-byte header.
    if (!m_pruned) m_header.assign(m_source, m_source + std::min<size_t>(m_sourceSize, 32));
    m_pruned = true;
    // A table shorter than its header is not extended with bytes that were never read.
    if (m_header.size() >= 2) {
        m_header[0] = 0x00;
        m_header[1] = 0x03;
    }
}
