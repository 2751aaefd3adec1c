#pragma once

#include <QLocale>

namespace orlo::test {

// QLocale's default set to a known locale for the life of the object, so that the numbers a
// test reads off the screen do not depend on the machine's; the default before comes back at
// the end. The C library's locale (what files must never follow) is left as it is.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    explicit DefaultLocale(const char* name) : DefaultLocale(QLocale(QString::fromLatin1(name))) {}
    ~DefaultLocale() { QLocale::setDefault(m_saved); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_saved;
};

}  // namespace orlo::test
