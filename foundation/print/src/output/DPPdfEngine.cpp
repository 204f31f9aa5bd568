// The pointer holders of the PDF library as its current version has them.
#define POINTERHOLDER_TRANSITION 4

#include "output/DPPdfEngine.h"
#include "output/DPPlayPage.h"

#include <folion/DPPage.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>
#include <QtEndian>

#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DPPdfEngine {

namespace {

struct Engine
{
    long pdfKind = 0;
    int fontOption = 0;
    int protection = 0;
    std::string user;
    std::string owner;
    QString title;
    QString product;
    ErrorCallback callback = nullptr;
    QString file;
    QByteArray data;
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    bool failed = false;
    bool first = true;

    ~Engine()
    {
        if (painter.isActive())
            painter.end();
        Wipe();
    }
    // Passwords live only as long as the document.
    void Wipe()
    {
        std::fill(user.begin(), user.end(), '\0');
        std::fill(owner.begin(), owner.end(), '\0');
        user.clear();
        owner.clear();
    }
    void Error(const char* text)
    {
        if (callback)
            callback(0, 1, text, 0);
    }
};

struct Engines
{
    std::mutex lock;
    std::map<long, std::unique_ptr<Engine>> engines;
    long next = 1;
    // The PDF kind set before the engine exists.
    long pendingKind = 0;
    std::vector<ErrorCallback> callbacks;
};

Engines& TheEngines()
{
    static Engines engines;
    return engines;
}

Engine* Find(long handle)
{
    Engines& all = TheEngines();
    std::lock_guard<std::mutex> guard(all.lock);
    const auto found = all.engines.find(handle);
    return found == all.engines.end() ? nullptr : found->second.get();
}

qint32 Number(const char* record, int offset)
{
    return qFromLittleEndian<qint32>(record + offset);
}

QByteArray Field(const char* record, int offset, int size)
{
    return QByteArray(record + offset, static_cast<int>(qstrnlen(record + offset, size)));
}

} // namespace

long RegisterCallback(ErrorCallback callback)
{
    Engines& all = TheEngines();
    std::lock_guard<std::mutex> guard(all.lock);
    for (size_t i = 0; i < all.callbacks.size(); ++i)
        if (all.callbacks[i] == callback)
            return static_cast<long>(i) + 1;
    all.callbacks.push_back(callback);
    return static_cast<long>(all.callbacks.size());
}

long WPDF_SetIProp(long engine, long property, long value)
{
    if (property != propertyPdfKind)
        return 0;
    if (engine == 0) {
        Engines& all = TheEngines();
        std::lock_guard<std::mutex> guard(all.lock);
        all.pendingKind = value;
        return 1;
    }
    Engine* found = Find(engine);
    if (!found)
        return 0;
    found->pdfKind = value;
    return 1;
}

long WPDF_InitializeEx(const void* info)
{
    const auto* record = static_cast<const char*>(info);
    if (!record || Number(record, offsetSize) != recordSize)
        return 0;
    auto engine = std::make_unique<Engine>();
    Engines& all = TheEngines();
    {
        std::lock_guard<std::mutex> guard(all.lock);
        engine->pdfKind = all.pendingKind;
        all.pendingKind = 0;
        const qint32 callback = Number(record, offsetCallback);
        if (callback > 0 && callback <= static_cast<qint32>(all.callbacks.size()))
            engine->callback = all.callbacks[callback - 1];
    }
    engine->fontOption = Number(record, offsetFontOption);
    engine->protection = Number(record, offsetProtection);
    if (engine->protection & protect) {
        engine->user = Field(record, offsetUserPassword, passwordSize).toStdString();
        engine->owner = Field(record, offsetOwnerPassword, passwordSize).toStdString();
    }
    engine->product = QString::fromLatin1(Field(record, offsetProduct, textSize));
    engine->title = QString::fromLatin1(Field(record, offsetTitle, textSize));
    // Kinds that Qt's writer does not produce, and protected PDF/A, which the
    // standard forbids.
    if ((engine->pdfKind != 0 && engine->pdfKind != 2)
        || (engine->pdfKind == 2 && (engine->protection & protect))) {
        engine->Error("tipo di PDF non disponibile");
        return 0;
    }
    std::lock_guard<std::mutex> guard(all.lock);
    const long handle = all.next++;
    all.engines[handle] = std::move(engine);
    return handle;
}

