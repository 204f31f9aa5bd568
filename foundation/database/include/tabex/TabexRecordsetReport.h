#pragma once

// The report engine: the rows of one or more recordsets arranged into a tree of
// elements before a module prints them. Each level of the tree belongs to a
// group ("Suddivisione"); the module offers its groups through a report option
// in which the user chooses and orders them, builds a report from the chosen
// groups and files every row under the element that the row's key (the value
// of each group) addresses. The tree is then walked depth first
// (TabexRecordsetReportForEach).
//
// Stored forms (all integers 32-bit little-endian unless said otherwise):
// - a selection: 100, the chosen group ids, 0;
// - an option: 101, the selection, then per group its id, 1 or 0 for an option
//   block, and one session (the print-summary and print-total bytes and the
//   block's own data; empty without a block), then 0;
// - a key: one byte 100, then per value its group id and one session with the
//   value, then 0; a row value is a one-byte version 100 and the id.

#include <tabex/tabex_export.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <new>

class DArchive;
class DByteBuffer;
class DProgress;
class QWidget;
class ScribaDocument;
class TabexRecordset;
class TabexRecordsetReport;
class TabexRecordsetReportOption;
class TabexTableMaps;

struct TabexRecordsetReportNode;
using TabexReportPosition = TabexRecordsetReportNode;

class TABEX_EXPORT TabexRecordsetReportGroup
{
public:
    // The print options of one group, which modules extend with their own data.
    class TABEX_EXPORT Option
    {
    public:
        Option();
        Option(const Option&);
        Option& operator=(const Option&);
        virtual ~Option();

        virtual void Serialize(DArchive& archive);
        // The page of the module's own options for this group; null for none.
        virtual QWidget* GetDialog(QWidget* parent);

        bool IsPrintSummary() const { return m_bCanPrintSummary && m_bPrintSummary; }
        bool IsPrintSummaryTotal() const { return m_bCanPrintTotal && m_bPrintTotal; }

        bool m_bCanPrintSummary = true;
        bool m_bPrintSummary = true;
        bool m_bCanPrintTotal = true;
        bool m_bPrintTotal = true;
    };

    // The value of one group in a key.
    class TABEX_EXPORT KeyBase
    {
    public:
        virtual ~KeyBase();
        virtual void Serialize(DArchive& archive) = 0;
        virtual bool IsEqual(KeyBase& other) = 0;
        virtual KeyBase* Clone() = 0;
        virtual void ReMap(TabexTableMaps& maps);
    };

    // A row id as the value.
    class TABEX_EXPORT KeyRecordset : public KeyBase
    {
    public:
        explicit KeyRecordset(long id = 0)
            : m_lId(id)
        {
        }
        ~KeyRecordset() override;
        void Serialize(DArchive& archive) override;
        bool IsEqual(KeyBase& other) override;
        KeyBase* Clone() override;
        long m_lId;
    };

    TabexRecordsetReportGroup();
    // Copies take the id, the names and the recordset; a copy belongs to no
    // report until it is added, and an assigned group stays where it was.
    TabexRecordsetReportGroup(const TabexRecordsetReportGroup&);
    TabexRecordsetReportGroup& operator=(const TabexRecordsetReportGroup&);
    // A group that goes while it is a level of a report leaves the report, which
    // drops its elements.
    virtual ~TabexRecordsetReportGroup();

    long GetId() const { return m_lId; }
    void SetId(long id) { m_lId = id; }
    QString GetName(bool shortName = false) const { return shortName ? m_strShortName : m_strName; }
    void SetName(const QString& name, bool shortName = false)
    {
        (shortName ? m_strShortName : m_strName) = name;
    }
    TabexRecordsetReport* GetReport() const { return m_pReport; }
    int GetIndex() const { return m_nIndex; }
    void SetRecordset(TabexRecordset* recordset) { m_pRecordset = recordset; }
    TabexRecordset* GetRecordset() const { return m_pRecordset; }

