#pragma once

// What the user does in the main program's tree of the reference data banks
// (numbered from 1; 0 is the user's own database): a new archive in a bank, the
// deletion of a bank's archive, copying an archive to the clipboard, dragging it,
// and pasting or dropping it under an item of a bank. Archives made or pasted so
// are data-bank archives. The object lives for one command: the program makes
// it, sets the target with SetInsertPos, calls one operation and drops it. Every
// operation answers 1 on success and leaves no transaction open, no destination
// database held and no archive open.
//
// Clipboard and drag format "BrontelArchivi": the source database's identity
// (its connection without any credentials), 0, the parent id, the version 1 and
// the id. Pasted data is accepted only when it names the current database or a
// configured reference database that the program holds open; a database that
// the data names is never opened.
//
// The tree's items carry the catalogue id of their node in their data (role
// Qt::UserRole, column 0); a negative id stands for a bank's root.

#include <archivi/archivi_export.h>

#include <QPoint>
#include <QString>

class DArchivi;
class DDataObject;
class DDataSource;
class QMimeData;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TabexDatabase;

// A reference of an archive to an archive of a data bank: the archive, whether
// the reference is in force, the referred archive.
struct ARCHIVI_EXPORT DArchiviBancaDatiRifInfo
{
    long m_lId = 0;
    unsigned char m_bFlag = 0;
    long m_lIdRif = 0;
};

class ARCHIVI_EXPORT DArchiviBancheDatiModify
{
public:
    enum : qint32 { version = 1 };

    DArchiviBancheDatiModify();
    ~DArchiviBancheDatiModify();
    // A copy takes the target (bank, tree, item); the destination database and
    // the contacts archive are held only while an operation runs and are never
    // shared.
    DArchiviBancheDatiModify(const DArchiviBancheDatiModify& other);
    DArchiviBancheDatiModify& operator=(const DArchiviBancheDatiModify& other);

    // True when tree and item are given.
    int SetInsertPos(unsigned char bank, QTreeWidget* tree, QTreeWidgetItem* item);
    int OpenRecsetDest();
    void CloseRecsetDest();

    int Create();
    int Delete();
    int Paste();
    int PasteObject(DDataObject& data, QTreeWidgetItem* item);
    void Copy(unsigned char bank, long id, long parent, const QString& text);
    // Starts dragging from the tree; the drop action.
    Qt::DropAction OnBeginDrag(unsigned char bank, long id, long parent);
    // The tree's drop: pasted under the item at the point; 1 when pasted.
    int OnDropEx(QWidget* window, const QMimeData* data, Qt::DropAction action, QPoint point);
    void SerializeItem(DDataSource& source, TabexDatabase* database, long id, long parent);

    // The database of a bank: the user's own for 0, else the configured one.
    static TabexDatabase* GetBankDatabase(unsigned char bank);

private:
    long TargetId() const;

    TabexDatabase* m_pDatabase = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QTreeWidgetItem* m_pItem = nullptr;
    unsigned char m_nBancaDati = 0;
    DArchivi* m_pAnagrafica = nullptr;
};
