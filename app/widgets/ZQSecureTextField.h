#pragma once

#include "base/ComponentSecureTextField.h"

#include <QString>

// A password line that keeps the typed text in `actualText` and shows one mask per character as
// the user sees characters: an accented letter, a letter with combining marks or an emoji is one
// mask, where a plain password line shows one per UTF-16 unit. Its line holds one stand-in per
// character, so copy, cut and dragging never carry the password; what is typed, pasted or
// deleted over the stand-ins is taken into `actualText` as it happens.
class ZQSecureTextField : public ComponentSecureTextField {
    Q_OBJECT
public:
    explicit ZQSecureTextField(QWidget* parent = nullptr);

    QString stringValue() const override { return actualText; }
    void setStringValue(const QString& value, int caret = -1) override;
    int stringCursorPosition() const override;

    // The stand-in the line holds for each character; never shown, as the line masks it.
    static constexpr char16_t kStandIn = 0xE000;

private:
    void takeEdit(const QString& line);
    // Shows `actualText` (masked unless `_isVisible`) with the caret at `caret`, in UTF-16 units
    // of the real text, moved past the character it falls inside.
    void applyDisplayRule(int caret);

    QString actualText;
    // Would show the real text; nothing in the app reveals a password typed here.
    bool _isVisible = false;
};