    virtual void RemoveAll();
    virtual TabexReportPosition* GetNode(KeyBase* key, TabexReportPosition* parent);
    virtual KeyBase* KeyCreate();
    virtual int GetKey(TabexReportPosition* position, KeyBase* key);
    virtual QString GetCode(TabexReportPosition* position);
    virtual void GetText(
        TabexReportPosition* position, QString* text, DByteBuffer* rtf, int n, QStringList* array);
    virtual int OnGetNodeLevelOrder(long id1, long id2);
    virtual long GetNodeRecordsetLongOrderValue(TabexRecordset* recordset, long id, long type);
    virtual QString GetNodeRecordsetStringOrderValue(TabexRecordset* recordset, long id, long type);
    virtual bool IsPrintable(TabexReportPosition* position);
    virtual QString GetIndexPrintName();
    // Adds this group's part of an element's rich-text description; the
    // report calls it for each level, outermost first.
    virtual void Print(TabexReportPosition* position, ScribaDocument& document);
    virtual bool Print(TabexReportPosition* position, int typePrint);
    virtual bool PrintHead(TabexReportPosition* position, int typePrint);
    virtual bool IsPrintNewPage(TabexReportPosition* position, int typePrint);
    // The element of this group to show in a head for `position`; null for none.
    TabexReportPosition* GetPrintHead(TabexReportPosition* position, int typePrint);
    virtual void SetCanPrintOption(bool can);
    virtual void SetCanPrintOptionSummary(bool can);
    virtual Option* GetOption();

    // The report's element operations at this group's level.
    TabexReportPosition* GetNodeLevelNull(TabexReportPosition* parent, int nullPosition = -1,
        long type = 0, TabexRecordset* recordset = nullptr);
    TabexReportPosition* GetNodeLevelIdOrder(
        long id, TabexReportPosition* parent, long type = 0, int nullPosition = -1);
    TabexReportPosition* GetNodeLevelLongOrder(long id, TabexReportPosition* parent, long order,
        bool merge, long type = 0, TabexRecordset* recordset = nullptr, int nullPosition = -1);
    TabexReportPosition* GetNodeLevelStringOrder(long id, TabexReportPosition* parent,
        const QString& order, bool merge, long type = 0, TabexRecordset* recordset = nullptr,
        int nullPosition = -1);
    TabexReportPosition* GetNodeLevelOrder(long id, TabexReportPosition* parent, bool merge,
        long type = 0, TabexRecordset* recordset = nullptr, int nullPosition = -1);
    TabexReportPosition* GetNodeRecordsetInsOrder(TabexRecordset* recordset, long id,
        TabexReportPosition* parent, long type = 0, int nullPosition = -1, bool children = false);
    TabexReportPosition* GetNodeRecordset(TabexRecordset* recordset, long id,
        TabexReportPosition* parent, bool stringOrder, bool merge, long type = 0,
        int nullPosition = -1);
    TabexReportPosition* GetNodeRecordset(TabexRecordset* recordset, long id,
        TabexReportPosition* parent, long type = 0, int nullPosition = -1);

private:
    friend class TabexRecordsetReport;
    friend class TabexRecordsetReportOption;
    long m_lId = 0;
    QString m_strName;
    QString m_strShortName;
    TabexRecordsetReport* m_pReport = nullptr;
    int m_nIndex = -1;
    TabexRecordset* m_pRecordset = nullptr;
};

