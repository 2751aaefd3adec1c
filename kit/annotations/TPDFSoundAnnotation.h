#pragma once

#include "annotations/TPDFAnnotation.h"

#include <optional>

#include <QString>

// A sound: a wave file embedded in the annotation, shown as a record or play icon.
class TPDFSoundAnnotation : public TPDFAnnotation {
public:
    // A 40 × 40 square at the page's origin, without a sound.
    bool initWithDocument(const std::shared_ptr<TPDFDocument>& document);
    void genericPropertiesWithAnnotation(const TPDFAnnotation& source) override;

    // The sound as an extracted wave file; as TPDFMovieAnnotation::mediaPath().
    std::optional<QString> mediaPath() const;
    QString mediaName() const;
    // Embeds the wave file at the path; false when unbound, when there is no file there, or when
    // the engine cannot take it. The path itself is not kept.
    bool setMediaPath(const QString& path);
    // Set by the player; picks the icon at the next drawing.
    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool playing) { m_isPlaying = playing; }

    // The icon in the largest square centred in the bounds, upright on turned pages when the kit
    // keeps annotations upright.
    void drawWithBox(int64_t box, QPainter* context) override;

private:
    mutable std::optional<QString> m_mediaPath;
    bool m_isPlaying = false;
};
