/*
 * Checks what is typed into fields, converts between a dictionary and one of its values, and gives
 * text views a hint label. One validator judges the newly typed part against the text it last
 * accepted, so its verdict depends on earlier calls; the other looks at the whole text and its
 * model. The hint label is found again by its object name and kept in place by an event filter
 * that lives as long as the label.
 */
#include "tools/extensions/ZQTextFormatters.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QEvent>

#include <climits>
#include <QRegularExpression>
#include <QTextEdit>

TextFieldFormatter::TextFieldFormatter(QObject* parent) : QValidator(parent) {}

bool TextFieldFormatter::isPartialStringValid(const QString& proposed, qsizetype proposedSelectionStart,
                                              const QString& original, qsizetype originalSelectionStart,
                                              QString* error) const
{
    Q_UNUSED(original);
    const QString accepted = QStringLiteral("0123456789") + allowedCharacterSet.value_or(QString());
    // The typed part runs from where the edit began to the new caret: "12" with caret 2 becoming
    // "12a" with caret 3 gives "a". A deletion gives an empty part, so only length and value are
    // checked then.
    const QString typed = proposedSelectionStart > originalSelectionStart
                              ? proposed.mid(originalSelectionStart, proposedSelectionStart - originalSelectionStart)
                              : QString();
    auto refuse = [&](const char* key) {
        if (error)
            *error = appLocalizedString(QString::fromLatin1(key));
        return false;
    };
    for (QChar c : typed)
        if (!accepted.contains(c))
            return refuse("Only letters and numbers can be entered");
    if (proposed.size() > maximumLength)
        return refuse("Exceeds the character limit");
    // Read as the C library reads a number: leading spaces, a sign, the leading digits.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?[0-9]+)"));
    // Text after the leading digits is ignored, so "12ab" counts as 12, and text with no leading
    // number counts as 0.
    const QRegularExpressionMatch match = leadingNumber.match(proposed);
    qlonglong value = 0;
    if (match.hasMatch()) {
        bool ok = false;
        value = match.captured(1).toLongLong(&ok);
        // The pattern has already ensured a well-formed number, so a failure here means overflow;
        // it is pinned to the nearest limit so that a huge number still exceeds the maximum.
        if (!ok)
            value = match.captured(1).startsWith(QLatin1Char('-')) ? LLONG_MIN : LLONG_MAX;
    }
    if (value > maxValue)
        return refuse("Exceeds the maximum value");
    if (error)
        error->clear();
    return true;
}

QValidator::State TextFieldFormatter::validate(QString& input, int& pos) const
{
    // The typed text is what lies between the part both texts begin with and the caret.
    qsizetype common = 0;
    // With "15" accepted and "125" now shown with the caret at 2, the common part is "1" and the
    // typed part is "2".
    while (common < input.size() && common < m_accepted.size() && input[common] == m_accepted[common])
        ++common;
    QString error;
    // The larger of caret and common length keeps the typed part from having a negative length
    // when the caret stands inside the common part.
    const bool valid = isPartialStringValid(input, std::max<qsizetype>(pos, common), m_accepted, common, &error);
    if (!valid) {
        emit refused(error);
        return Invalid;
    }
    // Stored only after acceptance, so a refused edit leaves the starting point for the next one
    // unchanged.
    m_accepted = input;
    return Acceptable;
}

ZQBaseTextFormatter::ZQBaseTextFormatter(QObject* parent) : QValidator(parent) {}

bool ZQBaseTextFormatter::isPartialStringValid(const QString& proposed) const
{
    // Empty text passes before the range is looked at, even if 0 lies outside it.
    if (proposed.isEmpty() || !model.onlyNumber)
        return true;
    // The special characters are escaped: a "]" or "\" among them must not end or break the class.
    const QString allowed = model.specialChart.isEmpty() ? QStringLiteral("0123456789.")
                                                         : QStringLiteral("0123456789") +
                                                               QRegularExpression::escape(model.specialChart);
    // Anchored, so one foreign character anywhere refuses the whole text.
    const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[%1]*").arg(allowed)));
    if (!pattern.match(proposed).hasMatch())
        return false;
    QString rest = proposed;
    // The suffix is taken off before the number is read: with "%" as the suffix, "50%" is checked
    // as 50.
    if (!model.specialChart.isEmpty())
        rest.remove(model.specialChart);
    bool ok = false;
    qlonglong value = rest.toLongLong(&ok);
    if (!ok)
        value = 0;
    return value >= model.minValue && value <= model.maxValue;
}

QValidator::State ZQBaseTextFormatter::validate(QString& input, int&) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}

std::optional<QString> SKDictionaryFormatter::stringForObjectValue(const QVariant& object) const
{
    // Other types are refused rather than converted, even a QVariantHash.
    if (object.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = object.toMap();
    const auto it = map.constFind(m_key.value_or(QString()));
    if (it == map.constEnd())
        return std::nullopt;
    return it->toString();
}

QVariantMap SKDictionaryFormatter::objectValueForString(const QString& text) const
{
    return QVariantMap{{m_key.value_or(QString()), text}};
}

namespace ZQTextViewPlaceholder {

namespace {

const char* const kLabelName = "_placeholderLabelKey";

// Keeps the label at the top left inside the view's margins and as wide as the view allows.
class LabelFollower : public QObject {
public:
    // Being the label's child, the follower is deleted with it and its filter goes too.
    LabelFollower(QTextEdit* view, QLabel* label) : QObject(label), m_view(view), m_label(label)
    {
        view->installEventFilter(this);
        place();
    }
    void place()
    {
        // The text container's inset: the frame and the document's margin.
        const int inset = m_view->frameWidth() + int(m_view->document()->documentMargin());
        // With a frame of 1 and a margin of 4 the inset is 5, so a view 200 wide gets a label at
        // (7, 5), 190 wide and 40 high.
        m_label->setGeometry(inset + 2, inset, std::max(0, m_view->width() - 2 * inset), 40);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view && event->type() == QEvent::Resize)
            place();
        // Returning false lets the view handle its own resize.
        return false;
    }

private:
    QTextEdit* m_view;
    QLabel* m_label;
};

}  // namespace

QLabel* placeholderLabel(QTextEdit* view)
{
    // Direct children only, so the label of a text view nested inside this one is not taken for
    // its own.
    if (auto* label = view->findChild<QLabel*>(QString::fromLatin1(kLabelName), Qt::FindDirectChildrenOnly))
        return label;
    auto* label = new QLabel(view);
    label->setObjectName(QString::fromLatin1(kLabelName));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setForegroundRole(QPalette::PlaceholderText);
    new LabelFollower(view, label);
    // A child added to a view already on screen stays hidden until it is shown.
    label->show();
    return label;
}

QString zq_placeholderString(QTextEdit* view)
{
    // Reading the text also creates the label if there is none yet.
    return placeholderLabel(view)->text();
}

void setZq_placeholderString(QTextEdit* view, const QString& text)
{
    QLabel* label = placeholderLabel(view);
    // Set on every call, since an earlier rich text would have left the label in that format;
    // "<b>" then shows literally.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setZq_placeholderRichText(QTextEdit* view, const QString& html)
{
    QLabel* label = placeholderLabel(view);
    label->setTextFormat(Qt::RichText);
    label->setText(html);
}

}  // namespace ZQTextViewPlaceholder
