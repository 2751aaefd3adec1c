#pragma once

#include <QMetaType>

#include <memory>

class TPDFAnnotation;
class TPDFDocument;
class TPDFPage;

// The PDF view's change notifications carry what changed under "object" in their user info: an
// annotation (its page's document changed), or the document the view shows.
Q_DECLARE_METATYPE(std::shared_ptr<TPDFAnnotation>)
Q_DECLARE_METATYPE(std::shared_ptr<TPDFDocument>)
Q_DECLARE_METATYPE(std::shared_ptr<TPDFPage>)
