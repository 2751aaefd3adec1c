#pragma once

#include "panels/ZQPropertyPanel.h"
#include "widgets/base/ZQAppearanceHooks.h"

#include <utility>
#include <vector>

// What the two fill-and-sign panels share: they change marks without the owner-password prompt,
// and their row captions and tooltips follow the theme and the language.
class FillSignPanel : public ZQPropertyPanel {
    Q_OBJECT
public:
    using Texts = std::vector<std::pair<QWidget*, const char*>>;

protected:
    using ZQPropertyPanel::ZQPropertyPanel;

    bool asksOwnerPassword() const override { return false; }
    // Captions take their localised text, the theme's caption colour and font; tooltips their
    // localised text. Done now and again on every theme or language change.
    void observeCaptions(Texts captions, Texts tooltips);
    // Runs after the captions on every theme change (and once from observeCaptions).
    virtual void refreshIcons() {}
    // The caption colour of the theme.
    static QColor captionColor();

private:
    void refreshCaptions();

    Texts m_captions, m_tooltips;
    ZQAppearanceHooks m_hooks;
};
