#include <folion/DAvedeer.h>
#include <folion/DPObject.h>
#include <folion/DPPropertyExchange.h>

DPObject::DPObject() = default;
DPObject::~DPObject() = default;

void DPObject::StopPagination() const
{
    DAvedeer::StopPaginationOf(this);
}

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

int DPObject::Property(QWidget*)
{
    return 0;
}

void DPObject::PropertyExchange(DPPropertyExchange& exchange)
{
    exchange.EX_Object(this);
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

int DPObject::FTGetDocument(int, ScribaDocument&, const QStringList*)
{
    return 0;
}

void DPObject::FTSetDocument(int, const ScribaDocument&, const QStringList*)
{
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
