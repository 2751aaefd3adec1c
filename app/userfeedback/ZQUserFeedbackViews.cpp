/*
 * Builds the parts of the feedback form: e-mail field, question type, description, list header,
 * help pop-up and attachment list. The parts make no decision about the input themselves: the
 * owner calls `showError` on a field it rejects, and the error tip goes away at the next edit.
 * Clicks, hovering and drops are handed to the owner through callbacks that may be left unset. The
 * attachment list draws what `datas` holds, so the owner must call `reloadList` after each change
 * to it.
 */
#include "userfeedback/ZQUserFeedbackViews.h"

#include "shell/AppLocalizedString.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQCustomTextFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kTipColor(0xFA, 0x1E, 0x5D);
const QColor kFocusColor(0x17, 0x70, 0xF4);
// Alpha 51 of 255 makes the black 20 % opaque.
const QColor kIdleFrame(0, 0, 0, 51);

QLabel* makeTip(QWidget* parent)
{
    auto* tip = new QLabel(parent);
    QFont font = tip->font();
    font.setPointSizeF(8.5);
    tip->setFont(font);
    tip->setStyleSheet(QStringLiteral("color: %1;").arg(kTipColor.name()));
    // A child hidden explicitly stays hidden when its parent is shown, so the tip appears only
    // once `showError` shows it.
    tip->hide();
    return tip;
}

QLabel* makeTitle(const QString& key, QWidget* parent)
{
    auto* title = new QLabel(parent);
    // Rich text is forced because the title carries the markup of the coloured asterisk.
    title->setTextFormat(Qt::RichText);
    title->setText(zqUserFbRequiredTitle(key));
    return title;
}

// Applies only to a QFrame whose object name is "box", so the caller must set that name. Without
// the name in the selector, labels and text views inside would get the border too, as they are
// QFrames as well. The idle frame at width 1 and radius 4 on white gives "border: 1px solid
// #33000000; border-radius: 4px; background: #ffffffff".
QString frameStyle(const QColor& border, qreal width, int radius, const QColor& fill)
{
    return QStringLiteral("QFrame#box { border: %1px solid %2; border-radius: %3px; background: %4; }")
        .arg(width)
        .arg(border.name(QColor::HexArgb))
        .arg(radius)
        .arg(fill.name(QColor::HexArgb));
}

}  // namespace

QString zqUserFbRequiredTitle(const QString& key)
{
    // The translation is escaped before the markup is added, so a "<" or "&" in it shows as a
    // character instead of being read as HTML.
    return appLocalizedString(key).toHtmlEscaped() + QStringLiteral("<span style=\"color:#FA1F5D\">*</span>");
}

// --- e-mail ---

ZQUserFbEmailItemView::ZQUserFbEmailItemView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    titleLabel = makeTitle(QStringLiteral("Your Email"), this);
    box = new QFrame(this);
    box->setObjectName(QStringLiteral("box"));
    auto* inside = new QHBoxLayout(box);
    inside->setContentsMargins(6, 2, 6, 2);
    textfiled = new ZQTextField(box);
    // The field's own frame is off because the surrounding box draws the border, whose colour
    // follows the focus.
    textfiled->setFrame(false);
    textfiled->setMaxLength(kMaxLength);
    textfiled->setPlaceholderText(appLocalizedString(QStringLiteral("Please enter your email address")));
    textfiled->setStyleSheet(QStringLiteral("background: transparent;"));
    inside->addWidget(textfiled);
    tipLabel = makeTip(this);
    column->addWidget(titleLabel);
    column->addWidget(box);
    column->addWidget(tipLabel);
    // Sets the style and the stored colour together; `setFill` needs a stored colour to read back.
    setFrameColor(kIdleFrame);
    textfiled->firstResponderHandler = [this](bool focused) { setFrameColor(focused ? kFocusColor : kIdleFrame); };
    textfiled->focusOutHandler = [this] { setFrameColor(kIdleFrame); };
    // Fires on changes made by code as well as on typing, so setting the text also removes an old
    // error.
    connect(textfiled, &QLineEdit::textChanged, tipLabel, &QLabel::hide);
}

// Keeps the colour in a dynamic property beside the style sheet, since both border and fill are
// rewritten each time and `setFill` has to know the current border.
void ZQUserFbEmailItemView::setFrameColor(const QColor& color)
{
    box->setProperty("frameColor", color);
    box->setStyleSheet(frameStyle(color, 1, 4, m_fill));
}

