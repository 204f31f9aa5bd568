#pragma once

// The fixture of the general-data tests. The test archive types (a module
// archive that embeds the general data, and a job) are loaded once for the
// run from their library. Database tests run once on a new SQLite file and once
// on a new PostgreSQL database of the test cluster, made through the archive
// library so that the catalogue and every type's schema have been checked.
// Message boxes are answered by a watcher that records their texts.

#include <praedia/DDatiTable.h>

#include <archivi/DArchivi.h>

#include <tabex/TabexDatabase.h>

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

class DPraedia;

enum class Backend { SQLite, PostgreSQL };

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

class PraediaBackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool IsPostgres() const { return GetParam() == Backend::PostgreSQL; }
    long Count(const QString& table, const QString& condition = QString(),
        const QVariantList& parameters = {});
    long AddRow(long parent, int type, const QString& name, bool lavoro = false);
    std::unique_ptr<DArchivi> OpenArchive(long id);
    // Adds an item under a parent (0: top level) after the parent's last child.
    long AddItem(DDatiTable& tree, long parent, const QString& name, int kind);

    QTemporaryDir m_dir;
    QString m_connection;
    TabexDatabase* m_db = nullptr;
    std::unique_ptr<MessageWatcher> m_messages;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

#define PRAEDIA_BACKENDS(suite)                                                                    \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Backends, suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName)
