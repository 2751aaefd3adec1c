// Font size, colour, font, bold, italic, underline, strikeout, alignment and opacity of the
// selected characters, of the caret's typing style or of the whole text of an area. Every
// operation takes the same road: the common checks, one of three scopes, then a reader or a
// change from the tables below, and the refresh of the view.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "editing/view/TPDFEditTextAlignment.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextBlock.h"

#include <cmath>

using namespace TPDFEditGeometry;

namespace {

void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

using Text = VTQPDFEditTextArea;
using Place = VTQPDFEditCharPlace;
using Range = VTQPDFEditCharRange;

// --- the common start and the scopes ---

enum class Start { NoPage, NotText, Ready };

// The text pointer is set with Ready and null otherwise. The two failures are kept apart because a
// change answers them differently: NoPage may beep, NotText just takes the focus.
struct TextStart {
    Start result = Start::NoPage;
    Text* text = nullptr;
};

// The page is checked first, so a null area on a page in editing gives NotText, not NoPage. Ready
// therefore also proves that the area is not null, which applyTextChange relies on when it uses
// the area's bounds.
TextStart textStart(const TPDFEditPageTextWidget& view, const std::shared_ptr<TPDFEditArea>& area)
{
    if (!isEditingPage(view.page()))
        return {};
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    Text* text = nullptr;
    if (engineArea)
        onEngine([&] { text = engineArea->IsTextArea() ? engineArea->AsTextArea() : nullptr; });
    return {text ? Start::Ready : Start::NotText, text};
}

enum class Scope { Range, Caret, Whole, EmptyWhole };

// Which members count depends on kind: place for Caret, range for the others. A selected range is
// not normalised here, so end() is the end as the selection holds it, even if that lies before its
// beginning.
struct TextScope {
    Scope kind = Scope::EmptyWhole;
    Range range;  // the selected range as held, or the whole text normalised
    Place place;  // the caret's place
    Place end() const { return range.end_pos; }
};

// The selected range, else the caret (unless the operation has no caret scope), else the whole
// text of the area.
TextScope scopeOf(const TPDFEditPageTextWidget& view, Text* text, bool caretScope = true)
{
    TextScope scope;
    if (const auto& range = view.selectCharRange()) {
        scope.kind = Scope::Range;
        scope.range = *range;
    } else if (const auto& caret = view.selectCharItem(); caret && caretScope) {
        scope.kind = Scope::Caret;
        scope.place = caret->place;
    } else {
        // Reached without a selected range, and with a caret only when the operation ignores
        // carets. An empty text gets a scope of its own, because there is no character to read or
        // change and callers must not hand its range to the engine.
        onEngine([&] { scope.range = Range(text->GetBeginCharPlace().place, text->GetEndCharPlace().place); });
        scope.range.Normalize();
        scope.kind = scope.range.isEmpty() ? Scope::EmptyWhole : Scope::Whole;
    }
    return scope;
}

// --- readers ---

// How one attribute is read: at the character item of a range's end, at the caret (the typing
// style), and over a whole range.
template <class T>
struct TextReader {
    // The answer when the page, the area or the text gives nothing to read. It must be a value no
    // real reading is mistaken for where the caller has to tell them apart, such as -1 for a size.
    T none;
    T (*atChar)(const Text*, const VTQPDFEditCharItem&);
    T (*atCaret)(const Text*, const Place&);
    T (*overRange)(const Text*, const Range&);
    // When false, scopeOf never answers Caret, so atCaret may be null. A reader that also leaves
    // atChar null may be used with readWholeRange only, since readOneCharacter calls atChar for a
    // range and for a whole text.
    bool caretScope = true;
};

// Answers for a stretch of text by the character at its end, and for a caret by the style the next
// typed character would get. This gives one definite value even where the text is mixed.
template <class T>
T readOneCharacter(const TPDFEditPageTextWidget& view, const std::shared_ptr<TPDFEditArea>& area, const TextReader<T>& reader)
{
    const TextStart start = textStart(view, area);
    if (start.result != Start::Ready)
        return reader.none;
    const TextScope scope = scopeOf(view, start.text, reader.caretScope);
    if (scope.kind == Scope::EmptyWhole)
        return reader.none;
    T value = reader.none;
    if (scope.kind == Scope::Caret) {
        onEngine([&] { value = reader.atCaret(start.text, scope.place); });
        return value;
    }
    // With a selection that starts in 18 pt and ends in 12 pt, the item found at the end place
    // makes the font size 12.
    VTQPDFEditCharItem item;
    onEngine([&] { item = start.text->CharItemFromCharPlace(scope.end()); });
    onEngine([&] { value = reader.atChar(start.text, item); });
    return value;
}

// Finds its scope exactly as readOneCharacter does, so both speak of the same text, but hands the
// engine the full range. What a mixed range gives is the engine's answer, turned by overRange into
// the reader's type.
template <class T>
T readWholeRange(const TPDFEditPageTextWidget& view, const std::shared_ptr<TPDFEditArea>& area, const TextReader<T>& reader)
{
    const TextStart start = textStart(view, area);
    if (start.result != Start::Ready)
        return reader.none;
    const TextScope scope = scopeOf(view, start.text, reader.caretScope);
    T value = reader.none;
    if (scope.kind == Scope::Caret)
        onEngine([&] { value = reader.atCaret(start.text, scope.place); });
    else if (scope.kind != Scope::EmptyWhole)
        onEngine([&] { value = reader.overRange(start.text, scope.range); });
    return value;
}

// Engine components run from 0 to 255, so 51 becomes 0.2. Alpha is fixed at 1 because transparency
// is an attribute of its own, read by kTextOpacity.
std::optional<QColor> colourOf(const VTQPDFEditTextStyle& style)
{
    return QColor::fromRgbF(float(style.color_red / 255.0), float(style.color_green / 255.0), float(style.color_blue / 255.0), 1);
}

// An empty name from the engine becomes no value, so that callers have one test for a missing font
// name.
std::optional<QString> nameOf(const std::string& name)
{
    return name.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(name));
}

