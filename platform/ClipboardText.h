#pragma once

#include <QMimeData>
#include <QString>

#include <future>

namespace orlo {

// Text for the clipboard or the X11 primary selection. Qt serves plain text to X11 programs also
// as STRING and TEXT, which are Latin-1: a text with characters Latin-1 cannot carry would reach
// a program asking for those with each such character turned into "?". Such a text is therefore
// offered only in UTF-8 forms (UTF8_STRING and text/plain;charset=utf-8); a Latin-1 text keeps
// the usual plain-text offer, and a program asking for STRING or TEXT without looking at the
// offer is refused. Inside this program it is plain text either way.
//
// The text may be made when first asked for (a deferred or worker-made future). Other data (a
// picture) can be added through QMimeData as usual.
class ClipboardText : public QMimeData {
public:
    explicit ClipboardText(QString text);
    explicit ClipboardText(std::shared_future<QString> text);

    // Whether the text is offered in the Latin-1 forms too: only a text given as it is, when
    // Latin-1 carries every character of it. A text made later is offered in UTF-8 forms only.
    bool fitsLatin1() const;

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferredType) const override;

private:
    bool isTextFormat(const QString& type) const;

    std::shared_future<QString> m_text;
    bool m_made = false;
};

}  // namespace orlo
