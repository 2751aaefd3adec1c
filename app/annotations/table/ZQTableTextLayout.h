#pragma once

#include "annotations/TPDFAnnotationPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

// How a table lays out the text of its cells, for measuring, drawing and the editor alike.
namespace ZQTableTextLayout {

using TPDFAnnotationPainting::pointDevice;

// The kit's alignment as Qt's, and back.
inline Qt::Alignment qtAlignment(int64_t alignment) { return TPDFAnnotationPainting::textAlignment(alignment); }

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
