#pragma once

#include <QVariantList>

#include <functional>

// The setups of the open documents, which the view stores again when its scaling changes. The
// view knows no documents: the document layer supplies the list; none is empty.
namespace TPDFOpenDocumentSetups {
void setSource(std::function<QVariantList()> source);
QVariantList current();
}
