#pragma once

#include "panels/ZQPropertyPanel.h"

#include "inputs/ComponentInput.h"

#include <memory>
#include <utility>
#include <vector>

class TPDFSignatureWidgetAnnotation;
class VTQPDFFieldState;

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
    // The end of editing renames them after the owner-password gate; with the names typed before
    // it, that is one undo step.
    void componentInputDidEndEditing(ComponentInput* input) override;

protected:
    QString paletteKey(ComponentCColorGroup*) const override { return QString(); }
    void applyColor(ComponentCColorGroup*, const std::optional<QColor>&, bool) override {}
    bool acceptsMenuChoice(const ComponentSelect* select) const override { return select && select == formFieldSelect; }
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;

private:
    void renameWhileTyping(const QString& name);
    void commitName(const QString& name);

    // What each field renamed by typing was before the first key, for the step of the commit.
    std::vector<std::pair<std::weak_ptr<TPDFSignatureWidgetAnnotation>, std::shared_ptr<const VTQPDFFieldState>>> m_typedFrom;
};
