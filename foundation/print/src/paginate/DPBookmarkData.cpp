#include <folion/DPBookmarkData.h>
#include <folion/DPHeadFoot.h>

#include <limits>

DPBookmarkData::DPBookmarkData() = default;

DPBookmarkData::~DPBookmarkData() = default;

QString DPBookmarkData::NumeraKey(const QString& name)
{
    if (name.isEmpty())
        return QString();
    QString key;
    for (QChar c : name)
        if (!c.isSpace())
            key += c.toLower();
    return QLatin1Char('.') + key;
}

QString DPBookmarkData::BookmarkName(int category, long number)
{
    return QStringLiteral("BMIEc%1d%2").arg(category).arg(number);
}

int DPBookmarkData::AddBookmark(const DPBookmarkElement_t& element)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bookmarks.append(element);
    return static_cast<int>(m_bookmarks.size()) - 1;
}

int DPBookmarkData::GetBookmarkSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_bookmarks.size());
}

bool DPBookmarkData::GetBookmark(int index, DPBookmarkElement_t& element) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || index >= m_bookmarks.size())
        return false;
    element = m_bookmarks[index];
    return true;
}

int DPBookmarkData::FindBookmark(int category, long number) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (int i = 0; i < m_bookmarks.size(); ++i)
        if (m_bookmarks[i].category == category && m_bookmarks[i].number == number)
            return i;
    return -1;
}

quint32 DPBookmarkData::GetBookmarkPage(int category, long number) const
{
    DPBookmarkElement_t element;
    return GetBookmark(FindBookmark(category, number), element) ? element.page : 0;
}

quint32 DPBookmarkData::GetBookmarkPhysicalPage(int category, long number) const
{
    DPBookmarkElement_t element;
    return GetBookmark(FindBookmark(category, number), element) ? element.physicalPage : 0;
}

QString DPBookmarkData::GetBookmarkName(int index) const
{
    DPBookmarkElement_t element;
    if (!GetBookmark(index, element))
        return QString();
    return BookmarkName(element.category, element.number);
}

void DPBookmarkData::SetBookmarkPage(int index, quint32 page, quint32 physicalPage, qint32 position)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || index >= m_bookmarks.size())
        return;
    m_bookmarks[index].page = page;
    m_bookmarks[index].physicalPage = physicalPage;
    m_bookmarks[index].position = position;
}

int DPBookmarkData::AddBookmarkCategory()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nCategory = std::max(m_nCategory, 0) + 1;
    return m_nCategory;
}

int DPBookmarkData::AddIndex(const QString& key, const QString& text, int level)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Numbering(key);
    DPNumeraIndiceElement_t entry;
    entry.text = text;
    entry.level = level;
    entry.numbering = key;
    const int index = static_cast<int>(m_index.size());
    DPBookmarkElement_t bookmark;
    bookmark.category = 0;
    bookmark.number = index;
    m_bookmarks.append(bookmark);
    entry.bookmark = static_cast<qint32>(m_bookmarks.size()) - 1;
    m_index.append(entry);
    return index;
}

int DPBookmarkData::GetIndexSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_index.size());
}

bool DPBookmarkData::GetIndex(int index, DPNumeraIndiceElement_t& element) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || index >= m_index.size())
        return false;
    element = m_index[index];
    return true;
}

quint32 DPBookmarkData::GetIndexPage(int index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index < 0 || index >= m_index.size())
        return 0;
    const int bookmark = m_index[index].bookmark;
    return (bookmark >= 0 && bookmark < m_bookmarks.size()) ? m_bookmarks[bookmark].page : 0;
}

void DPBookmarkData::SetIndexText(int index, const QString& text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index >= 0 && index < m_index.size())
        m_index[index].text = text;
}

DPNumera_t& DPBookmarkData::Numbering(const QString& key)
{
    return m_numberings[key];
}

DPNumera_t* DPBookmarkData::GetNumera(const QString& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return &Numbering(name);
}

QString DPBookmarkData::GetNumeraName(const DPNumera_t* numbering) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_numberings.cbegin(); it != m_numberings.cend(); ++it)
        if (&it.value() == numbering)
            return it.key();
    return QString();
}

QString DPNumeraLetters(int value)
{
    QString letters;
    int v = value;
    do {
        letters.prepend(QChar(u'A' + v % 26));
        v = v / 26 - 1;
    } while (v >= 0);
    return letters;
}

QString DPBookmarkData::Numera(const QString& key, int level, bool letters)
{
    if (level < 1 || level > maxLevels)
        return QString();
    std::lock_guard<std::mutex> guard(m_lock);
    DPNumera_t& n = Numbering(key);
    const int k = level - 1;
    if (k > n.current) {
        while (n.levels.size() < k)
            n.levels.append(DPNumeraLevel_t());
        DPNumeraLevel_t fresh;
        fresh.value = 0;
        fresh.numeric = letters ? 0 : 1;
        if (n.levels.size() == k)
            n.levels.append(fresh);
        else
            n.levels[k] = fresh;
    }
    for (int i = k + 1; i < n.levels.size(); ++i)
        n.levels[i] = DPNumeraLevel_t();
    // A value that could not grow further stays: its text must still fit.
    if (k <= n.current && n.levels[k].value < std::numeric_limits<qint32>::max() - 1)
        ++n.levels[k].value;
    n.current = k;
    QStringList parts;
    for (int i = 0; i <= k; ++i) {
        const DPNumeraLevel_t& l = n.levels[i];
        parts << (l.numeric ? QString::number(l.value + 1) : DPNumeraLetters(l.value));
    }
    return parts.join(QLatin1Char('.'));
}

