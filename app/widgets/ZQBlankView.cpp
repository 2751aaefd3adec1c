/*
 * Shows a centred image, two titles and an add button, and turns pointer and drag events into two
 * callbacks. Pointer events reach mouseActionCallBack through report(), coming from the image's
 * event filter, from presses and releases tested against the image's rectangle, or from a
 * transparent button made on demand. Drops are off until registerDragged() is called; then
 * acceptsDrag() decides on entry and draggedPaths() supplies the list handed over on release. A
 * plain upload progress dialog is laid out at the end.
 */
#include "ZQBlankView.h"

#include "ZQPopUpButtons.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont systemFont(QFont::Weight weight)
{
    QFont font;
    font.setPointSizeF(14);
    font.setWeight(weight);
    return font;
}

void setTextColor(QLabel* label, const QColor& color)
{
    // WindowText is the palette role a QLabel draws its text with; the rest of the palette is
    // kept.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace

ZQBlankView::ZQBlankView(QWidget* parent)
    : QWidget(parent), m_titleLabel(new QLabel(this)), m_secondTitleLabel(new QLabel(this)),
      m_imageView(new QLabel(this)), m_addButton(new QPushButton(this))
{
    auto* column = new QVBoxLayout(this);
    // Equal stretches above and below keep the group in the middle of the height.
    column->addStretch(1);
    column->addWidget(m_imageView, 0, Qt::AlignHCenter);
    column->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    column->addWidget(m_secondTitleLabel, 0, Qt::AlignHCenter);
    column->addWidget(m_addButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_imageView->setMinimumSize(64, 64);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(systemFont(QFont::DemiBold));
    setTextColor(m_titleLabel, ZQNamedColor(QStringLiteral("ZQColor_Layout_H1"), QStringLiteral("#42464D")));
    m_secondTitleLabel->setFont(systemFont(QFont::Normal));
    setTextColor(m_secondTitleLabel, ZQNamedColor(QStringLiteral("ZQColor_Layout_H2"), QStringLiteral("#757780")));
    m_titleLabel->clear();
    m_secondTitleLabel->clear();
    // The image's tracking area: entry and exit, always active.
    m_imageView->setAttribute(Qt::WA_Hover);
    // Lets this view see the label's enter, leave, move and resize events without a QLabel
    // subclass.
    m_imageView->installEventFilter(this);
}

// The view is only remembered, not reparented or laid out here. A null view leaves the button
// where it was.
void ZQBlankView::setCustomView(QWidget* view)
{
    m_customView = view;
    // setParent hides a widget, so the button has to be shown again.
    if (view)
        button()->setParent(view), button()->show();
}

// Made on the first call, so m_button stays null, and the geometry code skips it, until someone
// asks for the button.
QPushButton* ZQBlankView::button()
{
    if (!m_button) {
        m_button = new QPushButton(QString(), this);
        m_button->setFlat(true);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        connect(m_button, &QPushButton::clicked, this, [this] { buttonDidClick(); });
    }
    return m_button;
}

void ZQBlankView::buttonDidClick()
{
    report(ZQBlankViewMouseEventType::down);
}

void ZQBlankView::registerDragged()
{
    setAcceptDrops(true);
}

void ZQBlankView::report(ZQBlankViewMouseEventType type)
{
    if (mouseActionCallBack)
        mouseActionCallBack(type);
}

QStringList ZQBlankView::draggedPaths(const QMimeData* data)
{
    QStringList paths;
    // Remote URLs are left out, so the list can be shorter than the data's URLs, or empty.
    for (const QUrl& url : data->urls())
        if (url.isValid() && url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

bool ZQBlankView::acceptsDrag(const QMimeData* data) const
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return false;
    // Goes by the last extension of the name alone: "Report.PDF" gives "pdf" and passes by
    // default, "a.tar.gz" gives "gz" and does not. Entries in allowedFileTypes must be lower case
    // to match.
    for (const QUrl& url : urls)
        if (!allowedFileTypes.contains(QFileInfo(url.path()).suffix().toLower()))
            return false;
    return true;
}

void ZQBlankView::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData())) {
        // Set before a plain accept(), because acceptProposedAction() would put the source's
        // proposed action back.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ZQBlankView::dropEvent(QDropEvent* event)
{
    // Reached only after the enter accepted the drag.
    event->acceptProposedAction();
    if (dragSuccessBlock)
        dragSuccessBlock(draggedPaths(event->mimeData()));
}

void ZQBlankView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // The label's geometry is in this widget's coordinates, as is the event's position, so they
    // compare directly.
    if (m_imageView->geometry().contains(event->position().toPoint()))
        report(ZQBlankViewMouseEventType::down);
}

void ZQBlankView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Tested on its own at the release point: a press on the image that is let go outside it
    // reports down but no up.
    if (m_imageView->geometry().contains(event->position().toPoint()))
        report(ZQBlankViewMouseEventType::up);
}

bool ZQBlankView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imageView) {
        if (event->type() == QEvent::Enter)
            report(ZQBlankViewMouseEventType::entered);
        else if (event->type() == QEvent::Leave)
            report(ZQBlankViewMouseEventType::exited);
        else if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            if (m_button && m_button->parentWidget() == this)
                m_button->setGeometry(m_imageView->geometry());
    }
    // The event is only observed here; the base answer lets the label handle it as usual.
    return QWidget::eventFilter(watched, event);
}

void ZQBlankView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_button && m_button->parentWidget() == this)
        m_button->setGeometry(m_imageView->geometry());
}

// Texts and progress range are not set here; they are left to the code that shows the panel,
// through the accessors.
ZQUploadFilePanel::ZQUploadFilePanel(QWidget* parent)
    : QDialog(parent), m_cancelBtn(new QPushButton(this)), m_progressBar(new QProgressBar(this)),
      m_messageField(new QLabel(this)), m_leftFilesField(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_messageField);
    column->addWidget(m_progressBar);
    column->addWidget(m_leftFilesField);
    column->addWidget(m_cancelBtn, 0, Qt::AlignRight);
}
