/*
 * Builds the recent entries of the home screen as cards or rows, and the view shown when there are
 * none. The owner sets fileURL and delegate and calls reloadData(), which shows a file or a folder
 * by the source HistoryFilesManager holds at that moment. For a file the texts appear at once and
 * the picture follows from ZQFileThumbManager, so the callback checks that the item still exists
 * and still shows that entry. Presses and double clicks go to the delegate; selection comes back
 * through setSelected(), which redraws a card in full but a row only in its background and styles.
 */
#include "home/ZQHistoryFileItems.h"

#include "cards/ComponentCardFile.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "home/HistoryFile.h"
#include "home/HistoryFilesManager.h"
#include "home/ZQFileThumbManager.h"
#include "home/ZQHomeImages.h"
#include "navigation/ComponentEmpty.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

bool showsFolders()
{
    // Read anew at each call, so items already on screen change between file and folder only when
    // they are reloaded.
    return HistoryFilesManager::manager().homeSourceType == HistorySourceType::folder;
}

QColor tokenColor(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

void styleLabel(QLabel* label, const char* color, const char* font)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, tokenColor(color));
    label->setPalette(palette);
    label->setFont(ComponentLibrary::shared()->getFontFromKey(QString::fromLatin1(font)));
}

// The label shows the text, cut with an ellipsis where it is wider than the label.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setFullText(const QString& text)
    {
        // The full text is kept beside the shown one: a label that grows again needs the
        // characters an earlier cut removed.
        m_text = text;
        refit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        refit();
    }

private:
    void refit() { setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, std::max(0, width()))); }
    QString m_text;
};

}  // namespace

void ZQHistoryFileItem::setSelected(bool selected)
{
    m_selected = selected;
    // Runs even if the value is unchanged. For a card this means a full reloadData() with a new
    // picture request, for a row a new fill colour.
    selectionChanged();
}

void ZQHistoryFileItem::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && delegate)
        delegate->historyFileItemPressed(this, event->modifiers());
}

void ZQHistoryFileItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt's default handler for a double click calls mousePressEvent(), so the delegate hears
    // historyFileItemPressed for the second click too, just before the double click itself.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && delegate)
        delegate->historyFileItemDidDoubleClicked(this);
}

// --- thumbnail card ---

ZQHistoryFileThumbItem::ZQHistoryFileThumbItem(QWidget* parent) : ZQHistoryFileItem(parent)
{
    setObjectName(QStringLiteral("ZQHistoryFileThumbItem"));
    cardFileItem = new ComponentCardFile(this);
    // The item takes the clicks: selection and double clicks are the owner's.
    cardFileItem->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizeF ZQHistoryFileThumbItem::iconSizeFor(const QSize& picture)
{
    const qreal w = picture.width();
    const qreal h = picture.height();
    // A picture without a usable size gets the whole box, which also keeps the divisions below
    // from dividing by zero.
    if (!(w > 0) || !(h > 0))
        return {126, 168};
    // 0.75 is the box's own proportion, 126 / 168. A wider picture is bound by the width: 504 ×
    // 378 becomes 126 × 94.5. Others are bound by the height: 200 × 400 becomes 84 × 168, and 378
    // × 504 fills the box exactly.
    if (w / h > 0.75)
        return {126, 126 * h / w};
    return {168 * w / h, 168};
}

void ZQHistoryFileThumbItem::reloadData()
{
    // setSelected() can arrive before the entry does. Nothing is lost then, since the state is
    // read again at the next reload.
    if (!fileURL)
        return;
    const ComponentState state = isSelected() ? ComponentState::pressed : ComponentState::normal;
    if (showsFolders()) {
        cardFileItem->setToolTip(*fileURL);
        auto record = std::make_shared<ComponentCardFileProperty>(
            true, ComponentState::normal, homeImage(QStringLiteral("item_Folder"), QSizeF(126, 126)),
            QFileInfo(*fileURL).fileName(), std::nullopt, std::nullopt);
        record->state = state;
        record->propertyInfo->iconImageHeight = 126;
        record->propertyInfo->iconImageWidth = 126;
        record->propertyInfo->infoLabelHeight = 16;
        showCard(record);
        return;
    }
    const HistoryFile entry(*fileURL, QSizeF(126, 168));
    // The card drops the last extension, so "plan.v2.pdf" reads "plan.v2"; the list row shows
    // entry.name as it is. The icon starts as none and is filled in by the callback below.
    auto record = std::make_shared<ComponentCardFileProperty>(false, ComponentState::normal, std::nullopt,
                                                              QFileInfo(entry.name).completeBaseName(),
                                                              std::nullopt, std::nullopt);
    record->state = state;
    cardFileItem->setToolTip(QString());
    showCard(record);
    // The item may be deleted before the picture arrives; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<ZQHistoryFileThumbItem> self(this);
    const QString shown = *fileURL;
    // A document opened since the last start has no picture until its tab closes: it gets one now.
    ZQFileThumbManager::manager().saveThumbnailIfMissing(shown);
    // Asked for after the save, so on the store's serial queue the reading follows the drawing and
    // a picture just made is already found. The record captured here also marks this reload: a
    // later reloadData() gives the card a new record, and the answer to the earlier one is dropped
    // even for the same path.
    ZQFileThumbManager::manager().loadThumbnail(shown, [self, record, shown](std::optional<QImage> image) {
        // A card handed another entry since keeps that one's picture.
        if (!self || self->cardFileItem->properties() != record || self->fileURL != shown)
            return;
        record->icon = image;
        // Without a picture the record keeps its default icon size, and the card is still reloaded
        // below.
        if (image) {
            const QSizeF icon = iconSizeFor(image->size());
            record->propertyInfo->iconImageWidth = icon.width();
            record->propertyInfo->iconImageHeight = icon.height();
        }
        self->cardFileItem->reloadData();
    });
}

void ZQHistoryFileThumbItem::showCard(const std::shared_ptr<ComponentCardFileProperty>& record)
{
    cardFileItem->setProperties(record);
    // The card is loaded before the text is measured, because the cut depends on the font its
    // label has after loading. A cut title needs a second load; one that fits in 156 pixels (172
    // less 16) is done after the first.
    cardFileItem->reloadData();
    // A title wider than the card (172 wide) is cut in its middle, in the card's own font.
    const QString full = record->text.value_or(QString());
    const QString cut = cardFileItem->infoLabel->fontMetrics().elidedText(full, Qt::ElideMiddle,
                                                                         172 - 16);
    if (cut != full) {
        record->text = cut;
        cardFileItem->reloadData();
    }
}

void ZQHistoryFileThumbItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout holds the card, so it has to be stretched over the item by hand at each change of
    // size.
    cardFileItem->setGeometry(rect());
}

