#include "widgets/ZQSecureTextField.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {

// Where each character the user sees ends, in UTF-16 units.
QList<int> characterEnds(const QString& text)
{
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        if (finder.position() > 0)
            ends << int(finder.position());
    return ends;
}

int characterStart(const QList<int>& ends, int index)
{
    return index <= 0 ? 0 : ends.at(index - 1);
}

}  // namespace

ZQSecureTextField::ZQSecureTextField(QWidget* parent) : ComponentSecureTextField(parent)
{
    // First among the receivers, so the owner's reads see the new text.
    connect(this, &QLineEdit::textEdited, this, &ZQSecureTextField::takeEdit);
}

void ZQSecureTextField::setStringValue(const QString& value, int caret)
{
    actualText = value;
    applyDisplayRule(caret < 0 ? int(value.size()) : caret);
}

int ZQSecureTextField::stringCursorPosition() const
{
    if (_isVisible)
        return cursorPosition();
    const QList<int> ends = characterEnds(actualText);
    return characterStart(ends, qMin(cursorPosition(), int(ends.size())));
}

void ZQSecureTextField::takeEdit(const QString& line)
{
    if (_isVisible) {
        actualText = line;
        return;
    }
    // The line was one stand-in per character; an edit replaced a run of them with what was
    // typed or pasted, or removed a run, leaving the caret where it was.
    const QList<int> ends = characterEnds(actualText);
    const int count = int(ends.size());
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) != QChar(kStandIn)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    int kept = 0, keptAfter = 0;  // the stand-ins left before and after the edit
    QString inserted;
    if (first < 0) {
        kept = qMin(cursorPosition(), int(line.size()));
        keptAfter = int(line.size()) - kept;
    } else {
        kept = int(first);
        keptAfter = int(line.size() - last - 1);
        inserted = line.mid(first, last - first + 1);
        inserted.remove(QChar(kStandIn));
    }
    kept = qMin(kept, count);
    keptAfter = qMin(keptAfter, count - kept);
    const int head = characterStart(ends, kept);
    const int tail = characterStart(ends, count - keptAfter);
    actualText = actualText.left(head) + inserted + actualText.mid(tail);
    applyDisplayRule(head + int(inserted.size()));
}

void ZQSecureTextField::applyDisplayRule(int caret)
{
    if (_isVisible) {
        setEchoMode(QLineEdit::Normal);
        setText(actualText);
        setCursorPosition(caret);
        return;
    }
    setEchoMode(QLineEdit::Password);
    const QList<int> ends = characterEnds(actualText);
    int index = 0;
    while (index < ends.size() && characterStart(ends, index) < caret)
        ++index;
    setText(QString(ends.size(), QChar(kStandIn)));
    setCursorPosition(index);
}