// A negative style index means the item has no style, and looking it up is avoided. Callers spell
// out T, since it can't be deduced from a lambda or from nullopt; read is a plain function
// pointer, so the lambda must capture nothing.
template <class T>
T styleAt(const Text* text, const VTQPDFEditCharItem& item, T none, T (*read)(const VTQPDFEditTextStyle&))
{
    return item.style_index < 0 ? none : read(text->GetTextStyle(item.style_index));
}

const TextReader<double> kFontSize{
    -1,
    [](const Text* t, const VTQPDFEditCharItem& i) { return double(t->GetTextStyle(i.place).font_size); },
    [](const Text* t, const Place& p) { return double(t->GetTextStyle(p).font_size); },
    [](const Text* t, const Range& r) { return double(t->GetCharsFontSize(r)); },
};

const TextReader<std::optional<QColor>> kFontColor{
    std::nullopt,
    [](const Text* t, const VTQPDFEditCharItem& i) { return styleAt<std::optional<QColor>>(t, i, std::nullopt, colourOf); },
    [](const Text* t, const Place& p) { return colourOf(t->GetTextStyle(p)); },
    [](const Text* t, const Range& r) -> std::optional<QColor> {
        // The engine fills these through references. Seeding them with -1 tells a colour that was
        // not given from black: (0, 0, 0) is a colour, while a single -1, as in (255, -1, 0), is
        // enough for no colour.
        int32_t red = -1, green = -1, blue = -1;
        t->GetCharsFontColor(r, red, green, blue);
        if (red == -1 || green == -1 || blue == -1)
            return std::nullopt;
        return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1);
    },
};

const TextReader<std::optional<QString>> kFontName{
    std::nullopt,
    [](const Text* t, const VTQPDFEditCharItem& i) { return nameOf(t->GetBaseFontName(i.place)); },
    [](const Text* t, const Place& p) {
        // The name in the caret's style is reached through the text block, which can be missing;
        // that reads as no name. Characters and ranges are asked for their base font name instead.
        return t->GetTextBlock() ? nameOf(t->GetTextBlock()->GetTextStyle(p).fontName) : std::nullopt;
    },
    [](const Text* t, const Range& r) { return nameOf(t->GetCharsBaseFontName(r)); },
};

const TextReader<bool> kItalic{
    false,
    [](const Text* t, const VTQPDFEditCharItem& i) {
        return styleAt<bool>(t, i, false, [](const VTQPDFEditTextStyle& s) { return s.italic; });
    },
    [](const Text* t, const Place& p) { return t->GetTextStyle(p).italic; },
    [](const Text* t, const Range& r) { return t->IsCharsFontItalic(r); },
};

