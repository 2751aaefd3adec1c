/*
 * Asks for the password of a locked document and passes it to the view. The constructor builds the
 * widgets and connections, then viewDidLoad fills in texts and colours. The end of editing leads
 * to one unlock attempt, whose failure shows the error line, and the next change of the text hides
 * it again. The view is held weakly, so an attempt after its destruction does nothing.
 */
#include "editors/TPDFUnlockViewController.h"

#include "view/TPDFView.h"

#include <QCoreApplication>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QString text(const char* key) { return QCoreApplication::translate("TPDFUnlockViewController", key); }

// A padlock; the picture is ours to choose.
QPixmap lockPicture(const QColor& colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 6));
    // Qt counts angles in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse.
    // Its middle lies at y = 6 + 34 / 2 = 23, where the two side lines take over at x = 18 and x =
    // 46.
    painter.drawArc(QRectF(18, 6, 28, 34), 0, 180 * 16);
    painter.drawLine(QPointF(18, 23), QPointF(18, 30));
    painter.drawLine(QPointF(46, 23), QPointF(46, 30));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Drawn last, so that the body, whose top is at y = 28, covers the ends of the lines at y =
    // 30.
    painter.drawRoundedRect(QRectF(10, 28, 44, 32), 5, 5);
    return pixmap;
}

}  // namespace

CSecureTextField::CSecureTextField(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    connect(this, &QLineEdit::returnPressed, this, &CSecureTextField::didEndEditing);
}

void CSecureTextField::focusOutEvent(QFocusEvent* event)
{
    // The base class handles the event first, so the field's own focus state is up to date when
    // the listeners run.
    QLineEdit::focusOutEvent(event);
    emit didEndEditing();
}

TPDFUnlockViewController::TPDFUnlockViewController(TPDFView* pdfView) : QWidget(pdfView), m_editView(pdfView)
{
    m_backBox = new QFrame(this);
    m_imageView = new QLabel(m_backBox);
    m_unlockLabel = new QLabel(m_backBox);
    m_unlockTextField = new CSecureTextField(m_backBox);
    m_errorLabel = new QLabel(m_backBox);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_backBox);
    auto* layout = new QVBoxLayout(m_backBox);
    layout->addStretch(1);
    layout->addWidget(m_imageView, 0, Qt::AlignHCenter);
    // The lines wrap, centred, rather than being cut off in a narrow view; the field narrows
    // with the view and is centred in it.
    for (QLabel* label : {m_unlockLabel, m_errorLabel}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    layout->addWidget(m_unlockLabel);
    m_unlockTextField->setMaximumWidth(240);
    m_unlockTextField->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The large stretch gives the field nearly all the width until it reaches its maximum of 240;
    // the rest is then shared equally. In a row 400 wide that leaves about 80 on either side,
    // spacing aside.
    row->addWidget(m_unlockTextField, 1000);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addWidget(m_errorLabel);
    layout->addStretch(1);
    connect(m_unlockTextField, &QLineEdit::textChanged, this, &TPDFUnlockViewController::controlTextDidChange);
    connect(m_unlockTextField, &CSecureTextField::didEndEditing, this, &TPDFUnlockViewController::controlTextDidEndEditing);
    // Comes last because it uses every widget made above.
    viewDidLoad();
}

void TPDFUnlockViewController::viewDidLoad()
{
    m_unlockLabel->setText(text("This PDF has password protect."));
    m_errorLabel->setText(text("The password is invalid !"));
    m_fill = m_editView ? m_editView->backgroundColor() : QColor();
    if (!m_fill.isValid())
        m_fill = Qt::white;
    const QColor rgb = m_fill.toRgb();
    // Each channel is turned round within 0 to 1, so a white fill gives black text. The text is
    // opaque whatever the fill's alpha.
    m_text = QColor::fromRgbF(1 - rgb.redF(), 1 - rgb.greenF(), 1 - rgb.blueF(), 1);
    m_imageView->setPixmap(lockPicture(m_text));
    // Without this the box would not paint the Window colour set below, and what lies behind it
    // would show through.
    m_backBox->setAutoFillBackground(true);
    QPalette box = m_backBox->palette();
    box.setColor(QPalette::Window, m_fill);
    m_backBox->setPalette(box);
    QPalette label = m_unlockLabel->palette();
    label.setColor(QPalette::WindowText, m_text);
    m_unlockLabel->setPalette(label);
    m_errorLabel->setPalette(label);
    // The style sheet first: setting one resets the palette that carries the colours.
    m_unlockTextField->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid rgb(48, 72, 191); border-radius: 3px; }"));
    QPalette field = m_unlockTextField->palette();
    field.setColor(QPalette::Text, m_text);
    field.setColor(QPalette::Base, m_fill);
    QColor placeholder = m_text;
    placeholder.setAlphaF(0.3);
    field.setColor(QPalette::PlaceholderText, placeholder);
    m_unlockTextField->setPalette(field);
    m_unlockTextField->setPlaceholderText(text("Password"));
    QFont font = m_unlockTextField->font();
    font.setPointSize(15);
    m_unlockTextField->setFont(font);
    m_errorLabel->hide();
}

void TPDFUnlockViewController::controlTextDidChange() { m_errorLabel->hide(); }

// Return and a loss of focus both end here, so one entry may be tried twice, and an empty field is
// tried like any other.
void TPDFUnlockViewController::controlTextDidEndEditing()
{
    if (!m_editView)
        return;
    const QString password = m_unlockTextField->text();
    // The unlock call may lead to this panel being deleted. The guarded pointer turns null in that
    // case, and the error label must not be touched then.
    QPointer<TPDFUnlockViewController> self(this);
    const bool unlocked = m_editView->unlockDocumentViewWithPassWord(password);
    if (!unlocked && self)
        m_errorLabel->show();
}

void TPDFUnlockViewController::wheelEvent(QWheelEvent* event)
{
    // Scrolling over the panel must not move the pages behind it.
    event->accept();
}
