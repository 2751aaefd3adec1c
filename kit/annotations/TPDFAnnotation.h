#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <mutex>

class QPainter;

class TPDFDocument;
class TPDFPage;
class VTQPDFAnnotation;
class VTQPDFFieldState;
struct VTQ_FREETEXT_DA;

// What the engine tells of one annotation entry, enough to pick its kit class.
struct TPDFAnnotationKind {
    int subtype = 0;             // the engine's numbering of /Subtype, 0 unknown
    bool isStampSignature = false;
    int widgetType = 255;        // for widgets: 0 push button ... 6 signature, 255 other
    int64_t replyType = 0;       // 0 not a reply
};

// How an annotation's border is stroked. Style: 0 solid, 1 dashed, 2 beveled, 3 inset,
// 4 underline.
// A value: the annotation keeps its own copy, so no caller can change it behind the file.
struct TPDFBorder {
    int64_t style = 0;
    double lineWidth = 0;
    std::optional<std::vector<double>> dashPattern;
    bool operator==(const TPDFBorder&) const = default;
};
Q_DECLARE_METATYPE(TPDFBorder)

// A border effect: intensityType 0 to 2; borderEffectType 0 none, 1 cloudy.
struct TPDFBorderEffect {
    int64_t intensityType = 0;
    int64_t borderEffectType = 0;
    bool operator==(const TPDFBorderEffect&) const = default;
};
Q_DECLARE_METATYPE(TPDFBorderEffect)

// The kinds of change found after a signature (the `type` of a TPDFModifyInfo).
enum TPDFModifyType : int64_t {
    TPDFModifyTypePageAdded = 1,
    TPDFModifyTypePageDeleted = 2,
    TPDFModifyTypePageChanged = 3,
    TPDFModifyTypeAnnotationAdded = 4,
    TPDFModifyTypeAnnotationDeleted = 5,
    TPDFModifyTypeAnnotationChanged = 6,
    TPDFModifyTypeFieldValueChanged = 7,
    TPDFModifyTypeCatalogChanged = 8,
    TPDFModifyTypeOther = 9,
    TPDFModifyTypeMetadataChanged = 10,
};
// The `formType` of a change that is not about a form field, and that of a signature field.
inline constexpr int64_t TPDFModifyFormTypeNone = -1;
inline constexpr int64_t TPDFModifyFormTypeSignature = 7;

// One change found in a document after a signature was applied.
struct TPDFModifyInfo {
    int64_t type = 0;
    int64_t pageIndex = 0;  // from 0
    int64_t annotationType = 0;
    int64_t formType = 0;
    std::optional<QString> info;
};

// Told after a write that changed a property: its key, the value before and the value after.
using TPDFAnnotationChangeHook =
    std::function<void(class TPDFAnnotation& annotation, const QString& key, const QVariant& oldValue,
                       const QVariant& newValue)>;

// One annotation of a page. It owns its engine annotation (a handle on the dictionary, never
// the dictionary itself) and refers to its page weakly. Without an engine annotation every
// query answers a neutral value.
class TPDFAnnotation : public std::enable_shared_from_this<TPDFAnnotation> {
public:
    TPDFAnnotation();
    virtual ~TPDFAnnotation();
    TPDFAnnotation(const TPDFAnnotation&) = delete;
    TPDFAnnotation& operator=(const TPDFAnnotation&) = delete;

    // A new, unbound object of the kit class for that kind; none for kinds without a kit object
    // (pop-ups, reply notes).
    static std::shared_ptr<TPDFAnnotation> makeForKind(const TPDFAnnotationKind& kind);

    // Binds the engine annotation, which the object then owns, and reads what it caches.
    virtual void initWithAnnotation(VTQPDFAnnotation* annotation);
    VTQPDFAnnotation* annotation() const { return m_annotation; }
    // 0 no reply, 1 reply, 2 marked-state reply, 3 review-state reply. Runs on the engine queue.
    static int64_t engineReplyType(const VTQPDFAnnotation* annotation);
    // Deletes the engine annotation on the engine queue; the object is unbound afterwards.
    void psPDFAnnotationRelease();

    std::shared_ptr<TPDFPage> page() const { return m_page.lock(); }
    void setPage(const std::shared_ptr<TPDFPage>& page) { m_page = page; }