void ZQUserFbEmailItemView::setFill(const QColor& color)
{
    m_fill = color;
    // Reapplies the current border with the new fill, so a theme change while the field has focus
    // leaves its blue frame in place.
    setFrameColor(box->property("frameColor").value<QColor>());
}

void ZQUserFbEmailItemView::showError(const QString& message)
{
    textfiled->setFocus(Qt::OtherFocusReason);
    // Set by hand because a field that already has the focus gets no new focus event to colour its
    // frame.
    setFrameColor(kFocusColor);
    ZQViewFeedback::shake(box);
    tipLabel->setText(message);
    tipLabel->show();
}

// --- question type ---

const QStringList& ZQUserFbTypeItemView::typeKeys()
{
    // The order here is the order in the combo box, and the number of keys tells `setTypeText`
    // where the extra entry begins.
    static const QStringList keys{QStringLiteral("Feedback"), QStringLiteral("Report a Bug"),
                                  QStringLiteral("Propose a New Feature"), QStringLiteral("General Questions"),
                                  QStringLiteral("Other")};
    return keys;
}

ZQUserFbTypeItemView::ZQUserFbTypeItemView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    titleLabel = makeTitle(QStringLiteral("Question Type"), this);
    davBoBox = new QComboBox(this);
    for (const QString& key : typeKeys())
        davBoBox->addItem(appLocalizedString(key));
    column->addWidget(titleLabel);
    column->addWidget(davBoBox);
}

void ZQUserFbTypeItemView::setTypeText(const QString& text)
{
    // Looks for the exact shown text, so callers pass the translation, not the key. An extra entry
    // left by an earlier call is found as well, and the same text is not added twice.
    const int index = davBoBox->findText(text);
    if (index >= 0) {
        davBoBox->setCurrentIndex(index);
        return;
    }
    // An opener's own text is shown as it is, as an extra entry after the five.
    while (davBoBox->count() > typeKeys().size())
        davBoBox->removeItem(davBoBox->count() - 1);
    // At most one extra entry exists at a time. With the five standard ones, "Billing" lands at
    // index 5; a later "Sales" first removes it and then takes index 5 itself.
    davBoBox->addItem(text);
    davBoBox->setCurrentIndex(davBoBox->count() - 1);
}

// Turns the shown text back into its untranslated key, so the result does not vary with the
// language. This needs the entries to have been filled in the language now in use.
QString ZQUserFbTypeItemView::typeKey() const
{
    const QString shown = davBoBox->currentText();
    for (const QString& key : typeKeys())
        if (shown == appLocalizedString(key))
            return key;
    // No key matches an opener's own entry, so its text is returned unchanged.
    return shown;
}

// --- description ---

ZQUserFbDespItemView::ZQUserFbDespItemView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    titleLabel = makeTitle(QStringLiteral("Describe Question"), this);
    box = new QFrame(this);
    box->setObjectName(QStringLiteral("box"));
    box->setStyleSheet(frameStyle(QColor(0, 0, 0, 20), 0.5, 5, Qt::white));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(1, 1, 1, 1);
    textView = new QPlainTextEdit(box);
    textView->setFrameShape(QFrame::NoFrame);
    textView->setPlaceholderText(appLocalizedString(QStringLiteral("Please tell us the details so that we can help you faster")));
    textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; padding: 6px; }"));
    inside->addWidget(textView);
    tipLabel = makeTip(this);
    // The message is fixed here, which is why `showError` takes no text, unlike that of the e-mail
    // field.
    tipLabel->setText(appLocalizedString(QStringLiteral("Please fill in details")));
    column->addWidget(titleLabel);
    column->addWidget(box, 1);
    column->addWidget(tipLabel);
    connect(textView, &QPlainTextEdit::textChanged, tipLabel, &QLabel::hide);
    // Merely moving the cursor hides the tip too, before anything is typed.
    connect(textView, &QPlainTextEdit::cursorPositionChanged, tipLabel, &QLabel::hide);
}

void ZQUserFbDespItemView::showError()
{
    textView->setFocus(Qt::OtherFocusReason);
    ZQViewFeedback::shake(box);
    tipLabel->show();
}

// --- list header ---

