/*
 * Finds where a link annotation leads: linkDestination gives a place in a document, linkURL a web
 * or file URL. A kit link answers for itself; another annotation must pass isLink and offer a
 * dictionary reader, whose /A entry (and /Dest, for destinations) is then examined. Entries can
 * come as kit objects or as raw maps and lists, so their type is checked before use, and a value
 * of the wrong shape ends in null or nullopt.
 */
#include "annotations/extensions/TPDFAnnotationExtension.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>
#include <QVariantMap>

// Where an annotation that is no kit link leads, read from its dictionary.

namespace {

// The pointer is the annotation itself seen through its reader interface, so it owns nothing and
// lasts only as long as the annotation.
const TPDFAnnotationDictionaryReader* readerOf(const TPDFAnnotationExtension& extension, const TPDFAnnotation& annotation)
{
    if (!extension.isLink(annotation))
        return nullptr;
    return dynamic_cast<const TPDFAnnotationDictionaryReader*>(&annotation);
}

// A value that is no string gives an empty one, so comparing it with a name such as "/GoTo" simply
// fails.
QString nameOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

std::optional<double> numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// The corner of the crop box that is top left on screen for the page's turn.
QPointF topLeftOnScreen(const TPDFPage& page)
{
    // With y growing upwards, bottom() is the upper edge. For a crop box from (0, 0) to (612, 792)
    // the corner is (0, 792) unturned, (0, 0) at 90, (612, 0) at 180 and (612, 792) at 270.
    const QRectF crop = page.boundsForBox(kTPDFDisplayBoxCropBox);
    switch (page.rotation()) {
    case 0: return {crop.left(), crop.bottom()};
    case 90: return {crop.left(), crop.top()};
    case 180: return {crop.right(), crop.top()};
    default: return {crop.right(), crop.bottom()};
    }
}

std::optional<QUrl> urlFromText(const QString& text)
{
    // StrictMode makes a malformed text invalid, where the default mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

}  // namespace

std::shared_ptr<TPDFDestination> TPDFAnnotationExtension::linkDestination(const TPDFAnnotation& annotation) const
{
    // The answer of a kit link is final: a null destination does not lead on to the dictionary.
    if (const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(&annotation))
        return link->destination();
    const auto* reader = readerOf(*this, annotation);
    if (!reader)
        return nullptr;
    const QVariant action = reader->valueForAnnotationKey(QStringLiteral("/A"));
    QVariant target;
    // A kit action of another kind falls back to /Dest, as a missing action does. A raw action map
    // does not: unless it is a /GoTo, target stays invalid and the result is null.
    if (action.canConvert<std::shared_ptr<TPDFAction>>()) {
        const auto kit = action.value<std::shared_ptr<TPDFAction>>();
        if (const auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(kit))
            target = QVariant::fromValue(goTo->destination());
        else
            target = reader->valueForAnnotationKey(QStringLiteral("/Dest"));
    } else if (action.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = action.toMap();
        if (nameOf(map.value(QStringLiteral("/S"))) == QLatin1String("/GoTo"))
            target = map.value(QStringLiteral("/D"));
    } else {
        target = reader->valueForAnnotationKey(QStringLiteral("/Dest"));
    }

    if (target.canConvert<std::shared_ptr<TPDFDestination>>())
        return target.value<std::shared_ptr<TPDFDestination>>();
    if (target.typeId() != QMetaType::QVariantList)
        return nullptr;
    const QVariantList array = target.toList();
    // The array has the form [page /XYZ left top zoom] or [page /Fit ...]. Its first entry must
    // already be a page object; a page number is not looked up.
    if (array.size() < 2 || !array[0].canConvert<std::shared_ptr<TPDFPage>>())
        return nullptr;
    const auto page = array[0].value<std::shared_ptr<TPDFPage>>();
    if (!page)
        return nullptr;
    if (nameOf(array[1]) == QLatin1String("/XYZ") && array.size() >= 4) {
        // A null left or top (which the format allows) keeps that coordinate of the corner.
        const QPointF corner = topLeftOnScreen(*page);
        // On an unturned page with its upper edge at 792, [page /XYZ null 500] gives (0, 500). The
        // zoom is not read, so four entries are enough.
        const QPointF at(numberOf(array[2]).value_or(corner.x()), numberOf(array[3]).value_or(corner.y()));
        return std::make_shared<TPDFDestination>(page, at);
    }
    return std::make_shared<TPDFDestination>(page, topLeftOnScreen(*page));
}

std::optional<QUrl> TPDFAnnotationExtension::linkURL(const TPDFAnnotation& annotation) const
{
    if (const auto* link = dynamic_cast<const TPDFLinkAnnotation*>(&annotation)) {
        const auto text = link->URL();
        return text ? urlFromText(*text) : std::nullopt;
    }
    const auto* reader = readerOf(*this, annotation);
    if (!reader)
        return std::nullopt;
    const QVariant action = reader->valueForAnnotationKey(QStringLiteral("/A"));
    if (action.canConvert<std::shared_ptr<TPDFAction>>()) {
        const auto url = std::dynamic_pointer_cast<TPDFURLAction>(action.value<std::shared_ptr<TPDFAction>>());
        return url ? urlFromText(url->url().value_or(QString())) : std::nullopt;
    }
    if (action.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = action.toMap();
    const QString kind = nameOf(map.value(QStringLiteral("/S")));
    if (kind == QLatin1String("/URI")) {
        const QVariant uri = map.value(QStringLiteral("/URI"));
        if (uri.typeId() == QMetaType::QUrl)
            return uri.toUrl();
        if (uri.typeId() == QMetaType::QString)
            return urlFromText(uri.toString());
        return std::nullopt;
    }
    if (kind != QLatin1String("/GoToR"))
        return std::nullopt;
    // The file is either a plain string or a file dictionary, in which /Unix wins over /F.
    QVariant file = map.value(QStringLiteral("/F"));
    if (file.typeId() == QMetaType::QVariantMap) {
        const QVariantMap fileDictionary = file.toMap();
        file = fileDictionary.contains(QStringLiteral("/Unix")) ? fileDictionary.value(QStringLiteral("/Unix"))
                                                              : fileDictionary.value(QStringLiteral("/F"));
    }
    if (file.typeId() == QMetaType::QUrl)
        return file.toUrl();
    if (file.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString path = file.toString();
    // The scheme is looked for before the path tests, as a full URL would otherwise be taken for a
    // relative path.
    if (path.contains(QLatin1String("://")))
        return urlFromText(path);
    if (QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path);
    const auto page = annotation.page();
    const auto document = page ? page->document() : nullptr;
    const auto documentPath = document ? document->documentURL() : std::nullopt;
    // A relative path counts from the document's own folder, so a document without a path has no
    // answer. From /home/u/book.pdf, "notes/b.pdf" leads to /home/u/notes/b.pdf.
    if (!documentPath || documentPath->isEmpty())
        return std::nullopt;
    const QString folder = QFileInfo(*documentPath).absolutePath();
    return QUrl::fromLocalFile(QDir(folder).filePath(path));
}
