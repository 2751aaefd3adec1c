#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class TPDFAnnotationModel;

// What the property model asks of annotation classes that other parts of the app define: the
// fill-and-sign marks and texts, image signatures and tables. Those classes derive from the kit
// class they extend and from the interface here; the model finds them by that interface.

// A fill-and-sign mark (a stamp): cross 201, tick 202, circle 203, line 204, dot 205.
class TPDFSelfSignMark {
public:
    virtual ~TPDFSelfSignMark() = default;
    virtual int64_t annotationType() const = 0;
    virtual void setAnnotationType(int64_t type) = 0;
    virtual std::optional<QColor> lineColor() const = 0;
    virtual void setLineColor(const std::optional<QColor>& color) = 0;
    virtual double lineOpacity() const = 0;
    virtual void setLineOpacity(double opacity) = 0;
    virtual double lineAnnotationWidth() const = 0;
    virtual void setLineAnnotationWidth(double width) = 0;
};

// A fill-and-sign text (200) or date (207), a text box.
class TPDFSelfSignText {
public:
    virtual ~TPDFSelfSignText() = default;
    virtual int64_t subType() const = 0;
    virtual int64_t dateFormatIndex() const = 0;
    virtual void setDateFormatIndex(int64_t index) = 0;
    virtual bool includeTime() const = 0;
    virtual void setIncludeTime(bool include) = 0;
};

// Marks an image signature (kind 13) and a table (kind 208).
class TPDFImageSignatureMark {
public:
    virtual ~TPDFImageSignatureMark() = default;
};
class TPDFTableAnnotationMark {
public:
    virtual ~TPDFTableAnnotationMark() = default;
};

// The class operation of fill-and-sign: the date text of its dates. Until it is set, an ISO date.
struct TPDFAnnotationModelServices {
    std::function<QString(int64_t dateFormatIndex, bool includeTime)> fetchDateString;
    static TPDFAnnotationModelServices& shared();
};
