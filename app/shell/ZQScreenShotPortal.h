#pragma once

#include <QImage>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

// Screenshots under Wayland, where no program may read the screen itself: the desktop portal's
// Screenshot call, whose own dialog picks the area, the window or the whole screen. The
// completion hears the picture, or none when the user cancels or there is no portal.
class ZQScreenShotPortal : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<QImage>& image)>;

    // Whether captures go through the portal: the session is a Wayland one.
    static bool isNeeded();
    // Starts one interactive capture; the object deletes itself once it has answered.
    static void capture(Completion completion);

private slots:
    void response(uint code, const QVariantMap& results);

private:
    explicit ZQScreenShotPortal(Completion completion) : m_completion(std::move(completion)) {}
    void finish(const std::optional<QImage>& image);

    Completion m_completion;
};
