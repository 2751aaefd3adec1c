#include "editors/TPDFEditorTextLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>
#include <memory>

namespace tpdf_editors {

qsizetype characterCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

TextOverflow overflowOfEdit(const QString& before, const QString& after, int maxLength)
{
    if (maxLength <= 0 || characterCount(after) <= maxLength)
        return {};
    // What the edit put in lies between the part both texts begin with and the part both end
    // with; neither edge may fall inside a surrogate pair.
    qsizetype start = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (start < shorter && before.at(start) == after.at(start))
        ++start;
    qsizetype tail = 0;
    while (tail < shorter - start && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (start > 0 && after.at(start - 1).isHighSurrogate())
        --start;
    qsizetype end = after.size() - tail;
    if (end > start && end < after.size() && after.at(end).isLowSurrogate())
        ++end;
    if (end <= start)
        return {};

    // Keep the most whole characters of the insertion that fit, cutting only at the grapheme
    // boundaries of the edited text.
    const qsizetype room = maxLength - characterCount(after.left(start)) - characterCount(after.mid(end));
    qsizetype keep = start;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, after);
    clusters.setPosition(start);
    for (qsizetype at = clusters.toNextBoundary(); at > start && at <= end; at = clusters.toNextBoundary()) {
        if (characterCount(after.mid(start, at - start)) > room)
            break;
        keep = at;
    }
    return keep == end ? TextOverflow{} : TextOverflow{keep, end};
}

namespace {

// QLineEdit hands its validator every change before it shows it; the validator remembers the
// last text it let through, which is what the change started from.
class LengthValidator : public QValidator {
public:
    LengthValidator(const QString& text, int maxLength, QObject* parent)
        : QValidator(parent), m_accepted(text), m_maxLength(maxLength)
    {
    }

    State validate(QString& input, int& position) const override
    {
        const TextOverflow cut = overflowOfEdit(m_accepted, input, m_maxLength);
        if (!cut.isEmpty()) {
            input.remove(cut.from, cut.to - cut.from);
            position = int(cut.from);
            // Nothing of the edit fits: refused whole, so the line edit keeps its undo step.
            if (input == m_accepted)
                return Invalid;
        }
        m_accepted = input;
        return Acceptable;
    }

private:
    mutable QString m_accepted;
    int m_maxLength;
};

}  // namespace

void limitLength(QLineEdit* editor, int maxLength)
{
    if (!editor || maxLength <= 0)
        return;
    editor->setValidator(new LengthValidator(editor->text(), maxLength, editor));
}

void limitLength(QPlainTextEdit* editor, int maxLength)
{
    if (!editor || maxLength <= 0)
        return;
    auto accepted = std::make_shared<QString>(editor->toPlainText());
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [editor, accepted, maxLength] {
        const QString now = editor->toPlainText();
        const TextOverflow cut = overflowOfEdit(*accepted, now, maxLength);
        if (!cut.isEmpty()) {
            // Positions in the document are those of its plain text: one for each block's end.
            QTextCursor cursor(editor->document());
            cursor.setPosition(int(cut.from));
            cursor.setPosition(int(cut.to), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            editor->setTextCursor(cursor);
        }
        *accepted = editor->toPlainText();
    });
}

}  // namespace tpdf_editors