// The chosen group ids, without repeats, in the chosen order.
class TABEX_EXPORT TabexRecordsetReportOptionSelected
{
public:
    void Add(long id);
    int Find(long id) const { return int(m_ids.indexOf(id)); }
    void Remove(long id) { m_ids.removeAll(id); }
    void RemoveAll() { m_ids.clear(); }
    long GetAt(int index) const { return m_ids.at(index); }
    int GetSize() const { return int(m_ids.size()); }
    long GetIdLast() const { return m_ids.isEmpty() ? 0 : m_ids.last(); }
    void Verify(const TabexRecordsetReportOption& option);
    bool operator==(const TabexRecordsetReportOptionSelected& other) const
    {
        return m_ids == other.m_ids;
    }
    bool operator!=(const TabexRecordsetReportOptionSelected& other) const
    {
        return !(*this == other);
    }
    QString GetName(const TabexRecordsetReportOption& option, bool shortName = false) const;

private:
    QList<long> m_ids;
};

TABEX_EXPORT DArchive& operator<<(DArchive& archive, const TabexRecordsetReportOptionSelected& s);
TABEX_EXPORT DArchive& operator>>(DArchive& archive, TabexRecordsetReportOptionSelected& s);

// Named selections a module offers as ready-made combinations.
class TABEX_EXPORT TabexRecordsetReportOptionSelectedList
{
public:
    struct Item_t
    {
        long id = 0;
        QString name;
        TabexRecordsetReportOptionSelected selected;
    };
    int Add(long id, const QString& name, const TabexRecordsetReportOptionSelected& selected);
    int Add(const Item_t& item);
    int GetSize() const { return int(m_items.size()); }
    void RemoveAll() { m_items.clear(); }
    Item_t& operator[](int index) { return m_items[index]; }
    const Item_t& operator[](int index) const { return m_items[index]; }
    // By name, case-sensitively.
    void Order();

private:
    QList<Item_t> m_items;
};

// The user's choice of groups for one kind of report. The option does not own
// its groups: a module's option class holds them as members.
class TABEX_EXPORT TabexRecordsetReportOption
{
public:
    TabexRecordsetReportOption();
    TabexRecordsetReportOption(const TabexRecordsetReportOption&) = delete;
    TabexRecordsetReportOption& operator=(const TabexRecordsetReportOption& other);
    virtual ~TabexRecordsetReportOption();

    virtual void RemoveAll();

    void AddGroup(long id, const QString& name, TabexRecordsetReportGroup* group,
        const QString& shortName = QString());
    void RemoveGroup(long id);
    int FindGroup(long id) const;
    int CountGroup() const { return int(m_groups.size()); }
    TabexRecordsetReportGroup* GetGroup(int index) const { return m_groups.at(index); }

    void AddSelected(long id);
    void RemoveAllSelected() { m_selected.RemoveAll(); }
    void SetSelected(const TabexRecordsetReportOptionSelected& selected);
    const TabexRecordsetReportOptionSelected& GetSelected() const { return m_selected; }
    int CountSelected() const { return m_selected.GetSize(); }
    TabexRecordsetReportGroup* GetSelectedGroup(int index) const;
    long GetIdLastSelected() const { return m_selected.GetIdLast(); }
    // "A; B", or "<nessuna>" when nothing is chosen.
    QString GetName(bool shortName = false) const;

    void SetCanPrintOption(bool can);
    void SetCanPrintOptionSummary(bool can);

    bool operator==(const TabexRecordsetReportOption& other) const;
    // Takes the other's selection and, for every group both have, its flags and
    // module data, through the stored form; with `groups` first takes over the
    // other's group objects.
    void Copy(const TabexRecordsetReportOption& other, bool groups);

    // The stored form; writing first drops chosen ids that name no group.
    void Store(DArchive& archive);
    void Load(DArchive& archive);

private:
    TabexRecordsetReportOptionSelected m_selected;
    QList<TabexRecordsetReportGroup*> m_groups;
};

TABEX_EXPORT DArchive& operator<<(DArchive& archive, TabexRecordsetReportOption& option);
TABEX_EXPORT DArchive& operator>>(DArchive& archive, TabexRecordsetReportOption& option);

