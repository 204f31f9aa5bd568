// The options sheet of the program.

#include "app/COption.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/CSuiteSettings.h"
#include "app/SuiteResources.h"
#include "mainframe/CMainFrame.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneSection.h>

#include <kernix/DCompressFile.h>
#include <kernix/DEdit.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DUnitSelectPage.h>
#include <kernix/Kernix.h>

#include <lattix/LattixCore.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaCore.h>
#include <scriba/ScribaSpell.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QComboBox* list(QWidget* parent, const QStringList& items, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

} // namespace

// ---- "Visualizza" ----

COptionView::COptionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("COptionView"));
    setWindowTitle(SuiteLoadString(15100));
    auto* form = new QFormLayout;
    m_pStart = new QComboBox(this);
    m_pStart->setObjectName(QStringLiteral("Combo11018"));
    const unsigned starts[][2]
        = {{15074, 0}, {15075, 1}, {15076, 2}, {15077, 4}, {15078, 5}, {15079, 6}};
    for (const auto& start : starts)
        m_pStart->addItem(SuiteLoadString(start[0]), int(start[1]));
    form->addRow(SuiteLoadString(15102), m_pStart);
    m_pThemeStyle = list(this,
        {QStringLiteral("Office 2007 Blu"), QStringLiteral("Office 2007 Argento"),
            QStringLiteral("Office 2007 Nero"), QStringLiteral("Office 2007 Acqua"),
            QStringLiteral("Windos 7"), QStringLiteral("Office 2010 Blu"),
            QStringLiteral("Office 2010 Argento"), QStringLiteral("Office 2010 Nero"),
            QStringLiteral(" Sistema")},
        "Combo11030");
    form->addRow(SuiteLoadString(15104), m_pThemeStyle);
    QStringList themes;
    for (int i = 0; i < 18; ++i)
        themes << DockingPaneThemeName(i);
    m_pDockingPaneTheme = list(this, themes, "Combo11043");
    form->addRow(SuiteLoadString(15105), m_pDockingPaneTheme);
    m_pSectionStyle = list(this, {SuiteLoadString(15127), SuiteLoadString(15128)}, "Combo11047");
    form->addRow(SuiteLoadString(15111), m_pSectionStyle);
    QStringList languages;
    for (int i = 0; i < LanguageCount(); ++i)
        languages << LanguageName(i);
    m_pLanguage = list(this, languages, "Combo1014");
    form->addRow(SuiteLoadString(15108), m_pLanguage);
    m_cbZoom = list(this,
        {QStringLiteral("500%"), QStringLiteral("200%"), QStringLiteral("150%"),
            QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
            QStringLiteral("25%")},
        "Combo1008");
    m_cbZoom->setEditable(true);
    form->addRow(SuiteLoadString(15110), m_cbZoom);

    m_pMDITabbed = new QCheckBox(SuiteLoadString(15103), this);
    m_pMDITabbed->setObjectName(QStringLiteral("Check11016"));
    m_pLockPanes = new QCheckBox(SuiteLoadString(15106), this);
    m_pLockPanes->setObjectName(QStringLiteral("Check11044"));
    m_pSectionDragDrop = new QCheckBox(
        SuiteLoadString(15107).replace(QLatin1String("&&"), QLatin1String("&")), this);
    m_pSectionDragDrop->setObjectName(QStringLiteral("Check1005"));
    m_pStatusBar = new QCheckBox(SuiteLoadString(15109), this);
    m_pStatusBar->setObjectName(QStringLiteral("Check1006"));

    auto* reset = new QGroupBox(SuiteLoadString(15112), this);
    auto* resetRow = new QHBoxLayout(reset);
    auto* panes = new QPushButton(SuiteLoadString(15113), reset);
    auto* bars = new QPushButton(SuiteLoadString(15114), reset);
    auto* grids = new QPushButton(SuiteLoadString(15115), reset);
    resetRow->addWidget(panes);
    resetRow->addWidget(bars);
    resetRow->addWidget(grids);
    connect(panes, &QPushButton::clicked, this, [this] { OnReset(15069, 15068, 2); });
    connect(bars, &QPushButton::clicked, this, [this] { OnReset(15071, 15070, 1); });
    connect(grids, &QPushButton::clicked, this, [this] { OnReset(15073, 15072, 4); });
    auto* customize = new QPushButton(SuiteLoadString(15116), this);
    customize->setObjectName(QStringLiteral("Button1003"));
    connect(customize, &QPushButton::clicked, this, &COptionView::customizeRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pMDITabbed);
    layout->addWidget(m_pLockPanes);
    layout->addWidget(m_pSectionDragDrop);
    layout->addWidget(m_pStatusBar);
    layout->addWidget(reset);
    layout->addWidget(customize, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

COptionView::~COptionView() = default;

int COptionView::ParseZoom(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    while (*p == ' ' || *p == '\t')
        ++p;
    if (!*p)
        return -1;
    char* end = nullptr;
    const double value = std::strtod(p, &end);
    if (end == p)
        return -2;
    p = end;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '%')
        ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p)
        return -2;
    if (value < 0)
        return 0;
    return int(value);
}

