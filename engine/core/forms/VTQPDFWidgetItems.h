#pragma once

#include "core/forms/VTQPDFWidgetButton.h"

#include <cstdint>
#include <vector>

// One option or selection: UTF-16LE texts, each followed by a zero unit; lengths in units
// without the terminator.
struct vtq_widget_item {
    int32_t valueLength = 0;
    unsigned short* value = nullptr;  // export value
    int32_t stringLength = 0;
    unsigned short* string = nullptr;  // display text
};

struct vtq_widget_items {
    uint16_t count = 0;
    vtq_widget_item** items = nullptr;
};

// The common base of the two choice fields: copies of the options, the selected option (or
// options) and the font part of /DA, loaded when the widget is read from a page.
class VTQPDFWidgetItems : public VTQPDFWidget {
public:
    explicit VTQPDFWidgetItems(VTQPDFDocument* document);
    VTQPDFWidgetItems(VTQPDFPage* page, int index);
    VTQPDFWidgetItems(const VTQPDFWidgetItems& source);
    ~VTQPDFWidgetItems() override;

    int GetItemsCount() const;
    vtq_widget_item* GetItemByIndex(unsigned short index) const;
    vtq_widget_item* GetSelectedItem() const { return m_selected; }
    vtq_widget_items* GetSelectedItems() const { return m_selectedItems; }
    vtq_widget_text_property* GetTextProperty() const { return m_textProperty; }
    int IsMultiSelectListBox() const { return m_multiSelect; }
    int SelectItem(unsigned short index);
    int SelectItems(std::vector<unsigned short> indexes);
    int AddOptionItem(int index, unsigned short* value, int valueCount, unsigned short* text, int textCount);
    int RemoveOptionItem(int index);
    std::string GetFontName() const;
    int SetFontName(char* name);
    float GetFontSize() const;
    int SetFontSize(double size);
    void GetFontRGBColor(double* r, double* g, double* b) const;
    int SetFontRGBColor(double r, double g, double b);
    void CopyWidgetItems(vtq_widget_items& items);
    void CopySelectItem(vtq_widget_item& item);
    void CopyTextProperty(vtq_widget_text_property& property);
    int ResetForm() override;

protected:
    void loadOptions();

    vtq_widget_items* m_items = nullptr;          // owned, with its records and texts
    vtq_widget_item* m_selected = nullptr;        // owned record; texts borrowed from m_items
    bool m_selectedOwnsText = false;              // unless the value matched no option
    vtq_widget_items* m_selectedItems = nullptr;  // owned, with its records and texts
    vtq_widget_text_property* m_textProperty = nullptr;  // owned
    int m_multiSelect = 0;

private:
    void freeSelected();
    int writeDa(const VTQ_FREETEXT_DA& da);
};
