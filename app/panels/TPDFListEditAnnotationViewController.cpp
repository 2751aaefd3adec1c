/*
 * Pops up a small editor beside an annotation and carries the edits back. presentNoteEditor()
 * creates the pop-up, which owns the editor and hands it the page view before asking for its
 * widgets. loadView() builds those widgets, initContentView() fills in palette and colour, and
 * viewDidLoad() needs both done, as it reads the colour set there. A picked colour is written to
 * the annotation at once, while typed text reaches the page view when the pop-up hides. On a
 * protected note, clearing, recolouring and copying lead to the password prompt instead.
 */
#include "panels/TPDFListEditAnnotationViewController.h"
#include "panels/ZQPanelImages.h"

#include "annotations/TPDFCircleAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFInkAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "base/ColorExtensions.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "pdfview/TPDFListView.h"
#include "theme/ComponentLibrary.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Palettes = ZQAnnotationPropertiesColorManager;

// Matches subclasses of Kind too, so the order of tests matters wherever one annotation class
// derives from another.
template <class Kind>
bool is(const TPDFAnnotation& a)
{
    return dynamic_cast<const Kind*>(&a) != nullptr;
}

// Answers the text view's copy question for the editor while it lives.
class CopyGuard : public CNonCopyableTextViewDelegate {
public:
    // The guard holds the editor weakly while the editor owns the guard, so the two form no
    // ownership cycle.
    explicit CopyGuard(TPDFListEditAnnotationViewController* editor) : m_editor(editor) {}
    // Asking is not free of effects: for a protected note refusesCopy() also opens the password
    // prompt. Once the editor is gone the answer is false.
    bool CNonCopyableTextViewIsSupoortCopy(CNonCopyableTextView*) override { return m_editor && m_editor->refusesCopy(); }

private:
    QPointer<TPDFListEditAnnotationViewController> m_editor;
};

// `custom` marks the swatch for the user's own colour; initContentView() sets it for the fifth
// one.
std::shared_ptr<ComponentCColorProperty> swatch(const QColor& color, bool custom)
{
    return std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal, custom, color,
                                                     true, true);
}

// Compares all four channels, so transparent black counts as clear but a fully transparent white
// does not.
bool isClear(const QColor& color)
{
    return ColorExtensions::colorToHexString(color, true) == QStringLiteral("#00000000");
}

}  // namespace

TPDFListEditAnnotationViewController::TPDFListEditAnnotationViewController(std::shared_ptr<TPDFAnnotation> edited,
                                                                           QObject* parent)
    : ZQNBaseViewController(parent), annotation(std::move(edited))
{
    // The palette is read once, here; a palette stored later does not reach an editor that is
    // already open.
    if (annotation) {
        const QString key = paletteKeyFor(*annotation);
        if (!key.isEmpty())
            colors = Palettes::manager().storedColors(key);
    }
}

TPDFListEditAnnotationViewController::~TPDFListEditAnnotationViewController() = default;

// Tests run from top to bottom and the first match wins. Markup type 0 has a palette of its own
// here and the other markup types share one; measuring lines, polygons and polylines share
// another. Free text, redactions and stamps match no test of their own, and an empty key leaves
// `colors` empty.
QString TPDFListEditAnnotationViewController::paletteKeyFor(const TPDFAnnotation& a)
{
    if (auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&a))
        return markup->markupType() == 0 ? Palettes::markHighlightColorsKey : Palettes::markOtherColorsKey;
    if (is<TPDFInkAnnotation>(a))
        return Palettes::inkColorsKey;
    if (is<TPDFCircleAnnotation>(a))
        return Palettes::circle_ColorsKey;
    if (is<TPDFSquareAnnotation>(a))
        return Palettes::rectangle_ColorsKey;
    if (auto* line = dynamic_cast<const TPDFLineAnnotation*>(&a))
        return line->isMeasure() ? Palettes::measureFontColorsKey : Palettes::arrowColorsKey;
    if (is<TPDFPolygonAnnotation>(a) || is<TPDFPolylineAnnotation>(a))
        return Palettes::measureFontColorsKey;
    if (is<TPDFTextAnnotation>(a))
        return Palettes::noteColorsKey;
    if (is<CSelfSignAnnotation>(a))
        return Palettes::fill_tickColorsKey;
    return QString();
}

// The fallback is chosen before trimming: contents made up of blanks count as present, so the
// result is then empty and not the marked text.
QString TPDFListEditAnnotationViewController::listText(const TPDFAnnotation& a)
{
    QString text = a.contents();
    if (text.isEmpty())
        if (auto* markup = dynamic_cast<const TPDFMarkupAnnotation*>(&a))
            text = TPDFMarkupAnnotationExtension::markupContent(*markup);
    return text.trimmed();
}

