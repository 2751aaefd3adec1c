/*
 * Styles labels and measures wrapped text from the same font key, so a change of that key has to
 * be made in both functions.
 */
#include "security/ZQInfoViewStyle.h"

#include "widgets/ZQThemeFill.h"

#include "theme/ComponentLibrary.h"


void ZQInfoViewStyle::styleLabel(QLabel* label)
{
    styleThemeLabel(label, "mac/body-s-regular", "comp-form/colorText-label");
}

double ZQInfoViewStyle::textHeight(const QString& text, double width)
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-regular"));
    return ComponentLibrary::sizeOfString(text, font, width, 16, 16).height();
}
