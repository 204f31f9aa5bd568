#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPSection.h>

#include <kernix/DArchive.h>

#include <stdexcept>

#include "document/DPRecordList.h"

DPHeadFootCommon::DPHeadFootCommon() = default;

DPHeadFootCommon::~DPHeadFootCommon() = default;

int DPHeadFootCommon::IndexOf(const DPHeadFoot* hf) const
{
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] == hf)
            return i;
    return -1;
}

void DPHeadFootCommon::Add(DPHeadFoot* hf)
{
    m_elements.append(hf);
    m_containers.append(QList<DPHeadFootContainer*>());
}

void DPHeadFootCommon::Add(DPHeadFoot* hf, DPHeadFootContainer* container)
{
    const int index = IndexOf(hf);
    if (index >= 0)
        m_containers[index].append(container);
}

DPHeadFoot* DPHeadFootCommon::Find(long id) const
{
    for (DPHeadFoot* element : m_elements)
        if (element->GetId() == id)
            return element;
    return nullptr;
}

DPHeadFoot* DPHeadFootCommon::Get(int index) const
{
    if (index < 0 || index >= m_elements.size())
        throw std::invalid_argument("DPHeadFootCommon::Get");
    return m_elements[index];
}

DPHeadFootContainer* DPHeadFootCommon::GetContainer(const DPHeadFoot* hf, int index) const
{
    if (index < 0)
        throw std::invalid_argument("DPHeadFootCommon::GetContainer");
    const int entry = IndexOf(hf);
    return entry < 0 ? nullptr : m_containers[entry].value(index);
}

int DPHeadFootCommon::ContainerCount(const DPHeadFoot* hf) const
{
    const int entry = IndexOf(hf);
    return entry < 0 ? 0 : static_cast<int>(m_containers[entry].size());
}

Folion* DPHeadFootCommon::GetPrint() const
{
    for (const QList<DPHeadFootContainer*>& containers : m_containers)
        if (!containers.isEmpty())
            return containers.first()->GetPrint();
    return nullptr;
}

void DPHeadFootCommon::RemoveAll()
{
    m_elements.clear();
    m_containers.clear();
}

void DPHeadFootCommon::ProcessHeadFootChange(DPHeadFoot* hf)
{
    const int entry = IndexOf(hf);
    if (entry < 0)
        return;
    // Copied: a container told may not change the set, but the set is cheap to copy.
    const QList<DPHeadFootContainer*> containers = m_containers[entry];
    for (DPHeadFootContainer* container : containers)
        container->ProcessHeadFootChange(hf);
}

void DPHeadFootCommon::PaginateHeadFootChange(DPHeadFoot* hf)
{
    const int entry = IndexOf(hf);
    if (entry < 0)
        return;
    const QList<DPHeadFootContainer*> containers = m_containers[entry];
    for (DPHeadFootContainer* container : containers)
        container->PaginateHeadFootChange(hf);
}

void DPHeadFootCommon::ProcessHeadFootChangeAlign(DPHeadFoot* hf)
{
    const int entry = IndexOf(hf);
    if (entry < 0)
        return;
    for (DPHeadFootContainer* container : m_containers[entry]) {
        if (container->ProcessHeadFootIsChange(hf)) {
            ProcessHeadFootChange(hf);
            return;
        }
    }
}

void DPHeadFootCommon::ProcessHeadFootChangeAlign()
{
    for (int i = 0; i < m_elements.size(); ++i)
        ProcessHeadFootChangeAlign(m_elements[i]);
}

void DPHeadFootCommon::SetLeftBorder(DPHeadFoot* hf, const DPBorder& border)
{
    const int entry = IndexOf(hf);
    if (entry >= 0)
        for (DPHeadFootContainer* container : m_containers[entry])
            container->SetLeftBorder(hf, border);
}

void DPHeadFootCommon::SetRightBorder(DPHeadFoot* hf, const DPBorder& border)
{
    const int entry = IndexOf(hf);
    if (entry >= 0)
        for (DPHeadFootContainer* container : m_containers[entry])
            container->SetRightBorder(hf, border);
}

int DPHeadFootCommon::GetLeftBorder(const DPHeadFoot* hf, DPBorder& border) const
{
    const int entry = IndexOf(hf);
    if (entry >= 0)
        for (const DPHeadFootContainer* container : m_containers[entry])
            if (container->GetLeftBorder(hf, border))
                return 1;
    return 0;
}

int DPHeadFootCommon::GetRightBorder(const DPHeadFoot* hf, DPBorder& border) const
{
    const int entry = IndexOf(hf);
    if (entry >= 0)
        for (const DPHeadFootContainer* container : m_containers[entry])
            if (container->GetRightBorder(hf, border))
                return 1;
    return 0;
}

void DPHeadFootCommon::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(1);
        qint32 count = 0;
        for (DPHeadFoot* element : m_elements)
            if (element->IsProperty(DPObject::propertyCustom))
                ++count;
        ar << count;
        for (DPHeadFoot* element : m_elements) {
            if (!element->IsProperty(DPObject::propertyCustom))
                continue;
            ar << qint32(element->GetId());
            const long position = ar.BeginSession();
            element->SerializeProperty(ar, version);
            ar.EndSession(position);
        }
        return;
    }
    if (version > 102) {
        quint8 record = 0;
        ar >> record;
    }
    qint32 count = 0;
    ar >> count;
    DPReadRecords(ar, version, count, [this](qint32 id) { return Find(id); });
}
