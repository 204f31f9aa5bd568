#pragma once

// Layout pages of fonts and text orientation. The owner gives a page its values
// through setters, runs the sheet, and on OK reads them back and writes them into
// the print object; a page never writes into the print model itself. The getters
// copy a font out only when the user changed it, so an owner that applies them to
// every object keeps each object's own font when nothing was changed.
//
// Font choice: 0 "Stile standard", 1 "Stile intestazione", 2 "Personalizza..."
// (a font of its own, from the font dialog) and, where the owner offers it, 3
// "Automatico" (no font of its own).

#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QWidget>

#include <functional>

class DXMLNodePtr;
class Folion;
class QComboBox;
class QLabel;
class QPushButton;

class FOLION_EXPORT DPPFont : public QWidget
{
    Q_OBJECT

public:
    explicit DPPFont(QWidget* parent = nullptr);

    // automatic null or pointing to non-zero: the font's own choice; pointing to
    // 0: "Automatico". The fourth choice is offered exactly when automatic is
    // given.
    void SetFont(Folion* print, const DPFont& font, int* automatic);
    // Nothing unless the user changed something; automatic (when given) gets
    // whether the choice is not "Automatico", which gives the standard style.
    void GetFont(DPFont& font, int* automatic) const;
    void SetName(const QString& name) { setWindowTitle(name); }
    // The font of a format model: read from the child of that name when there
    // is one (the page's font then counts as changed), written into a new child.
    void XMLLoad(const DXMLNodePtr& node, const char* name);
    void XMLWrite(const DXMLNodePtr& node, const char* name) const;

    // The user's choice in the type list (what the list's change does).
    void Choose(int choice);
    // "Carattere...": the font dialog; a cancel changes nothing.
    void ChooseFont();
    int GetChoice() const { return m_nChoice; }
    bool IsModified() const { return m_bModified; }
    const QString& GetDescription() const { return m_strDescription; }
    bool IsAutomaticOffered() const { return m_bAutomatic; }
    // The font dialog (the printer's fonts resolve the styles); false on cancel.
    static std::function<bool(DPFont&, Folion*)>& FontDialog();

private:
    void Describe();
    void Show();

    QString m_strDescription;
    bool m_bModified = false;
    bool m_bAutomatic = false;
    DPFont m_font = DPFont(DPFont::sizeDefault);
    int m_nChoice = -1;
    Folion* m_pPrint = nullptr;
    QComboBox* m_pType;
    QLabel* m_pDescription;
    QPushButton* m_pChoose;
};

// The direction of a text: 0 "Da sinistra a destra" 0, 1 "Da sotto a sopra"
// 900, 2 "Da destra a sinitra" 1800, 3 "Da sopra a sotto" 2700 (tenths of a degree).
class FOLION_EXPORT DPPOrientation
{
public:
    // Another angle keeps the choice.
    void SetAngle(int angle);
    int GetAngle() const;
    int GetChoice() const { return m_nChoice; }

private:
    int m_nChoice = 0;
};
