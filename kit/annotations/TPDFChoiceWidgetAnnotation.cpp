#include "annotations/TPDFChoiceWidgetAnnotation.h"

#include "core/annots/VTQPDFAnnotation.h"

namespace {
constexpr int kFlagCombo = 1 << 17;
constexpr int kFlagEdit = 1 << 18;
constexpr int kFlagMultiSelect = 1 << 21;
}

void TPDFChoiceWidgetAnnotation::initWithAnnotation(VTQPDFAnnotation* annotation)
{
    TPDFWidgetAnnotation::initWithAnnotation(annotation);
    m_isListChoice = (fieldFlags() & kFlagCombo) == 0;
    reloadData();
}

void TPDFChoiceWidgetAnnotation::reloadData()
{
    if (!m_annotation)
        return;
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<int> selected;
    std::string value;
    onEngine([&] {
        options = m_annotation->GetOptions();
        selected = m_annotation->GetSelectedIndexes();
        value = m_annotation->GetFieldText();
    });
    if (options.empty()) {
        m_items.reset();
    } else {
        std::vector<std::shared_ptr<TPDFChoiceWidgetItem>> items;
        for (const auto& [exportValue, display] : options) {
            auto item = std::make_shared<TPDFChoiceWidgetItem>();
            item->value = QString::fromStdString(exportValue);
            item->string = QString::fromStdString(display);
            items.push_back(item);
        }
        m_items = std::move(items);
    }
    // A value that matches no option keeps the index as it was.
    if (!selected.empty())
        m_selectItemAtIndex = selected.front();
    m_selectedItem = std::make_shared<TPDFChoiceWidgetItem>();
    m_selectedItem->value = QString::fromStdString(value);
    if (!selected.empty())
        m_selectedItem->string = QString::fromStdString(options[size_t(selected.front())].second);
}

void TPDFChoiceWidgetAnnotation::setSelectItemAtIndex(int64_t index)
{
    if (!m_annotation || !m_items || index < 0 || index >= int64_t(m_items->size()))
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetSelectedIndex(int(index)); });
    if (!ok)
        return;
    m_selectItemAtIndex = index;
    markDocumentChanged();
    reloadData();
}

bool TPDFChoiceWidgetAnnotation::multiSelcetFlag() const { return (fieldFlags() & kFlagMultiSelect) != 0; }

bool TPDFChoiceWidgetAnnotation::isEditable() const { return !m_isListChoice && (fieldFlags() & kFlagEdit) != 0; }

bool TPDFChoiceWidgetAnnotation::setDavBoxValueUTF(const QString& value)
{
    if (!m_annotation)
        return false;
    const std::string text = value.toStdString();
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetFieldText(text); });
    if (!ok)
        return false;
    markDocumentChanged();
    reloadData();
    return true;
}

QString TPDFChoiceWidgetAnnotation::stringValue() const
{
    std::string value;
    if (m_annotation)
        onEngine([&] { value = m_annotation->GetFieldText(); });
    return QString::fromStdString(value);
}

void TPDFChoiceWidgetAnnotation::reset()
{
    if (!m_annotation)
        return;
    int ok = 0;
    onEngine([&] { ok = m_annotation->ResetField(); });
    if (!ok)
        return;
    reloadData();
    updateAppearanceStream();
}

bool TPDFChoiceWidgetAnnotation::restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state)
{
    const bool ok = TPDFWidgetAnnotation::restoreEditState(state);
    reloadData();
    return ok;
}
