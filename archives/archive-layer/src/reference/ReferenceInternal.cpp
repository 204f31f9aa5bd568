#include "reference/ReferenceInternal.h"

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/Kernix.h>

#include <scriba/Scriba.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryFile>

namespace archivi_reference {

namespace {

class FileError : public DException
{
public:
    explicit FileError(QString message)
        : m_strMessage(std::move(message))
    {
    }
    QString GetErrorMessage() const override { return m_strMessage; }

private:
    QString m_strMessage;
};

FileChooser& chooser()
{
    static FileChooser c;
    return c;
}

// The filter of a file dialog from the "Text (*.x)|*.x|...||" form.
QString dialogFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|', Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names << parts.at(i);
    return names.join(QStringLiteral(";;"));
}

} // namespace

QString Banner(const char* title)
{
    return QString::fromUtf8(title) + QString::fromUtf8(KernixExportBanner)
        + QString::fromUtf8(KernixCopyrightNotice);
}

bool ReadBanner(DArchive& archive, const QString& expected)
{
    QString banner;
    archive >> banner;
    return banner.compare(expected, Qt::CaseInsensitive) == 0;
}

void SelectByQueries(
    TabexDatabase* database, TabexRecordset& table, const QString& queries, long archiveId)
{
    static const QString marker = QStringLiteral("%idarchivio%");
    for (const QString& part : queries.split(u';', Qt::SkipEmptyParts)) {
        const QString query = part.trimmed();
        if (query.isEmpty())
            continue;
        QString sql;
        QVariantList parameters;
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = query.indexOf(marker, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            sql += query.mid(from, at - from) + u'?';
            parameters << qlonglong(archiveId);
            from = at + marker.size();
        }
        sql += query.mid(from);
        QSqlQuery rows = database->Query(sql, parameters);
        while (rows.next()) {
            const long id = long(rows.value(0).toLongLong());
            if (!id)
                continue;
            const TabexBookmark bookmark = table.GetBookmark(id);
            if (!bookmark.IsNull())
                table.SetSelected(bookmark);
        }
    }
}

int WriteFile(const QString& path, const std::function<int(DArchive&)>& write)
{
    QSaveFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly))
            throw FileError(file.errorString());
        int result = 0;
        {
            DArchive archive(&file, DArchive::store);
            result = write(archive);
            archive.Flush();
        }
        if (result != 1) {
            file.cancelWriting();
            return 0;
        }
        if (!file.commit())
            throw FileError(file.errorString());
        return 1;
    } catch (const DException& e) {
        file.cancelWriting();
        Report(e);
        return 0;
    }
}

int ReadFile(const QString& path, const std::function<int(DArchive&)>& read)
{
    QFile file(path);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw FileError(file.errorString());
        DArchive archive(&file, DArchive::load);
        return read(archive);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

int CopyThroughFile(const QString& prefix, const std::function<int(DArchive&)>& write,
    const std::function<int(DArchive&)>& read)
{
    QTemporaryFile file(QDir::temp().filePath(prefix + QStringLiteral("XXXXXX")));
    try {
        if (!file.open())
            throw FileError(file.errorString());
        int written = 0;
        {
            DArchive archive(&file, DArchive::store);
            written = write(archive);
            archive.Flush();
        }
        if (written != 1)
            return 0;
        file.seek(0);
        DArchive archive(&file, DArchive::load);
        return read(archive) == 1 ? 1 : 0;
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

void SetFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

QString ChooseFile(QWidget* parent, bool save, unsigned filterString, const QString& extension)
{
    const QString filter = ArchiviLoadString(filterString);
    if (chooser())
        return chooser()(parent, save, filter, extension);
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(dialogFilter(filter));
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString DescriptionView(const DByteBuffer& description, unsigned length)
{
    if (description.GetSize() == 0)
        return QString();
    return ScribaRtfToText(description, length, 1);
}

QString ArchiveSuffix(TabexDatabase* database, long archiveId, int fullPath)
{
    if (!archiveId)
        return QString();
    try {
        return ArchiviLoadString(strDellArchivio) + DArchiviPathName(database, archiveId, fullPath)
            + u'"';
    } catch (const DException&) {
        return QString();
    }
}

QString Unbracket(const QString& name)
{
    QString plain = name.trimmed();
    if (plain.startsWith(u'[') && plain.endsWith(u']'))
        plain = plain.mid(1, plain.size() - 2);
    return plain;
}

void Report(const DException& e)
{
    archivi_internal::Report(e);
}

void Message(unsigned stringId)
{
    DResourceLanguage::MessageBoxA(ArchiviLoadString(stringId), 0);
}

} // namespace archivi_reference
