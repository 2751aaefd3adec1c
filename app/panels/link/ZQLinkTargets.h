#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDestination;
class TPDFLinkAnnotation;
class TPDFListView;
class TPDFPage;

// Where a link leads, as the link panel names it.
enum class PDFLinkType : int64_t { page = 0, web = 1, email = 2 };
inline constexpr PDFLinkType kPDFLinkTypeAllCases[] = {PDFLinkType::page, PDFLinkType::web, PDFLinkType::email};

// Declared beside the target kinds; nothing in the link panel uses it.
enum class PDFLinkPopupType : int64_t { type0 = 0, type1 = 1, type2 = 2, type3 = 3, type4 = 4 };
inline constexpr PDFLinkPopupType kPDFLinkPopupTypeAllCases[] = {PDFLinkPopupType::type0, PDFLinkPopupType::type1,
                                                                 PDFLinkPopupType::type2, PDFLinkPopupType::type3,
                                                                 PDFLinkPopupType::type4};

// What the link panel and the floating toolbar's link editor share about a link's target.
namespace ZQLinkTargets {

// Posted by the annotation pop-up after it went to a link's page; the panel then reads "Back".
inline const QString kGoButtonStateChangeNotification = QStringLiteral("goButtonStateChangeNoti");
// Posted when editing of a typed address ends, so that the pop-up shows the stored address.
inline const QString kLinkAnnotationUpdateNotification = QStringLiteral("TPDFLinkAnnotationUpdateNotiName");
// The default kind of new links.
inline const QString kLinkTypeKey = QStringLiteral("CLinkNoteTypeKey");

// A destination at the top left of the page's crop box; none without a page.
std::shared_ptr<TPDFDestination> topLeftDestination(const std::shared_ptr<TPDFPage>& page);
// The typed e-mail address as a link stores it: "mailto:" in front unless it has it, and
// "mailto:" alone becomes the empty text.
QString mailtoURLString(const QString& typed);
// The typed web address as a link stores it; the empty text when it gives no address.
QString webURLString(const QString& typed);
// The kind the link's target is: an address beginning "mailto:" e-mail, any other address web,
// else a destination page; none for a link with neither.
std::optional<PDFLinkType> linkTypeOf(const TPDFLinkAnnotation& link);
// The stored default kind: 1 and 2 kept, anything else or nothing 0.
PDFLinkType storedLinkType();
void storeLinkType(PDFLinkType type);
// The whole text is an e-mail address: name "@" host "." two to four letters.
bool isValidEmailAddress(const QString& text);

// The page view's Go/Back state for page links: set once a link's page target was visited, and
// kept on the view so that the pop-up toolbar and the panel share it. False without a view.
bool isLinkAnnotGo(const TPDFListView* view);
void setIsLinkAnnotGo(TPDFListView* view, bool go);

}  // namespace ZQLinkTargets