// The value of each group that addresses one element of a report. The key owns
// its values.
class TABEX_EXPORT TabexRecordsetReportKey
{
public:
    TabexRecordsetReportKey() = default;
    explicit TabexRecordsetReportKey(TabexRecordsetReport* report, bool all = false);
    explicit TabexRecordsetReportKey(TabexRecordsetReportOption* option, bool all = false);
    TabexRecordsetReportKey(const TabexRecordsetReportKey& other);
    TabexRecordsetReportKey& operator=(const TabexRecordsetReportKey& other);
    virtual ~TabexRecordsetReportKey();

    void Init(TabexRecordsetReport* report, bool all);
    void Init(TabexRecordsetReportOption* option, bool all);
    TabexRecordsetReportGroup::KeyBase* Get(long id) const;
    TabexRecordsetReportGroup::KeyBase* Get(const TabexRecordsetReportGroup* group) const;
    TabexRecordsetReportGroup::KeyBase* Create(TabexRecordsetReportGroup* group);
    TabexRecordsetReportGroup::KeyBase* Create(TabexRecordsetReport* report, long id);
    TabexRecordsetReportGroup::KeyBase* Create(TabexRecordsetReportOption* option, long id);
    void Remove(long id);
    void RemoveAll();
    int GetCount() const { return int(m_map.size()); }
    void Copy(const TabexRecordsetReportKey& other, const TabexRecordsetReportOptionSelected& ids);
    void Copy(const TabexRecordsetReportKey& other, TabexRecordsetReport* report);
    void Copy(const TabexRecordsetReportKey& other, TabexRecordsetReportOption& option);
    void ReMap(TabexTableMaps& maps);
    bool operator==(const TabexRecordsetReportKey& other) const;
    bool Inside(const TabexRecordsetReportKey& other,
        const TabexRecordsetReportOptionSelected& selected) const;
    bool Inside(
        const TabexRecordsetReportKey& other, const TabexRecordsetReportOption& option) const;
    void Save(DArchive& archive) const;
    void Load(DArchive& archive, TabexRecordsetReport* report);
    void Load(DArchive& archive, TabexRecordsetReportOption* option);

private:
    QMap<long, TabexRecordsetReportGroup::KeyBase*> m_map;
};

// One element of a report; a position handed out by the report is the element.
struct TABEX_EXPORT TabexRecordsetReportNode
{
    TabexRecordsetReportNode* next = nullptr;
    TabexRecordsetReportNode* prev = nullptr;
    TabexRecordsetReportNode* child = nullptr;
    TabexRecordsetReportNode* parent = nullptr;
    int group = -1;
    long id = 0;
    long numberOrder = 0;
    QString stringOrder;
    TabexRecordset* recordset = nullptr;
    long type = 0;
    int typePrint = 0;
    bool data = false;
    unsigned char* extra = nullptr;
};

class TABEX_EXPORT TabexRecordsetReport
{
public:
    using POSITION = TabexReportPosition;
    enum typePrint {
        typePrintHead = 1,
        typePrintSummary = 2,
        typePrintSummaryRow = 3,
        typePrintTotal = 4,
        typePrintDetail = 5,
    };

    TabexRecordsetReport();
    TabexRecordsetReport(const TabexRecordsetReport&) = delete;
    TabexRecordsetReport& operator=(const TabexRecordsetReport&) = delete;
    virtual ~TabexRecordsetReport();

    virtual void RemoveAll();
    virtual bool IsPrintable(POSITION* position);
    virtual bool HasDetails(POSITION*) { return false; }
    virtual bool CanPrint(POSITION*, int) { return true; }
    // The rich-text description of an element: the document is emptied and
    // given a table, then every printable level from the outermost below the
    // root down to the element adds its part through its group.
    virtual void Print(POSITION* position, ScribaDocument& document);
    virtual bool Print(POSITION* position, int type);
    virtual void OnPrintBegin(POSITION*, int) { }
    virtual void OnPrint(POSITION*, int) { }
    virtual void OnPrintEnd(POSITION*, int) { }
    virtual bool PrintHead(POSITION* position, int type);
    virtual int OnRemoveNodes(POSITION*) { return 0; }
    // The total of an element follows the option of its own level.
    virtual bool IsGroupOptionSummaryTotal(int index);

