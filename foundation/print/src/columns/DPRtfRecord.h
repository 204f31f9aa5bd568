#pragma once

// Parts of process records shared by columns and heads and feet. The rich-text
// part: a signed 32-bit byte count and the document's stored form (an empty
// document is a count of 0).

#include <scriba/ScribaDocument.h>

#include <QImage>

class CDate;
class DArchive;
class QString;

void DPWriteRtfRecord(DArchive& ar, const ScribaDocument& document);
// Throws a bad-data archive exception when the count cannot be right.
void DPReadRtfRecord(DArchive& ar, ScribaDocument& document);
// The date part of a process record, shared by the date columns and the date
// heads and feet: the day count, the status, and the format when the date is valid.
void DPWriteDateRecord(DArchive& ar, const CDate& value, const QString& format);
void DPReadDateRecord(DArchive& ar, CDate& value, QString& format);
// A device that measures at the page's resolution, one per thread.
QImage& DPMeasureDevice(int ppi);
