#pragma once

#include <QString>
#include <QtGlobal>

#include <utility>

// Parts of the app over large libraries that only some features use are modules of their own,
// beside the app's libraries ("lib<module>.so" in the lib folder next to the program's bin), loaded
// the first time they are asked for and never unloaded: a plain start maps none of their libraries.
namespace ZQAppModule {

// The symbol of the module "lib<module>"; none, with the loader's reason in *why, when the module
// or the symbol cannot be had.
QFunctionPointer resolve(const QString& module, const char* symbol, QString* why);

// A function of the system library "lib<library>.so.<version>" that only some features use,
// loaded the first time one of its functions is asked for; none when the library or the function
// is missing.
QFunctionPointer systemFunction(const QString& library, int version, const char* symbol);

// The functions a feature takes from such a library, set one by one:
//   if (!ZQAppModule::SystemLibrary(QStringLiteral("sane"), 1)(init, "sane_init")(open, "sane_open")) ...
// is false when the library or any of them is missing.
class SystemLibrary {
public:
    SystemLibrary(QString name, int version) : m_name(std::move(name)), m_version(version) {}
    template <typename Function>
    SystemLibrary& operator()(Function*& function, const char* symbol)
    {
        function = reinterpret_cast<Function*>(systemFunction(m_name, m_version, symbol));
        m_complete = m_complete && function;
        return *this;
    }
    explicit operator bool() const { return m_complete; }

private:
    QString m_name;
    int m_version;
    bool m_complete = true;
};

}  // namespace ZQAppModule
