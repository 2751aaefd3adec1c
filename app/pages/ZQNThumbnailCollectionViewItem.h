#pragma once

#include "pdfview/ZQNThumbnail.h"

#include "cards/ComponentCardFile.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>

class TPDFDocument;
class TPDFPage;

// One cell of a page grid: a file card with the page image, its number, optionally its size in
// millimetres and a mark when the page has a bookmark. The image comes from the page thumbnail
// cache, drawn off the GUI thread; an image that arrives after the cell moved to another page is
// dropped. The page grids draw their cells with one such cell as a stamp (fillCard).
class ZQNThumbnailCollectionViewItem : public QWidget {
    Q_OBJECT
public:
    explicit ZQNThumbnailCollectionViewItem(QWidget* parent = nullptr);

    // "210 x 297 mm" for a crop box of 595 x 842 points.
    static QString pageSizeText(const QSizeF& cropBox);
    // The image area for a page of the displayed size in a cell of `cellSize`, 0 x 0 when the card
    // leaves no room.
    static QSizeF imageSize(const QSizeF& displayed, const QSizeF& cellSize, const CardFilePropertyInfo& info);
    // The picture as a card keeps it for an image area of `size` points: scaled down to the area's
    // device pixels, or as it is when it is no larger.
    static QImage shownPicture(const QImage& image, const QSizeF& size, double devicePixelRatio);

    ComponentCardFile* cardFileView = nullptr;
    std::function<void()> doubleClickBack;
    std::shared_ptr<ZQNThumbnail> thumbnailMode = std::make_shared<ZQNThumbnail>();
    bool isShowFileSize = false;
    // The row size the pane last placed the cell at.
    QSize placedFrame;

    // What a card shows of its page besides the picture.
    struct CardPage {
        QSizeF cropBox;
        int64_t rotation = 0;
        bool bookmarked = false;
    };
    // The card facts of thumbnailMode's page: from the facts it holds, else as the kit answers
    // them now; none without the page.
    std::optional<CardPage> readCardPage() const;

    void reloadCardFileView();
    // Fills the card for the page of thumbnailMode, drawn selected or not, with the picture (the
    // placeholder while it is null), without asking for one; the picture's area in the card.
    QSizeF fillCard(bool selected, const QImage& image);
    // The same from the page's facts as the caller knows them (none: a page not there, or not
    // known yet, shows its number and the placeholder) and the placeholder and bookmark pictures
    // given (a grid looks them up once).
    QSizeF fillCard(bool selected, const QImage& image, const std::optional<CardPage>& page,
                    const std::optional<QImage>& placeholder, const std::optional<QImage>& bookmarkMark);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Whether the image drawn for `page` still belongs here.
    bool acceptsImageForPage(const std::shared_ptr<TPDFPage>& page) const;
    void takeImage(const std::shared_ptr<TPDFPage>& page, const QImage& image, const QSizeF& size);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showImage(const QImage& image, const QSizeF& size);
    bool m_selected = false;
    // The picture the card shows, and the record it shows it for.
    QImage m_picture;
    std::weak_ptr<ZQNThumbnail> m_pictureOf;
};
