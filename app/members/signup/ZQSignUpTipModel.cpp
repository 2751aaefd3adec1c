/*
 * Turns a translated format and a translated highlight into one line of text, plain or as HTML.
 * The styled form starts from the plain one and looks the highlight up in it again, so both read
 * the same. Colours and fonts are written into the HTML, so it has to be built anew after a change
 * of theme or language.
 */
#include "members/signup/ZQSignUpTipModel.h"

#include "shell/AppLocalizedString.h"

#include "theme/ComponentLibrary.h"

namespace {

QString cssFont(const QFont& font)
{
    // The pixel size wins; a font set in points reports a pixelSize() of -1, and its rounded point
    // size is used instead.
    return QStringLiteral("font-size:%1px; font-weight:%2;")
        .arg(QString::number(font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF())),
             QString::number(font.bold() ? 700 : (font.weight() >= QFont::DemiBold ? 600 : 400)));
}

}  // namespace

QString ZQSignUpTipModel::linkValue(ZQSignUpTipLinkType type)
{
    return type == ZQSignUpTipLinkType::login ? QStringLiteral("action://login") : QString();
}

QString ZQSignUpTipModel::plainTip() const
{
    QString whole = appLocalizedString(text);
    whole.replace(QLatin1String("%@"), appLocalizedString(highlightText));
    return whole;
}

QString ZQSignUpTipModel::attributedTip() const
{
    const QString whole = plainTip();
    if (whole.isEmpty())
        return QString();
    const QString part = appLocalizedString(highlightText);
    ComponentLibrary* library = ComponentLibrary::shared();
    const QString base = library->getComponentColorFromKey(QStringLiteral("colorPrimary/textLight")).name(QColor::HexArgb);
    const QString strong = library->getComponentColorFromKey(QStringLiteral("colorPrimary/text")).name(QColor::HexArgb);
    const QString regular = cssFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    QFont boldFont = library->getFontFromKey(QStringLiteral("mac/body-s-bold"));
    boldFont.setBold(true);
    const QString bold = cssFont(boldFont);
    // With no highlight, or one that the text does not hold, the whole line goes out in the base
    // style.
    const qsizetype at = part.isEmpty() ? -1 : whole.indexOf(part);
    QString body;
    if (at < 0) {
        body = whole.toHtmlEscaped();
    } else {
        const QString styled = QStringLiteral("color:%1; %2 text-decoration:none;").arg(strong, bold);
        const QString middle = isLink ? QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                                            .arg(linkValue(linkType).toHtmlEscaped(), styled, part.toHtmlEscaped())
                                      : QStringLiteral("<span style=\"%1\">%2</span>").arg(styled, part.toHtmlEscaped());
        // The pieces are escaped after the split, because escaping the whole line first could
        // shift the position found.
        body = whole.left(at).toHtmlEscaped() + middle + whole.mid(at + part.size()).toHtmlEscaped();
    }
    return QStringLiteral("<div style=\"color:%1; %2 line-height:150%;\">%3</div>").arg(base, regular, body);
}