    // "Note", "Highlight", "Square" ...; empty when unknown or unbound.
    virtual QString type() const;
    QRectF bounds() const;
    // The annotation flags word; 0 when unbound or unreadable.
    int flags() const;
    bool isHidden() const;
    // Hidden by the kit only (the file keeps its flags): drawing and clicks pass it by.
    // The annotation's /A in the kit class of its kind, sharing the dictionary; none without one.
    // A go-to action is none unless the page's document is open: it could not be resolved.
    std::shared_ptr<class TPDFAction> action() const;
    // Makes the action the annotation's /A (its /Dest goes); one without an engine action is
    // ignored.
    void setAction(const std::shared_ptr<class TPDFAction>& action);
    virtual bool isReadOnly() const;

    // --- conveniences of the annotation list, panels and print options ---
    // The contents as stored; for text markup the marked text, else the page text under its
    // quadrilaterals, one line each; none when there is no text.
    std::optional<QString> string() const;
    void setString(const std::optional<QString>& text);
    QString widgetStringValue() const { return {}; }
    void setWidgetStringValue(const QString&) {}
    // A widget's field name; the author of any other annotation (none when empty).
    std::optional<QString> buttonWidgetStateString() const;
    // Sets the author of an annotation that is not a widget.
    bool setButtonWidgetStateString(const std::optional<QString>& text);
    // The shown texts of a choice widget's items; empty for other kinds.
    std::vector<QString> choices() const;
    // A choice widget's options become these texts, each shown and exported as itself; nothing
    // for other kinds.
    void setChoices(const std::vector<QString>& choices);
    // A push button's action; none for other kinds.
    std::shared_ptr<class TPDFAction> mouseUpAction() const;
    // A push button's action; ignored for other kinds.
    void setMouseUpAction(const std::shared_ptr<class TPDFAction>& action);
    bool shouldDisplay() const { return !isHidden(); }
    void setShouldDisplay(bool display) { setHidden(!display); }
    // The Print bit (4); without readable flags, printing is the only flag written.
    bool shouldPrint() const;
    void setShouldPrint(bool print);
    void setIsReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // /M as stored; empty when absent, none when unbound.
    std::optional<QString> modificationDateString() const;
    // 0 when the annotation is no reply.
    int64_t replyAnnotationType() const { return m_replyType; }
    // Whether the annotation has a pop-up note, and where its icon goes (page space).
    bool popup() const { return m_popup; }
    QRectF popupRect() const { return m_popupRect; }
    // The pop-up's open state as last read.
    bool isPopupOpen() const { return m_isPopupOpen; }
    // Takes the pop-up the annotation already has; makes one (closed) first with createPopup.
    void getPopup();
    virtual void createPopup();
    // Off its page and out of the annotation; one that does not exist yet is made first.
    virtual void removePopup();

    // --- replies (text notes in reply to this one, on its page) ---
    // Each marks the document changed; none without a page.
    std::shared_ptr<TPDFAnnotation> createReplyAnnotation();
    // 0 Marked, 1 Unmarked, 2 Accepted, 3 Rejected, 4 Cancelled, 5 Completed, 6 None (also for
    // any value past 7), 7 another state (read only).
    std::shared_ptr<TPDFAnnotation> createReplyStateAnnotation(int64_t state);
    std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>> replyAnnotations() const;
    // The kind (replyAnnotationType) and state (getAnnotState) of each reply, in reply order,
    // without making an object for each: for lists that only need an annotation's states.
    struct ReplyKind {
        int64_t type = 0;
        int64_t state = 6;
    };
    std::optional<std::vector<ReplyKind>> replyKinds() const;
    // The kinds as `replyKinds` reads them, and objects for the replies of one kind only, in
    // one walk of the page: for lists that show the replies of one kind and the states of all.
    struct RepliesOfKind {
        std::vector<ReplyKind> kinds;
        std::vector<std::shared_ptr<TPDFAnnotation>> replies;
    };
    std::optional<RepliesOfKind> repliesOfKind(int64_t kind) const;
    bool setAnnotState(int64_t state);
    int64_t getAnnotState() const;
    // Degrees, counter-clockwise; read when the object is bound, then what was set.
    int64_t annotationRotation() const { return m_annotationRotation; }
    // Keeps its orientation when the page turns; new annotations take the kit's setting.
    bool isNoRotate() const { return m_isNoRotate; }
    void setIsNoRotate(bool noRotate) { m_isNoRotate = noRotate; }
    // The page turn an add applied, kept so that adding the same object again (an undone
    // removal) does not turn it a second time.
    bool isTurnedWithPage(const std::shared_ptr<TPDFPage>& page, int64_t rotation) const
    {
        return page && m_turnedWithPage.lock() == page && m_turnedWithPageRotation == rotation;
    }
    void setTurnedWithPage(const std::shared_ptr<TPDFPage>& page, int64_t rotation)
    {
        m_turnedWithPage = page;
        m_turnedWithPageRotation = rotation;
    }
    bool isDrawAppearanceStream() const { return m_isDrawAppearanceStream; }
    void setIsDrawAppearanceStream(bool draw) { m_isDrawAppearanceStream = draw; }

