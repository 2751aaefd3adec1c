/*
 * Rebuilds the binary form of a CFF font from its parsed structures. Making the Top DICT INDEX
 * compiler starts the tree: it generates its DICTs at once, and a DICT makes the compilers of the
 * structures it points at just before writing its own keys. They share one string table, which
 * grows on the way, so the strings are to be measured last. Once positions are known, SetPos puts
 * a structure's offset into its owner's values as text, and the owner must be generated again to
 * carry it. A longer offset can lengthen that DICT, so earlier lengths may no longer hold.
 */
#include "fonttables/CFFCompilers.h"

#include "fonttables/CFFDict.h"
#include "fonttables/CFFGlyphTables.h"
#include "fonttables/CFFIndex.h"
#include "fonttables/T2CharString.h"

#include <cstdlib>
#include <sstream>

// Picks the shortest of the CFF integer forms. The two-byte forms keep the high bits of the
// distance from 108 in the first byte: 1000 leaves 892, which is 3 * 256 + 124, so it becomes 250,
// 124, and -1000 becomes 254, 124.
std::vector<uint8_t> encodeIntCFF(int32_t v) {
    if (v >= -107 && v <= 107) return {uint8_t(v + 139)};
    if (v >= 108 && v <= 1131) return {uint8_t(247 + ((v - 108) >> 8)), uint8_t((v - 108) & 255)};
    if (v >= -1131 && v <= -108) return {uint8_t(251 + ((-v - 108) >> 8)), uint8_t((-v - 108) & 255)};
    // Shifting the unsigned copy yields the two's complement bytes of a negative number: -2000
    // becomes 28, 0xF8, 0x30.
    const uint32_t u = uint32_t(v);
    if (v >= -32768 && v <= 32767) return {28, uint8_t(u >> 8), uint8_t(u)};
    return {29, uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
}

// Packs the decimal text as a CFF real: 30, then two nibbles a byte, with the digits as themselves
// and codes from 10 up for the other signs. "0.5" is cut to ".5", giving nibbles 10, 5, 15, 15 and
// so the bytes 30, 0xA5, 0xFF.
std::vector<uint8_t> encodeFloatCFF(std::string text) {
    if (text == "0.0" || text == "+0.0" || text == "-0.0") return {30, 15};
    // The zero before the point carries no value and would cost a nibble; "-0.25" becomes "-.25".
    if (text.compare(0, 2, "0.") == 0)
        text.erase(0, 1);
    else if (text.compare(0, 3, "-0.") == 0)
        text.erase(1, 1);
    std::vector<uint8_t> nibbles;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            nibbles.push_back(uint8_t(c - '0'));
        } else if (c == '.') {
            nibbles.push_back(10);
        } else if (c == 'E') {
            // A negative exponent has one nibble for both signs, so the minus is consumed here;
            // left to the next round it would be written a second time as 14.
            if (i + 1 < text.size() && text[i + 1] == '-') {
                nibbles.push_back(12);
                ++i;
            } else {
                // A plus has no nibble of its own and is skipped.
                if (i + 1 < text.size() && text[i + 1] == '+') ++i;
                nibbles.push_back(11);
            }
        } else if (c == '-') {
            nibbles.push_back(14);
        }
    }
    // 15 ends the number. A second one fills the last byte when the count is odd, which the
    // pairing loop below relies on when it reads i + 1.
    nibbles.push_back(15);
    if (nibbles.size() % 2) nibbles.push_back(15);
    std::vector<uint8_t> out{30};
    for (size_t i = 0; i < nibbles.size(); i += 2) out.push_back(uint8_t((nibbles[i] << 4) | nibbles[i + 1]));
    return out;
}

// The fewest bytes that hold n: 255 takes 1, 256 takes 2. Callers pass the last offset of an
// INDEX, which is its largest, so that the size fits the others too.
uint8_t CalcOffSize(uint32_t n) { return n < 0x100 ? 1 : n < 0x10000 ? 2 : n < 0x1000000 ? 3 : 4; }

