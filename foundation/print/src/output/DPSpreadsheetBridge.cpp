#include <folion/DPSpreadsheetBridge.h>

#include <kernix/DCodePage.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

struct DPSpreadsheetBridge::Functions
{
    int (*createNew)() = nullptr;
    int (*createNewWorkbook)(int) = nullptr;
    int (*save)(const char*) = nullptr;
    int (*setValue22)(int, const char*, const QVariant*, int, int, int, int, int, int, bool)
        = nullptr;
    int (*setText2)(int, const char*, const char*, int, int, int, int, int, int, bool) = nullptr;
    int (*open)(const char*) = nullptr;
    int (*worksheetCount)() = nullptr;
    int (*getWorksheetName)(int, QByteArray*) = nullptr;
    int (*getUsedRangeNumRows)(int) = nullptr;
    int (*getValue2Text)(int, int, int, QByteArray*, bool) = nullptr;

    bool Complete() const
    {
        return createNew && createNewWorkbook && save && setValue22 && setText2 && open
            && worksheetCount && getWorksheetName && getUsedRangeNumRows && getValue2Text;
    }
};

DPSpreadsheetBridge::DPSpreadsheetBridge(const QString& folder)
    : m_strFolder(folder)
    , m_functions(std::make_unique<Functions>())
{
}

DPSpreadsheetBridge::~DPSpreadsheetBridge()
{
    if (m_pModule)
        dlclose(m_pModule);
}

QString DPSpreadsheetBridge::LibraryFolder()
{
    // The print library's own file, wherever the program was started from.
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&BindSpreadsheetBridge), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

DPSpreadsheetBridge& DPSpreadsheetBridge::Process()
{
    static DPSpreadsheetBridge bridge(LibraryFolder());
    return bridge;
}

bool DPSpreadsheetBridge::Bind()
{
    if (!m_pModule && !m_bTried) {
        m_bTried = true;
        // Only a full path into the program's own folder: a bare name would let
        // the system take a library of that name from anywhere on its path.
        const QDir folder(m_strFolder);
        for (const char* name : {"libquarnet.so", "libquarnet.so.0"}) {
            if (m_strFolder.isEmpty() || !QDir::isAbsolutePath(m_strFolder))
                break;
            const QString path = folder.absoluteFilePath(QString::fromLatin1(name));
            if (m_strPath.isEmpty())
                m_strPath = path;
            if (!QFileInfo::exists(path))
                continue;
            m_pModule = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (m_pModule) {
                m_strPath = path;
                break;
            }
        }
        if (m_pModule) {
            const auto bind = [this](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                    dlsym(m_pModule, name));
            };
            Functions& f = *m_functions;
            bind(f.createNew, "XLSCreateNew");
            bind(f.createNewWorkbook, "XLSCreateNewWorkbook");
            bind(f.save, "XLSSave");
            bind(f.setValue22, "XLSSetValue22");
            bind(f.setText2, "XLSSetText2");
            bind(f.open, "XLSOpen");
            bind(f.worksheetCount, "XLSWorksheetCount");
            bind(f.getWorksheetName, "XLSGetWorksheetName");
            bind(f.getUsedRangeNumRows, "XLSGetUsedRangeNumRows");
            bind(f.getValue2Text, "XLSGetValue2Text");
        }
    }
    return m_pModule && m_functions->Complete();
}

namespace {

QByteArray Ansi(const QString& text)
{
    return DToAnsi(text);
}

} // namespace

int DPSpreadsheetBridge::XLSCreateNew()
{
    return Bind() ? m_functions->createNew() : 0;
}

int DPSpreadsheetBridge::XLSCreateNewWorkbook(int sheets)
{
    return Bind() ? m_functions->createNewWorkbook(sheets) : 0;
}

int DPSpreadsheetBridge::XLSSave(const QString& path)
{
    return Bind() ? m_functions->save(Ansi(path).constData()) : 0;
}

int DPSpreadsheetBridge::XLSSetValue22(int sheet, const QString& range, const QVariant& value,
    int width, int hAlign, int vAlign, int bold, int italic, int color, bool merge)
{
    return Bind() ? m_functions->setValue22(sheet, Ansi(range).constData(), &value, width, hAlign,
               vAlign, bold, italic, color, merge)
                  : 0;
}

int DPSpreadsheetBridge::XLSSetText2(int sheet, const QString& range, const QString& text,
    int width, int hAlign, int vAlign, int bold, int italic, int color, bool merge)
{
    return Bind() ? m_functions->setText2(sheet, Ansi(range).constData(), Ansi(text).constData(),
               width, hAlign, vAlign, bold, italic, color, merge)
                  : 0;
}

int DPSpreadsheetBridge::XLSOpen(const QString& path)
{
    return Bind() ? m_functions->open(Ansi(path).constData()) : 0;
}

int DPSpreadsheetBridge::XLSWorksheetCount()
{
    return Bind() ? m_functions->worksheetCount() : 0;
}

int DPSpreadsheetBridge::XLSGetWorksheetName(int index, QString& name)
{
    if (!Bind())
        return 0;
    QByteArray bytes;
    const int result = m_functions->getWorksheetName(index, &bytes);
    if (result)
        name = DFromAnsi(bytes);
    return result;
}

int DPSpreadsheetBridge::XLSGetUsedRangeNumRows(int sheet)
{
    return Bind() ? m_functions->getUsedRangeNumRows(sheet) : 0;
}

int DPSpreadsheetBridge::XLSGetValue2Text(int sheet, int row, int column, QString& text, bool base0)
{
    if (!Bind())
        return 0;
    QByteArray bytes;
    const int result = m_functions->getValue2Text(sheet, row, column, &bytes, base0);
    if (result)
        text = DFromAnsi(bytes);
    return result;
}

bool BindSpreadsheetBridge()
{
    return DPSpreadsheetBridge::Process().Bind();
}
