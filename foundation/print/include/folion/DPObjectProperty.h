#pragma once

// The dialog that shows the properties of one print object in a property grid.
// The caller sets the object and the printer and runs it; "OK" writes the edited
// items back into the object and marks it customised and changed only when the
// user changed something. Its size and place are kept in the user's window data
// under "FolionObjectProperty".

#include <folion/folion_export.h>

#include <QDialog>

class DAvedeer;
class DPObject;
class DPPropertyGrid;

class FOLION_EXPORT DPObjectProperty : public QDialog
{
    Q_OBJECT
public:
    explicit DPObjectProperty(QWidget* parent = nullptr);
    ~DPObjectProperty() override;

    void SetObject(DPObject* object) { m_pObject = object; }
    void SetPrinter(DAvedeer* printer) { m_pPrinter = printer; }
    DPPropertyGrid* GetGrid() const { return m_pGrid; }
    // 1 once the user changed a value in the grid.
    int IsModified() const { return m_bModified; }
    // A title of the caller's instead of the one built from the object.
    void SetTitle(const QString& title) { m_strTitle = title; }

    // The property sheet of an object that has one: its grid under the given
    // title, over the parent. On OK the edited values go back into the object,
    // which is marked customised and changed, and the answer is 1; otherwise 0
    // and the object is untouched.
    static int RunSheet(DPObject& object, DAvedeer* printer, QWidget* parent, const QString& title);

    int exec() override;
    void accept() override;
    void done(int result) override;

private:
    void OnInitDialog();

    DPPropertyGrid* m_pGrid = nullptr;
    DPObject* m_pObject = nullptr;
    DAvedeer* m_pPrinter = nullptr;
    int m_bModified = 0;
    bool m_bInitialised = false;
    QString m_strTitle;
};
