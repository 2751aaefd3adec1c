#include "annotations/TPDFSoundAnnotation.h"

#include "annotations/TPDFMovieAnnotation.h"

std::optional<QString> TPDFSoundAnnotation::mediaPath() const
{
    if (!m_annotation)
        return std::nullopt;
    if (!m_mediaPath)
        m_mediaPath = TPDFAnnotationMedia::extract(m_annotation, true);
    return m_mediaPath;
}

QString TPDFSoundAnnotation::mediaName() const { return TPDFAnnotationMedia::mediaName(); }
