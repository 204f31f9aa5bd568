// Editing of the rows in memory: every write goes to the database first and the
// nodes follow only once it succeeded, so memory never shows a row the
// database refused. Siblings keep the user's order through the insertion-order
// column: a new row takes its neighbour's value + 1 (+ 50 after the last
// sibling) and the following siblings are pushed one by one only while their
// values would collide.

#include <tabex/TabexRecordset.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecycled.h>

#include "library/TabexFlagScope.h"

#include <kernix/DProgress.h>

#include <functional>

namespace {

constexpr long kOrderStep = 50;

} // namespace

void TabexRecordset::Edit()
{
    TabexRecordsetBase::Edit();
    m_pAddAfter = nullptr;
    m_bAdding = false;
}

void TabexRecordset::CancelUpdate()
{
    TabexRecordsetBase::CancelUpdate();
    m_pAddAfter = nullptr;
    m_bAdding = false;
    Load();
}

void TabexRecordset::AddNew()
{
    if (IsData()) {
        long id = 0;
        if (IsEOF())
            id = m_pLast ? m_pLast->lId : 0;
        else if (!IsBOF())
            id = GetIdValue();
        AddNewAfter(id);
        return;
    }
    TabexRecordsetBase::AddNew();
    m_pAddAfter = nullptr;
    m_bAdding = false;
    for (TabexColumn* column : m_columns)
        column->New();
    if (m_lArchiveDefault)
        SetArchiveValue(m_lArchiveDefault);
}

void TabexRecordset::StartAdd(long parentId, long order, Node* after)
{
    TabexRecordsetBase::AddNew();
    for (TabexColumn* column : m_columns)
        column->New();
    if (m_lArchiveDefault)
        SetArchiveValue(m_lArchiveDefault);
    if (m_lInsOrderIndex >= 0)
        SetInsOrderValue(order);
    if (m_lIdParentIndex >= 0)
        SetIdParentValue(parentId);
    m_pAddAfter = after;
    m_bAdding = true;
}

void TabexRecordset::StartAddBeside(long id, bool after)
{
    IsOpen();
    long parentId = 0;
    long order = 1;
    Node* previous = nullptr;
    Node* node = id && IsData() ? GetData(id) : nullptr;
    if (node) {
        parentId = node->pParent ? node->pParent->lId : 0;
        if (m_lInsOrderIndex >= 0) {
            order = NodeLong(node, m_lInsOrderIndex);
            if (after)
                order += node->pNext ? 1 : kOrderStep;
            IncrementOrder(after ? node->pNext : node, order);
        }
        previous = after ? node : node->pPrev;
    }
    StartAdd(parentId, order, previous);
}

void TabexRecordset::AddNewAfter(long id)
{
    StartAddBeside(id, true);
}

void TabexRecordset::AddNewAt(long id)
{
    StartAddBeside(id, false);
}

void TabexRecordset::AddNewLast(long parentId)
{
    IsOpen();
    long id = 0;
    if (IsTree() && parentId) {
        Node* parent = GetData(parentId);
        Node* child = parent ? parent->pFirstChild : nullptr;
        while (child && child->pNext)
            child = child->pNext;
        id = child ? child->lId : 0;
    } else {
        id = m_pLast ? m_pLast->lId : 0;
    }
    AddNewAfter(id);
    if (!id && m_lIdParentIndex >= 0)
        SetIdParentValue(parentId);
}

void TabexRecordset::AddNewFirst(long parentId)
{
    AddNewAfter(0);
    if (m_lIdParentIndex >= 0)
        SetIdParentValue(parentId);
}

void TabexRecordset::IncrementOrder(Node* node, long value)
{
    if (!node || m_lInsOrderIndex < 0)
        return;
    TabexNoLoadColumn noLoad(this);
    TabexFlagScope<int> scope(m_bIncrementOrderEdit);
    for (; node; node = node->pNext) {
        const long current = NodeLong(node, m_lInsOrderIndex);
        if (value < current)
            break;
        MoveRow(node->row);
        Edit();
        SetInsOrderValue(current + 1);
        Update();
        value = current + 1;
    }
}

