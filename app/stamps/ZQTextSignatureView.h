#pragma once

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <optional>

// The typing area of the Keyboard tab: one field shown in the chosen family at 28 points while
// it holds text (14 while empty), widening with the text; the text becomes the signature's
// picture with a margin of 5 points on every side.
class ZQTextSignatureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumFieldWidth = 100;

    explicit ZQTextSignatureView(QWidget* parent = nullptr);

    QLineEdit* nameTextFiled = nullptr;

    const QColor& keyboardColor() const { return m_keyboardColor; }
    void setKeyboardColor(const QColor& color);
    const QString& fontName() const { return m_fontName; }
    // Stores the family and fits the field to it; a family that makes no font changes nothing.
    void setFontName(const QString& name);
    QString signText() const { return nameTextFiled->text(); }
    int fieldWidth() const { return m_fieldWidth; }

    void beginEditing();
    void clearImage();
    std::optional<QImage> signatureImage() const;
    // The size of the text laid out in that font, unbounded.
    static QSizeF sizeOfString(const QString& text, const QFont& font);
    // The picture of a text of that size: transparent, 10 points larger, the text at (5, 5),
    // drawn at 300 dpi (its pixel ratio and resolution say so).
    static QImage imageOfText(const QString& text, const QFont& font, const QColor& color);

    // Told whether there is text, after each fit (and false after clearing).
    std::function<void(bool)> changeSignatureTextCallback;
    // The same, to the owner; not told on clearing.
    std::function<void(bool)> changeSignatureText;

private:
    void refit();
    static QFont systemFont();

    QColor m_keyboardColor = QColor(0, 0, 0);
    QString m_fontName;
    int m_fieldWidth = kMinimumFieldWidth;
};
