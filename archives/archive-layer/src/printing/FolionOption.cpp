#include <archivi/FolionOption.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <QBuffer>

// ---- FolionOptionPrint ----

FolionOptionPrint::FolionOptionPrint(const QString& name, const QString& allViews)
    : m_strName(name)
    , m_strAllView(allViews)
{
}

FolionOptionPrint::FolionOptionPrint(const FolionOptionPrint& other)
{
    *this = other;
}

FolionOptionPrint& FolionOptionPrint::operator=(const FolionOptionPrint& other)
{
    if (this == &other)
        return *this;
    m_strName = other.m_strName;
    m_strHiddenView = other.m_strHiddenView;
    m_strAllView = other.m_strAllView;
    m_state = const_cast<DState&>(other.m_state);
    return *this;
}

FolionOptionPrint::~FolionOptionPrint() = default;

QString FolionOptionPrint::GetView() const
{
    if (m_strHiddenView.isEmpty())
        return m_strAllView;
    QString view;
    for (const QChar c : m_strAllView)
        if (!m_strHiddenView.contains(c))
            view += c;
    return view;
}

void FolionOptionPrint::SetView(const QString& view)
{
    m_strHiddenView.clear();
    for (const QChar c : std::as_const(m_strAllView))
        if (!view.contains(c))
            m_strHiddenView += c;
}

int FolionOptionPrint::IsView(QChar letter) const
{
    return m_strHiddenView.contains(letter) ? 0 : 1;
}

int FolionOptionPrint::IsViewEmpty() const
{
    return GetView().isEmpty() ? 1 : 0;
}

QIODevice* FolionOptionPrint::DataToLoad()
{
    return m_state.OpenToLoad();
}

QIODevice* FolionOptionPrint::DataToStore()
{
    return m_state.OpenToStore();
}

int FolionOptionPrint::DataIsEmpty() const
{
    return m_state.IsEmpty();
}

// ---- FolionOption ----

FolionOption::FolionOption() = default;

FolionOption::~FolionOption()
{
    RemoveAll();
}

FolionOptionPrint* FolionOption::AddAvede(const QString& name, const QString& allViews)
{
    for (FolionOptionPrint* entry : std::as_const(m_entries))
        if (entry->GetName().compare(name, Qt::CaseInsensitive) == 0) {
            entry->SetAllView(allViews);
            return entry;
        }
    m_entries.append(new FolionOptionPrint(name, allViews));
    return m_entries.last();
}

void FolionOption::RemovePrint(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    delete m_entries.takeAt(index);
}

void FolionOption::RemoveAll()
{
    qDeleteAll(m_entries);
    m_entries.clear();
}

void FolionOption::Save(DByteBuffer& buffer) const
{
    buffer.RemoveAll();
    if (m_entries.isEmpty())
        return;
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ar << qint32(saveVersion) << qint32(m_entries.size());
        for (FolionOptionPrint* entry : m_entries) {
            ar << entry->GetName() << entry->GetHiddenView();
            ar.SaveState(entry->GetState());
        }
        ar.Flush();
    }
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
    buffer.Compress();
}

void FolionOption::Load(const DByteBuffer& buffer)
{
    RemoveAll();
    if (buffer.IsEmpty())
        return;
    // What a damaged buffer holds before the damage is kept: the options are a
    // convenience, the print goes on with defaults for the rest.
    try {
        DByteBuffer plain(buffer);
        plain.Decompress();
        QByteArray bytes = plain.ToByteArray();
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        qint32 version = 0;
        ar >> version;
        if (version <= 99)
            return;
        qint32 count = 0;
        ar >> count;
        for (qint32 i = 0; i < count; ++i) {
            QString name;
            QString hidden;
            ar >> name >> hidden;
            auto entry = std::make_unique<FolionOptionPrint>(name, QString());
            entry->SetHiddenView(hidden);
            ar.LoadState(entry->GetState());
            m_entries.append(entry.release());
        }
    } catch (const DException&) {
    }
}
