#pragma once

// The number and text formats of a root archive, one text per format kind (0 to
// 33, named by s_TipiName), stored one row per kind in "ArchiviFormati". This is
// the part the open archive needs: load, save, exchange and copy for a set of
// kinds, a modified flag and a change sink. The formats dialog and the number
// formats' defaults per kind come with the shared reference tables; Show answers
// 0 (nothing changed) until then.

#include <archivi/archivi_export.h>

#include <kernix/DSinkServer.h>

#include <QMap>
#include <QString>

class DArchive;
class DExist;
class DProgress;
class QWidget;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviFormat : public DSinkServer
{
public:
    enum : int { formatTypes = 34 };

    DArchiviFormat();
    ~DArchiviFormat() override;

    // The name of a format kind; empty outside 0..33.
    static QString s_TipiName(int kind);
    // Kinds 14 and 26 (date and time) are not numbers.
    static bool IsFormatNumber(int kind);

    QString GetFormat(int kind) const { return m_formats.value(kind); }
    // The format of a kind; std::out_of_range outside 0..33.
    QString Get(int kind) const;
    QString GetControlFormat(int kind) const { return Get(kind); }
    void SetFormat(int kind, const QString& format);

    void Load(TabexDatabase* database, long id, DExist& types);
    void Save(TabexDatabase* database, long id, DExist& types);
    int Import(DArchive& archive, DProgress* progress, DExist& types);
    int Export(DArchive& archive, DProgress* progress, DExist& types);
    static void Copy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DExist& types);
    int Show(DExist& types, QWidget* parent);

    int IsModified() const { return m_bModified; }
    void SetModified(int modified) { m_bModified = modified ? 1 : 0; }

private:
    QMap<int, QString> m_formats;
    int m_bModified = 0;
};
