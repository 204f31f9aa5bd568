#pragma once

// What the ribbon tests share: a string table made current for the test, an
// owner window that records what the ribbon asks of it and sends it, and the
// menus the pop-ups are made from.

#include <kernix/DMenu.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

// Resource numbers of the test menus.
namespace RibbonTestMenu {
enum : unsigned {
    Filters = 64001, // "Filtri": 31898
    Zoom = 64002, // "Zoom": 6198, 40013, -, 40014, submenu "Altro" (40015, 40018)
    Search = 49110, // the menu of the command itself: 49110, 49121
};
}

// A string table of the ribbon tests in Italian, current while the object lives.
class RibbonStrings
{
public:
    RibbonStrings()
    {
        QFile file(m_dir.filePath(QStringLiteral("strings.txt")));
        file.open(QIODevice::WriteOnly);
        file.write("11100\t&Home\n"
                   "11101\t&Inserisci\n"
                   "11110\tStrumenti\n"
                   "11111\tAnteprima di stampa\n"
                   "6208\tStampa\n"
                   "6209\tAnteprima\n"
                   "6210\tProprietà\n"
                   "6211\tZoom\n"
                   "8032\tElementi\n"
                   "57607\tStampa il documento attivo\\nStampa\n"
                   "57606\tCambia la stampante e le opzioni di stampa\\nImposta stampante\n"
                   "40020\tArchivia il documento negli elaborati\\nArchivia in elaborati\n"
                   "40021\tCrea un file PDF del documento\\nCrea PDF\n"
                   "40024\tCrea un file RTF del documento\\nCrea RTF\n"
                   "6172\tProprietà della struttura di stampa\\nProprietà\n"
                   "40003\tSeleziona l'elemento superiore\\nLivello superiore\n"
                   "6198\tZoom della pagina\\nZoom\n"
                   "40013\tUna pagina\\nUna pagina\n"
                   "40014\tDue pagine\\nDue pagine\n"
                   "40015\tLarghezza pagina\\nLarghezza pagina\n"
                   "40018\tPagina intera\\nPagina intera\n"
                   "6205\tRiquadro Mappa dell'elaborato\n"
                   "6207\tRiquadro Mappa del documento\n"
                   "32772\tRiquadro Proprietà\n"
                   "40019\tVisualizza righello\n"
                   "6200\tStato lente di ingrandimento\\nLente\n"
                   "6201\tStato selezione\\nSelezione\n"
                   "6061\tPagina precedente\\nPrecedente\n"
                   "6060\tPagina successiva\\nSuccessiva\n"
                   "6065\tChiude l'anteprima\\nChiudi anteprima\n"
                   "49507\tVisualizza riquadro filtri\\nRiquadro filtri\n"
                   "31898\tMostra/Nascondi filtri...\n"
                   "49110\tRicerca\\nRicerca\n"
                   "49121\tSostituisci\n");
        file.close();
        m_handle = std::make_unique<DResourceHandle>(m_dir.path());
        m_use = std::make_unique<DUseResource>(m_handle.get());
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DResourceHandle> m_handle;
    std::unique_ptr<DUseResource> m_use;
};

inline QAction* AddMenuItem(QMenu* menu, const QString& text, unsigned id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// Registers the test menus once.
inline void RegisterRibbonTestMenus()
{
    static const bool registered = [] {
        DMenu::RegisterMenu(RibbonTestMenu::Filters, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* filters = top->addMenu(QStringLiteral("Filtri"));
            AddMenuItem(filters, QStringLiteral("Mostra/Nascondi filtri..."), 31898);
            return top;
        });
        DMenu::RegisterMenu(RibbonTestMenu::Zoom, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* zoom = top->addMenu(QStringLiteral("Zoom"));
            AddMenuItem(zoom, QStringLiteral("&Zoom"), 6198);
            AddMenuItem(zoom, QStringLiteral("Una pagina"), 40013);
            zoom->addSeparator();
            AddMenuItem(zoom, QStringLiteral("Due pagine"), 40014);
            QMenu* more = zoom->addMenu(QStringLiteral("Altro"));
            AddMenuItem(more, QStringLiteral("Larghezza pagina"), 40015);
            AddMenuItem(more, QStringLiteral("Pagina intera"), 40018);
            return top;
        });
        DMenu::RegisterMenu(RibbonTestMenu::Search, [](QWidget* parent) {
            auto* top = new QMenu(parent);
            QMenu* search = top->addMenu(QStringLiteral("Ricerca"));
            AddMenuItem(search, QStringLiteral("Ricerca"), 49110);
            AddMenuItem(search, QStringLiteral("Sostituisci"), 49121);
            return top;
        });
        return true;
    }();
    (void)registered;
}

// The window a ribbon serves: it makes controls on request, takes commands and
// answers update requests as the test tells it, and records all of it.
class RibbonOwner : public QWidget
{
public:
    struct Command
    {
        unsigned id;
        qintptr tag;
        bool withControl;
    };

    std::function<bool(DCreateControlEvent*)> onCreate;
    std::function<bool(DCommandUpdateEvent*)> onUpdate;
    QList<unsigned> created;
    QList<Command> commands;
    QList<unsigned> updates;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == DCreateControlEvent::EventType()) {
            auto* request = static_cast<DCreateControlEvent*>(e);
            created << request->id;
            return onCreate ? onCreate(request) : false;
        }
        if (e->type() == DMenuCommandEvent::EventType()) {
            auto* command = static_cast<DMenuCommandEvent*>(e);
            DRibbonControl* control = command->GetControl();
            commands << Command {command->GetId(), control ? control->GetTag() : 0, !!control};
            return true;
        }
        if (e->type() == DCommandUpdateEvent::EventType()) {
            auto* update = static_cast<DCommandUpdateEvent*>(e);
            updates << update->GetId();
            return onUpdate ? onUpdate(update) : false;
        }
        return QWidget::event(e);
    }
};

// The commands of the controls of a list, in order; 0 for a control that
// begins a group is put before it.
inline QList<unsigned> Shape(const DRibbonControls* controls)
{
    QList<unsigned> ids;
    for (const DRibbonControl* control : controls->GetList()) {
        if (control->GetBeginGroup())
            ids << 0u;
        ids << control->GetID();
    }
    return ids;
}

// A control standing for a changing list: at each layout it replaces the
// entries it put after itself last time by `count` new ones.
class ListControl : public DRibbonControl
{
public:
    ListControl()
        : DRibbonControl(DControlButton, 11127)
    {
    }

    int count = 0;

    void OnCalcDynamicSize() override
    {
        DRibbonControls* bar = GetControls();
        while (DRibbonControl* next = bar->GetAt(GetIndex() + 1)) {
            if (!next->IsTemporary())
                break;
            bar->Remove(next);
        }
        SetVisible(count == 0);
        for (int i = 0; i < count; ++i) {
            DRibbonControl* entry = bar->Add(DControlButton, 11127,
                QStringLiteral("Sezione %1").arg(i + 1), GetIndex() + 1 + i, true);
            entry->SetTag(i + 1);
            entry->SetFlags(DControlFlagManualUpdate);
        }
    }
};
