// The windows that the general-data frames make by class name, and the
// data-source combo box of the command bars.

#include <praedia/DDatiDataView.h>
#include <praedia/DDatiUsedView.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DRibbonControl.h>

#include <QComboBox>
#include <QPointer>

namespace {

const DDockingPaneClassRegistrar<DDatiNameView> nameView("DDatiNameView");
const DDockingPaneClassRegistrar<DDatiDataView> dataView("DDatiDataView");
const DDockingPaneClassRegistrar<DDatiUsedView> usedView("DDatiUsedView");

// "Archivio" or "Lavoro": where the archive's general data come from.
class OrigineDatiControl : public DRibbonControl
{
public:
    OrigineDatiControl(DPraedia* praedia, unsigned id)
        : DRibbonControl(DControlCustom, id)
        , m_pPraedia(praedia)
    {
        SetStyle(1);
        SetWidth(150);
    }

    QWidget* CreateWidget(QWidget* parent) override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(PraediaLoadString(PraediaString::Archivio));
        combo->addItem(PraediaLoadString(PraediaString::Lavoro));
        combo->setMinimumWidth(GetWidth());
        combo->setCurrentIndex(m_pPraedia && m_pPraedia->IsDatiDaLavoro(0) ? 1 : 0);
        combo->setEnabled(m_pPraedia && m_pPraedia->OnUpdateOperation(2));
        QObject::connect(combo, &QComboBox::activated, combo, [this, combo](int index) {
            if (m_pPraedia)
                m_pPraedia->OnOperation(2, index + 1);
            // A refused or cancelled switch shows the source as it stands.
            combo->setCurrentIndex(m_pPraedia && m_pPraedia->IsDatiDaLavoro(0) ? 1 : 0);
        });
        return combo;
    }

private:
    DPraedia* m_pPraedia;
};

} // namespace

void DPraedia::CreateControlOrigineDati(DCreateControlEvent* create)
{
    if (create)
        create->control = new OrigineDatiControl(this, create->id);
}
