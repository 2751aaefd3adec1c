#pragma once

#include "platform/pdf/PDFPage.h"

#include <QSizeF>
#include <QTransform>

#include <memory>

// A merged page of a chosen size that shows another page whole: upright, its aspect ratio kept,
// scaled to fit and centred. Drawn as vector content when the result is written.
namespace ZQMergePDFPage {

// The transform from `drawingPage`'s page space to a new page of `pageSize` points.
QTransform drawingTransform(const orlo::PDFPage& drawingPage, const QSizeF& pageSize);
// The new page; null for a page without content or an empty size.
std::shared_ptr<orlo::PDFPage> create(const std::shared_ptr<orlo::PDFPage>& drawingPage, const QSizeF& pageSize);

}  // namespace ZQMergePDFPage
