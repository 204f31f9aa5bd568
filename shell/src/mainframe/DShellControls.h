#pragma once

// The controls of the ribbon that stand for changing lists: each is a
// placeholder in a pop-up and, every time its bar is laid out, puts beside
// itself the entries of the archive shown in the active archive window, or
// shows its own caption when there is none.
//
// - DControlStruttura (command 11127, pop-up "Sezioni"): the sections of the
//   archive the user may open, in pop-ups that follow the sections' hierarchy;
//   a button carries its section in its tag.
// - DControlArchivePanes (command 11099, pop-up "Riquadri"): the pane commands
//   of the module frames in sight, with "Mantieni visibile" and "Ripristina
//   riquadri"; with several frames, one pop-up each.
// - DControlComponents (command 11600, pop-up "Proprietà"): the components the
//   archive's type supports, to activate or change, and "Configura...".
// - DControlImport (command 49509): "Importa..." and the module's own import
//   commands.

#include <kernix/DRibbonControl.h>

#include <QString>

class DDockingPaneFrameManager;
struct DDockingPaneFrameInfo;
struct DDockingPaneFrameManagerInfo;

class DControlStruttura : public DRibbonControl
{
    Q_OBJECT

public:
    DControlStruttura();
    ~DControlStruttura() override;
    void OnCalcDynamicSize() override;
};

class DControlArchivePanes : public DRibbonControl
{
    Q_OBJECT

public:
    DControlArchivePanes();
    ~DControlArchivePanes() override;
    void OnCalcDynamicSize() override;
    // The part of a name after its line break (or after a written "\n").
    static QString GetShortName(const QString& name);

private:
    void AddFramePanes(DDockingPaneFrameManager* manager, DDockingPaneFrameManagerInfo* entry,
        int& index, bool asPopup);
};

class DControlComponents : public DRibbonControl
{
    Q_OBJECT

public:
    DControlComponents();
    ~DControlComponents() override;
    void OnCalcDynamicSize() override;
};

class DControlImport : public DRibbonControl
{
    Q_OBJECT

public:
    DControlImport();
    ~DControlImport() override;
    void OnCalcDynamicSize() override;
};
