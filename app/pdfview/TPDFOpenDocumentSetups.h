#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

// The setups of the open documents, which the view stores again when its scaling changes (and
// the windows when a merge changes their order), for the next start's previous session. The view
// knows no documents: the document layer supplies the list; none is empty.
namespace TPDFOpenDocumentSetups {
inline const QString kSettingsKey = QStringLiteral("SKLastOpenFileNames");
void setSource(std::function<QVariantList()> source);
QVariantList current();
// Stores the current list under the key and writes the settings to disk at once.
void record();
}
