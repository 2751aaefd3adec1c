/*
 * Paints a given list of captions in the theme's colour and font, and runs a pair of theme and
 * language callbacks once before registering them.
 */
#include "fillsign/FillSignPanelCaptions.h"

#include "theme/ComponentLibrary.h"

namespace fillsign {

void paintCaptions(std::initializer_list<QLabel*> captions)
{
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor color = library->getComponentColorFromKey(QStringLiteral("colorText/2"));
    const QFont font = library->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    for (QLabel* caption : captions) {
        // Starting from the label's own palette keeps its other colours.
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, color);
        caption->setPalette(palette);
        caption->setFont(font);
    }
}

void observeThemeAndLanguage(ZQAppearanceHooks& hooks, QObject* owner, std::function<void()> theme,
                             std::function<void()> language)
{
    theme();
    language();
    // Moves the callbacks away, so both first runs must come before it.
    hooks.observe(owner, std::move(theme), std::move(language));
}

}  // namespace fillsign
