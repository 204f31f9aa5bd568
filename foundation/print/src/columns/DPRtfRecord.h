#pragma once

// The rich-text part of a process record, shared by the rich-text columns and the
// rich-text heads and feet: a signed 32-bit byte count and the document's stored
// form (an empty document is a count of 0).

#include <scriba/ScribaDocument.h>

#include <QImage>

class DArchive;

void DPWriteRtfRecord(DArchive& ar, const ScribaDocument& document);
// Throws a bad-data archive exception when the count cannot be right.
void DPReadRtfRecord(DArchive& ar, ScribaDocument& document);
// A device that measures at the page's resolution, one per thread.
QImage& DPMeasureDevice(int ppi);
