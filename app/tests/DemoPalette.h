/*
 * Puts one of two looks, light or dark, on the running application. The choice goes to the
 * application appearance and the shared component library, which then parses its token files from
 * the program's resources where they exist. The dark look also replaces the application palette.
 */
#pragma once

#include "theme/Appearance.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QPalette>

// The dark look the screenshot windows switch to with "dark".
inline QPalette demoDarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x22));
    dark.setColor(QPalette::WindowText, QColor(0xE6, 0xE7, 0xEA));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2B, 0x2F));
    dark.setColor(QPalette::Text, QColor(0xE6, 0xE7, 0xEA));
    dark.setColor(QPalette::Button, QColor(0x33, 0x34, 0x38));
    dark.setColor(QPalette::ButtonText, QColor(0xE6, 0xE7, 0xEA));
    dark.setColor(QPalette::Highlight, QColor(0x3B, 0x82, 0xF6));
    return dark;
}

// The app's theme, as the launch loads it, in the light or the dark look.
inline void applyDemoLook(bool dark)
{
    ComponentAppearance::setApplicationAppearance(dark);
    ComponentLibrary* library = ComponentLibrary::shared();
    library->autoAppearance = false;
    library->isOrloPDFApp = true;
    library->isDarkMode = dark;
    for (const auto& [name, target] : {std::pair{"app-variables", &library->appJsonURL}, {"brand-variables", &library->brandJsonURL}})
        if (const QString path = QStringLiteral(":/orlopdf/%1.json").arg(name); QFile::exists(path))
            *target = path;
    library->parserExcel(QString());
    // A call with false leaves the palette as it is, so it does not undo the palette of an earlier
    // dark call.
    if (dark)
        QApplication::setPalette(demoDarkPalette());
}