    // Builds the annotation's appearance in the PDF.
    virtual void createAppearanceStream();

    // --- common properties ---
    // Contents, border width, border, opacity and colour are cached: read when the object is
    // bound, kept by each successful write. A setter that changes how the annotation looks
    // rebuilds its appearance; on an engine failure nothing changes and nothing is told.
    // Places the annotation. While it has no size yet, the rectangle grows by the border width
    // on every side; neither side gets below twice the border width; a free text stays inside its
    // page inset by 5 points.
    virtual void setBounds(const QRectF& bounds);
    QString contents() const { return m_contents; }
    // Marks the document changed.
    virtual void setContents(const QString& contents);
    // Sets the cached text only.
    void setContenAn(const QString& contents) { m_contents = contents; }
    // The contents as the engine holds them now.
    QString readContents() const;
    double borderWidth() const { return m_borderWidth; }
    // The rectangle grows or shrinks with the width (a redaction's does not).
    void setBorderWidth(double width);
    TPDFBorder border() const { return m_border.value_or(TPDFBorder{}); }
    bool hasBorder() const { return m_border.has_value(); }
    void setBorder(const TPDFBorder& border);
    // 0 to 1; 1 when unbound.
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Opaque, or none.
    std::optional<QColor> color() const { return m_color; }
    // A colour below 1% alpha clears it; any other is written opaque.
    void setColor(const std::optional<QColor>& color);
    bool removeColor();
    // The /M entry; none when unbound, absent or unreadable.
    std::optional<QDateTime> modificationDate() const;
    void setModificationDate(const QDateTime& date);
    // The /CreationDate entry, read as /M is.
    std::optional<QDateTime> creationDate() const;
    QString userName() const;
    void setUserName(const QString& name);
    void setFlags(int flags);
    // Hidden: the NoView bit (32) or the file's Hidden bit (2); setHidden writes the NoView bit
    // and, to show, clears both.
    void setHidden(bool hidden);
    virtual void setReadOnly(bool readOnly);
    bool isLocked() const;
    void setLocked(bool locked);

    // PDF dates, read and written whatever the user's locale. D:YYYYMMDDHHmmSS with an offset
    // (+HH'mm', -HH'mm' or Z) is that instant; without one it is local wall-clock time. A shorter
    // text is read to the minute, as local time, by the older form.
    static std::optional<QDateTime> standardDateStr2LocalDate(const QString& text);
    static std::optional<QDateTime> oldstandardDateStr2LocalDate(const char* text);
    // D:, the local wall-clock digits, then the offset as +HH'mm.
    static QString pdfDateString(const QDateTime& date);
    // The local zone's offset from UTC now: whole hours, and the minutes beyond them.
    static int getLocalTimezoneHour();
    static int getLocalTimezoneMinute();

    // --- the change hook ---
    // Keys: "bounds", "contents", "borderWidth", "border", "opacity", "color", "userName"; kind
    // classes add theirs. An unknown key reads as an invalid value and is not written.
    virtual QVariant value(const QString& key) const;
    virtual bool setValue(const QString& key, const QVariant& value);
    void setChangeHook(TPDFAnnotationChangeHook hook) { m_changeHook = std::move(hook); }

    // A new annotation of this object's kind on no page, with its own dictionary holding a copy
    // of this one's entries and the same rectangle; none when unbound.
    std::shared_ptr<TPDFAnnotation> copy() const;
    // Binds a copy of the source's engine annotation and takes over its common properties.
    virtual void genericPropertiesWithAnnotation(const TPDFAnnotation& source);
    // The engine copy a copy binds: a plain annotation here, a widget of its kind for widgets.
    virtual VTQPDFAnnotation* makeEngineCopy(const TPDFAnnotation& source) const;
    // A new annotation of this object's class on the document, unbound until the subclass's kind
    // is made; false without an engine document.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);

