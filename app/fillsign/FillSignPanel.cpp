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
    m_hooks.observe(this, [this] { refreshCaptions(); }, language);
}

void FillSignPanel::refreshCaptions()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor color = library->getComponentColorFromKey(QStringLiteral("colorText/2"));
    const QFont font = library->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    for (const auto& [widget, key] : m_captions) {
        auto* caption = qobject_cast<QLabel*>(widget);
        if (!caption)
            continue;
        caption->setText(localized(key));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, color);
        caption->setPalette(palette);
        caption->setFont(font);
    }
}