bool DPBookmarkData::Inizia(const QString& key, const QString& values)
{
    std::lock_guard<std::mutex> guard(m_lock);
    DPNumera_t& n = Numbering(key);
    n = DPNumera_t();
    QString text = values;
    QList<DPNumeraLevel_t> levels;
    while (true) {
        const QString token = DPParseCommand(text);
        if (token.isEmpty())
            break;
        DPNumeraLevel_t level;
        bool digits = true, alpha = true;
        for (QChar c : token) {
            digits = digits && c.isDigit();
            alpha = alpha && c >= QLatin1Char('a') && c <= QLatin1Char('z');
        }
        if (levels.size() >= maxLevels)
            return false;
        if (digits) {
            if (token.size() > maxStartDigits)
                return false;
            level.value = token.toInt() - 1;
            level.numeric = 1;
        } else if (alpha) {
            if (token.size() > maxStartLetters)
                return false;
            int v = 0;
            for (QChar c : token)
                v = v * 26 + (c.unicode() - u'a' + 1);
            level.value = v - 1;
            level.numeric = 0;
        } else {
            return false;
        }
        levels.append(level);
        const QString separator = DPParseCommand(text);
        if (separator.isEmpty())
            break;
        if (separator != QLatin1String("."))
            return false;
    }
    if (levels.isEmpty())
        return false;
    n.levels = levels;
    n.current = static_cast<qint32>(levels.size()) - 1;
    --n.levels.last().value;
    return true;
}

int DPBookmarkData::GetFirstPageIndex(const QString& key, int level, int first, int last) const
{
    if (first < 0)
        return -1;
    std::lock_guard<std::mutex> guard(m_lock);
    auto matches = [&](int b) {
        if (b < 0 || b >= m_bookmarks.size() || m_bookmarks[b].category != 0)
            return false;
        const int entry = m_bookmarks[b].number;
        if (entry < 0 || entry >= m_index.size() || m_index[entry].numbering != key)
            return false;
        return level == 0 || m_index[entry].level == level - 1;
    };
    for (int b = first; b <= last; ++b)
        if (matches(b))
            return m_bookmarks[b].number;
    for (int b = first - 1; b >= 0; --b)
        if (matches(b))
            return m_bookmarks[b].number;
    return -1;
}

bool DPBookmarkData::ParseKey(const QString& key, const QString& paragraph, QString& replacement)
{
    QString text = key;
    if (DPParseCommand(text) != QLatin1String("stampa")
        || DPParseCommand(text) != QLatin1String("."))
        return false;
    QString word = DPParseCommand(text);
    if (word == QLatin1String("bookmark")) {
        int c = 0, n = 0;
        if (DPParseCommand(text) != QLatin1String("(") || !DPParseCommandInt(text, c)
            || DPParseCommand(text) != QLatin1String(";") || !DPParseCommandInt(text, n)
            || DPParseCommand(text) != QLatin1String(")") || !DPParseCommand(text).isEmpty())
            return false;
        DPBookmarkElement_t bookmark;
        bookmark.category = c;
        bookmark.number = n;
        AddBookmark(bookmark);
        replacement.clear();
        return true;
    }
    bool start = false;
    if (word == QLatin1String("inizia")) {
        if (DPParseCommand(text) != QLatin1String("."))
            return false;
        word = DPParseCommand(text);
        start = true;
    }
    const bool numera = word == QLatin1String("numera") || word == QLatin1String("lettera");
    if (!numera && !(word == QLatin1String("voceindice") && !start))
        return false;
    QString name;
    QString token = DPParseCommand(text);
    if (token == QLatin1String(".")) {
        name = DPParseCommand(text);
        token = DPParseCommand(text);
    }
    if (token != QLatin1String("("))
        return false;
    const QString key2 = name.isEmpty() ? QString() : QLatin1Char('.') + name;
    if (start) {
        const QString values = DPParseCommandString(text, QLatin1Char('('), QLatin1Char(')'));
        if (!DPParseCommand(text).isEmpty() || !Inizia(key2, values))
            return false;
        replacement.clear();
        return true;
    }
    int level = 0;
    if (word == QLatin1String("voceindice")) {
        if (!DPParseCommandInt(text, level))
            return false;
    } else {
        const QString digits = DPParseCommand(text);
        if (digits.isEmpty() || !digits[0].isDigit())
            return false;
        int i = 0;
        while (i < digits.size() && digits[i].isDigit())
            ++i;
        // A level deeper than any numbering has is no command: the key stays.
        bool ok = false;
        level = digits.left(i).toInt(&ok);
        if (!ok || level > maxLevels)
            return false;
    }
    if (DPParseCommand(text) != QLatin1String(")") || !DPParseCommand(text).isEmpty())
        return false;
    if (numera)
        replacement = Numera(key2, level, word == QLatin1String("lettera"));
    else
        replacement.clear();
    QString entry = paragraph;
    entry.replace(QLatin1Char('\t'), QStringLiteral("   "));
    AddIndex(key2, entry, level > 0 ? level - 1 : (numera ? 0 : level));
    return true;
}

void DPBookmarkData::RemoveAll()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bookmarks.clear();
    m_index.clear();
    m_numberings.clear();
    m_nCategory = 0;
}

QString DPParseCommandString(QString& text, QChar open, QChar close)
{
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == open) {
            ++depth;
        } else if (text[i] == close) {
            if (depth == 0) {
                const QString result = text.left(i);
                text.remove(0, i + 1);
                return result;
            }
            --depth;
        }
    }
    const QString result = text;
    text.clear();
    return result;
}