void TabexRecordset::Update()
{
    if (!IsUpdate())
        Edit();
    const bool adding = IsUpdateAdd();
    Node* after = m_pAddAfter;
    for (TabexColumn* column : m_columns)
        if (!column->IsDynamic())
            column->Save();
    TabexRecordsetBase::Update();
    m_pAddAfter = nullptr;
    m_bAdding = false;
    for (TabexColumn* column : m_columns)
        if (column->IsDynamic())
            column->Save();
    for (TabexColumn* column : m_columns)
        column->Load(0);
    if (m_lIdIndex < 0) {
        if (adding)
            LoadCurIndex();
        return;
    }
    const qsizetype row = GetCurrentRow();
    const long id = GetIdValue();
    const long parentId = m_lIdParentIndex >= 0 ? GetIdParentValue() : 0;
    Node* node;
    if (adding) {
        Node* parent = parentId ? GetData(parentId) : nullptr;
        if (!after && m_lInsOrderIndex >= 0) {
            Node* first = parentId ? (parent ? parent->pFirstChild : nullptr) : m_pFirst;
            if (first) {
                IncrementOrder(first, 1);
                MoveRow(row);
            }
        }
        node = AddData(id, after, parent);
        node->row = row;
    } else {
        node = GetData(id);
    }
    OnNodeGetData(NodeToBookmark(node));
    if (!m_buffered.isEmpty())
        LoadFieldBuffered(node);
    if (adding)
        LoadCurIndex();
}

int TabexRecordset::OnDelete(const TabexBookmark& bookmark)
{
    TabexNoLoadColumn noLoad(this);
    MoveBookmark(bookmark);
    RemoveCurIndex();
    TabexRecordsetBase::Delete();
    return 1;
}

void TabexRecordset::CollectSubtree(Node* node, std::vector<Node*>& out) const
{
    for (Node* child = node->pFirstChild; child; child = child->pNext) {
        CollectSubtree(child, out);
        out.push_back(child);
    }
}

void TabexRecordset::Delete()
{
    IsOpen();
    if (!IsData()) {
        RemoveCurIndex();
        TabexTransaction transaction(GetDatabase(), 0, 1);
        RecycledBackup();
        TabexRecordsetBase::Delete();
        transaction.CommitTrans();
        return;
    }
    const long id = GetIdValue();
    Node* root = GetData(id);
    if (!root || !DeleteCheck(id))
        TabexThrowException(-1);
    // The descendants go first, deepest first; the whole subtree goes in one
    // transaction, and a hook that refuses takes every delete back: no subtree is
    // ever left half deleted.
    std::vector<Node*> doomed;
    CollectSubtree(root, doomed);
    doomed.push_back(root);
    TabexDatabase* db = GetDatabase();
    TabexTransaction transaction(db, 0, 1);
    std::vector<Node*> done;
    bool refused = false;
    // The backup goes in the same transaction: a refused delete leaves no entry
    // in the bin for a row that is still there.
    auto forgetBackup = [this] {
        if (m_pRecycled && m_pRecycled->IsStateOpen())
            m_pRecycled->Requery();
    };
    try {
        Move(id);
        RecycledBackup();
        for (Node* node : doomed) {
            if (!OnDelete(NodeToBookmark(node))) {
                refused = true;
                break;
            }
            done.push_back(node);
        }
    } catch (...) {
        for (Node* node : done)
            RestoreRow(node->row);
        transaction.RollbackTrans();
        forgetBackup();
        throw;
    }
    if (refused) {
        for (Node* node : done)
            RestoreRow(node->row);
        transaction.RollbackTrans();
        forgetBackup();
        // Indexes lost the rows that were taken back: rebuild them.
        for (Index_t& index : m_indexes)
            for (Node* node : done)
                if (index.lIndex >= 0)
                    index.map.insert(NodeLong(node, index.lIndex), NodeToBookmark(node));
        MoveFirst();
        TabexThrowException(-1);
    }
    transaction.CommitTrans();
    for (Node* node : doomed) {
        RemoveLinkData(node);
        node->pFirstChild = nullptr;
        m_hash.remove(node->lId);
        FreeData(node);
    }
    MoveFirst();
}

