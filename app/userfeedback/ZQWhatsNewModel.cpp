/*
 * Supplies the pages of the what's-new window and works out how high each page's row has to be.
 * releasePages puts the feature lines into the interface language first, because itemHeight
 * measures the stored text itself. The heights rest on counted lines, not on the font's own line
 * height.
 */
#include "userfeedback/ZQWhatsNewModel.h"

#include "shell/AppLocalizedString.h"

#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace {

// The height of a text wrapped to `width` at fixed 20-point lines, as a paragraph style with
// equal minimum and maximum line heights lays it out.
double wrappedHeight(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        // Each line needs its width before the next is created, since the width decides how much
        // text it takes. An invalid line means that the text is used up.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    // An empty text still counts as one line, 20 points.
    return 20.0 * std::max(lines, 1);
}

}  // namespace

double ZQWhatsNewModel::itemHeight() const
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-m-regular"));
    // A feature that fits on one line adds 24 and one that wraps to two adds 44, so a page with
    // both gives 0.1 + 24 + 44 + 72 = 140.1. Without features the result is 72.1.
    double height = 0.1;
    for (const QString& line : content)
        height += wrappedHeight(line, font, 320) + 4;
    return height + 72;
}

std::vector<std::shared_ptr<ZQWhatsNewModel>> ZQWhatsNewModel::releasePages()
{
    // Looks the texts up at the time of the call; pages already made keep their wording when the
    // language changes later.
    auto lines = [](std::initializer_list<const char*> keys) {
        QStringList shown;
        for (const char* key : keys)
            shown << appLocalizedString(QString::fromUtf8(key));
        return shown;
    };
    auto interfacePage = std::make_shared<ZQWhatsNewModel>();
    interfacePage->title = QStringLiteral("Brand New UI and Interface");
    interfacePage->content = lines({"A more user-friendly interface gives you a better PDF editing experience.",
                                    "Customizable toolbars help you quickly list frequently used tools."});
    interfacePage->iconImageName = QStringLiteral("WhatsNewIcon1");
    interfacePage->items = {QStringLiteral("right-wrapper")};

    auto functionPage = std::make_shared<ZQWhatsNewModel>();
    functionPage->title = QStringLiteral("Function Upgrade");
    functionPage->content = lines(
        {"Powerful OCR Engine: Convert scanned documents into editable PDFs while keeping the original format.",
         "Optimize PDF: Compress PDFs with default settings or personalize your settings on image, font or other file "
         "content.",
         "Greatly improve conversion effect and speed."});
    functionPage->iconImageName = QStringLiteral("WhatsNewIcon2");
    functionPage->items = {QStringLiteral("right-wrapper 1"), QStringLiteral("right-wrapper 3"),
                           QStringLiteral("right-wrapper 2")};
    // Captions pair with items by position, so reordering one list means reordering the other.
    functionPage->iconTitles = {QStringLiteral("Turn scanned documents into editable PDFs. Preserves the layout and font"),
                                QStringLiteral("Advanced PDF Compressor allows setting Image PPI or discarding extra data"),
                                QStringLiteral("Convert large PDFs in a second with high quality")};
    return {interfacePage, functionPage};
}
