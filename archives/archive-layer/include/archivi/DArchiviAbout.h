#pragma once

// The suite's information box, for the main program and the administration
// program: the product title with the caller's caption, the version and build
// date of the archive library, and one line per installed archive type with the
// type's own version text.

#include <archivi/archivi_export.h>

#include <QDialog>
#include <QIcon>

class QLabel;
class QListWidget;

class ARCHIVI_EXPORT CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    // The product and the suite's version shown in the title.
    static const char* const s_lpszProduct;
    static const char* const s_lpszVersion;

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Fills the box from the caption, the icon and the registry of types.
    void OnInitDialog();

    QString m_strCaption;
    QIcon m_icon;
    QLabel* m_pIcon;
    QLabel* m_pTitle;
    QListWidget* m_pList;
};

// Shows the box modally; a null icon shows the suite's.
ARCHIVI_EXPORT void DArchiviAbout(const QString& caption = QString(), const QIcon& icon = QIcon());
