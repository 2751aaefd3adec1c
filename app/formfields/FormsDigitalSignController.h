#pragma once

#include "panels/ZQPropertyPanel.h"

#include "inputs/ComponentInput.h"

#include <memory>
#include <vector>

class TPDFSignatureWidgetAnnotation;

// The panel of the selected signature fields: their common name and their visibility on
// screen and in print. It neither signs nor shows a signature's state.
class FormsDigitalSignController : public ZQPropertyPanel, public ComponentInputDelegate {
    Q_OBJECT
public:
    explicit FormsDigitalSignController(QWidget* parent = nullptr);

    QWidget* nameBGView = nullptr;
    QLabel* nameLabel = nullptr;
    ComponentInput* nameInput = nullptr;
    QWidget* formFieldBGView = nullptr;
    QLabel* formFieldLabel = nullptr;
    ComponentSelect* formFieldSelect = nullptr;
    // The signature fields of the view's selection at the last reload, in the view's order.
    std::vector<std::shared_ptr<TPDFSignatureWidgetAnnotation>> signatureFields;

    void reloadData() override;
    void setupProperty();
    void refreshUI();

    // Typing renames every field at once, where the document allows changes.
    void componentInputDidChanged(ComponentInput* input) override;
    // The end of editing renames them after the owner-password gate.
    void componentInputDidEndEditing(ComponentInput* input) override;

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return QString(); }
    void applyColor(ComponentCColorGroup*, const std::optional<QColor>&, bool) override {}
    bool acceptsMenuChoice(const ComponentSelect* select) const override { return select && select == formFieldSelect; }
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;

private:
    void rename(const QString& name);
};
