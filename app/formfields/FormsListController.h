#pragma once

#include "formfields/ZQFormFieldPanel.h"
#include "formfields/ZQFormListItem.h"

#include "controls/ComponentButton.h"

#include <QScrollArea>

class TPDFChoiceWidgetAnnotation;

// The panel of list and combo boxes: name, visibility and the item editor in General; colours,
// font and border in Appearance. With no field selected it shows and changes the tool defaults
// of the kind the form tool makes.
//
// The item editor works on one field. Each item keeps its export value through an edit; a new
// item exports its text. The default choice stays on the same item when items move, and a
// deleted default choice leaves none.
class FormsListController : public ZQFormFieldPanel, public ZQFormListItemDelegate {
    Q_OBJECT
public:
    explicit FormsListController(QWidget* parent = nullptr);

    QWidget* addItemBGView = nullptr;
    QLabel* addItemLabel = nullptr;
    QLabel* itemLabel = nullptr;
    ComponentInput* itemInput = nullptr;
    QLabel* exportValueLabel = nullptr;
    ComponentInput* exportValueInput = nullptr;
    ComponentButton* exportValueButton = nullptr;
    QWidget* itemListBGView = nullptr;
    QLabel* itemListLabel = nullptr;
    QScrollArea* listScrollView = nullptr;
    QWidget* itemlistInfoView = nullptr;
    std::vector<ZQFormListItem*> rows;

    // The first field's item texts; empty for none or several fields.
    QStringList choicesList;
    bool isListChoice = true;

    void resetItemInputs() override;
    void updateAddItemButtonState();
    void buttonClicked(ComponentButton* sender);
    // The row at the index becomes the only selected one (none for -1), as a click makes it.
    void selectRow(int64_t index);

    void componentInputDidChanged(ComponentInput* input) override;
    void componentInputDidEndEditing(ComponentInput* input) override;
    void ZQFormListItemDidDelete(ZQFormListItem* row) override;
    void ZQFormListItemDidMoveUp(ZQFormListItem* row) override;
    void ZQFormListItemDidMoveDown(ZQFormListItem* row) override;
    void ZQFormListItemDidSelect(ZQFormListItem* row) override;
    QStringList ZQFormListItemDidGetlists(ZQFormListItem* row) override;

protected:
    const ZQFormFieldBinding& binding() const override;
    void reloadOwnRows() override;
    void updateOwnTexts() override;

private:
    std::shared_ptr<TPDFChoiceWidgetAnnotation> firstField() const;
    // Rebuilds the first field's items by `edit` (on a copy), the selection following its item.
    void editItems(const std::function<void(std::vector<std::shared_ptr<class TPDFChoiceWidgetItem>>&, int64_t&)>& edit);
    void rebuildRows();
    void showItemText(const QString& text);
};
