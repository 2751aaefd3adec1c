/*
 * Shows a list of fonts as rows that expand to reveal type, encoding and, for fonts that are not
 * embedded, the substitute. reloadData() builds a row for each model of the font manager, or shows
 * the empty view when there are none; it has to be called again when the list changes, as the view
 * does not watch the manager. Rows and manager share the models, so a click that flips isExpand is
 * still in force when the rows are rebuilt. The row then tells its delegate, the list view, to lay
 * itself out anew.
 */
#include "security/ZQInfoFontView.h"

#include "annotations/list/ZQAnnotationListImages.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentEmpty.h"
#include "security/ZQInfoFontManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor token(const char* key)
{
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key));
}

QString detailLine(const char* caption, const QString& value)
{
    // Both values go in with one arg() call, so a "%1" or "%2" inside the value is left as text
    // and not replaced.
    return QStringLiteral("\u00B7  %1:  %2").arg(appLocalizedString(QString::fromLatin1(caption)), value);
}

void colour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

ZQInfoFontItemView::ZQInfoFontItemView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQInfoFontItemView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    expandimage = new QLabel(this);
    expandimage->setFixedSize(16, 16);
    titleLabel = new QLabel(this);
    titleLabel->setTextFormat(Qt::RichText);
    head->addWidget(expandimage);
    head->addWidget(titleLabel, 1);
    layout->addLayout(head);
    ComponentLibrary* library = ComponentLibrary::shared();
    titleLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    for (QLabel** line : {&fontTypeLabel, &fontEncodingLabel, &substituteFontLabel}) {
        *line = new QLabel(this);
        (*line)->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
        (*line)->setContentsMargins(22, 0, 0, 0);
        layout->addWidget(*line);
    }
    footerDivider = new ComponentDivider(this);
    footerDivider->setFixedHeight(1);
    layout->addWidget(footerDivider);
    layout->addStretch();
}

// Gives the fixed height for the labels that refreshContent() makes visible: 32 for the head
// alone, 120 with type and encoding, 160 when the substitute line is added. A further detail line
// needs a change in both places.
int ZQInfoFontItemView::rowHeight(const ZQInfoFontModel* model)
{
    if (!model || !model->isExpand)
        return 32;
    return model->cFontSubsetInfo && model->cFontSubsetInfo->isEmmbeded ? 120 : 160;
}

void ZQInfoFontItemView::refreshContent()
{
    if (!fontModel)
        return;
    // A reference into the model, which the row's shared pointer keeps alive even when the manager
    // has dropped it.
    const std::optional<TPDFFontSubsetInfo>& info = fontModel->cFontSubsetInfo;
    const bool notEmbedded = info && !info->isEmmbeded;
    const bool expanded = fontModel->isExpand;
    const QString imageName = expanded ? QStringLiteral("annotationList_arrowDown") : QStringLiteral("annotationList_collapse");
    const std::optional<QImage> arrow = ZQAnnotationListImages::named(imageName);
    // QLabel holds either a pixmap or a text, and setting one removes the other. The fallback
    // triangle therefore has to be set after the pixmap.
    expandimage->setPixmap(arrow ? QPixmap::fromImage(*arrow) : QPixmap());
    if (!arrow)
        expandimage->setText(expanded ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8"));
    expandimage->setProperty("imageName", imageName);

    const QString name = info && !info->fontName.isEmpty() ? info->fontName : appLocalizedString(QStringLiteral("Unknown Font#"));
    const QString state = appLocalizedString(notEmbedded ? QStringLiteral("Not Embedded") : QStringLiteral("Embedded Font Subset"));
    // Name and state in one line, the state in the error colour when the font is not embedded.
    const QString nameColour = (notEmbedded ? token("colorText/3") : token("colorText/1")).name();
    const QString stateColour = (notEmbedded ? token("colorError/text") : token("colorText/1")).name();
    // The label shows rich text, so name and state are escaped: a font called "A<B" appears as
    // written and is not read as a tag. The single arg() call also keeps a "%3" in a name from
    // being replaced.
    titleLabel->setText(QStringLiteral("<span style=\"color:%1\">%2(</span><span style=\"color:%3\">%4</span>"
                                       "<span style=\"color:%1\">)</span>")
                            .arg(nameColour, name.toHtmlEscaped(), stateColour, state.toHtmlEscaped()));
    // The same title without markup or escaping, for example "Arial(Not Embedded)" with
    // untranslated texts.
    titleLabel->setProperty("plainText", QStringLiteral("%1(%2)").arg(name, state));

    const QColor detail = notEmbedded ? token("colorText/3") : token("colorText/1");
    const QString type = info && !info->fontType.isEmpty() ? info->fontType : appLocalizedString(QStringLiteral("Unknown Type"));
    const QString encoding =
        info && !info->fontEncoding.isEmpty() ? info->fontEncoding : appLocalizedString(QStringLiteral("No Encoding"));
    fontTypeLabel->setText(detailLine("Font Type", type));
    colour(fontTypeLabel, detail);
    fontEncodingLabel->setText(detailLine("Font Encoding", encoding));
    colour(fontEncodingLabel, detail);
    substituteFontLabel->setText(detailLine("Substitute Font", info ? info->fontTrueName : QString()));
    colour(substituteFontLabel, token("colorText/1"));
    fontTypeLabel->setVisible(expanded);
    fontEncodingLabel->setVisible(expanded);
    substituteFontLabel->setVisible(expanded && notEmbedded);
    footerDivider->setVisible(expanded);
    setFixedHeight(rowHeight(fontModel.get()));
}

void ZQInfoFontItemView::expandAction()
{
    if (!fontModel)
        return;
    // The flip is written to the shared model first, then the row takes its new height, and then
    // the delegate hears of it, because its layout pass reads that height.
    fontModel->isExpand = !fontModel->isExpand;
    refreshContent();
    if (delegate)
        delegate->zqInfoFontItemViewDidModelUpdated(this);
}

void ZQInfoFontItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // The head line expands and collapses the row.
    if (event->button() == Qt::LeftButton && event->position().y() < 32)
        expandAction();
    QWidget::mouseReleaseEvent(event);
}

