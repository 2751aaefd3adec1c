/*
 * Plays a movie annotation in a video widget placed over its page. playMovie builds a player and a
 * widget, joins them through setPlayer and records the widget in the view, where
 * dismissAVPlayerView finds it again, pauses it and has it deleted. The widget owns its player as
 * a Qt child, so both go together.
 */
#include "view/TPDFMoviePlayerView.h"
#include "view/TPDFView.h"

#include "annotations/TPDFMovieAnnotation.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

// The smallest player that still has room for its frames.
constexpr double kMinimumPlayerHeight = 40;

TPDFMoviePlayerView::TPDFMoviePlayerView(QWidget* parent) : QVideoWidget(parent) {}

TPDFMoviePlayerView::~TPDFMoviePlayerView()
{
    if (m_player)
        m_player->stop();
}

void TPDFMoviePlayerView::setPlayer(QMediaPlayer* player)
{
    // Setting the same player again must end here, as the code below would stop it and schedule
    // its deletion.
    if (m_player == player)
        return;
    if (m_player) {
        m_player->stop();
        m_player->deleteLater();
    }
    m_player = player;
    if (player) {
        player->setParent(this);
        player->setVideoOutput(this);
    }
}

TPDFMoviePlayerView* TPDFView::avPlayerView() const { return m_avPlayerView.data(); }

void TPDFView::setAVPlayerView(TPDFMoviePlayerView* view) { m_avPlayerView = view; }

bool TPDFView::dismissAVPlayerView()
{
    TPDFMoviePlayerView* view = m_avPlayerView.data();
    if (!view)
        return false;
    // Cleared first because deleteLater leaves the widget alive until the event loop runs, and
    // avPlayerView should no longer return it.
    m_avPlayerView = nullptr;
    if (QMediaPlayer* player = view->player())
        player->pause();
    view->hide();
    // Deleted later: the dismissal may run inside an event the player view itself takes part in.
    view->deleteLater();
    return true;
}

bool TPDFView::playMovie(const std::shared_ptr<TPDFMovieAnnotation>& movie, const std::shared_ptr<TPDFPage>& page)
{
    if (movie->isHidden() || movie->isAnnotationHidden())
        return false;
    const auto path = movie->mediaPath();
    // Without a media path nothing plays, yet the result is true; false is kept for hidden movies.
    if (!path)
        return true;
    TPDFPageView* pageView = pageViewForPage(page);
    QRectF frame(0, 0, 0, kMinimumPlayerHeight);
    if (pageView) {
        frame = pageView->convertRectFromPage(movie->bounds());
        if (frame.height() < kMinimumPlayerHeight)
            frame.setHeight(kMinimumPlayerHeight);
    }
    auto* player = new QMediaPlayer;
    player->setAudioOutput(new QAudioOutput(player));
    player->setSource(QUrl::fromLocalFile(*path));
    // Without a page view the player is kept hidden in this view until it is dismissed.
    auto* view = new TPDFMoviePlayerView(pageView ? static_cast<QWidget*>(pageView) : this);
    view->setGeometry(qRound(frame.x()), qRound(frame.y()), qRound(frame.width()), qRound(frame.height()));
    view->setPlayer(player);
    setAVPlayerView(view);
    if (pageView)
        view->show();
    player->play();
    return true;
}
