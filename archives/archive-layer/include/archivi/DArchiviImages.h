#pragma once

// The images that stand for archive types in every tree and list of the suite,
// and the thumbnails of files in the document lists.
//
// The library's bitmaps are strips of 16-pixel images drawn at first use (a
// strip is asked for by its resource number): 8062 job, 8065 the blank an icon
// is made on, 8066 an unknown type, 8071 the find dialog's strip (3 images
// before the types), 8077 the about box's (10), 146 the permission grid's (2),
// 32046 and 32044 the folder type's small and large image.
//
// Thumbnails: the first page of a PDF file, a picture scaled to the size asked
// for, or for other files the icon of their kind.

#include <archivi/archivi_export.h>

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

// An image list: the images in order, image n at index n.
using DArchiviImageList = QList<QPixmap>;

// The images of a bitmap resource of the library; empty for an unknown number.
ARCHIVI_EXPORT DArchiviImageList DArchiviBitmap(unsigned id);

// The icon of an archive type (250 a job); a null icon for a type that is not
// registered.
ARCHIVI_EXPORT QIcon DArchiviGetIcon(int type);

// The list of archive-type images after the `count` first images of the bitmap.
// With `byType` image count + t stands for type t (0 to 16; the unknown-type image
// where no type has the number), count + 17 for a job and count + 18 for a
// folder; without it, every registered type's small image in registration
// order, then the folder's.
ARCHIVI_EXPORT void DArchiviLoadImage(
    DArchiviImageList& list, unsigned bitmap, int count, int byType);

// The thumbnail of the file `name` of `folder` within width x height; a
// negative result when none could be made (0 and the image otherwise).
ARCHIVI_EXPORT long DCreateThumbnail(const QString& folder, const QString& name,
    unsigned long width, unsigned long height, QImage* image);
// 1 and the image, or 0.
ARCHIVI_EXPORT int DGetFileThumbnail(
    QImage& image, const QString& folder, const QString& name, long width, long height);
// Saves the thumbnail as a PNG file at `target`; 1 when the thumbnail was made.
ARCHIVI_EXPORT int DSaveFileThumbnail(
    const QString& target, const QString& folder, const QString& name, long width, long height);
