#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class TPDFDocument;
class VTQPDFBackground;
struct VTQBitmap;

// The document's one background: a colour or a picture under the page content. Loaded from the
// file when made; property changes stay in the object until update() writes them.
class TPDFBackground {
public:
    explicit TPDFBackground(const std::shared_ptr<TPDFDocument>& document);
    ~TPDFBackground();
    TPDFBackground(const TPDFBackground&) = delete;
    TPDFBackground& operator=(const TPDFBackground&) = delete;

    // 0 colour, 1 picture.
    int type() const;
    void setType(int type);
    // The colour with the opacity as alpha; setting one makes the background a colour.
    std::optional<QColor> color() const;
    void setColor(const QColor& color);
    // Makes the background this picture (transparent parts stay transparent).
    void setImage(const QImage& image);
    double scale() const;
    void setScale(double scale);
    // Degrees, counter-clockwise.
    double rotation() const;
    void setRotation(double degrees);
    double opacity() const;
    void setOpacity(double opacity);
    std::optional<QString> pageString() const;
    void setPageString(const std::optional<QString>& pages);
    unsigned verticalAlignment() const;
    void setVerticalAlignment(unsigned alignment);
    unsigned horizontalAlignment() const;
    void setHorizontalAlignment(unsigned alignment);
    double xOffset() const;
    void setXOffset(double offset);
    double yOffset() const;
    void setYOffset(double offset);
    bool isAllowsView() const;
    void setIsAllowsView(bool allows);
    bool isAllowsPrint() const;
    void setIsAllowsPrint(bool allows);

    // These rewrite page content; the document's page objects are made anew after each.
    // update() takes the background off every page first, then writes it on the pages of the
    // string.
    void update();
    void reload();
    bool clear();

    bool hasBackground() const { return m_hasBackground; }
    std::shared_ptr<TPDFDocument> document() const { return m_document; }

private:
    void releasePicture();
    // On the engine queue: a picture background read from the file gets its picture again.
    void keepLoadedPicture();

    std::shared_ptr<TPDFDocument> m_document;
    std::unique_ptr<VTQPDFBackground> m_background;
    bool m_hasBackground = false;
    VTQBitmap* m_bitmap = nullptr;
    VTQBitmap* m_mask = nullptr;
};
