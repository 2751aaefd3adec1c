#include "annotations/widgets/SignatureWidgetTools.h"

#include "annotations/widgets/WidgetTools.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "page/TPDFPage.h"

#include <QPainter>

#include <algorithm>
#include <vector>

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

namespace {

// The fields marked as added for signing, while they live.
std::vector<std::weak_ptr<TPDFAnnotation>>& signSignatureAdds()
{
    static std::vector<std::weak_ptr<TPDFAnnotation>> marked;
    std::erase_if(marked, [](const std::weak_ptr<TPDFAnnotation>& entry) { return entry.expired(); });
    return marked;
}

bool sameObject(const std::weak_ptr<TPDFAnnotation>& entry, const std::shared_ptr<TPDFAnnotation>& field)
{
    return !entry.owner_before(field) && !field.owner_before(entry);
}

}  // namespace

QImage TPDFSignatureWidgetAnnotationExtension::contentImage(TPDFSignatureWidgetAnnotation& field)
{
    const QRectF bounds = field.bounds();
    const QSize size = bounds.size().toSize();
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-bounds.topLeft());
    field.drawWithBox(0, &painter);
    painter.end();
    return image;
}

bool TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field)
{
    const auto& marked = signSignatureAdds();
    return field && std::any_of(marked.begin(), marked.end(), [&](const auto& entry) { return sameObject(entry, field); });
}

void TPDFSignatureWidgetAnnotationExtension::setIsSignSignatureAdd(const std::shared_ptr<TPDFAnnotation>& field, bool added)
{
    if (!field)
        return;
    auto& marked = signSignatureAdds();
    std::erase_if(marked, [&](const auto& entry) { return sameObject(entry, field); });
    if (added)
        marked.push_back(field);
}

void TPDFSignatureWidgetAnnotationExtension::updateVisibility(const WidgetTools::List& fields, int64_t visibility,
                                                              TPDFAnnotationRedrawing* view)
{
    WidgetTools::updateVisibility(fields, visibility, view);
}