long WPDF_BeginDoc(long engine, const char* file, long)
{
    Engine* found = Find(engine);
    if (!found || !file || !*file)
        return 0;
    found->file = QFile::decodeName(file);
    found->buffer = std::make_unique<QBuffer>(&found->data);
    if (!found->buffer->open(QIODevice::WriteOnly))
        return 0;
    found->writer = std::make_unique<QPdfWriter>(found->buffer.get());
    found->writer->setTitle(found->title);
    found->writer->setCreator(found->product);
    if (found->pdfKind == 2)
        found->writer->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    found->first = true;
    found->failed = false;
    return 1;
}

long WPDF_DrawMetafile(
    long engine, const DPMemPage* page, long, long, long widthPoints, long heightPoints)
{
    Engine* found = Find(engine);
    if (!found || !found->writer || !page || found->failed)
        return 0;
    const QPageLayout layout(QPageSize(QSizeF(widthPoints, heightPoints), QPageSize::Point),
        QPageLayout::Portrait, QMarginsF());
    QPdfWriter& writer = *found->writer;
    if (found->first) {
        writer.setPageLayout(layout);
        if (!found->painter.begin(&writer)) {
            found->failed = true;
            return 0;
        }
        found->first = false;
    } else {
        writer.setPageLayout(layout);
        if (!writer.newPage()) {
            found->failed = true;
            return 0;
        }
    }
    FolionPlayPage(found->painter, *page, writer.resolution());
    return 1;
}

long WPDF_EndDoc(long engine)
{
    Engine* found = Find(engine);
    if (!found || !found->writer)
        return 0;
    enum { none, file, document } failure = none;
    if (found->failed || (found->painter.isActive() && !found->painter.end()))
        failure = document;
    found->writer.reset();
    found->buffer.reset();
    if (failure == none && !(found->protection & protect)) {
        QSaveFile out(found->file);
        if (!out.open(QIODevice::WriteOnly) || out.write(found->data) != found->data.size()
            || !out.commit())
            failure = file;
    } else if (failure == none) {
        // Encrypted beside the file, which it replaces only when it is whole.
        const QString temporary = found->file + QStringLiteral(".part");
        // The library's C interface: its C++ headers do not build under every
        // compiler the project uses.
        qpdf_data pdf = qpdf_init();
        const auto errorText = [&pdf] {
            const qpdf_error error = qpdf_get_error(pdf);
            return QString::fromUtf8(error ? qpdf_get_error_full_text(pdf, error) : "");
        };
        if (qpdf_read_memory(pdf, "documento", found->data.constData(),
                static_cast<unsigned long long>(found->data.size()), nullptr)
            & QPDF_ERRORS) {
            failure = document;
            found->Error(errorText().toStdString().c_str());
        } else {
            // The writer keeps the name (for the document's identifier) until it
            // has written: the name lives as long as the writing.
            const QByteArray target = QFile::encodeName(temporary);
            const int flags = found->protection;
            const QPDF_BOOL modify = (flags & denyModify) ? QPDF_FALSE : QPDF_TRUE;
            const bool written = !(qpdf_init_write(pdf, target.constData()) & QPDF_ERRORS) && [&] {
                qpdf_set_r6_encryption_parameters2(pdf, found->user.c_str(), found->owner.c_str(),
                    QPDF_TRUE, (flags & denyCopy) ? QPDF_FALSE : QPDF_TRUE, modify, modify, modify,
                    modify, (flags & denyPrint) ? qpdf_r3p_none : qpdf_r3p_full, QPDF_TRUE);
                return !(qpdf_write(pdf) & QPDF_ERRORS);
            }();
            if (!written) {
                // The file's own failure when its writing had begun.
                failure = QFileInfo::exists(temporary) ? file : document;
                if (failure == document)
                    found->Error(errorText().toStdString().c_str());
            } else if (std::rename(target.constData(), QFile::encodeName(found->file).constData())
                != 0) {
                // One step that replaces an earlier file whole or leaves it as it was.
                failure = file;
            }
        }
        qpdf_cleanup(&pdf);
        if (failure != none)
            QFile::remove(temporary);
    }
    found->data.clear();
    found->Wipe();
    return failure == none ? 1 : failure == file ? 0 : -1;
}

long WPDF_Finalize(long engine)
{
    Engines& all = TheEngines();
    std::unique_ptr<Engine> ended;
    {
        std::lock_guard<std::mutex> guard(all.lock);
        const auto found = all.engines.find(engine);
        if (found == all.engines.end())
            return 0;
        ended = std::move(found->second);
        all.engines.erase(found);
    }
    return 1;
}

} // namespace DPPdfEngine