// Converts to the local zone first: 14:30 UTC reads 16:30 on a machine two hours ahead.
QString TPDFListEditAnnotationViewController::timeStringWith(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Protection needs a text annotation, a page view and a document that forbids commenting; if one
// is missing the editor is open to changes. The document is asked afresh on each call, so an
// unlock counts from the next call on.
bool TPDFListEditAnnotationViewController::isProtected() const
{
    if (!annotation || !is<TPDFTextAnnotation>(*annotation) || !pdflistView)
        return false;
    const auto document = pdflistView->document();
    return document && !document->allowsCommenting();
}

// Returns the text untrimmed, and an empty string as long as loadView() has not run.
QString TPDFListEditAnnotationViewController::contentString() const
{
    return contentTextView ? contentTextView->toPlainText() : QString();
}

// Creates and arranges the widgets without content. They are all children of `root`, directly or
// through the box, so deleting `root` deletes them and leaves the member pointers dangling.
QWidget* TPDFListEditAnnotationViewController::loadView()
{
    auto* root = new QWidget;
    root->setFixedWidth(280);
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(0, 0, 0, 0);
    borderBox = new QFrame(root);
    // showBorderColor() selects the box by this name, which keeps the frame off the child widgets;
    // the two strings must stay equal.
    borderBox->setObjectName(QStringLiteral("noteEditorBox"));
    outer->addWidget(borderBox);
    auto* layout = new QVBoxLayout(borderBox);
    auto* header = new QHBoxLayout;
    contentLabel = new QLabel(borderBox);
    dateLabel = new QLabel(borderBox);
    header->addWidget(contentLabel, 1);
    header->addWidget(dateLabel);
    layout->addLayout(header);
    contentTextView = new CNonCopyableTextView(borderBox);
    // Pasted formatting is dropped, as contentString() reads plain text.
    contentTextView->setAcceptRichText(false);
    contentTextView->setMinimumHeight(120);
    layout->addWidget(contentTextView);
    auto* footer = new QHBoxLayout;
    generaColorGroup = new ComponentCColorGroup(borderBox);
    // The 216 here and the 32 of the button take 248 of the 280 pixels of width, leaving 32 for
    // margins and spacing.
    generaColorGroup->setFixedSize(216, 32);
    clernButton = new ComponentButton(borderBox);
    clernButton->setFixedSize(32, 32);
    footer->addWidget(generaColorGroup);
    footer->addStretch();
    footer->addWidget(clernButton);
    layout->addLayout(footer);
    return root;
}

// Reads the colour from the same property that componentCColorDidChooseColor() writes for the
// kind; change both together. An annotation without a colour gives transparent, which
// showBorderColor() turns into a white frame; no value at all means there is no annotation.
std::optional<QColor> TPDFListEditAnnotationViewController::shownColor() const
{
    if (!annotation)
        return std::nullopt;
    if (auto* mark = dynamic_cast<const CSelfSignAnnotation*>(annotation.get()))
        return mark->lineColor();
    if (auto* redact = dynamic_cast<const TPDFRedactAnnotation*>(annotation.get()))
        return redact->borderColor();
    return annotation->color().value_or(QColor(Qt::transparent));
}

void TPDFListEditAnnotationViewController::initContentView()
{
    auto property = std::make_shared<ComponentButtonProperty>(componentButtonType::textGray, ComponentSize::s,
                                                              ComponentState::normal, false, true, false, false,
                                                              std::nullopt,
                                                              ZQPanelImages::image(QStringLiteral("TPDFListViewImageNameNoteDelete")),
                                                              false, QString());
    clernButton->setProperties(property);
    clernButton->setTarget(this, [this](ComponentButton*) { buttonItemClickClear(); });
    // Read-only is settled at this point, whereas the clear button, the copy commands and the
    // colour row ask isProtected() again at each use.
    contentTextView->setReadOnly(isProtected());
    // Four fixed swatches and one custom one need five stored colours. Kinds without a palette
    // skip this, and the check also keeps the indexing in range.
    if (colors.size() >= 5)
        generaColorGroup->setUpWithColorPropertys({swatch(colors[0], false), swatch(colors[1], false),
                                                   swatch(colors[2], false), swatch(colors[3], false)},
                                                  swatch(colors[4], true));
    generaColorGroup->delegate = this;
    // Must be set before refreshUI(), and before viewDidLoad(), which takes the frame's colour
    // from it.
    generaColorGroup->currentColor = shownColor();
    generaColorGroup->refreshUI();
    ComponentLibrary* library = ComponentLibrary::shared();
    contentLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    dateLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-regular")));
    contentTextView->setFont(library->getFontFromKey(QStringLiteral("mac/body-m-regular")));
    m_copyGuard = std::make_shared<CopyGuard>(this);
    contentTextView->textviewADelegate = m_copyGuard;
}

void TPDFListEditAnnotationViewController::updateUIThemeColor()
{
    // A theme change may come before loadView(). It creates all these widgets together, so testing
    // one of them covers the rest.
    if (!contentLabel)
        return;
    ComponentLibrary* library = ComponentLibrary::shared();
    // Labels draw with WindowText and the text view with Text, so setting both roles lets one
    // helper serve both.
    const auto paint = [](QWidget* w, const QColor& color) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        w->setPalette(palette);
    };
    paint(contentLabel, library->getComponentColorFromKey(QStringLiteral("colorText/2")));
    paint(dateLabel, library->getComponentColorFromKey(QStringLiteral("colorText/3")));
    paint(contentTextView, library->getComponentColorFromKey(QStringLiteral("colorText/1")));
}

