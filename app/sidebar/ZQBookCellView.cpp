/*
 * Builds one bookmark row whose name field looks like a label until a rename starts. beginEditing
 * opens the field and raises m_editing, the field's focus report then queues showEditingLook, and
 * the several signals that an edit is over meet in controlTextDidEndEditing, which closes the
 * field and hands it to the owner's block. setHighlightedText fills the same field when part of
 * the name is to stand out.
 */
#include "sidebar/ZQBookCellView.h"

#include "theme/ComponentLibrary.h"
#include "tools/ZQAppearance.h"
#include "widgets/ZQAppFonts.h"

#include "platform/MainQueue.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

namespace {

void setTextColor(QWidget* view, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = view->palette();
    palette.setColor(role, color);
    view->setPalette(palette);
}

QColor themeColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

}  // namespace

ZQBookCellView::ZQBookCellView(QWidget* parent) : QWidget(parent)
{
    bookTitle = new QLabel(this);
    iconIv = new QLabel(this);
    inputBox = new ZQDesignPropertyTile(this);
    inputTF = new ZQTextField(inputBox);
    dateLabel = new QLabel(this);

    auto* boxLayout = new QHBoxLayout(inputBox);
    boxLayout->setContentsMargins(2, 0, 2, 0);
    boxLayout->addWidget(inputTF);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(0);
    text->addWidget(inputBox);
    text->addWidget(dateLabel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 8, 2);
    layout->setSpacing(4);
    layout->addWidget(iconIv);
    layout->addLayout(text, 1);
    layout->addWidget(bookTitle);
    iconIv->hide();

    bookTitle->hide();
    bookTitle->setFont(ZQAppFonts::SFProTextRegularFont(13));
    setTextColor(bookTitle, QPalette::WindowText,
                 ZQAppearance::namedColor(QStringLiteral("ZQTitleColor")).value_or(QColor(QStringLiteral("#252629"))));
    dateLabel->setFont(ZQAppFonts::SFProTextRegularFont(12));
    dateLabel->setContentsMargins(4, 0, 0, 0);  // under the name, not under its box
    setTextColor(dateLabel, QPalette::WindowText, QColor(QStringLiteral("#757780")));

    // Shown, not edited, until the pane starts a rename.
    inputTF->setFrame(false);
    inputTF->setReadOnly(true);
    inputTF->setFocusPolicy(Qt::NoFocus);
    setTextColor(inputTF, QPalette::Base, Qt::transparent);
    inputBox->borderWidth = 0;
    inputBox->cornerRadius = 4;

    // The handlers hold a guarded pointer, as the queued block below can run after the cell is
    // gone.
    const QPointer<ZQBookCellView> weak(this);
    inputTF->firstResponderHandler = [weak](bool became) {
        if (!became)
            return;
        // The edit can be over by the time this runs, so m_editing is asked then; otherwise a
        // closed field would get the editing border back.
        orlo::MainQueue::async([weak] {
            if (weak && weak->m_editing)
                weak->showEditingLook();
        });
    };
    // Return makes a line edit emit returnPressed and then editingFinished, and losing the focus
    // can report the end once more; only the first call finds m_editing set.
    connect(inputTF, &QLineEdit::returnPressed, this, [this] { controlTextDidEndEditing(inputTF); });
    connect(inputTF, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(inputTF); });
    inputTF->focusOutHandler = [weak] {
        if (weak)
            weak->controlTextDidEndEditing(weak->inputTF);
    };
}

void ZQBookCellView::beginEditing()
{
    m_editing = true;
    inputTF->setReadOnly(false);
    inputTF->setFocusPolicy(Qt::StrongFocus);
    inputTF->setFocus(Qt::OtherFocusReason);
    inputTF->selectAll();
}

void ZQBookCellView::showEditingLook()
{
    inputBox->borderWidth = 1;
    inputBox->borderColor = themeColor("colorPrimary/border1");
    inputBox->fillColor = themeColor("colorFill/hight");
    inputBox->update();
    // The box's fill shows through the field.
    setTextColor(inputTF, QPalette::Base, Qt::transparent);
}

void ZQBookCellView::controlTextDidEndEditing(QObject* field)
{
    if (field != inputTF.data() || !m_editing)
        return;
    // Cleared before the rest, so that a focus change set off by the steps below or by the owner's
    // block returns at the check above instead of running the block again.
    m_editing = false;
    inputTF->setReadOnly(true);
    inputTF->setFocusPolicy(Qt::NoFocus);
    inputBox->borderWidth = 0;
    inputBox->fillColor = Qt::transparent;
    inputBox->update();
    if (textFieldDidEndEditingCallback)
        textFieldDidEndEditingCallback(inputTF);
}

void ZQBookCellView::setHighlightedText(const QString& text, int start, int length, const QColor& color)
{
    inputTF->setText(text);
    if (start < 0 || length <= 0)
        return;
    // A line edit takes character formats only as input-method attributes, relative to the cursor
    // and only while it is editable.
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(color);
    const bool readOnly = inputTF->isReadOnly();
    inputTF->setReadOnly(false);
    // setText leaves the cursor at the end, so the start counts back from there: for "Chapter 12"
    // with a match at 8 of length 2, the cursor is at 10 and the start becomes -2.
    const QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::TextFormat, start - inputTF->cursorPosition(), length, format}};
    // Neither preedit nor commit text is given, so the name stays and only its look changes.
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(inputTF, &event);
    inputTF->setReadOnly(readOnly);
}
