/*
 * Shows one reply as an author, a time and a text label inside a content widget; reloadData()
 * fills them from replyAnnotation and resizeEvent() places them.
 */
#include "sidebar/annotationlist/ZQAnnotationListReplyItem.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "sidebar/annotationlist/ZQAnnotationListText.h"

#include "annotations/TPDFAnnotation.h"

#include <QLabel>

ZQAnnotationListReplyItem::ZQAnnotationListReplyItem(QWidget* parent)
    : QWidget(parent)
{
    contendView = new QWidget(this);
    authorLabel = new QLabel(contendView);
    timeLabel = new QLabel(contendView);
    infoLabel = new QLabel(contendView);
    // QLabel's default format guesses, and would render contents that look like markup as rich
    // text; plain text shows the characters as typed.
    infoLabel->setTextFormat(Qt::PlainText);
    setUpUI();
}

void ZQAnnotationListReplyItem::setUpUI()
{
    ZQAnnotationListText::style(authorLabel, QStringLiteral("mac/body-s-medium"), QStringLiteral("colorText/1"));
    ZQAnnotationListText::style(timeLabel, QStringLiteral("mac/body-xs-regular"), QStringLiteral("colorText/3"));
    ZQAnnotationListText::style(infoLabel, QStringLiteral("mac/body-s-regular"), QStringLiteral("colorText/2"));
}

// Assigning replyAnnotation does not refresh the labels, so this has to be called after it; a null
// annotation blanks all three.
void ZQAnnotationListReplyItem::reloadData()
{
    authorLabel->setText(replyAnnotation ? replyAnnotation->userName() : QString());
    timeLabel->setText(replyAnnotation ? ZQAnnotationListText::timeText(
                                             TPDFAnnotationListLookups::listedDate(*replyAnnotation))
                                       : QString());
    infoLabel->setText(replyAnnotation ? replyAnnotation->contents() : QString());
}

void ZQAnnotationListReplyItem::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendView->setGeometry(rect());
    authorLabel->setGeometry(8, 4, width() / 2, 18);
    timeLabel->setGeometry(width() / 2, 4, width() / 2 - 8, 18);
    // At 200 by 60 the text gets 184 by 30, leaving 8 at each side and 4 below.
    infoLabel->setGeometry(8, 26, width() - 16, height() - 30);
}
