/*
 * Keeps an in-memory copy of a choice field's options, current selection and text appearance, and
 * writes changes through to the PDF dictionary engine. The page constructor fills this copy by
 * reading the options first, then matching the field's selected values against them. Selection and
 * font setters build the new state, hand it to the engine and report its result as 1 or 0. Adding
 * or removing an option rebuilds the whole list from the engine. The current selection may borrow
 * its text from the option list, so the lifetimes of the two are tied through an ownership flag.
 */
#include "core/forms/VTQPDFWidgetItems.h"

#include "core/navigation/VTQNavigationHelpers.h"

#include <cstdlib>
#include <cstring>

namespace {

// The extra zeroed unit terminates the copy, so a length of 3 allocates 4 units. Null or empty
// input still gives an allocated empty string, which lets callers tell an empty text from an
// absent one. Release it with std::free.
unsigned short* copyUnits(const unsigned short* units, int length)
{
    auto* copy = static_cast<unsigned short*>(std::calloc(static_cast<size_t>(length) + 1, sizeof(unsigned short)));
    if (copy && units && length > 0)
        std::memcpy(copy, units, static_cast<size_t>(length) * sizeof(unsigned short));
    return copy;
}

// Deep copy: the new record owns both texts and must go to freeItem, or to a list that will free
// it.
vtq_widget_item* copyItem(const vtq_widget_item& item)
{
    auto* copy = new vtq_widget_item;
    copy->valueLength = item.valueLength;
    copy->value = copyUnits(item.value, item.valueLength);
    copy->stringLength = item.stringLength;
    copy->string = copyUnits(item.string, item.stringLength);
    return copy;
}

void freeItem(vtq_widget_item* item)
{
    if (!item)
        return;
    std::free(item->string);
    std::free(item->value);
    delete item;
}

void freeItems(vtq_widget_items* items)
{
    if (!items)
        return;
    for (uint16_t i = 0; i < items->count; ++i)
        freeItem(items->items[i]);
    std::free(items->items);
    delete items;
}

// Takes ownership of every record passed in; the caller must not free them afterwards. The count
// is 16 bits wide, so with 70000 records the first 65535 are kept and the remaining 4465 are freed
// here.
vtq_widget_items* newItems(const std::vector<vtq_widget_item*>& records)
{
    auto* items = new vtq_widget_items;
    items->count = static_cast<uint16_t>(std::min<size_t>(records.size(), 65535));
    // At least one slot is requested, so an empty list does not depend on what calloc returns for
    // a zero-size request.
    items->items = static_cast<vtq_widget_item**>(std::calloc(items->count ? items->count : 1, sizeof(vtq_widget_item*)));
    for (uint16_t i = 0; i < items->count; ++i)
        items->items[i] = records[i];
    for (size_t i = items->count; i < records.size(); ++i)
        freeItem(records[i]);
    return items;
}

// A text delivered by a UTF16LE getter, asked for its size first; false when it has none.
template <typename Get>
bool fetch(Get&& get, std::vector<unsigned short>* units)
{
    const int bytes = get(nullptr, 0);
    // Sizes are in bytes and include a two-byte terminator. A size of 2 is therefore a present but
    // empty text and succeeds, while anything smaller counts as no text.
    if (bytes < 2)
        return false;
    units->assign(static_cast<size_t>(bytes) / 2, 0);
    get(units->data(), bytes / 2);
    // Drops the terminator so that size() is the text length: 8 bytes become 4 units, then 3.
    units->pop_back();
    return true;
}

bool sameText(const unsigned short* a, int aLength, const std::vector<unsigned short>& b)
{
    // Length is compared first, and empty texts match without reaching memcmp, so a null pointer
    // with length 0 is acceptable.
    return aLength == static_cast<int>(b.size()) && (aLength == 0 || std::memcmp(a, b.data(), b.size() * 2) == 0);
}

}  // namespace

VTQPDFWidgetItems::VTQPDFWidgetItems(VTQPDFDocument* document)
    : VTQPDFWidget(document), m_textProperty(new vtq_widget_text_property)
{
}