namespace {

// Text that doesn't start with a number gives 0, and a value beyond 32 bits is held at the nearest
// limit instead of wrapping.
int32_t textInteger(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

std::vector<std::string> splitBlanks(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; in >> part;) parts.push_back(part);
    return parts;
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) { out.insert(out.end(), more.begin(), more.end()); }

// A two-byte operator takes two cells of its row, 12 and the second byte, which moves the name
// from cell 1 to cell 2.
std::string keyName(const CFFOperatorRow& row) { return row[0] == "12" ? row[2] : row[1]; }

// What a compiler of one kind of DICT writes by: each key's operator bytes and argument kinds,
// and the order the keys are written in. Built once for each operator table and only read
// afterwards, so that compilers on several threads share it.
struct DictLayout {
    // Key name to a list of texts: the two operator bytes first, then from index 2 the kinds of
    // its arguments. The second byte counts just when the first is 12.
    std::map<std::string, std::vector<std::string>> nameMap;
    std::vector<std::string> keyOrder;
};

DictLayout makeLayout(const CFFOperatorTable& table, const CFFOperatorDict& operators) {
    DictLayout layout;
    for (const auto& [key, row] : operators) {
        std::vector<std::string> entry{std::to_string(key.first), std::to_string(key.second)};
        // The row's first cell is the key's name and its last the default value; the cells between
        // them are the argument kinds.
        entry.insert(entry.end(), row.begin() + 1, row.end() - 1);
        layout.nameMap[row[0]] = std::move(entry);
    }
    for (const CFFOperatorRow& row : table) layout.keyOrder.push_back(keyName(row));
    return layout;
}

// The table is recognised by its address, so a copy of the Private table would get the Top DICT
// layout. The static layouts live until the program ends, which lets compilers keep pointers into
// them.
const DictLayout& dictLayout(const CFFOperatorTable& table) {
    static const DictLayout top = makeLayout(TopDictOperator(), topDictOperatorDict());
    static const DictLayout priv = makeLayout(PrivateDictOperator(), privateDictOperatorDict());
    return &table == &PrivateDictOperator() ? priv : top;
}

// A Font DICT writes only these keys, in this order.
const std::vector<std::string>& fontDictKeyOrder() {
    static const std::vector<std::string> order = {"FontName", "FontMatrix", "Weight", "Private"};
    return order;
}

}  // namespace

// Takes over the source values worth writing, going by the operators of the table, so keys unknown
// to it are dropped here. Nothing is encoded yet; Generate does that.
DictCompiler::DictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                           IndexCompiler* owner, const CFFOperatorTable& table)
    : dictionary(std::move(dictionary)), strings(std::move(strings)), owner(owner),
      m_operators(&table == &PrivateDictOperator() ? &privateDictOperatorDict() : &topDictOperatorDict()),
      m_nameMap(&dictLayout(table).nameMap), m_keyOrder(&dictLayout(table).keyOrder) {
    // The parameter of the same name has been moved from by now, hence the member through this->.
    const CFFDictValues source = this->dictionary ? this->dictionary->GetDict() : CFFDictValues();
    for (const auto& [key, row] : *m_operators) {
        auto it = source.find(row[0]);
        if (it == source.end()) continue;
        // A single value equal, as text, to the default is left out.
        if (it->second.size() == 1 && it->second[0] == row.back()) continue;
        // A value the DICT parser left empty (a blend list) has nothing to write.
        if (it->second.size() == 1 && it->second[0].empty()) continue;
        values[row[0]] = it->second;
    }
    // Offsets of the source font mean nothing in the new layout, so these are placeholders until
    // SetPos fills them in. A "0" takes one byte but an offset such as 50000 takes five, so a
    // length measured now can grow.
    for (const char* key : {"FDSelect", "charset", "FDArray", "CharStrings", "Subrs"})
        if (values.count(key)) values[key] = {"0"};
    // Private has two operands, its size and its offset.
    if (values.count("Private")) values["Private"] = {"0", "0"};
}

// The text's form decides the encoding: "1" is written as the integer 139 + 1 = 140, while "1.0"
// is written as a real in the bytes 30, 0x1A, 0x0F.
std::vector<uint8_t> DictCompiler::arg_number(const std::string& text) {
    if (text.find('.') != std::string::npos || text.find('E') != std::string::npos) return encodeFloatCFF(text);
    return encodeIntCFF(textInteger(text));
}