const TextReader<bool> kBold{
    false,
    [](const Text* t, const VTQPDFEditCharItem& i) {
        return styleAt<bool>(t, i, false, [](const VTQPDFEditTextStyle& s) { return s.bold; });
    },
    [](const Text* t, const Place& p) { return t->GetTextStyle(p).bold; },
    [](const Text* t, const Range& r) { return t->IsCharsFontBold(r); },
};

// With a caret and no range this answers for the whole text, the same scope in which lineChange
// adds and removes the line.
const TextReader<bool> kStrikeout{
    false,
    nullptr,
    nullptr,
    [](const Text* t, const Range& r) { return t->IsStrikethrough(r); },
    false,
};

// The engine keeps no query for underlines: the scope is found, nothing is read.
const TextReader<bool> kUnderline{
    false,
    nullptr,
    nullptr,
    [](const Text*, const Range&) { return false; },
    false,
};

// The engine's paragraph query is not const, though it changes nothing.
int64_t alignmentAt(const Text* text, const Place& place)
{
    return TPDFEditTextAlignment::fromEngine(const_cast<Text*>(text)->GetSectionAlignType(place));
}

// Each reading passes through fromEngine, the counterpart of the toEngine call in alignmentChange,
// so the engine's own alignment values don't reach callers. No style lookup is involved, as
// alignment belongs to the paragraph at a place.
const TextReader<int64_t> kAlignment{
    0,
    [](const Text* t, const VTQPDFEditCharItem& i) { return alignmentAt(t, i.place); },
    [](const Text* t, const Place& p) { return alignmentAt(t, p); },
    [](const Text* t, const Range& r) { return TPDFEditTextAlignment::fromEngine(t->GetCharsAlignType(r)); },
};

// Passed on without scaling, as setOpacityEditArea also writes it, so a value read can be written
// back. The -1 for nothing to read matches what opacityForEditArea gives for other failures.
const TextReader<double> kTextOpacity{
    -1,
    [](const Text* t, const VTQPDFEditCharItem& i) {
        return styleAt<double>(t, i, -1, [](const VTQPDFEditTextStyle& s) { return double(s.transparency); });
    },
    [](const Text* t, const Place& p) { return double(t->GetTextStyle(p).transparency); },
    [](const Text* t, const Range& r) { return double(t->GetCharsTransparency(r)); },
};

// --- changes ---

enum class Refresh { Frame, Bounds };

// How one attribute is changed in each scope, and how the view follows. A change answers the
// engine's answer where it has one.
struct TextChange {
    // Frame redraws from the engine frames before and after the change and leaves the wrapper's
    // bounds alone. Bounds redraws from the wrapper's bounds, replaces them with the new frame and
    // reports a document change in every scope that gets that far.
    Refresh refresh = Refresh::Bounds;
    bool beepsWithoutPage = true;
    bool emptyTextBeeps = false;    // an empty text ends the operation with a beep
    bool caretScope = true;         // without it a caret alone means the whole text
    // Applies when there is neither a range nor a caret. It must come with applyBlock: scopeOf is
    // skipped then, so the scope's range is left at its default and would mean nothing to apply.
    bool wholeIsBlock = false;      // the whole text is the block: no range, no emptiness
    bool tellsAttribute = true;
    // Covers the whole text as well as a selected range, but not the caret, where just the typing
    // style changes. Meant for Refresh::Frame: with Bounds the same change would be reported
    // twice.
    bool rangeChangesDocument = false;  // reported right after the engine change (frame form)
    bool rangeKeepsCaret = false;
    bool wholeClearsCaret = true;
    std::function<bool(Text*, const Range&)> apply;        // a selected range or the whole text
    // Needed unless caretScope is false, which keeps the Caret scope from arising.
    std::function<bool(Text*, const Place&)> applyCaret;   // the caret's place
    std::function<bool(Text*)> applyBlock;                 // the whole block (wholeIsBlock)
};

// A change of the typing style at the caret: no character changes and no undo step.
std::function<bool(Text*, const Place&)> typingStyle(std::function<void(VTQPDFEditTextStyle&)> change,
                                                     std::optional<std::string> fontName = std::nullopt)
{
    return [change = std::move(change), fontName = std::move(fontName)](Text* text, const Place& place) {
        // Starting from the style already in force at the caret keeps all other attributes: making
        // the typing style bold leaves its size and colour as they were. A font name travels
        // beside the style, and null stands for no new name.
        VTQPDFEditTextStyle style = text->GetTextStyle(place);
        if (change)
            change(style);
        text->SetCurPlace(place);
        text->SetCurTextStyle(style, fontName ? fontName->c_str() : nullptr);
        return true;
    };
}