    // Groups.
    void AddGroup(long id, const QString& name, TabexRecordsetReportGroup* group);
    void AddAllGroups(TabexRecordsetReportOption* option);
    void AddGroups(TabexRecordsetReportOption* option);
    void AddGroups(
        TabexRecordsetReportOption* option, const TabexRecordsetReportOptionSelected& selected);
    void GetSelected(TabexRecordsetReportOptionSelected& selected) const;
    TabexRecordsetReportOption* GetOption() const { return m_pOption; }
    int CountGroup() const { return int(m_groups.size()); }
    TabexRecordsetReportGroup* GetGroupIndex(int index) const;
    TabexRecordsetReportGroup* GetGroup(long id) const;
    bool HasGroup(long id) const { return GetGroup(id) != nullptr; }
    int IndexGroup(long id) const;
    int IndexGroup(POSITION* position) const;
    long GetIdLastGroup() const { return m_groups.isEmpty() ? 0 : m_groups.last()->GetId(); }
    TabexRecordsetReportGroup* GetGroup(POSITION* position) const;
    long GetGroupId(POSITION* position) const;

    void SetNullPosition(int position) { m_nNullPosition = position; }
    int GetNullPosition() const { return m_nNullPosition; }
    // Bytes of module data in every element; before the first element.
    void SetExtraData(int size) { m_nExtraData = size; }
    int CountNodes() const { return m_nNodes; }

    // Elements.
    POSITION* GetNode(TabexRecordsetReportKey& key, bool data);
    int GetKey(POSITION* position, TabexRecordsetReportKey& key);
    int RemoveNode(POSITION* position);
    int RemoveNodes(DProgress* progress = nullptr);
    void TestRoot();
    POSITION* GetRoot() const { return m_pRoot; }
    bool IsRoot(POSITION* position) const { return position && position == m_pRoot; }
    bool IsEmpty() const { return m_pRoot == nullptr; }

    POSITION* GetParent(POSITION* p) const { return p ? p->parent : nullptr; }
    POSITION* GetFirstChildren(POSITION* p) const { return p ? p->child : nullptr; }
    POSITION* GetFirstChildren(POSITION* p, long groupId) const;
    POSITION* GetNext(POSITION* p) const { return p ? p->next : nullptr; }
    POSITION* GetPrev(POSITION* p) const { return p ? p->prev : nullptr; }
    int CountChildren(POSITION* p) const;
    int CountChildren(POSITION* p, long groupId) const;
    int CountAllChildren(POSITION* p) const;
    int GetLevel(POSITION* p) const;
    int GetLevelSameGroup(POSITION* p) const;
    int GetLevelSameGroupAndType(POSITION* p) const;

    long GetId(POSITION* p) const { return p->id; }
    void SetId(POSITION* p, long id) { p->id = id; }
    long GetType(POSITION* p) const { return p->type; }
    TabexRecordset* GetRecordset(POSITION* p) const { return p->recordset; }
    QString GetStringOrder(POSITION* p) const { return p->stringOrder; }
    void SetStringOrder(POSITION* p, const QString& order) { p->stringOrder = order; }
    long GetNumberOrder(POSITION* p) const { return p->numberOrder; }
    long GetNumberOrder(POSITION* p, long order) { return p->numberOrder = order; }
    int GetTypePrint(POSITION* p) const { return p->typePrint; }
    void SetTypePrint(POSITION* p, int type) { p->typePrint = type; }
    bool IsData(POSITION* p) const { return p->data; }
    bool IsGroupNull(POSITION* p) const { return p->group < 0 || p->group >= CountGroup(); }
    unsigned char* GetExtraData(POSITION* p) const { return p->extra; }

