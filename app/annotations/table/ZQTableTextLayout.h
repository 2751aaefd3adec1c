#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

// How a table lays out the text of its cells, for measuring, drawing and the editor alike.
namespace ZQTableTextLayout {

// A device of 72 dots an inch: a point of font size is one unit of page space.
inline QPaintDevice* pointDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

// The kit's alignment (0 left, 1 right, 2 centre, 3 justified, else left) as Qt's, and back.
inline Qt::Alignment qtAlignment(int64_t alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

inline int64_t kitAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return 2;
    if (alignment & Qt::AlignRight)
        return 1;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

// The document laid out for the device, without margins, wrapping at words, at the width.
inline void prepare(QTextDocument& document, const QFont& font, Qt::Alignment alignment)
{
    document.documentLayout()->setPaintDevice(pointDevice());
    document.setDocumentMargin(0);
    document.setDefaultFont(QFont(font, pointDevice()));
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
}

inline void layOut(QTextDocument& document, const QString& text, const QFont& font, double width,
                   Qt::Alignment alignment)
{
    prepare(document, font, alignment);
    document.setPlainText(text);
    document.setTextWidth(std::max(0.0, width));
}

}  // namespace ZQTableTextLayout
