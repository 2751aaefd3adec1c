#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// One line of signer information, such as a name, a date or a reason, with its label.
struct TPDFSignatureConfigItem {
    QString key;
    QString value;
};

// The appearance of a digital signature: the information lines, a name text, an image and a
// logo, their colours and layout flags. Nothing is set at creation.
struct TPDFSignatureConfig {
    QList<TPDFSignatureConfigItem> contents;
    // Each line as its key, ": " and its value, rather than the value alone.
    bool isDrawKey = false;
    bool isDrawLogo = false;
    bool isDrawOnlyContent = false;
    bool isContentAlginLeft = false;
    // Carried for the application; the widget does not read it.
    bool isSetSignAP = false;
    std::optional<QString> text;
    // Used by the signature appearance only, not by the dynamic one.
    QImage image;
    QImage logo;
    std::optional<QColor> contentsColor;
    std::optional<QColor> textColor;

    // The information lines joined with line feeds, as the appearance draws them.
    QString informationText() const
    {
        QStringList lines;
        for (const auto& item : contents)
            lines.append(isDrawKey ? item.key + QStringLiteral(": ") + item.value : item.value);
        return lines.join(QLatin1Char('\n'));
    }
};
