#pragma once

// A growable byte buffer for building texts piece by piece (tooltips, filter and
// SQL texts, formatted numbers and dates) without reallocating at every append.
// It grows in steps of 4095 bytes, inserts at any position and writes decimal
// numbers directly. The bytes are UTF-8 when they come from the program's texts.
//
// Positions are byte offsets; a negative position means the end.

#include <kernix/kernix_export.h>

#include <QString>

class KERNIX_EXPORT DStringBuffer
{
public:
    DStringBuffer();
    DStringBuffer(const DStringBuffer& other);
    DStringBuffer& operator=(const DStringBuffer& other);
    virtual ~DStringBuffer();

    // Empties the buffer and keeps its storage for reuse.
    void Begin() { m_nLength = 0; }
    // Makes room for at least that many bytes.
    void Alloc(int size);

    void Insert(char c, int count, int position = -1);
    // A negative length takes the whole zero-terminated text.
    void Insert(const char* text, int length = -1, int position = -1);
    void InsertNumber(long value, int position = -1);
    // The number, padded with leading zeros to the width.
    void InsertFormatNumber(long value, int width, int position = -1);

    DStringBuffer& operator+=(char c);
    DStringBuffer& operator+=(const char* text);
    DStringBuffer& operator+=(const QString& text);
    DStringBuffer& operator=(char c);
    DStringBuffer& operator=(const char* text);

    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    bool IsEmpty() const { return m_nLength <= 0; }

    // The zero-terminated text, or null when the buffer is empty: callers that pass
    // it on as a text test for null first.
    operator const char*();

    QString ToString() const;

private:
    // Opens a gap of count bytes at the position (the end when out of range) and
    // returns where it starts.
    char* MakeRoom(int count, int& position);

    char* m_pData = nullptr;
    int m_nLength = 0;
    int m_nCapacity = 0;
};
