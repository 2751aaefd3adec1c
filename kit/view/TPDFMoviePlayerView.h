#pragma once

#include <QPointer>
#include <QVideoWidget>

class QMediaPlayer;

// The view that shows a playing movie annotation over its bounds inside a page view. It shows
// the frames of the player it is given, and owns that player from then on.
class TPDFMoviePlayerView : public QVideoWidget {
public:
    explicit TPDFMoviePlayerView(QWidget* parent = nullptr);
    ~TPDFMoviePlayerView() override;

    QMediaPlayer* player() const { return m_player; }
    void setPlayer(QMediaPlayer* player);

private:
    QPointer<QMediaPlayer> m_player;
};