// --- list row ---

ZQHistoryFileListItem::ZQHistoryFileListItem(QWidget* parent) : ZQHistoryFileItem(parent)
{
    setObjectName(QStringLiteral("ZQHistoryFileListItem"));
    setMouseTracking(true);
    contendBox = new QWidget(this);
    contendBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    iconImage = new QLabel(this);
    iconImage->setFixedSize(48, 64);
    iconImage->setAlignment(Qt::AlignCenter);
    // The name and the folder path must be made as ElidedLabel: reloadData() casts these two back
    // without a check.
    nameLabel = new ElidedLabel(this);
    dateLabel = new QLabel(this);
    sizeLabel = new QLabel(this);
    sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    folderInfoLbl = new ElidedLabel(this);
    moreButton = new ComponentButton(this);
    moreButton->setFixedSize(28, 28);
    // The labels let the mouse through, so a click on them reaches the row and selects it. The
    // more button is left out of the list and takes its own clicks.
    for (QLabel* label : {iconImage, nameLabel, dateLabel, sizeLabel, folderInfoLbl})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Name and path take the room; date and size stand in columns of their own, so that the
    // rows line up.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(16);
    row->addWidget(iconImage);
    // The name and the path both stretch, but reloadData() shows one of them at a time, so the
    // visible one gets the free width.
    row->addWidget(nameLabel, 1);
    row->addWidget(folderInfoLbl, 1);
    dateLabel->setFixedWidth(140);
    sizeLabel->setFixedWidth(72);
    row->addWidget(dateLabel);
    row->addWidget(sizeLabel);
    row->addWidget(moreButton);
    // Comes last because it styles the labels and sets up the button made above.
    updateUI();
}