// The size can alter the layout, hence the frame before and after. The caret is kept when the
// whole text changes. The autoSize flag reaches the engine with a range; at the caret the size
// alone goes into the typing style.
TextChange fontSizeChange(float size, bool autoSize)
{
    TextChange change;
    change.refresh = Refresh::Frame;
    change.emptyTextBeeps = true;
    change.tellsAttribute = true;
    change.rangeChangesDocument = true;
    change.wholeClearsCaret = false;
    // The comma drops whatever the engine call returns and answers true, so for this change true
    // means applied, not confirmed by the engine.
    change.apply = [=](Text* t, const Range& r) { return t->SetCharsFontSize(r, size, autoSize, true), true; };
    change.applyCaret = typingStyle([=](VTQPDFEditTextStyle& s) { s.font_size = size; });
    return change;
}

TextChange fontColourChange(int32_t red, int32_t green, int32_t blue)
{
    // Borrowed for its flags alone. Both functions it carries are replaced below, so the size 0
    // never reaches the engine; a flag changed in fontSizeChange changes colouring too.
    TextChange change = fontSizeChange(0, false);
    change.rangeKeepsCaret = true;
    change.apply = [=](Text* t, const Range& r) { return t->SetCharsFontColor(r, red, green, blue, true), true; };
    change.applyCaret = typingStyle([=](VTQPDFEditTextStyle& s) {
        s.color_red = red, s.color_green = green, s.color_blue = blue;
    });
    return change;
}

TextChange fontNameChange(const std::string& name)
{
    TextChange change;
    change.apply = [=](Text* t, const Range& r) { return t->SetFontFromNativeTrueTypeFont(r, name.c_str(), true), true; };
    // No style edit is given, just the name; typingStyle skips the empty function and passes the
    // name beside the unchanged style.
    change.applyCaret = typingStyle(nullptr, name);
    return change;
}

// Takes the engine's setting and clearing calls as a pair with the same signature, and picks one
// by the flag when the change runs. Unlike the size and colour changes, it returns the engine's
// own answer, which the bold and italic setters pass on.
TextChange flagChange(bool (Text::*set)(const Range&, bool), bool (Text::*clear)(const Range&, bool), bool on,
                      std::function<void(VTQPDFEditTextStyle&)> caret)
{
    TextChange change;
    change.beepsWithoutPage = false;
    change.apply = [=](Text* t, const Range& r) { return (t->*(on ? set : clear))(r, true); };
    change.applyCaret = typingStyle(std::move(caret));
    return change;
}

// A caret alone means the whole text here, so applyCaret stays unset. The view's delegate is not
// told of these changes.
TextChange lineChange(bool (Text::*add)(const Range&, bool, bool), bool (Text::*remove)(const Range&, bool, bool), bool on)
{
    TextChange change;
    change.beepsWithoutPage = false;
    change.caretScope = false;
    change.tellsAttribute = false;
    change.apply = [=](Text* t, const Range& r) { return (t->*(on ? add : remove))(r, true, true); };
    return change;
}

// The three scopes use three engine calls: the paragraphs a range touches, the one paragraph at
// the caret, or the whole block. At the caret this alters existing text, unlike the other changes,
// which set the style for typing.
TextChange alignmentChange(int64_t alignment)
{
    const int32_t engine = TPDFEditTextAlignment::toEngine(alignment);
    TextChange change;
    change.wholeIsBlock = true;
    change.wholeClearsCaret = false;
    change.apply = [=](Text* t, const Range& r) { return t->SetAligningSections(r, engine, true), true; };
    change.applyCaret = [=](Text* t, const Place& p) { return t->SetAligningSection(engine, p, true), true; };
    change.applyBlock = [=](Text* t) { return t->SetAligningBlock(engine, true), true; };
    return change;
}

}  // namespace