VTQPDFWidgetItems::VTQPDFWidgetItems(VTQPDFPage* page, int index)
    : VTQPDFWidget(page, index), m_textProperty(new vtq_widget_text_property)
{
    m_multiSelect = GetFieldFlag() & 0x200000;
    VTQ_FREETEXT_DA da;
    if (GetFreetextDa(&da)) {
        // strdup allocates with malloc, matching the std::free in SetFontName.
        m_textProperty->fontName = strdup(da.fontName.empty() ? "Helvetica" : da.fontName.c_str());
        m_textProperty->fontSize = static_cast<uint16_t>(da.fontSize);
        std::memcpy(m_textProperty->color, da.color, sizeof da.color);
        m_textProperty->colorComponents = static_cast<uint16_t>(da.colorComponents);
    }
    // Must run before the selection is matched: it builds the list searched below and gives
    // m_selected a fresh record to fill.
    loadOptions();
    std::vector<unsigned short> value;
    VTQPDFDictEngine& e = *GetDictEngine();
    fetch([&](unsigned short* b, int c) { return e.GetSelectedValueUTF16LE(b, c); }, &value);
    // Looks for the option whose value equals the field's value; with duplicates, the first one
    // wins. The struct assignment copies pointers only, so the text still belongs to m_items and
    // the flag stays false.
    for (int i = 0; i < GetItemsCount(); ++i) {
        vtq_widget_item* item = m_items->items[i];
        if (sameText(item->value, item->valueLength, value)) {
            *m_selected = *item;
            m_selectedOwnsText = false;
            break;
        }
    }
    // Both pointers are still null only if no option matched, since loaded options have allocated
    // texts even when empty. The raw field value is then kept as the display string, in memory
    // this object owns.
    if (!m_selected->value && !m_selected->string) {
        m_selected->string = copyUnits(value.data(), static_cast<int>(value.size()));
        m_selected->stringLength = static_cast<int32_t>(value.size());
        m_selectedOwnsText = true;
    }
    std::vector<unsigned short*> buffers;
    std::vector<int> lengths;
    e.GetSelectedValueUTF16LE(buffers, lengths);
    std::vector<vtq_widget_item*> found;
    for (size_t v = 0; v < buffers.size(); ++v) {
        // Lengths are in bytes with the terminator counted, so 8 bytes give 8 / 2 - 1 = 3 units of
        // text.
        const std::vector<unsigned short> text(buffers[v], buffers[v] + (lengths[v] / 2 - 1));
        for (int i = 0; i < GetItemsCount(); ++i)
            if (sameText(m_items->items[i]->value, m_items->items[i]->valueLength, text)) {
                // Multiple selections are deep copies, so m_selectedItems can be freed
                // independently of m_items.
                found.push_back(copyItem(*m_items->items[i]));
                break;
            }
        std::free(buffers[v]);
    }
    m_selectedItems = newItems(found);
}

VTQPDFWidgetItems::VTQPDFWidgetItems(const VTQPDFWidgetItems& source)
    : VTQPDFWidget(source), m_multiSelect(source.m_multiSelect)
{
    if (source.m_items)
        CopyWidgetItems(*source.m_items);
    if (source.m_selected)
        CopySelectItem(*source.m_selected);
    m_textProperty = source.m_textProperty ? vtq_copy_text_property(*source.m_textProperty) : new vtq_widget_text_property;
}

VTQPDFWidgetItems::~VTQPDFWidgetItems()
{
    freeItems(m_items);
    freeItems(m_selectedItems);
    vtq_free_text_property(m_textProperty);
    freeSelected();
}

// Frees the texts only when this object owns them; borrowed texts are released with m_items.
// Resetting the flag makes borrowing the default for whichever record is stored next.
void VTQPDFWidgetItems::freeSelected()
{
    if (m_selected && m_selectedOwnsText) {
        std::free(m_selected->value);
        std::free(m_selected->string);
    }
    delete m_selected;
    m_selected = nullptr;
    m_selectedOwnsText = false;
}

