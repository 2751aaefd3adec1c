#include "security/ZQInfoViewStyle.h"

#include "theme/ComponentLibrary.h"

#include <QLabel>

void ZQInfoViewStyle::styleLabel(QLabel* label)
{
    if (!label)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    label->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, library->getComponentColorFromKey(QStringLiteral("comp-form/colorText-label")));
    label->setPalette(palette);
}

double ZQInfoViewStyle::textHeight(const QString& text, double width)
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    return ComponentLibrary::sizeOfString(text, font, width, 16, 16).height();
}
