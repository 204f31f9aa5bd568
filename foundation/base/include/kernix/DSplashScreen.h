#pragma once

// The splash window shown while a program starts: a picture, optionally with one
// line of status text over its lower part. It stays until the program hides it
// or the user presses a key or a mouse button (that press is used up). There is
// never more than one.
//
// The picture is "<folder>/<identifier>.png" when that exists, otherwise
// "<folder>/<identifier>.bmp"; the folder is usually a resource folder such as
// ":/quarvel/splash".

#include <kernix/kernix_export.h>

#include <QPixmap>
#include <QString>
#include <QWidget>

class KERNIX_EXPORT CSplashWnd : public QWidget
{
    Q_OBJECT

public:
    CSplashWnd(const QPixmap& picture, QWidget* parent);
    ~CSplashWnd() override;

    void SetMessage(const QString& text);
    const QString& GetMessage() const { return m_strMessage; }
    // Where the status line is drawn: x 60, the picture's height less a line
    // and 10 pixels.
    QPoint MessagePosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPixmap m_picture;
    QString m_strMessage;
    int m_nLineHeight = 0;
};

KERNIX_EXPORT void SplashScreenBitmap(const QString& folder, unsigned identifier);
KERNIX_EXPORT void SplashScreenEnable(int enable);
KERNIX_EXPORT void SplashScreenShow(QWidget* parent = nullptr);
KERNIX_EXPORT void SplashScreenMessage(const QString& text);
KERNIX_EXPORT void SplashScreenHide();
// The splash while it exists; null otherwise.
KERNIX_EXPORT CSplashWnd* SplashScreenWindow();