// No colour and a clear one both give a white frame. name() leaves out the alpha, so a
// half-transparent red is drawn as solid #ff0000.
void TPDFListEditAnnotationViewController::showBorderColor(const std::optional<QColor>& color)
{
    const QColor border = color && !isClear(*color) ? *color : QColor(Qt::white);
    borderBox->setStyleSheet(QStringLiteral("#noteEditorBox { border: 2px solid %1; border-radius: 8px; background: #FFFFFF; }")
                                 .arg(border.name()));
}

void TPDFListEditAnnotationViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    showBorderColor(generaColorGroup->currentColor);
    // Stamps and signatures lose the colour row. A CSelfSignAnnotation keeps it even if it matches
    // one of those two classes, because its line colour can be edited.
    const bool stampLike = annotation && (is<TPDFStampAnnotation>(*annotation) || is<TPDFSignatureAnnotation>(*annotation)) &&
                           !is<CSelfSignAnnotation>(*annotation);
    generaColorGroup->setVisible(!stampLike);
    const QString text = annotation ? listText(*annotation) : QString();
    // Filling the text this way leaves the document unmodified, which the delayed check below
    // relies on to notice typing.
    contentTextView->setPlainText(text);
    contentLabel->setText(annotation ? annotation->userName() : QString());
    const auto date = annotation ? annotation->modificationDate() : std::nullopt;
    dateLabel->setText(date ? timeStringWith(*date) : QString());
    QPointer<TPDFListEditAnnotationViewController> self = this;
    // With `this` as context Qt drops the call if the editor is destroyed within the 150 ms.
    QTimer::singleShot(150, this, [self, text] {
        if (!self || !self->contentTextView)
            return;
        self->contentTextView->setFocus();
        // What was typed in the moment before stays.
        if (!self->contentTextView->document()->isModified())
            self->contentTextView->setPlainText(text);
    });
}

void TPDFListEditAnnotationViewController::askForOwnerPassword()
{
    const auto document = pdflistView ? pdflistView->document() : nullptr;
    if (!document)
        return;
    // The callback holds the document weakly and does not touch the editor, so it can run after
    // the pop-up has closed and does not keep a closed document alive.
    const std::weak_ptr<TPDFDocument> target = document;
    openPermissWithUrl(document->documentURL(), [target](bool success, const QString& password) {
        // A granted password unlocks the document on screen; the attempt that asked is not
        // carried out afterwards.
        if (auto shown = target.lock(); shown && success)
            shown->unlockWithPassword(password);
    });
}

// Empties the annotation at once, without waiting for the pop-up to close. A markup whose contents
// are empty shows its marked text when an editor next opens, since listText() falls back to it.
void TPDFListEditAnnotationViewController::buttonItemClickClear()
{
    if (isProtected()) {
        askForOwnerPassword();
        return;
    }
    if (annotation)
        annotation->setContents(QString());
    contentTextView->clear();
    contentTextView->setFocus();
}

// Not a plain query: each call on a protected note opens the prompt, so call it in answer to a
// user's command and use isProtected() for mere checks.
bool TPDFListEditAnnotationViewController::refusesCopy()
{
    if (!isProtected())
        return false;
    askForOwnerPassword();
    return true;
}

