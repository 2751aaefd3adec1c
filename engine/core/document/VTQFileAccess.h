#pragma once

#include <cstdio>

// The engine's file records, shaped as the kit's callers know them: a sink that takes blocks of
// bytes, and a source that hands out blocks at a position.
struct FPDF_FILEWRITE {
    int version = 1;
    // 1 when all `size` bytes were taken, 0 on failure (a full disk, a closed pipe).
    int (*WriteBlock)(FPDF_FILEWRITE* self, const void* data, unsigned long size) = nullptr;
};

struct FPDF_FILEACCESS {
    unsigned long m_FileLen = 0;
    // Non-zero when `size` bytes at `position` were copied into `buffer`.
    int (*m_GetBlock)(void* param, unsigned long position, unsigned char* buffer, unsigned long size) = nullptr;
    void* m_Param = nullptr;
};

// The record the path variants of saving put on the stack: the sink over a FILE*.
struct VTQFileWrite {
    FPDF_FILEWRITE base;
    FILE* file = nullptr;
};

// fwrite to the record's FILE*; 1 when every byte was written, else 0.
int WriteBlock(FPDF_FILEWRITE* record, const void* data, unsigned long size);

// fread from the FILE* in `param` at its current position; the position argument is not used,
// so the file is read once from its start, in order. Returns the number of bytes read.
unsigned long GetBlock(void* param, unsigned long position, unsigned char* buffer, unsigned long size);