ZQUserFbListHeaderItemView::ZQUserFbListHeaderItemView(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    checkButton = new QCheckBox(appLocalizedString(QStringLiteral("With the log file")), this);
    label = new QLabel(appLocalizedString(QStringLiteral("Add or delete documents")), this);
    helpButton = new ZQCoverButton(this);
    helpButton->setText(QStringLiteral("?"));
    helpButton->setFixedSize(20, 20);
    helpButton->setFlat(true);
    addButton = new QPushButton(QStringLiteral("+ ") + appLocalizedString(QStringLiteral("Add Files")), this);
    row->addWidget(checkButton);
    row->addSpacing(12);
    row->addWidget(label);
    row->addWidget(helpButton);
    row->addStretch();
    row->addWidget(addButton);
    // Reads `itemClick` at the time of the click, so the owner may set or replace it after
    // construction. Each connection holds its own copy of this lambda, which captures nothing but
    // `this`.
    auto report = [this](int value) {
        if (itemClick)
            itemClick(value);
    };
    // `clicked` reports user clicks only; `setChecked` from code stays silent. The callback gets
    // just the item's number, so the new state has to be read from `checkButton`.
    connect(checkButton, &QCheckBox::clicked, this, [report] { report(check); });
    connect(helpButton, &QPushButton::clicked, this, [report] { report(help); });
    connect(addButton, &QPushButton::clicked, this, [report] { report(add); });
    // Hands the button's hover actions to the owner; this view neither creates nor places the help
    // pop-up.
    helpButton->coverAction = [this](ZQCoverButton*, ZQCoverAction action) {
        if (helpHoverCallback)
            helpHoverCallback(action);
    };
}

// --- help pop-up ---

ZQUserFbHelpPopController::ZQUserFbHelpPopController(const QString& formatSting, bool isDrak, QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // The name limits the border to the pop-up itself, since its labels are QFrames too. In the
    // border colour #30000000 the first pair is the alpha: 0x30 is 48 of 255, about 19 %.
    setObjectName(QStringLiteral("helpPop"));
    const QColor dot = isDrak ? QColor(110, 109, 112) : QColor(Qt::black);
    setStyleSheet(QStringLiteral("QFrame#helpPop { background: %1; border: 1px solid #30000000; border-radius: 4px; }"
                                 " QLabel { color: %2; }")
                      .arg(isDrak ? QStringLiteral("#323232") : QStringLiteral("#ffffff"),
                           isDrak ? QStringLiteral("#ffffff") : QStringLiteral("#000000")));
    auto* column = new QVBoxLayout(this);
    // Adds one row with a 3 by 3 dot and a text that wraps at a width of 320 at most, and returns
    // the text label so that it can be kept in a member.
    auto bullet = [this, column, dot](const QString& text) {
        auto* row = new QHBoxLayout;
        auto* point = new QLabel(this);
        point->setFixedSize(3, 3);
        point->setStyleSheet(QStringLiteral("background: %1; border-radius: 1px;").arg(dot.name()));
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setMaximumWidth(320);
        row->addWidget(point, 0, Qt::AlignTop | Qt::AlignHCenter);
        row->addWidget(label, 1);
        column->addLayout(row);
        return label;
    };
    // The limits are only display text here; neither this pop-up nor the attachment list below
    // enforces them.
    tipLabel1 = bullet(appLocalizedString(QStringLiteral("Limit file size to 20M, upload up to 10 files")));
    tipLabel2 = bullet(appLocalizedString(QStringLiteral("Format:")) + formatSting);
}

// --- attachment list ---

ZQUserListItemView::ZQUserListItemView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tipBox = new QWidget(this);
    tipBox->setObjectName(QStringLiteral("tipBox"));
    tipBox->setFixedHeight(30);
    tipBox->setAttribute(Qt::WA_StyledBackground);
    auto* tipRow = new QHBoxLayout(tipBox);
    tipRow->setContentsMargins(8, 0, 8, 0);
    auto* tipIv = new QLabel(QStringLiteral("⚠"), tipBox);
    tipLabel = new QLabel(tipBox);
    tipRow->addWidget(tipIv);
    tipRow->addWidget(tipLabel, 1);
    tipBox->hide();
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Lets the shade that `paintEvent` draws on this widget show through behind the rows.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    rowsView = new QWidget(scroll);
    m_rowsLayout = new QVBoxLayout(rowsView);
    m_rowsLayout->setContentsMargins(4, 4, 4, 4);
    m_rowsLayout->setSpacing(0);
    // The stretch stays last and pushes the rows to the top; `reloadList` inserts each row in
    // front of it.
    m_rowsLayout->addStretch();
    scroll->setWidget(rowsView);
    column->addWidget(tipBox);
    column->addWidget(scroll, 1);
    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    connect(m_tipTimer, &QTimer::timeout, this, &ZQUserListItemView::hideTip);
    setTipColor(QColor(0xFE, 0xE4, 0xEC));
}

