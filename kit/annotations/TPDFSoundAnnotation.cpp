/*
 * Moves a wave file in and out of the engine's annotation and draws the icon that stands for it.
 * The extracted sound's path is cached, and both binding to a document and copying from another
 * annotation clear that cache. Drawing takes the bounds and page rotation from beginOwnDrawing and
 * picks the icon by the playing flag.
 */
#include "annotations/TPDFSoundAnnotation.h"

#include "annotations/TPDFMovieAnnotation.h"
#include "config/TPDFKitConfig.h"
#include "page/TPDFPage.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

bool TPDFSoundAnnotation::initWithDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (!TPDFAnnotation::initWithDocument(document))
        return false;
    m_mediaPath.reset();
    m_isPlaying = false;
    if (m_annotation)
        onEngine([&] { m_annotation->SetRect(_VTQ_RECT{0, 0, 40, 40}); });
    return true;
}

void TPDFSoundAnnotation::genericPropertiesWithAnnotation(const TPDFAnnotation& source)
{
    TPDFAnnotation::genericPropertiesWithAnnotation(source);
    m_mediaPath.reset();
    m_isPlaying = false;
}

std::optional<QString> TPDFSoundAnnotation::mediaPath() const
{
    if (!m_annotation)
        return std::nullopt;
    // The member is mutable so that this const getter can fill it; while it holds no value, the
    // next call extracts again.
    if (!m_mediaPath)
        m_mediaPath = TPDFAnnotationMedia::extract(m_annotation, true);
    return m_mediaPath;
}

QString TPDFSoundAnnotation::mediaName() const { return TPDFAnnotationMedia::mediaName(); }

bool TPDFSoundAnnotation::setMediaPath(const QString& path)
{
    if (!m_annotation || !QFileInfo(path).isFile())
        return false;
    const QByteArray bytes = QFile::encodeName(path);
    int ok = 0;
    onEngine([&] { ok = m_annotation->SetSoundPath(bytes.constData()); });
    return ok != 0;
}

void TPDFSoundAnnotation::drawWithBox(int64_t box, QPainter* context)
{
    DrawingFacts facts;
    if (!beginOwnDrawing(box, context, facts))
        return;
    const QRectF bounds = facts.bounds;
    // The shorter side decides: bounds of 40 × 20 give a 20 × 20 square, moved 10 to the right.
    const double s = std::min(bounds.width(), bounds.height());
    QRectF square(bounds.x() + (bounds.width() - s) / 2, bounds.y() + (bounds.height() - s) / 2, s, s);
    if (TPDFKitConfig::sharedInstance().enableAnnotationNoRotate()) {
        const int quarterTurns = facts.pageRotation;
        // Turning about the top left corner swings the square out of its place, so each row also
        // shifts it by whole sides. For one quarter turn the origin first goes to (0, -s), which
        // 90 degrees carries to (s, 0), the top right corner of the same square.
        static const struct {
            double degrees, dx, dy;
        } kTurns[] = {{90, 0, -1}, {180, -1, -1}, {-90, -1, 0}};
        if (quarterTurns >= 1 && quarterTurns <= 3) {
            const auto& turn = kTurns[quarterTurns - 1];
            context->translate(square.topLeft());
            context->rotate(turn.degrees);
            context->translate(turn.dx * s, turn.dy * s);
            square = QRectF(0, 0, s, s);
        }
    }
    static const QImage playing(QStringLiteral(":/kit/recoding_play.png"));
    static const QImage waiting(QStringLiteral(":/kit/recoding_on.png"));
    const QImage& icon = m_isPlaying ? playing : waiting;
    if (!icon.isNull())
        drawImageInBounds(context, icon, square);
    context->restore();
}
