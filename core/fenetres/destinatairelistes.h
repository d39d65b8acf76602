#pragma once
// A window below the list window that opens lists (the general information window, the grid's
// complement): it cannot know the list, so the list subsystem (lists/fenetres) makes the owner of
// the lists it opens, keeps it here for as long as the window lives (the same owner for each list
// it opens), and hands the list's actions to the window through this interface. A window that
// receives the list's actions itself implements ActionListe; one that passes them on to the
// window it stands over names that window in RelaisListes.

#include "platform/vb/variant.h"

#include <QString>
#include <memory>

namespace forms {
class Form;
}

namespace core {

// What such a window may do with the list that acts.
class ListeRendue
{
public:
    virtual ~ListeRendue() = default;
    // The identifier of the current row.
    virtual vb::Variant GetID() = 0;
    // Closes the list window.
    virtual void Ferme() = 0;
};

// What the list subsystem keeps in the window: the owner it made for it.
class RepresentantListes
{
public:
    virtual ~RepresentantListes() = default;
};

class DestinataireListes
{
public:
    virtual ~DestinataireListes() = default;
    // A list this window opened acts: its list code and the action (FromQorListe's arguments).
    virtual void ActionListe(ListeRendue& liste, const QString& typeListe, int& indexBouton)
    {
        (void)liste;
        (void)typeListe;
        (void)indexBouton;
    }
    // The window whose own list owner receives the actions instead; null when this window
    // receives them.
    virtual forms::Form* RelaisListes() const { return nullptr; }

    std::unique_ptr<RepresentantListes> representantListes;
};

} // namespace core
