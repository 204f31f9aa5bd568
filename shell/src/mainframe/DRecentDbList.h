#pragma once

// The list of the archives opened last, newest first, kept in the user's
// settings (section "Recent File List", values "File1" ... "File10"). Each
// entry names an archive by its catalogue path with the prefix "\\?\" in front;
// slot i answers to command 57616 + i. Menus show a shortened name: a long
// entry loses its first folders for "\...".
//
// DControlRecentArchiveList is the command-bar control that expands, each time
// its bar is laid out, into one button per used slot ("&1 name" ... "&0 name").

#include <kernix/DRibbonControl.h>

#include <QString>
#include <QStringList>

class DRecentDbList
{
public:
    DRecentDbList(const QString& section, const QString& entryFormat, int size, int maxDisplay);
    ~DRecentDbList();

    int GetSize() const { return int(m_arrNames.size()); }
    // The text of a slot; empty for a slot not used or outside the list.
    QString GetAt(int index) const;
    // Puts the entry first (an equal entry, in any case, moves up).
    void Add(const QString& path);
    void Remove(int index);
    void ReadList();
    void WriteList() const;

    // The name a menu shows for a slot; false for an empty slot.
    bool GetDisplayName(QString& name, int index, bool atLeastName) const;
    int GetMaxDisplayLength() const { return m_nMaxDisplayLength; }

private:
    QString m_strSection;
    QString m_strEntryFormat;
    QStringList m_arrNames;
    int m_nMaxDisplayLength;
};

class DControlRecentArchiveList : public DRibbonControl
{
    Q_OBJECT

public:
    explicit DControlRecentArchiveList(unsigned id = 57616);
    ~DControlRecentArchiveList() override;
    void OnCalcDynamicSize() override;
};