int COptionView::GetZoom() const
{
    return ParseZoom(m_cbZoom->currentText());
}

bool COptionView::UpdateData(bool save)
{
    if (!save) {
        m_pStart->setCurrentIndex(m_pStart->findData(m_nStart));
        m_pMDITabbed->setChecked(m_bMDITabbed);
        m_pThemeStyle->setCurrentIndex(m_nThemeStyle);
        m_pDockingPaneTheme->setCurrentIndex(m_nDockingPaneTheme);
        m_pLockPanes->setChecked(m_bLockPanes);
        m_pSectionDragDrop->setChecked(m_bSectionDragDrop);
        m_pLanguage->setCurrentIndex(m_nLanguage);
        m_pStatusBar->setChecked(m_bStatusBar);
        m_cbZoom->setEditText(QStringLiteral("%1%").arg(m_nZoom));
        m_pSectionStyle->setCurrentIndex(m_nSectionStyle);
        return true;
    }
    const int zoom = GetZoom();
    if (zoom == -2) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15064), DMB::OK | DMB::ICONINFORMATION);
        m_cbZoom->setFocus();
        return false;
    }
    if (zoom != -1 && (zoom < 20 || zoom > 500)) {
        DResourceLanguage::MessageBoxA(SuiteLoadString(15065), DMB::OK);
        m_cbZoom->setFocus();
        return false;
    }
    m_nZoom = zoom == -1 ? 100 : zoom;
    m_nStart = m_pStart->currentIndex() < 0 ? -1 : m_pStart->currentData().toInt();
    m_bMDITabbed = m_pMDITabbed->isChecked();
    m_nThemeStyle = m_pThemeStyle->currentIndex();
    m_nDockingPaneTheme = m_pDockingPaneTheme->currentIndex();
    m_bLockPanes = m_pLockPanes->isChecked();
    m_bSectionDragDrop = m_pSectionDragDrop->isChecked();
    m_nLanguage = m_pLanguage->currentIndex();
    m_bStatusBar = m_pStatusBar->isChecked();
    m_nSectionStyle = m_pSectionStyle->currentIndex();
    return true;
}

void COptionView::OnReset(unsigned caption, unsigned question, unsigned flags)
{
    QString text = SuiteLoadString(question);
    if (DResourceLanguage::MessageBoxA(text, DMB::YESNO | DMB::ICONQUESTION) != DID::YES)
        return;
    (void)caption;
    ResetStates(flags);
}

