#pragma once

#include <QString>

#include <cstdint>

// What a failed kit operation reports: the domain it comes from, its code there, and a text.
struct Error {
    QString domain;
    int64_t code = 0;
    QString message;
};
