#pragma once

#include "widgets/ZQAppFonts.h"

#include "theme/ComponentLibrary.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPalette>
#include <QTextBrowser>
#include <QWidget>

// What the login window's pages share in their look: theme colours by key, the pages' regular
// font, text and background colours, and the read-only texts with links.
namespace ZQLoginPageStyle {

inline QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QLatin1String(key));
}

inline QFont regular(qreal size)
{
    return ZQAppFonts::fontNamed(QStringLiteral("SFProText-Regular"), size);
}

inline void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

inline void fill(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// A text with links on a clear background, without frame or scrollers; its links go to the page.
inline QTextBrowser* makeLinkTextView(QWidget* parent, const QString& name)
{
    auto* view = new QTextBrowser(parent);
    view->setObjectName(name);
    view->setOpenLinks(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    return view;
}

}  // namespace ZQLoginPageStyle
