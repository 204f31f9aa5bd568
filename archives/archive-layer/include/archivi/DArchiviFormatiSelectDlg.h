#pragma once

// "Definizione Formati": the formats of an archive's allowed types in a grid of
// names and format texts; a double click on a format (or the cell button) opens
// the foundation's date or number format picker for that type. The dialog works
// on a copy of the 34 texts, which DArchiviFormat::Show compares after OK.

#include <archivi/archivi_export.h>

#include <kernix/DExist.h>

#include <lattix/Lattix.h>

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class QPushButton;

class ARCHIVI_EXPORT DArchiviFormatiSelectGrid : public Lattix
{
    Q_OBJECT

public:
    enum : int { colNome = 101, colFormato = 102 };

    // Opens the picker for a type on a format text; true when confirmed. The
    // default runs DDateSelect or DNumberSelect; tests set their own.
    using Picker = std::function<bool(QWidget*, int type, QString& format)>;
    static void SetPicker(Picker picker);

    explicit DArchiviFormatiSelectGrid(QWidget* parent = nullptr);
    ~DArchiviFormatiSelectGrid() override;

    void Load(const QList<int>& types, std::array<QString, 34>* formats);
    int TypeOfRow(int row) const;
    // Edits the format of a grid row through the picker; true when it changed.
    bool EditFormat(int row);

protected:
    void DataExchange(LattixData& data) override;
    int OnCellLDblClick(int row, int col) override;
    long OnEditEvent(unsigned code, unsigned flags, long value) override;

private:
    QList<int> m_types;
    std::array<QString, 34>* m_pFormats = nullptr;
};

class ARCHIVI_EXPORT DArchiviFormatiSelectDlg : public QDialog
{
    Q_OBJECT

public:
    DArchiviFormatiSelectDlg(const DExist& types, QWidget* parent = nullptr);
    ~DArchiviFormatiSelectDlg() override;

    // Fills the grid from m_aFormat; call after setting the texts.
    void Load();
    DArchiviFormatiSelectGrid* GetGrid() const { return m_pGrid; }

    std::array<QString, 34> m_aFormat;

private:
    QList<int> m_types;
    DArchiviFormatiSelectGrid* m_pGrid = nullptr;
};
