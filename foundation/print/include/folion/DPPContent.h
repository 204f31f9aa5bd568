#pragma once

// "Mappa del documento": the read-only dialog that shows one entry of the
// printed index (its text, the name of its numbering and its page), opened
// from the element map of the preview.

#include <folion/folion_export.h>

#include <QDialog>

class QLineEdit;

class FOLION_EXPORT DPPContent : public QDialog
{
    Q_OBJECT

public:
    explicit DPPContent(QWidget* parent = nullptr);
    ~DPPContent() override;

    // The numbering's name is shown without its leading ".".
    void SetContent(const QString& text, const QString& numbering, int page);
    QString GetText() const;
    QString GetNumbering() const;
    int GetPage() const;

private:
    QLineEdit* m_pText;
    QLineEdit* m_pNumbering;
    QLineEdit* m_pPage;
};