std::vector<uint8_t> DictCompiler::arg_array(const std::string& text) {
    std::vector<uint8_t> out;
    for (const std::string& part : splitBlanks(text)) append(out, arg_number(part));
    return out;
}

// Writes the first number as it is and the rest as differences from the one before: "10 25 40" is
// written as 10, 15, 15. The subtraction is done in 64 bits because the gap between two 32-bit
// numbers may not fit in 32.
std::vector<uint8_t> DictCompiler::arg_delta(const std::string& text) {
    std::vector<uint8_t> out;
    int64_t previous = 0;
    for (const std::string& part : splitBlanks(text)) {
        const int64_t value = textInteger(part);
        append(out, arg_number(std::to_string(value - previous)));
        previous = value;
    }
    return out;
}

// Writes the string's number in the shared table, not its text. Asking for it may add the string,
// so the string INDEX isn't final until the DICTs have been generated.
std::vector<uint8_t> DictCompiler::arg_SID(const std::string& text) { return encodeIntCFF(strings->getSID(text)); }

// Encodes the current values in key order. PrevGenerate has to come first, since it makes the
// child compilers and erases keys that have nothing to point at. It can be called again after
// setOffset: existing children are kept and the new offsets are picked up.
std::vector<uint8_t> DictCompiler::Generate() {
    PrevGenerate();
    std::vector<uint8_t> out;
    for (const std::string& key : *m_keyOrder) {
        auto value = values.find(key);
        if (value == values.end()) continue;
        auto row = m_nameMap->find(key);
        if (row == m_nameMap->end()) continue;
        const std::vector<std::string>& entry = row->second;
        // Kinds start at entry 2 and values at 0, so the kind at k goes with the value at k - 2.
        for (size_t k = 2; k < entry.size(); ++k) {
            const std::string text = k - 2 < value->second.size() ? value->second[k - 2] : std::string();
            const std::string& kind = entry[k];
            if (kind == "number")
                append(out, arg_number(text));
            else if (kind == "array")
                append(out, arg_array(text));
            else if (kind == "delta")
                append(out, arg_delta(text));
            else if (kind == "SID")
                append(out, arg_SID(text));
        }
        // In a DICT the operator follows its operands, and 12 announces a second operator byte.
        out.push_back(uint8_t(std::atoi(entry[0].c_str())));
        if (entry[0] == "12") out.push_back(uint8_t(std::atoi(entry[1].c_str())));
    }
    return out;
}

// Replaces the key's values as a whole. Bytes that Generate has already returned keep the old
// offsets.
void DictCompiler::setOffset(const std::string& key, std::vector<uint32_t> offsets) {
    std::vector<std::string>& texts = values[key];
    texts.clear();
    for (uint32_t v : offsets) texts.push_back(std::to_string(v));
}

TopDictCompiler::TopDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                                 IndexCompiler* owner)
    : DictCompiler(std::move(dictionary), std::move(strings), owner, TopDictOperator()) {}

// Makes a child compiler for a structure when its key is present and the source holds the
// structure. The checks for an existing child make later calls cheap and keep the children whose
// positions may already be set. A child is handed this compiler so that its SetPos can write the
// offset back here.
void TopDictCompiler::PrevGenerate() {
    TopDict* top = dictionary ? dictionary->AsTopDict() : nullptr;
    if (!top) return;
    if (!fdArray && values.count("FDArray") && top->FDArray)
        fdArray = std::make_shared<FDArrayIndexCompiler>(top->FDArray, strings, this);
    // A CID-keyed font always gets an FDSelect that is written: a Top DICT never points at one
    // that is not there.
    if (!fdSelect && values.count("FDSelect") && top->fdSelect)
        fdSelect = std::make_shared<FDSelectCompiler>(top->fdSelect, strings, this);
    if (!charset && values.count("charset") && top->charset)
        charset = std::make_shared<CharSetCompiler>(strings, top->charset, this);
    if (!charStrings && values.count("CharStrings") && top->charStrings)
        charStrings = std::make_shared<CharStringsCompiler>(top->charStrings, strings, this);
    if (!privateDict && values.count("Private") && top->privateDict)
        privateDict = std::make_shared<PrivateDictCompiler>(top->privateDict, strings, this);
    // An encoding lists codes in glyph order, so it needs the charset's names; without a charset
    // no glyph gets a code.
    if (!encoding && values.count("Encoding") && !top->encodingNames.empty())
        encoding = std::make_shared<EncodingCompiler>(top->encodingNames, strings,
                                                      top->charset ? top->charset->names() : std::vector<std::string>(), this);
    // Keys whose structure is not written are not written either.
    for (const char* key : {"FDArray", "FDSelect", "charset", "CharStrings", "Private", "Encoding"}) {
        // The last branch stands for Encoding: a key added to the list needs its own test before
        // it, or it would be judged by the encoding compiler.
        const bool present = std::string(key) == "FDArray" ? bool(fdArray)
                             : std::string(key) == "FDSelect" ? bool(fdSelect)
                             : std::string(key) == "charset" ? bool(charset)
                             : std::string(key) == "CharStrings" ? bool(charStrings)
                             : std::string(key) == "Private" ? bool(privateDict)
                                                             : bool(encoding);
        if (!present) values.erase(key);
    }
}

