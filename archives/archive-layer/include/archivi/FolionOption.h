#pragma once

// The saved options of the reports of one print process. Each report (named
// after its print model key, "Elenco", "Elenco.Capitoli" ...) keeps one entry:
// the option values in the module's own format, and which of its option pages
// the user chose not to see, so that a template printed again asks nothing.
//
// Saved form (Save, read by Load), written through a serialization stream into
// memory and then compressed (DByteBuffer::Compress, which leaves short buffers
// plain): version (signed 32, 100), the count of entries (signed 32), then per
// entry its name and its hidden pages (archive strings) and its option values
// (a saved-state record). An empty list is saved as an empty buffer.

#include <archivi/archivi_export.h>

#include <kernix/DState.h>

#include <QList>
#include <QString>

class DArchivi;
class DByteBuffer;
class QIODevice;
class QWidget;
class QTabWidget;

class ARCHIVI_EXPORT FolionOptionPrint
{
public:
    FolionOptionPrint(const QString& name, const QString& allViews);
    FolionOptionPrint(const FolionOptionPrint& other);
    FolionOptionPrint& operator=(const FolionOptionPrint& other);
    virtual ~FolionOptionPrint();

    const QString& GetName() const { return m_strName; }
    // One letter per option page of the report, in page order; given by the
    // module each time, never saved.
    const QString& GetAllView() const { return m_strAllView; }
    void SetAllView(const QString& allViews) { m_strAllView = allViews; }
    const QString& GetHiddenView() const { return m_strHiddenView; }
    void SetHiddenView(const QString& hidden) { m_strHiddenView = hidden; }

    // The letters of all views that are not hidden.
    QString GetView() const;
    // Hides the letters of all views that are not in the view.
    void SetView(const QString& view);
    int IsView(QChar letter) const;
    // No option page would be shown.
    int IsViewEmpty() const;

    // The option values: a device over the state, open for the module to read
    // or (emptied first) to write.
    QIODevice* DataToLoad();
    QIODevice* DataToStore();
    int DataIsEmpty() const;
    DState& GetState() { return m_state; }

private:
    QString m_strName;
    QString m_strHiddenView;
    QString m_strAllView;
    DState m_state;
};

class ARCHIVI_EXPORT FolionOption
{
public:
    enum : int { saveVersion = 100 };

    FolionOption();
    FolionOption(const FolionOption&) = delete;
    FolionOption& operator=(const FolionOption&) = delete;
    virtual ~FolionOption();

    // The entry named so (case aside) takes the new letters and is returned;
    // without one a new entry, nothing hidden and no values, is appended.
    FolionOptionPrint* AddAvede(const QString& name, const QString& allViews);
    FolionOptionPrint* GetPrint(int index) const { return m_entries.value(index); }
    int GetSize() const { return int(m_entries.size()); }
    int IsEmpty() const { return m_entries.isEmpty() ? 1 : 0; }
    void RemovePrint(int index);
    void RemoveAll();

    void Save(DByteBuffer& buffer) const;
    // Empties the list and reads the buffer; a version of 99 or less reads no
    // entry, and a damaged buffer keeps the entries read before the damage.
    void Load(const DByteBuffer& buffer);

    // The list of saved option sets as a dialog; 1 on OK.
    int View(DArchivi* archive, QWidget* parent);
    // The same list as a page of a sheet, bound to the caller's save flag; the
    // page belongs to the sheet.
    int ViewPage(DArchivi* archive, QTabWidget* sheet, int* save);

private:
    QList<FolionOptionPrint*> m_entries;
};
