// Words are checked against one Hunspell dictionary at a time, loaded on first
// use and kept for the life of the program (a dictionary takes a moment to load
// and some megabytes); a change of the chosen dictionary loads the new one.

#include <scriba/ScribaSpell.h>

#include "library/ScribaStrings.h"
#include "widgets/ScribaSpellHighlighter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QMutex>
#include <QSettings>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <hunspell/hunspell.hxx>

#include <memory>

namespace {

const QStringList& dictionaryFolders()
{
    static const QStringList folders {
        QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
    return folders;
}

QString dictionaryPath(const QString& name)
{
    for (const QString& folder : dictionaryFolders()) {
        const QString base = folder + u'/' + name;
        if (QFileInfo::exists(base + QLatin1String(".aff"))
            && QFileInfo::exists(base + QLatin1String(".dic")))
            return base;
    }
    return QString();
}

struct Speller
{
    QMutex mutex;
    QString name;
    std::unique_ptr<Hunspell> hunspell;
    bool latin1 = false;

    // The dictionary of the settings, loaded when it changed; null when none.
    Hunspell* Get(const QString& wanted)
    {
        if (wanted != name) {
            name = wanted;
            hunspell.reset();
            const QString base = dictionaryPath(wanted);
            if (!base.isEmpty()) {
                hunspell = std::make_unique<Hunspell>(
                    QFile::encodeName(base + QLatin1String(".aff")).constData(),
                    QFile::encodeName(base + QLatin1String(".dic")).constData());
                const QString encoding
                    = QString::fromStdString(hunspell->get_dict_encoding()).toUpper();
                latin1 = encoding == QLatin1String("ISO8859-1")
                    || encoding == QLatin1String("ISO-8859-1");
            }
        }
        return hunspell.get();
    }

    std::string Encode(const QString& word) const
    {
        return latin1 ? word.toLatin1().toStdString() : word.toStdString();
    }

    QString Decode(const std::string& word) const
    {
        return latin1 ? QString::fromLatin1(word) : QString::fromStdString(word);
    }
};

Speller& speller()
{
    static Speller s;
    return s;
}

bool leftAlone(const QString& word, const ScribaSpellSettings& settings)
{
    bool letters = false;
    bool lower = false;
    for (const QChar c : word) {
        if (c.isDigit() && settings.ignoreNumbers)
            return true;
        letters = letters || c.isLetter();
        lower = lower || c.isLower();
    }
    return !letters || (settings.ignoreUpper && !lower);
}

} // namespace

ScribaSpellSettings ScribaSpellSettings::Load()
{
    QSettings settings;
    ScribaSpellSettings s;
    s.asYouType = settings.value(QStringLiteral("Scriba/SpellAsYouType"), false).toBool();
    s.ignoreUpper = settings.value(QStringLiteral("Scriba/SpellIgnoreUpper"), true).toBool();
    s.ignoreNumbers = settings.value(QStringLiteral("Scriba/SpellIgnoreNumbers"), true).toBool();
    const QStringList installed = ScribaSpellDictionaries();
    s.dictionary = settings.value(QStringLiteral("Scriba/SpellDictionary")).toString();
    if (!installed.contains(s.dictionary)) {
        s.dictionary = installed.contains(QLatin1String("it_IT")) ? QStringLiteral("it_IT")
                                                                  : installed.value(0);
    }
    return s;
}

void ScribaSpellSettings::Save() const
{
    QSettings settings;
    settings.setValue(QStringLiteral("Scriba/SpellAsYouType"), asYouType);
    settings.setValue(QStringLiteral("Scriba/SpellIgnoreUpper"), ignoreUpper);
    settings.setValue(QStringLiteral("Scriba/SpellIgnoreNumbers"), ignoreNumbers);
    if (!dictionary.isEmpty())
        settings.setValue(QStringLiteral("Scriba/SpellDictionary"), dictionary);
}

QStringList ScribaSpellDictionaries()
{
    QStringList names;
    for (const QString& folder : dictionaryFolders()) {
        const QDir dir(folder);
        for (const QFileInfo& aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files)) {
            const QString name = aff.completeBaseName();
            if (QFileInfo::exists(dir.filePath(name + QLatin1String(".dic")))
                && !names.contains(name))
                names.append(name);
        }
    }
    names.sort();
    return names;
}

bool ScribaSpellCheckWord(const QString& word)
{
    return ScribaSpellKnown(word, ScribaSpellSettings::Load());
}

bool ScribaSpellKnown(const QString& word, const ScribaSpellSettings& settings)
{
    if (leftAlone(word, settings))
        return true;
    Speller& s = speller();
    QMutexLocker lock(&s.mutex);
    Hunspell* hunspell = s.Get(settings.dictionary);
    if (!hunspell)
        return true;
    return hunspell->spell(s.Encode(word));
}

