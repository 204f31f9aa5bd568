// Writing and reading back a 50 MB export through the compressed container, against
// plain zlib at the same level on the same data (one-shot compress2/uncompress
// writing and reading the same amount to and from a file). The container's extra
// work is its working copy; the target is to stay within 1.3 times plain zlib.
//
//   build/bin/kernix_bench --benchmark_min_time=1

#include <kernix/DArchive.h>
#include <kernix/DCompressFile.h>

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

namespace {

constexpr int kLevel = 6;

// An export as the modules write it: records of codes, descriptions, units and
// amounts through the serialization stream, about 50 MB.
const QByteArray& exportData()
{
    static const QByteArray data = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        const char* units[] = {"m", "m²", "m³", "kg", "cad", "h"};
        for (quint32 i = 0; buffer.size() < 50 * 1024 * 1024; ++i) {
            const long at = ar.BeginSession();
            ar << qint32(i)
               << QStringLiteral("A.%1.%2").arg(i / 1000).arg(int(i % 1000), 3, 10, QChar(u'0'))
               << QStringLiteral("Fornitura e posa in opera di elemento n. %1, compreso ogni "
                                 "onere e magistero per dare il lavoro finito a regola d'arte")
                      .arg(i * 7919 % 100003)
               << QString::fromUtf8(units[i % 6]) << double(i % 977) * 1.25 + 0.01 << quint8(i % 3);
            ar.EndSession(at);
        }
        return buffer.data();
    }();
    return data;
}

void BM_ContainerWriteRead(benchmark::State& state)
{
    const QByteArray& data = exportData();
    QTemporaryDir dir;
    const QString path = dir.filePath("export.dat");
    DSetCompressLevel(kLevel);
    for (auto _ : state) {
        {
            DCompressFile file;
            file.Open(1, path, QIODevice::WriteOnly);
            file.write(data);
            file.Close();
        }
        DCompressFile file;
        file.Open(1, path, QIODevice::ReadOnly);
        const QByteArray back = file.readAll();
        file.Close();
        if (back.size() != data.size())
            state.SkipWithError("content differs");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["compressed_bytes"] = double(QFile(path).size());
}

void BM_PlainZlibWriteRead(benchmark::State& state)
{
    const QByteArray& data = exportData();
    QTemporaryDir dir;
    const QString path = dir.filePath("export.z");
    for (auto _ : state) {
        {
            uLongf size = compressBound(uLong(data.size()));
            QByteArray out(qsizetype(size), Qt::Uninitialized);
            compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), kLevel);
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(out.constData(), qint64(size));
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray in = file.readAll();
        QByteArray back(data.size(), Qt::Uninitialized);
        uLongf size = uLongf(back.size());
        uncompress(reinterpret_cast<Bytef*>(back.data()), &size,
            reinterpret_cast<const Bytef*>(in.constData()), uLong(in.size()));
        if (qsizetype(size) != data.size())
            state.SkipWithError("content differs");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["compressed_bytes"] = double(QFile(path).size());
}

} // namespace

BENCHMARK(BM_PlainZlibWriteRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContainerWriteRead)->Unit(benchmark::kMillisecond)->UseRealTime();