    // Rebuilds the appearance after a change, marking the document changed.
    virtual void updateAppearanceStream();
    // Regenerates the engine's appearance for a rotation in degrees (reduced into 0..359, then
    // whole quarter turns: 135 is one); the cached image goes whatever the engine answers.
    void updateAppearanceStream(int64_t degrees);
    // Whether the dictionary has a normal appearance of its own, and removing it; false unbound.
    bool hasAppearanceStream() const;
    bool removeAppearanceStream();
    // The turn of the current appearance in degrees (0, 90, 180 or 270); 0 without one.
    int64_t appearanceStreamRotation() const;
    // Appearances drawn from the values given: strokes (page points), a rectangle and the
    // ellipse inside one; a colour left out draws nothing of its part.
    void updateAppearanceStreamWithPaths(const QList<QList<QPointF>>& paths, double border,
                                         const std::optional<QColor>& color);
    void updateAppearanceStreamWithRect(const QRectF& rect, double border, const std::optional<QColor>& color,
                                        const std::optional<QColor>& fill);
    void updateAppearanceStreamWithArc(const QRectF& rect, double border, const std::optional<QColor>& color,
                                       const std::optional<QColor>& fill);
    // An appearance holding the image fitted in the rectangle, turned by whole quarter turns of
    // `degrees` (reduced into 0..359 first); the old appearance is removed. An image with alpha
    // goes to the engine as pixels with their mask, one without as a JPEG file that is removed
    // afterwards. Nothing happens for a null image; an image that cannot be encoded leaves the
    // old appearance.
    // `jpeg`, when it is JPEG data, is the picture's own file: an image without alpha then goes
    // to the engine as those bytes, never decoded and encoded again.
    void updateAppearanceStreamWithImage(const QImage& image, int64_t degrees, const QByteArray& jpeg = {});
    // The same turned by the page's rotation when the annotation keeps its orientation
    // (`isNoRotate`), else unturned.
    void updateAppearanceStreamWithImage(const QImage& image);
    void updateAppearanceStreamWithImage(const QImage& image, const QByteArray& jpeg);
    // What an edit in the page view may change of the annotation (a field's value and on/off
    // states, a text box's text, box and style), for undo; null when unbound.
    std::shared_ptr<const VTQPDFFieldState> editState() const;
    // The edit state with the field tree a renaming of a radio button to or from any of `names`
    // changes: other buttons' groups, names and on states too.
    std::shared_ptr<const VTQPDFFieldState> fieldTreeState(const QStringList& names) const;
    // The field's name alone, where the field holds it: what a rename that moves no radio button
    // changes; null when unbound or no widget.
    std::shared_ptr<const VTQPDFFieldState> fieldNameState() const;
    // A state of the same kind as `like`, read now: what a restore of `like` is undone by.
    std::shared_ptr<const VTQPDFFieldState> editStateLike(const std::shared_ptr<const VTQPDFFieldState>& like) const;
    static bool isSameEditState(const std::shared_ptr<const VTQPDFFieldState>& a,
                                const std::shared_ptr<const VTQPDFFieldState>& b);
    // Puts an earlier edit state back, marking the document changed, and rebuilds the appearance
    // unless the one put back is still as it was when the state was read; false when unbound or
    // the state could not be written.
    virtual bool restoreEditState(const std::shared_ptr<const VTQPDFFieldState>& state);
    // Held by the object only: an editor that covers the annotation says so here.
    bool isEditingAnnotation() const { return m_isEditingAnnotation; }
    void setIsEditingAnnotation(bool editing) { m_isEditingAnnotation = editing; }
    bool annotationShouldDisplay() const { return m_annotationShouldDisplay; }
    // Showing an annotation is the opposite of the kit's stored hidden flag.
    void setAnnotationShouldDisplay(bool display)
    {
        m_annotationShouldDisplay = display;
        m_isAnnotationHidden = !display;
    }

    // The kit's text alignment (0 left, 1 right, 2 centre) from the PDF's (0 left, 1 centre,
    // 2 right) and back.
    static int64_t alignmentFromQuadding(int quadding);
    static int quaddingFromAlignment(int64_t alignment);
    // The platform font of a PostScript name at a size (12 for none); "Helvetica" for an empty
    // name or one no installed family answers.
    static QFont platformFont(const QString& name, double size);
    // The PostScript name of a platform font's family and style.
    static QString faceName(const QFont& font);

