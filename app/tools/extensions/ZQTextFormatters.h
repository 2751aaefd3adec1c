#pragma once

#include <QLabel>
#include <QString>
#include <QValidator>
#include <QVariant>

#include <climits>
#include <cstdint>
#include <optional>

class QTextEdit;

// Limits what may be typed into a field: digits and the extra characters allowed, at most
// `maximumLength` UTF-16 units, a value of at most `maxValue`. As a validator it remembers the
// text it last accepted, which is what an edit started from.
class TextFieldFormatter : public QValidator {
    Q_OBJECT
public:
    explicit TextFieldFormatter(QObject* parent = nullptr);

    int32_t maximumLength = 2147483647;
    int32_t maxValue = 2147483647;
    std::optional<QString> allowedCharacterSet;

    // Whether the edit from `original` (selection starting at `originalSelectionStart`) to
    // `proposed` (selection starting at `proposedSelectionStart`) may stand; the refusal's text
    // (in the in-app language) goes to `error`.
    bool isPartialStringValid(const QString& proposed, qsizetype proposedSelectionStart, const QString& original,
                              qsizetype originalSelectionStart, QString* error) const;

    State validate(QString& input, int& pos) const override;
    // The field's text that the validator starts from (the text shown when it was attached).
    void setOriginalText(const QString& text) { m_accepted = text; }

signals:
    void refused(const QString& error) const;

private:
    mutable QString m_accepted;
};

// How a text field shows its model's value.
enum class ZQBaseTextFieldInputType : int { none = 0, int_ = 1, float_ = 2, float_2 = 3, percent = 4 };

// What the app's own text fields accept and hold (the field's model).
struct ZQBaseTextFieldModel {
    QString value;
    QString placeholderString;
    std::optional<bool> isEnabled;
    std::optional<int64_t> minLen = 0;
    int64_t maxLen = INT64_MAX;
    int64_t minValue = INT64_MIN;
    int64_t maxValue = INT64_MAX;
    bool onlyNumber = true;
    ZQBaseTextFieldInputType inputType = ZQBaseTextFieldInputType::none;
    // A suffix such as a unit sign: shown after the value, removed from typed text.
    QString specialChart;
    // An empty value is allowed for a number.
    bool isCanNull = false;
};

// Checks the whole typed text against the model: digits (and "." unless special characters are
// given, then those instead), and a value within the model's range. Never gives an error text.
class ZQBaseTextFormatter : public QValidator {
    Q_OBJECT
public:
    explicit ZQBaseTextFormatter(QObject* parent = nullptr);
    ZQBaseTextFieldModel model;

    bool isPartialStringValid(const QString& proposed) const;
    State validate(QString& input, int& pos) const override;
};

// Shows one value of a dictionary, and turns edited text back into a dictionary of that key.
class SKDictionaryFormatter {
public:
    SKDictionaryFormatter() = default;
    explicit SKDictionaryFormatter(const QString& key) : m_key(key) {}
    const std::optional<QString>& key() const { return m_key; }

    // The dictionary's value for the key; none for an object that is not a dictionary.
    std::optional<QString> stringForObjectValue(const QVariant& object) const;
    // A dictionary of one entry, from the key (the empty key when made without one) to the text.
    QVariantMap objectValueForString(const QString& text) const;

private:
    std::optional<QString> m_key;
};

// The hint label of a multi-line text view: one label per view, made on first request, laid at
// the top left inside the view's margins and following its width; clicks go through it to the
// view. Its owner hides it while the view holds text.
namespace ZQTextViewPlaceholder {
QLabel* placeholderLabel(QTextEdit* view);
QString zq_placeholderString(QTextEdit* view);
void setZq_placeholderString(QTextEdit* view, const QString& text);
void setZq_placeholderRichText(QTextEdit* view, const QString& html);
}  // namespace ZQTextViewPlaceholder
