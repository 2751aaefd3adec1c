#pragma once

#include <Qt>

#include <cstdint>

// Which gesture a press on the page view starts, decided from the tool, what lies under the
// pointer, the modifiers and the click count; the view gathers the facts, this answers.

// The modifier set the tools test, with the platform's bits: Shift 0x20000, Meta 0x40000 (the
// other platform's Control), Alt 0x80000 (Option), Ctrl 0x100000 (Command).
enum : uint64_t {
    kPDFListViewShiftKeyMask = 0x20000,
    kPDFListViewControlKeyMask = 0x40000,
    kPDFListViewOptionKeyMask = 0x80000,
    kPDFListViewCommandKeyMask = 0x100000,
    kPDFListViewStandardModifierMask = 0x1E0000,
};
uint64_t standardPDFListViewModifierFlags(Qt::KeyboardModifiers modifiers);
// The keyboard's modifiers now.
uint64_t currentStandardPDFListViewModifierFlags();
// Exact: the set is that one key alone. Bit: the key is held, whatever else is.
inline bool isOnly(uint64_t flags, uint64_t key) { return (flags & kPDFListViewStandardModifierMask) == key; }
inline bool isHeld(uint64_t flags, uint64_t key) { return (flags & key) != 0; }

// What the press hit, as the dispatch tells kinds apart.
enum class PressHitKind {
    None,
    Note,
    FormField,
    SignatureField,        // a signature field not signed yet
    SignedSignatureField,
    Redaction,
    Table,
    Polyline,
    Polygon,
    Other,
};

struct PressFacts {
    int64_t toolMode = 0;
    int64_t annotationType = 0;
    int clickCount = 1;
    uint64_t modifiers = 0;  // the standard set of the keyboard now
    int64_t area = 0;        // area-of-interest bits under the pointer (2 text, 256 image)
    bool delegateAllowsPress = true;
    bool documentLocked = false;

    // An active text box.
    bool activeFreeText = false;
    bool freeTextEditing = false;
    bool customStampPending = false;
    bool onFreeTextHandle = false;

    bool editingFormText = false;
    bool buildingPolyline = false;
    bool buildingPolygon = false;
    bool lineWaitingForSecondClick = false;
    bool squareFromPolygonWaiting = false;
    bool snapshotSelect = false;
    bool settingLinkDestination = false;
    bool anyActive = false;

    // The annotation the press belongs to, if any.
    PressHitKind hit = PressHitKind::None;
    bool hitMovable = false;
    bool hitSelected = false;
    // On the page of the current active annotation (or nothing is active).
    bool hitOnActivePage = true;
    bool hitMatchesTool = true;
    bool allowsFormFieldEntry = true;
    bool delegateAllowsFormClick = true;
    bool delegateAllowsSelectActive = true;
    // Mode 6, nothing hit: a shown field of the current page contains the press.
    bool formFieldUnderPress = false;
};

enum class PressHandler {
    KitIfOverText,        // the owner refused the press: only text under it reaches the kit
    Kit,                  // the kit handles it alone (locked document)
    ResetStampType,       // a pending custom stamp: the tool goes back to none
    DragFreeTextHandle,
    LeaveFreeText,        // an empty text box goes, the kit takes the press, all deselected
    KitAndWait,           // form text being edited
    FinishPolyline,
    FinishPolygon,
    Duplicate,
    DeselectToggled,      // Ctrl: taken out of the selection
    AddToSelection,       // Ctrl: joins the selection on its page
    ReplaceSelection,     // Ctrl: on another page, it becomes the only one
    Nothing,
    ContinuePoints,
    SelectAndDragField,
    DragField,            // already selected (or not selectable): dragged as it is
    EditSignatureField,
    KitForField,
    DragTable,
    DragAnnotation,
    SnapshotSelect,
    Pan,
    Magnify,
    AreaSelect,
    ZoomSelect,
    ZoomOutSelect,
    RedactText,
    Redact,
    RedactErasure,
    FormCreate,
    LinkDestination,
    LinkFromText,
    Deselect,
    LinkDraw,
    Erase,
    Freehand,
    SelectFieldUnderPress,
    RubberBand,
    DragAdd,
    ImageClick,
    TextPress,            // the general branch over text: drag-out or the kit's text selection
    MarkupText,           // the same, then the markup tool marks the selection
};

// True when annotations may be selected in the mode with the type.
bool supportsSelectingAnnotations(int64_t toolMode, int64_t annotationType);

PressHandler pressHandlerFor(const PressFacts& facts);
// Whether a Ctrl-clicked annotation may join the selection in the mode.
bool mayJoinSelection(PressHitKind hit, int64_t toolMode);
