#pragma once

#include "annotations/TPDFAnnotation.h"

#include <optional>

#include <QString>

// The media of a sound or movie annotation as a file a player can open: extracted into the kit's
// "Media" cache folder on first use, under a new name each time an object extracts.
namespace TPDFAnnotationMedia {
// The kit's media cache folder ("TPDFKitCache/Media" in the user's caches folder), made private
// to the user when it is created; empty when it cannot be made.
QString mediaCacheFolder();
// A new UUID text on every call.
QString mediaName();
// Has the engine write the annotation's sound (`sound`) or rich-media asset into the cache
// folder; none when it holds nothing that can be written. Runs on the engine queue.
std::optional<QString> extract(VTQPDFAnnotation* annotation, bool sound);
}  // namespace TPDFAnnotationMedia

// A movie or rich-media item.
class TPDFMovieAnnotation : public TPDFAnnotation {
public:
    // The extracted media file; none when unbound or when the annotation has no playable asset
    // (then the next call tries again). Once set it is answered without looking at the disk.
    std::optional<QString> mediaPath() const;
    QString mediaName() const { return TPDFAnnotationMedia::mediaName(); }

private:
    mutable std::optional<QString> m_mediaPath;
};