void ZQHistoryFileListItem::reloadData()
{
    if (!fileURL)
        return;
    // Hidden first and then shown by kind, so a row reused after a change of source keeps no label
    // of the other kind.
    for (QLabel* label : {folderInfoLbl, nameLabel, dateLabel, sizeLabel})
        label->hide();
    if (showsFolders()) {
        iconImage->setPixmap(QPixmap::fromImage(homeImage(QStringLiteral("item_Folder"), QSizeF(40, 40))));
        static_cast<ElidedLabel*>(folderInfoLbl)->setFullText(*fileURL);
        folderInfoLbl->show();
        return;
    }
    const HistoryFile entry(*fileURL, QSizeF(48, 64));
    // Cleared while the new picture is on its way; otherwise a reused row would show the previous
    // entry's page beside the new name.
    iconImage->clear();
    QPointer<ZQHistoryFileListItem> self(this);
    const QString shown = *fileURL;
    ZQFileThumbManager::manager().saveThumbnailIfMissing(shown);
    ZQFileThumbManager::manager().loadThumbnail(shown, [self, shown](std::optional<QImage> image) {
        // The path alone is compared here, as the row has no record like the card's. Two answers
        // for the same path may both be applied, and the later one stays.
        if (!self || self->fileURL != shown)
            return;
        if (image)
            self->iconImage->setPixmap(QPixmap::fromImage(
                image->scaled(QSize(48, 64), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        else
            self->iconImage->clear();
    });
    static_cast<ElidedLabel*>(nameLabel)->setFullText(entry.name);
    dateLabel->setText(entry.date);
    sizeLabel->setText(entry.size);
    for (QLabel* label : {nameLabel, dateLabel, sizeLabel})
        label->show();
}

void ZQHistoryFileListItem::updateUI()
{
    // The colours and fonts are looked up again at each call rather than kept, so calling this
    // after a change of appearance is enough to restyle the row.
    styleLabel(nameLabel, "colorText/1", "mac/body-m-regular");
    styleLabel(dateLabel, "colorText/3", "mac/body-s-regular");
    styleLabel(sizeLabel, "colorText/3", "mac/body-s-regular");
    styleLabel(folderInfoLbl, "colorText/1", "mac/body-m-regular");
    auto more = std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::s,
                                                          ComponentState::normal, false, true, false, false,
                                                          std::nullopt, std::nullopt, false, QString());
    more->propertyInfo->leftIcon_nor = homeImage(QStringLiteral("filelist_more"), QSizeF(16, 16));
    moreButton->setProperties(more);
    moreButton->reloadData();
    moreButton->setTarget(this, [this](ComponentButton*) {
        // The delegate is read when the button is clicked, so it may be set or changed after the
        // row is built.
        if (delegate)
            delegate->historyFileListItemDidClickedMore(this);
    });
}

void ZQHistoryFileListItem::updateBackground()
{
    // Selection wins over hovering, so moving the pointer across a selected row leaves its colour
    // as it is.
    if (isSelected())
        m_fill = tokenColor("colorPrimary/bg-opacity-dark");
    else if (isMouseEnter)
        m_fill = tokenColor("colorFill/hov-opacity");
    else
        m_fill = Qt::transparent;
    QWidget::update();
    updateUI();
}

QWidget* ZQHistoryFileListItem::anchorView()
{
    return moreButton;
}

void ZQHistoryFileListItem::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Moving on to the more button, a child, sends the row no leave event, so the hover colour
    // stays while the pointer is over the button.
    isMouseEnter = true;
    updateBackground();
}

void ZQHistoryFileListItem::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    isMouseEnter = false;
    updateBackground();
}

void ZQHistoryFileListItem::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), selectedRadius, selectedRadius);
    painter.fillPath(path, m_fill);
}

void ZQHistoryFileListItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendBox->setGeometry(rect());
}

// --- empty state ---

ZQHistoryEmptyView::ZQHistoryEmptyView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHistoryEmptyView"));
    emptyView = new ComponentEmpty(this);
    browseButton = new ComponentButton(this);
    updateEmpty();
}

void ZQHistoryEmptyView::updateEmpty()
{
    browseButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Browse")), std::nullopt, false, QString()));
    browseButton->configProperty(true);
    if (showsFolders()) {
        emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
            componentEmptyType::noFile, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            appLocalizedString(QStringLiteral("No recent folders")),
            appLocalizedString(QStringLiteral("No Browsing History")), 108));
        browseButton->show();
        // Folders show a button under the text, so the picture moves up by 24 to make room for it.
        emptyCenterY = -24;
    } else {
        emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
            componentEmptyType::add, ComponentState::normal, std::nullopt, std::nullopt, std::nullopt,
            appLocalizedString(QStringLiteral("No Recently Opened Files")),
            appLocalizedString(QStringLiteral("Click Open File or drag-and-drop file here to open them.")), 108));
        browseButton->hide();
        emptyCenterY = 0;
    }
    emptyView->reloadData();
    // Called directly because a new text or offset changes the placing without a change of size.
    // The null event tells the handler to skip the base class.
    resizeEvent(nullptr);
}

void ZQHistoryEmptyView::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int emptyHeight = 184;
    // For a height of 400 the top is (400 - 184) / 2 = 108, or 84 with the folders' offset of -24.
    // In a view too low for the picture the result turns negative and is held at 0, so the top
    // stays visible and the bottom is cut.
    const int top = int((height() - emptyHeight) / 2 + emptyCenterY);
    emptyView->setGeometry(0, std::max(0, top), width(), emptyHeight);
    // Rounded up so that a fractional width doesn't clip the title; 80 serves when the button
    // gives no width of its own.
    const int buttonWidth = browseButton->widthConstraint ? int(std::ceil(*browseButton->widthConstraint)) : 80;
    // QRect's bottom() is the last row inside, one less than top plus height: with a top of 84 it
    // is 267, and the button starts at 275.
    browseButton->setGeometry((width() - buttonWidth) / 2, emptyView->geometry().bottom() + 8, buttonWidth, 24);
}
