#include "formfields/SignatureWidgetTools.h"

#include "formfields/WidgetTools.h"

#include "page/TPDFPage.h"

namespace SignatureWidgetTools {

QStringList takenFieldNames(const QStringList& fullNames)
{
    QStringList taken;
    for (const QString& name : fullNames) {
        taken.append(name);
        for (qsizetype dot = name.indexOf(QLatin1Char('.')); dot > 0; dot = name.indexOf(QLatin1Char('.'), dot + 1))
            taken.append(name.left(dot));
    }
    return taken;
}

QString getValidNameInPage(const std::shared_ptr<TPDFPage>& page)
{
    const QString base = QStringLiteral("Signature");
    if (!page)
        return base;
    return WidgetTools::firstFreeNumberedName(base, takenFieldNames(WidgetTools::documentFieldNames(page->document())));
}

}  // namespace SignatureWidgetTools
