/*
 * Converts between what a user types or picks and what a link stores, and keeps the small state
 * that goes with it. Text and pages turn into an address or a destination on the way in, and
 * linkTypeOf reads the kind back from the link itself. The default kind lives in the settings,
 * while the Go/Back flag is a dynamic property on the page view and so ends with that view.
 */
#include "panels/link/ZQLinkTargets.h"

#include "annotations/TPDFLinkAnnotation.h"
#include "navigation/TPDFDestination.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQPageRangeTools.h"

#include <QRegularExpression>

namespace {

const QString kMailto = QStringLiteral("mailto:");
const char* const kLinkGoProperty = "isLinkAnnotGo";

}  // namespace

namespace ZQLinkTargets {

std::shared_ptr<TPDFDestination> topLeftDestination(const std::shared_ptr<TPDFPage>& page)
{
    if (!page)
        return nullptr;
    const QRectF crop = page->boundsForBox(kTPDFDisplayBoxCropBox);
    // PDF page space grows upwards, so the top edge is the height: a crop box 842 high gives (0,
    // 842).
    return std::make_shared<TPDFDestination>(page, QPointF(0, crop.height()));
}

QString mailtoURLString(const QString& typed)
{
    const QString url = typed.startsWith(kMailto) ? typed : kMailto + typed;
    return url == kMailto ? QString() : url;
}

QString webURLString(const QString& typed)
{
    return ZQNTools::normalizedLinkURLString(typed).value_or(QString());
}

std::optional<PDFLinkType> linkTypeOf(const TPDFLinkAnnotation& link)
{
    // The address is tested first, so a link holding both an address and a destination is classed
    // by its address.
    if (const std::optional<QString> url = link.URL())
        return url->startsWith(kMailto) ? PDFLinkType::email : PDFLinkType::web;
    if (link.destination())
        return PDFLinkType::page;
    return std::nullopt;
}

PDFLinkType storedLinkType()
{
    const std::optional<int64_t> stored = userDefaultsInt(kLinkTypeKey);
    if (stored == 1)
        return PDFLinkType::web;
    if (stored == 2)
        return PDFLinkType::email;
    return PDFLinkType::page;
}

void storeLinkType(PDFLinkType type)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kLinkTypeKey, qint64(type));
    store.synchronize();
}

bool isValidEmailAddress(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}\\z"));
    return pattern.match(text).hasMatch();
}

bool isLinkAnnotGo(const TPDFListView* view)
{
    return view && view->property(kLinkGoProperty).toBool();
}

void setIsLinkAnnotGo(TPDFListView* view, bool go)
{
    if (view)
        view->setProperty(kLinkGoProperty, go);
}

}  // namespace ZQLinkTargets