int TabexRecordset::ReParent(const TabexBookmark& bookmark, const TabexBookmark& afterBookmark,
    const TabexBookmark& parentBookmark, long order)
{
    IsOpen();
    Node* node = BookmarkToNode(bookmark);
    if (!node)
        return 0;
    Node* after = BookmarkToNode(afterBookmark);
    Node* parent = after ? after->pParent : BookmarkToNode(parentBookmark);
    const long parentId = parent ? parent->lId : 0;
    RemoveLinkData(node);
    AddLinkData(node, after, parent);
    TabexNoLoadColumn noLoad(this);
    const bool renumber = order <= 0 && m_lInsOrderIndex >= 0;
    if (renumber && after)
        order = NodeLong(after, m_lInsOrderIndex) + (node->pNext ? 1 : kOrderStep);
    if (m_lIdParentIndex >= 0 || m_lInsOrderIndex >= 0) {
        MoveRow(node->row);
        Edit();
        if (m_lIdParentIndex >= 0)
            SetIdParentValue(parentId);
        if (m_lInsOrderIndex >= 0)
            SetInsOrderValue(order);
        Update();
    }
    if (renumber && node->pNext)
        IncrementOrder(node->pNext, order);
    return 1;
}

int TabexRecordset::ReParent(long id, long afterId, long parentId)
{
    return ReParent(GetBookmark(id), afterId ? GetBookmark(afterId) : TabexBookmark(),
        parentId ? GetBookmark(parentId) : TabexBookmark(), 0);
}

int TabexRecordset::OrderCompare(const TabexBookmark&, const TabexBookmark&)
{
    return 0;
}

void TabexRecordset::OptimizeOrder()
{
    if (m_lInsOrderIndex < 0 || !m_pFirst)
        return;
    TabexNoLoadColumn noLoad(this);
    DProgress progress(nullptr, 0);
    progress.SetStatus(TabexLoadString(1037));
    progress.SetRange(0, int(m_lNodeCount));
    progress.SetStep(1);
    std::vector<Node*> groups {m_pFirst};
    while (!groups.empty()) {
        Node* first = groups.back();
        groups.pop_back();
        long value = 1;
        for (Node* node = first; node; node = node->pNext, value += kOrderStep) {
            if (node->pFirstChild)
                groups.push_back(node->pFirstChild);
            if (NodeLong(node, m_lInsOrderIndex) != value) {
                MoveRow(node->row);
                Edit();
                SetInsOrderValue(value);
                Update();
            }
            progress.StepIt();
        }
    }
}

void TabexRecordset::Order()
{
    Order(TabexBookmark());
}

void TabexRecordset::Order(const TabexBookmark& parentBookmark)
{
    Node* parent = BookmarkToNode(parentBookmark);
    bool moved = true;
    while (moved) {
        moved = false;
        Node* s = parent ? parent->pFirstChild : m_pFirst;
        while (s) {
            Node* last = nullptr;
            Node* following = s->pNext;
            while (following && OrderCompare(NodeToBookmark(s), NodeToBookmark(following)) > 0) {
                last = following;
                following = following->pNext;
            }
            if (last) {
                RemoveLinkData(s);
                AddLinkData(s, last, nullptr);
                moved = true;
            }
            s = following;
        }
    }
}

// ---- selection marks ----

void TabexRecordset::ResetSelect()
{
    for (Node& node : m_nodes)
        node.lAttributes &= ~attribSelected;
}

int TabexRecordset::IsSelected(const TabexBookmark& bookmark) const
{
    return (NodeOf(bookmark)->lAttributes & attribSelected) != 0;
}

void TabexRecordset::SetSelected(const TabexBookmark& bookmark)
{
    NodeOf(bookmark)->lAttributes |= attribSelected;
}

void TabexRecordset::ResetSelected(const TabexBookmark& bookmark)
{
    NodeOf(bookmark)->lAttributes &= ~attribSelected;
}

long TabexRecordset::GetAttrib(const TabexBookmark& bookmark) const
{
    const Node* node = BookmarkToNode(bookmark);
    return node ? node->lAttributes : 0;
}

void TabexRecordset::SetAttrib(const TabexBookmark& bookmark, long attributes)
{
    if (Node* node = BookmarkToNode(bookmark))
        node->lAttributes = attributes;
}

int TabexRecordset::HaveChildrenSelected() const
{
    for (const Node* node = m_pFirst; node; node = node->pNext)
        if (node->lAttributes & attribSelected)
            return 1;
    return 0;
}