void COptionView::ResetStates(unsigned flags)
{
    QSettings settings;
    const QString language = DResourceLanguage::GetLanguage(true);
    bool failed = false;
    if (flags & 4) {
        for (const QString& group :
            QStringList {QStringLiteral("GridStates"), QStringLiteral("GridStateVersions"),
                QString::fromLatin1(LattixCore::s_lpszStateSection) + language,
                QStringLiteral("GridThemeView") + language,
                QStringLiteral("GridThemeDialog") + language})
            settings.remove(group);
    }
    if (flags & 2) {
        // The saved arrangements of panes: every group holding a layout.
        bool removed = false;
        for (const QString& group : settings.childGroups()) {
            settings.beginGroup(group);
            const bool layout = settings.contains(QStringLiteral("Layout"));
            settings.endGroup();
            if (layout) {
                settings.remove(group);
                removed = true;
            }
        }
        if (removed)
            settings.remove(QStringLiteral("LayoutVersions") + language);
    }
    if (flags & 3) {
        for (const QString& group : settings.childGroups()) {
            if (((flags & 1) && group.startsWith(QLatin1String("CommandBar")))
                || ((flags & 2) && group.startsWith(QLatin1String("TabPanesView")))) {
                settings.remove(group);
                settings.sync();
                if (settings.childGroups().contains(group))
                    failed = true;
            }
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            failed = true;
        if (failed)
            DResourceLanguage::MessageBoxA(SuiteLoadString(15066), DMB::OK | DMB::ICONINFORMATION);
    }
}

// ---- "Generale" ----

COptionGeneral::COptionGeneral(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("COptionGeneral"));
    setWindowTitle(SuiteLoadString(15101));
    m_pWizard = new QCheckBox(SuiteLoadString(15117), this);
    m_pInputCode = new QCheckBox(SuiteLoadString(15118), this);
    m_pModifyStruct = new QCheckBox(SuiteLoadString(15119), this);
    m_pNumCharBreve = new QSpinBox(this);
    m_pNumCharBreve->setObjectName(QStringLiteral("Edit1007"));
    m_pNumCharBreve->setRange(1, 2147483647);
    auto* font = new QPushButton(SuiteLoadString(15121), this);
    connect(font, &QPushButton::clicked, this, &COptionGeneral::defaultFontRequested);
    auto* form = new QFormLayout;
    form->addRow(SuiteLoadString(15120), m_pNumCharBreve);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pWizard);
    layout->addWidget(m_pInputCode);
    layout->addWidget(m_pModifyStruct);
    layout->addLayout(form);
    layout->addWidget(font, 0, Qt::AlignLeft);
    layout->addStretch(1);
}

COptionGeneral::~COptionGeneral() = default;

bool COptionGeneral::UpdateData(bool save)
{
    if (!save) {
        m_pWizard->setChecked(m_bWizard);
        m_pInputCode->setChecked(m_bInputCode);
        m_pModifyStruct->setChecked(m_bModifyStruct);
        m_pNumCharBreve->setValue(m_nNumCharBreve);
        return true;
    }
    m_bWizard = m_pWizard->isChecked();
    m_bInputCode = m_pInputCode->isChecked();
    m_bModifyStruct = m_pModifyStruct->isChecked();
    m_nNumCharBreve = m_pNumCharBreve->value();
    return true;
}

// ---- the sheet ----

COption::COption(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("COption"));
    setWindowTitle(SuiteLoadString(15008));
    m_pSheet = new QTabWidget(this);
    m_pView = new COptionView;
    m_pGeneral = new COptionGeneral;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COption::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COption::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pSheet);
    layout->addWidget(buttons);
    // The pages in their order: the archive library's folders, the program's
    // two, the data banks, units, compression, spelling, connection, advanced.
    DArchiviOptionDirectory(m_pSheet);
    m_pSheet->addTab(m_pView, m_pView->windowTitle());
    m_pSheet->addTab(m_pGeneral, m_pGeneral->windowTitle());
    DArchiviOptionBancheDati(m_pSheet);
    DUnitSelect(m_pSheet);
    DCompressSelect(m_pSheet);
    ScribaSpellOption(m_pSheet);
    DArchiviOptionConnection(m_pSheet);
    DArchiviOptionAdvanced(m_pSheet);
    m_pSheet->setCurrentWidget(m_pView);
    connect(m_pView, &COptionView::customizeRequested, this, [this] {
        m_nPostCommand = 35001;
        QDialog::accept();
    });
    connect(m_pGeneral, &COptionGeneral::defaultFontRequested, this, [this] {
        m_nPostCommand = 11027;
        QDialog::accept();
    });
}

COption::~COption() = default;

