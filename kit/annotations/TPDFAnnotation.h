#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <mutex>

class QPainter;

class TPDFPage;
class VTQPDFAnnotation;
class VTQPDFFieldState;

// What the engine tells of one annotation entry, enough to pick its kit class.
struct TPDFAnnotationKind {
    int subtype = 0;             // the engine's numbering of /Subtype, 0 unknown
    bool isStampSignature = false;
    int widgetType = 255;        // for widgets: 0 push button ... 6 signature, 255 other
    int64_t replyType = 0;       // 0 not a reply
};

// How an annotation's border is stroked. Style: 0 solid, 1 dashed, 2 beveled, 3 inset,
// 4 underline.
struct TPDFBorder {
    int64_t style = 0;
    double lineWidth = 0;
    std::optional<std::vector<double>> dashPattern;
};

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
    virtual bool isReadOnly() const;
    // 0 when the annotation is no reply.
    int64_t replyAnnotationType() const { return m_replyType; }
    // Whether the annotation has a pop-up note, and where its icon goes (page space).
    bool popup() const { return m_popup; }
    QRectF popupRect() const { return m_popupRect; }
    // Degrees, counter-clockwise; read when the object is bound, then what was set.
    int64_t annotationRotation() const { return m_annotationRotation; }
    bool isDrawAppearanceStream() const { return m_isDrawAppearanceStream; }
    void setIsDrawAppearanceStream(bool draw) { m_isDrawAppearanceStream = draw; }

    // Builds the annotation's appearance in the PDF.
    virtual void createAppearanceStream();

    // --- entries the in-place editors read and write; every write marks the document changed ---
    void setBounds(const QRectF& bounds);
    QString contents() const;
    virtual void setContents(const QString& contents);
    // 0 to 1; 1 when unbound.
    double opacity() const;
    double borderWidth() const;
    TPDFBorder border() const;
    void setBorder(const TPDFBorder& border);
    // Rebuilds the appearance after a change, marking the document changed.
    virtual void updateAppearanceStream();
    // What an edit in the page view may change of the annotation (a field's value and on/off
    // states, a text box's text, box and style), for undo; null when unbound.
    std::shared_ptr<const VTQPDFFieldState> editState() const;
    static bool isSameEditState(const std::shared_ptr<const VTQPDFFieldState>& a,
                                const std::shared_ptr<const VTQPDFFieldState>& b);
    // Puts an earlier edit state back and rebuilds the appearance, marking the document
    // changed; false when unbound or the state could not be written.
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
    // Draws the annotation into a page-space context (y up); a hidden one only when
    // isSuportDrawHidenWidget. The box is not used by the base drawing.
    virtual void drawWithBox(int64_t box, QPainter* context);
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
    static void drawImageInBounds(QPainter* context, const QImage& image, const QRectF& bounds);

    int engineSubtype() const;
    // The rotation state and the pop-up of a freshly bound engine annotation.
    void readRotationAndPopup();
    // Turnable kinds: stamps, signature stamps, widgets.
    bool isTurnable() const;

    VTQPDFAnnotation* m_annotation = nullptr;
    std::weak_ptr<TPDFPage> m_page;
    int64_t m_replyType = 0;
    bool m_isDrawAppearanceStream = true;
    bool m_isEditingAnnotation = false;
    bool m_annotationShouldDisplay = true;
    int64_t m_annotationRotation = 0;
    std::optional<std::vector<QPointF>> m_saveRectRotationPoints;
    QRectF m_saveSourceRect;
    bool m_popup = false;
    QRectF m_popupRect;
    std::atomic<bool> m_isAnnotationHidden{false};
    std::atomic<bool> m_isSuportDrawHidenWidget{false};
    std::atomic<bool> m_isDrawInThumbnailContext{false};
    mutable std::mutex m_apImageLock;
    // Dropped by every change of the annotation, which may change how it looks.
    mutable QImage m_apImage;
    mutable double m_apImageScale = 0;
};
