#pragma once

#include <QString>

enum class ZQSignUpTipLinkType : int { none = 0, login = 1 };

// One line of tip text under a field of the registration page: a localised format whose "%@"
// takes a localised highlighted part, drawn strong and bold, optionally as a link.
class ZQSignUpTipModel {
public:
    QString text;
    QString highlightText;
    bool isLink = false;
    ZQSignUpTipLinkType linkType = ZQSignUpTipLinkType::none;

    static QString linkValue(ZQSignUpTipLinkType type);
    // The whole text as rich text in the theme's colours; the first occurrence of the highlighted
    // part styled (and linked). Empty keys give an empty text.
    QString attributedTip() const;
    // The same text without styling.
    QString plainTip() const;
};
