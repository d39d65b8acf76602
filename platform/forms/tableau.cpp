#include "platform/forms/tableau.h"

#include <QWidget>

#include "platform/forms/interne.h"
#include "platform/vb/numeroserreur.h"

namespace forms {

ControlArrayBase::ControlArrayBase(Form* form, const QString& name)
    : m_form(form)
    , m_name(name)
{
    form->inscrit(this);
}

ControlArrayBase::~ControlArrayBase()
{
    m_form->desinscrit(this);
}

int ControlArrayBase::Count() const
{
    m_form->assureCharge();
    return static_cast<int>(m_elements.size());
}

int ControlArrayBase::LBound() const
{
    m_form->assureCharge();
    return m_elements.empty() ? 0 : m_elements.begin()->first;
}

int ControlArrayBase::UBound() const
{
    m_form->assureCharge();
    return m_elements.empty() ? -1 : m_elements.rbegin()->first;
}

bool ControlArrayBase::existe(int index) const
{
    return m_elements.count(index) != 0;
}

Control* ControlArrayBase::element(int index) const
{
    auto it = m_elements.find(index);
    return it == m_elements.end() ? nullptr : it->second.get();
}

QList<Control*> ControlArrayBase::elements() const
{
    QList<Control*> l;
    for (const auto& [i, c] : m_elements)
        l.append(c.get());
    return l;
}

Control& ControlArrayBase::acces(int index) const
{
    m_form->assureCharge();
    Control* c = element(index);
    if (!c) vb::leveErreur(vb::ErrElementDeGroupeAbsent, {}, m_name);
    return *c;
}

Control& ControlArrayBase::ajoute(int index, bool design)
{
    m_form->assureCharge();
    if (existe(index)) vb::leveErreur(vb::ErrDejaCharge, {}, m_name);
    if (index < 0 || index > 32767) vb::leveErreur(vb::ErrElementDeGroupeAbsent, {}, m_name);
    auto c = fabrique(Emplacement { m_form, m_name, index, this });
    Control* p = c.get();
    m_elements[index] = std::move(c);
    m_ordre.append(p);
    if (design) m_design.append(index);
    p->creeDans(m_form->zoneClient());
    for (const auto& liaison : m_liaisons)
        liaison(*p);
    return *p;
}

Control& ControlArrayBase::charge(int index)
{
    m_form->assureCharge();
    if (m_elements.empty()) vb::leveErreur(vb::ErrPasUnTableau, {}, m_name);
    Control* modele = m_elements.begin()->second.get();
    Control& c = ajoute(index, false);
    c.copieDe(*modele);
    c.widgetCree()->setVisible(false);
    m_form->ordonneTabulation();
    return c;
}

void ControlArrayBase::decharge(int index)
{
    m_form->assureCharge();
    auto it = m_elements.find(index);
    if (it == m_elements.end()) vb::leveErreur(vb::ErrElementDeGroupeAbsent, {}, m_name);
    if (m_design.contains(index)) vb::leveErreur(vb::ErrElementDeConception, {}, m_name);
    Control* c = it->second.get();
    m_ordre.removeAll(c);
    m_form->retireTabulation(c);
    m_elements.erase(it);
}

void ControlArrayBase::videTout()
{
    for (Control* c : m_ordre)
        c->detruit();
    m_ordre.clear();
    m_design.clear();
    m_elements.clear();
}

} // namespace forms
