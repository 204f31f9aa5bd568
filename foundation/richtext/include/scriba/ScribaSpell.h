#pragma once

// Spelling of rich texts: the option page of the program's options sheet, the
// words of the chosen dictionary, and the check as you type that underlines
// unknown words in the editors while the option is on.
//
// Dictionaries are the Hunspell dictionaries installed on the system (name.aff
// with name.dic, "it_IT" for Italian). The options are user settings of section
// "Scriba": "SpellAsYouType" (off when never set), "SpellIgnoreUpper" and
// "SpellIgnoreNumbers" (on when never set), "SpellDictionary" (Italian, or the
// first one installed, when never set or no longer installed).

#include <scriba/scriba_export.h>

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QTabWidget;

struct SCRIBA_EXPORT ScribaSpellSettings
{
    bool asYouType = false;
    bool ignoreUpper = true;
    bool ignoreNumbers = true;
    QString dictionary; // empty: none installed

    static ScribaSpellSettings Load();
    void Save() const;
};

// The names of the installed dictionaries, sorted.
SCRIBA_EXPORT QStringList ScribaSpellDictionaries();
// True when the word is known to the chosen dictionary, or is one that the
// options leave alone, or when no dictionary is installed.
SCRIBA_EXPORT bool ScribaSpellCheckWord(const QString& word);
// Words of the dictionary close to the word, the likeliest first.
SCRIBA_EXPORT QStringList ScribaSpellSuggest(const QString& word, int count = 5);

class SCRIBA_EXPORT ScribaSpellOptionPage : public QWidget
{
    Q_OBJECT

public:
    explicit ScribaSpellOptionPage(QWidget* parent = nullptr);
    ~ScribaSpellOptionPage() override;

    // The sheet's OK: the page's choices become the settings. Editors opened
    // afterwards follow them.
    void OnOK();

private:
    QCheckBox* m_asYouType;
    QCheckBox* m_ignoreUpper;
    QCheckBox* m_ignoreNumbers;
    QComboBox* m_dictionary;
};

// Adds the spelling page to an options sheet (a tab widget); the page takes the
// choices when the sheet's dialog is accepted.
SCRIBA_EXPORT ScribaSpellOptionPage* ScribaSpellOption(QTabWidget* sheet);
