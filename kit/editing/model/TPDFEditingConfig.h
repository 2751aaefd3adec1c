/*
 * Keeps the settings of content editing as plain values that setters store and getters answer,
 * with no notification, so a change shows only when a reader next asks. Most looks are optionals:
 * an empty one means not set, and the getter either fills in a default or hands the empty optional
 * on for the caller to decide. The mouse selection and capture getters borrow from other
 * properties, so setting a border colour or width can change more than one answer. Flags, the
 * handle style and the smallest crop have no unset state and start from their initial values.
 */
#pragma once

#include <QColor>

#include <cstdint>
#include <optional>
#include <vector>

using TPDFDashPattern = std::vector<double>;

// How content editing looks and behaves: frames, hover, rubber band, handles, margins,
// multiple selection and the smallest crop. Readers ask afresh at every use. Getters of
// properties with a built-in default answer it while nothing (or none) is stored; the default
// is never stored. Colours are (red, green, blue, alpha).
class TPDFEditingConfig {
public:
    // --- with a built-in default ---
    QColor editingBorderColor() const;
    // Passing nullopt goes back to the default, here and in the other setters of this group. A
    // fully transparent colour counts as set and is answered as it is. This colour also drives
    // editingMouseCaptureColor.
    void setEditingBorderColor(const std::optional<QColor>& color) { m_editingBorderColor = color; }
    QColor editingHoverBorderColor() const;
    void setEditingHoverBorderColor(const std::optional<QColor>& color) { m_editingHoverBorderColor = color; }
    QColor addEditAreaColor() const;
    void setAddEditAreaColor(const std::optional<QColor>& color) { m_addEditAreaColor = color; }
    QColor addEditAreaTextColor() const;
    void setAddEditAreaTextColor(const std::optional<QColor>& color) { m_addEditAreaTextColor = color; }
    QColor editAreaMoveFillColor() const;
    void setEditAreaMoveFillColor(const std::optional<QColor>& color) { m_editAreaMoveFillColor = color; }
    QColor mouseHoverBorderColor() const;
    void setMouseHoverBorderColor(const std::optional<QColor>& color) { m_mouseHoverBorderColor = color; }
    // Only an empty optional gets the default: a stored 0 is answered as 0, not 10, and no range
    // is checked. The other numbers in this group work the same way.
    double editingCenterRadius() const { return m_editingCenterRadius.value_or(10); }
    void setEditingCenterRadius(std::optional<double> value) { m_editingCenterRadius = value; }
    double editAreaMargin() const { return m_editAreaMargin.value_or(5); }
    void setEditAreaMargin(std::optional<double> value) { m_editAreaMargin = value; }
    double editingBorderWidth() const { return m_editingBorderWidth.value_or(1); }
    // Also changes editingMouseSelectionBorderWidth, which reads this field: after storing 3 both
    // getters answer 3, and after nullopt both answer 1.
    void setEditingBorderWidth(std::optional<double> value) { m_editingBorderWidth = value; }
    double editingCenterBorderWidth() const { return m_editingCenterBorderWidth.value_or(2); }
    void setEditingCenterBorderWidth(std::optional<double> value) { m_editingCenterBorderWidth = value; }
    double editingCenterBorderCornerRadius() const { return m_editingCenterBorderCornerRadius.value_or(1); }
    void setEditingCenterBorderCornerRadius(std::optional<double> value) { m_editingCenterBorderCornerRadius = value; }
    double mouseHoverBorderWidth() const { return m_mouseHoverBorderWidth.value_or(1); }
    void setMouseHoverBorderWidth(std::optional<double> value) { m_mouseHoverBorderWidth = value; }
    // Empty: a solid line.
    TPDFDashPattern mouseHoverBorderDashPattern() const { return m_mouseHoverBorderDashPattern.value_or(TPDFDashPattern{}); }
    // Storing nullopt and storing an empty pattern look alike to readers, since the getter answers
    // an empty pattern for both.
    void setMouseHoverBorderDashPattern(const std::optional<TPDFDashPattern>& pattern) { m_mouseHoverBorderDashPattern = pattern; }

    // --- derived: they read other properties, not what their own setter stored ---
    // The stored editingSelectionBorderColor, else opaque (0, 136, 255).
    QColor editingMouseSelectionBorderColor() const;
    // Has no effect on the getter above; call setEditingSelectionBorderColor to change what that
    // one answers.
    void setEditingMouseSelectionBorderColor(const std::optional<QColor>& color) { m_editingMouseSelectionBorderColor = color; }
    // The stored editingBorderWidth, else 1.
    double editingMouseSelectionBorderWidth() const { return m_editingBorderWidth.value_or(1); }
    // Has no effect on the getter above; call setEditingBorderWidth instead, which changes the
    // ordinary border as well.
    void setEditingMouseSelectionBorderWidth(std::optional<double> value) { m_editingMouseSelectionBorderWidth = value; }
    // Goes through the getter, not the field, so it follows a stored border colour and otherwise
    // gets the same half-transparent default.
    QColor editingMouseCaptureColor() const { return editingBorderColor(); }

