#pragma once

#include "annotations/TPDFAnnotation.h"

#include <optional>

#include <QString>

// A sound.
class TPDFSoundAnnotation : public TPDFAnnotation {
public:
    // The sound as an extracted wave file; as TPDFMovieAnnotation::mediaPath().
    std::optional<QString> mediaPath() const;
    QString mediaName() const;

private:
    mutable std::optional<QString> m_mediaPath;
};
