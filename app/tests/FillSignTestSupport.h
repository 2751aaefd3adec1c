#pragma once

#include <QString>
#include <QStringList>

namespace fillsigntest {

// Every settings key of the five mark types' defaults.
inline QStringList markKeys()
{
    QStringList keys;
    for (const char* word : {"False", "Ture", "Circle", "Line", "Dot"})
        keys << QString("SKAnnotationSelfSign%1ColorKey").arg(word) << QString("CAnnotationSelfSign%1Opacity").arg(word)
             << QString("SKAnnotationSelfSign%1LineWidthKey").arg(word);
    return keys;
}

// Every settings key of the text and date marks' defaults.
inline QStringList dateKeys()
{
    QStringList keys;
    for (const char* word : {"TypeIndex", "ShowTime", "FontName", "FontStyle", "FontSize", "FontAlign", "FontColor",
                             "FillColor", "Opacity"})
        keys << QString("CAnnotationSelfSignDate_%1_Key").arg(word);
    return keys;
}

}  // namespace fillsigntest
