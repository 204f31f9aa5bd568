#include <archivi/DBreve.h>

#include <archivi/Archivi.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

QString text(unsigned id)
{
    return ArchiviLoadString(id);
}

// A place in a document: a paragraph and an offset in it.
struct Place
{
    int paragraph = 0;
    int offset = 0;
    bool operator<(const Place& other) const
    {
        return paragraph != other.paragraph ? paragraph < other.paragraph : offset < other.offset;
    }
};

// The text of a paragraph; a table row counts as no text.
QString paragraphText(ScribaDocument& document, int index)
{
    ScribaParagraph* paragraph = document.GetListParagraph().GetParagraph(index);
    return paragraph && !paragraph->IsRow() ? paragraph->GetTextString() : QString();
}

bool isMarker(const QString& form)
{
    return form == QLatin1String("breve") || form == QLatin1String("finebreve")
        || form == QLatin1String("riassunto") || form == QLatin1String("fineriassunto");
}

// Puts a text into a paragraph at an offset; a table row in the first place
// gets a paragraph of text before it.
void insertAt(ScribaDocument& document, const Place& place, const QString& marker)
{
    ScribaListParagraph& list = document.GetListParagraph();
    ScribaParagraph* paragraph = list.GetParagraph(place.paragraph);
    if (!paragraph)
        return;
    if (paragraph->IsRow()) {
        paragraph = list.GetParagraph(list.InsertParagraph(place.paragraph));
        if (!paragraph)
            return;
    }
    paragraph->ReplaceTextA(place.offset, 0, marker);
}

struct Section
{
    QString name;
    std::unique_ptr<ScribaDocument> document;
};

} // namespace

// ---- pages ----

DBreveType::DBreveType(DBreve* sheet)
    : m_pSheet(sheet)
{
    setTitle(text(15730));
    auto* layout = new QHBoxLayout(this);
    auto* operation = new QGroupBox(text(15732), this);
    auto* operationLayout = new QVBoxLayout(operation);
    m_pCrea = new QRadioButton(text(15733), operation);
    m_pRimuovi = new QRadioButton(text(15734), operation);
    operationLayout->addWidget(m_pCrea);
    operationLayout->addWidget(m_pRimuovi);
    auto* kind = new QGroupBox(text(15735), this);
    auto* kindLayout = new QVBoxLayout(kind);
    m_pBreve = new QRadioButton(text(15736), kind);
    m_pRiassunto = new QRadioButton(text(15737), kind);
    kindLayout->addWidget(m_pBreve);
    kindLayout->addWidget(m_pRiassunto);
    layout->addWidget(operation);
    layout->addWidget(kind);
}

void DBreveType::initializePage()
{
    (m_pSheet->m_nOperation ? m_pRimuovi : m_pCrea)->setChecked(true);
    (m_pSheet->m_nKind ? m_pRiassunto : m_pBreve)->setChecked(true);
}

bool DBreveType::validatePage()
{
    m_pSheet->m_nOperation = m_pRimuovi->isChecked() ? 1 : 0;
    m_pSheet->m_nKind = m_pRiassunto->isChecked() ? 1 : 0;
    return true;
}

DBreveElement::DBreveElement(DBreve* sheet)
    : m_pSheet(sheet)
{
    setTitle(text(15731));
    auto* layout = new QVBoxLayout(this);
    m_pTutti = new QRadioButton(text(15738), this);
    m_pSelezionati = new QRadioButton(text(15739), this);
    layout->addWidget(m_pTutti);
    layout->addWidget(m_pSelezionati);
    layout->addStretch(1);
}

void DBreveElement::initializePage()
{
    if (m_pSheet->IsElementSelected()) {
        m_pSelezionati->setEnabled(true);
        m_pSelezionati->setChecked(true);
    } else {
        m_pSelezionati->setEnabled(false);
        m_pTutti->setChecked(true);
    }
}

bool DBreveElement::validatePage()
{
    m_pSheet->m_nRecords = m_pSelezionati->isChecked() ? 1 : 0;
    return true;
}

int DBreveElement::nextId() const
{
    // Removing needs no rule.
    return m_pSheet->m_pPageType->m_pRimuovi->isChecked() ? -1 : int(DBreve::pageRule);
}

