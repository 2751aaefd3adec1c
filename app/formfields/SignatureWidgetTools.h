#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TPDFPage;

// Signature fields: the default name of a new one.
namespace SignatureWidgetTools {

// Every name a new field must not take: each field's full name and each of its parents' names
// ("A.b" takes "A.b" and "A"), of every kind of field on every page.
QStringList takenFieldNames(const QStringList& fullNames);
// "Signature" without a page; else "Signature1", "Signature2" ...: the first free one against
// every field of the page's document, so that two fields never share a fully qualified name
// (other readers would take them for one field, and signing one would break the other).
QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page);

}  // namespace SignatureWidgetTools