FontDictCompiler::FontDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                                   FDArrayIndexCompiler* owner)
    : DictCompiler(std::move(dictionary), std::move(strings), owner, TopDictOperator()) {
    // The base was set up with the Top DICT's operators and defaults. Other keys may therefore
    // remain in the values, and replacing the order is what keeps them from being written.
    m_keyOrder = &fontDictKeyOrder();
}

// The Private compiler is made even if the values have no Private key: its SetPos adds the key
// through setOffset, and the next Generate writes it.
void FontDictCompiler::PrevGenerate() {
    FontDict* fd = dictionary ? dictionary->AsFontDict() : nullptr;
    if (!privateDict && fd && fd->privateDict)
        privateDict = std::make_shared<PrivateDictCompiler>(fd->privateDict, strings, this);
    if (!privateDict) values.erase("Private");
}

// Generating right here makes the subroutine compiler, so it exists as soon as the owner holds
// this object. The bytes themselves are not kept. Inside the constructor the call reaches this
// class's PrevGenerate, not one of a class derived from it.
PrivateDictCompiler::PrivateDictCompiler(std::shared_ptr<BaseDict> dictionary, std::shared_ptr<IndexedStrings> strings,
                                         DictCompiler* owner)
    : DictCompiler(std::move(dictionary), std::move(strings), nullptr, PrivateDictOperator()), ownerDict(owner) {
    Generate();
}

void PrivateDictCompiler::PrevGenerate() {
    PrivateDict* priv = dictionary ? dictionary->AsPrivateDict() : nullptr;
    if (!subrs && values.count("Subrs") && priv && priv->subrs)
        subrs = std::make_shared<SubrsCompiler>(priv->subrs, strings, this);
    if (!subrs) values.erase("Subrs");
}

// Writes size, then offset: from 1200 to 1250 gives "50" and "1200". It must run before the SetPos
// of the subroutines, which subtract privateStart.
void PrivateDictCompiler::SetPos(uint32_t start, uint32_t end) {
    ownerDict->setOffset("Private", {end - start, start});
    privateStart = start;
}

IndexCompiler::IndexCompiler(std::shared_ptr<Index> source, std::shared_ptr<IndexedStrings> strings,
                             std::shared_ptr<VTQ_Font_CFF> font)
    : strings(std::move(strings)), source(std::move(source)), font(std::move(font)) {}

// Reads the first item through the source's current one: GetObject loads it and currentBytes then
// returns it, so the order counts and the source's current item changes. A missing or empty source
// gives no bytes.
std::vector<uint8_t> IndexCompiler::firstName() const {
    if (!source || source->count() == 0) return {};
    const uint32_t at = source->itemPosition(0);
    (void)at;
    source->GetObject(0);
    return source->currentBytes();
}

// A name INDEX counts as one item even when its name is empty, in step with the two offsets
// GetOffsets returns for it.
uint32_t IndexCompiler::itemCount() const { return isNameIndex ? 1 : uint32_t(items.size()); }