DBreveRule::DBreveRule(DBreve* sheet)
    : m_pSheet(sheet)
{
    setTitle(text(15731));
    auto* layout = new QVBoxLayout(this);
    auto* numero = new QHBoxLayout;
    m_pNumero = new QCheckBox(text(15740), this);
    m_pCaratteri = new QSpinBox(this);
    m_pCaratteri->setRange(1, 100000);
    numero->addWidget(m_pNumero);
    numero->addWidget(m_pCaratteri);
    layout->addLayout(numero);
    m_pPrimoParagrafo = new QCheckBox(text(15741), this);
    m_pFinoAlPunto = new QCheckBox(text(15742), this);
    layout->addWidget(m_pPrimoParagrafo);
    layout->addWidget(m_pFinoAlPunto);
    layout->addStretch(1);
}

void DBreveRule::initializePage()
{
    m_pNumero->setChecked(m_pSheet->m_bNumero);
    m_pCaratteri->setValue(m_pSheet->m_nNumero);
    m_pPrimoParagrafo->setChecked(m_pSheet->m_bPrimoParagrafo);
    m_pFinoAlPunto->setChecked(m_pSheet->m_bFinoAlPunto);
}

bool DBreveRule::validatePage()
{
    if (!m_pNumero->isChecked() && !m_pPrimoParagrafo->isChecked()
        && !m_pFinoAlPunto->isChecked()) {
        DResourceLanguage::MessageBoxA(text(15283), DMB::OK);
        return false;
    }
    m_pSheet->m_bNumero = m_pNumero->isChecked() ? 1 : 0;
    m_pSheet->m_nNumero = m_pCaratteri->value();
    m_pSheet->m_bPrimoParagrafo = m_pPrimoParagrafo->isChecked() ? 1 : 0;
    m_pSheet->m_bFinoAlPunto = m_pFinoAlPunto->isChecked() ? 1 : 0;
    return true;
}

// ---- the wizard ----

DBreve::DBreve(QWidget* parent, unsigned firstPage)
    : QWizard(parent)
    , m_pPageType(new DBreveType(this))
    , m_pPageElement(new DBreveElement(this))
    , m_pPageRule(new DBreveRule(this))
{
    setObjectName(QStringLiteral("DBreve"));
    setOption(QWizard::HaveFinishButtonOnEarlyPages);
    setOption(QWizard::NoBackButtonOnStartPage);
    DResourceLanguage::InitPropertySheet(this);
    setPage(pageType, m_pPageType);
    setPage(pageElement, m_pPageElement);
    setPage(pageRule, m_pPageRule);
    setStartId(firstPage <= pageRule ? int(firstPage) : int(pageType));
}

DBreve::~DBreve() = default;

int DBreve::IsElementSelected()
{
    return 0;
}

void DBreve::LoopSelected(DProgress&)
{
}

void DBreve::LoopAll(DProgress&)
{
}

QString DBreve::GetStartName() const
{
    return m_nKind ? QStringLiteral("Riassunto") : QStringLiteral("Breve");
}

QString DBreve::GetEndName() const
{
    return m_nKind ? QStringLiteral("Fine Riassunto") : QStringLiteral("Fine Breve");
}

void DBreve::accept()
{
    DProgress progress(this);
    progress.SetStep(1);
    progress.SetTitle(text(m_nOperation ? 15734 : 15733) + text(15743)
        + text(m_nKind ? 15745 : 15744) + QStringLiteral("..."));
    if (m_nRecords == 1)
        LoopSelected(progress);
    else
        LoopAll(progress);
    QWizard::accept();
}

int DBreve::DestroyBreve(ScribaDocument& document, const QString& startName, const QString& endName)
{
    const QString start = KeyTextTransform(startName);
    const QString end = KeyTextTransform(endName);
    int removed = 0;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(u'{', u'}', key)) {
        const QString form = KeyTextTransform(key.GetText());
        if (form == start || form == end) {
            document.ReplaceKey(key, nullptr);
            removed = 1;
        } else {
            key.Skip();
        }
    }
    return removed;
}

