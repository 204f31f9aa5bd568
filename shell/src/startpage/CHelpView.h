#pragma once

// The start page: an HTML page of the installation (lang/<language>/Web/
// TutorWebM.htm beside the program) shown in a window of the MDI area. Its
// element "app:LastUsedArchive" receives the table of the recent archives; its
// links of the form "app:<command>" drive the program (open, create or find an
// archive, the site-costs or office archive, help, remote assistance, a recent
// archive by its command "IdNF<number>").
//
// Command links are obeyed only on the start page itself: a page reached from
// it by an ordinary link cannot drive the program. The names of archives that
// the table shows are escaped, so that a name is never read as markup.

#include <archivi/DDHtmlDialog.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class CHelpView;

class CHelpDocument : public QObject
{
    Q_OBJECT

public:
    explicit CHelpDocument(QObject* parent = nullptr);
    ~CHelpDocument() override;
    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }
    CHelpView* GetView() const { return m_pView; }
    void SetView(CHelpView* view) { m_pView = view; }

private:
    QString m_strTitle;
    QPointer<CHelpView> m_pView;
};

class CHelpView : public DDHtmlDialog
{
    Q_OBJECT

public:
    CHelpView(CHelpDocument* document, QWidget* parent = nullptr);
    ~CHelpView() override;

    void OnInitialUpdate();
    // The page's address; the web folder of the language is kept.
    bool GetStartPageUrl(QString& address);
    QString GetWebPath() const { return m_strWebPath; }
    void OnDocumentComplete(const QUrl& url) override;
    void UpdateLastUsedArchive();
    QString BuildLastUsedArchiveTable() const;
    // Runs a link command; false for a command that is not one.
    virtual bool OnAppCommand(const QString& command);
    void OnAppLink(const QString& command) override;

Q_SIGNALS:
    void tableUpdated();

private:
    CHelpDocument* m_pDocument;
    QString m_strWebPath;
    QUrl m_startUrl;
};
