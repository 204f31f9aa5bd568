#pragma once

// Small file-system and help services: creating the folders of a path, turning
// a free text into a valid file name, finding a file name that does not exist
// yet, an open-file dialog for images with a preview and a link option, and the
// entry points into the modules' help.
//
// Help: each module's help is a folder of HTML pages named after the module in
// the help folder ("Help" of section "Program" in the configuration file, then in
// the user's settings, then the folder "Guida" beside the program). The pages are
// shown by the help viewer that the program installs (its help pane); without one
// they open in the desktop's browser.

#include <kernix/kernix_export.h>

#include <QFileDialog>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QCheckBox;

// Creates the missing folders of the folder part of the path (the file name is
// ignored); 1 when the folder exists afterwards or the path has none.
KERNIX_EXPORT int DPathCreate(const QString& path);
// The text with \ : / " * ? % < > | as blanks and à è é ì ò ù as plain vowels;
// one blank for an empty result.
KERNIX_EXPORT QString DPathRemoveInvalidChars(const QString& text);
// The path when nothing of that name exists; otherwise the first free
// "name(n).ext" in the same folder.
KERNIX_EXPORT QString DFileNameUnique(const QString& path);

// The preview of the image dialog: the image fitted to the view less 2 pixels,
// keeping its proportions, with a black frame; grey fills the rest.
class KERNIX_EXPORT DFileOpenImageView : public QWidget
{
    Q_OBJECT

public:
    explicit DFileOpenImageView(QWidget* parent = nullptr);
    ~DFileOpenImageView() override;

    // Shows the image of the file; false (and the view unchanged) when it does
    // not load as an image.
    bool SetImage(const QString& path);
    bool HasImage() const { return m_bHasImage; }
    // The framed box the image takes in a view of the size.
    static QRect FittedBox(const QSize& image, const QSize& view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    bool m_bHasImage = false;
};

class KERNIX_EXPORT DFileOpenImage : public QFileDialog
{
    Q_OBJECT

public:
    explicit DFileOpenImage(QWidget* parent = nullptr);
    ~DFileOpenImage() override;

    // The state of "Collegamento" (checked at first), read after the dialog.
    int m_bLink = 1;
    DFileOpenImageView* GetView() const { return m_pView; }
    QCheckBox* GetLink() const { return m_pLink; }

private:
    DFileOpenImageView* m_pView = nullptr;
    QCheckBox* m_pLink = nullptr;
};

KERNIX_EXPORT QString DHelpGetPath();
KERNIX_EXPORT void DHelpSetPath(const QString& path);
KERNIX_EXPORT int DHelpShow(const QString& file, const QString& topic);
KERNIX_EXPORT int DHelpContents(const QString& file);
KERNIX_EXPORT int DHelpFind(const QString& file, const QString& text);
// The page of a context number ("<number>.html" in the module's folder); 0 for
// the number 0.
KERNIX_EXPORT int DHelp(const QString& file, long contextId);
// Installs the program's help viewer; null restores the desktop's browser.
KERNIX_EXPORT void DHelpSetViewer(std::function<void(const QUrl&)> viewer);
