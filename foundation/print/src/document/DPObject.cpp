#include <folion/DPObject.h>

DPObject::DPObject() = default;
DPObject::~DPObject() = default;

DPObject* DPObject::GetParentObject() const
{
    return nullptr;
}

QString DPObject::GetName() const
{
    return QString();
}

QString DPObject::GetType() const
{
    return QString();
}

QString DPObject::GetDataType() const
{
    return QString();
}

void DPObject::LoadFromXML(const DXMLNodePtr&)
{
}

void DPObject::SaveToXML(const DXMLNodePtr&)
{
}

int DPObject::FTCount()
{
    return 0;
}

int DPObject::FTType(int)
{
    return 0;
}

int DPObject::FTGet(int, QString&, const QStringList*)
{
    return 0;
}

void DPObject::FTSet(int, const QString&, const QStringList*)
{
}

int DPObject::IsProperty(int mask) const
{
    return (m_nProperty & mask) != 0 ? 1 : 0;
}

void DPObject::SetUsed()
{
    SetProperty(propertyUsed);
}

void DPObject::ToolsSetDefaultFont()
{
}

void DPObject::ToolsSetFont(DPFont&, DPFont&, int)
{
}

void DPObject::SetSelected(int selected)
{
    if (selected)
        SetProperty(propertySelected);
    else
        ResetProperty(propertySelected);
}
