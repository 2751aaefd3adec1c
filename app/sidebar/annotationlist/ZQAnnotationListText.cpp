/*
 * Turns dates, state numbers and theme keys into what labels show and measures the height of a
 * text area's content, with functions that keep no state and do not depend on one another.
 */
#include "sidebar/annotationlist/ZQAnnotationListText.h"

#include "inputs/ComponentTextarea.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QLocale>
#include <QTextDocument>

namespace ZQAnnotationListText {

void style(QLabel* label, const QString& fontKey, const QString& colorKey)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    label->setFont(theme->getFontFromKey(fontKey));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(colorKey));
    label->setPalette(palette);
}

QString timeText(const std::optional<QDateTime>& date, const std::optional<QDateTime>& now)
{
    if (!date || !date->isValid())
        return {};
    // In the user's locale: the time alone for today, else the date and the time.
    const QDateTime local = date->toLocalTime();
    const QLocale locale;
    // Both sides are in local time before their days are compared: 23:30 UTC belongs to the next
    // day in a zone one hour ahead.
    if (local.date() == now.value_or(QDateTime::currentDateTime()).toLocalTime().date())
        return locale.toString(local.time(), QLocale::ShortFormat);
    return locale.toString(local, QLocale::ShortFormat);
}

double usedTextHeight(ComponentTextarea* textarea)
{
    if (!textarea || !textarea->textView)
        return 0;
    QTextDocument* document = textarea->textView->document();
    if (!document || !document->documentLayout())
        return 0;
    // The height depends on where lines wrap, so the visible width is set first. A viewport
    // without a width yet leaves the document's own width alone.
    const int width = textarea->textView->viewport()->width();
    if (width > 0)
        document->setTextWidth(width);
    return document->documentLayout()->documentSize().height();
}

std::optional<QString> annotStateDisplayName(int64_t state)
{
    static const char* const kNames[] = {"Marked", "Unmarked", "Accepted", "Rejected",
                                          "Cancelled", "Completed", "None", "Error"};
    // The state is the index into kNames, so the order there matters: 0 is Marked, 6 is None, and
    // -1 or 8 gives no text.
    if (state < 0 || state > 7)
        return std::nullopt;
    return appLocalizedString(QString::fromLatin1(kNames[state]));
}

}  // namespace ZQAnnotationListText
