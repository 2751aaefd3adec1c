/*
 * Draws measurements on a shown page through pointer events, for tests of the measuring tools. A
 * MeasurePage shows a one-page document and ties a pointer to that page; choose sets the tool and
 * must come first, then click, hover and doubleClick send events, each followed by a drain. What
 * was drawn is read back from the page's annotations. The tools' settings live outside the page,
 * so a test clears them by the list of keys.
 */
#pragma once

#include "PageViewTestSupport.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"

#include <QLocale>

namespace measuretest {

// A number as the user's locale writes it, from its text with a point.
inline QString local(const char* text)
{
    return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
}

// Every settings key of the measuring tools, removed before and after each case.
inline QStringList measureKeys()
{
    // Eight single keys, then 4 × 5 scale keys and 4 × 12 appearance keys, 76 in all. The two
    // loops name the tools differently ("PolyGon" and "Polygonal", for instance), so the family
    // lists cannot be merged.
    QStringList keys{"CMeasureTypeKey", "CMeasureLineStyleKey", "CMeasureLineFontStyleKey",
                     "CMeasureLineStartStyleKey", "CMeasureLineEndStyleKey", "ZQMeasureNotePropertColorsKey",
                     "ZQMeasureNote_Border_ColorsKey", "ZQMeasureNote_Fill_ColorsKey"};
    for (const char* family : {"Square", "Line", "PolyGon", "PolyLine"})
        for (const char* value : {"RulerBaseKey", "RulerBaseUnitKey", "RulerTranslateKey", "RulerTranslateUnitKey", "PercisionKey"})
            keys << QStringLiteral("CMeasure%1%2").arg(QLatin1String(family), QLatin1String(value));
    for (const char* family : {"Rectangles", "Line", "Polygonal", "Multiline"})
        for (const char* value : {"BorderColorKey", "OpacityKey", "LineStyleKey", "LineWidthKey", "DashPatternKey", "FontNameKey",
                                  "FontStyleKey", "FontSizeKey", "FontColorKey", "LineColorKey", "DisplayAreaKey",
                                  "DisplayLengthKey"})
            keys << QStringLiteral("CMeasure%1%2").arg(QLatin1String(family), QLatin1String(value));
    return keys;
}

// A letter page shown with the annotating tool, drawing measurements click by click.
struct MeasurePage {
    // Members are initialised in the order declared: the pointer and the view reference both need
    // `shown` to exist already.
    pageviewtest::ShownView shown{annotest::documentWithPage(612, 792)};
    pageviewtest::PagePointer pointer{shown.view, shown.page()};
    TPDFListView& view = shown.view;

    void choose(int64_t type)
    {
        view.updateActiveAnnotations({});
        view.setToolMode(4);
        view.setAnnotationType(type);
    }
    void click(const QPointF& onPage)
    {
        pointer.press(onPage);
        pointer.release(onPage);
        pageviewtest::drain();
    }
    void hover(const QPointF& onPage)
    {
        pointer.send(QEvent::MouseMove, pointer.at(onPage), Qt::NoButton, Qt::NoModifier);
        pageviewtest::drain();
    }
    void doubleClick(const QPointF& onPage)
    {
        // Sends only the double click and its release, so a test clicks the point first to get the
        // full sequence.
        pointer.send(QEvent::MouseButtonDblClick, pointer.at(onPage), Qt::LeftButton, Qt::NoModifier);
        pointer.release(onPage);
        pageviewtest::drain();
    }
    // A distance from `start` to `end`: a click, the pointer across, a click.
    std::shared_ptr<TPDFLineAnnotation> drawDistance(const QPointF& start, const QPointF& end)
    {
        choose(18);
        click(start);
        hover(end);
        click(end);
        return std::dynamic_pointer_cast<TPDFLineAnnotation>(last());
    }
    std::shared_ptr<TPDFAnnotation> last()
    {
        const auto all = shown.page()->annotations();
        return all && !all->empty() ? all->back() : nullptr;
    }
};

}  // namespace measuretest
