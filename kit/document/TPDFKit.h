#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The kit's entry object: one per process. Making it starts the engine on the engine queue, so
// every kit class asks for it before its first engine call.
class TPDFKit {
public:
    static TPDFKit& sharedInstance();

    QString versionString() const;
    QString versionNumber() const;
    uint64_t buildNumber() const;

    // Kept for callers of the older interface: it converts nothing and always answers false.
    void convertFilePath(const QString& sourcePath, const QString& destinationPath,
                         const std::function<void(bool)>& completion) const;

    // How many MuPDF documents the engine and the platform layer have opened in this process: a
    // debug counter, read by tests to see that one user action parses its file once in each.
    static uint64_t documentOpenCount();

    TPDFKit(const TPDFKit&) = delete;
    TPDFKit& operator=(const TPDFKit&) = delete;

private:
    TPDFKit();
};
