#pragma once

// The print of the general data: a two-column table of every item of the data
// tree in tree order, its full dotted name and its notes. CDatiPrint defines
// the layout; DDatiPrint fills it from the component's data tree when the
// printer processes it. The caller owns the document and keeps it as long as
// the printer holds it.

#include <praedia/praedia_export.h>

#include <folion/DPColumn.h>
#include <folion/DPColumnRtf.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

class DPraedia;

class PRAEDIA_EXPORT CDatiPrint : public Folion
{
public:
    CDatiPrint();
    ~CDatiPrint() override;

    void Define() override;

    class PRAEDIA_EXPORT Dati : public DPSection
    {
    public:
        Dati();
        ~Dati() override;

        class PRAEDIA_EXPORT Table : public DPRow
        {
        public:
            Table();
            ~Table() override;

            DPHeadFootText m_HeadNome;
            DPHeadFootText m_HeadPrescrizione;
            DPColumnText m_Nome;
            DPColumnRtf m_Prescrizione;
            DPHeadFoot m_Chiusura;
        };

        Table m_Table;
    };

    DPHeadFootRtf m_Head;
    DPHeadFootRtf m_Foot;
    Dati m_Dati;
};

class PRAEDIA_EXPORT DDatiPrint : public CDatiPrint
{
public:
    explicit DDatiPrint(DPraedia* praedia);
    // A document printed while the archive keeps a printer whose settings
    // changed marks the component's saved state modified, so that the settings
    // are stored with the archive.
    ~DDatiPrint() override;

    void OnProcessInit() override;
    void OnProcess() override;

    // The item whose subtree is printed; 0 prints the whole tree.
    long m_lStart = 0;

private:
    DPraedia* m_pPraedia;
};