// The road of every text attribute change; answers the engine's answer of a change of a range
// or the whole text, YES after a change at the caret, NO when nothing was applied.
static bool applyTextChange(TPDFEditPageTextWidget& view, const std::shared_ptr<TPDFEditArea>& area, const TextChange& change)
{
    const TextStart start = textStart(view, area);
    if (start.result == Start::NoPage) {
        if (change.beepsWithoutPage)
            TPDFEditBeep::beep();
        return false;
    }
    // A null area and an image or path area end here: the view takes the focus, but there is no
    // beep.
    if (start.result == Start::NotText) {
        view.setFocus(Qt::OtherFocusReason);
        return false;
    }
    Text* text = start.text;
    TextScope scope;
    // Going through scopeOf would class an empty block as EmptyWhole and apply nothing. The short
    // cut lets an empty text block take an alignment before anything is typed in it.
    if (change.wholeIsBlock && !view.selectCharRange() && !view.selectCharItem())
        scope.kind = Scope::Whole;
    else
        scope = scopeOf(view, text, change.caretScope);
    if (scope.kind == Scope::EmptyWhole && change.emptyTextBeeps) {
        TPDFEditBeep::beep();
        return false;
    }
    QRectF before;
    // Has to be measured before the engine changes the text. The Bounds form needs no such
    // reading, because the wrapper still holds the old bounds until the end.
    if (change.refresh == Refresh::Frame)
        onEngine([&] { before = fromEngine(text->GetFrame()); });

    bool answer = false;
    switch (scope.kind) {
    case Scope::Range: {
        Range refreshed;
        onEngine([&] { answer = change.apply(text, scope.range); });
        if (change.rangeChangesDocument)
            view.changeDocuemnt();
        // The places were taken before the change, so the engine is asked for the matching range
        // in the text as it is now. Storing that as the selection lets a second change, say bold
        // after a new size, reach the same characters.
        onEngine([&] { refreshed = text->RefreshRange(scope.range); });
        view.setSelectCharRange(refreshed);
        if (!change.rangeKeepsCaret)
            view.clearSelectCharItem();
        break;
    }
    case Scope::Caret:
        onEngine([&] { answer = change.applyCaret(text, scope.place); });
        break;
    case Scope::Whole:
        onEngine([&] {
            // Just the alignment change sets wholeIsBlock; the others get the full range that
            // scopeOf found.
            answer = change.wholeIsBlock && change.applyBlock ? change.applyBlock(text) : change.apply(text, scope.range);
        });
        if (change.rangeChangesDocument)
            view.changeDocuemnt();
        if (change.wholeClearsCaret)
            view.clearSelectCharItem();
        break;
    case Scope::EmptyWhole:
        break;
    }

    // A caret that survived the switch is looked up again at its old place, because the item held
    // describes the text before the change. Where the caret was cleared above, this step is
    // skipped.
    if (const auto& caret = view.selectCharItem()) {
        VTQPDFEditCharItem fresh;
        const Place place = caret->place;
        onEngine([&] { fresh = text->CharItemFromCharPlace(place); });
        view.setSelectCharItem(fresh);
    }
    QRectF after;
    onEngine([&] { after = fromEngine(text->GetFrame()); });
    if (change.refresh == Refresh::Frame) {
        view.setNeedsDisplayPageRect(view.transformWithLastBounds(before, after, area));
    } else {
        // The old bounds are read for the redraw before the next line overwrites them; in the
        // other order, the place the text used to fill would be lost to the repaint.
        view.setNeedsDisplayPageRect(view.transformWithLastBounds(area->bounds(), after, area));
        area->setBounds(after);
        view.update();
        view.changeDocuemnt();
    }
    // Told after a caret change too, so that controls showing the current attributes can follow
    // the typing style, even though no character has changed.
    if (change.tellsAttribute)
        if (TPDFView* pdfView = view.pdfView())
            if (auto delegate = pdfView->delegate())
                delegate->PDFViewPDFSelectionAttributeDidChanged(pdfView);
    view.setFocus(Qt::OtherFocusReason);
    return scope.kind == Scope::Caret ? true : (scope.kind == Scope::EmptyWhole ? false : answer);
}

// --- font size, colour and font ---

double TPDFEditPageTextWidget::currentSelectionFontSizeWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kFontSize);
}
double TPDFEditPageTextWidget::currentSelectionFontSizeByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kFontSize);
}

void TPDFEditPageTextWidget::setCurrentSelectionFontSize(double size, const Area& area, bool isAutoSize)
{
    applyTextChange(*this, area, fontSizeChange(float(size), isAutoSize));
}