int TabexRecordset::HaveChildrenSelected(const TabexBookmark& bookmark) const
{
    for (const Node* node = NodeOf(bookmark)->pFirstChild; node; node = node->pNext)
        if (node->lAttributes & attribSelected)
            return 1;
    return 0;
}

bool TabexRecordset::AnySelectedBelow(const Node* node) const
{
    for (const Node* child = node; child; child = child->pNext)
        if ((child->lAttributes & attribSelected) || AnySelectedBelow(child->pFirstChild))
            return true;
    return false;
}

int TabexRecordset::HaveSelected() const
{
    return AnySelectedBelow(m_pFirst);
}

int TabexRecordset::HaveSelected(const TabexBookmark& bookmark) const
{
    return AnySelectedBelow(NodeOf(bookmark)->pFirstChild);
}

long TabexRecordset::AnalizeSelect(int type)
{
    long count = 0;
    if (type == analizeAncestors) {
        std::function<void(Node*)> up = [&](Node* node) {
            for (; node; node = node->pNext) {
                if (node->lAttributes & attribSelected)
                    for (Node* p = node->pParent; p && !(p->lAttributes & attribSelected);
                         p = p->pParent)
                        p->lAttributes |= attribSelected;
                up(node->pFirstChild);
            }
        };
        up(m_pFirst);
        for (const Node& node : m_nodes)
            if (node.bLinked && (node.lAttributes & attribSelected))
                ++count;
        return count;
    }
    if (type < 0 || type > 2) {
        for (Node& node : m_nodes)
            node.lAttributes &= ~(attribSelected | attribOwnSelected);
        return 0;
    }
    // Each row decides from its own mark, the marks below it (as they were before
    // the pass reached them) and what its parent handed down.
    std::function<void(Node*, bool, bool, bool, bool)> pass
        = [&](Node* node, bool top, bool parentSelected, bool parentFull, bool parentOwn) {
              for (; node; node = node->pNext) {
                  const bool own = (node->lAttributes & attribSelected) != 0;
                  const bool below = AnySelectedBelow(node->pFirstChild);
                  const bool pSel = top ? own : parentSelected;
                  const bool pFull = top ? false : parentFull;
                  const bool pOwn = top ? own : parentOwn;
                  bool selected = false, full = false, ownMark = false;
                  switch (type) {
                  case analizeBranch:
                      full = pFull || (own && !below);
                      selected = full || own;
                      break;
                  case analizePath:
                      if (pSel && pFull) {
                          selected = full = ownMark = true;
                      } else {
                          full = own && !below;
                          selected = own || below;
                          ownMark = selected && (own || pOwn);
                      }
                      break;
                  default:
                      selected = full = pFull || own || below;
                      break;
                  }
                  node->lAttributes &= ~(attribSelected | attribOwnSelected);
                  if (selected) {
                      node->lAttributes |= attribSelected;
                      ++count;
                  }
                  if (ownMark)
                      node->lAttributes |= attribOwnSelected;
                  pass(node->pFirstChild, false, selected, full, ownMark);
              }
          };
    pass(m_pFirst, true, false, false, false);
    return count;
}

// ---- delete checks ----

int TabexRecordset::DeleteCheck(const TabexBookmark& bookmark)
{
    return DeleteCheck(NodeOf(bookmark));
}

int TabexRecordset::DeleteCheck(long id)
{
    IsOpen();
    Node* node = GetData(id);
    return node ? DeleteCheck(node) : 0;
}

int TabexRecordset::DeleteCheck(Node* node)
{
    if (!TabexRecordsetDeleteCheck::DeleteCheck(node->lId, this, m_lArchiveDefault, 1))
        TabexThrowException(-1);
    if (m_pDeleteCheck && !m_pDeleteCheck->DeleteCheck(node->lId, this, m_lArchiveDefault, 1))
        TabexThrowException(-1);
    for (Node* child = node->pFirstChild; child; child = child->pNext)
        DeleteCheck(child);
    return 1;
}

void TabexRecordset::SetDeleteCheck(TabexRecordsetDeleteCheck* check, int owned)
{
    if (m_pDeleteCheck && m_pDeleteCheck->IsOwned() && !m_bDeleteCheckBorrowed)
        delete m_pDeleteCheck;
    m_bDeleteCheckBorrowed = false;
    m_pDeleteCheck = check;
    if (check)
        check->SetOwned(owned);
}