// Offsets in an INDEX start at 1 and number one more than the items, the last pointing just past
// the data. Items of 10 and 20 bytes give 1, 11, 31.
std::vector<uint32_t> IndexCompiler::GetOffsets() {
    std::vector<uint32_t> offsets{1};
    if (isNameIndex) {
        offsets.push_back(1 + uint32_t(firstName().size()));
        return offsets;
    }
    for (const auto& item : items) offsets.push_back(offsets.back() + item->GetDataLength());
    return offsets;
}

// An empty INDEX is just its two-byte count. Otherwise there are the count, one byte for the
// offset size, the offsets and last - 1 bytes of data; the two ones cancel out. Items of 10 and 20
// bytes take 31 + 1 * 3 + 2 = 36 bytes.
uint32_t IndexCompiler::GetDataLength() {
    if (itemCount() == 0) return 2;
    const std::vector<uint32_t> offsets = GetOffsets();
    const uint32_t last = offsets.back();
    return last + CalcOffSize(last) * uint32_t(offsets.size()) + 2;
}

IndexedStringsCompiler::IndexedStringsCompiler(std::shared_ptr<IndexedStrings> strings)
    : IndexCompiler(nullptr, std::move(strings), nullptr) {}

uint32_t IndexedStringsCompiler::itemCount() const { return uint32_t(strings->strings.size()); }

// Reads the shared table afresh at each call, so strings added since the last call move the
// result.
std::vector<uint32_t> IndexedStringsCompiler::GetOffsets() {
    std::vector<uint32_t> offsets{1};
    for (const std::string& s : strings->strings) offsets.push_back(offsets.back() + uint32_t(s.size()));
    return offsets;
}

// The base gets a copy of `source` because the member initialised after it moves the pointer away.
// GetItems reads that member, so it can run no earlier than the body, and the source must not be
// null.
TopDictIndexCompiler::TopDictIndexCompiler(std::shared_ptr<TopDictIndex> source, std::shared_ptr<IndexedStrings> strings,
                                           std::shared_ptr<VTQ_Font_CFF> font)
    : IndexCompiler(source, std::move(strings), std::move(font)), topDictIndex(std::move(source)) {
    items = GetItems();
}

namespace {

// One DICT compiler per item of a DICT INDEX, each generated once (which makes its children and
// registers its strings).
template <class Compiler, class Source, class Owner>
std::vector<std::shared_ptr<DictCompiler>> dictCompilers(Source& source, const std::shared_ptr<IndexedStrings>& strings,
                                                         Owner* owner) {
    std::vector<std::shared_ptr<DictCompiler>> result;
    for (uint32_t i = 0; i < source.count(); ++i) {
        // Loads item i into source.current, which the next line hands to the compiler.
        source.GetObject(i);
        auto compiler = std::make_shared<Compiler>(source.current, strings, owner);
        // Run for its effects, so the returned bytes are dropped.
        compiler->Generate();
        result.push_back(compiler);
    }
    return result;
}

}  // namespace

std::vector<std::shared_ptr<DictCompiler>> TopDictIndexCompiler::GetItems() {
    return dictCompilers<TopDictCompiler>(*topDictIndex, strings, this);
}

// Built from within the Top DICT's PrevGenerate, it generates the Font DICTs at once, and through
// them their Private DICTs and subroutines.
FDArrayIndexCompiler::FDArrayIndexCompiler(std::shared_ptr<FDArrayIndex> source, std::shared_ptr<IndexedStrings> strings,
                                           TopDictCompiler* owner)
    : IndexCompiler(source, std::move(strings), nullptr), fdArrayIndex(std::move(source)), ownerDict(owner) {
    items = GetItems();
}

std::vector<std::shared_ptr<DictCompiler>> FDArrayIndexCompiler::GetItems() {
    return dictCompilers<FontDictCompiler>(*fdArrayIndex, strings, this);
}

// The end isn't needed, as an INDEX tells its own length; the Private DICT does need it.
void FDArrayIndexCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("FDArray", {start}); }

GlobalSubrsCompiler::GlobalSubrsCompiler(std::shared_ptr<GlobalSubrsIndex> source,
                                         std::shared_ptr<IndexedStrings> strings, std::shared_ptr<VTQ_Font_CFF> font)
    : IndexCompiler(source, std::move(strings), std::move(font)), globalSubrsIndex(std::move(source)) {
    takeItems(globalSubrsIndex.get());
}