std::optional<QColor> TPDFEditPageTextWidget::currentSelectionFontColorWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kFontColor);
}

std::optional<QColor> TPDFEditPageTextWidget::currentSelectionFontColorByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kFontColor);
}

void TPDFEditPageTextWidget::setCurrentSelectionFontColor(const std::optional<QColor>& color, const Area& area)
{
    // Refused before the page or the area is looked at, so a missing colour beeps whatever the
    // state of the view.
    if (!color) {
        TPDFEditBeep::beep();
        return;
    }
    // Components 0..255 by truncation; the alpha is the opacity's business.
    const QColor rgb = color->toRgb();
    // A component of 0.5 gives 127.5 and so 127, and 1 gives 255. The conversion to RGB above
    // comes first, so colours held in another model, such as HSV, have their components in this
    // range.
    const auto component = [](float value) { return int32_t(std::trunc(value * 255)); };
    applyTextChange(*this, area, fontColourChange(component(rgb.redF()), component(rgb.greenF()), component(rgb.blueF())));
}

std::optional<QString> TPDFEditPageTextWidget::currentSelectionFontNameWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kFontName);
}

std::optional<QString> TPDFEditPageTextWidget::currentSelectionFontNameByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kFontName);
}

void TPDFEditPageTextWidget::setCurrentSelectionFontName(const std::optional<QString>& name, const Area& area)
{
    // No name is no font: refused rather than handed to the engine as nothing.
    if (!name || name->isEmpty()) {
        TPDFEditBeep::beep();
        return;
    }
    applyTextChange(*this, area, fontNameChange(name->toStdString()));
}

bool TPDFEditPageTextWidget::setEditSelectionCFont(const std::optional<TPDFFont>& font, const Area& area)
{
    if (!isEditingPage(page()) || !font)
        return false;
    // Shares the checks of the name setter, so an empty mapped name is refused there with a beep.
    // The true below tells that a page is in editing and a font was given, not that characters
    // changed.
    setCurrentSelectionFontName(TPDFFont::getMappingStringWithPDFFont(*font), area);
    return true;
}

// --- bold, italic, underline, strikeout and alignment ---

bool TPDFEditPageTextWidget::setCurrentSelectionIsItalic(bool italic, const Area& area)
{
    return applyTextChange(*this, area,
                           flagChange(&Text::SetCharsFontItalic, &Text::ClearCharsFontItalic, italic,
                                      [=](VTQPDFEditTextStyle& s) { s.italic = italic; }));
}

bool TPDFEditPageTextWidget::isItalicCurrentSelectionWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kItalic);
}
bool TPDFEditPageTextWidget::isItalicCurrentSelectionByRangeArea(const Area& area)
{
    return readOneCharacter(*this, area, kItalic);
}
bool TPDFEditPageTextWidget::isItalicCurrentSelectionByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kItalic);
}

bool TPDFEditPageTextWidget::setCurrentSelectionIsBold(bool bold, const Area& area)
{
    // At the caret, bold moves two fields of the style together: render_mode becomes 0 with bold
    // and -1 without. For a range the engine's set and clear calls do the work instead.
    const auto typing = [=](VTQPDFEditTextStyle& s) {
        s.bold = bold;
        s.render_mode = bold ? 0 : -1;
    };
    return applyTextChange(*this, area, flagChange(&Text::SetCharsFontBold, &Text::ClearCharsFontBold, bold, typing));
}

bool TPDFEditPageTextWidget::isBoldCurrentSelectionWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kBold);
}
bool TPDFEditPageTextWidget::isBoldCurrentSelectionByRangeTextArea(const Area& area)
{
    return readWholeRange(*this, area, kBold);
}

bool TPDFEditPageTextWidget::setCurrentSelectionShowUnderline(bool underline, const Area& area)
{
    return applyTextChange(*this, area, lineChange(&Text::AddUnderline, &Text::RemoveUnderline, underline));
}

bool TPDFEditPageTextWidget::isUnderlineCurrentSelectionByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kUnderline);
}

bool TPDFEditPageTextWidget::setCurrentSelectionIsShowStrikeout(bool strikeout, const Area& area)
{
    return applyTextChange(*this, area, lineChange(&Text::AddStrikethrough, &Text::RemoveStrikethrough, strikeout));
}

bool TPDFEditPageTextWidget::isStrikeoutCurrentSelectionByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kStrikeout);
}

