/*
 * Shows a page section's title bar and turns a left click into a change of the section's expanded
 * flag. The flag lives in the shared page model, not in the widget: contendClicked flips it and
 * tells the delegate, and the arrow follows at the next refreshUI. Texts come from reloadData, the
 * arrow from refreshUI, and fonts and colours from configUI, so each can be renewed without the
 * others.
 */
#include "sidebar/annotationlist/ZQAnnotationListHeaderView.h"

#include "annotations/list/ZQAnnotationListImages.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

namespace {
void colourLabel(QLabel* label, const QString& fontKey, const QString& colorKey)
{
    ComponentLibrary* theme = ComponentLibrary::shared();
    label->setFont(theme->getFontFromKey(fontKey));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme->getComponentColorFromKey(colorKey));
    label->setPalette(palette);
}
}  // namespace

ZQAnnotationListHeaderView::ZQAnnotationListHeaderView(QWidget* parent)
    : QWidget(parent)
{
    // Inside a scroll area's viewport the roles would be its Base and Text: the theme sets these.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    contendView = new QWidget(this);
    expandImage = new QLabel(contendView);
    pageLabel = new QLabel(contendView);
    countLabel = new QLabel(contendView);
    countLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    configUI();
    reloadData();
}

// Fonts and colours are copied out of the theme here, so this has to run again for the header to
// pick up other theme values.
void ZQAnnotationListHeaderView::configUI()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window,
                     ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle")));
    setPalette(palette);
    colourLabel(pageLabel, QStringLiteral("mac/body-s-medium"), QStringLiteral("colorText/1"));
    colourLabel(countLabel, QStringLiteral("mac/body-s-regular"), QStringLiteral("colorText/3"));
}

void ZQAnnotationListHeaderView::setAnnotPageModel(const std::shared_ptr<ZQAnnotationPageModel>& model)
{
    m_annotPageModel = model;
    reloadData();
    refreshUI();
}

// Without a model, as in the constructor, the title shows page 0 and the count stays empty.
// pageIndex is shown as it is, with nothing added.
void ZQAnnotationListHeaderView::reloadData()
{
    const qulonglong page = m_annotPageModel ? m_annotPageModel->pageIndex : 0;
    pageLabel->setText(QStringLiteral("%1 %2").arg(appLocalizedString(QStringLiteral("Page"))).arg(page));
    countLabel->setText(m_annotPageModel ? QString::number(m_annotPageModel->annotationModels.size()) : QString());
}

void ZQAnnotationListHeaderView::refreshUI()
{
    if (!m_annotPageModel)
        return;
    const auto image = ZQAnnotationListImages::named(
        m_annotPageModel->isExpand ? QStringLiteral("annotationList_arrowDown") : QStringLiteral("annotationList_collapse"));
    expandImage->setPixmap(image ? QPixmap::fromImage(*image) : QPixmap());
    // With no image to show, a small triangle character stands in for the arrow. The text is set
    // after the pixmap because a QLabel holds one or the other, and the later call wins.
    if (!image)
        expandImage->setText(m_annotPageModel->isExpand ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8"));
    expandImage->setProperty("imageName", m_annotPageModel->isExpand ? "annotationList_arrowDown"
                                                                      : "annotationList_collapse");
}

void ZQAnnotationListHeaderView::contendClicked()
{
    if (!m_annotPageModel)
        return;
    m_annotPageModel->isExpand = !m_annotPageModel->isExpand;
    if (delegate)
        delegate->listHeaderViewDidModelUpdated(this);
}

void ZQAnnotationListHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget pressed keeps getting the mouse until release, so the position is checked:
    // dragging out of the header before letting go leaves the section as it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        contendClicked();
    QWidget::mouseReleaseEvent(event);
}

void ZQAnnotationListHeaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendView->setGeometry(rect());
    const int h = height();
    // The arrow is centred in the height: in a header 32 high it starts at (32 - 16) / 2 = 8. At a
    // width of 300 the count ends at 288, 12 short of the edge.
    expandImage->setGeometry(8, (h - 16) / 2, 16, 16);
    pageLabel->setGeometry(28, 0, width() / 2, h);
    countLabel->setGeometry(width() / 2, 0, width() / 2 - 12, h);
}