    // --- rotation (TPDFAnnotationRotation.cpp) ---
    // Stamps, signature stamps and widgets turn as a whole about the centre of their unturned
    // rectangle; every other kind only records the angle. Each setter writes to the engine and
    // does nothing when unbound.
    void setAnnotationRotation(int64_t degrees);
    // The turned rectangle: corners and edge midpoints, in angle order about the centre.
    const std::optional<std::vector<QPointF>>& saveRectRotationPoints() const { return m_saveRectRotationPoints; }
    void setSaveRectRotationPoints(const std::optional<std::vector<QPointF>>& points);
    QRectF saveSourceRect() const { return m_saveSourceRect; }
    void setSaveSourceRect(const QRectF& rect);
    // Turns to an absolute angle: 30 and then 45 gives 45.
    void updateAnnotationRotation(int64_t degrees);
    // Moves the turned rectangle by the offset, each handle point rounded to whole points. The
    // page is not used.
    void moveAnnotationWithActivePage(const std::shared_ptr<TPDFPage>& page, const QPointF& offset);
    // Scales the annotation uniformly about its centre so that the handle (an index into the
    // sorted handle points) follows the point; -1 or an index past the end changes nothing.
    void dragAnnotationWithCurrentPagePoint(const QPointF& point, int64_t draggedIndex);
    // Quarter turns 0 to 3 for 0, 90, 180, 270 degrees after reducing into 0..359; 0 for any
    // other angle.
    static int rotationCode(int64_t degrees);
    // The angle reduced into 0..359: 450 is 90, -90 is 270.
    static int64_t reducedDegrees(int64_t degrees) { return ((degrees % 360) + 360) % 360; }
    // Regenerates the appearance with rotation code 0, as turning, moving and dragging do.
    void updateAnnotationRotationAppearanceStream();

    // --- drawing ---
    // The kit's own hidden flag, apart from the flag in the PDF.
    bool isAnnotationHidden() const { return m_isAnnotationHidden; }
    void setIsAnnotationHidden(bool hidden) { m_isAnnotationHidden = hidden; }
    // Whether a hidden annotation is still drawn.
    bool isSuportDrawHidenWidget() const { return m_isSuportDrawHidenWidget; }
    void setIsSuportDrawHidenWidget(bool draw) { m_isSuportDrawHidenWidget = draw; }
    // When set, drawing does not keep the image it renders.
    bool isDrawInThumbnailContext() const { return m_isDrawInThumbnailContext; }
    void setIsDrawInThumbnailContext(bool thumbnail) { m_isDrawInThumbnailContext = thumbnail; }
    // The cached rendering of the appearance, premultiplied, and the pixels per point it was
    // rendered at; null when there is none. Drawn from any thread, filled on the engine queue.
    QImage apImage() const;
    double apImageScale() const;
    void setApImage(const QImage& image, double scale);
    // Renders the appearance at `scale` pixels per point on the engine queue and keeps it as the
    // appearance image; nothing when unbound.
    void drawAppearanceStreamWithScale(double scale);
    // The appearance image, rendered at the screen's scale when none is cached; null when
    // unbound or when nothing could be rendered.
    QImage anntationImage();
    // Draws the annotation into a page-space context (y up); a hidden one only when
    // isSuportDrawHidenWidget. The box is not used by the base drawing.
    virtual void drawWithBox(int64_t box, QPainter* context);
    // One drawing pass of a page on the calling thread, while the object lives: what is
    // prepared for it is drawn within it, and is stale after it.
    class DrawingPass {
    public:
        DrawingPass();
        ~DrawingPass();
        DrawingPass(const DrawingPass&) = delete;
        DrawingPass& operator=(const DrawingPass&) = delete;
        uint64_t id() const { return m_id; }
        // The pass under way on this thread; 0 for none.
        static uint64_t current();