    POSITION* GetParentPrintable(POSITION* p);
    POSITION* GetFirstChildrenPrintable(POSITION* p);
    POSITION* GetNextPrintable(POSITION* p);
    POSITION* GetPrevPrintable(POSITION* p);
    int GetLevelPrintable(POSITION* p);
    int CountChildrenPrintable(POSITION* p);

    // Printing queries.
    QString GetCode(POSITION* p);
    POSITION* Find(const QString& code);
    void GetText(POSITION* p, QString* text, DByteBuffer* rtf, int n, QStringList* array);
    bool HaveChildAvedeable(POSITION* p);
    bool IsLeaf(POSITION* p);
    int GetIndexPrintLevel(POSITION* p);
    bool IsPrintNewPage(POSITION* p, int type);
    // The summary of an element follows the option of the level below it.
    bool IsGroupOptionSummary(POSITION* p);
    bool IsGroupOptionSummary(int index);
    bool IsGroupOptionSummaryTotal(POSITION* p);

    // The level operations (group index g).
    POSITION* GetNodeLevelNull(
        int g, POSITION* parent, int nullPosition, long type, TabexRecordset* recordset);
    POSITION* GetNodeLevelIdOrder(int g, long id, POSITION* parent, long type, int nullPosition);
    POSITION* GetNodeLevelLongOrder(int g, long id, POSITION* parent, long order, bool merge,
        long type, TabexRecordset* recordset, int nullPosition);
    POSITION* GetNodeLevelStringOrder(int g, long id, POSITION* parent, const QString& order,
        bool merge, long type, TabexRecordset* recordset, int nullPosition);
    POSITION* GetNodeLevelOrder(int g, long id, POSITION* parent, bool merge, long type,
        TabexRecordset* recordset, int nullPosition);
    POSITION* GetNodeRecordsetInsOrder(int g, TabexRecordset* recordset, long id, POSITION* parent,
        long type, int nullPosition, bool children);
    POSITION* GetNodeRecordset(int g, TabexRecordset* recordset, long id, POSITION* parent,
        bool stringOrder, bool merge, long type, int nullPosition);

protected:
    virtual void DestructExtraData(unsigned char*) { }
    virtual void ConstructExtraData(unsigned char*) { }

private:
    enum class Kind { Null, Id, Long, String, Custom };
    POSITION* Level(Kind kind, int g, long id, POSITION* parent, long order, const QString& text,
        bool merge, long type, TabexRecordset* recordset, int nullPosition);
    POSITION* NewNode(int group, long id, long order, const QString& text);
    void FreeSubtree(POSITION* p);
    void Unlink(POSITION* p);
    void RemoveAllNodes();
    // A group that goes while it is one of the levels.
    void ForgetGroup(TabexRecordsetReportGroup* group);
    friend class TabexRecordsetReportGroup;

    QList<TabexRecordsetReportGroup*> m_groups;
    TabexRecordsetReportOption* m_pOption = nullptr;
    int m_nNullPosition = 0;
    int m_nExtraData = 0;
    int m_nNodes = 0;
    std::vector<std::unique_ptr<TabexRecordsetReportNode[]>> m_blocks;
    std::vector<std::unique_ptr<unsigned char[]>> m_extraBlocks;
    TabexRecordsetReportNode* m_pFree = nullptr;
    TabexRecordsetReportNode* m_pRoot = nullptr;
};

// A report whose elements carry a T as their module data.
template <typename T> class TabexRecordsetReportType : public TabexRecordsetReport
{
public:
    TabexRecordsetReportType() { SetExtraData(int(sizeof(T))); }
    ~TabexRecordsetReportType() override { RemoveAll(); }
    static T* Data(unsigned char* extra) { return std::launder(reinterpret_cast<T*>(extra)); }

protected:
    void ConstructExtraData(unsigned char* extra) override { new (extra) T(); }
    void DestructExtraData(unsigned char* extra) override { Data(extra)->~T(); }
};

