#pragma once

// The backstage view of the ribbon's system button (the themes that have one):
// a page over the whole main window with the commands New and Open, the tab
// "Recente" (the recent archives, each with the large image of its archive
// type), the program's options and Exit. Choosing a command or an archive
// closes the view; Esc closes it too.

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class CMainFrame;
class QLabel;
class QVBoxLayout;

class CBackstagePageRecentFileListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CBackstagePageRecentFileListBox(QWidget* parent = nullptr);
    ~CBackstagePageRecentFileListBox() override;
    // The entries of the recent list, each with its type's image; the command
    // of an entry (57616 + slot) is its data.
    void BuildItems();
};

class CBackstagePageRecent : public QWidget
{
    Q_OBJECT

public:
    explicit CBackstagePageRecent(CMainFrame* frame, QWidget* parent = nullptr);
    ~CBackstagePageRecent() override;
    // Each time the page is shown its list is built again.
    bool OnSetActive();
    CBackstagePageRecentFileListBox* GetList() const { return m_pList; }
    // A click on an entry: the view closes and the main window opens it.
    void OnItemClicked(QListWidgetItem* item);

private:
    CMainFrame* m_pFrame;
    QLabel* m_pTitle;
    CBackstagePageRecentFileListBox* m_pList;
};

class CBackstageView : public QWidget
{
    Q_OBJECT

public:
    // The command of the system button that opens the view.
    static constexpr unsigned s_nIdShow = 35010;

    explicit CBackstageView(CMainFrame* frame);
    ~CBackstageView() override;

    void Open();
    void Close();
    CBackstagePageRecent* GetRecentPage() const { return m_pRecent; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Command(unsigned id);

    CMainFrame* m_pFrame;
    CBackstagePageRecent* m_pRecent;
};
