#pragma once

// Thumbnails of files: the first page of a PDF, the picture of an image file, else
// the icon of the file's type from the desktop's MIME database.

#include <QImage>
#include <QString>

namespace DFileThumbnail {

// The file's thumbnail scaled to fit inside width by height, keeping its
// proportions; a null image when the file does not exist or gives nothing.
QImage Make(const QString& path, int width, int height);
// A width by height image, black, with the thumbnail scaled to fit and centred.
QImage Fit(const QImage& thumbnail, int width, int height);

} // namespace DFileThumbnail