void COption::Load(CMainFrame* frame)
{
    m_pView->m_nStart = ReadStartAction();
    m_pView->m_nThemeStyle = ReadThemeStyle();
    m_pView->m_nDockingPaneTheme = ReadDockingPaneThemeStyle();
    m_pView->m_nSectionStyle = ReadSectionStyle();
    m_pView->m_bSectionDragDrop = DDockingPaneSectionFactory::IsSectionDragDrop();
    m_pView->m_nLanguage = LanguageIndex(ReadLanguage());
    m_pView->m_bMDITabbed = ReadMDITabbed() != 0;
    m_bMDITabbedBefore = m_pView->m_bMDITabbed;
    m_pView->m_bLockPanes = SplitterGetLock() != 0;
    m_pView->m_bStatusBar = frame ? frame->IsStatusBarShown() : true;
    m_pView->m_nZoom = ScribaCore::GetDefaultZoom();
    m_pView->UpdateData(false);
    m_pGeneral->m_bWizard = WizardGetState() != 0;
    m_pGeneral->m_bInputCode = InputCodeGetState() != 0;
    m_pGeneral->m_bModifyStruct = ModifyStructGetState() != 0;
    m_pGeneral->m_nNumCharBreve = NumCharBreveGetState();
    m_pGeneral->UpdateData(false);
}

void COption::accept()
{
    if (!m_pView->UpdateData(true)) {
        m_pSheet->setCurrentWidget(m_pView);
        return;
    }
    m_pGeneral->UpdateData(true);
    for (int i = 0; i < m_pSheet->count(); ++i)
        if (auto* page = qobject_cast<COptionPage*>(m_pSheet->widget(i)))
            if (!page->OnValidate()) {
                m_pSheet->setCurrentIndex(i);
                return;
            }
    for (int i = 0; i < m_pSheet->count(); ++i) {
        if (auto* page = qobject_cast<COptionPage*>(m_pSheet->widget(i)))
            page->OnOK();
        else if (auto* compress = dynamic_cast<DCompressLevel*>(m_pSheet->widget(i)))
            compress->OnOK();
    }
    QDialog::accept();
}

void COption::Apply(CMainFrame* frame)
{
    COptionView* v = m_pView;
    SplitterSetLock(v->m_bLockPanes ? 1 : 0);
    DDockingPaneSectionFactory::SetStyle(v->m_nSectionStyle);
    DDockingPaneSectionFactory::SetSectionDragDrop(v->m_bSectionDragDrop);
    if (v->m_nLanguage >= 0)
        WriteLanguage(LanguageCode(v->m_nLanguage));
    if (frame)
        frame->update();
    WriteThemeStyle(v->m_nThemeStyle);
    WriteDockingPaneThemeStyle(v->m_nDockingPaneTheme);
    WriteSectionStyle(v->m_nSectionStyle);
    WriteStartAction(v->m_nStart);
    WriteMDITabbed(v->m_bMDITabbed ? 1 : 0);
    if (frame && v->m_bMDITabbed != m_bMDITabbedBefore)
        DSendRegisteredMessage(frame, SuiteMessage::MDITabbed(), v->m_bMDITabbed ? 1 : 0, 0);
    WizardSetState(m_pGeneral->m_bWizard ? 1 : 0);
    InputCodeSetState(m_pGeneral->m_bInputCode ? 1 : 0);
    ModifyStructSetState(m_pGeneral->m_bModifyStruct ? 1 : 0);
    NumCharBreveSetState(m_pGeneral->m_nNumCharBreve);
    if (frame)
        frame->ShowStatusBar(v->m_bStatusBar);
    ScribaCore::SetDefaultZoom(v->m_nZoom);
    if (frame)
        frame->ApplyTheme(v->m_nThemeStyle);
}

int COption::Run(CMainFrame* frame)
{
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    COption sheet(frame);
    sheet.Load(frame);
    const int result = sheet.exec();
    if (result == QDialog::Accepted) {
        sheet.Apply(frame);
        if (sheet.m_nPostCommand && frame)
            QCoreApplication::postEvent(frame, new DMenuCommandEvent(sheet.m_nPostCommand));
    }
    return result;
}
