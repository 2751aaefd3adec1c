/*
 * Answers the colour getters: the stored colour if there is one, else a fixed default built at the
 * call.
 */
#include "editing/model/TPDFEditingConfig.h"

namespace {

// Half transparent, while the selection default further down has the same red, green and blue but
// is opaque; the two are separate constants and must be changed separately.
QColor frameBlue() { return QColor::fromRgbF(0, 136 / 255.0, 1, 0.5); }
QColor paleBlue() { return QColor::fromRgbF(23 / 255.0, 112 / 255.0, 244 / 255.0, 0.1); }

}  // namespace

QColor TPDFEditingConfig::editingBorderColor() const { return m_editingBorderColor.value_or(frameBlue()); }
QColor TPDFEditingConfig::editingHoverBorderColor() const { return m_editingHoverBorderColor.value_or(frameBlue()); }
QColor TPDFEditingConfig::addEditAreaColor() const { return m_addEditAreaColor.value_or(paleBlue()); }
QColor TPDFEditingConfig::addEditAreaTextColor() const { return m_addEditAreaTextColor.value_or(paleBlue()); }
QColor TPDFEditingConfig::editAreaMoveFillColor() const { return m_editAreaMoveFillColor.value_or(paleBlue()); }
QColor TPDFEditingConfig::mouseHoverBorderColor() const { return m_mouseHoverBorderColor.value_or(paleBlue()); }

QColor TPDFEditingConfig::editingMouseSelectionBorderColor() const
{
    // An unset selection colour does not fall back to editingBorderColor, even when that one is
    // set.
    return m_editingSelectionBorderColor.value_or(QColor::fromRgbF(0, 136 / 255.0, 1, 1));
}