void ZQUserListItemView::setTipColor(const QColor& color)
{
    // `name()` without a format drops the alpha, so the bar is opaque whatever colour is passed.
    tipBox->setStyleSheet(QStringLiteral("QWidget#tipBox { background: %1; }").arg(color.name()));
}

void ZQUserListItemView::reloadList()
{
    // Deleting a widget also removes it from its layout. Only the stretch is left afterwards, so
    // inserting at index r puts the new rows in the order of `datas`.
    for (QWidget* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    for (int r = 0; r < datas.size(); ++r) {
        const ZQUserFbListModel& model = datas.at(r);
        auto* row = new QWidget(rowsView);
        row->setFixedHeight(24);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(6, 0, 6, 0);
        auto* name = new QLabel(model.fileName.value_or(QString()), row);
        name->setObjectName(QStringLiteral("fileNameLabel"));
        // A file name may contain markup characters; as plain text, "<b>a</b>.pdf" is shown
        // literally.
        name->setTextFormat(Qt::PlainText);
        auto* size = new QLabel(model.fileSizeString.value_or(QString()), row);
        size->setObjectName(QStringLiteral("fileSizeLabel"));
        auto* remove = new ZQCoverButton(row);
        remove->setObjectName(QStringLiteral("deleteButton"));
        remove->setText(QStringLiteral("✕"));
        remove->setFlat(true);
        remove->setFixedSize(20, 20);
        remove->setToolTip(appLocalizedString(QStringLiteral("Delete")));
        line->addWidget(name, 1);
        line->addWidget(size);
        line->addWidget(remove);
        // The row number is fixed when the row is built. If entry 0 of a, b, c were removed
        // without a reload, the button beside b would still report 1, which is then c.
        connect(remove, &QPushButton::clicked, this, [this, r] {
            if (itemClick)
                itemClick(r);
        });
        m_rowsLayout->insertWidget(r, row);
        m_rows.append(row);
    }
    // The shade depends on whether `datas` is empty, so the widget itself must be repainted as
    // well.
    update();
}

void ZQUserListItemView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (datas.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Alpha 13 of 255 is about 5 %. The half-pixel inset below puts the one-pixel outline on pixel
    // centres and keeps it inside the widget.
    const QColor shade(0, 0, 0, 13);
    painter.setPen(shade);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void ZQUserListItemView::showTip(const QString& message)
{
    tipLabel->setText(message);
    tipBox->show();
    // A second tip replaces the text; the bar still goes 2 s after the first.
    if (!m_tipTimer->isActive())
        m_tipTimer->start(kTipMilliseconds);
}

void ZQUserListItemView::hideTip()
{
    // Stopping the timer matters when the tip is hidden early: `showTip` starts it only while it
    // is inactive, so the next tip gets its full time.
    m_tipTimer->stop();
    tipBox->hide();
}

// Data that is null or carries no URLs is refused first, so the callback never receives either.
// Without a callback, anything with URLs passes.
bool ZQUserListItemView::validates(const QMimeData* data) const
{
    if (!data || !data->hasUrls())
        return false;
    return validateDropCallback ? validateDropCallback(data) : true;
}

void ZQUserListItemView::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag refused on entry gets no move or drop events in Qt, so this answer decides whether
    // the other two handlers run.
    if (validates(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZQUserListItemView::dragMoveEvent(QDragMoveEvent* event)
{
    if (validates(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZQUserListItemView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!validates(data)) {
        event->ignore();
        return;
    }
    // The callback has the last word and must add the files itself, as nothing here changes
    // `datas`. Without one, the drop counts as taken if its URL list is not empty.
    const bool taken = acceptDropCallback ? acceptDropCallback(data) : !data->urls().isEmpty();
    if (taken)
        event->acceptProposedAction();
    else
        event->ignore();
}