void VTQPDFWidgetItems::loadOptions()
{
    // The selection goes before the list because its text may point into the items about to be
    // freed. The blank record that replaces it means a reload also clears the cached selection.
    freeSelected();
    m_selected = new vtq_widget_item;
    freeItems(m_items);
    m_items = nullptr;
    VTQPDFDictEngine& e = *GetDictEngine();
    const uint16_t count = static_cast<uint16_t>(e.GetOptionCount());
    std::vector<vtq_widget_item*> records;
    for (int i = 0; i < count; ++i) {
        std::vector<unsigned short> value, shown;
        // An option is kept only if both its value (part 0) and its shown text (part 1) can be
        // read.
        if (!fetch([&](unsigned short* b, int c) { return e.GetOptionTextUTF16LE(i, 0, b, c); }, &value) ||
            !fetch([&](unsigned short* b, int c) { return e.GetOptionTextUTF16LE(i, 1, b, c); }, &shown))
            continue;
        auto* item = new vtq_widget_item;
        item->valueLength = static_cast<int32_t>(value.size());
        item->value = copyUnits(value.data(), item->valueLength);
        item->stringLength = static_cast<int32_t>(shown.size());
        item->string = copyUnits(shown.data(), item->stringLength);
        records.push_back(item);
    }
    m_items = newItems(records);
}

int VTQPDFWidgetItems::GetItemsCount() const { return m_items ? m_items->count : 0; }

// The returned record stays owned by the list, so adding or removing an option invalidates it. An
// out-of-range index gives null.
vtq_widget_item* VTQPDFWidgetItems::GetItemByIndex(unsigned short index) const
{
    return m_items && index < m_items->count ? m_items->items[index] : nullptr;
}

int VTQPDFWidgetItems::SelectItem(unsigned short index)
{
    if (!m_items || index >= m_items->count)
        return 0;
    vtq_widget_item* item = m_items->items[index];
    // The engine is updated first, so a refused write leaves the cached selection as it was.
    if (!GetDictEngine()->SetSelectedValueUTF16LE(item->value, item->valueLength))
        return 0;
    freeSelected();
    // A shallow copy that borrows the item's text; freeSelected has just set the ownership flag to
    // false, which this relies on.
    m_selected = new vtq_widget_item(*item);
    return 1;
}

int VTQPDFWidgetItems::SelectItems(std::vector<unsigned short> indexes)
{
    if (!m_items)
        return 0;
    std::vector<vtq_widget_item*> chosen;
    std::vector<unsigned short*> values;
    std::vector<int> counts;
    // Indexes past the end are skipped rather than failing the call. The values array points into
    // the copied records, so those must outlive the engine call below.
    for (unsigned short index : indexes)
        if (index < m_items->count) {
            chosen.push_back(copyItem(*m_items->items[index]));
            values.push_back(chosen.back()->value);
            counts.push_back(chosen.back()->valueLength);
        }
    freeItems(m_selectedItems);
    m_selectedItems = newItems(chosen);
    return GetDictEngine()->SetSelectedValueUTF16LE(values, counts) ? 1 : 0;
}

int VTQPDFWidgetItems::AddOptionItem(int index, unsigned short* value, int valueCount, unsigned short* text, int textCount)
{
    if (!GetDictEngine()->AddOptionItemUTF16LE(index, value, valueCount, text, textCount))
        return 0;
    // The reload replaces every item record and clears the cached selection.
    loadOptions();
    return 1;
}

int VTQPDFWidgetItems::RemoveOptionItem(int index)
{
    if (!GetDictEngine()->RemoveOptionItem(index))
        return 0;
    loadOptions();
    return 1;
}

int VTQPDFWidgetItems::writeDa(const VTQ_FREETEXT_DA& da) { return SetFreetextDa(da); }

std::string VTQPDFWidgetItems::GetFontName() const
{
    if (m_textProperty && m_textProperty->fontName)
        return m_textProperty->fontName;
    VTQ_FREETEXT_DA da;
    return GetFreetextDa(&da) ? da.fontName : std::string();
}