    private:
        uint64_t m_id;
        uint64_t m_outer;
    };
    // Reads now what the next drawWithBox of a kind that draws itself asks of the engine, for
    // that drawing within the pass: a page's pass prepares every annotation in one engine call
    // rather than several each. Nothing for kinds drawn from their appearance.
    void prepareDrawing(uint64_t pass);
    // Draws into a thumbnail: never a hidden one, and nothing is cached.
    void drawInThumbnailContext(QPainter* context);
    // Pixels per point of a page-space context's device.
    static double deviceScale(QPainter* context, const QRectF& pageRect);

protected:
    // Runs on the engine queue.
    void onEngine(const std::function<void()>& task) const;
    void markDocumentChanged() const;
    static std::optional<QColor> colorFrom(bool found, const float rgb[3]);

    // Renders the appearance at the context's device scale, draws it and keeps it.
    void drawInContext(QPainter* context);
    // The appearance at `scale`, premultiplied; null when unbound or empty. A very large one is
    // rendered at a lower scale.
    QImage renderAppearance(double scale, bool drawHidden) const;
    // The appearance of an engine annotation rendered for a rectangle of page space at a scale
    // (pixels a point, lowered for a very large image); null when nothing was drawn.
    static QImage renderAppearanceOf(VTQPDFAnnotation* annotation, const QRectF& bounds, double scale, bool drawHidden);

    // --- pictures as appearances (stamps and signatures) ---
    // The rectangle of a picture at the page origin: its size (a point a pixel, or its physical
    // size for a picture of 300 dpi or finer), at most 240 points a side.
    static QRectF pictureRect(const QImage& image);
    // The appearance of a stamp or signature: for one that keeps upright on a page turned a
    // quarter, the box first turned by 90 degrees about its centre, only while it has no
    // appearance (the page makes the appearance on every add); then the picture, or without one
    // the engine's appearance of its kind.
    void createPictureAppearance(const QImage& picture, const QByteArray& jpeg = {});
    // A refresh of a stamp or signature: its first appearance as createAppearanceStream makes
    // it, later ones through the engine.
    void refreshPictureAppearance();
    // A copy's turn, source rectangle and rotation points taken from its source.
    void keepTurnOf(const TPDFAnnotation& source);
    // The other annotation's appearance rendered at this one's size and the screen's scale,
    // kept as the cached image; null when nothing was drawn.
    QImage renderPictureOf(VTQPDFAnnotation* annotation);
    // Writes the rectangle as it is: no turn, no new appearance.
    void writeRect(const QRectF& rect);
    // The quarter turn of createPictureAppearance's first step.
    void turnUprightBox();
    static void drawImageInBounds(QPainter* context, const QImage& image, const QRectF& bounds);

    int engineSubtype() const;
    // The rotation state and the pop-up of a freshly bound engine annotation.
    void readRotationAndPopup();
    void takePopup(bool create);
    // A reply's object; its kind (engineReplyType) is read unless the caller has read it.
    static std::shared_ptr<TPDFAnnotation> wrapReply(VTQPDFAnnotation* reply, const std::shared_ptr<TPDFPage>& page,
                                                     std::optional<int64_t> replyType = std::nullopt);
    // initWithAnnotation with the reply kind known.
    void bindAnnotation(VTQPDFAnnotation* annotation, int64_t replyType);
    // Writes the handle points and their box, and regenerates the appearance.
    void placeTurned(const std::vector<QPointF>& points);
    // The points and source rectangle of a turnable kind that has none yet.
    void buildRotationState();
    // Turnable kinds: stamps, signature stamps, widgets.
    bool isTurnable() const;

    // Reads the default appearance (an empty record when there is none), lets `change` edit it and
    // writes it back, marking the document changed; false when unbound or not written.
    bool editDefaultAppearance(const std::function<void(VTQ_FREETEXT_DA&)>& change);
    // The text colour of a default appearance by its kind (grey, RGB, CMYK), opaque; none for a
    // record without a colour.
    static std::optional<QColor> appearanceColor(const VTQ_FREETEXT_DA& da);
    // UTF-16 text out of the engine, from a getter given a buffer and its room in units that
    // answers the byte length with its two-byte terminator and fills the buffer only when it
    // fits. Empty when there is none.
    static QString readEngineText(const std::function<int(unsigned short*, int)>& read);

