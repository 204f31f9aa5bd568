#include "columns/DPRtfRecord.h"

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>

#include <QIODevice>

void DPWriteRtfRecord(DArchive& ar, const ScribaDocument& document)
{
    DByteBuffer buffer;
    document.Save(buffer);
    ar << qint32(buffer.GetSize());
    ar.Write(buffer.GetData(), buffer.GetSize());
}

void DPReadRtfRecord(DArchive& ar, ScribaDocument& document)
{
    qint32 size = 0;
    ar >> size;
    const QIODevice* device = ar.GetFile();
    if (size < 0 || (device && !device->isSequential() && size > device->size() - device->pos()))
        throw DArchiveException(DArchiveException::badData);
    QByteArray bytes(size, Qt::Uninitialized);
    ar.ReadExact(bytes.data(), size);
    DByteBuffer buffer;
    buffer.SetData(bytes.constData(), static_cast<unsigned>(size));
    if (size == 0)
        document.Empty();
    else
        document.Load(buffer);
}

void DPWriteDateRecord(DArchive& ar, const CDate& value, const QString& format)
{
    ar << value.m_dt << qint32(value.GetStatus());
    if (value.GetStatus() == CDate::valid)
        ar << format;
}

void DPReadDateRecord(DArchive& ar, CDate& value, QString& format)
{
    double dt = 0;
    qint32 status = CDate::null;
    ar >> dt >> status;
    value = CDate(dt,
        status == CDate::valid         ? CDate::valid
            : status == CDate::invalid ? CDate::invalid
                                       : CDate::null);
    format.clear();
    if (status == CDate::valid)
        ar >> format;
}

// A device that measures at the page's resolution.
QImage& DPMeasureDevice(int ppi)
{
    thread_local QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = qRound(ppi / 0.0254);
    if (image.dotsPerMeterX() != dpm) {
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
    }
    return image;
}