int DBreve::CreateBreve(
    ScribaDocument& document, const QString& startName, const QString& endName, int summary)
{
    if (document.IsEmpty())
        return 0;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(u'{', u'}', key)) {
        if (isMarker(KeyTextTransform(key.GetText())))
            return 0;
        key.Skip();
    }
    const int count = document.GetListParagraph().GetCount();
    Place end;
    end.paragraph = m_bPrimoParagrafo ? 0 : count - 1;
    end.offset = int(paragraphText(document, end.paragraph).size());

    if (m_bNumero) {
        int remaining = std::max(1, m_nNumero);
        for (int p = 0; p <= end.paragraph; ++p) {
            const QString line = paragraphText(document, p);
            if (remaining > line.size()) {
                remaining -= int(line.size());
                continue;
            }
            // Right after the N-th character: back to the last blank at or
            // before it, else on to the next blank, else the paragraph's end.
            const int at = remaining;
            // The end of the paragraph is a word's end too.
            int blank = at == line.size() ? at : -1;
            for (int i = at - 1 + (blank < 0 ? 1 : 0); blank < 0 && i >= 0; --i)
                if (line[i] == u' ') {
                    blank = i;
                    break;
                }
            if (blank < 0) {
                blank = int(line.indexOf(u' ', at));
                if (blank < 0)
                    blank = int(line.size());
            }
            const Place candidate {p, blank};
            if (candidate < end)
                end = candidate;
            break;
        }
    }
    if (m_bFinoAlPunto) {
        for (int p = 0; p <= end.paragraph; ++p) {
            const int stop = int(paragraphText(document, p).indexOf(u'.'));
            if (stop < 0)
                continue;
            const Place candidate {p, stop + 1};
            if (candidate < end)
                end = candidate;
            break;
        }
    }
    if (summary) {
        const QString line = paragraphText(document, end.paragraph);
        while (end.offset < line.size() && line[end.offset] == u' ')
            ++end.offset;
    }
    insertAt(document, end, u'{' + endName + u'}');
    insertAt(document, Place {0, 0}, u'{' + startName + u'}');
    return 1;
}

int DBreve::DoBreve(DByteBuffer& rich)
{
    ScribaDocument document;
    if (!document.Load(rich))
        return 0;

    // The language sections move out of the text, each with its language.
    std::vector<Section> sections;
    for (bool again = true; again;) {
        again = false;
        ScribaKey key;
        key.Reset();
        bool open = false;
        ScribaKey opening;
        QString language;
        while (document.FindKey(u'{', u'}', key)) {
            const QString form = KeyTextTransform(key.GetText());
            if (!open && form.startsWith(QLatin1String("lingua:"))) {
                // The opening key goes only with its closing one: a section that
                // is never closed leaves its marker in the text.
                open = true;
                opening = key;
                language = form.mid(7);
            } else if (open && form == QLatin1String("finelingua")) {
                ScribaKey closing = key;
                document.ReplaceKey(closing, nullptr);
                auto part = std::make_unique<ScribaDocument>();
                document.Extract(opening, closing, *part);
                document.ReplaceKey(opening, nullptr);
                if (!part->IsEmpty())
                    sections.push_back({language, std::move(part)});
                again = true;
                break;
            }
            key.Skip();
        }
    }

    const QString start = GetStartName();
    const QString end = GetEndName();
    auto apply = [&](ScribaDocument& part) {
        return m_nOperation ? DestroyBreve(part, start, end)
                            : CreateBreve(part, start, end, m_nKind == 1);
    };
    int changed = 0;
    if (sections.empty()) {
        changed = apply(document);
    } else {
        if (!document.IsEmpty()) {
            auto rest = std::make_unique<ScribaDocument>();
            rest->Move(document);
            sections.insert(
                sections.begin(), Section {QStringLiteral("standard"), std::move(rest)});
        }
        for (Section& section : sections) {
            changed |= apply(*section.document);
            if (section.name == QLatin1String("standard"))
                continue;
            insertAt(
                *section.document, Place {0, 0}, QStringLiteral("{lingua:") + section.name + u'}');
            section.document->Add(QStringLiteral("{fine lingua}"));
        }
        document.Empty();
        for (const Section& section : sections)
            document.AddDocument(*section.document);
    }
    if (changed)
        document.Save(rich);
    return changed;
}