// Records item lengths in one of two ways. If the index still holds its items as raw bytes, those
// are measured and pointed at without making charstring objects; otherwise GetItems supplies
// objects, which are encoded to learn their size. m_sourceData then tells appendData which way was
// taken. The pointer leads into the index, which has to stay alive and unchanged.
void GlobalSubrsCompiler::takeItems(GlobalSubrsIndex* index) {
    m_lengths.clear();
    charStringItems.clear();
    m_sourceData = nullptr;
    if (index && index->holdsSourceItems()) {
        m_lengths.reserve(index->count());
        for (uint32_t i = 0; i < index->count(); ++i) m_lengths.push_back(index->itemLength(i));
        m_sourceData = index->itemData();
        return;
    }
    charStringItems = GetItems();
    m_lengths.reserve(charStringItems.size());
    // appendData encodes the items again, so they must not change in between, or the offsets would
    // no longer match the data.
    for (const auto& item : charStringItems) m_lengths.push_back(uint32_t(item->Generate().size()));
}

std::vector<std::shared_ptr<T2CharString>> GlobalSubrsCompiler::GetItems() {
    std::vector<std::shared_ptr<T2CharString>> result;
    if (!globalSubrsIndex) return result;
    result.reserve(globalSubrsIndex->count());
    for (uint32_t i = 0; i < globalSubrsIndex->count(); ++i) result.push_back(globalSubrsIndex->item(i));
    return result;
}

// Appends the items' data alone, without count or offsets. Raw items lie one after another in the
// source, so a single copy of their total length takes them all.
void GlobalSubrsCompiler::appendData(std::vector<uint8_t>& out) const {
    if (m_sourceData) {
        uint64_t total = 0;
        for (uint32_t length : m_lengths) total += length;
        out.insert(out.end(), m_sourceData, m_sourceData + total);
        return;
    }
    for (const auto& item : charStringItems) {
        const std::vector<uint8_t> bytes = item->Generate();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

std::vector<uint32_t> GlobalSubrsCompiler::GetOffsets() {
    std::vector<uint32_t> offsets{1};
    offsets.reserve(m_lengths.size() + 1);
    for (uint32_t length : m_lengths) offsets.push_back(offsets.back() + length);
    return offsets;
}

// The same sum as IndexCompiler::GetDataLength, taken from the recorded lengths without building
// an offset list. A change to one has to be made in the other.
uint32_t GlobalSubrsCompiler::GetDataLength() {
    if (m_lengths.empty()) return 2;
    uint32_t last = 1;
    for (uint32_t length : m_lengths) last += length;
    return last + CalcOffSize(last) * uint32_t(m_lengths.size() + 1) + 2;
}

// Items are taken here and not in the base constructor, where subrsIndex isn't set yet and a
// virtual call wouldn't reach this class's GetItems.
SubrsCompiler::SubrsCompiler(std::shared_ptr<SubrsIndex> source, std::shared_ptr<IndexedStrings> strings,
                             PrivateDictCompiler* owner)
    : GlobalSubrsCompiler(std::move(strings)), ownerDict(owner), subrsIndex(std::move(source)) {
    takeItems(subrsIndex.get());
}

std::vector<std::shared_ptr<T2CharString>> SubrsCompiler::GetItems() {
    std::vector<std::shared_ptr<T2CharString>> result;
    result.reserve(subrsIndex->count());
    for (uint32_t i = 0; i < subrsIndex->count(); ++i) result.push_back(subrsIndex->item(i));
    return result;
}

// Subroutine offsets count from the start of their Private DICT: with the DICT at 1200 and the
// subroutines at 1250 the value is 50. The Private DICT's SetPos must have run first.
void SubrsCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("Subrs", {start - ownerDict->privateStart}); }

CharStringsCompiler::CharStringsCompiler(std::shared_ptr<CharStrings> source, std::shared_ptr<IndexedStrings> strings,
                                         TopDictCompiler* owner)
    : GlobalSubrsCompiler(std::move(strings)), ownerDict(owner), charStrings(std::move(source)) {
    // The glyphs are taken by name: the glyph order decides which charstring comes where.
    takeItems(nullptr);
}

std::vector<std::shared_ptr<T2CharString>> CharStringsCompiler::GetItems() {
    // Glyphs are counted by the glyph-name list: looking a name up may have added to the map.
    std::vector<std::shared_ptr<T2CharString>> result;
    const std::vector<std::string>& names = charStrings->glyphNames();
    auto& byName = charStrings->glyphIndex();
    result.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        auto it = byName.find(names[i]);
        // A name missing from the map falls back to the glyph's own position: glyph 5 takes
        // charstring 5.
        std::shared_ptr<T2CharString> item = charStrings->index->item(it != byName.end() ? it->second : uint32_t(i));
        // A missing charstring becomes a lone endchar (14), an empty glyph. Skipping it would
        // shift the glyphs after it to other numbers.
        if (!item) item = std::make_shared<T2CharString>(std::vector<uint8_t>{14}, nullptr, nullptr);
        item->Parse();
        result.push_back(std::move(item));
    }
    return result;
}

void CharStringsCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("CharStrings", {start}); }

CharSetCompiler::CharSetCompiler(std::shared_ptr<IndexedStrings> strings, std::shared_ptr<CharSet> charset,
                                 TopDictCompiler* owner)
    : strings(std::move(strings)), charset(std::move(charset)), ownerDict(owner) {
    // The ROS key marks a CID-keyed font, so the owner's values must be filled before this
    // compiler is made.
    cid = ownerDict->values.count("ROS") > 0;
    const size_t n = this->charset->size();
    m_ids.reserve(n);
    // Glyph 0 is .notdef by definition and a charset doesn't list it.
    for (size_t i = 1; i < n; ++i) {
        const std::string name = this->charset->nameOf(i);
        // A CID glyph's number follows a three-character prefix, as in "cid00012" for 12; a name
        // with nothing after the prefix gives 0.
        if (cid)
            m_ids.push_back(uint16_t(name.size() > 3 ? std::strtoul(name.c_str() + 3, nullptr, 10) : 0));
        else
            m_ids.push_back(uint16_t(this->strings->getSID(name)));
    }
    std::vector<uint8_t> format0, ranges;
    packCharset0(format0);
    packCharset1(ranges);
    // The shorter form is kept, and format 0 on a tie. For 100 ids in a row, format 0 takes 201
    // bytes and a single range 4.
    bytes = ranges.size() < format0.size() ? ranges : format0;
}

void CharSetCompiler::packCharset0(std::vector<uint8_t>& out) const {
    out.push_back(0);
    for (uint16_t id : m_ids) WriteByte(out, id);
}

// Joins consecutive ids into ranges of a first id and the number that follow it: 5, 6, 7, 10
// become (5, 2) and (10, 0).
void CharSetCompiler::packCharset1(std::vector<uint8_t>& out) const {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first, nLeft
    uint32_t first = 0, last = 0;
    for (size_t k = 0; k < m_ids.size(); ++k) {
        const uint32_t id = m_ids[k];
        if (k == 0) {
            first = last = id;
        } else if (id == last + 1) {
            last = id;
        } else {
            ranges.emplace_back(first, last - first);
            first = last = id;
        }
    }
    if (!m_ids.empty() && m_ids.back() != 0) ranges.emplace_back(first, last - first);
    bool wide = false;
    // One range with 256 or more ids after its first doesn't fit the one-byte count and switches
    // the whole table to format 2, which has two-byte counts.
    for (const auto& range : ranges) wide = wide || range.second >= 256;
    out.push_back(wide ? 2 : 1);
    for (const auto& [rangeFirst, nLeft] : ranges) {
        WriteByte(out, uint16_t(rangeFirst));
        if (wide)
            WriteByte(out, uint16_t(nLeft));
        else
            out.push_back(uint8_t(nLeft));
    }
}

void CharSetCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("charset", {start}); }

