/*
 * Keeps the captions and tooltips of a panel in step with theme and language. observeCaptions
 * stores the widget and key pairs, applies them once, then registers the same work for later
 * changes. A theme change redoes captions and then icons; a language change redoes tooltips and
 * captions but leaves the icons alone.
 */
#include "fillsign/FillSignPanel.h"

#include "theme/ComponentLibrary.h"

void FillSignPanel::observeCaptions(Texts captions, Texts tooltips)
{
    m_captions = std::move(captions);
    m_tooltips = std::move(tooltips);
    const auto language = [this] {
        for (const auto& [widget, key] : m_tooltips)
            widget->setToolTip(localized(key));
        refreshCaptions();
    };
    language();
    refreshIcons();
    m_hooks.observe(
        this,
        [this] {
            refreshCaptions();
            refreshIcons();
        },
        language);
}

QColor FillSignPanel::captionColor()
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2"));
}

void FillSignPanel::refreshCaptions()
{
    const QColor color = captionColor();
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    for (const auto& [widget, key] : m_captions) {
        auto* caption = qobject_cast<QLabel*>(widget);
        // Entries that are not labels are passed over.
        if (!caption)
            continue;
        caption->setText(localized(key));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, color);
        caption->setPalette(palette);
        caption->setFont(font);
    }
}
