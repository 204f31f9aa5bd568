#pragma once

// The cell edit dialog: the text of the cell being edited in a large, resizable
// multi-line box, for texts too long for the cell. Enter makes a new line;
// leaving the dialog in any way keeps what was typed. Its size and place are
// kept for the next time.

#include <lattix/lattix_export.h>

#include <QDialog>
#include <QFont>
#include <QString>

class QPlainTextEdit;

class LATTIX_EXPORT LattixEditDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LattixEditDlg(QWidget* parent);
    ~LattixEditDlg() override;

    void SetText(const QString& text);
    QString GetText() const { return m_strText; }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    void SetEditFont(const QFont& font);
    void SetReadOnly(bool readOnly);
    // The character that the keypad's decimal key types (empty: its own).
    void SetDecimal(const QString& decimal) { m_strDecimal = decimal; }
    QPlainTextEdit* GetEdit() const { return m_pEdit; }

    void reject() override;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Leave();

    QPlainTextEdit* m_pEdit;
    QString m_strText;
    QString m_strDecimal;
};
