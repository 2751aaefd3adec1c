/*
 * Shows six captioned, read-only values from the `info` map and makes the location clickable. The
 * owner sets `info` and then calls reloadData(), which fills the value labels, keeps the path in
 * m_filePathString and adds up m_viewHeight. The mouse handlers compare the pointer with the
 * location label and use that kept path, so a changed `info` reaches hover and click after the
 * next reloadData(). A click goes through the replaceable revealFile pointer.
 */
#include "security/ZQInfoAdvancedView.h"

#include "security/ZQInfoViewStyle.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMouseEvent>
#include <QUrl>

#include <algorithm>

namespace {

// The desktop's file manager over its D-Bus interface, with the file selected; the folder
// opens when no file manager answers.
void revealInFileManager(const QString& path)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, so the single path is wrapped in a
    // list and the id is left empty. The types and order of these two arguments form the D-Bus
    // signature.
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    if (!QDBusConnection::sessionBus().isConnected() || !QDBusConnection::sessionBus().send(call))
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

}  // namespace

void (*ZQInfoAdvancedView::revealFile)(const QString& path) = revealInFileManager;

ZQInfoAdvancedView::ZQInfoAdvancedView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQInfoAdvancedView"));
    setMouseTracking(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    for (int row = 0; row < 6; ++row) {
        titleLabel[row] = new QLabel(this);
        titleValueLabel[row] = new QLabel(this);
        titleValueLabel[row]->setWordWrap(true);
        titleValueLabel[row]->setMouseTracking(true);
        // Pointer events pass through the value labels to this view, whose handlers do the hit
        // test in its own coordinates.
        titleValueLabel[row]->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->addWidget(titleLabel[row], row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(titleValueLabel[row], row, 1);
    }
    grid->setColumnMinimumWidth(0, 100);
    grid->setColumnStretch(1, 1);
    // Row 6 holds nothing and takes the spare height, which keeps the six real rows at the top.
    grid->setRowStretch(6, 1);
    setupLabels();
}

QString ZQInfoAdvancedView::fileSizeString(qint64 bytes)
{
    // The value counts KB from here on, so 1024 means one MB and 1024 * 1024 one GB, and the
    // larger limit has to be tested first. 512 bytes give 0.50 KB; 5242880 bytes are 5120 KB and
    // give 5.00 MB.
    double value = double(bytes) / 1024;
    QString unit = QStringLiteral("KB");
    if (value >= 1024 * 1024) {
        value /= 1024 * 1024;
        unit = QStringLiteral("GB");
    } else if (value >= 1024) {
        value /= 1024;
        unit = QStringLiteral("MB");
    }
    return localNumberText(value, 2) + QLatin1Char(' ') + unit;
}

void ZQInfoAdvancedView::setupLabels()
{
    // The order fixes the row numbers: reloadData() fills the values by the same indexes.
    static const char* const kCaptions[6] = {"Producer", "PDF Version", "Location", "File Size", "Page Size",
                                             "Page Count"};
    for (int row = 0; row < 6; ++row) {
        titleLabel[row]->setText(appLocalizedString(QString::fromLatin1(kCaptions[row])));
        ZQInfoViewStyle::styleLabel(titleLabel[row]);
        ZQInfoViewStyle::styleLabel(titleValueLabel[row]);
    }
}

void ZQInfoAdvancedView::reloadData()
{
    // Without `info`, or without the key, this yields an invalid QVariant, which passes neither
    // type check below and leaves the value blank.
    const auto entry = [this](const char* key) { return info ? info->value(QString::fromLatin1(key)) : QVariant(); };
    const auto text = [&](const char* key) {
        const QVariant value = entry(key);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    // Checks the stored type and not whether it converts, so a number held as a string shows as
    // blank.
    const auto isNumber = [](const QVariant& value) {
        switch (value.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    titleValueLabel[0]->setText(text("Producer"));
    titleValueLabel[1]->setText(text("Version"));
    m_filePathString = text("ZQInfoFilePathKey");
    titleValueLabel[2]->setTextFormat(Qt::PlainText);
    titleValueLabel[2]->setText(m_filePathString);
    const QVariant size = entry("FileSize");
    titleValueLabel[3]->setText(isNumber(size) ? fileSizeString(size.toLongLong()) : QString());
    titleValueLabel[4]->setText(text("PageSize"));
    const QVariant pages = entry("PageCount");
    titleValueLabel[5]->setText(isNumber(pages) ? QString::number(pages.toInt()) : QString());
    // Starts at 80 and adds at least 32 for each value, so six short values give 80 + 6 * 32 =
    // 272. The text is measured in each label's own font, wrapped at 288.
    m_viewHeight = 80;
    for (QLabel* value : titleValueLabel) {
        const QFontMetrics metrics(value->font());
        const QRect bounds = metrics.boundingRect(QRect(0, 0, 288, 100), Qt::TextWordWrap, value->text());
        m_viewHeight += std::max(32, bounds.height());
    }
}

double ZQInfoAdvancedView::preferredHeight() const
{
    // Reads `info` directly and not the labels, so it can be asked before reloadData().
    const QVariant name = info ? info->value(QStringLiteral("FileName")) : QVariant();
    if (name.typeId() != QMetaType::QString)
        return 180;
    return ZQInfoViewStyle::textHeight(name.toString(), 300) + 200;
}

bool ZQInfoAdvancedView::overLocation(const QPoint& point) const
{
    return titleValueLabel[2]->geometry().contains(point);
}

void ZQInfoAdvancedView::setLocationHovered(bool hovered)
{
    QLabel* location = titleValueLabel[2];
    QFont font = location->font();
    font.setUnderline(hovered && !m_filePathString.isEmpty());
    location->setFont(font);
    location->setCursor(hovered && !m_filePathString.isEmpty() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ZQInfoAdvancedView::mouseMoveEvent(QMouseEvent* event)
{
    setLocationHovered(overLocation(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ZQInfoAdvancedView::leaveEvent(QEvent* event)
{
    // Moves outside the view do not arrive here, so the underline has to be taken off on leaving.
    setLocationHovered(false);
    QWidget::leaveEvent(event);
}

void ZQInfoAdvancedView::mouseReleaseEvent(QMouseEvent* event)
{
    if (overLocation(event->position().toPoint()) && !m_filePathString.isEmpty() && revealFile)
        revealFile(m_filePathString);
    QWidget::mouseReleaseEvent(event);
}
