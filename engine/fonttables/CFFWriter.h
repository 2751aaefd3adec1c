#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class IndexCompiler;
class TopDictIndexCompiler;
class IndexedStringsCompiler;
class GlobalSubrsCompiler;

// Lays a CFF font program out from the compilers of its four top-level INDEXes and writes it.
// The DICTs hold the offsets of what they point to, so the layout is measured again until it
// stops changing (at most nine passes), and only then written.
class CFFWriter {
public:
    static constexpr int kMaxPasses = 9;

    CFFWriter(std::shared_ptr<IndexCompiler> nameIndex, std::shared_ptr<TopDictIndexCompiler> topDictIndex,
              std::shared_ptr<IndexedStringsCompiler> strings, std::shared_ptr<GlobalSubrsCompiler> globalSubrs,
              uint8_t major, uint8_t minor);

    // Settles the layout and writes the data into out. False when the layout did not settle,
    // so that some offset may not hold: the bytes must not be used then.
    bool WriteCFFToStream(std::vector<uint8_t>& out);
    void WriteStream(std::vector<uint8_t>& out, std::vector<uint32_t> positions);
    static void WriteIndex(const std::shared_ptr<IndexCompiler>& index, std::vector<uint8_t>& out);
    static void WriteGlobalIndex(const std::shared_ptr<GlobalSubrsCompiler>& index, std::vector<uint8_t>& out);

    // The passes the last write measured, and the positions it wrote by.
    int passes() const { return m_passes; }
    const std::vector<uint32_t>& positions() const { return m_positions; }

    std::shared_ptr<IndexCompiler> nameIndex;
    std::shared_ptr<TopDictIndexCompiler> topDictIndex;
    std::shared_ptr<IndexedStringsCompiler> strings;
    std::shared_ptr<GlobalSubrsCompiler> globalSubrs;
    uint8_t header[4];

private:
    std::vector<uint32_t> layout();

    int m_passes = 0;
    std::vector<uint32_t> m_positions;
};
