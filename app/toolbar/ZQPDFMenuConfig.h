/*
 * Declares the factories for the right-click menu entries of a PDF page view, all of them static.
 * A caller hands menuItemPropertys a list of identifiers with the mouse event, the view and, where
 * there is one, the page, and gets the records back together with the height their list needs. By
 * the height rule stated there, one divider and two other identifiers come to 8 + 8 + 2 × 36 = 88.
 * The single factories return one record each, as a shared pointer, so a record can sit in a menu
 * and be held by its caller at the same time.
 */
#pragma once

#include "menus/ComponentMenuitemProperty.h"

#include <QMetaType>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

// Forward declarations are enough here, because both classes are named just through pointers and
// shared_ptr. Code that calls into the view or the page has to include their full headers itself.
class TPDFListView;
class TPDFPage;

// The event a right-click menu was opened with, as its entries carry it: a copy, so that it
// outlives the event loop's own.
using ZQMenuEvent = std::shared_ptr<const QMouseEvent>;
// Lets the shared pointer travel inside a QVariant. The type must match exactly on the way out:
// reading such a variant as a plain QMouseEvent pointer gives null, so receivers have to ask for
// ZQMenuEvent.
Q_DECLARE_METATYPE(ZQMenuEvent)

// Makes the entries of the page view's right-click menus. Every call builds new records from
// the current state of the view and the settings; nothing is kept. Entries carry one of these
// represented objects: the event (a ZQMenuEvent), the view (a TPDFListView*), a map of the two
// under "Object" and "theEvent", or a page (a std::shared_ptr<TPDFPage>).
class ZQPDFMenuConfig {
public:
    // The class is a scope for static functions and constants; there is no per-menu object whose
    // lifetime a caller has to manage.
    ZQPDFMenuConfig() = delete;

    // Being inline, these strings have one definition in the program however many sources include
    // this header. They are initialised at program start, so the initialiser of a static object in
    // another source must not count on them being ready.
    static inline const QString kSpace = QStringLiteral("PDFViewMenuIdentifier_Space");
    static inline const QString kReadModeKey = QStringLiteral("kZQPDFViewIsReadMode");
    static inline const QString kSelectedImageName = QStringLiteral("ZQNImageNameMenuSelect");
    // The width of the pop-up list that shows a menu.
    static constexpr double kMenuWidth = 180;

    // The records of a menu and the height of its list: 8, plus 8 for each divider and 36 for
    // every other identifier, also one that makes no entry.
    static std::pair<MenuItems, double> menuItemPropertys(const QStringList& identifiers, const QMouseEvent* theEvent,
                                                           TPDFListView* listView,
                                                           const std::shared_ptr<TPDFPage>& page = nullptr);

    using Item = std::shared_ptr<ComponentMenuitemProperty>;
    using Event = const QMouseEvent*;
    using View = TPDFListView*;

    // --- entries with sub-entries ---
    static Item aiMenuItemPropertyWithTheEvent(Event theEvent);
    // The view is passed as a plain pointer, and an entry that carries it does not keep it alive.
    // A record made with a view must therefore not be acted on once that view has been destroyed.
    static Item viewModeMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item pageViewMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item scaleViewMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item pageRotateMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item pageNumMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item sortAnnotationMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item splitViewMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item objectAlightPropertyWithTheEvent(Event theEvent, View listView);
    static Item exportPropertyWithTheEvent(Event theEvent, View listView);
    static Item editFontPropertyWithTheEvent(Event theEvent, View listView);
    static Item editFontNamePropertyWithTheEvent(Event theEvent, View listView);
    static Item editFontAlighPropertyWithTheEvent(Event theEvent, View listView);

    // --- single entries ---
    static Item copyItemPropertyWithTheEvent(Event theEvent);
    static Item copyTextItemPropertyWithTheEvent(Event theEvent);
    static Item cutPropertyWithTheEvent(Event theEvent);
    static Item pasteNumMenuItemPropertyWithTheEvent(Event theEvent);
    static Item deletePropertyWithTheEvent(Event theEvent);
    static Item seletAllMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item selectAllFormItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item selectAllAnnoationItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item showAnnoationItemPropertyWithTheEvent(Event theEvent, View listView);
    // The page arrives as a shared_ptr, unlike the view. A record that stores this pointer shares
    // ownership, so its page lives at least as long as the record does, even if the document lets
    // go of it while the menu is open.
    static Item addBookMenuItemPropertyWithTheEvent(Event theEvent, View listView, const std::shared_ptr<TPDFPage>& page);
    static Item readerModeItemPropertyWithTheEvent(Event theEvent);
    static Item scrollMenuItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item hightLinkMenuItemPropertyWithTheEvent(Event theEvent);
    static Item hightFormMenuItemPropertyWithTheEvent(Event theEvent);
    static Item resetFormItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item showFormNameItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item searchItemPropertyWithTheEvent(Event theEvent);
    static Item searchTextItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item printPropertyWithTheEvent(Event theEvent, View listView);
    static Item propertieItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item hightMarkItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item underLineItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item squigglyItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item strikethroughItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item squareItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item circleItemPropertyWithTheEvent(Event theEvent, View listView);
    static Item addOutlineItemPropertyWithTheEvent(Event theEvent);
    static Item ttsItemPropertyWithTheEvent(Event theEvent);
    static Item showPopPropertyWithTheEvent(Event theEvent);
    static Item linkReadPropertyWithTheEvent(Event theEvent, View listView);
    static Item editContentPropertyWithTheEvent(Event theEvent, View listView);
    static Item redactPropertiesPropertyWithTheEvent(Event theEvent, View listView);
    static Item redactApplyPropertyWithTheEvent(Event theEvent, View listView);
    static Item redactMultiPagePropertyWithTheEvent(Event theEvent, View listView);
    static Item redactDefaultPropertyWithTheEvent(Event theEvent, View listView);
    static Item applyToPagesPropertyWithTheEvent(Event theEvent, View listView);
    static Item splitSyncPropertyWithTheEvent(Event theEvent, View listView);
    static Item showBarPropertyWithTheEvent(Event theEvent, View listView);
    static Item editPastPropertyWithTheEvent(Event theEvent, View listView);
    static Item editPastNoStylePropertyWithTheEvent(Event theEvent, View listView);
    static Item editSelectAllPropertyWithTheEvent(Event theEvent, View listView);
    static Item addTextPropertyWithTheEvent(Event theEvent, View listView);
    static Item addImagePropertyWithTheEvent(Event theEvent, View listView);
    static Item addLinkPropertyWithTheEvent(Event theEvent, View listView);
    static Item editRotateLeftPropertyWithTheEvent(Event theEvent, View listView);
    static Item editRotateRightPropertyWithTheEvent(Event theEvent, View listView);
    static Item editHorizontalMirrorPropertyWithTheEvent(Event theEvent, View listView);
    static Item editVerticalMirrorPropertyWithTheEvent(Event theEvent, View listView);
    static Item editCropPropertyWithTheEvent(Event theEvent, View listView);
    static Item editReplacePropertyWithTheEvent(Event theEvent, View listView);
    static Item sureImagePropertyWithTheEvent(Event theEvent, View listView);
    static Item restImagePropertyWithTheEvent(Event theEvent, View listView);
};
