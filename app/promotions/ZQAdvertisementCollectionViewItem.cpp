/*
 * Draws one promotion entry as an icon and a title on a rounded background and reports left
 * clicks. The owner sets the model and calls reloadData, which fills the texts and lets
 * updateState choose the colours and the picture; the pointer entering or leaving runs updateState
 * again with the other look. A picture that is not cached yet arrives later through a callback.
 */
#include "promotions/ZQAdvertisementCollectionViewItem.h"

#include "promotions/ZQAdvertisementConfig.h"
#include "promotions/ZQAdvertisementImage.h"
#include "promotions/ZQAdvertisementManager.h"
#include "tools/ZQColorText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

ZQAdvertisementCollectionViewItem::ZQAdvertisementCollectionViewItem(QWidget* parent) : QWidget(parent)
{
    setFixedSize(238, 32);
    setObjectName(kIdentifier);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentView"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setGeometry(rect());
    auto* layout = new QHBoxLayout(m_content);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(8);
    m_icon = new QLabel(m_content);
    m_icon->setFixedSize(24, 24);
    m_icon->setScaledContents(true);
    m_title = new QLabel(m_content);
    layout->addWidget(m_icon);
    layout->addWidget(m_title, 1);
    updateState(false);
}

void ZQAdvertisementCollectionViewItem::reloadData()
{
    m_title->setText(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(model ? model->name : std::nullopt));
    m_content->setToolTip(ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(model ? model->tooltip : std::nullopt));
    updateState(false);
}

void ZQAdvertisementCollectionViewItem::updateState(bool highlight)
{
    m_highlighted = highlight;
    const bool dark = ZQAdvertisementConfig::isDarkModel();
    const QColor title = highlight ? ZQColorText::zq_color(dark ? "#4E7EDB" : "#273C62") : ZQColorText::zq_color(dark ? "#C8C9CC" : "#42464D");
    const QColor background = highlight ? ZQColorText::zq_color(dark ? "#FFFFFF" : "#000000", 0.05f)
                                        : ZQColorText::zq_color(dark ? "#26282B" : "#FCFDFF");
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, title);
    m_title->setPalette(palette);
    // The selector matches the object name given in the constructor and keeps the rule off the
    // icon and title inside. HexArgb writes the alpha channel too, which a plain #RRGGBB name
    // would drop.
    m_content->setStyleSheet(QStringLiteral("#contentView { border-radius: 4px; background-color: %1; }")
                                 .arg(background.name(QColor::HexArgb)));

    const QString address =
        ZQAdvertisementModelTransition::transitionImagePathWithImage(model ? model->image : std::nullopt, highlight);
    const QUrl url(address, QUrl::StrictMode);
    std::optional<QUrl> picture;
    // An address without a scheme, such as a bare file name, counts as no picture, so the call
    // below starts no download.
    if (!address.isEmpty() && url.isValid() && !url.scheme().isEmpty())
        picture = url;
    // A download can end after this item is destroyed; the guarded pointer is null by then and the
    // delivery is skipped.
    QPointer<QLabel> icon(m_icon);
    const QImage image = ZQAdvertisementImage::imageWithURLWithUrl(picture, [icon](const QImage& delivered) {
        if (icon)
            icon->setPixmap(QPixmap::fromImage(delivered));
    });
    // On a cache hit the callback has already set this picture; on a miss this empties the icon
    // until the download delivers.
    m_icon->setPixmap(QPixmap::fromImage(image));
}

void ZQAdvertisementCollectionViewItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    updateState(true);
}

void ZQAdvertisementCollectionViewItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    updateState(false);
}

void ZQAdvertisementCollectionViewItem::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Dragging off the item before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
        clicked();
}