    // Tells the change hook when the values differ.
    void reportChange(const QString& key, const QVariant& oldValue, const QVariant& newValue);
    // The class defaults: whether it draws from the appearance stream, and its border width when
    // the file gives none.
    bool defaultDrawsAppearanceStream() const;
    double defaultBorderWidth() const;
    // The engine kind a new object of this class is made as: the class's, or m_newSubtype when a
    // kind class makes more than one.
    int kindForNewAnnotation() const;
    // Reads the cached common properties of a freshly bound engine annotation.
    void readCommonProperties();
    // Sets or clears one flag bit: without readable flags, a set bit is written alone.
    void setFlagBit(int bit, bool on);
    bool flagBit(int bit) const;
    // The border effect of squares, circles and polygons; none when the file has none.
    std::optional<TPDFBorderEffect> readBorderEffect() const;
    bool writeBorderEffect(const TPDFBorderEffect& effect);
    // The fill of squares, circles, lines and polygons: /ca (1 when absent) and /IC, held opaque.
    void readInteriorFill(double& opacity, std::optional<QColor>& color) const;
    // /IC from the colour's RGB; removed for none or a colour below 1% alpha. With
    // `alphaAsOpacity` a written colour's alpha also becomes /ca. On success `stored` is the colour
    // held from then on (opaque, or none).
    bool writeInteriorColor(const std::optional<QColor>& color, bool alphaAsOpacity, std::optional<QColor>& stored);
    bool writeInteriorOpacity(double opacity);
    // What the kinds that draw themselves ask of the engine for one drawing.
    struct DrawingFacts {
        QRectF bounds;
        int subtype = 0;
        // Of the page, 0 to 3; 0 without a page.
        int pageRotation = 0;
        std::string iconName;
        bool hidden = false;
        uint64_t pass = 0;
        // Text boxes and widgets: whether the dictionary has a normal appearance, and its turn in
        // quarter turns.
        bool hasAppearance = false;
        int appearanceRotation = 0;
    };
    // The facts for this drawing: those a drawing pass prepared (used once), else read now in
    // one engine call. False when unbound or hidden (by the file or by the kit): nothing is drawn.
    bool drawingFacts(DrawingFacts& facts) const;
    // The start of a kind's own drawing: false when it is drawn from its appearance (the base
    // drawing has run) or when there is nothing to draw; else the painter is saved, antialiased,
    // for the caller to restore, and `facts` holds what to draw.
    bool beginOwnDrawing(int64_t box, QPainter* context, DrawingFacts& facts);
    static DrawingFacts readDrawingFacts(VTQPDFAnnotation* annotation, class VTQPDFPage* page);
    // The quarter turns that keep a text box's or widget's text upright with the kit's no-rotate
    // setting on: its appearance's turn, else, when it keeps its orientation, its page's; 0 with
    // the setting off.
    int uprightQuarters(const DrawingFacts& facts) const;
    // `color` with the annotation's opacity as its alpha; none without a colour.
    std::optional<QColor> paintColor() const;
    // The dash lengths of a dashed border (style 1) that has a pattern; null otherwise.
    const std::vector<double>* borderDashes() const
    {
        return m_border && m_border->style == 1 && m_border->dashPattern ? &*m_border->dashPattern : nullptr;
    }

    VTQPDFAnnotation* m_annotation = nullptr;
    int m_newSubtype = 0;
    QString m_contents;
    double m_borderWidth = 0;
    std::optional<TPDFBorder> m_border;
    double m_opacity = 1;
    std::optional<QColor> m_color;
    TPDFAnnotationChangeHook m_changeHook;
    std::weak_ptr<TPDFPage> m_page;
    int64_t m_replyType = 0;
    bool m_isDrawAppearanceStream = true;
    bool m_isNoRotate = false;
    bool m_isEditingAnnotation = false;
    bool m_annotationShouldDisplay = true;
    int64_t m_annotationRotation = 0;
    std::weak_ptr<TPDFPage> m_turnedWithPage;
    int64_t m_turnedWithPageRotation = 0;
    std::optional<std::vector<QPointF>> m_saveRectRotationPoints;
    QRectF m_saveSourceRect;
    bool m_popup = false;
    QRectF m_popupRect;
    bool m_isPopupOpen = false;
    std::atomic<bool> m_isAnnotationHidden{false};
    std::atomic<bool> m_isSuportDrawHidenWidget{false};
    std::atomic<bool> m_isDrawInThumbnailContext{false};
    mutable std::optional<DrawingFacts> m_preparedFacts;
    mutable std::mutex m_apImageLock;
    // Dropped by every change of the annotation, which may change how it looks.
    mutable QImage m_apImage;
    mutable double m_apImageScale = 0;
};
