// Every drawn image of the app on one window, plain and template sets: drawn_images_demo out.png
// (run under xvfb-run; the window is saved once it has been shown).
#include "tools/images/ZQDrawnImages.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// The pointer shares the image, so a tile goes on showing the picture it was collected with after
// the catalogue has put another one under the same name.
struct Tile {
    QString name;
    ZQDrawnImagePtr image;
};

class ContactSheet : public QWidget {
public:
    explicit ContactSheet(std::vector<Tile> tiles) : m_tiles(std::move(tiles))
    {
        // Rounds up to whole rows: 13 tiles give (13 + 11) / 12 = 2 rows, and 12 tiles give 1.
        const int rows = int((m_tiles.size() + kColumns - 1) / kColumns);
        resize(kColumns * kCell.width(), rows * kCell.height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(236, 237, 240));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont font = painter.font();
        font.setPixelSize(9);
        painter.setFont(font);
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            // Tiles fill the rows from the left: tile 14 goes to column 2 of row 1, at (240, 110).
            const QPoint origin(int(i % kColumns) * kCell.width(), int(i / kColumns) * kCell.height());
            const Tile& tile = m_tiles[i];
            // Drawn at twice their size, so that the 2x representations show.
            const QSizeF size = tile.image->size() * 2;
            const QRectF target(origin.x() + (kCell.width() - size.width()) / 2, origin.y() + 6, size.width(), size.height());
            // Templates are drawn in the near-black tint given below, so they get white behind
            // them; plain images bring their own colours and get a mid grey-blue.
            painter.fillRect(target, tile.image->isTemplate() ? QColor(255, 255, 255) : QColor(120, 130, 150));
            tile.image->draw(painter, target, QColor(30, 30, 30));
            painter.setPen(Qt::black);
            painter.drawText(QRect(origin.x(), origin.y() + kCell.height() - 16, kCell.width(), 14), Qt::AlignCenter,
                             tile.name);
        }
    }

private:
    static constexpr int kColumns = 12;
    static constexpr QSize kCell{120, 110};
    std::vector<Tile> m_tiles;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("drawn-images.png");
    std::vector<Tile> tiles;
    // A name that resolves to no image is skipped without a tile.
    auto collect = [&](const QStringList& names) {
        for (const QString& name : names)
            if (ZQDrawnImagePtr image = ZQDrawnImages::imageNamed(name))
                tiles.push_back({name, image});
    };
    ZQDrawnImages::makeImages();
    ZQDrawnImages::makeAppImages();
    collect(ZQDrawnImages::toolbarImageNames());
    collect(ZQDrawnImages::otherToolbarImageNames());
    collect(ZQDrawnImages::noteImageNames());
    collect(ZQDrawnImages::textAlignImageNames());
    collect(ZQDrawnImages::adornImageNames());
    collect(ZQDrawnImages::cursorImageNames());
    collect(ZQDrawnImages::remoteStateImageNames());
    collect(ZQDrawnImages::appImageNames());
    // The template sets take over names of the plain ones, so they are made after the plain images
    // have been collected. Collecting the note names a second time then adds the template pictures
    // beside the plain ones.
    ZQDrawnImages::makeToolbarTemplateImages();
    ZQDrawnImages::makeNoteTemplateImages();
    collect(ZQDrawnImages::toolbarTemplateImageNames());
    collect(ZQDrawnImages::noteImageNames());

    ContactSheet sheet(std::move(tiles));
    sheet.setWindowTitle(QStringLiteral("Drawn images"));
    sheet.show();
    // The lambda holds locals by reference, which works because main stays in exec() until it has
    // run. The delay gives the window time to be shown before it is grabbed.
    QTimer::singleShot(500, [&] {
        sheet.grab().save(out);
        app.quit();
    });
    return app.exec();
}
