#pragma once

// The saved state of a view, grid, chart or dialog (column layouts, splitter
// positions, filters, print options): an in-memory file that its owner writes
// after OpenToStore and reads back after OpenToLoad. It travels inside streams,
// byte buffers (database columns, settings) and XML. Its content means nothing
// to this class.

#include <kernix/kernix_export.h>

#include <QBuffer>
#include <QString>

#include <memory>

class DByteBuffer;
class QDataStream;

class KERNIX_EXPORT DState : public QBuffer
{
public:
    DState();
    ~DState() override;

    DState(const DState&) = delete;
    DState& operator=(DState& other);
    DState& operator=(const DByteBuffer& buffer);

    QIODevice* OpenToLoad();
    QIODevice* OpenToStore();

    void Reset();
    int IsEmpty() const;

    void SetData(const void* data, unsigned size);
    // All bytes in a new block; null and 0 for an empty state.
    void GetData(std::unique_ptr<unsigned char[]>& data, unsigned& size) const;

    // The bytes as code page 1252 characters, as many characters as bytes.
    QString GetText() const;
    // The text's bytes with a terminating zero; an empty text empties the state.
    void SetText(const QString& text);
};

KERNIX_EXPORT QDataStream& operator<<(QDataStream& ar, DState& state);
KERNIX_EXPORT QDataStream& operator>>(QDataStream& ar, DState& state);