// The appearance is written as a whole, so the size and colour are refilled from the cache to
// survive a name change. The cached name is replaced only after the write succeeds. A null name is
// written as an empty one.
int VTQPDFWidgetItems::SetFontName(char* name)
{
    VTQ_FREETEXT_DA da;
    da.fontName = name ? name : "";
    da.fontSize = m_textProperty->fontSize;
    std::memcpy(da.color, m_textProperty->color, sizeof da.color);
    // Falls back to one colour component when none has been recorded, so a zero count is never
    // written.
    da.colorComponents = m_textProperty->colorComponents ? m_textProperty->colorComponents : 1;
    const int done = writeDa(da);
    if (done) {
        std::free(m_textProperty->fontName);
        m_textProperty->fontName = strdup(da.fontName.c_str());
    }
    return done;
}

float VTQPDFWidgetItems::GetFontSize() const { return m_textProperty->fontSize; }

int VTQPDFWidgetItems::SetFontSize(double size)
{
    VTQ_FREETEXT_DA da;
    da.fontName = m_textProperty->fontName ? m_textProperty->fontName : "Arial";
    da.fontSize = static_cast<float>(size);
    std::memcpy(da.color, m_textProperty->color, sizeof da.color);
    da.colorComponents = m_textProperty->colorComponents ? m_textProperty->colorComponents : 1;
    const int done = writeDa(da);
    if (done)
        m_textProperty->fontSize = static_cast<uint16_t>(size);
    return done;
}

void VTQPDFWidgetItems::GetFontRGBColor(double* r, double* g, double* b) const
{
    // All three outputs are required; if one is null, none is written.
    if (r && g && b) {
        *r = m_textProperty->color[0];
        *g = m_textProperty->color[1];
        *b = m_textProperty->color[2];
    }
}

int VTQPDFWidgetItems::SetFontRGBColor(double r, double g, double b)
{
    VTQ_FREETEXT_DA da;
    da.fontName = m_textProperty->fontName ? m_textProperty->fontName : "Arial";
    da.fontSize = m_textProperty->fontSize;
    da.color[0] = static_cast<float>(r);
    da.color[1] = static_cast<float>(g);
    da.color[2] = static_cast<float>(b);
    da.colorComponents = 3;
    const int done = writeDa(da);
    if (done) {
        std::memcpy(m_textProperty->color, da.color, sizeof da.color);
        m_textProperty->colorComponents = 3;
    }
    return done;
}

void VTQPDFWidgetItems::CopyWidgetItems(vtq_widget_items& items)
{
    // Copies are made before the old list is freed, so passing this object's own list works.
    // Records lacking either text are dropped, and if none remain m_items becomes null rather than
    // an empty list.
    std::vector<vtq_widget_item*> records;
    for (uint16_t i = 0; i < items.count; ++i)
        if (items.items[i] && items.items[i]->value && items.items[i]->string)
            records.push_back(copyItem(*items.items[i]));
    freeItems(m_items);
    m_items = records.empty() ? nullptr : newItems(records);
}

void VTQPDFWidgetItems::CopySelectItem(vtq_widget_item& item)
{
    freeSelected();
    m_selected = copyItem(item);
    // The copy has its own texts, so freeSelected must release them, unlike a selection taken from
    // m_items.
    m_selectedOwnsText = true;
}

void VTQPDFWidgetItems::CopyTextProperty(vtq_widget_text_property& property)
{
    vtq_free_text_property(m_textProperty);
    m_textProperty = vtq_copy_text_property(property);
}

// Finds the option whose value equals the field's default and selects it through SelectItem, which
// writes to the engine. A missing option list or a refused write gives 0.
int VTQPDFWidgetItems::ResetForm()
{
    std::vector<unsigned short> wanted;
    VTQPDFDictEngine& e = *GetDictEngine();
    fetch([&](unsigned short* b, int c) { return e.GetDefaultValueUTF16LE(b, c); }, &wanted);
    if (!m_items)
        return 0;
    // When the cached selection already holds the default, nothing is written.
    if (m_selected && m_selected->value && sameText(m_selected->value, m_selected->valueLength, wanted))
        return 1;
    for (int i = 0; i < m_items->count; ++i)
        if (sameText(m_items->items[i]->value, m_items->items[i]->valueLength, wanted))
            return SelectItem(static_cast<unsigned short>(i));
    return 1;
}
