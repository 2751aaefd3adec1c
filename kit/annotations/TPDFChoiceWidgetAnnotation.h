#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <vector>

// One option of a choice field.
class TPDFChoiceWidgetItem {
public:
    std::optional<QString> value;   // the export value, stored as the field's value
    std::optional<QString> string;  // the text shown
};

// A combo box or list box.
class TPDFChoiceWidgetAnnotation : public TPDFWidgetAnnotation {
public:
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;

    bool isListChoice() const { return m_isListChoice; }
    void setIsListChoice(bool list) { m_isListChoice = list; }
    // The options as last loaded; none when the field has no option list.
    const std::optional<std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>>& items() const { return m_items; }
    int64_t selectItemAtIndex() const { return m_selectItemAtIndex; }
    // Selects the option; an index outside the options does nothing.
    void setSelectItemAtIndex(int64_t index);
    std::shared_ptr<TPDFChoiceWidgetItem> selectedItem() const { return m_selectedItem; }
    // Whether the field's value is one of its options (selectItemAtIndex is that option).
    bool hasSelectedItem() const { return m_selectedItem && m_selectedItem->string.has_value(); }
    void reloadData();
    bool multiSelcetFlag() const;
    // A combo box whose value the user may type.
    bool isEditable() const;
    // Any text as the combo box's value; an empty text clears it.
    bool setDavBoxValueUTF(const QString& value);
    QString stringValue() const;
    void reset() override;
    bool restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state) override;

private:
    bool m_isListChoice = false;
    std::optional<std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>> m_items;
    int64_t m_selectItemAtIndex = 0;
    std::shared_ptr<TPDFChoiceWidgetItem> m_selectedItem;
};