// Writes the choice to the property that suits the kind, then updates frame, page and callback.
// "No colour" differs by kind: transparent for a CSelfSignAnnotation, black for a redaction, and
// no value for notes and free text. Opacity goes back to 1 in every branch that writes.
void TPDFListEditAnnotationViewController::componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color)
{
    if (!annotation)
        return;
    if (auto* mark = dynamic_cast<CSelfSignAnnotation*>(annotation.get())) {
        mark->setLineColor(color.value_or(QColor(Qt::transparent)));
        mark->setLineOpacity(1);
    } else if (auto* redact = dynamic_cast<TPDFRedactAnnotation*>(annotation.get())) {
        redact->setBorderColor(color.value_or(QColor(Qt::black)));
        redact->setOpacity(1);
    } else if (is<TPDFFreeTextAnnotation>(*annotation) || is<TPDFTextAnnotation>(*annotation)) {
        // Leaves before the frame and page are refreshed, so a refused choice changes nothing
        // there. Free text passes, as isProtected() is true for text annotations alone.
        if (isProtected()) {
            askForOwnerPassword();
            return;
        }
        // A clear swatch is stored as no colour, not as transparent black.
        annotation->setColor(color && !isClear(*color) ? color : std::nullopt);
        annotation->setOpacity(1);
    } else {
        annotation->setColor(color);
        annotation->setOpacity(1);
    }
    showBorderColor(color);
    if (pdflistView)
        pdflistView->setNeedsDisplayMultiAnnotations({annotation});
    if (changeColorCallBack)
        changeColorCallBack();
}

namespace {

// The pop-up that carries the editor and reports the typed text when it closes.
class NoteEditorPopup : public QFrame {
public:
    // `anchor` is the annotation's rectangle on the screen.
    NoteEditorPopup(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& annotation, const QRect& anchor)
        : QFrame(&view, Qt::Popup), m_view(&view), m_editor(new TPDFListEditAnnotationViewController(annotation, this)),
          m_anchor(anchor)
    {
        // The pop-up frees itself on closing, which is why presentNoteEditor() keeps no pointer to
        // it.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("noteEditorPopup"));
        // Must precede view(): without a page view isProtected() is false, and a protected note
        // would be set up as editable.
        m_editor->pdflistView = &view;
        QPointer<NoteEditorPopup> self = this;
        m_editor->closeCallBack = [self] {
            if (self)
                self->close();
        };
        // Held weakly, since the callback is stored in the editor and must not reach a view that
        // has gone.
        QPointer<TPDFListView> owner = &view;
        m_editor->changeColorCallBack = [owner] {
            if (owner)
                owner->update();
        };
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_editor->view());
    }

protected:
    // A press on the annotation while the pop-up is up would close it, also the second press of
    // the double-click whose first click opened it. That press closes it only once it proved to
    // be no double-click: Qt hands the double-click on right after the press.
    void mousePressEvent(QMouseEvent* event) override
    {
        // Presses elsewhere go to Qt, which closes a pop-up when the press falls outside it.
        if (!onAnchor(*event)) {
            QFrame::mousePressEvent(event);
            return;
        }
        event->accept();
        m_closeAfterPress = true;
        QPointer<NoteEditorPopup> self = this;
        // The zero timer fires after the pending double-click is handled. A single press finds the
        // flag still set and closes; a double-click has reset it by then, so the pop-up stays.
        QTimer::singleShot(0, this, [self] {
            if (self && std::exchange(self->m_closeAfterPress, false))
                self->close();
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (!onAnchor(*event)) {
            QFrame::mouseDoubleClickEvent(event);
            return;
        }
        event->accept();
        m_closeAfterPress = false;
    }
    // Hiding is the common end of every way to close, and the editor still exists here, so its
    // text can be read. The flag is set before the call, so a further hide during or after it does
    // not report twice.
    void hideEvent(QHideEvent* event) override
    {
        QFrame::hideEvent(event);
        if (m_reported || !m_view)
            return;
        m_reported = true;
        m_view->noteEditorWillClose(m_editor->annotation, m_editor->contentString());
    }

private:
    // Mixes two coordinate systems: rect() is local to the pop-up, m_anchor is on the screen.
    // Where the pop-up covers the annotation, the press belongs to the pop-up.
    bool onAnchor(const QMouseEvent& event) const
    {
        return !rect().contains(event.position().toPoint()) && m_anchor.contains(event.globalPosition().toPoint());
    }

    QPointer<TPDFListView> m_view;
    // A child of the pop-up, deleted along with it.
    TPDFListEditAnnotationViewController* m_editor;
    QRect m_anchor;
    bool m_closeAfterPress = false;
    bool m_reported = false;
};

}  // namespace

void presentNoteEditor(TPDFListView& view, const std::shared_ptr<TPDFAnnotation>& annotation, const QRectF& rect)
{
    // Only the corner needs mapping to the screen; the size carries over unchanged.
    const QRect anchor(view.mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
    auto* popup = new NoteEditorPopup(view, annotation, anchor);
    // Settles the size before the pop-up is placed. With a right edge at 100.6 it starts at x =
    // 108 in the view: 100 after truncation, plus the gap of 8.
    popup->adjustSize();
    // Beside the annotation, to its right; the view's rectangle is y down.
    popup->move(view.mapToGlobal(QPoint(int(rect.right()) + 8, int(rect.top()))));
    popup->show();
}