QStringList ScribaSpellSuggest(const QString& word, int count)
{
    const ScribaSpellSettings settings = ScribaSpellSettings::Load();
    Speller& s = speller();
    QMutexLocker lock(&s.mutex);
    Hunspell* hunspell = s.Get(settings.dictionary);
    QStringList result;
    if (!hunspell || word.isEmpty())
        return result;
    for (const std::string& suggestion : hunspell->suggest(s.Encode(word))) {
        if (result.size() >= count)
            break;
        result.append(s.Decode(suggestion));
    }
    return result;
}

// --- check as you type ---------------------------------------------------------

ScribaSpellHighlighter::ScribaSpellHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
    , m_settings(ScribaSpellSettings::Load())
{
    m_format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    m_format.setUnderlineColor(Qt::red);
}

ScribaSpellHighlighter::~ScribaSpellHighlighter() = default;

std::vector<std::pair<int, int>> ScribaSpellHighlighter::Words(const QString& text)
{
    std::vector<std::pair<int, int>> words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    int start = -1;
    for (int at = 0; at >= 0 && at <= text.size(); at = int(finder.toNextBoundary())) {
        finder.setPosition(at);
        const auto reasons = finder.boundaryReasons();
        if (reasons & QTextBoundaryFinder::StartOfItem)
            start = at;
        if ((reasons & QTextBoundaryFinder::EndOfItem) && start >= 0) {
            words.emplace_back(start, at - start);
            start = -1;
        }
        if (at == text.size())
            break;
    }
    return words;
}

void ScribaSpellHighlighter::highlightBlock(const QString& text)
{
    for (const auto& [start, length] : Words(text)) {
        const QString word = text.mid(start, length);
        if (ScribaSpellKnown(word, m_settings))
            continue;
        // An elided word ("dell'") is written with its apostrophe.
        if (start + length < text.size()
            && (text[start + length] == u'\'' || text[start + length] == u'\u2019')
            && ScribaSpellKnown(word + u'\'', m_settings))
            continue;
        setFormat(start, length, m_format);
    }
}

// --- option page ---------------------------------------------------------------

ScribaSpellOptionPage::ScribaSpellOptionPage(QWidget* parent)
    : QWidget(parent)
    , m_asYouType(new QCheckBox(ScribaLoadString(ScribaString::SpellAsYouType), this))
    , m_ignoreUpper(new QCheckBox(ScribaLoadString(ScribaString::SpellIgnoreUpper), this))
    , m_ignoreNumbers(new QCheckBox(ScribaLoadString(ScribaString::SpellIgnoreNumbers), this))
    , m_dictionary(new QComboBox(this))
{
    setWindowTitle(ScribaLoadString(ScribaString::Spelling));
    setObjectName(QStringLiteral("ScribaSpellOptionPage"));
    m_asYouType->setObjectName(QStringLiteral("ScribaSpellAsYouType"));
    m_ignoreUpper->setObjectName(QStringLiteral("ScribaSpellIgnoreUpper"));
    m_ignoreNumbers->setObjectName(QStringLiteral("ScribaSpellIgnoreNumbers"));
    m_dictionary->setObjectName(QStringLiteral("ScribaSpellDictionary"));

    const ScribaSpellSettings settings = ScribaSpellSettings::Load();
    const QStringList dictionaries = ScribaSpellDictionaries();
    m_dictionary->addItems(dictionaries);
    if (dictionaries.isEmpty()) {
        // Nothing to check against: the check cannot be offered.
        m_dictionary->addItem(ScribaLoadString(ScribaString::SpellNoDictionary));
        m_dictionary->setEnabled(false);
        m_asYouType->setEnabled(false);
    } else {
        m_dictionary->setCurrentText(settings.dictionary);
    }
    m_asYouType->setChecked(settings.asYouType && !dictionaries.isEmpty());
    m_ignoreUpper->setChecked(settings.ignoreUpper);
    m_ignoreNumbers->setChecked(settings.ignoreNumbers);

    auto* form = new QFormLayout;
    form->addRow(ScribaLoadString(ScribaString::SpellDictionary), m_dictionary);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_asYouType);
    layout->addWidget(m_ignoreUpper);
    layout->addWidget(m_ignoreNumbers);
    layout->addLayout(form);
    layout->addStretch();
}

ScribaSpellOptionPage::~ScribaSpellOptionPage() = default;

void ScribaSpellOptionPage::OnOK()
{
    ScribaSpellSettings settings = ScribaSpellSettings::Load();
    settings.asYouType = m_asYouType->isEnabled() && m_asYouType->isChecked();
    settings.ignoreUpper = m_ignoreUpper->isChecked();
    settings.ignoreNumbers = m_ignoreNumbers->isChecked();
    if (m_dictionary->isEnabled())
        settings.dictionary = m_dictionary->currentText();
    settings.Save();
}

ScribaSpellOptionPage* ScribaSpellOption(QTabWidget* sheet)
{
    if (!sheet)
        return nullptr;
    auto* page = new ScribaSpellOptionPage();
    sheet->addTab(page, page->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(sheet->window()))
        QObject::connect(dialog, &QDialog::accepted, page, &ScribaSpellOptionPage::OnOK);
    return page;
}
