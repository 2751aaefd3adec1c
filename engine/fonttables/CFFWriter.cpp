#include "fonttables/CFFWriter.h"

#include "fonttables/CFFCompilers.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/T2CharString.h"
#include "fonttables/SFNT.h"

namespace {

void appendOffsets(std::vector<uint8_t>& out, const std::vector<uint32_t>& offsets) {
    const uint8_t offSize = CalcOffSize(offsets.back());
    out.push_back(offSize);
    for (uint32_t value : offsets)
        for (int b = offSize - 1; b >= 0; --b) out.push_back(uint8_t(value >> (8 * b)));
}

void appendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

CFFWriter::CFFWriter(std::shared_ptr<IndexCompiler> nameIndex, std::shared_ptr<TopDictIndexCompiler> topDictIndex,
                     std::shared_ptr<IndexedStringsCompiler> strings, std::shared_ptr<GlobalSubrsCompiler> globalSubrs,
                     uint8_t major, uint8_t minor)
    : nameIndex(std::move(nameIndex)), topDictIndex(std::move(topDictIndex)), strings(std::move(strings)),
      globalSubrs(std::move(globalSubrs)), header{major, minor, 4, 4} {}

std::vector<uint32_t> CFFWriter::layout() {
    std::vector<uint32_t> positions{0, 4};
    positions.push_back(positions.back() + nameIndex->GetDataLength());
    positions.push_back(positions.back() + topDictIndex->GetDataLength());
    positions.push_back(positions.back() + strings->GetDataLength());
    positions.push_back(positions.back() + globalSubrs->GetDataLength());
    auto privateStep = [&](const std::shared_ptr<PrivateDictCompiler>& priv, uint32_t& pos) {
        const uint32_t length = priv->GetDataLength();
        priv->SetPos(pos, pos + length);
        pos += length;
        positions.push_back(pos);
        if (priv->subrs) {
            priv->subrs->SetPos(pos, 0);
            pos += priv->subrs->GetDataLength();
            positions.push_back(pos);
        }
    };
    for (const auto& item : topDictIndex->items) {
        TopDictCompiler* top = item->AsTopDictCompiler();
        uint32_t pos = positions.back();
        if (top->charset) {
            top->charset->SetPos(pos, 0);
            pos += uint32_t(top->charset->Generate().size());
            positions.push_back(pos);
        }
        if (top->fdSelect) {
            top->fdSelect->SetPos(pos, 0);
            pos += uint32_t(top->fdSelect->bytes.size());
            positions.push_back(pos);
        }
        if (top->charStrings) {
            top->charStrings->SetPos(pos, 0);
            pos += top->charStrings->GetDataLength();
            positions.push_back(pos);
        }
        if (top->fdArray) {
            top->fdArray->SetPos(pos, 0);
            pos += top->fdArray->GetDataLength();
            positions.push_back(pos);
            for (const auto& fd : top->fdArray->items)
                if (auto priv = fd->AsFontDictCompiler()->privateDict) privateStep(priv, pos);
        }
        if (top->privateDict) privateStep(top->privateDict, pos);
        if (top->encoding) {
            top->encoding->SetPos(pos, 0);
            pos += uint32_t(top->encoding->Generate().size());
            positions.push_back(pos);
        }
    }
    return positions;
}

bool CFFWriter::WriteCFFToStream(std::vector<uint8_t>& out) {
    std::vector<uint32_t> previous;
    bool settled = false;
    m_passes = 0;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        std::vector<uint32_t> positions = layout();
        m_passes = pass;
        if (positions == previous) {
            settled = true;
            break;
        }
        previous = std::move(positions);
    }
    m_positions = previous;
    WriteStream(out, previous);
    // Every structure lies where its offset says only when the last pass changed nothing, and
    // the bytes then end where the layout does.
    return settled && !previous.empty() && out.size() == previous.back();
}

void CFFWriter::WriteStream(std::vector<uint8_t>& out, std::vector<uint32_t> positions) {
    std::vector<uint8_t> bytes;
    bytes.reserve(positions.empty() ? 0 : positions.back());
    header[3] = CalcOffSize(positions.empty() ? 0 : positions.back());
    bytes.insert(bytes.end(), header, header + 4);
    WriteIndex(nameIndex, bytes);
    appendBytes(bytes, nameIndex->firstName());
    WriteIndex(topDictIndex, bytes);
    for (const auto& item : topDictIndex->items) appendBytes(bytes, item->Generate());
    WriteIndex(strings, bytes);
    for (const std::string& s : strings->strings->strings) bytes.insert(bytes.end(), s.begin(), s.end());
    WriteGlobalIndex(globalSubrs, bytes);
    auto writePrivate = [&](const std::shared_ptr<PrivateDictCompiler>& priv) {
        appendBytes(bytes, priv->Generate());
        if (priv->subrs) WriteGlobalIndex(priv->subrs, bytes);
    };
    for (const auto& item : topDictIndex->items) {
        TopDictCompiler* top = item->AsTopDictCompiler();
        if (top->charset) appendBytes(bytes, top->charset->Generate());
        if (top->fdSelect) appendBytes(bytes, top->fdSelect->bytes);
        if (top->charStrings) WriteGlobalIndex(top->charStrings, bytes);
        if (top->fdArray) {
            WriteIndex(top->fdArray, bytes);
            for (const auto& fd : top->fdArray->items) appendBytes(bytes, fd->Generate());
            for (const auto& fd : top->fdArray->items)
                if (auto priv = fd->AsFontDictCompiler()->privateDict) writePrivate(priv);
        }
        if (top->privateDict) writePrivate(top->privateDict);
        if (top->encoding) appendBytes(bytes, top->encoding->Generate());
    }
    out = std::move(bytes);
}

void CFFWriter::WriteIndex(const std::shared_ptr<IndexCompiler>& index, std::vector<uint8_t>& out) {
    const uint32_t count = index->itemCount();
    WriteByte(out, uint16_t(count));
    if (count == 0) return;
    appendOffsets(out, index->GetOffsets());
}

void CFFWriter::WriteGlobalIndex(const std::shared_ptr<GlobalSubrsCompiler>& index, std::vector<uint8_t>& out) {
    const uint32_t count = index->itemCount();
    WriteByte(out, uint16_t(count));
    if (count == 0) return;
    appendOffsets(out, index->GetOffsets());
    index->appendData(out);
}
