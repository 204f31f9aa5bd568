#pragma once

// A set of common heads and feet: elements defined once by a document or a
// section and shown by the head or foot lines of several rows (page heads, page
// feet, signature blocks). For each element the set records the rows' containers
// that show it, in the order in which they took it, so that a change of data or
// height, or a border set through the set, reaches every row that shows the
// element, and so that the pagination knows which elements the rows draw and
// which the document still draws at the edges of the page.
//
// The set owns neither its elements nor the containers.

#include <folion/folion_export.h>

#include <QList>

class DArchive;
class DPBorder;
class DPHeadFoot;
class DPHeadFootContainer;
class Folion;

class FOLION_EXPORT DPHeadFootCommon
{
public:
    DPHeadFootCommon();
    virtual ~DPHeadFootCommon();

    // Registers an element, with no row; the caller has made this set the
    // element's common set.
    void Add(DPHeadFoot* hf);
    // Records a row's container that shows the element (a row taking it in its
    // head and in its foot lines is recorded twice). An element the set does not
    // hold is ignored: the set may have been emptied since the element was
    // registered.
    void Add(DPHeadFoot* hf, DPHeadFootContainer* container);
    // The first element with the id, or null.
    DPHeadFoot* Find(long id) const;
    int Count() const { return static_cast<int>(m_elements.size()); }
    // Throws std::invalid_argument for an index outside the set.
    DPHeadFoot* Get(int index) const;
    const QList<DPHeadFoot*>& Elements() const { return m_elements; }
    // The container at a position of the element's containers; null when the
    // element is not in the set or the position is past them. A negative
    // position raises std::invalid_argument.
    DPHeadFootContainer* GetContainer(const DPHeadFoot* hf, int index) const;
    int ContainerCount(const DPHeadFoot* hf) const;
    // The document of the first row recorded for any element, in set order;
    // null while no row shows an element.
    Folion* GetPrint() const;
    // Empties the set; the elements and rows stay as they are.
    void RemoveAll();

    // The element's data changed (filling) or its height may have (paginating):
    // every container that shows it is told, in order.
    void ProcessHeadFootChange(DPHeadFoot* hf);
    void PaginateHeadFootChange(DPHeadFoot* hf);
    // When one of the rows showing the element has new data for it, every row
    // showing it is told, so that they hand the same data over; without an
    // element, for every element of the set.
    void ProcessHeadFootChangeAlign(DPHeadFoot* hf);
    void ProcessHeadFootChangeAlign();

    // The line of the element's side on every row that shows it (the row's
    // outer line, or the one shared with the neighbouring element).
    void SetLeftBorder(DPHeadFoot* hf, const DPBorder& border);
    void SetRightBorder(DPHeadFoot* hf, const DPBorder& border);
    // The line drawn at the element's side by the first row that shows it:
    // 1 with the line copied, 0 when no row shows the element.
    int GetLeftBorder(const DPHeadFoot* hf, DPBorder& border) const;
    int GetRightBorder(const DPHeadFoot* hf, DPBorder& border) const;

    // The customised elements in the saved state: record version 1 (from stream
    // version 103), the count, per element its id and a session with its record.
    // On reading, a record whose id matches no element is skipped whole.
    virtual void SerializeProperty(DArchive& ar, unsigned version);

private:
    int IndexOf(const DPHeadFoot* hf) const;

    QList<DPHeadFoot*> m_elements;
    // The containers of each element, by the element's position.
    QList<QList<DPHeadFootContainer*>> m_containers;
};
