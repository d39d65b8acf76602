#pragma once
// Control arrays: controls sharing a name, told apart by Index, with elements loaded and
// unloaded at run time (Load Texte(k), Unload Texte(k)).
//
//   Bouton.cree(0);                 // in Construit: an element of the design
//   Bouton(0).Caption("&Quitter;Echap");
//   Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
//   Load(Bouton, 4);                // at run time: a copy of the first element, hidden

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/forms/controle.h"
#include "platform/forms/fenetre.h"

namespace forms {

class ControlArrayBase
{
public:
    ControlArrayBase(Form* form, const QString& name);
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;

    QString Name() const { return m_name; }
    Form& Parent() const { return *m_form; }
    int Count() const;
    int LBound() const;
    int UBound() const;
    bool existe(int index) const;
    // The element, or null; never loads anything.
    Control* element(int index) const;
    // The elements in index order.
    QList<Control*> elements() const;
    // The elements in the order they were created (the order of the window's Controls).
    QList<Control*> elementsParCreation() const { return m_ordre; }

    // Run time: a new element copied from the lowest one, hidden (360 when it exists).
    Control& charge(int index);
    // Run time: removes an element loaded by charge (340 when missing, 362 for a designed one).
    void decharge(int index);

protected:
    friend class Form;

    Control& acces(int index) const;
    Control& ajoute(int index, bool design);
    virtual std::unique_ptr<Control> fabrique(const Emplacement& e) = 0;
    void videTout();

    Form* m_form;
    QString m_name;
    std::map<int, std::unique_ptr<Control>> m_elements;
    QList<Control*> m_ordre;
    QList<int> m_design;
    QList<std::function<void(Control&)>> m_liaisons;
};

template <class T> class ControlArray : public ControlArrayBase
{
    static_assert(std::is_base_of_v<Control, T>);

public:
    using ControlArrayBase::ControlArrayBase;

    // An element (340 when it does not exist). Loads the window when needed.
    T& operator()(int index) const { return static_cast<T&>(acces(index)); }
    // In Construit: an element of the design.
    T& cree(int index) { return static_cast<T&>(ajoute(index, true)); }
    T& Load(int index) { return static_cast<T&>(charge(index)); }
    void Unload(int index) { decharge(index); }

    // Binds an event of every element, present and future, to a handler taking the index
    // first: lie(&CommandButton::Click, [](int Index) {...}).
    template <class C, class... A, class F> void lie(Evenement<A...> C::*evenement, F handler)
    {
        static_assert(std::is_base_of_v<C, T>);
        auto liaison = [evenement, handler](Control& c) {
            T& t = static_cast<T&>(c);
            (t.*evenement) = [&t, handler](A... args) { handler(t.Index(), std::forward<A>(args)...); };
        };
        m_liaisons.append(liaison);
        for (Control* c : m_ordre)
            liaison(*c);
    }

    QList<T*> tous() const
    {
        QList<T*> l;
        for (Control* c : elements())
            l.append(static_cast<T*>(c));
        return l;
    }

protected:
    std::unique_ptr<Control> fabrique(const Emplacement& e) override { return std::make_unique<T>(e); }
};

template <class T> T& Load(ControlArray<T>& tableau, int index)
{
    return tableau.Load(index);
}
template <class T> void Unload(ControlArray<T>& tableau, int index)
{
    tableau.Unload(index);
}

} // namespace forms
