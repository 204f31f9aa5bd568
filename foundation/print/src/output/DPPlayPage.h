#pragma once

#include <folion/FolionOutput.h>

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

#include <algorithm>

// Plays a stored page on a painter at the device's resolution. A picture played
// on a device scales itself by the device's resolution over its own (96 dots per
// inch), so that scale is taken back here: the page's pixels, at the page's
// resolution, land where they belong whatever the device's resolution.
inline void FolionPlayPage(QPainter& painter, const DPMemPage& page, double deviceDpi)
{
    QPicture picture(page.m_picture);
    const QPaintDevice* device = painter.device();
    const double ppi = std::max(1, page.m_nPPIy);
    const double x = deviceDpi / ppi * picture.logicalDpiX() / std::max(1, device->logicalDpiX());
    const double y = deviceDpi / ppi * picture.logicalDpiY() / std::max(1, device->logicalDpiY());
    painter.save();
    painter.scale(x, y);
    picture.play(&painter);
    painter.restore();
}
