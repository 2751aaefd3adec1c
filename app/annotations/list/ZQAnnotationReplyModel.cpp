#include "annotations/list/ZQAnnotationReplyModel.h"

#include "annotations/TPDFAnnotation.h"
#include "theme/ComponentLibrary.h"

namespace {

// Margins of a reply's view around its text: header, footer and the editor's buttons.
constexpr double kEditingChrome = 28 + 16 + 16 + 36 + 4;
constexpr double kShownChrome = 32;
constexpr double kLineHeight = 16;

}  // namespace

double ZQAnnotationReplyModel::measuredTextHeight(const QString& text, double width)
{
    static const QString kFontKey = QStringLiteral("mac/body-s-regular");
    const QFont font = ComponentLibrary::shared()->getFontFromKey(kFontKey);
    return ComponentLibrary::sizeOfString(text, font, width, kLineHeight, kLineHeight).height();
}

void ZQAnnotationReplyModel::updateItemHeight()
{
    if (!annotation)
        return;
    if (isReplyEditing) {
        itemHeight = editingContentHeight + kEditingChrome;
        return;
    }
    itemHeight = measuredTextHeight(annotation->contents(), viewWidth) + kShownChrome;
}
