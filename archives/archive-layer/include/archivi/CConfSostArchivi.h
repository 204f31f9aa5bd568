#pragma once

// "Conferma sostituzione archivi": what to do with an archive whose name is taken
// in the destination folder. It only shows and returns: "Si" (Accepted), "Si
// tutti" (resultYesAll), "No" (resultNo), "Annulla" and the close box
// (Rejected).

#include <archivi/archivi_export.h>

#include <QDialog>
#include <QPixmap>

class QLabel;

class ARCHIVI_EXPORT CConfSostArchivi : public QDialog
{
    Q_OBJECT
public:
    enum { resultYesAll = 8149, resultNo = 8150 };

    explicit CConfSostArchivi(QWidget* parent = nullptr);
    ~CConfSostArchivi() override;

    QString m_strName;
    QString m_strDetail;
    const QPixmap* m_pImage = nullptr;

    int DoModal();
    // Sets the texts and the image, as the run does first.
    void Init();

    QLabel* m_pName;
    QLabel* m_pDetail;
    QLabel* m_pIcon;
};
