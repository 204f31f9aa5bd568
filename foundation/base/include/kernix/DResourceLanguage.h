#pragma once

// The interface language of the whole process and, per library, the resources that
// go with it.
//
// Every library keeps its resources in Italian, the base language, under its own
// root (DResourceHandle). Each library owns one DResourceLanguage over that root;
// for another interface language L it looks for the library's table of that
// language, first built in (<root>/lang/<L>), then on disk beside the program
// (<program folder>/lang/<L>/<library><L>/), and falls back to its own Italian
// resources for anything missing. The language is process-wide: SetLanguage
// switches it for every library at once, and each library finds its new resources
// on its next use. Texts already shown keep their language.
//
// A language code is two ASCII letters; anything else is refused before it can name
// a file, since the code usually comes from the user's settings.
//
// Message boxes go through MessageBoxA: the suite's own box, whose button captions
// come from the foundation's strings in the interface language.

#include <kernix/DResourceHandle.h>
#include <kernix/kernix_export.h>

#include <QString>

#include <memory>
#include <mutex>

class QDialogButtonBox;
class QMessageBox;
class QWidget;
class QWizard;

// Message-box styles and results (the values of the classic message-box call).
namespace DMB {
enum : unsigned {
    OK = 0x0,
    OKCANCEL = 0x1,
    ABORTRETRYIGNORE = 0x2,
    YESNOCANCEL = 0x3,
    YESNO = 0x4,
    RETRYCANCEL = 0x5,
    CANCELTRYCONTINUE = 0x6,
    TYPEMASK = 0xF,
    ICONHAND = 0x10,
    ICONERROR = 0x10,
    ICONQUESTION = 0x20,
    ICONEXCLAMATION = 0x30,
    ICONWARNING = 0x30,
    ICONASTERISK = 0x40,
    ICONINFORMATION = 0x40,
    ICONMASK = 0xF0,
    DEFBUTTON1 = 0x000,
    DEFBUTTON2 = 0x100,
    DEFBUTTON3 = 0x200,
    DEFBUTTON4 = 0x300,
    DEFMASK = 0xF00,
    SYSTEMMODAL = 0x1000,
};
}
namespace DID {
enum : int {
    OK = 1,
    CANCEL = 2,
    ABORT = 3,
    RETRY = 4,
    IGNORE = 5,
    YES = 6,
    NO = 7,
    TRYAGAIN = 10,
    CONTINUE = 11,
};
}

class KERNIX_EXPORT DResourceLanguage
{
public:
    // The library's own (Italian) resources, which must outlive this object, and
    // its name (used for its language folder on disk: lang/EN/<name>EN). A program
    // passes isProgram, so its resources become the current ones at every change.
    DResourceLanguage(const DResourceHandle& fallback, QString moduleName, bool isProgram = false);
    ~DResourceLanguage();

    DResourceLanguage(const DResourceLanguage&) = delete;
    DResourceLanguage& operator=(const DResourceLanguage&) = delete;

    // The library's resources in the current language; its own when the language
    // is Italian or the language has no resources for it.
    const DResourceHandle* GetResourceHandle();
    // The library's own resources.
    const DResourceHandle* GetModuleHandleA() const { return &m_fallback; }
    const QString& GetModuleName() const { return m_strModule; }

    // A string-table string (type empty) or a custom resource of that type, in the
    // current language, else from the library's own resources; empty when neither
    // holds it.
    QString LoadStringA(unsigned id, const QString& type = QString());
    // The string used as a printf-style format (%s takes UTF-8).
    QString FormatString(unsigned id, ...);
    // The string of this library in a message box.
    int MessageBoxA(unsigned id, unsigned style, unsigned help = 0);

    // Switches the interface language of the process. The same code (in any case)
    // or a code that is not two letters changes nothing.
    static void SetLanguage(const QString& code);
    // The current code, upper case; empty for Italian when emptyForItalian is set.
    static QString GetLanguage(bool emptyForItalian = false);
    // The primary language number of the code: 0x10 Italian, 0x09 English, 0 others.
    static quint16 GetLanguageID();
    // The program's resources in the current language (those of the object built
    // with isProgram); null when no program object exists.
    static const DResourceHandle* GetAppResourceHandle();
    // Whether the text is a language code that may be used (two ASCII letters).
    static bool IsValidLanguage(const QString& code);

    // A message box in the interface language: style is a button set, an icon and a
    // default button (DMB); without an icon, OK and OK-Cancel get the warning icon,
    // Yes-No and Yes-No-Cancel the question icon. The caption is the application's
    // name. Returns the DID of the button that closed it.
    static int MessageBoxA(const QString& text, unsigned style, unsigned help = 0);
    // The box that MessageBoxA shows, not yet shown (for callers that place it
    // themselves, and for tests); the caller owns it.
    static QMessageBox* CreateMessageBox(QWidget* owner, const QString& text, unsigned style);
    // The DID of the button that closed a box made by CreateMessageBox.
    static int MessageBoxResult(QMessageBox* box);

    // The texts of a wizard's and of a button box's standard buttons in the
    // interface language ("< Indietro", "Avanti >", "Fine", "Annulla", "Applica").
    static void InitPropertySheet(QWizard* sheet);
    static void SetPropertySheetText(QWizard* sheet);
    static void SetPropertySheetText(QDialogButtonBox* buttons);

private:
    void Reset();

    const DResourceHandle& m_fallback;
    QString m_strModule;
    bool m_bProgram;
    std::mutex m_mutex;
    const DResourceHandle* m_pHandle = nullptr;
    std::unique_ptr<DResourceHandle> m_pOwned;
};

// The foundation's own language object (its strings: message-box captions, wizard
// buttons, progress texts).
KERNIX_EXPORT DResourceLanguage& KernixResourceLanguage();

// A string loaded from a library's language resources on first use.
class KERNIX_EXPORT DResourceString
{
public:
    DResourceString() = default;
    DResourceString(DResourceLanguage* language, unsigned id);
    // A fixed text, already loaded.
    DResourceString(const QString& text);
    DResourceString(const DResourceString&) = default;
    DResourceString& operator=(const DResourceString&) = default;
    ~DResourceString();

    // The text, loaded when needed. A string whose load gave nothing is not loaded
    // again; a string without language or with id 0 stays empty.
    operator QString();
    QString Text() { return *this; }
    bool IsEmpty() const { return m_strText.isEmpty(); }

private:
    DResourceLanguage* m_pLanguage = nullptr;
    unsigned m_nId = 0;
    QString m_strText;
    bool m_bLoaded = false;
};

// Makes a library's resources in the current language current for a scope.
class KERNIX_EXPORT DUseResourceLanguage
{
public:
    explicit DUseResourceLanguage(DResourceLanguage& language);
    ~DUseResourceLanguage();

    DUseResourceLanguage(const DUseResourceLanguage&) = delete;
    DUseResourceLanguage& operator=(const DUseResourceLanguage&) = delete;

private:
    DUseResource m_use;
};
