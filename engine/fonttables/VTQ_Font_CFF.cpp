/*
 * Reads a CFF font program into linked objects and writes it back from them. Parsing takes the
 * header and the four leading INDEXes in stream order, loads the Top DICTs, then ties Private
 * DICTs, local Subrs and Global Subrs together. Generating wraps those same objects in compilers
 * that share one new string table, so it needs a parse that succeeded first.
 */
#include "fonttables/VTQ_Font_CFF.h"

#include "fonttables/CFFCompilers.h"
#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/CFFWriter.h"

TagStream& operator>>(TagStream& stream, CFFHeader& header) {
    header.major = stream.u8();
    header.minor = stream.u8();
    header.hdrSize = stream.u8();
    header.offSize = stream.u8();
    return stream;
}

// The font counts as invalid from the start, so every early return leaves it so, including after
// an earlier successful parse.
void VTQ_Font_CFF::Parse(TagStream* stream) {
    m_valid = false;
    stream->seek(0);
    *stream >> header;
    if (stream->failed() || header.major != 1 || header.hdrSize < 4) return;
    // The INDEXes begin where the header says it ends: with hdrSize 6, two extra bytes are
    // skipped.
    stream->seek(header.hdrSize);
    // Nothing seeks between these four constructors, so their order must stay that of the data.
    nameIndex = std::make_shared<Index>(stream);
    topDictIndex = std::make_shared<TopDictIndex>(stream);
    strings = std::make_shared<IndexedStrings>(stream);
    globalSubrs = std::make_shared<GlobalSubrsIndex>(stream, nullptr, nullptr, nullptr, nullptr);
    if (stream->failed() || !nameIndex->valid() || !topDictIndex->valid() || !strings->valid() ||
        !globalSubrs->valid() || nameIndex->count() == 0 || topDictIndex->count() == 0)
        return;
    // Set before the first GetObject, so that both are in place when a Top DICT is loaded.
    topDictIndex->strings = strings;
    topDictIndex->globalSubrs = globalSubrs;
    topDictIndex->GetObject(0);
    std::shared_ptr<TopDict> top = topDictIndex->current;
    if (!top || !top->valid() || !top->charStrings || top->glyphCount == 0) return;
    // The further fonts of a font set are written again as they are: they must read whole too.
    for (uint32_t i = 1; i < topDictIndex->count(); ++i) {
        topDictIndex->GetObject(i);
        if (!topDictIndex->current || !topDictIndex->current->valid()) return;
    }
    // The loop moved current on to the last font; the first is selected again.
    topDictIndex->GetObject(0);
    if (top->FDArray) {
        for (uint32_t i = 0; i < top->FDArray->count(); ++i) {
            top->FDArray->GetObject(i);
            std::shared_ptr<FontDict> fd = top->FDArray->current;
            // One unreadable Font DICT rejects the whole program.
            if (!fd || !fd->valid()) return;
            if (fd->privateDict && fd->privateDict->subrs) {
                fd->privateDict->subrs->globalSubrs = globalSubrs;
                fd->privateDict->subrs->privateDict = fd->privateDict;
            }
        }
    }
    // The Top DICT's own local Subrs reach its Private DICT and the Global Subrs as well, so that
    // the subrs a glyph calls can be followed.
    if (top->privateDict && top->privateDict->subrs) {
        top->privateDict->subrs->globalSubrs = globalSubrs;
        top->privateDict->subrs->privateDict = top->privateDict;
        top->charStrings->privateDict = top->privateDict;
        top->charStrings->index->privateDict = top->privateDict;
    } else if (top->privateDict) {
        // Without local Subrs the charstrings still need their Private DICT.
        top->charStrings->privateDict = top->privateDict;
        top->charStrings->index->privateDict = top->privateDict;
    }
    globalSubrs->globalSubrs = globalSubrs;
    m_valid = !stream->failed();
}

bool VTQ_Font_CFF::Generate(std::vector<uint8_t>& bytes) {
    if (!m_valid) return false;
    auto output = std::make_shared<IndexedStrings>();
    // The copy is taken before the header changes below, and shares the parsed INDEX objects.
    auto self = std::make_shared<VTQ_Font_CFF>(*this);
    auto topDicts = std::make_shared<TopDictIndexCompiler>(topDictIndex, output, self);
    header.hdrSize = 4;
    header.offSize = 4;
    nameIndex->GetObject(0);
    auto names = std::make_shared<IndexCompiler>(nameIndex, output, self);
    names->isNameIndex = true;
    auto global = std::make_shared<GlobalSubrsCompiler>(globalSubrs, output, self);
    auto stringsCompiler = std::make_shared<IndexedStringsCompiler>(output);
    CFFWriter writer(names, topDicts, stringsCompiler, global, header.major, header.minor);
    bool ok = writer.WriteCFFToStream(bytes);
    lastPasses = writer.passes();
    // Checked after writing because the table starts empty. An INDEX count has 16 bits: 65,535
    // strings fit, 65,536 do not.
    if (output->strings.size() > 0xFFFF) ok = false;
    return ok;
}
