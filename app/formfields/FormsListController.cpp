#include "formfields/FormsListController.h"

#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "panels/ZQPanelImages.h"
#include "pdfview/TPDFListView.h"
#include "preferences/ZQPDFViewManager.h"

#include <QVBoxLayout>

namespace {

using Items = ChoiceWidgetTools::Items;

ZQFormFieldBinding makeBinding(bool list)
{
    using namespace ChoiceWidgetTools;
    ZQFormFieldBinding b;
    b.accepts = [](const TPDFAnnotation& a) { return dynamic_cast<const TPDFChoiceWidgetAnnotation*>(&a) != nullptr; };
    b.setWidgetColors(list ? QStringLiteral("ChoiceList") : QStringLiteral("Dropdown"), defaultKey("fontColor", list),
                      defaultKey("borderColor", list), defaultKey("backgroundColor", list));
    b.setFont = [list](const auto& fields, const auto& font, auto* view) { updateFont(fields, font, view, list); };
    b.setFontSize = [list](const auto& fields, auto* view, double size) { updateFontSize(fields, view, list, size); };
    b.saveLineStyle = [list](int64_t style) { saveDefaultLineStyle(style, list); };
    b.saveLineWidth = [list](double width) { saveDefaultLineWidth(list, width); };
    b.saveDash = [list](double dash) { saveDefaultDash(list, dash); };
    b.rename = updateFieldName;
    b.setVisibility = [](const auto& fields, int64_t index, auto* view) { updateVisibility(fields, index, view); };
    // Nothing selected: the kind's defaults; visibility and the line have none to show.
    b.defaults = [list] {
        ZQFormFieldStyle style;
        style.fontColor = defaultFontColor(list);
        style.borderColor = defaultBorderColor(list);
        style.fillColor = defaultBackgroundColor(list);
        style.family = defaultFontName(list);
        style.style = defaultFontStyle(list);
        style.size = defaultFontSize(list);
        return std::optional<ZQFormFieldStyle>(style);
    };
    return b;
}

}  // namespace

FormsListController::FormsListController(QWidget* parent)
    : ZQFormFieldPanel(ZQRightPanelKind::formList, {"General", "Appearance"}, FontRows::font, parent)
{
    addItemBGView = addTabSection(0, "Add Item", &addItemLabel);
    itemLabel = new QLabel(localized("Item"), addItemBGView);
    itemInput = new ComponentInput(addItemBGView);
    itemInput->setProperties(inputRecord(false));
    itemInput->delegate = this;
    exportValueLabel = new QLabel(localized("Export Value"), addItemBGView);
    exportValueInput = new ComponentInput(addItemBGView);
    exportValueInput->setProperties(inputRecord(true));
    exportValueInput->delegate = this;
    exportValueButton = new ComponentButton(addItemBGView);
    exportValueButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::s, ComponentState::normal, false, false, true, false,
        localized("Add Item"), ZQPanelImages::image(QStringLiteral("toolbar_plus")), false, QString()));
    exportValueButton->setTarget(this, [this](ComponentButton* sender) { buttonClicked(sender); });
    for (QWidget* w : std::initializer_list<QWidget*>{itemLabel, itemInput, exportValueLabel, exportValueInput,
                                                      exportValueButton})
        addItemBGView->layout()->addWidget(w);
    for (ComponentInput* input : {itemInput, exportValueInput})
        input->setFixedHeight(28);
    exportValueButton->setFixedHeight(28);

    itemListBGView = addTabSection(0, "Item List", &itemListLabel);
    itemListLabel->setToolTip(localized("Select an item in the list to make it the default choice."));
    listScrollView = new QScrollArea(itemListBGView);
    listScrollView->setWidgetResizable(true);
    listScrollView->setFixedHeight(140);
    itemlistInfoView = new QWidget(listScrollView);
    auto* rowsLayout = new QVBoxLayout(itemlistInfoView);
    rowsLayout->setContentsMargins(4, 4, 4, 4);
    rowsLayout->setSpacing(4);
    rowsLayout->addStretch();
    listScrollView->setWidget(itemlistInfoView);
    itemListBGView->layout()->addWidget(listScrollView);
}

const ZQFormFieldBinding& FormsListController::binding() const
{
    static const ZQFormFieldBinding list = makeBinding(true), combo = makeBinding(false);
    return isListChoice ? list : combo;
}

std::shared_ptr<TPDFChoiceWidgetAnnotation> FormsListController::firstField() const
{
    return fields.size() == 1 ? std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(fields.front()) : nullptr;
}

void FormsListController::updateOwnTexts()
{
    itemLabel->setText(localized("Item"));
    exportValueLabel->setText(localized("Export Value"));
}

void FormsListController::reloadOwnRows()
{
    // The kind comes from the first field, else from the form tool chosen.
    const bool before = isListChoice;
    if (const auto first = fields.empty() ? nullptr : std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(fields.front()))
        isListChoice = first->isListChoice();
    else if (viewManager && viewManager->subToolMode() == ZQPDFSubToolMode::formList)
        isListChoice = true;
    else if (viewManager && viewManager->subToolMode() == ZQPDFSubToolMode::formDropdown)
        isListChoice = false;
    if (before != isListChoice) {
        // The binding changed with the kind: show its defaults and palettes.
        ZQFormFieldPanel::reloadData();
        return;
    }
    choicesList.clear();
    if (const auto first = firstField())
        for (const QString& text : first->choices())
            choicesList.append(text);
    itemInput->properties()->isDisabled = fields.size() > 1;
    itemInput->reloadData();
    rebuildRows();
    updateAddItemButtonState();
}