    // --- plain ---
    const std::optional<QColor>& editingSelectionBorderColor() const { return m_editingSelectionBorderColor; }
    // Also decides editingMouseSelectionBorderColor. With nullopt this property's own getter
    // answers empty, while the derived one answers its opaque default.
    void setEditingSelectionBorderColor(const std::optional<QColor>& color) { m_editingSelectionBorderColor = color; }
    // The optional is handed on without a default, so the caller must handle an empty one. The
    // reference points into this object: it shows later changes and must not outlive the config.
    const std::optional<TPDFDashPattern>& editingBorderDashPattern() const { return m_editingBorderDashPattern; }
    void setEditingBorderDashPattern(const std::optional<TPDFDashPattern>& pattern) { m_editingBorderDashPattern = pattern; }
    const std::optional<TPDFDashPattern>& editingMouseSelectionBorderDashPattern() const
    {
        return m_editingMouseSelectionBorderDashPattern;
    }
    void setEditingMouseSelectionBorderDashPattern(const std::optional<TPDFDashPattern>& pattern)
    {
        m_editingMouseSelectionBorderDashPattern = pattern;
    }
    // Stored apart from the pattern above; neither falls back to the other when it is empty.
    const std::optional<TPDFDashPattern>& editingMouseSelectionEndBorderDashPattern() const
    {
        return m_editingMouseSelectionEndBorderDashPattern;
    }
    void setEditingMouseSelectionEndBorderDashPattern(const std::optional<TPDFDashPattern>& pattern)
    {
        m_editingMouseSelectionEndBorderDashPattern = pattern;
    }
    bool isDrawRectWithDot() const { return m_isDrawRectWithDot; }
    void setIsDrawRectWithDot(bool value) { m_isDrawRectWithDot = value; }
    bool isSupportMultipleSelectEditingArea() const { return m_isSupportMultipleSelectEditingArea; }
    void setIsSupportMultipleSelectEditingArea(bool value) { m_isSupportMultipleSelectEditingArea = value; }
    bool isShowEditingAreaHover() const { return m_isShowEditingAreaHover; }
    void setIsShowEditingAreaHover(bool value) { m_isShowEditingAreaHover = value; }
    bool isShowEditingAreaItemHover() const { return m_isShowEditingAreaItemHover; }
    void setIsShowEditingAreaItemHover(bool value) { m_isShowEditingAreaItemHover = value; }
    bool isShowMouseAreaHover() const { return m_isShowMouseAreaHover; }
    void setIsShowMouseAreaHover(bool value) { m_isShowMouseAreaHover = value; }
    bool isShowAllEditingAreaDotHover() const { return m_isShowAllEditingAreaDotHover; }
    void setIsShowAllEditingAreaDotHover(bool value) { m_isShowAllEditingAreaDotHover = value; }
    // Handle style: 2 rounded dot, 1 square outline, other values a filled circle.
    int64_t zoomPointType() const { return m_zoomPointType; }
    // Any value is stored unchecked, since readers treat numbers other than 1 and 2 as the filled
    // circle.
    void setZoomPointType(int64_t type) { m_zoomPointType = type; }
    double cropMinSize() const { return m_cropMinSize; }
    // Stored as given, without a check for negative values.
    void setCropMinSize(double size) { m_cropMinSize = size; }

private:
    // Optionals keep "not set" apart from every real value, so a default can be changed in the
    // getter without touching what was stored.
    std::optional<QColor> m_editingBorderColor;
    std::optional<QColor> m_editingHoverBorderColor;
    std::optional<QColor> m_addEditAreaColor;
    std::optional<QColor> m_addEditAreaTextColor;
    std::optional<QColor> m_editAreaMoveFillColor;
    std::optional<QColor> m_mouseHoverBorderColor;
    std::optional<double> m_editingCenterRadius;
    std::optional<double> m_editAreaMargin;
    // Read by two getters, for the ordinary border and for the mouse selection border.
    std::optional<double> m_editingBorderWidth;
    std::optional<double> m_editingCenterBorderWidth;
    std::optional<double> m_editingCenterBorderCornerRadius;
    std::optional<double> m_mouseHoverBorderWidth;
    std::optional<TPDFDashPattern> m_mouseHoverBorderDashPattern;
    std::optional<QColor> m_editingMouseSelectionBorderColor;  // stored, never answered
    std::optional<double> m_editingMouseSelectionBorderWidth;  // stored, never answered
    // Read by its own getter, which may answer empty, and by editingMouseSelectionBorderColor,
    // which fills in a colour.
    std::optional<QColor> m_editingSelectionBorderColor;
    std::optional<TPDFDashPattern> m_editingBorderDashPattern;
    std::optional<TPDFDashPattern> m_editingMouseSelectionBorderDashPattern;
    std::optional<TPDFDashPattern> m_editingMouseSelectionEndBorderDashPattern;
    bool m_isDrawRectWithDot = false;
    bool m_isSupportMultipleSelectEditingArea = false;
    bool m_isShowEditingAreaHover = false;
    // The only flag here that starts on.
    bool m_isShowEditingAreaItemHover = true;
    bool m_isShowMouseAreaHover = false;
    bool m_isShowAllEditingAreaDotHover = false;
    // Starts as the rounded dot.
    int64_t m_zoomPointType = 2;
    // Zero until set; a reader cannot tell that from a stored 0.
    double m_cropMinSize = 0;
};
