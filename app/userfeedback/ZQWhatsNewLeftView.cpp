/*
 * Builds the page list of the what's-new window and keeps it in step with the selected page.
 * loadNibContentView makes the widgets that setup, updateUILanguage and updateUIThemeColor then
 * fill, so it has to run before them. New data, a theme change and a new selection end in
 * reloadData, which discards the rows and makes one per page. A press travels from a row's box
 * through selectAction to didSelectItem, which moves the isSelect flag between pages, rebuilds the
 * rows and then calls didSelectAction. Rows and view share the page objects, so both see the same
 * flag.
 */
#include "userfeedback/ZQWhatsNewLeftView.h"

#include "userfeedback/ZQGuideImages.h"
#include "userfeedback/ZQWhatsNewModel.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQColorText.h"
#include "tools/ZQTools.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQHoverViews.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using ZQColorText::zq_color;

namespace {

QFont tokenFont(const char* key)
{
    return ComponentLibrary::shared()->getFontFromKey(QString::fromLatin1(key));
}

// The header's face, or the system font of the same size where it is not installed.
QFont headerFont()
{
    // Only Ubuntu is made bold; the fallback keeps the system font's own weight.
    if (QFontDatabase::hasFamily(QStringLiteral("Ubuntu"))) {
        QFont font(QStringLiteral("Ubuntu"));
        font.setBold(true);
        font.setPixelSize(26);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(26);
    return font;
}

using ZQGuideLook::wrappedLabel;

void setTextColor(QLabel* label, const QColor& color)
{
    ZQGuideLook::setTextColor(label, color);
}

}  // namespace

ZQWhatsNewLeftCollectionItem::ZQWhatsNewLeftCollectionItem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQWhatsNewLeftCollectionItem"));
    box = new ZQBox(this);
    box->canHover = false;
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(box);
    backgroundView = new QWidget(box);
    // Lets the style sheet set in reloadData paint this widget's background. That sheet selects
    // the widget by the object name given next, so the two strings have to stay equal.
    backgroundView->setAttribute(Qt::WA_StyledBackground);
    backgroundView->setObjectName(QStringLiteral("ZQWhatsNewRowBackground"));
    auto* inBox = new QVBoxLayout(box);
    inBox->setContentsMargins(0, 0, 0, 4);
    inBox->addWidget(backgroundView);
    auto* row = new QHBoxLayout(backgroundView);
    row->setContentsMargins(16, 14, 16, 12);
    row->setSpacing(12);
    iconImageView = new QLabel(backgroundView);
    iconImageView->setFixedSize(24, 24);
    row->addWidget(iconImageView, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    titleLabel = new QLabel(backgroundView);
    column->addWidget(titleLabel);
    subTitleLabel = wrappedLabel(backgroundView);
    subTitleLabel2 = wrappedLabel(backgroundView);
    subTitleLabel3 = wrappedLabel(backgroundView);
    subPoint1 = new QLabel(QStringLiteral("•"), backgroundView);
    subPoint2 = new QLabel(QStringLiteral("•"), backgroundView);
    subPoint3 = new QLabel(QStringLiteral("•"), backgroundView);
    // The pairs follow the order of the features, because reloadData fills the texts by position.
    const std::pair<QLabel*, QLabel*> lines[] = {{subPoint1, subTitleLabel}, {subPoint2, subTitleLabel2}, {subPoint3, subTitleLabel3}};
    for (const auto& [point, text] : lines) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(point, 0, Qt::AlignTop);
        // In a row 400 wide, the margins (16 + 16), the icon (24) and the gap (12) leave 332 for
        // this column. The text takes 300 and the spacing 6, so 26 remain for the bullet.
        text->setFixedWidth(300);
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    column->addStretch();
    row->addLayout(column, 1);
    // Acts on the press and ignores the release. In the list, selectAction leads to a rebuild that
    // retires this very row while the call is still running, so the row must outlive the callback.
    box->downCallback = [self = QPointer<ZQWhatsNewLeftCollectionItem>(this)](bool pressed, ZQBox*, QMouseEvent*) {
        if (self && pressed && self->selectAction)
            self->selectAction();
    };
    updateViewColor();
}

void ZQWhatsNewLeftCollectionItem::updateViewColor()
{
    const bool dark = ZQAppearance::isDarkMode();
    setTextColor(titleLabel, zq_color(dark ? QStringLiteral("#F8F7FF") : QStringLiteral("#241266")));
    // data() turns the guarded pointer into a plain one, so that the braced list has a single
    // element type.
    for (QLabel* label : {subTitleLabel.data(), subTitleLabel2, subTitleLabel3, subPoint1, subPoint2, subPoint3})
        setTextColor(label, zq_color(dark ? QStringLiteral("#EEEAFF") : QStringLiteral("#241266")));
    titleLabel->setFont(tokenFont("mac/body-l-medium"));
}

void ZQWhatsNewLeftCollectionItem::reloadData()
{
    if (!model)
        return;
    if (model->isSelect) {
        // HexArgb keeps the tint's alpha in the style sheet as #AARRGGBB; the default form of
        // name() would drop it and the background would turn opaque.
        const QColor tint = zq_color(QStringLiteral("#CDB3FF"), 0.15f);
        ZQViewFeedback::setBorder(backgroundView, tint, 1, 4);
        backgroundView->setStyleSheet(QStringLiteral("QWidget#ZQWhatsNewRowBackground { background: %1; border-radius: 4px; }")
                                          .arg(tint.name(QColor::HexArgb)));
    } else {
        ZQViewFeedback::setBorder(backgroundView, Qt::transparent, 0, 0);
        backgroundView->setStyleSheet(QStringLiteral("QWidget#ZQWhatsNewRowBackground { background: transparent; }"));
    }
    titleLabel->setText(appLocalizedString(model->title));
    iconImageView->setPixmap(QPixmap::fromImage(ZQGuideImages::named(model->iconImageName)));
    // With two features the third text and its bullet are hidden and take no room in the layout;
    // with three, all the slots show.
    const bool twoLines = model->content.size() == 2;
    subTitleLabel3->setHidden(twoLines);
    subPoint3->setHidden(twoLines);
    const QFont body = tokenFont("mac/body-m-regular");
    QLabel* const texts[] = {subTitleLabel, subTitleLabel2, subTitleLabel3};
    // There are three slots, so a fourth feature would not be shown. The size test keeps at()
    // inside the list when a page has fewer.
    for (int i = 0; i < 3; ++i) {
        texts[i]->setFont(body);
        if (i < model->content.size())
            texts[i]->setText(appLocalizedString(model->content.at(i)));
    }
    for (QLabel* point : {subPoint1, subPoint2, subPoint3})
        point->setFont(body);
}

ZQWhatsNewLeftView::ZQWhatsNewLeftView(QWidget* parent) : BaseXibView(parent) {}

void ZQWhatsNewLeftView::loadNibContentView()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 40, 24, 32);
    column->setSpacing(4);
    titleLabel = new QLabel(content);
    titleSubLabel = new QLabel(content);
    column->addWidget(titleLabel);
    column->addWidget(titleSubLabel);
    column->addSpacing(20);
    scrollView = new QScrollArea(content);
    scrollView->setFrameShape(QFrame::NoFrame);
    // The list widget follows the size of the scroll area. The stretch added below stays last and
    // takes the spare height, which keeps the rows together at the top.
    scrollView->setWidgetResizable(true);
    collectionView = new QWidget;
    m_rows = new QVBoxLayout(collectionView);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch();
    scrollView->setWidget(collectionView);
    column->addWidget(scrollView, 1);
    column->addSpacing(16);
    tryItNowButton = new ComponentButton(content);
    // The size of its background pictures.
    tryItNowButton->setFixedSize(200, 40);
    column->addWidget(tryItNowButton, 0, Qt::AlignLeft);
    setContentView(content);
}