EncodingCompiler::EncodingCompiler(std::vector<std::string> encoding, std::shared_ptr<IndexedStrings> strings,
                                   std::vector<std::string> glyphs, TopDictCompiler* owner)
    : ownerDict(owner), strings(std::move(strings)), encodingNames(std::move(encoding)), glyphNames(std::move(glyphs)) {
    std::map<std::string, int> codeOf;
    // Codes are visited upwards, so a name found at several codes keeps the highest.
    for (size_t c = 0; c < encodingNames.size(); ++c)
        if (encodingNames[c] != ".notdef") codeOf[encodingNames[c]] = int(c);
    // Codes are listed from glyph 1, with -1 for a glyph that has none.
    for (size_t i = 1; i < glyphNames.size(); ++i) {
        auto it = codeOf.find(glyphNames[i]);
        m_codes.push_back(it == codeOf.end() ? -1 : it->second);
    }
    std::vector<uint8_t> format0, format1;
    packEncoding0(format0);
    packEncoding1(format1);
    bytes = format0.size() < format1.size() ? format0 : format1;
}

// One code per glyph up to the last that has one; glyphs without a code before that hold their
// place with 0. Codes 65, -1, 66, -1 give the bytes 0, 3, 65, 0, 66.
void EncodingCompiler::packEncoding0(std::vector<uint8_t>& out) const {
    size_t n = m_codes.size();
    while (n > 0 && m_codes[n - 1] < 0) --n;
    // The count is one byte: glyphs past the 255th keep no code.
    n = std::min<size_t>(n, 255);
    out.push_back(0);
    out.push_back(uint8_t(n));
    for (size_t k = 0; k < n; ++k) out.push_back(uint8_t(m_codes[k] < 0 ? 0 : m_codes[k]));
}

void EncodingCompiler::packEncoding1(std::vector<uint8_t>& out) const {
    std::vector<std::pair<int, int>> ranges;
    int first = 0, last = 0;
    for (size_t k = 0; k < m_codes.size(); ++k) {
        const int code = m_codes[k];
        if (k == 0) {
            // A glyph without a code stays a range of its own. Without the test for -1, a
            // following code 0 would look like its successor and join it.
            first = last = code;
        } else if (first != -1 && code == last + 1) {
            last = code;
        } else {
            ranges.emplace_back(first, last - first);
            first = last = code;
        }
    }
    if (!m_codes.empty()) ranges.emplace_back(first, last - first);
    while (!ranges.empty() && ranges.back().first == -1) ranges.pop_back();
    // The range count is one byte, so glyphs in later ranges go without a code.
    if (ranges.size() > 255) ranges.resize(255);
    out.push_back(1);
    out.push_back(uint8_t(ranges.size()));
    for (const auto& [rangeFirst, nLeft] : ranges) {
        out.push_back(uint8_t(rangeFirst < 0 ? 0 : rangeFirst));
        out.push_back(uint8_t(nLeft));
    }
}

void EncodingCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("Encoding", {start}); }

FDSelectCompiler::FDSelectCompiler(std::shared_ptr<FDSelect> select, std::shared_ptr<IndexedStrings> strings,
                                   TopDictCompiler* owner)
    : fdSelect(std::move(select)), ownerDict(owner), strings(std::move(strings)) {
    // Format 3 is written whatever the source's format was.
    packFDSelect3();
}

// Starts a range wherever the Font DICT number differs from the previous glyph's: 0, 0, 1, 1, 0
// give ranges at glyphs 0, 2 and 4 for DICTs 0, 1 and 0.
void FDSelectCompiler::packFDSelect3() {
    const std::vector<int>& fds = fdSelect->fdIndices;
    std::vector<std::pair<uint16_t, uint8_t>> ranges;
    for (size_t g = 0; g < fds.size(); ++g)
        if (g == 0 || fds[g] != fds[g - 1]) ranges.emplace_back(uint16_t(g), uint8_t(fds[g]));
    bytes.clear();
    bytes.push_back(3);
    WriteByte(bytes, uint16_t(ranges.size()));
    for (const auto& [first, fd] : ranges) {
        WriteByte(bytes, first);
        bytes.push_back(fd);
    }
    // The glyph count closes the last range, since a range ends where the next number begins; in
    // the example above it is 5.
    WriteByte(bytes, uint16_t(fds.size()));
}

void FDSelectCompiler::SetPos(uint32_t start, uint32_t) { ownerDict->setOffset("FDSelect", {start}); }
