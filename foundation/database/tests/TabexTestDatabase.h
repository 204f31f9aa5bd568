#pragma once

// The one fixture of the database tests: every test that takes it runs once on a
// new SQLite file and once on a new PostgreSQL database of the test cluster (the
// PostgreSQL run is skipped only when the cluster's address is not set).

#include <tabex/Tabex.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include "dialect/TabexDialect.h"

#include <quarvel_test/TestDatabase.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

enum class Backend { SQLite, PostgreSQL };

class TabexBackendTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool IsPostgres() const { return GetParam() == Backend::PostgreSQL; }

    // A connection string for a database of this test, not yet created; each
    // call names a new one.
    QString NewConnection();
    // Drops a PostgreSQL database made by the test.
    void DropDatabase(const QString& connection);

    QList<TabexColumnInfo> Columns(const QString& table);
    QList<TabexIndexInfo> Indexes(const QString& table);
    const TabexColumnInfo* FindColumn(const QList<TabexColumnInfo>& columns, const QString& name);
    long Count(const QString& table, const QString& condition = QString(),
        const QVariantList& parameters = {});

    // Questions and messages of the schema check, answered with `answer`.
    static QList<unsigned> asked;
    static bool answer;

    QTemporaryDir m_dir;
    QString m_strConnection;
    QStringList m_created;
    TabexDatabase m_db;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

#define TABEX_BACKENDS(suite)                                                                      \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Backends, suite, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName)
