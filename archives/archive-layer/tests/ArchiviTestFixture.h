#pragma once

// The fixture of the archive library's tests. The test archive types are loaded
// once for the whole run from their library (by absolute path, as the program
// loads modules). Database tests run once on a new SQLite file and once on a new
// PostgreSQL database of the test cluster, made through the library so that the
// catalogue check has run. Message boxes are answered by a watcher that records
// their texts.

#include "testtype/ArchiviTestType.h"

#include <archivi/DArchiviCreate.h>

#include <tabex/TabexDatabase.h>

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

enum class Backend { SQLite, PostgreSQL };

// Records every message box shown while it lives and closes it with the next
// scripted answer (DID values), or OK / Yes when none is left.
class MessageWatcher
{
public:
    MessageWatcher();
    ~MessageWatcher();
    QStringList texts;
    QList<int> answers;

private:
    QTimer m_timer;
};

ArchiviTestControl& TestControl();

class ArchiviBackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool IsPostgres() const { return GetParam() == Backend::PostgreSQL; }
    QString NewConnection();
    long Count(const QString& table, const QString& condition = QString(),
        const QVariantList& parameters = {});
    // A catalogue row, added directly.
    long AddRow(long parent, int type, const QString& name, bool lavoro = false);
    // Runs the database check again, as opening the database does.
    int Recheck();

    QTemporaryDir m_dir;
    QStringList m_created;
    TabexDatabase* m_db = nullptr;
    std::unique_ptr<MessageWatcher> m_messages;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

#define ARCHIVI_BACKENDS(suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Backends, suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName)