void FormsListController::rebuildRows()
{
    for (ZQFormListItem* row : rows)
        delete row;
    rows.clear();
    const auto first = firstField();
    const int64_t selected = first && first->hasSelectedItem() ? first->selectItemAtIndex() : -1;
    auto* layout = qobject_cast<QVBoxLayout*>(itemlistInfoView->layout());
    for (qsizetype i = 0; i < choicesList.size(); ++i) {
        auto* row = new ZQFormListItem(itemlistInfoView);
        row->infoLabel->setText(choicesList[i]);
        row->index = i;
        row->delegate = this;
        row->choicesList = choicesList;
        row->updateMoveItems();
        row->setSelected(i == selected);
        layout->insertWidget(layout->count() - 1, row);
        rows.push_back(row);
    }
}

void FormsListController::showItemText(const QString& text)
{
    itemInput->properties()->text = text;
    itemInput->reloadData();
    exportValueInput->properties()->placeholder = text;
    exportValueInput->reloadData();
    updateAddItemButtonState();
}

void FormsListController::resetItemInputs()
{
    ZQRightSidePanel::resetItemInputs();
    showItemText(QString());
}

void FormsListController::updateAddItemButtonState()
{
    const QString text = itemInput->properties()->text;
    exportValueButton->properties()->isDisabled = text.isEmpty() || choicesList.contains(text);
    exportValueButton->reloadData();
}

void FormsListController::componentInputDidChanged(ComponentInput* input)
{
    if (input != itemInput)
        return;
    itemInput->properties()->text = itemInput->inputField->text();
    showItemText(itemInput->properties()->text);
}

void FormsListController::componentInputDidEndEditing(ComponentInput* input)
{
    if (input == nameInput) {
        ZQFormFieldPanel::componentInputDidEndEditing(input);
        return;
    }
    performGated([this] { reloadData(); });
}

void FormsListController::editItems(const std::function<void(Items&, int64_t&)>& edit)
{
    const auto first = firstField();
    if (!first)
        return;
    Items items;
    if (first->items())
        for (const auto& item : *first->items())
            items.push_back(std::make_shared<TPDFChoiceWidgetItem>(item ? *item : TPDFChoiceWidgetItem{}));
    int64_t selected = first->hasSelectedItem() ? first->selectItemAtIndex() : -1;
    edit(items, selected);
    ChoiceWidgetTools::updateItems(fields, items, selected, pdfView);
}

void FormsListController::buttonClicked(ComponentButton* sender)
{
    if (sender != exportValueButton)
        return;
    const QString text = itemInput->properties()->text;
    if (text.isEmpty())
        return;
    performGated([this, text] {
        // A new item exports its own text.
        editItems([&](Items& items, int64_t&) {
            items.push_back(std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{text, text}));
        });
        reloadData();
        showItemText(text);
        if (!rows.empty()) {
            rows.back()->setSelected(true);
            listScrollView->ensureWidgetVisible(rows.back());
        }
    });
}

void FormsListController::ZQFormListItemDidDelete(ZQFormListItem* row)
{
    const int64_t at = row ? row->index : -1;
    performGated([this, at] {
        editItems([&](Items& items, int64_t& selected) {
            if (at < 0 || at >= int64_t(items.size()))
                return;
            items.erase(items.begin() + at);
            selected = selected == at ? -1 : selected > at ? selected - 1 : selected;
        });
        reloadData();
    });
}

void FormsListController::ZQFormListItemDidMoveUp(ZQFormListItem* row)
{
    const int64_t at = row ? row->index : -1;
    performGated([this, at] {
        editItems([&](Items& items, int64_t& selected) {
            if (at <= 0 || at >= int64_t(items.size()))
                return;
            std::swap(items[size_t(at)], items[size_t(at - 1)]);
            selected = selected == at ? at - 1 : selected == at - 1 ? at : selected;
        });
        reloadData();
    });
}

void FormsListController::ZQFormListItemDidMoveDown(ZQFormListItem* row)
{
    const int64_t at = row ? row->index : -1;
    performGated([this, at] {
        editItems([&](Items& items, int64_t& selected) {
            if (at < 0 || at + 1 >= int64_t(items.size()))
                return;
            std::swap(items[size_t(at)], items[size_t(at + 1)]);
            selected = selected == at ? at + 1 : selected == at + 1 ? at : selected;
        });
        reloadData();
    });
}

void FormsListController::selectRow(int64_t index)
{
    const bool chosen = index >= 0 && index < choicesList.size();
    // The default choice is a change of the document: it asks for the owner password too.
    performGated([this, index, chosen] {
        for (ZQFormListItem* row : rows)
            row->setSelected(chosen && row->index == index);
        ChoiceWidgetTools::updateSelectItemAtIndex(fields, chosen ? index : -1, pdfView);
        showItemText(chosen ? choicesList[index] : QString());
    });
}

void FormsListController::ZQFormListItemDidSelect(ZQFormListItem* row)
{
    if (!row)
        return;
    // A click on the selected row clears the selection; the default choice stays.
    selectRow(row->isSelected() ? -1 : row->index);
}

QStringList FormsListController::ZQFormListItemDidGetlists(ZQFormListItem*)
{
    return choicesList;
}
