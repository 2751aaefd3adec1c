#include "annotations/list/ZQAnnotationReplyModel.h"

#include "annotations/TPDFAnnotation.h"
#include "theme/ComponentLibrary.h"

#include <QFont>
#include <QHash>

namespace {

// Margins of a reply's view around its text: header, footer and the editor's buttons.
constexpr double kEditingChrome = 28 + 16 + 16 + 36 + 4;
constexpr double kShownChrome = 32;
constexpr double kLineHeight = 16;

}  // namespace

double ZQAnnotationReplyModel::measuredTextHeight(const QString& text, double width)
{
    // Every rebuild of a long list measures the same texts again: a measure is kept for its
    // text, width and font, and is laid out again only when the theme's font changes.
    struct Measures {
        QFont font;
        QHash<QString, QHash<double, double>> heights;
    };
    constexpr qsizetype kKept = 50000;
    thread_local Measures measures;
    static const QString kFontKey = QStringLiteral("mac/body-s-regular");
    const QFont font = ComponentLibrary::shared()->getFontFromKey(kFontKey);
    if (!(font == measures.font) || measures.heights.size() > kKept) {
        measures.heights.clear();
        measures.font = font;
    }
    auto& byWidth = measures.heights[text];
    if (const auto it = byWidth.constFind(width); it != byWidth.constEnd())
        return *it;
    const double height = ComponentLibrary::sizeOfString(text, font, width, kLineHeight, kLineHeight).height();
    byWidth.insert(width, height);
    return height;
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