void ZQWhatsNewLeftView::setup()
{
    auto properties = std::make_shared<ComponentButtonProperty>(
        componentButtonType::primaryOnImage, ComponentSize::m, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Get Started")), std::nullopt, false, QString());
    properties->showRightIcon = true;
    properties->propertyInfo = std::make_shared<ButtonPropertyInfo>();
    properties->propertyInfo->rightIcon_nor = ZQGuideImages::named(QStringLiteral("WhatsNewArrowRight"));
    properties->propertyInfo->bgIcon_nor = ZQGuideImages::named(QStringLiteral("WhatsNewButtonBackground"));
    properties->propertyInfo->bgIcon_hov = ZQGuideImages::named(QStringLiteral("WhatsNewButtonBackground_hov"));
    properties->propertyInfo->bgIcon_press = ZQGuideImages::named(QStringLiteral("WhatsNewButtonBackground_press"));
    // The button needs its properties before updateUILanguage runs, since that method writes the
    // text through properties().
    tryItNowButton->setProperties(properties);
    tryItNowButton->setTarget(this, [this](ComponentButton*) { tryItNowButtonAction(); });
    titleLabel->setFont(headerFont());
    titleSubLabel->setFont(headerFont());
    collectionView->setAutoFillBackground(false);
    scrollView->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    // With both bars hidden the list can still be scrolled by the wheel.
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ZQWhatsNewLeftView::updateUILanguage()
{
    // The release the window presents; not a text of the language tables.
    titleLabel->setText(QStringLiteral("\U0001F389 ") + ZQTools::getAppVersion() + QLatin1Char(' '));
    titleSubLabel->setText(appLocalizedString(QStringLiteral("New Version!")));
    tryItNowButton->properties()->buttonText = appLocalizedString(QStringLiteral("Get Started"));
    tryItNowButton->reloadData();
}

void ZQWhatsNewLeftView::updateUIThemeColor()
{
    setTextColor(titleLabel, zq_color(QStringLiteral("#F04438")));
    setTextColor(titleSubLabel, zq_color(ZQAppearance::isDarkMode() ? QStringLiteral("#EEEAFF") : QStringLiteral("#241266")));
    // Rows pick their colours for the current mode while they are built, so a rebuild brings them
    // the new ones.
    reloadData();
}

// Leaves selectIndex as it is and takes the isSelect flags as the caller set them; the caller has
// to keep the two in agreement.
void ZQWhatsNewLeftView::setDatas(std::vector<std::shared_ptr<ZQWhatsNewModel>> datas)
{
    m_datas = std::move(datas);
    reloadData();
}

QList<ZQWhatsNewLeftCollectionItem*> ZQWhatsNewLeftView::items() const
{
    QList<ZQWhatsNewLeftCollectionItem*> rows;
    // The closing stretch is a layout entry without a widget, so the cast gives null and skips it.
    // Before the content is loaded the list is empty.
    for (int i = 0; m_rows && i < m_rows->count(); ++i)
        if (auto* row = qobject_cast<ZQWhatsNewLeftCollectionItem*>(m_rows->itemAt(i)->widget()))
            rows << row;
    return rows;
}

void ZQWhatsNewLeftView::reloadData()
{
    // Data may arrive before the content exists; it stays in m_datas and shows at the next reload.
    if (!m_rows)
        return;
    // Rows are made anew on every reload; each applies its page and colours as it is handed out.
    for (ZQWhatsNewLeftCollectionItem* row : items()) {
        // The loop runs over a list of its own, so taking rows out of the layout does not shift
        // it. Deletion waits for the event loop because a pressed row may be the caller, and
        // hiding keeps the old rows from showing among the new ones until then.
        m_rows->removeWidget(row);
        row->deleteLater();
        row->hide();
    }
    for (int i = 0; i < int(m_datas.size()); ++i) {
        auto* row = new ZQWhatsNewLeftCollectionItem(collectionView);
        row->model = m_datas[size_t(i)];
        row->reloadData();
        row->selectAction = [self = QPointer<ZQWhatsNewLeftView>(this), i] {
            if (self)
                self->didSelectItem(i);
        };
        row->updateViewColor();
        // Rounds up so that no part of a pixel is cut off: two one-line features give 0.1 + 24 +
        // 24 + 72 = 120.1, hence a row 121 high.
        row->setFixedSize(400, int(std::ceil(row->model->itemHeight())));
        // Inserting at i, rather than appending, keeps the rows in page order and ahead of the
        // stretch.
        m_rows->insertWidget(i, row);
    }
}

void ZQWhatsNewLeftView::didSelectItem(int index)
{
    // A press on the selected row ends here, without a rebuild or a callback.
    if (index == selectIndex || index < 0 || index >= int(m_datas.size()))
        return;
    // The old index can lie past the end after setDatas has brought a shorter list. Going from
    // page 0 to page 1 clears the flag of page 0, sets that of page 1 and stores 1.
    if (selectIndex >= 0 && selectIndex < int(m_datas.size()))
        m_datas[size_t(selectIndex)]->isSelect = false;
    m_datas[size_t(index)]->isSelect = true;
    selectIndex = index;
    reloadData();
    // Called last, so the listener finds the flags, selectIndex and rows already changed.
    if (didSelectAction)
        didSelectAction(index);
}

void ZQWhatsNewLeftView::tryItNowButtonAction()
{
    // window() is the top-level widget that holds this view, so the whole window closes and not
    // just the column.
    if (QWidget* shown = window())
        shown->close();
}
