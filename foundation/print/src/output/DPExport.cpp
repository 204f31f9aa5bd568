// The exports that replay the recorded print: RTF (and the web page made from
// it) and the Excel workbook. They read the process file from its start through
// the pagination's record reader and let every object of the print write itself
// into the export's archive, once the pagination is over.

#include <folion/DAvedeer.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>
#include <folion/DPSpreadsheetBridge.h>
#include <folion/DPWaitPaginating.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DPath.h>
#include <kernix/DResourceLanguage.h>

#include <scriba/Scriba.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>

#include <optional>

#include "paginate/DPOutputGuards.h"
#include "paginate/DPProcessReader.h"
#include "paginate/DPaginateThread.h"

namespace {

// Asks for a file to save; empty when the user cancels. The chosen path's folder
// is created.
QString AskSaveFile(
    const QString& proposed, const QString& extension, unsigned filter, unsigned title)
{
    QFileDialog dialog(
        QApplication::activeWindow(), FolionLoadString(title), proposed, FolionLoadString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().constFirst();
    DPathCreate(file);
    return file;
}

} // namespace

QString DAvedeer::ProposeRtfFile(const QString& file, const QString& document)
{
    QString proposed = file;
    if (proposed.isEmpty()) {
        proposed = FolionOutput::MakeFileName(document);
        // A name of four characters or fewer is proposed as it is.
        if (proposed.size() > 4 && !proposed.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            proposed += QLatin1String(".rtf");
    }
    return proposed;
}

bool DAvedeer::WaitPaginated()
{
    if (m_state.load() != stateRunning)
        return true;
    DPWaitPaginating dialog;
    dialog.SetCancel([this] { m_bPrintCancel = true; });
    // Escape, Ctrl+Break and the program's end give up as "Annulla" does.
    DPCancelKeys keys([this] { m_bPrintCancel = true; });
    dialog.show();
    while (m_state.load() == stateRunning) {
        if (m_bPrintCancel.load() || m_bCancel.load())
            return false;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_pagesReady.wait_for(lock, std::chrono::milliseconds(20),
                [&] { return m_state.load() != stateRunning; });
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    if (m_thread)
        m_thread->Wait();
    return !m_bPrintCancel.load() && !m_bCancel.load();
}

bool DAvedeer::ReplayExport(DPRtfWriteArchive* rtf, DPExcelWriteArchive* excel)
{
    const QByteArray records = GetProcessData();
    const quint32 total = GetProcessRecords();
    QByteArray data = records;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DPProcessReader reader(*this);
    Folion* print = nullptr;
    DPSection* section = nullptr;
    DPRow* row = nullptr;
    // The row whose table head was written and whose foot is still to come.
    DPRow* pendingFoot = nullptr;
    bool started = false;
    bool headWritten = false;
    bool userHead = false;
    const auto closeFoot = [&] {
        if (!pendingFoot)
            return;
        if (rtf)
            pendingFoot->WriteRowUseRtfFoot(*rtf, section);
        else
            pendingFoot->WriteRowUseExcelFoot(*excel);
        pendingFoot = nullptr;
    };
    quint32 count = 0;
    int shown = -1;
    bool cancelled = false;
    while (!buffer.atEnd() && count < total) {
        DPProcessReader::Record_t record;
        reader.Read(ar, record);
        switch (record.kind) {
        case recordPrint:
            closeFoot();
            print = reader.GetPrint();
            // A document starts from scratch when it comes into use.
            if (record.printChanged)
                rtf ? print->OnRtfInit() : print->OnExcelInit();
            break;
        case recordSection:
            closeFoot();
            section = reader.GetSection();
            if (rtf)
                print->OnRtfSection(*rtf, section->GetId(), record.value);
            else
                print->OnExcelSection(*excel, section->GetId(), record.value);
            started = false;
            headWritten = false;
            userHead = false;
            break;
        case recordRowUse:
            closeFoot();
            row = reader.GetRow();
            headWritten = record.value == 0;
            userHead = false;
            break;
        case recordPage:
        case recordPageBlank:
            closeFoot();
            if (rtf)
                rtf->NewPage(record.kind == recordPageBlank ? 1 : 0);
            break;
        case recordHeadData:
        case recordFootData:
            DPReadHeadFootData(DPHeadFootDataList(row, record.kind == recordFootData), ar);
            break;
        case recordHeadAvede:
            headWritten = false;
            userHead = false;
            break;
        case recordHeadUser:
            headWritten = false;
            userHead = true;
            break;
        case recordPageNumber:
            closeFoot();
            if (rtf)
                rtf->NewPage(0);
            break;
        case recordRowBlank:
            row->ProcessRead(ar);
            rtf ? row->WriteRtf(*rtf) : row->WriteExcel(*excel);
            break;
        case recordRow: {
            if (!started) {
                rtf ? section->WriteRtf(*rtf) : section->WriteExcel(*excel);
                started = true;
            }
            if (!headWritten) {
                if (rtf)
                    userHead ? row->WriteUserRtfHead(*rtf, section)
                             : row->WriteRowUseRtfHead(*rtf, section);
                else
                    userHead ? row->WriteUserExcelHead(*excel) : row->WriteRowUseExcelHead(*excel);
                userHead = false;
                pendingFoot = row;
                headWritten = true;
            }
            const bool prints = DPProcessReader::CanPrintRow(row, record.columns);
            row->ProcessRead(ar);
            if (prints)
                rtf ? row->WriteRtf(*rtf) : row->WriteExcel(*excel);
            break;
        }
        default:
            break;
        }
        ++count;
        if (MsgCheckCancel()) {
            cancelled = true;
            break;
        }
        const int percent = total ? static_cast<int>((qint64(count) * 100 + total / 2) / total) : 0;
        if (percent > shown) {
            shown = percent;
            m_paneOutput.SetText(QStringLiteral("%1%").arg(percent));
        }
    }
    closeFoot();
    return !cancelled;
}

int DAvedeer::PrintRtf(QString& file)
{
    if (!CanPrint())
        return 0;
    const QString chosen
        = AskSaveFile(ProposeRtfFile(file, m_strDocument), QStringLiteral("rtf"), 15037, 15038);
    if (chosen.isEmpty())
        return 0;
    file = chosen;
    return PrintRtfInternal(file, nullptr);
}

int DAvedeer::PrintRtfInternal(const QString& file, DByteBuffer* buffer)
{
    DPOutputBusy busy(*this);
    // A cancel from before the export is not this export's, unless printing ends.
    m_bPrintCancel = m_bEndPending;
    DPDisableFrame disabled(MainFrame());
    if (!WaitPaginated())
        return 0;
    DPCancelKeys keys([this] { m_bPrintCancel = true; });
    m_paneOutput.Move(100);
    m_paneOutput.SetText(QStringLiteral("0%"));
    bool done = false;
    QString failure;
    try {
        // Written beside the file and moved into its place only when it is whole.
        const QString temporary = file.isEmpty() ? QString() : file + QStringLiteral(".part");
        DPRtfWriteArchive archive(this, temporary);
        for (const RtfFont_t& font : std::as_const(m_fontTable))
            archive.m_archive.GetFontTable(font.face);
        for (unsigned long color : std::as_const(m_colorTable))
            archive.m_archive.GetColorTable(DPColor(color));
        done = ReplayExport(&archive, nullptr);
        if (done) {
            if (!archive.Close()) {
                failure = FolionLoadString(15304).arg(file);
                done = false;
            } else if (buffer) {
                const QByteArray& rtfData = archive.GetData();
                buffer->SetData(rtfData.constData(), static_cast<unsigned>(rtfData.size()));
            } else if (!temporary.isEmpty()) {
                QFile::remove(file);
                if (!QFile::rename(temporary, file)) {
                    failure = FolionLoadString(15304).arg(file);
                    done = false;
                }
            }
        }
        if (!done && !temporary.isEmpty())
            QFile::remove(temporary);
    } catch (const DException& e) {
        failure = e.GetErrorMessage();
        done = false;
        if (!file.isEmpty())
            QFile::remove(file + QStringLiteral(".part"));
    }
    m_paneOutput.Move(0);
    m_paneOutput.SetText(QString());
    if (!failure.isEmpty())
        DResourceLanguage::MessageBoxA(failure, DMB::OK);
    return done ? 1 : 0;
}

void DAvedeer::PrintHtml()
{
    if (!CanPrint())
        return;
    const QString file
        = AskSaveFile(QStringLiteral("output.html"), QStringLiteral("html"), 15039, 15040);
    if (file.isEmpty())
        return;
    DByteBuffer buffer;
    if (PrintRtfInternal(QString(), &buffer) && !ScribaRtfToHTML(buffer, file))
        DResourceLanguage::MessageBoxA(FolionLoadString(15304).arg(file), DMB::OK);
}

int DAvedeer::PrintExcel()
{
    if (!CanPrint())
        return 0;
    DPOutputBusy busy(*this);
    m_bPrintCancel = m_bEndPending;
    DPDisableFrame disabled(MainFrame());
    if (!WaitPaginated())
        return 0;
    const QString file = AskSaveFile(FolionLoadString(15019), QStringLiteral("xlsx"), 15020, 15021);
    if (file.isEmpty())
        return 0;
    DPExcelWriteArchive archive(this, m_pBridge);
    if (!archive.Open(file)) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15022), DMB::OK | DMB::ICONERROR);
        return 0;
    }
    DPCancelKeys keys([this] { m_bPrintCancel = true; });
    m_paneOutput.Move(100);
    m_paneOutput.SetText(QStringLiteral("0%"));
    bool done = false;
    try {
        done = ReplayExport(nullptr, &archive);
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK);
    }
    m_paneOutput.Move(0);
    m_paneOutput.SetText(QString());
    // Nothing is saved after a cancel; a workbook that could not be saved fails.
    return done && archive.Close() ? 1 : 0;
}
