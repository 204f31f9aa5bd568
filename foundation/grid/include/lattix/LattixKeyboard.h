#pragma once

// The keyboard dialog "Tastiera": the user assigns keys to the grid commands of
// the shared keyboard table, removes them or restores the built-in keys. OK
// makes the edited table the shared one and stores it.

#include <lattix/LattixCore.h>
#include <lattix/lattix_export.h>

#include <QDialog>
#include <QLineEdit>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The key-capture box: the keys pressed in it become one pending entry.
class LATTIX_EXPORT LattixHotKey : public QLineEdit
{
    Q_OBJECT
public:
    explicit LattixHotKey(QWidget* parent = nullptr);
    const LattixCore::Accel& GetAccel() const { return m_accel; }
    bool HasAccel() const { return m_accel.key != 0; }
    void Clear();

Q_SIGNALS:
    void AccelChanged();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    LattixCore::Accel m_accel;
};

class LATTIX_EXPORT LattixKeyboard : public QDialog
{
    Q_OBJECT
public:
    explicit LattixKeyboard(QWidget* parent = nullptr);
    ~LattixKeyboard() override;

    // The sixteen assignable commands in their fixed order: id, name string,
    // description string.
    struct Command_t
    {
        unsigned id;
        unsigned name;
        unsigned description;
    };
    static const std::vector<Command_t>& Commands();
    // The name of an entry: Shift+, Ctrl+, Alt+ as set, then the key.
    static QString KeyName(const LattixCore::Accel& accel);

    const std::vector<LattixCore::Accel>& GetWorkingTable() const { return m_table; }
    QListWidget* CommandList() const { return m_pCommands; }
    QListWidget* KeyList() const { return m_pKeys; }
    LattixHotKey* HotKey() const { return m_pHotKey; }
    QLabel* CurrentLabel() const { return m_pCurrent; }
    QPushButton* AssignButton() const { return m_pAssign; }
    QPushButton* RemoveButton() const { return m_pRemove; }
    QPushButton* ResetButton() const { return m_pReset; }

    void accept() override;

private:
    void FillKeys();
    void OnHotKey();
    void OnAssign();
    void OnRemove();
    void OnReset();

    std::vector<LattixCore::Accel> m_table;
    std::vector<int> m_numbers;
    int m_nLastNumber = 0;
    QComboBox* m_pCategory;
    QListWidget* m_pCommands;
    QListWidget* m_pKeys;
    LattixHotKey* m_pHotKey;
    QLabel* m_pCurrent;
    QLabel* m_pDescription;
    QPushButton* m_pAssign;
    QPushButton* m_pRemove;
    QPushButton* m_pReset;
};