int64_t TPDFEditPageTextWidget::currentSelectionAlignmentWithTextArea(const Area& area)
{
    return readOneCharacter(*this, area, kAlignment);
}
int64_t TPDFEditPageTextWidget::currentSelectionAlignmentByRangeEditArea(const Area& area)
{
    return readWholeRange(*this, area, kAlignment);
}

void TPDFEditPageTextWidget::setCurrentSelectionAlignment(int64_t alignment, const Area& area)
{
    if (!isEditingPage(page())) {
        TPDFEditBeep::beep();
        return;
    }
    applyTextChange(*this, area, alignmentChange(alignment));
}

// --- opacity ---

double TPDFEditPageTextWidget::opacityForEditArea(const Area& area)
{
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    if (!isEditingPage(page()) || !engineArea)
        return -1;
    const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
    // Text has its own road because its opacity can differ from character to character: this gives
    // the one at the end of the scope, or the caret's. An image or path has a single value, asked
    // for directly.
    if (kinds.text)
        return readOneCharacter(*this, area, kTextOpacity);
    double opacity = -1;
    if (kinds.image)
        onEngine([&] { opacity = engineArea->AsImageArea()->GetImageTransparency(); });
    else if (kinds.path)
        onEngine([&] { opacity = engineArea->AsPathArea()->GetPathTransparency(); });
    return opacity;
}

double TPDFEditPageTextWidget::opacityByRangeForEditArea(const Area& area)
{
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    if (!isEditingPage(page()) || !engineArea)
        return -1;
    // A range means something in text alone; for an image or a path both getters give the same
    // value.
    if (editAreaKinds(engineArea).text)
        return readWholeRange(*this, area, kTextOpacity);
    return opacityForEditArea(area);
}

// Serves all three kinds of area, so it does not go through applyTextChange, though its text
// branch uses the same scopes. An area without an engine area changes nothing, but the view still
// takes the focus.
void TPDFEditPageTextWidget::setOpacityEditArea(const Area& area, double opacity)
{
    if (!isEditingPage(page())) {
        TPDFEditBeep::beep();
        return;
    }
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    if (engineArea) {
        const float value = float(opacity);
        QRectF last;
        onEngine([&] { last = fromEngine(engineArea->GetFrame()); });
        // Text keeps this value, since a new opacity does not move its characters. The image and
        // path branches replace it with what they read back after the change.
        QRectF now = last;
        const TPDFEditAreaKinds kinds = editAreaKinds(engineArea);
        if (kinds.text) {
            Text* text = engineArea->AsTextArea();
            const TextScope scope = scopeOf(*this, text);
            if (scope.kind == Scope::Range) {
                onEngine([&] { text->SetCharsFontTransparency(scope.range, value, true); });
                changeDocuemnt();
            } else if (scope.kind == Scope::Caret) {
                // Sets the opacity of what is typed next. No existing text changes, so no document
                // change is reported, unlike in the other two scopes.
                const auto change = typingStyle([=](VTQPDFEditTextStyle& s) { s.transparency = value; });
                onEngine([&] { change(text, scope.place); });
            } else if (scope.kind == Scope::Whole) {
                onEngine([&] { text->SetCharsFontTransparency(scope.range, value, true); });
                clearSelectCharItem();
                changeDocuemnt();
            }
            // After a change of the whole text the caret has just been cleared, so this renews the
            // item when the scope was a range or the caret itself.
            if (m_selectCharItem) {
                VTQPDFEditCharItem fresh;
                const Place place = m_selectCharItem->place;
                onEngine([&] { fresh = text->CharItemFromCharPlace(place); });
                setSelectCharItem(fresh);
            }
        } else if (kinds.image) {
            onEngine([&] { engineArea->AsImageArea()->SetImageTransparency(value, true); });
            changeDocuemnt();
            // The clip rectangle becomes the wrapper's bounds, as it does when an image area is
            // moved or resized.
            onEngine([&] { now = fromEngine(engineArea->AsImageArea()->GetClipRect()); });
        } else if (kinds.path) {
            onEngine([&] { engineArea->AsPathArea()->SetPathTransparency(value, true); });
            changeDocuemnt();
            onEngine([&] { now = fromEngine(engineArea->GetFrame()); });
        }
        area->setBounds(now);
        setNeedsDisplayPageRect(transformWithLastBounds(last, now, area));
    }
    setFocus(Qt::OtherFocusReason);
}
