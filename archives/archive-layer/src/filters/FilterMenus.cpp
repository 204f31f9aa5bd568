#include "FilterInternal.h"

#include "ArchiviInternal.h"

#include <kernix/DMenu.h>

#include <QMenu>

namespace {

struct Entry
{
    unsigned id;
    const char* text;
};

// A top menu with one pop-up, as the menus of the suite come; id 0 is a
// separator, an entry whose id is 1 opens a sub-pop-up up to the next id 2.
QMenu* build(QWidget* parent, const char* title, std::initializer_list<Entry> entries)
{
    auto* top = new QMenu(parent);
    auto* popup = new QMenu(QString::fromUtf8(title), top);
    QMenu* current = popup;
    for (const Entry& e : entries) {
        if (e.id == 0)
            current->addSeparator();
        else if (e.id == 1)
            current = popup->addMenu(QString::fromUtf8(e.text));
        else if (e.id == 2)
            current = popup;
        else
            current->addAction(QString::fromUtf8(e.text))->setData(e.id);
    }
    top->addMenu(popup);
    return top;
}

QMenu* treeMenu(QWidget* parent)
{
    return build(parent, "Tree",
        {{1, "Inserisci"}, {49101, "Inserisci"}, {49103, "Inserisci successivamente"},
            {49102, "Inserisci a livello inferiore"}, {2, ""}, {49104, "Elimina"}, {1, "Sposta"},
            {49105, "Diminuisci livello"}, {49100, "Aumenta livello"}, {49107, "Sposta sopra"},
            {49106, "Sposta sotto"}, {2, ""}, {0, ""}, {57634, "Copia"}, {57637, "Incolla"},
            {0, ""}, {49114, "Espandi"}, {49113, "Espandi tutti"}, {49116, "Collassa"},
            {49115, "Collassa tutti"}, {0, ""}, {49131, "Cestino..."}, {49134, "Ricodifica..."},
            {49245, "C&arattere e paragrafo completo..."},
            {49140, "Crea/rimuovi descrizioni brevi..."}, {0, ""}, {49137, "Proprietà..."}});
}

} // namespace

void archivi_filters::RegisterMenus()
{
    static const bool registered = [] {
        DMenu::RegisterMenu(9020, [](QWidget* parent) {
            return build(parent, "Filtri", {{31898, "Mostra/Nascondi filtri..."}});
        });
        DMenu::RegisterMenu(32118, treeMenu);
        DMenu::RegisterMenu(32114, treeMenu);
        DMenu::RegisterMenu(32119, [](QWidget* parent) {
            return build(parent, "Tree",
                {{1, "Inserisci"}, {49101, "Inserisci"}, {49103, "Inserisci successivamente"},
                    {2, ""}, {49104, "Elimina"}, {1, "Sposta"}, {49107, "Sposta sopra"},
                    {49106, "Sposta sotto"}, {2, ""}, {0, ""}, {57634, "Copia"}, {57637, "Incolla"},
                    {0, ""}, {49131, "Cestino..."}, {49245, "C&arattere e paragrafo completo..."},
                    {0, ""}, {49137, "Proprietà..."}});
        });
        DMenu::RegisterMenu(8023, [](QWidget* parent) {
            return build(parent, "Evidenziatori", {{32783, "Evidenziatori..."}});
        });
        return true;
    }();
    (void)registered;
}

void archivi_filters::Report(const DException& e)
{
    archivi_internal::Report(e);
}
