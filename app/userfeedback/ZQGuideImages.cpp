/*
 * Loads guide pictures from the app's resources, which the first lookup registers, and sets up the
 * fonts, text colours and wrapping labels of the guide window.
 */
#include "userfeedback/ZQGuideImages.h"

#include <QFontDatabase>
#include <QLabel>

// Q_INIT_RESOURCE has to be expanded outside any namespace, hence this global function.
static void initGuideResources()
{
    Q_INIT_RESOURCE(guides);
}

QImage ZQGuideImages::named(const QString& name)
{
    static const bool registered = (initGuideResources(), true);
    Q_UNUSED(registered);
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QImage();
    QImage image;
    if (image.load(QStringLiteral(":/guides/images/%1@2x.png").arg(name))) {
        // At ratio 2 a file of 48 by 48 pixels is laid out as 24 by 24.
        image.setDevicePixelRatio(2.0);
        return image;
    }
    image.load(QStringLiteral(":/guides/images/%1.png").arg(name));
    return image;
}

QFont ZQGuideLook::namedFont(const QString& family, int size)
{
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Sizes are in the layout's points, one a device-independent pixel.
    font.setPixelSize(size);
    return font;
}

void ZQGuideLook::setTextColor(QLabel* label, const QColor& color)
{
    // Changing a copy keeps the label's other palette colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* ZQGuideLook::wrappedLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
