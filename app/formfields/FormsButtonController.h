#pragma once

#include "formfields/ZQFormFieldPanel.h"

class TPDFButtonWidgetAnnotation;

// The panel of push buttons: name, visibility and label in General; colours, font and border in
// Appearance; what a click does in Action: submit by e-mail (0), open a web link (1) or print
// (2). With no button selected it shows and changes the push button defaults.
class FormsButtonController : public ZQFormFieldPanel {
    Q_OBJECT
public:
    explicit FormsButtonController(QWidget* parent = nullptr);

    QWidget* tagBGView = nullptr;
    QLabel* tagLabel = nullptr;
    ComponentInput* tagInput = nullptr;
    QWidget* selectActionBGView = nullptr;
    QLabel* selectActionLabel = nullptr;
    ComponentSelect* selectActionSelect = nullptr;
    QWidget* actionResultBGView = nullptr;
    QLabel* actionResultLabel = nullptr;
    ComponentInput* actionResultInput = nullptr;

    // The kind of a button's action and the address it shows: a web link without its scheme, an
    // e-mail address without "mailto:"; another URL submits by mail with no address shown; any
    // other action prints.
    static std::pair<int64_t, std::optional<QString>> actionOf(const TPDFButtonWidgetAnnotation& button);
    // The URL of a typed address for the kind: the scheme is put in front unless it is there;
    // nothing else is checked. None for a kind without an address.
    static std::optional<QString> urlFor(int64_t kind, const QString& text);

    void componentInputDidEndEditing(ComponentInput* input) override;

protected:
    const ZQFormFieldBinding& binding() const override;
    void reloadOwnRows() override;
    bool acceptsMenuChoice(const ComponentSelect* select) const override;
    void applyMenuChoice(ComponentSelect* select, const ComponentMenuitemProperty& item) override;

private:
    int64_t shownKind() const;
};
