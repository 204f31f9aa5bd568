#pragma once

// The frame editor: a modal window that edits a stored rich text, and the
// settings that callers give it. A ScribaRuntime names the editor the frame
// creates (a derived view of the program's) and the named properties it gets.

#include <scriba/scriba_export.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class DByteBuffer;
class QWidget;
class ScribaView;

class SCRIBA_EXPORT ScribaRuntime
{
public:
    using Factory = std::function<ScribaView*(QWidget* parent)>;

    explicit ScribaRuntime(Factory factory = Factory());
    virtual ~ScribaRuntime();

    void SetProperty(const char* name, long value);
    // The value given, or the default when none was.
    long GetProperty(const char* name, long defaultValue = 0) const;

    // A new editor of the runtime's kind with its properties applied.
    ScribaView* CreateView(QWidget* parent) const;

private:
    Factory m_factory;
    QHash<QByteArray, long> m_properties;
    QList<QByteArray> m_order;
};

class SCRIBA_EXPORT ScribaFrameInfo
{
public:
    ScribaFrameInfo();
    virtual ~ScribaFrameInfo();

    // Hands back the plain text of the result too, cut to the limit
    // (0xFFFFFFFF: none) and to its first line when whole is 0.
    void SetReadText(unsigned limit, int whole);
    void SetReadOnly() { m_bReadOnly = true; }
    // The keystroke that opened the editor, typed into it once it shows.
    void SetWM_CHAR(unsigned character, unsigned repeat, unsigned flags);
    void SetRuntime(ScribaRuntime* runtime) { m_pRuntime = runtime; }

    const QString& GetText() const { return m_strText; }
    bool IsReadOnly() const { return m_bReadOnly; }

private:
    friend SCRIBA_EXPORT int ScribaFrameEdit(
        DByteBuffer&, const QString&, ScribaFrameInfo*, QWidget*);

    bool m_bReadText = false;
    unsigned m_nLimit = 0xFFFFFFFF;
    int m_nWhole = 1;
    bool m_bReadOnly = false;
    unsigned m_nChar = 0;
    unsigned m_nRepeat = 0;
    ScribaRuntime* m_pRuntime = nullptr;
    QString m_strText;
};

// Edits the rich text in a modal window titled with the caption. Nonzero when
// the user confirmed: the buffer then holds the result in the stored form, and
// the info its plain text when asked. A read-only frame only shows the text and
// returns 0.
SCRIBA_EXPORT int ScribaFrameEdit(DByteBuffer& buffer, const QString& caption,
    ScribaFrameInfo* info = nullptr, QWidget* parent = nullptr);