// The tree as the flat sequence of print rows: for every element its head, its
// children's rows, its summary ("riepilogo") with one row per child and its
// total, or one detail row for an element without printable children; with the
// flags a print document reads to decide what it prints and what it adds into
// partial sums and totals.
class TABEX_EXPORT TabexRecordsetReportSummary
{
public:
    using POSITION = TabexReportPosition;
    struct StackItem
    {
        POSITION* node = nullptr;
        int type = TabexRecordsetReport::typePrintHead;
        bool inSummary = false;
        bool printable = true;
    };

    explicit TabexRecordsetReportSummary(TabexRecordsetReport& report);
    explicit TabexRecordsetReportSummary(TabexRecordsetReport* report);
    virtual ~TabexRecordsetReportSummary();

    bool next();
    bool next(POSITION*& position);
    bool operator++() { return next(); }
    POSITION* position() const { return m_current.node; }
    operator POSITION*() const { return m_current.node; }
    int typePrint() const { return m_current.type; }
    bool HasChild() const { return m_current.node && m_current.node->child; }
    TabexRecordset* MoveToRecordset();

    bool IsPrintable() const;
    bool IsInSummary() const { return m_current.inSummary; }
    bool IsAddValue() const { return m_current.inSummary; }
    bool CanPropagateValues() const;
    bool CanPrintParziale() const;
    bool IsGroupOptionSummary() const;
    bool IsGroupOptionSummaryTotal() const;
    bool IsNextSummaryTotal(long groupId) const;
    bool IsPrevSummaryTotalOrDetails() const;

    void SetProgress(DProgress* progress, const QString& text = QString());
    void ShowProgress(const QString& text = QString());
    void HideProgress();
    void EnableProgressCancel(int enable);
    DProgress* GetProgress() const { return m_pProgress; }

    // The whole list, for tests and for documents that look ahead.
    const QList<StackItem>& Items() const { return m_items; }

private:
    void start(TabexRecordsetReport* report);
    void InitProgress(const QString& text);

    TabexRecordsetReport* m_pReport;
    QList<StackItem> m_items;
    StackItem m_current;
    bool m_bFirst = true;
    qsizetype m_nPos = -1;
    DProgress* m_pProgress = nullptr;
    bool m_bOwnProgress = false;
};

// The depth-first walk of a report's tree.
class TABEX_EXPORT TabexRecordsetReportForEach
{
public:
    using POSITION = TabexReportPosition;
    TabexRecordsetReportForEach(
        TabexRecordsetReport& report, bool twice = false, bool printable = false);
    TabexRecordsetReportForEach(TabexRecordsetReport& report, POSITION* start, bool includeStart,
        bool twice = false, bool printable = false);
    virtual ~TabexRecordsetReportForEach();

    bool next();
    bool next(POSITION*& position);
    bool operator++() { return next(); }
    POSITION* position() const { return m_pCurrent; }
    operator POSITION*() const { return m_pCurrent; }
    bool IsBegin() const;
    bool IsEnd() const;
    bool HasChild() const { return m_pCurrent && m_pCurrent->child; }
    TabexRecordset* MoveToRecordset();

    void SetProgress(DProgress* progress, const QString& text = QString());
    void ShowProgress(const QString& text = QString());
    void HideProgress();
    void EnableProgressCancel(int enable);
    DProgress* GetProgress() const { return m_pProgress; }

private:
    struct StackItem
    {
        POSITION* node;
        bool entering;
    };
    void start(POSITION* start, bool includeStart);
    void InitProgress(const QString& text);

    TabexRecordsetReport* m_pReport;
    QList<StackItem> m_stack;
    bool m_bSingle = false;
    bool m_bTwice;
    bool m_bPrintable;
    POSITION* m_pFirst = nullptr;
    POSITION* m_pCurrent = nullptr;
    bool m_bEntering = false;
    DProgress* m_pProgress = nullptr;
    bool m_bOwnProgress = false;
};
