// Decodes damaged stored values of the general data: the first byte chooses the
// kind, the rest is the stored value as a database would hold it (compressed
// or not). Every failure must be a DException; nothing may crash or read past
// the input.

#include <praedia/DDatiTable.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    DByteBuffer stored;
    stored.SetData(data + 1, unsigned(size - 1));
    try {
        stored.Decompress();
        switch (data[0] % 3) {
        case 0: {
            DDatiTable::DataEditTable table;
            DDatiTable::DecodeTable(stored, table);
            DDatiTable::ReadColumns(table.columns);
            break;
        }
        case 1: {
            DDatiTable::DataEditRtf rtf;
            DDatiTable::DecodeRtf(stored, rtf);
            break;
        }
        default: {
            DDatiTable::DataEditTable table;
            table.columns.SetData(stored.GetData(), stored.GetSize());
            DDatiTable::ReadColumns(table.columns);
            break;
        }
        }
    } catch (const DException&) {
    }
    return 0;
}