ZQInfoFontView::ZQInfoFontView(QWidget* parent) : QWidget(parent), fontManager(std::make_shared<ZQInfoFontManager>())
{
    setObjectName(QStringLiteral("ZQInfoFontView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 24, 0);
    collectionView = new QScrollArea(this);
    collectionView->setFrameShape(QFrame::NoFrame);
    collectionView->setWidgetResizable(true);
    collectionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list = new QWidget;
    m_list->setAutoFillBackground(false);
    collectionView->viewport()->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 8);
    m_rows->setSpacing(16);
    // The stretch stays the last item; reloadData() inserts the rows before it, so a short list
    // sits at the top.
    m_rows->addStretch();
    collectionView->setWidget(m_list);
    emptyView = new ComponentEmpty(this);
    layout->addWidget(collectionView);
    layout->addWidget(emptyView);
    emptyView->hide();
}

QList<ZQInfoFontItemView*> ZQInfoFontView::rows() const
{
    // Direct children come in the order of their creation, which is also the order on screen,
    // since reloadData() creates the rows from top to bottom.
    return m_list->findChildren<ZQInfoFontItemView*>(QString(), Qt::FindDirectChildrenOnly);
}

void ZQInfoFontView::reloadData()
{
    // The rows are deleted at once and leave the layout with that, so rows() is right straight
    // away. For the same reason this must not be called from a row's own callback: expandAction()
    // and the mouse handler still run in that row.
    for (ZQInfoFontItemView* row : rows())
        delete row;
    // A missing manager counts as an empty list. Each path shows one of the two views and hides
    // the other, so they never share the space.
    const bool empty = !fontManager || fontManager->models.isEmpty();
    if (empty) {
        emptyView->setProperties(std::make_shared<ComponentEmptyProperty>(
            componentEmptyType::other, ComponentState::normal, ComponentLibrary::shared()->image(QStringLiteral("group_noData")),
            std::nullopt, std::nullopt, QString(), appLocalizedString(QStringLiteral("No Data")), 108));
        emptyView->configProperty(true);
        emptyView->show();
        collectionView->hide();
        return;
    }
    emptyView->hide();
    collectionView->show();
    int index = 0;
    for (const std::shared_ptr<ZQInfoFontModel>& model : fontManager->models) {
        // The list widget owns the row; the model is shared with the manager and outlives the
        // row's deletion there.
        auto* row = new ZQInfoFontItemView(m_list);
        row->delegate = this;
        row->fontModel = model;
        row->refreshContent();
        m_rows->insertWidget(index++, row);
    }
}

void ZQInfoFontView::zqInfoFontItemViewDidModelUpdated(ZQInfoFontItemView*)
{
    // The row that changed has a new fixed height, so the cached layout is dropped and the list
    // resized, which lets the scroll range follow. The rows themselves stay, as the caller is one
    // of them.
    m_rows->invalidate();
    m_list->adjustSize();
}
