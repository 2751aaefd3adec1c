#pragma once

#include "annotations/TPDFWidgetAnnotation.h"

#include <set>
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
    // A new list box or combo box (not editable), listed in the form; no options yet.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document, bool listChoice);
    void initWithAnnotation(VTQPDFAnnotation* annotation) override;
    // The copy's options and selection are written anew from the source's.
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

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
    // Replaces the field's options by these, in order (none removes them all), and reloads.
    void setItems(const std::optional<std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>>& items);
    // List boxes: several options may be selected.
    bool multiSelcetFlag() const;
    bool setMultiSelcetFlag(bool on);
    // A combo box whose value the user may type.
    bool isEditable() const;
    bool setIsEditable(bool on);
    // Combo boxes: the value is committed as soon as the selection changes.
    bool commitFlag() const;
    bool setCommitFlag(bool on);
    // Any text as a combo box's value, checked against the field's format; an empty text clears
    // it. False for list boxes.
    bool setDavBoxValueUTF(const QString& value);
    // The indexes of the selected options; none when unbound.
    std::optional<std::set<int64_t>> selectItemAtIndexs() const;
    // Selects these options together; false without options.
    bool setSelectItemAtIndexs(const std::set<int64_t>& indexes);
    QString stringValue() const;
    void reset() override;
    bool restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state) override;
    // The frame, then the list's rows from the top (the selected one highlighted) or the combo
    // box's arrow and shown value.
    void drawWithBox(int64_t box, QPainter* context) override;

private:
    bool m_isListChoice = false;
    std::optional<std::vector<std::shared_ptr<TPDFChoiceWidgetItem>>> m_items;
    int64_t m_selectItemAtIndex = 0;
    std::shared_ptr<TPDFChoiceWidgetItem> m_selectedItem;
};
