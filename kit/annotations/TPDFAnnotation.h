#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class TPDFPage;
class VTQPDFAnnotation;

// What the engine tells of one annotation entry, enough to pick its kit class.
struct TPDFAnnotationKind {
    int subtype = 0;             // the engine's numbering of /Subtype, 0 unknown
    bool isStampSignature = false;
    int widgetType = 255;        // for widgets: 0 push button ... 6 signature, 255 other
    int64_t replyType = 0;       // 0 not a reply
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
    bool isAnnotationHidden() const { return m_isAnnotationHidden; }
    void setIsAnnotationHidden(bool hidden) { m_isAnnotationHidden = hidden; }
    // The annotation's /A in the kit class of its kind, sharing the dictionary; none without one.
    // A go-to action is none unless the page's document is open: it could not be resolved.
    std::shared_ptr<class TPDFAction> action() const;
    virtual bool isReadOnly() const;
    // 0 when the annotation is no reply.
    int64_t replyAnnotationType() const { return m_replyType; }
    bool popup() const { return false; }
    QRectF popupRect() const { return {}; }
    int64_t annotationRotation() const { return 0; }
    bool isDrawAppearanceStream() const { return m_isDrawAppearanceStream; }
    void setIsDrawAppearanceStream(bool draw) { m_isDrawAppearanceStream = draw; }

    // Builds the annotation's appearance in the PDF.
    virtual void createAppearanceStream();

protected:
    int engineSubtype() const;

    VTQPDFAnnotation* m_annotation = nullptr;
    std::weak_ptr<TPDFPage> m_page;
    int64_t m_replyType = 0;
    bool m_isDrawAppearanceStream = true;
    bool m_isAnnotationHidden = false;
};
